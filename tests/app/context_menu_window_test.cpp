// The drawing area's context menu on the offscreen model window: a right
// click as a user makes it, items chosen with the mouse, the store and the
// windows the commands reach checked afterwards.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QToolButton>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QSpinBox>
#include <QTest>

#include "app_fixture.h"
#include "frame_model.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/ui/main_window.h"
#include "core/undo_history.h"
#include "core/view_annotation.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_bar.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

// The windows the menu's commands reach, recorded.
struct MenuEntry : EntryServices {
    QString barCaption, title;
    std::array<QString, 7> lines;
    int shownLines = -1, support2DTag = 0, supportDeletes = 0;
    EntryServices::FloatingLabel floating;
    void ShowDimensionBar(const QString& caption) override { barCaption = caption; }
    void SetValueLabelsTitle(const QString& t) override { title = t; }
    void SetValueLabelsLine(int line, const QString& t) override { lines[size_t(line)] = t; }
    QRect ShowValueLabels(const QPoint& at, int n) override {
        shownLines = n;
        return QRect(at, QSize(80, 60));
    }
    QRect ShowFloatingLabel(const FloatingLabel& l) override {
        floating = l;
        return QRect(l.TopLeft, QSize(60, 30));
    }
    void SetSupport2DTag(int t) override { support2DTag = t; }
    std::vector<ObjectEditFields> edits;
    QString editedText;
    int editedTag = 0;
    void Support2DBitBtn10Click() override { ++supportDeletes; }
};

struct ContextMenuWindow : ::testing::Test {
    QTemporaryDir dir;
    ModelStore store;
    std::unique_ptr<ApplicationWindows> windows;
    DrawingArea* area = nullptr;
    MenuEntry entry;
    EntryServices* realEntry = nullptr;

    void Open(uint8_t language = 0) {
        test::App();
        const QString path = dir.filePath("frame.klt");
        ASSERT_TRUE(test::WriteFrame(path, language));
        windows = std::make_unique<ApplicationWindows>(store, QStringList{path});
        windows->Start();
        ASSERT_TRUE(test::WaitFor([&] { return windows->Form2->isVisible() && store.Header.N == 7; }));
        area = windows->View->Area;
        ASSERT_TRUE(test::WaitFor([&] { return !area->ScreenImage().isNull(); }));
        windows->Form2->Repaint();
        realEntry = windows->Form1->Links().Entry;
        windows->Form1->Links().Entry = &entry;
        TForm2& f2 = *windows->Form2;
        f2.EditObjectHook = [this](const ObjectEditFields& f) { entry.edits.push_back(f); };
        f2.EditLabelHook = [this](const QString& text, int item) -> std::optional<QPoint> {
            entry.editedText = text;
            entry.editedTag = item;
            return QPoint(100, 100);
        };
    }
    void TearDown() override {
        if (!windows) return;
        if (QMenu* m = windows->Form2->PopupMenu1) m->hide();
        windows->Form1->Links().Entry = realEntry;
        windows->Form2->hide();
        windows->Form1->hide();
    }
    QPoint Pixel(TPoint3D p) const {
        QPoint q;
        windows->View->View.XYZ(p, q);
        return q;
    }
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), area->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &e);
    }
    // The pointer rests on a pixel and the right button goes down and up.
    QMenu* RightClick(QPoint at) {
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        Send(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        QMenu* menu = windows->Form2->PopupMenu1;
        return test::WaitFor([&] { return menu->isVisible(); }) ? menu : nullptr;
    }
    QStringList Shown(QMenu* menu) const {
        QStringList out;
        for (QAction* a : menu->actions())
            if (a->isVisible()) out << a->objectName();
        return out;
    }
    // Clicks an item of an open menu; a submenu's item opens it first.
    void Choose(QMenu* menu, const char* name) {
        QAction* a = windows->Form2->ContextAction(QString::fromLatin1(name));
        ASSERT_TRUE(a);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    }
    void ChooseIn(QMenu* menu, const char* submenu, const char* name) {
        Choose(menu, submenu);
        QMenu* sub = windows->Form2->ContextAction(QString::fromLatin1(submenu))->menu();
        ASSERT_TRUE(test::WaitFor([&] { return sub->isVisible(); }));
        Choose(sub, name);
    }
};

