#include "core/ui/main_window.h"

#include "core/model_store.h"

namespace kelta {

TForm1::TForm1(ModelStore& store, QWidget* parent) : QMainWindow(parent), store_(store) {
    setWindowTitle(QStringLiteral("Kelta Free - v.0.29"));
    resize(800, 120);
}

} // namespace kelta
