#include "core/ui/hint_window.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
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
    // A window of no frame that the window system neither activates nor
    // hands a press: a press where it stands reaches the window under it.
    // A framed window would take it (the window manager's frame holds the
    // window, and the press lands on the frame).
    : QWidget(parent, Qt::ToolTip | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput), store_(store) {
    setObjectName(QStringLiteral("Fiszka"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Cream, in a border of 3 pixels; without a title bar the caption heads
    // the text.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("FiszkaPanel"));
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setLineWidth(3);
    panel->setAutoFillBackground(true);
    QPalette cream = panel->palette();
    cream.setColor(QPalette::Window, QColor(255, 251, 240));
    cream.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(cream);
    outer->addWidget(panel);
    auto* layout = new QVBoxLayout(panel);
    CaptionLabel = new QLabel(panel);
    CaptionLabel->setObjectName(QStringLiteral("Caption"));
    QFont bold = CaptionLabel->font();
    bold.setBold(true);
    CaptionLabel->setFont(bold);
    layout->addWidget(CaptionLabel);
    for (int i = 0; i < 4; ++i) {
        Lines[size_t(i)] = new QLabel(panel);
        Lines[size_t(i)]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        Lines[size_t(i)]->hide();
        layout->addWidget(Lines[size_t(i)]);
    }
    setWindowTitle(Caption(store_.Language));
    CaptionLabel->setText(windowTitle());
}

QString TFiszka::Caption(int language) {
    return QString::fromUtf8(kCaption[language == 1 ? 1 : 0]);
}

void TFiszka::Fill(const std::array<QString, 4>& lines) {
    hide();
    for (QLabel* l : Lines)
        l->hide();
    setWindowTitle(Caption(store_.Language));
    CaptionLabel->setText(windowTitle());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) continue;
        Lines[i]->setText(lines[i]);
        Lines[i]->show();
    }
    if (anchor_) const_cast<QWidget*>(anchor_.data())->removeEventFilter(this);
    anchor_ = nullptr;
    adjustSize();
    const QRect home = HomeArea ? HomeArea() : QRect();
    if (home.isEmpty())
        move(10, 40);
    else
        move(PlaceInHome(home, size()));
    show();
}

QPoint TFiszka::PlaceInHome(const QRect& home, const QSize& size) {
    constexpr int Margin = 8;
    return {home.left() + Margin, std::max(home.top(), home.bottom() + 1 - Margin - size.height())};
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
    if (anchor_) const_cast<QWidget*>(anchor_.data())->removeEventFilter(this);
    anchor_ = anchor;
    if (anchor) const_cast<QWidget*>(anchor)->installEventFilter(this);
    PlaceBesideAnchor();
}

bool TFiszka::eventFilter(QObject* watched, QEvent* event) {
    // The window described moved, framed by the window manager, or closed.
    if (watched == anchor_ &&
        (event->type() == QEvent::Hide || event->type() == QEvent::Move || event->type() == QEvent::Resize))
        PlaceBesideAnchor();
    return QWidget::eventFilter(watched, event);
}

void TFiszka::PlaceBesideAnchor() {
    if (!isVisible()) return;
    if (!anchor_ || !anchor_->isVisible()) {
        // Back in the home area once the window described has closed.
        const QRect home = HomeArea ? HomeArea() : QRect();
        if (!home.isEmpty()) move(PlaceInHome(home, size()));
        return;
    }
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
