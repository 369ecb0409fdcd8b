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
    // The hint window's filler (the main window's UstawFiszka).
    std::function<void(const QString&, const QString&, const QString&, const QString&)> HintWindow;
    std::function<void()> HideHintWindow;
    // Ends the program; by default asks the application to quit.
    std::function<void()> EndHook;

  private:
    QWidget* parent_;
};

} // namespace kelta
