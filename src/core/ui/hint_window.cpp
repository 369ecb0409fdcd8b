#include "core/ui/hint_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "core/model_store.h"
#include "core/ui/screen_fit.h"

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
    // A frame that comes after the show places the window anew with it.
    SetOwnPlacement(this, [this] { PlaceBesideAnchor(); });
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
    anchor_ = nullptr;
    move(10, 40);
    adjustSize();
    show();
}

QPoint TFiszka::PlaceBeside(const QRect& anchor, const QSize& size, const QRect& screen) {
    constexpr int Gap = 8;
    const int w = size.width(), h = size.height();
    auto clampY = [&](int y) { return std::max(screen.top(), std::min(y, screen.bottom() + 1 - h)); };
    auto clampX = [&](int x) { return std::max(screen.left(), std::min(x, screen.right() + 1 - w)); };
    if (anchor.right() + 1 + Gap + w <= screen.right() + 1)
        return {anchor.right() + 1 + Gap, clampY(anchor.top())};
    if (anchor.left() - Gap - w >= screen.left()) return {anchor.left() - Gap - w, clampY(anchor.top())};
    if (anchor.bottom() + 1 + Gap + h <= screen.bottom() + 1)
        return {clampX(anchor.left()), anchor.bottom() + 1 + Gap};
    return {clampX(anchor.left()), std::max(screen.top(), anchor.top() - Gap - h)};
}

void TFiszka::MoveBeside(const QWidget* anchor) {
    anchor_ = anchor;
    PlaceBesideAnchor();
}

void TFiszka::PlaceBesideAnchor() {
    if (!isVisible() || !anchor_ || !anchor_->isVisible()) return;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = s ? s->availableGeometry() : QRect(0, 0, 1600, 1200);
    // The place is the frame's; the window moves by its frame's corner.
    const QRect frame = FrameOf(this);
    move(PlaceBeside(FrameOf(anchor_), frame.size(), area) + (pos() - frame.topLeft()));
}

void TFiszka::HideHints() {
    if (isVisible()) hide();
}

} // namespace kelta
