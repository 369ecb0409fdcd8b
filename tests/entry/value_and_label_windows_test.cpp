// The dimension and label windows as a user works them: real presses,
// moves and releases on the value window's lines, the floating label and
// the bar, offscreen, then the annotation list and the windows checked.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "core/modes.h"
#include "entry/annotations.h"
#include "entry/ui/annotation_windows.h"
#include "entry/ui/dimension_bar.h"
#include "entry/ui/floating_label.h"
#include "entry/ui/support2d_window.h"
#include "entry/ui/value_window.h"
#include "entry_fixture.h"
#include "view/view_state.h"

using namespace kelta;
using namespace kelta::test;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "test_entry";
    static char* argv[] = {name, nullptr};
    static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance())
                                   ? qobject_cast<QApplication*>(QCoreApplication::instance())
                                   : new QApplication(argc, argv);
    return *app;
}

// The model window: 800 x 600 with the drawing area at (100, 50), 600 x 500,
// the model (0..10, 0..10) at 20 pixels a unit.
struct AnnotationWindowsTest : ::testing::Test, EntryFixture {
    QApplication& app = App();
    QWidget host;
    ViewState view{store};
    std::unique_ptr<AnnotationWindows> w;
    int repaints = 0, newest = 0, all = 0;
    std::vector<TPoint3D> copied;
    bool measuring = false;

