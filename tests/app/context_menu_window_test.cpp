// The drawing area's context menu on the offscreen model window: a right
// click as a user makes it, items chosen with the mouse, the store and the
// windows the commands reach checked afterwards.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "analysis/ui/analysis_dialog.h"
#include "app_fixture.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "core/undo_history.h"
#include "core/view_annotation.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_bar.h"
#include "entry/ui/annotation_windows.h"
#include "entry/ui/dimension_bar.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/floating_label.h"
#include "entry/ui/line_window.h"
#include "entry/ui/surface_window.h"
#include "frame_model.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

// The windows the menu's commands reach, recorded.
struct MenuEntry : QuietEntryWindows {
    QString barCaption, title;
    std::array<QString, 7> lines;
    // The starting values tell a call that was not made from one that was: shownLines stays at -1
    // until ShowValueLabels passes a count, and the tag and the delete counter stay at 0.
    int shownLines = -1, support2DTag = 0, supportDeletes = 0;
    OverlayLabels::FloatingLabel floating;
    void ShowDimensionBar(const QString& caption) override { barCaption = caption; }
    void SetValueLabelsTitle(const QString& t) override { title = t; }
    void SetValueLabelsLine(int line, const QString& t) override { lines[size_t(line)] = t; }
    // The caller gets back a rectangle placed at the point it asked for, with a fixed size of 80
    // by 60, since no label is really drawn.
    QRect ShowValueLabels(const QPoint& at, int n) override {
        shownLines = n;
        return QRect(at, QSize(80, 60));
    }
    QRect ShowFloatingLabel(const FloatingLabel& l) override {
        floating = l;
        return QRect(l.TopLeft, QSize(60, 30));
    }
    void SetSupport2DTag(int t) override { support2DTag = t; }
    // The numbers of labels lie below minus the element count, so they are at most -1, and 0 here
    // means that no text was opened for editing.
    int editedTag = 0;
    std::optional<QPoint> EditAnnotationText(int number) override {
        editedTag = number;
        return QPoint(100, 100);
    }
    void Support2DBitBtn10Click() override { ++supportDeletes; }
};

// The order of the members matters on destruction, which runs backwards: the recorder goes before
// the windows, and the windows go before the store they were built on. For that reason TearDown
// takes the recorder out of the links while it still exists.
struct ContextMenuWindow : ::testing::Test {
    QTemporaryDir dir;
    ModelStore store;
    std::unique_ptr<ApplicationWindows> windows;
    DrawingArea* area = nullptr;
    MenuEntry entry;
    Neighbours realLinks;

