#pragma once
// The running program's windows with the entry tool windows replaced by a
// recording stand-in and the repaints of the model window counted.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <memory>

#include "app_fixture.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/ui/hint_window.h"
#include "core/ui/main_window.h"
#include "core/ui/message_dialog.h"
#include "editor/ui/model_window.h"
#include "entry_fake.h"

namespace kelta::test {

// A click as the user makes it: on a check box's indicator (its middle may
// lie beyond a short caption), elsewhere in the middle.
inline void ClickButton(QAbstractButton* b) {
    ASSERT_NE(b, nullptr);
    const QPoint at = qobject_cast<QCheckBox*>(b) ? QPoint(6, b->height() / 2) : b->rect().center();
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, at);
}

struct EditorWindowFixture : ::testing::Test {
    QApplication& app = App();
    ModelStore store;
    std::unique_ptr<ApplicationWindows> windows;
    FakeEntry entry;
    FakeMessages messages; // answers every message box at once
    TForm2* f2 = nullptr;
    int repaints = 0;

    void SetUp() override {
        windows = std::make_unique<ApplicationWindows>(store, QStringList{});
        store.Settings.ModelLoaded = 1;
        windows->Form1->Timer2->stop();
        windows->Links.Install(entry);
        windows->Links.Install(messages);
        f2 = windows->Form2.get();
        f2->RepaintHook = [this] { ++repaints; };
        f2->Frame().Hints->setChecked(true);
    }
    void TearDown() override {
        windows->Links.Install(*windows->Entry);
        windows->Links.Install(*windows->Messages);
        windows.reset();
    }
    // The hint window's four lines as shown (hidden lines empty).
    QStringList Hints() const {
        QStringList lines;
        for (QLabel* l : windows->Fiszka->Lines)
            lines << (l->isVisibleTo(windows->Fiszka.get()) ? l->text() : QString());
        return lines;
    }
    template <class T = QWidget> T* Find(RibbonName name) const { return f2->RibbonControl<T>(name); }
};

} // namespace kelta::test
