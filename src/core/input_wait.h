#pragma once
// Waiting while the interface stays alive, and discarding pending input.
//
// While WaitMS runs, the event loop keeps painting and running timers, but
// keyboard, mouse and wheel input is swallowed except for the objects named
// as allowed (and their children), such as the progress tray's stop button.
// So the handler that waits is never entered a second time by a click.

#include <QObject>
#include <initializer_list>
#include <vector>

namespace kelta {

// Swallows user input for as long as it lives, except input meant for the
// allowed objects or their children.
class InputBlocker : public QObject {
  public:
    explicit InputBlocker(std::vector<QObject*> allowed = {});
    ~InputBlocker() override;
    InputBlocker(const InputBlocker&) = delete;
    InputBlocker& operator=(const InputBlocker&) = delete;

    // True for key presses, mouse presses and moves, wheels, shortcuts and
    // context-menu requests: the input that starts an action.
    static bool IsUserInput(int eventType);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool Allowed(QObject* receiver) const;
    std::vector<QObject*> allowed_;
};

// Waits milliseconds while processing events, user input blocked except for
// the allowed objects. Without an application object it only sleeps.
void WaitMS(int milliseconds, std::initializer_list<QObject*> allowed = {});

// Discards the keyboard and mouse input waiting in the queue.
void MouseKBDClear();

} // namespace kelta
