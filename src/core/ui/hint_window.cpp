#include "core/ui/hint_window.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/model_store.h"

namespace kelta {

namespace {

// The window's caption, Polish and English.
const char* const kCaption[2] = {
    "Podpowiedzi    (możesz wyłączyć poleceniem POMOC)",
    "Tips    (you can switch them off with the HELP command)",
};

} // namespace

TFiszka::TFiszka(ModelStore& store, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), store_(store) {
    setObjectName(QStringLiteral("Fiszka"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (int i = 0; i < 4; ++i) {
        Lines[size_t(i)] = new QLabel(this);
        Lines[size_t(i)]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        Lines[size_t(i)]->hide();
        layout->addWidget(Lines[size_t(i)]);
    }
    setWindowTitle(Caption(store_.Language));
}

QString TFiszka::Caption(int language) {
    return QString::fromUtf8(kCaption[language == 1 ? 1 : 0]);
}

void TFiszka::Fill(const std::array<QString, 4>& lines) {
    hide();
    for (QLabel* l : Lines)
        l->hide();
    setWindowTitle(Caption(store_.Language));
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) continue;
        Lines[i]->setText(lines[i]);
        Lines[i]->show();
    }
    move(10, 40);
    adjustSize();
    show();
}

void TFiszka::HideHints() {
    if (isVisible()) hide();
}

} // namespace kelta