TEST_F(ContextMenuWindow, RightClickOnALineClearsTheSelectionAndOffersItsCommands) {
    Open();
    store.Obj(6).Selected = 1;
    QMenu* menu = RightClick(Pixel({0, 1.5f, 0}));
    ASSERT_TRUE(menu);
    EXPECT_EQ(Shown(menu), (QStringList{"Wlasciwoci1", "Dodaj3", "Kasuj1", "Kopiujz2", "Linia1", "Edytuj1", "N5",
                                        "Kopiuj2", "Przesu2", "Przydziel1", "Grupuj3", "N16", "Usu2"}));
    EXPECT_EQ(windows->Form2->Mouse.ContextItem, 5);
    EXPECT_EQ(store.Obj(6).Selected, 0);
    EXPECT_EQ(windows->Form2->ContextAction("Kopiujz2")->text(), "Kopiuj z...");

    // "Kasuj podporę/obc/przegub" > "War.Brzegowe" runs the quick 2D
    // window's support delete on the line.
    ChooseIn(menu, "Kasuj1", "Podpory2");
    EXPECT_EQ(entry.support2DTag, 5);
    EXPECT_EQ(entry.supportDeletes, 1);
}

TEST_F(ContextMenuWindow, EmptySpaceOffersTheEditingBlockInTheLanguageOfTheModel) {
    Open(1);
    QMenu* menu = RightClick(Pixel({2, 1.5f, 0}));
    ASSERT_TRUE(menu);
    EXPECT_EQ(Shown(menu).first(), "DodajPunkt1");
    EXPECT_EQ(Shown(menu).last(), "Usu2");
    EXPECT_EQ(windows->Form2->ContextAction("DodajLinie1")->text(), "Add Line       [+Shift]");
    EXPECT_EQ(windows->Form2->ContextAction("EditFont1")->text(), "Edit Font");

    // "Add text": the title floats at the pointer in a 24-pixel font.
    Choose(menu, "Tekst2");
    EXPECT_EQ(entry.floating.Text, "Write a Title");
    EXPECT_EQ(entry.floating.FontHeight, 24);
    EXPECT_EQ(entry.barCaption, "Write a Title");
    EXPECT_EQ(store.MouseMode, PokazVol);
}

TEST_F(ContextMenuWindow, InfoShowsTheLengthOfTheLineUnderTheMenu) {
    Open();
    QMenu* menu = RightClick(Pixel({2, 3, 0}));
    ASSERT_TRUE(menu);
    Choose(menu, "Wlasciwoci1");
    EXPECT_EQ(entry.barCaption, "Parametry");
    EXPECT_EQ(entry.title, "Długość");
    EXPECT_EQ(entry.lines[1], " L  = 4,000 m ");
    EXPECT_EQ(entry.lines[3], " Ly = 0,000 m ");
    EXPECT_EQ(entry.shownLines, 4);
    EXPECT_EQ(store.MouseMode, PokazVol);
}

TEST_F(ContextMenuWindow, MaterialRemovalTakesOneSnapshot) {
    Open();
    store.Register.Entry(1).Group = 1;
    store.Register.Entry(2).Group = 2;
    store.Register.Entry(2).Kind = 3; // a hinge
    store.Register.Count = 2;
    store.Obj(6).Registers = SetofByte{0, 1};
    store.Obj(6).ElementType = 2;
    store.Obj(6).Material = 1;
    const int position = store.Undo.Position();
    QMenu* menu = RightClick(Pixel({2, 3, 0}));
    ASSERT_TRUE(menu);
    ChooseIn(menu, "Kasuj1", "Materia3");
    EXPECT_EQ(store.Obj(6).Registers, SetofByte{1});
    EXPECT_EQ(store.Obj(6).ElementType, 0);
    EXPECT_EQ(store.Obj(6).Material, 0);
    EXPECT_EQ(store.Undo.Position(), position + 1);
}

TEST_F(ContextMenuWindow, EditOpensTheLinesWindowOnTheLine) {
    Open();
    store.Obj(6).Divisions = 4;
    QMenu* menu = RightClick(Pixel({2, 3, 0}));
    ASSERT_TRUE(menu);
    Choose(menu, "Edytuj1");
    ASSERT_EQ(entry.edits.size(), 1u);
    EXPECT_EQ(entry.edits[0].Window, LineToolWindow);
    EXPECT_EQ(entry.edits[0].Object, 6);
    EXPECT_EQ(entry.edits[0].ElementSize, "1");
}

