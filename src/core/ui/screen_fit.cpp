#include "core/ui/screen_fit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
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

const char* const SubmenuSide = "keltaSubmenuSide";

// The widest run of menus a menu opens: its own width and that of its
// widest visible submenu's run.
int MenuChainWidth(const QMenu* menu, int depth = 0) {
    int below = 0;
    if (depth < 8)
        for (const QAction* a : menu->actions())
            if (a->isVisible() && a->menu()) below = std::max(below, MenuChainWidth(a->menu(), depth + 1));
    return menu->sizeHint().width() + below;
}

// A submenu about to show is moved beside its parent menu, clear of the
// menus it opens from: a wide menu run near the screen's edge (the steel
// check's "Projektowanie" > "EC3 ..." > "Pręt kratownicy ...") otherwise
// folds back over the menus before it.
void PlaceSubmenu(QMenu* menu) {
    auto* parent = qobject_cast<QMenu*>(menu->parentWidget());
    if (!parent || !parent->isVisible()) return;
    const QScreen* screen = parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    std::vector<QRect> opened;
    for (QWidget* w = parent; auto* m = qobject_cast<QMenu*>(w); w = m->parentWidget())
        if (m->isVisible()) opened.push_back(m->geometry());
    int side = parent->property(SubmenuSide).toInt();
    const QRect at = menu->geometry();
    const QPoint place = SubmenuPlace(parent->geometry(), at, std::max(MenuChainWidth(menu), at.width()),
                                      opened, screen->availableGeometry(), side);
    menu->setProperty(SubmenuSide, side);
    if (place != at.topLeft()) menu->move(place);
}

class ScreenKeeper : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (auto* menu = qobject_cast<QMenu*>(w)) {
                if (qobject_cast<QMenu*>(menu->parentWidget())) PlaceSubmenu(menu);
                return false;
            }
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

QPoint SubmenuPlace(const QRect& parent, const QRect& submenu, int chain, const std::vector<QRect>& opened,
                    const QRect& screen, int& side) {
    const QSize size = submenu.size();
    auto free = [&](QPoint at) {
        const QRect r(at, size);
        return screen.contains(r) &&
               std::none_of(opened.begin(), opened.end(), [&](const QRect& o) { return r.intersects(o); });
    };
    // Beside the parent at its row: the run continues the way its parent
    // went; a first submenu goes right.
    const int first = side < 0 ? -1 : 1;
    for (const bool whole : {true, false}) {
        const int run = whole ? std::max(chain, size.width()) : size.width();
        for (const int s : {first, -first}) {
            const QPoint at(s > 0 ? parent.right() + 1 : parent.left() - size.width(), submenu.top());
            const int from = s > 0 ? at.x() : at.x() + size.width() - run;
            const int to = s > 0 ? at.x() + run - 1 : at.x() + size.width() - 1;
            if (from >= screen.left() && to <= screen.right() && free(at)) {
                side = s;
                return at;
            }
        }
    }
    // Under the parent, or over it: the pointer goes straight on into it.
    const int x =
        std::clamp(parent.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    for (const QPoint at : {QPoint(x, parent.bottom() + 1), QPoint(x, parent.top() - size.height())})
        if (free(at)) {
            side = 1;
            return at;
        }
    side = 0;
    return submenu.topLeft();
}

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