    AnnotationWindowsTest() {
        host.resize(800, 600);
        store.Header.ExtentMin = {-1, 2, 0};
        store.Header.ExtentMax = {10, 10, 3};
        store.Header.Scale = 20;
        view.SetSize(600, 500);
        w = std::make_unique<AnnotationWindows>(store, nb, &host);
        AnnotationLinks& l = w->Context.Links;
        l.SetMode = [this](uint8_t mode) { UstawTryb(store, mode); };
        l.Repaint = [this] { ++repaints; };
        l.DrawNewest = [this] { ++newest; };
        l.DrawAll = [this] { ++all; };
        l.View = [this]() -> const ViewState* { return &view; };
        l.DrawingAreaRect = [] { return QRect(100, 50, 600, 500); };
        l.CopyMeasuring = [this] { return measuring; };
        l.EndCopyMeasuring = [this](const TPoint3D* d) {
            measuring = false;
            if (d) copied.push_back(*d);
        };
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    PointerState::MouseState& Mouse() { return editor.Mouse; }
    int AddPoint(TPoint3D p) {
        const int i = b.Point(p.X, p.Y, p.Z);
        return i;
    }
    // The distance read-out between items 1 and 2, shown at (300, 200).
    void FillDistance(const QString& lx = QStringLiteral(" Lx = 4,0 m")) {
        TForm16& v = *w->Form16;
        v.SetTitle(QStringLiteral("Odległość"));
        v.SetLine(1, QStringLiteral(" L  = 5,0 m"));
        v.SetLine(2, lx);
        v.SetLine(3, QStringLiteral(" Ly = 2,0 m"));
        v.SetLine(4, QStringLiteral(" Lz = 2,0 m"));
        v.PokazDymek({300, 200}, 4);
    }
    // Press on value line i, move over the drawing area, release there.
    void DragLine(int line, QPoint to) {
        QLabel* l = w->Form16->Lines[size_t(line - 1)];
        QTest::mousePress(l, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(&host, to - QPoint(20, 20));
        QTest::mouseMove(&host, to);
        QTest::mouseRelease(&host, Qt::LeftButton, {}, to);
    }
    void DragLabel(QPoint to, Qt::MouseButton button = Qt::LeftButton) {
        QLabel* l = w->LabelUnit->Label31;
        QTest::mousePress(l, button, {}, QPoint(3, 3));
        QTest::mouseMove(&host, to);
        QTest::mouseRelease(&host, button, {}, to);
    }
};

TEST_F(AnnotationWindowsTest, DraggingLxMakesAnXDimensionLineBelowTheModel) {
    store.Settings.ModelView = 1;
    Mouse().AnchorItem = AddPoint({0, 3, 0});
    Mouse().PickedItem = AddPoint({4, 5, 2});
    UstawTryb(store, PokazOdl);
    FillDistance();
    DragLine(2, {400, 300});

    ASSERT_EQ(store.Annotations.size(), 1u);
    const ViewAnnotation& a = store.Annotations[0];
    EXPECT_EQ(a.Kind, 2);
    EXPECT_EQ(a.Item1, 1);
    EXPECT_EQ(a.Item2, 2);
    EXPECT_EQ(a.ModelView, 1);
    EXPECT_EQ(a.Text, QStringLiteral(" Lx = 4,0 m"));
    // One length unit below the lowest Y of the model, at the points' X and Z.
    EXPECT_EQ(a.A, TPoint3D(0, 3, 0));
    EXPECT_EQ(a.B, TPoint3D(4, 5, 2));
    EXPECT_EQ(a.C, TPoint3D(0, 1, 0));
    EXPECT_EQ(a.D, TPoint3D(4, 1, 2));
    EXPECT_EQ(a.Follow, 0);
    EXPECT_GT(newest, 0); // drawn with the inverting pen while placed
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(store.MouseMode, Zoom);
    EXPECT_FALSE(w->Form16->isVisible());
    EXPECT_FALSE(w->LabelUnit->isVisible());
    EXPECT_EQ(Mouse().PickedItem, 0);
    EXPECT_EQ(Mouse().ButtonDown, 0);

    // The true distance is not placed.
    UstawTryb(store, PokazOdl);
    Mouse().PickedItem = 2;
    FillDistance();
    DragLine(1, {400, 300});
    EXPECT_EQ(store.Annotations.size(), 1u);
}

TEST_F(AnnotationWindowsTest, ValueLabelsNameTheHoveredItemWithTheirGreekPrefix) {
    store.Settings.ModelView = 0;
    store.Counters.NN = 10;
    UstawTryb(store, PokazVol);
    Mouse().PickedItem = 7; // the hovered node
    TForm16& v = *w->Form16;
    v.SetLine(1, QStringLiteral("σx = 12,5 MPa"));
    v.PokazDymek({300, 200}, 1);
    DragLine(1, {420, 260});
    ASSERT_EQ(store.Annotations.size(), 1u);
    const ViewAnnotation& a = store.Annotations[0];
    EXPECT_EQ(a.Kind, 5);
    EXPECT_EQ(a.Item2, 7);
    EXPECT_EQ(a.ModelView, 0);
    EXPECT_EQ(a.Text, QStringLiteral("$1σx = 12,5 MPa"));
    // Its text stands where the floating label was dropped (the cursor less
    // the label's height), in drawing-area pixels.
    EXPECT_EQ(a.LabelX, 420 - 100);
    EXPECT_EQ(a.LabelY, 260 - 50 - w->LabelUnit->LabelHeight());
    EXPECT_EQ(all, 1);
    EXPECT_EQ(store.MouseMode, Zoom);
}

TEST_F(AnnotationWindowsTest, WhileTheCopyWindowMeasuresALineClickFillsIt) {
    store.Settings.ModelView = 1;
    Mouse().AnchorItem = AddPoint({0, 0, 0});
    Mouse().PickedItem = AddPoint({2, 0, 1});
    UstawTryb(store, PokazOdl);
    measuring = true;
    FillDistance();
    QTest::mouseClick(w->Form16->Lines[2], Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0], TPoint3D(2, 0, 1));
    EXPECT_TRUE(store.Annotations.empty());
    EXPECT_FALSE(measuring);
}

// A dimension line grabbed by its text becomes the newest, keeping what it is.
TEST_F(AnnotationWindowsTest, DraggingADimensionLineMovesItToTheHead) {
    store.Settings.ModelView = 1;
    AddPoint({0, 3, 0});
    AddPoint({4, 5, 2});
    ViewAnnotation text;
    text.Kind = 6;
    text.Item2 = -1;
    text.ModelView = 1;
    text.Text = QStringLiteral("Tytuł");
    ViewAnnotation dim;
    dim.Kind = 2;
    dim.Item1 = 1;
    dim.Item2 = 2;
    dim.ModelView = 1;
    dim.Colour = 0x0000FF;
    dim.FontHeight = -16;
    dim.Text = QStringLiteral(" Lx = 4,0 m");
    dim.LabelX = 150;
    dim.LabelY = 300;
    store.Annotations = {text, dim};
    // Placed again from its items, it takes the dimension font, which it had.
    store.Appearance.Fonts[3].Colour = 0x0000FF;
    store.Appearance.Fonts[3].Size = 12;
    UstawTryb(store, Zoom);
    Mouse().PickedItem = -2; // the hover found annotation 2
    OverlayLabels::FloatingLabel f;
    f.Text = dim.Text;
    f.TopLeft = {255, 350};
    w->LabelUnit->Show(f);
    DragLabel({300, 380});

    ASSERT_EQ(store.Annotations.size(), 2u);
    const ViewAnnotation& h = store.Annotations[0];
    EXPECT_EQ(h.Kind, 2);
    EXPECT_EQ(h.Item1, 1);
    EXPECT_EQ(h.Item2, 2);
    EXPECT_EQ(h.Colour, 0x0000FF);
    EXPECT_EQ(h.C, TPoint3D(0, 1, 0));
    EXPECT_EQ(h.Follow, 0);
    EXPECT_EQ(store.Annotations[1].Kind, 6);
    EXPECT_TRUE(w->UnitWymiary->isVisible());
    EXPECT_EQ(w->UnitWymiary->CaptionText(), QStringLiteral("Labels..."));
}

TEST_F(AnnotationWindowsTest, AddTextMakesAFreeTextOfHeight24) {
    QTest::mouseClick(w->UnitWymiary->SpeedButton38, Qt::LeftButton);
    EXPECT_EQ(store.MouseMode, PokazVol);
    ASSERT_TRUE(w->LabelUnit->isVisible());
    EXPECT_EQ(w->LabelUnit->Label31->text(), QStringLiteral("Wpisz Tytuł"));
    Mouse().PickedItem = 0;
    DragLabel({400, 300});
    ASSERT_EQ(store.Annotations.size(), 1u);
    const ViewAnnotation& a = store.Annotations[0];
    EXPECT_EQ(a.Kind, 6);
    EXPECT_EQ(a.Text, QStringLiteral("Wpisz Tytuł"));
    EXPECT_EQ(std::abs(a.FontHeight), 24);
    EXPECT_EQ(a.Item2, -1);
    EXPECT_FALSE(w->LabelUnit->isVisible());
    EXPECT_EQ(repaints, 1);
}

TEST_F(AnnotationWindowsTest, RightClickCopiesTheTextAndADeltaLabelIsStoredWithItsPrefix) {
    store.Settings.ModelView = 1;
    AddPoint({1, 1, 0});
    OverlayLabels::FloatingLabel f;
    f.Text = QStringLiteral("δ = 2,5 mm");
    f.TopLeft = {300, 300};
    w->LabelUnit->Show(f);
    QApplication::clipboard()->clear();
    QTest::mouseClick(w->LabelUnit->Label31, Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("δ = 2,5 mm"));
    EXPECT_TRUE(store.Annotations.empty());

    UstawTryb(store, PokazVol);
    Mouse().PickedItem = 1;
    DragLabel({350, 320});
    ASSERT_EQ(store.Annotations.size(), 1u);
    EXPECT_EQ(store.Annotations[0].Kind, 5);
    EXPECT_EQ(store.Annotations[0].Text, QStringLiteral("$5δ = 2,5 mm"));

    // A press that names nothing makes nothing.
    UstawTryb(store, Zoom);
    Mouse().PickedItem = 0;
    w->LabelUnit->Show(f);
    DragLabel({360, 330});
    EXPECT_EQ(store.Annotations.size(), 1u);
}

TEST_F(AnnotationWindowsTest, TheBarDeletesTheNewestAndClosesOnlyOnYes) {
    TUnitWymiary& bar = *w->UnitWymiary;
    bar.ShowBar();
    QTest::mouseClick(bar.SpeedButton37, Qt::LeftButton); // empty: nothing, no repaint
    EXPECT_EQ(repaints, 0);
    ViewAnnotation a;
    a.Item1 = 1;
    a.ModelView = 1;
    store.Annotations = {a, a, a};
    QTest::mouseClick(bar.SpeedButton37, Qt::LeftButton);
    EXPECT_EQ(store.Annotations.size(), 2u);
    EXPECT_EQ(repaints, 1);

    UstawTryb(store, Select);
    UstawTryb(store, PokazOdl);
    Answer({mrNo});
    QTest::mouseClick(bar.SpeedButton30, Qt::LeftButton);
    EXPECT_EQ(store.Annotations.size(), 2u);
    EXPECT_TRUE(bar.isVisible());
    Answer({mrYes});
    QTest::mouseClick(bar.SpeedButton30, Qt::LeftButton);
    EXPECT_TRUE(store.Annotations.empty());
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(store.MouseMode, Select); // the previous mode, a plain one

    // An edited text committed by its annotation number.
    store.Annotations = {a, a};
    bar.EditText(-2);
    ASSERT_TRUE(bar.Edit1->isVisible());
    bar.Edit1->setText(QStringLiteral("Nowy"));
    QTest::mouseClick(bar.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(store.Annotations[1].Text, QStringLiteral("Nowy"));
    EXPECT_FALSE(bar.Edit1->isVisible());
}

// A typed character the model file's code page (Windows-1250) lacks would
// come back from the saved file as "?": the text is refused, naming it, and
// stays in the editor; a text of Polish letters is taken.
TEST_F(AnnotationWindowsTest, AnEditedTextOutsideTheFilesCodePageIsRefusedNamingTheCharacter) {
    TUnitWymiary& bar = *w->UnitWymiary;
    ViewAnnotation a;
    a.Item1 = 1;
    a.ModelView = 1;
    a.Text = QStringLiteral("Stary");
    store.Annotations = {a};
    auto typeInto = [&](const QString& text) {
        bar.Edit1->clear();
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, bar.Edit1, Qt::Key_unknown, QString(c), Qt::NoModifier);
    };
    struct Case {
        int language;
        QString text;
        QString message;
    } const cases[] = {
        {0, QStringLiteral("Naprężenie σx"),
         QStringLiteral(
             "Znaku „σ” (U+03C3) nie ma w stronie kodowej pliku modelu (Windows-1250) i zostałby utracony "
             "przy zapisie: tekstu nie zmieniono.")},
        {1, QStringLiteral("A → B"),
         QStringLiteral(
             "The character “→” (U+2192) is not in the model file's code page (Windows-1250) and would "
             "be lost on saving: the text was not changed.")},
        {1, QStringLiteral("Ściana €"), QString()}, // both in the code page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        store.Language = uint8_t(c.language);
        messages.texts.clear();
        bar.EditText(-1);
        ASSERT_TRUE(bar.Edit1->isVisible());
        typeInto(c.text);
        ASSERT_EQ(bar.Edit1->text(), c.text);
        QTest::mouseClick(bar.SpeedButton1, Qt::LeftButton);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.texts.isEmpty());
            EXPECT_EQ(store.Annotations[0].Text, c.text);
            EXPECT_FALSE(bar.Edit1->isVisible());
            continue;
        }
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_EQ(messages.texts[0], c.message);
        EXPECT_EQ(store.Annotations[0].Text, QStringLiteral("Stary"));
        EXPECT_TRUE(bar.Edit1->isVisible()); // still there to be put right
    }
    // A character outside the basic plane is named whole.
    EXPECT_EQ(CharacterOutsideCodePage(QStringLiteral("ok \U0001F600 x")), QStringLiteral("\U0001F600"));
    EXPECT_TRUE(CharacterOutsideCodePage(QStringLiteral("Żółć ĘŁ € ‰ – °")).isEmpty());
}

} // namespace