TEST_F(ContextMenuWindow, CopyAndEditOfTheNewestLabel) {
    Open();
    store.Annotations.resize(2);
    store.Annotations[0].Text = QStringLiteral("Rygiel HEB 200");
    store.Annotations[1].Text = QStringLiteral("older");
    TForm2& f2 = *windows->Form2;
    // The menu over a label (below minus the element count).
    f2.Mouse.PickedItem = -store.Counters.NE - 1;
    f2.PopupMenu1Popup();
    f2.PopupMenu1->popup(area->mapToGlobal(QPoint(50, 50)));
    ASSERT_TRUE(test::WaitFor([&] { return f2.PopupMenu1->isVisible(); }));
    EXPECT_TRUE(f2.ContextAction("Copy1")->isVisible());
    Choose(f2.PopupMenu1, "Copy1");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Rygiel HEB 200");

    f2.PopupMenu1Popup();
    f2.PopupMenu1->popup(area->mapToGlobal(QPoint(50, 50)));
    ASSERT_TRUE(test::WaitFor([&] { return f2.PopupMenu1->isVisible(); }));
    Choose(f2.PopupMenu1, "Edytujwpis1");
    EXPECT_EQ(entry.editedText, "Rygiel HEB 200");
    EXPECT_EQ(entry.editedTag, -store.Counters.NE - 1);

    // Nothing for an object.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    f2.Mouse.ContextItem = 1;
    f2.Copy1Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

TEST_F(ContextMenuWindow, PasteAndUndoGiveTheModelBack) {
    Open();
    ModelStore other;
    const int a = other.AddObject(KindPoint), b = other.AddObject(KindPoint);
    other.Obj(a).Point = {10, 0, 0};
    other.Obj(b).Point = {10, 3, 0};
    other.Obj(a).Groups = other.Obj(b).Groups = SetofByte{0};
    QByteArray bytes = SerializeModel(other);
    bytes[0] = char(-98); // version -98, little-endian
    const QString path = dir.filePath("paste.klt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    TForm2& f2 = *windows->Form2;
    const std::vector<ModelObject> before = store.CopyObjects();
    const int groups = store.Counters.GroupCount, entries = store.Register.Count;
    f2.AskPasteFileName = [&] { return path; };
    f2.RibbonControl<QAction>("Wklejmodel")->trigger();
    EXPECT_EQ(store.Header.N, 9);
    EXPECT_EQ(store.Obj(8).Selected, 1);
    EXPECT_EQ(f2.PasteCounter, 1);
    ASSERT_TRUE(f2.SpeedButton16->isEnabled());
    QTest::mouseClick(f2.SpeedButton16, Qt::LeftButton);
    // The model as it was (the view keeps the fit of the paste).
    EXPECT_EQ(store.CopyObjects(), before);
    EXPECT_EQ(store.Counters.GroupCount, groups);
    EXPECT_EQ(store.Register.Count, entries);
}

TEST_F(ContextMenuWindow, QuickUndoDoesNothingWhileUndoIsOff) {
    Open();
    TForm2& f2 = *windows->Form2;
    store.Obj(1).Point = {0, 0, 0};
    KopiaDanych(store, windows->Form1->Links());
    store.Obj(1).Point = {9, 9, 9};
    KopiaDanych(store, windows->Form1->Links());
    f2.SpeedButton16->setEnabled(false);
    f2.QuickUndo->trigger();
    EXPECT_EQ(store.Obj(1).Point, TPoint3D(9, 9, 9));
    f2.SpeedButton16->setEnabled(true);
    f2.QuickUndo->trigger();
    EXPECT_EQ(store.Obj(1).Point, TPoint3D(0, 0, 0));
}

TEST_F(ContextMenuWindow, AnalysisKindBringsItsGroupToTheModelPage) {
    Open();
    TForm2& f2 = *windows->Form2;
    RibbonBar& bar = *f2.Ribbon;
    auto* modal = f2.RibbonControl<QToolButton>("SpeedButton70");
    f2.ComboBox4->setCurrentIndex(2);
    EXPECT_EQ(bar.PageOf("Parametry.DynamikaLiniowa"), "Model");
    EXPECT_FALSE(modal->isHidden());
    modal->setChecked(true);
    f2.ComboBox4->setCurrentIndex(3);
    EXPECT_EQ(bar.PageOf("Parametry.DynamikaLiniowa"), "Model");
    EXPECT_TRUE(modal->isHidden());
    EXPECT_TRUE(f2.RibbonControl<QToolButton>("SpeedButton68")->isChecked());
    EXPECT_TRUE(f2.SpinEdit15->isHidden());
    f2.ComboBox4->setCurrentIndex(4);
    EXPECT_EQ(bar.PageOf("Parametry.DynamikaLiniowa"), "Parametry");
    EXPECT_EQ(bar.PageOf("Parametry.ZagadnienieWlasne"), "Model");
}

} // namespace
