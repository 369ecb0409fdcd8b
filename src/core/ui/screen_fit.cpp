#include "core/ui/screen_fit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMargins>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <utility>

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

FrameReader frameReader = &SystemFrame;

std::function<QRect(const QWidget*)>& KeptClear() {
    static std::function<QRect(const QWidget*)> part;
    return part;
}

// The own placing of a window, kept as a child of it.
class OwnPlacement : public QObject {
  public:
    OwnPlacement(QWidget* window, std::function<void()> place) : QObject(window), Place(std::move(place)) {
        setObjectName(QStringLiteral("OwnPlacement"));
    }
    std::function<void()> Place;
};

// The window's own placing, then the fitting on its screen.
void PlaceAndFit(QWidget* w) {
    if (auto* own = w->findChild<OwnPlacement*>(QStringLiteral("OwnPlacement"), Qt::FindDirectChildrenOnly))
        if (own->Place) own->Place();
    FitWindowOnScreen(w);
}

QMargins MarginsOf(const QWidget* w) {
    const QRect f = FrameOf(w), g = w->geometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

// Watches a shown window for FrameWatchMs: each time its frame margins
// differ from those it was last fitted with, it is fitted again (a frame
// that comes late, or a second frame after the first). It looks often for
// LateFrameMs after the show and after each change, seldom after that: on a
// busy machine the window manager frames a window seconds after it is shown,
// and a frame that came after the watch had ended would leave the window as
// placed for no frame (its title bar above the screen, its bottom below it).
class LateFrameWatch : public QObject {
  public:
    explicit LateFrameWatch(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QStringLiteral("LateFrameWatch"));
        QObject::connect(&poll_, &QTimer::timeout, this, [this] { Check(); });
        window->installEventFilter(this);
    }
    void Start() {
        fitted_ = MarginsOf(window_);
        refits_ = 0;
        clock_.start();
        changed_.start();
        poll_.start(FastPollMs);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        // The window manager's framing moves the window: looked at at once.
        if (poll_.isActive() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            QTimer::singleShot(0, this, [this] { Check(); });
        if (event->type() == QEvent::Hide) poll_.stop();
        return false;
    }

  private:
    static constexpr int FastPollMs = 40;
    static constexpr int SlowPollMs = 250;
    void Check() {
        if (!poll_.isActive()) return;
        if (!window_->isVisible() || refits_ >= MaxRefits) {
            poll_.stop();
            return;
        }
        const QMargins now = MarginsOf(window_);
        if (now != fitted_) {
            fitted_ = now;
            ++refits_;
            PlaceAndFit(window_);
            changed_.restart();
            if (poll_.interval() != FastPollMs) poll_.start(FastPollMs);
            return;
        }
        if (clock_.elapsed() > FrameWatchMs)
            poll_.stop();
        else if (changed_.elapsed() > LateFrameMs && poll_.interval() != SlowPollMs)
            poll_.start(SlowPollMs);
    }
    QWidget* window_;
    QTimer poll_;
    QElapsedTimer clock_;   // since the show
    QElapsedTimer changed_; // since the show or the frame's last change
    QMargins fitted_;
    int refits_ = 0;
};

class ScreenKeeper : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (Kept(w)) {
                PlaceAndFit(w);
                auto* watch = w->findChild<LateFrameWatch*>(QStringLiteral("LateFrameWatch"),
                                                            Qt::FindDirectChildrenOnly);
                if (!watch) watch = new LateFrameWatch(w);
                watch->Start();
            }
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

QRect FitBeside(const QRect& frame, const QRect& keepClear, const QRect& area, const QSize& least) {
    const QRect here = FitFrameInto(frame, area);
    if (!keepClear.isValid() || !here.intersects(keepClear)) return here;
    const QRect sides[] = {
        QRect(QPoint(keepClear.right() + 1, area.top()), area.bottomRight()),
        QRect(area.topLeft(), QPoint(keepClear.left() - 1, area.bottom())),
        QRect(QPoint(area.left(), keepClear.bottom() + 1), area.bottomRight()),
        QRect(area.topLeft(), QPoint(area.right(), keepClear.top() - 1)),
    };
    QRect best;
    for (const QRect& side : sides) {
        if (side.width() < least.width() || side.height() < least.height()) continue;
        const QRect fitted = FitFrameInto(frame, side);
        if (!best.isValid() ||
            qint64(fitted.width()) * fitted.height() > qint64(best.width()) * best.height())
            best = fitted;
    }
    return best.isValid() ? best : PlaceClearOf(frame, keepClear, area);
}

QRect SystemFrame(const QWidget* w) {
    return w->frameGeometry();
}

void SetFrameReader(FrameReader reader) {
    frameReader = reader ? reader : &SystemFrame;
}

QRect FrameOf(const QWidget* w) {
    return frameReader(w);
}

QRect ExpectedFrame(const QWidget* w) {
    QRect frame = FrameOf(w);
    if (frame != w->geometry() || (w->windowFlags() & Qt::FramelessWindowHint)) return frame;
    // Not yet framed: the window manager's frame is taken to be the one
    // another shown window has, so that the title bar fits too.
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other == w || !other->isVisible() || !Kept(other)) continue;
        const QRect f = FrameOf(other), g = other->geometry();
        if (f == g) continue;
        frame.adjust(f.left() - g.left(), f.top() - g.top(), f.right() - g.right(), f.bottom() - g.bottom());
        break;
    }
    return frame;
}

void SetKeptClear(std::function<QRect(const QWidget* window)> part) {
    KeptClear() = std::move(part);
}

QRect PlacingArea(const QWidget* w, const QSize& frame) {
    QScreen* screen = w->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    QRect area = screen->availableGeometry();
    // Kept clear once the window manager has framed the window: a window
    // moved before that, by a frame guessed from other windows, may land by
    // its borders off the place asked for; the frame's coming fits it again.
    const bool framed = FrameOf(w) != w->geometry();
    const QRect part = framed && KeptClear() ? KeptClear()(w) : QRect();
    if (part.isValid() && part.intersects(area) && frame.height() <= area.bottom() - part.bottom())
        area.setTop(part.bottom() + 1);
    return area;
}

void FitWindowOnScreen(QWidget* w) {
    const QRect frame = ExpectedFrame(w);
    const QRect area = PlacingArea(w, frame.size());
    if (!area.isValid()) return;
    const QRect fitted = FitFrameInto(frame, area);
    if (fitted == frame) return;
    // The frame's margins (none before the window is first shown) stay
    // around the client part.
    const int dw = frame.width() - w->width(), dh = frame.height() - w->height();
    if (fitted.size() != frame.size())
        w->resize(std::max(1, fitted.width() - dw), std::max(1, fitted.height() - dh));
    w->move(fitted.topLeft());
}

void SetOwnPlacement(QWidget* window, std::function<void()> place) {
    auto* own = window->findChild<OwnPlacement*>(QStringLiteral("OwnPlacement"), Qt::FindDirectChildrenOnly);
    if (own)
        own->Place = std::move(place);
    else if (place)
        new OwnPlacement(window, std::move(place));
}

void KeepWindowsOnScreen() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->property(Installed).toBool()) return;
    app->setProperty(Installed, true);
    app->installEventFilter(new ScreenKeeper(app));
}

} // namespace kelta