namespace {

// The quick 2D window clicked as a user does: supports, a force, the dead
// load and hinges on a line's ends through the line-hinge choice.
struct Support2DWindowTest : ::testing::Test, EntryFixture {
    QApplication& app = App();
    QWidget host;
    TSupport2D* s = nullptr;
    int supportsShown = 0, loadsShown = 0;
    bool gravity = false;
    LoadChoice choice{1, QStringLiteral("Schemat 1"), QStringLiteral("Wiatr"), {}};

    Support2DWindowTest() {
        host.resize(600, 400);
        s = new TSupport2D(store, nb, &host);
        s->Links.Choice = [this] { return choice; };
        s->Links.ShowSupports = [this] { ++supportsShown; };
        s->Links.ShowLoads = [this] { ++loadsShown; };
        s->Links.SetGravity = [this](bool down) { gravity = down; };
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    void Open(int object) {
        for (int i = 1; i <= store.Header.N; ++i)
            store.Obj(i).Selected = i == object;
        s->Tag = object;
        s->FormShow();
    }
    void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
};

TEST_F(Support2DWindowTest, ClicksAttachSupportsLoadsAndHinges) {
    const int a = b.Point(0, 0), c = b.Point(4, 0);
    b.SetList(a, 1, {a});
    b.SetList(c, 1, {c});
    const int beam = b.Line({a, c});
    Open(a);
    Click(s->BitBtn[1]);
    Click(s->BitBtn[1]);
    ASSERT_EQ(store.Register.Count, 1);
    EXPECT_EQ(store.Register.Entry(1).Cells[7], QStringLiteral("1"));
    EXPECT_EQ(supportsShown, 2);

    s->Edit2->setText(QStringLiteral("5,0"));
    Click(s->BitBtn[15]);
    ASSERT_EQ(store.Register.Count, 3); // the scheme's name and the force
    EXPECT_EQ(store.Register.Entry(3).Cells[2], QStringLiteral("-5,0"));
    EXPECT_EQ(store.Register.Entry(3).Cells[3], QStringLiteral("y"));
    EXPECT_EQ(loadsShown, 1);

    // "GRAW" in a wind scheme pops up and adds nothing.
    Click(s->SpeedButton1);
    EXPECT_FALSE(s->SpeedButton1->isChecked());
    EXPECT_EQ(store.Register.Count, 3);
    choice.Category = QStringLiteral("Stałe");
    Click(s->SpeedButton1);
    EXPECT_TRUE(s->SpeedButton1->isChecked() && gravity);
    EXPECT_EQ(store.Register.Count, 4);

    // A hinge button on the beam asks where; "Punktach" puts one at each end.
    Open(beam);
    Click(s->BitBtn[6]);
    ASSERT_TRUE(s->SpeedButton2->isVisible());
    Click(s->SpeedButton2);
    EXPECT_FALSE(s->SpeedButton2->isVisible());
    EXPECT_EQ(store.Register.Count, 6);
    EXPECT_TRUE(store.Obj(beam).Registers.Contains(4) && store.Obj(beam).Registers.Contains(5));

    Click(s->CloseButton);
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(store.Obj(beam).Selected, 0);
}

} // namespace
