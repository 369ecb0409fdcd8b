#include "core/input_wait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace kelta {

InputBlocker::InputBlocker(std::vector<QObject*> allowed) : allowed_(std::move(allowed)) {
    if (auto* app = QCoreApplication::instance()) app->installEventFilter(this);
}

InputBlocker::~InputBlocker() {
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

// Releases pass: a release without its press starts nothing, and one whose
// press came before the wait must reach the widget that holds the mouse.
bool InputBlocker::IsUserInput(int eventType) {
    switch (eventType) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

bool InputBlocker::Allowed(QObject* receiver) const {
    for (QObject* o = receiver; o; o = o->parent())
        for (QObject* a : allowed_)
            if (o == a) return true;
    return false;
}

bool InputBlocker::eventFilter(QObject* watched, QEvent* event) {
    if (!IsUserInput(event->type())) return false;
    // Input goes to widgets; their window handles (QWindow) are let through so
    // the widget layer still sees and judges the event.
    if (watched->isWindowType()) return false;
    return !Allowed(watched);
}

void WaitMS(int milliseconds, std::initializer_list<QObject*> allowed) {
    milliseconds = std::max(0, milliseconds);
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread()) {
        QThread::msleep(ulong(milliseconds));
        return;
    }
    InputBlocker blocker{std::vector<QObject*>(allowed)};
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void MouseKBDClear() {
    if (!QCoreApplication::instance()) return;
    for (QEvent::Type t : {QEvent::KeyPress, QEvent::MouseButtonPress, QEvent::MouseButtonDblClick,
                           QEvent::MouseMove, QEvent::Wheel})
        QCoreApplication::removePostedEvents(nullptr, t);
    // Input already queued by the window system is delivered into the blocker
    // and dropped there.
    InputBlocker blocker;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace kelta
