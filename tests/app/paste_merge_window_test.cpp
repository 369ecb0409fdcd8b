// "Wklej model", "Scal model" and "Cofnij" in the running program: the
// pasted objects reach "Widok 3D", a merge survives the undo of the next
// command, and pasted schemes take numbers of their own.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "app_fixture.h"
#include "core/binary_io.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_bar.h"
#include "entry/ui/tool_window.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

// The file at path made a paste file (the paste reads versions 87 to 98).
bool MakePasteFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)) return false;
    QByteArray bytes = f.readAll();
    StoreI32(reinterpret_cast<uint8_t*>(bytes.data()), -98);
    return f.seek(0) && f.write(bytes) == bytes.size();
}

struct PasteMerge : ::testing::Test {
    bool appReady = (test::App(), true);
    QTemporaryDir dir;
    QString model = dir.filePath("rama.klt"), pasted = dir.filePath("wklej.klt");
    ModelStore store;
    std::unique_ptr<ApplicationWindows> windows;
    test::FakeMessages messages;
    TForm2* f2 = nullptr;

    void SetUp() override {
        ToolWindow::SlideMs = 0;
        ASSERT_TRUE(test::WritePortalFrame(model, QStringLiteral("Prostokątny 0,2x0,3"), true));
        windows = std::make_unique<ApplicationWindows>(store, QStringList{model});
        windows->Links.Install(messages);
        windows->Start();
        ASSERT_TRUE(test::WaitFor([&] { return windows->Form2->isVisible() && store.Header.N == 7; }));
        ASSERT_TRUE(test::WaitFor([&] { return !windows->View->Area->ScreenImage().isNull(); }));
        f2 = windows->Form2.get();
    }
    void TearDown() override {
        if (!windows) return;
        windows->Form2->hide();
        windows->Form1->hide();
    }
    // "Wklej model" of the application menu, the file chosen in its dialog.
    void Paste(const QString& path) {
        f2->AskPasteFileName = [path] { return path; };
        f2->RibbonControl<QAction>(Ribbon::Wklejmodel)->trigger();
    }
    QToolButton* Widok3D() {
        f2->Frame().Bar->SetActivePage(QStringLiteral("Edycja"));
        return f2->RibbonControl<QToolButton>(Ribbon::SpeedButton29);
    }
    // "DODAJ", a typed name, "AKCEPTUJ".
    void AddScheme(const QString& name) {
        QTest::mouseClick(f2->SchemeBar().Add, Qt::LeftButton);
        QLineEdit* edit = f2->SchemeBar().Schemes->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, name);
        QTest::mouseClick(f2->SchemeBar().Accept, Qt::LeftButton);
    }
};

TEST_F(PasteMerge, PastedObjectsAreDrawnByWidok3D) {
    // The frame seen in 3D once, then back to the model.
    QTest::mouseClick(Widok3D(), Qt::LeftButton);
    const int frameElements = store.Counters.NE;
    ASSERT_GT(frameElements, 0);
    QTest::mouseClick(Widok3D(), Qt::LeftButton);

    ASSERT_TRUE(test::WritePortalFrame(pasted, QStringLiteral("Prostokątny 0,2x0,3"), true));
    ASSERT_TRUE(MakePasteFile(pasted));
    Paste(pasted);
    ASSERT_EQ(store.Header.N, 14);
    QTest::mouseClick(Widok3D(), Qt::LeftButton);
    // The pasted frame's bars are elements too, each with its place in the
    // painter's order of the solid view.
    ASSERT_EQ(store.Counters.NE, 2 * frameElements);
    std::vector<int> order;
    for (int k = 1; k <= store.Counters.NE; ++k)
        order.push_back(store.Mesh(k).DrawOrder);
    std::sort(order.begin(), order.end());
    for (int k = 1; k <= store.Counters.NE; ++k)
        EXPECT_EQ(order[size_t(k - 1)], k);
}

TEST_F(PasteMerge, UndoOfTheCommandAfterAMergeKeepsTheMerge) {
    // The frame pasted over itself: every point and line twice.
    ASSERT_TRUE(QFile::copy(model, pasted));
    ASSERT_TRUE(MakePasteFile(pasted));
    Paste(pasted);
    ASSERT_EQ(store.Header.N, 14);
    QTest::mouseClick(f2->RibbonControl<QToolButton>(Ribbon::Scalaj1), Qt::LeftButton);
    ASSERT_EQ(store.Header.N, 7);
    AddScheme(QStringLiteral("Stale"));
    ASSERT_EQ(f2->Side().Scheme->maximum(), 1);
    ASSERT_TRUE(f2->ModelCommands().Undo->isEnabled());
    QTest::mouseClick(f2->ModelCommands().Undo, Qt::LeftButton); // "Cofnij"
    EXPECT_EQ(store.Header.N, 7);
    EXPECT_EQ(LargestSchemeNumber(store), 0);
}

TEST_F(PasteMerge, PastedSchemesTakeTheNumbersAfterTheModelsOwn) {
    AddScheme(QStringLiteral("Stale"));
    // A file with its own scheme 1 and a force in it.
    ModelStore other;
    const int scheme = ++other.Register.Count;
    other.Register.Entry(scheme).Group = 3;
    other.Register.Entry(scheme).Kind = 9;
    other.Register.Entry(scheme).Cells[0] = QStringLiteral("Wiatr");
    other.Register.Entry(scheme).Cells[1] = QStringLiteral("1");
    const int force = ++other.Register.Count;
    other.Register.Entry(force).Group = 3;
    other.Register.Entry(force).Kind = 1;
    other.Register.Entry(force).Cells[0] = QStringLiteral("P");
    other.Register.Entry(force).Cells[1] = QStringLiteral("1");
    other.Register.Entry(force).Cells[2] = QStringLiteral("10");
    other.AddObject(KindPoint);
    other.Obj(1).Point = {9, 0, 0};
    other.Obj(1).Groups = SetofByte{0};
    other.Obj(1).Registers = SetofByte{1};
    {
        QFile f(pasted);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(SerializeModel(other)) > 0);
    }
    ASSERT_TRUE(MakePasteFile(pasted));
    Paste(pasted);
    ASSERT_EQ(store.Header.N, 8);
    // Scheme 2 is the pasted one, and its force is in it.
    EXPECT_EQ(f2->Side().Scheme->maximum(), 2);
    EXPECT_EQ(f2->SchemeBar().Schemes->itemText(2), "new1-Wiatr");
    const int pastedForce = store.Register.Count;
    EXPECT_EQ(store.Register.Entry(pastedForce).Cells[0], "new1-P");
    EXPECT_EQ(SchemeNumber(store.Register.Entry(pastedForce)), 2);

    // The next scheme added is 3, and the list names it where the spin is.
    AddScheme(QStringLiteral("Snieg"));
    EXPECT_EQ(f2->Side().Scheme->maximum(), 3);
    EXPECT_EQ(f2->SchemeBar().Schemes->count(), 4);
    EXPECT_EQ(f2->SchemeBar().Schemes->itemText(3), "Snieg");
    EXPECT_EQ(f2->SchemeBar().Schemes->currentIndex(), f2->Side().Scheme->value());
}

} // namespace
