#include "core/ui/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace kelta {

namespace {

const char* const Installed = "keltaWindowsKeptOnScreen";

// Popups, menus, tool tips and hint bubbles place themselves by their own
// anchors; only the program's windows and dialogs are kept.
bool Kept(const QWidget* w) {
    if (!w->isWindow() || qobject_cast<const QMenu*>(w)) return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool || type == Qt::Sheet;
}

class ScreenKeeper : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (Kept(w)) FitWindowOnScreen(w);
        }
        return false;
    }
};

} // namespace

QRect FitFrameInto(const QRect& frame, const QRect& area) {
    if (!area.isValid()) return frame;
    QRect r = frame;
    r.setWidth(std::min(r.width(), area.width()));
    r.setHeight(std::min(r.height(), area.height()));
    if (r.right() > area.right()) r.moveRight(area.right());
    if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
    if (r.left() < area.left()) r.moveLeft(area.left());
    if (r.top() < area.top()) r.moveTop(area.top());
    return r;
}

QRect PlaceClearOf(const QRect& frame, const QRect& keepClear, const QRect& area) {
    const QRect here = FitFrameInto(frame, area);
    if (!keepClear.isValid() || !here.intersects(keepClear)) return here;
    QRect right = here, left = here, below = here, above = here;
    right.moveLeft(keepClear.right() + 1);
    left.moveRight(keepClear.left() - 1);
    below.moveTop(keepClear.bottom() + 1);
    above.moveBottom(keepClear.top() - 1);
    QRect best = here;
    qint64 least = -1;
    for (const QRect& c : {right, left, below, above}) {
        const QRect fitted = FitFrameInto(c, area);
        const QRect covered = fitted.intersected(keepClear);
        const qint64 size = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (least < 0 || size < least) {
            least = size;
            best = fitted;
        }
        if (size == 0) break;
    }
    return best;
}

void FitWindowOnScreen(QWidget* w) {
    QScreen* screen = w->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QRect frame = w->frameGeometry();
    const QRect fitted = FitFrameInto(frame, area);
    if (fitted == frame) return;
    // The frame's margins (none before the window is first shown) stay
    // around the client part.
    const int dw = frame.width() - w->width(), dh = frame.height() - w->height();
    if (fitted.size() != frame.size())
        w->resize(std::max(1, fitted.width() - dw), std::max(1, fitted.height() - dh));
    w->move(fitted.topLeft());
}

void KeepWindowsOnScreen() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->property(Installed).toBool()) return;
    app->setProperty(Installed, true);
    app->installEventFilter(new ScreenKeeper(app));
}

} // namespace kelta
