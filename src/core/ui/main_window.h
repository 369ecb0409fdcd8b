#pragma once
// TForm1: the main window of the program.

#include <QMainWindow>

namespace kelta {

class ModelStore;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(ModelStore& store, QWidget* parent = nullptr);

private:
    ModelStore& store_;
};

} // namespace kelta
