#pragma once
// The message dialogs of the catalogue shown with QMessageBox, the hint-window
// message passed on to the hint window, and the end of the program.

#include <functional>

#include "core/messages.h"

class QWidget;

namespace kelta {

class QtMessagePresenter : public MessagePresenter {
  public:
    explicit QtMessagePresenter(QWidget* parent = nullptr) : parent_(parent) {}

    int32_t ShowMessage(MessageKind kind, const QString& title, const QString& text, MessageButtons buttons,
                        int language) override;
    void UstawFiszka(const QString& line1, const QString& line2, const QString& line3,
                     const QString& line4) override;
    void HideHints() override;
    void EndProgram() override;

    void SetParent(QWidget* parent) { parent_ = parent; }
    // The window the user works in (the model window): a message that comes
    // while no window of the program is active is shown over it while it is
    // shown, not over the main window, which the window system would raise
    // with the message over the model window.
    void SetWorkWindow(QWidget* window) { workWindow_ = window; }
    // The hint window's filler (the main window's UstawFiszka).
    std::function<void(const QString&, const QString&, const QString&, const QString&)> HintWindow;
    std::function<void()> HideHintWindow;
    // Ends the program; by default asks the application to quit.
    std::function<void()> EndHook;

  private:
    QWidget* parent_;
    QWidget* workWindow_ = nullptr;
};

} // namespace kelta
