#pragma once
// A model of one point opened in the model window through "Geometria", with
// the message dialogs answered by a fake: the start of the window tests that
// use the model window as the user sees it.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app_fixture.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"

namespace kelta::test {

struct ModelWindowTest : ::testing::Test {
    bool appReady = (App(), true);
    QTemporaryDir dir;
    ModelStore store;
    ApplicationWindows windows{store, {}};
    FakeMessages messages;
    TForm1& f1 = *windows.Form1;
    TForm2& f2 = *windows.Form2;

    ModelWindowTest() {
        f1.Timer2->stop();
        windows.Links.Install(messages);
    }
    ~ModelWindowTest() override {
        f2.hide();
        f1.hide();
    }
    QString ModelPath() const { return dir.filePath("rama.klt"); }
    // Writes the model and shows it in the model window.
    void OpenModel() {
        ASSERT_TRUE(WriteModel(ModelPath()));
        f1.SetModelPath(ModelPath());
        ASSERT_TRUE(f1.SpeedButton2Click());
        ASSERT_TRUE(WaitFor([&] { return f2.isVisible(); }));
    }
};

} // namespace kelta::test