    void Open(uint8_t language = 0) {
        test::App();
        const QString path = dir.filePath("frame.klt");
        ASSERT_TRUE(test::WriteFrame(path, language));
        windows = std::make_unique<ApplicationWindows>(store, QStringList{path});
        windows->Start();
        ASSERT_TRUE(test::WaitFor([&] { return windows->Form2->isVisible() && store.Header.N == 7; }));
        area = windows->View->Area;
        // The start runs through the event loop, so the model being loaded does not yet mean a
        // picture was drawn. The test goes on only when the drawing area has an image.
        ASSERT_TRUE(test::WaitFor([&] { return !area->ScreenImage().isNull(); }));
        windows->Form2->Repaint();
        // The links are copied before the recorder is installed. With the two steps swapped,
        // RealEntry and TearDown would put the recorder back instead of the program's windows.
        realLinks = windows->Links;
        windows->Links.Install(entry);
    }
    // The program's own entry windows instead of the recording ones.
    void RealEntry() { windows->Links = realLinks; }
    void TearDown() override {
        // The pointer is still empty when Open stopped before building the windows, and then there
        // is nothing to hide or to restore.
        if (!windows) return;
        if (QMenu* m = test::OpenMenu()) m->hide();
        windows->Links = realLinks;
        windows->Form2->hide();
        windows->Form1->hide();
    }
    // Projects a model point with the view's present transformation, so the pixel holds only until
    // the view is turned, moved or fitted anew.
    QPoint Pixel(TPoint3D p) const {
        QPoint q;
        windows->View->View.XYZ(p, q);
        return q;
    }
    // The event goes straight to the drawing area and is handled before the call returns. The held
    // buttons are those after the event, as Qt has them: a press includes its own button and a
    // release leaves it out.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), area->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &e);
    }
    // The pointer rests on a pixel and the right button goes down and up.
    QMenu* RightClick(QPoint at) {
        // The move comes first so that the area sees the pointer at this place before the button
        // goes down, as it would with a real mouse.
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        Send(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        QMenu* menu = nullptr;
        // The condition stores the menu as it polls, and the result is read only after the wait
        // has ended. A menu that does not appear in time gives null, which the callers assert on.
        return test::WaitFor([&] { return (menu = test::OpenMenu()) != nullptr; }) ? menu : nullptr;
    }
    QStringList Shown(QMenu* menu) const {
        QStringList out;
        // Names are taken in menu order and independent of language. A submenu counts as its one
        // item here; what it holds inside is not listed.
        for (QAction* a : menu->actions())
            if (a->isVisible()) out << a->objectName();
        return out;
    }
    // Clicks an item of an open menu; a submenu's item opens it first.
    void Choose(QMenu* menu, const char* name) {
        QAction* a = windows->Form2->ContextAction(QString::fromLatin1(name));
        ASSERT_TRUE(a);
        // The click lands at the centre of the item as this menu has laid it out, so the menu
        // passed in must be the one that lists the action, and it must be open.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    }
    void ChooseIn(QMenu* menu, const char* submenu, const char* name) {
        Choose(menu, submenu);
        QMenu* sub = windows->Form2->ContextAction(QString::fromLatin1(submenu))->menu();
        // A submenu's items can be clicked only once it is on the screen, hence the wait between
        // the two clicks.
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
    // The tag carries the number of the line under the menu, 5, and the delete ran once for it.
    EXPECT_EQ(entry.support2DTag, 5);
    EXPECT_EQ(entry.supportDeletes, 1);
}

TEST_F(ContextMenuWindow, EmptySpaceOffersTheEditingBlockInTheLanguageOfTheModel) {
    Open(1);
    // The point lies inside the frame, 2 m from either column and 1.5 m below the beam, so the
    // pointer rests on no object.
    QMenu* menu = RightClick(Pixel({2, 1.5f, 0}));
    ASSERT_TRUE(menu);
    EXPECT_EQ(Shown(menu).first(), "DodajPunkt1");
    EXPECT_EQ(Shown(menu).last(), "Usu2");
    EXPECT_EQ(windows->Form2->ContextAction("DodajLinie1")->text(), "Add Line       [+Shift]");
    EXPECT_EQ(windows->Form2->ContextAction("EditFont1")->text(), "Edit Font");

    // "Add text" is the dimensions bar's: the title floats at the pointer in
    // the label font, now 24 pixels high.
    RealEntry();
    // The size starts at 10 so that the 18 found afterwards must come from the command itself. The
    // label's 24 pixels are 18 times 4/3, the ratio of pixels to points at 96 dots per inch.
    store.Appearance.Fonts[2].Size = 10;
    Choose(menu, "Tekst2");
    const AnnotationWindows& annot = *windows->Entry->Annot;
    EXPECT_TRUE(annot.UnitWymiary->isVisible());
    EXPECT_EQ(annot.UnitWymiary->CaptionText(), "Write a Title");
    ASSERT_TRUE(annot.LabelUnit->isVisible());
    EXPECT_EQ(annot.LabelUnit->Label31->text(), "Write a Title");
    EXPECT_EQ(annot.LabelUnit->Label31->font().pixelSize(), 24);
    EXPECT_EQ(store.Appearance.Fonts[2].Size, 18);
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
    // A register set holds entry numbers less one: 0 stands for entry 1, the material, and 1 for
    // entry 2, the hinge.
    store.Obj(6).Registers = SetofByte{0, 1};
    store.Obj(6).ElementType = 2;
    store.Obj(6).Material = 1;
    // Read after the model is prepared and before the right click, so the difference counts what
    // the click, the menu and the command add together.
    const int position = store.Undo.Position();
    QMenu* menu = RightClick(Pixel({2, 3, 0}));
    ASSERT_TRUE(menu);
    ChooseIn(menu, "Kasuj1", "Materia3");
    // The material's number leaves the set while the hinge's stays, and the element type and the
    // material number fall back to 0.
    EXPECT_EQ(store.Obj(6).Registers, SetofByte{1});
    EXPECT_EQ(store.Obj(6).ElementType, 0);
    EXPECT_EQ(store.Obj(6).Material, 0);
    // One step for the whole removal means that a single undo can take back the set, the type and
    // the material together.
    EXPECT_EQ(store.Undo.Position(), position + 1);
}

// "Edytuj" from the menu opens the object's window with its data; the
// window's "Dodaj" then changes that object. Register: 1 "S235", 2 "S355"
// (line materials), 3 "IPE 200" (section), 4 "Beton" (surface material),
// 5 "t1" (thickness "0,2").
TEST_F(ContextMenuWindow, EditFillsTheObjectsWindowAndItsButtonChangesTheObject) {
    Open();
    RealEntry();
    // A static setting, so it stays at 0 for the tests that run later in the same process.
    ToolWindow::SlideMs = 0;
    // Each pair is the group and the kind of one entry, the first pair being entry 1.
    const int kinds[][2] = {{1, 1}, {1, 1}, {2, 2}, {1, 2}, {2, 1}};
    const char* names[] = {"S235", "S355", "IPE 200", "Beton", "t1"};
    for (int e = 1; e <= 5; ++e) {
        RegisterEntry& r = store.Register.Entry(e);
        r.Group = uint8_t(kinds[e - 1][0]);
        r.Kind = uint8_t(kinds[e - 1][1]);
        r.Cells[0] = QString::fromLatin1(names[e - 1]);
    }
    store.Register.Entry(3).Cells[2] = QStringLiteral("0");
    store.Register.Entry(5).Cells[1] = QStringLiteral("0,2");
    // The entries were filled in directly, so the count has to be raised by hand to take them in.
    store.Register.Count = 5;
    // Line 5 runs 3 m from point 1 to point 2, a beam in four divisions.
    ModelObject& line = store.Obj(5);
    line.ElementType = 2;
    line.Divisions = 4;
    // The set and the two numbers must say the same: 1 and 2 in the set are entries 2 and 3, which
    // Material and Section name by their full numbers.
    line.Registers = SetofByte{1, 2};
    line.Material = 2;
    line.Section = 3;
    // A triangle on points 1, 2, 3 (sides 5, 6 and a new line 8).
    const int side = store.AddObject(KindLine);
    // List 1 of an object holds its points and list 2 its lines, each with its length in Len. A
    // line names itself as the one member of list 2.
    store.Obj(side).Ref(1, 1) = 3;
    store.Obj(side).Ref(1, 2) = 1;
    store.Obj(side).Len(1) = 2;
    store.Obj(side).Ref(2, 1) = side;
    store.Obj(side).Len(2) = 1;
    store.Obj(side).Point = {2, 1.5f, 0};
    const int tri = store.AddObject(KindSurface);
    ModelObject& s = store.Obj(tri);
    for (int k = 1; k <= 3; ++k) {
        s.Ref(1, k) = k;
        s.Ref(2, k) = std::array{5, 6, side}[size_t(k - 1)];
    }
    s.Len(1) = s.Len(2) = 3;
    s.ElementType = 5; // TR-SHELL
    s.Registers = SetofByte{3, 4};
    s.Material = 4;
    s.Section = 5;
    // The centroid of the corners (0,0), (0,3) and (4,3): x = 4/3 and y = 6/3 = 2. It lies at
    // least 0.8 m from each side, so a click there meets the surface and not a line.
    s.Point = {4.f / 3, 2, 0};
    for (int i = side; i <= tri; ++i)
        store.Obj(i).Groups = SetofByte{0};
    // The new objects went straight into the store, so the window is drawn again before the
    // pointer looks for them.
    windows->Form2->Repaint();
    EntryWindows& e = *windows->Entry;

    auto edit = [&](TPoint3D at, int item) {
        QMenu* menu = RightClick(Pixel(at));
        ASSERT_TRUE(menu);
        // Makes sure the click picked the intended object; otherwise the window would be filled
        // from a neighbour and the later checks would mislead.
        ASSERT_EQ(windows->Form2->Mouse.ContextItem, item);
        Choose(menu, "Edytuj1");
    };

    // A point opens nothing.
    edit({4, 0, 0}, 4);
    EXPECT_EQ(e.OpenToolWindow(), 0);

    // The line: its points, type, lists, divisions and the element size.
    edit({0, 1.5f, 0}, 5);
    TForm8& f8 = *e.Form8;
    EXPECT_EQ(f8.Tag, 6);
    EXPECT_EQ(f8.SpinEdit1->value(), 1);
    EXPECT_EQ(f8.SpinEdit2->value(), 2);
    EXPECT_EQ(f8.ComboBox2->currentText(), "BEAM-3D");
    EXPECT_TRUE(f8.SpeedButton6->isChecked());
    EXPECT_EQ(f8.ComboBox3->currentText(), "S355");
    EXPECT_EQ(f8.ComboBox4->currentText(), "IPE 200");
    EXPECT_EQ(f8.SpinEdit3->value(), 4);
    // The element size follows from the division count: 3 m over 4 divisions is 0.75 m.
    EXPECT_EQ(f8.Edit1->text(), "0,75");
    EXPECT_TRUE(f8.Straight->isChecked());
    EXPECT_TRUE(f8.SpinEdit4->isHidden());
    // The user takes the other steel and six elements by hand.
    f8.ComboBox3->setCurrentIndex(f8.ComboBox3->findText("S235"));
    QTest::mouseClick(f8.Manual, Qt::LeftButton);
    // The old count is selected first so that the typed 6 replaces the 4 instead of joining it.
    f8.SpinEdit3->selectAll();
    QTest::keyClicks(f8.SpinEdit3, "6");
    QTest::mouseClick(f8.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(store.Obj(5).Divisions, 6);
    EXPECT_EQ(store.Obj(5).Material, 1);
    // Changing the steel has to swap the set's members too: 0 for S235 comes in and 1 for S355
    // goes out, or the line would carry two materials.
    EXPECT_TRUE(store.Obj(5).Registers.Contains(0));
    EXPECT_FALSE(store.Obj(5).Registers.Contains(1));
    EXPECT_EQ(store.Header.N, tri); // changed, nothing added
    EXPECT_EQ(f8.Tag, 0);

    // The triangle: three corners, its material and thickness.
    edit(s.Point, tri);
    TForm9& f9 = *e.Form9;
    EXPECT_EQ(f9.Tag, tri + 1);
    EXPECT_TRUE(f9.Triangle->isChecked());
    EXPECT_TRUE(f9.SpinEdit[3]->isHidden());
    EXPECT_EQ(f9.SpinEdit[2]->value(), 3);
    EXPECT_EQ(f9.ComboBox2->currentText(), "TR-SHELL");
    EXPECT_EQ(f9.ComboBox3->currentText(), "Beton");
    EXPECT_EQ(f9.Edit2->text(), "0,2");
    f9.Edit2->selectAll();
    QTest::keyClicks(f9.Edit2, "0,3");
    QTest::mouseClick(f9.BitBtn1, Qt::LeftButton);
    // The entry number is read back from the surface, so the check holds whether the new thickness
    // changed entry 5 or got an entry of its own.
    const int thickness = store.Obj(tri).Section;
    ASSERT_GT(thickness, 0);
    EXPECT_EQ(store.Register.Entry(thickness).Cells[1], "0,3");
    EXPECT_TRUE(store.Obj(tri).Registers.Contains(uint8_t(thickness - 1)));
    EXPECT_EQ(f9.Tag, 0);
}

TEST_F(ContextMenuWindow, CopyAndEditOfTheNewestLabel) {
    Open();
    store.Annotations.resize(2);
    store.Annotations[0].Text = QStringLiteral("Rygiel HEB 200");
    store.Annotations[1].Text = QStringLiteral("older");
    TForm2& f2 = *windows->Form2;
    // The menu over a label (below minus the element count).
    f2.Mouse.PickedItem = -store.Counters.NE - 1;
    // The menu is opened by a direct call because the picked item was set by hand, while
    // RightClick would first send a mouse move over the drawing.
    f2.OpenPopupMenu1(area->mapToGlobal(QPoint(50, 50)));
    QMenu* menu1 = nullptr;
    ASSERT_TRUE(test::WaitFor([&] { return (menu1 = test::OpenMenu()) != nullptr; }));
    EXPECT_TRUE(f2.ContextAction("Copy1")->isVisible());
    Choose(menu1, "Copy1");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Rygiel HEB 200");

    // Choosing an item closes the menu, so it is opened again for the second command.
    f2.OpenPopupMenu1(area->mapToGlobal(QPoint(50, 50)));
    QMenu* menu2 = nullptr;
    ASSERT_TRUE(test::WaitFor([&] { return (menu2 = test::OpenMenu()) != nullptr; }));
    Choose(menu2, "Edytujwpis1");
    EXPECT_EQ(entry.editedTag, -store.Counters.NE - 1);

    // Nothing for an object.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    // Copy1Click is called without a menu here, so the context item is set directly. The text
    // "kept" differs from the label copied above and would show an unwanted copy.
    f2.Mouse.ContextItem = 1;
    f2.Copy1Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

// "Kasuj" on the label the pointer rests on deletes it, and the floating
// label that stood for it goes with it.
TEST_F(ContextMenuWindow, DeleteOfALabelHidesItsFloatingLabel) {
    Open();
    RealEntry();
    store.Annotations.resize(2);
    store.Annotations[0].Text = QStringLiteral("Rygiel HEB 200");
    store.Annotations[1].Text = QStringLiteral("older");
    TForm2& f2 = *windows->Form2;
    OverlayLabels::FloatingLabel shown;
    shown.Text = store.Annotations[0].Text;
    shown.TopLeft = QPoint(60, 60);
    // The label is put on the screen first, and asserted visible, so that its absence at the end
    // is the work of the delete.
    realLinks.Get<OverlayLabels>().ShowFloatingLabel(shown);
    TLabelUnit* floating = windows->Entry->Annot->LabelUnit;
    ASSERT_TRUE(floating->isVisible());
    f2.Mouse.PickedItem = -store.Counters.NE - 1;
    f2.OpenPopupMenu1(area->mapToGlobal(QPoint(50, 50)));
    QMenu* menu3 = nullptr;
    ASSERT_TRUE(test::WaitFor([&] { return (menu3 = test::OpenMenu()) != nullptr; }));
    Choose(menu3, "Kasuj2");
    ASSERT_EQ(store.Annotations.size(), 1u);
    EXPECT_EQ(store.Annotations[0].Text, "older");
    EXPECT_FALSE(floating->isVisible());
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
        // The inner block closes the file, which writes out what is buffered, before the paste
        // opens it by name.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    TForm2& f2 = *windows->Form2;
    // A full copy of the objects, to compare after the undo; the group and register counts are
    // kept beside it because they lie outside the objects.
    const std::vector<ModelObject> before = store.CopyObjects();
    const int groups = store.Counters.GroupCount, entries = store.Register.Count;
    // Answers in place of the file dialog, which would otherwise wait for a user.
    f2.AskPasteFileName = [&] { return path; };
    f2.RibbonControl<QAction>(Ribbon::Wklejmodel)->trigger();
    // Seven objects of the frame and two pasted points make nine; the first pasted one is number
    // 8, and it comes in selected.
    EXPECT_EQ(store.Header.N, 9);
    EXPECT_EQ(store.Obj(8).Selected, 1);
    EXPECT_EQ(f2.PasteCounter, 1);
    ASSERT_TRUE(f2.ModelCommands().Undo->isEnabled());
    QTest::mouseClick(f2.ModelCommands().Undo, Qt::LeftButton);
    // The model as it was (the view keeps the fit of the paste).
    EXPECT_EQ(store.CopyObjects(), before);
    EXPECT_EQ(store.Counters.GroupCount, groups);
    EXPECT_EQ(store.Register.Count, entries);
}

TEST_F(ContextMenuWindow, QuickUndoDoesNothingWhileUndoIsOff) {
    Open();
    TForm2& f2 = *windows->Form2;
    store.Obj(1).Point = {0, 0, 0};
    // Two snapshots are needed: the first holds the point at the origin and the second at (9, 9,
    // 9), so one step back from the second has somewhere to go.
    KopiaDanych(store, windows->Links);
    store.Obj(1).Point = {9, 9, 9};
    KopiaDanych(store, windows->Links);
    f2.ModelCommands().Undo->setEnabled(false);
    // The quick command has to respect the state of the Undo button, although it is triggered
    // through its own action. Once the button is enabled, the same trigger goes back one snapshot.
    f2.Frame().QuickUndo->trigger();
    EXPECT_EQ(store.Obj(1).Point, TPoint3D(9, 9, 9));
    f2.ModelCommands().Undo->setEnabled(true);
    f2.Frame().QuickUndo->trigger();
    EXPECT_EQ(store.Obj(1).Point, TPoint3D(0, 0, 0));
}

TEST_F(ContextMenuWindow, AnalysisKindBringsItsGroupToTheModelPage) {
    Open();
    TForm2& f2 = *windows->Form2;
    RibbonBar& bar = *f2.Frame().Bar;
    auto* modal = f2.RibbonControl<QToolButton>(Ribbon::SpeedButton70);
    TForm19& dialog = *windows->Form19;
    // Index 1 is Newmark. It is chosen before the kind changes, so the check further down can tell
    // a kept choice from a reset to the first method.
    dialog.RadioGroup2->SetItemIndex(1);
    f2.AnalysisParameters().Kind->setCurrentIndex(2);
    EXPECT_EQ(bar.PageOf("Parametry.DynamikaLiniowa"), "Model");
    EXPECT_FALSE(modal->isHidden());
    // The dialog takes the kind and its three methods; the method chosen
    // before (Newmark) stays chosen.
    EXPECT_EQ(dialog.Kind(), 2);
    EXPECT_EQ(dialog.RadioGroup2->Items(),
              (QStringList{"Różnic centralnych", "Metoda Newmarka", "Metoda Redukcyjna"}));
    EXPECT_EQ(dialog.RadioGroup2->ItemIndex(), 1);
    // The modal analysis, which nonlinear dynamics has not: central
    // differences, on the ribbon and in the dialog.
    modal->setChecked(true);
    f2.AnalysisParameters().Kind->setCurrentIndex(3);
    EXPECT_EQ(dialog.RadioGroup2->Items(), (QStringList{"Różnic centralnych", "Metoda Newmarka"}));
    // The list has shrunk from three methods to two, so the choice falls to index 0, and the
    // ribbon's button must agree with the dialog.
    EXPECT_EQ(dialog.RadioGroup2->ItemIndex(), 0);
    EXPECT_EQ(bar.PageOf("Parametry.DynamikaLiniowa"), "Model");
    EXPECT_TRUE(modal->isHidden());
    EXPECT_TRUE(f2.RibbonControl<QToolButton>(Ribbon::SpeedButton68)->isChecked());
    EXPECT_TRUE(f2.AnalysisParameters().Eigenvectors->isHidden());
    f2.AnalysisParameters().Kind->setCurrentIndex(4);
    // The Model page takes the group of the present kind only: the dynamics group goes back to its
    // own page as the eigenproblem's group moves in.
    EXPECT_EQ(bar.PageOf("Parametry.DynamikaLiniowa"), "Parametry");
    EXPECT_EQ(bar.PageOf("Parametry.ZagadnienieWlasne"), "Model");
}

} // namespace
