// The real message dialog, offscreen: which answer each button gives, what
// Escape gives, and where the keyboard goes after a message.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "app_fixture.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "core/ui/message_dialog.h"
#include "core/ui/options_dialog.h"

using namespace kelta;

namespace {

// Acts on the next message box once it is up.
void OnNextBox(std::function<void(QMessageBox&)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(*box);
    });
    timer->start();
}

void Press(QMessageBox& box, const QString& caption) {
    for (QAbstractButton* b : box.buttons())
        if (b->text() == caption) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << caption.toStdString();
    box.done(0);
}

void Escape(QMessageBox& box) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &press);
}

} // namespace

TEST(MessageDialog, ButtonsAndEscapeGiveTheirAnswers) {
    test::App();
    QtMessagePresenter presenter;
    const MessageButtons yesNoCancel = MessageButtons(mbYes | mbNo | mbCancel);
    const MessageButtons yesNo = MessageButtons(mbYes | mbNo);
    const MessageButtons noOk = MessageButtons(mbNo | mbOK);
    const struct {
        MessageButtons buttons;
        int language;
        const char* press; // nullptr: Escape
        int32_t answer;
    } cases[] = {
        {yesNoCancel, 0, "Tak", mrYes},
        {yesNoCancel, 0, "Nie", mrNo},
        {yesNoCancel, 1, "Cancel", mrCancel},
        {yesNoCancel, 1, nullptr, mrCancel}, // Escape never discards the work of message 10
        {yesNo, 1, "Yes", mrYes},
        {yesNo, 0, nullptr, mrNo},
        {noOk, 0, "OK", mrOk},
        {noOk, 1, "No", mrNo},
        {MessageButtons(mbOK), 0, nullptr, mrOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press ? c.press : "Escape");
        OnNextBox([&c](QMessageBox& box) {
            if (c.press)
                Press(box, QString::fromUtf8(c.press));
            else
                Escape(box);
        });
        EXPECT_EQ(presenter.ShowMessage(MessageKind::Confirmation, "Kelta", "?", c.buttons, c.language),
                  c.answer);
    }
}

// A refused number in the options dialog: the message sits over the dialog,
// and after OK the keyboard is back in the field it names.
TEST(MessageDialog, AfterARefusalTheDialogsFieldHasTheKeyboard) {
    test::App();
    ModelStore store;
    ApplicationWindows windows{store, {}};
    windows.Form1->Timer2->stop();
    windows.Form1->show();
    store.Settings.ModelLoaded = 1;
    TPagesDlg& dlg = *windows.PagesDlg;
    dlg.ShowAtPage(TPagesDlg::ModelPage);
    dlg.activateWindow();
    ASSERT_TRUE(test::WaitFor([&] { return QApplication::activeWindow() == &dlg; }));
    auto* edit = dlg.findChild<QLineEdit*>("Edit1");
    ASSERT_NE(edit, nullptr);
    edit->setText("0,2x");
    QWidget* over = nullptr;
    OnNextBox([&over](QMessageBox& box) {
        over = box.parentWidget();
        Press(box, "OK");
    });
    dlg.Edit1Change();
    EXPECT_EQ(over, &dlg);
    ASSERT_TRUE(test::WaitFor([&] { return QApplication::focusWidget() == edit; }));
    edit->selectAll();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QCoreApplication::sendEvent(QApplication::focusWidget(), &key);
    EXPECT_EQ(edit->text(), "5");
    dlg.hide();
    windows.Form1->hide();
}

// A message that comes while no shown window of the program is active (the
// analysis dialog has just hidden itself as its "Oblicz" hands over) stands
// over the model window, the window the user works in: owned by the main
// window, it brought the main window up over the model window. With the
// model window hidden the main window owns it.
TEST(MessageDialog, WithoutAnActiveWindowTheModelWindowOwnsTheBox) {
    test::App();
    QWidget mainWindow, modelWindow;
    QDialog dialog;
    QtMessagePresenter presenter;
    presenter.SetParent(&mainWindow);
    presenter.SetWorkWindow(&modelWindow);
    modelWindow.show();
    for (const bool modelShown : {true, false}) {
        SCOPED_TRACE(modelShown);
        modelWindow.setVisible(modelShown);
        dialog.show();
        dialog.activateWindow();
        QCoreApplication::processEvents();
        dialog.hide();
        QWidget* owner = nullptr;
        OnNextBox([&owner](QMessageBox& box) {
            owner = box.parentWidget();
            box.done(0);
        });
        presenter.ShowMessage(MessageKind::Error, QStringLiteral("Błąd"), QStringLiteral("x"), mbOK, 0);
        EXPECT_EQ(owner, modelShown ? &modelWindow : &mainWindow);
    }
}
