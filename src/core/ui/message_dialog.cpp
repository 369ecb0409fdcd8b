#include "core/ui/message_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace kelta {

int32_t QtMessagePresenter::ShowMessage(MessageKind kind, const QString& title, const QString& text,
                                        MessageButtons buttons, int language) {
    // Shown over the window the user works in (a dialog asking for a number,
    // say), which then gets the keyboard back, rather than over the main
    // window, which would keep the focus after OK.
    // A window that was active and is hiding (the analysis dialog as its
    // "Oblicz" hands over) is no owner: the box would stand over nothing the
    // user sees. Without an active window the model window owns the box
    // while it is shown: owned by the main window, the box would bring the
    // main window up over the model window, which would seem to vanish.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) owner = active;
    if (!owner && workWindow_ && workWindow_->isVisible()) owner = workWindow_;
    if (!owner) owner = parent_;
    const QPointer<QWidget> focus = QApplication::focusWidget();
    QMessageBox box(owner);
    box.setWindowTitle(title);
    switch (kind) {
    case MessageKind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    // The catalogue breaks lines with a carriage return.
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);

    struct Choice {
        MessageButton Button;
        QMessageBox::ButtonRole Role;
        int32_t Result;
    };
    const Choice choices[] = {{mbYes, QMessageBox::YesRole, mrYes},
                              {mbNo, QMessageBox::NoRole, mrNo},
                              {mbOK, QMessageBox::AcceptRole, mrOk},
                              {mbCancel, QMessageBox::RejectRole, mrCancel},
                              {mbNoToAll, QMessageBox::NoRole, mrNoToAll},
                              {mbYesToAll, QMessageBox::YesRole, mrYesToAll}};
    std::vector<std::pair<QAbstractButton*, int32_t>> made;
    for (const Choice& c : choices) {
        if (!(buttons & c.Button)) continue;
        QPushButton* b = box.addButton(MessageButtonCaption(c.Button, language), c.Role);
        made.emplace_back(b, c.Result);
        if (c.Button == mbCancel) box.setEscapeButton(b);
    }
    if (made.empty()) made.emplace_back(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), mrOk);
    box.exec();
    if (focus && focus->isVisible()) {
        focus->window()->activateWindow();
        focus->setFocus();
    }
    QAbstractButton* pressed = box.clickedButton();
    for (const auto& [b, result] : made)
        if (b == pressed) return result;
    // Closed without a button: the escape answer, else the last button.
    return (buttons & mbCancel) ? mrCancel : made.back().second;
}

void QtMessagePresenter::UstawFiszka(const QString& line1, const QString& line2, const QString& line3,
                                     const QString& line4) {
    if (HintWindow) HintWindow(line1, line2, line3, line4);
}

void QtMessagePresenter::HideHints() {
    if (HideHintWindow) HideHintWindow();
}

void QtMessagePresenter::EndProgram() {
    if (EndHook) {
        EndHook();
        return;
    }
    // Queued, so that a request made before the event loop runs still ends it.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace kelta
