// "Rejestr" of the model window as the running program wires it.

#include <gtest/gtest.h>

#include <QToolButton>

#include "app_fixture.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "register/ui/register_window.h"

using namespace kelta;

TEST(RegisterCommand, OpensOverTheModelWindowAndClosesWithTheOthers) {
    test::App();
    ModelStore store;
    ApplicationWindows windows{store, {}};
    windows.Form1->Timer2->stop();
    QToolButton* button = windows.Form2->ModelCommands().Register;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "&Rejestr");
    windows.Form2->show();
    button->click();
    TForm12& reg = *windows.Form12;
    ASSERT_TRUE(reg.isVisible());
    EXPECT_EQ(reg.parentWidget(), windows.Form2.get());
    EXPECT_EQ(reg.windowModality(), Qt::WindowModal);
    reg.SelectKind(3, 1);
    reg.DodajClick();
    ASSERT_TRUE(reg.Editing());
    // Another window taking the register's place closes it: the new record
    // is given back and the register closes as "Zamknij" does.
    windows.Form1->ZamknijInneOkna();
    EXPECT_FALSE(reg.isVisible());
    EXPECT_FALSE(reg.Editing());
    EXPECT_EQ(store.Register.Count, 0);
    EXPECT_NE(reg.parentWidget(), windows.Form2.get());
    windows.Form2->hide();
}
