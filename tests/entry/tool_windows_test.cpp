// The tool windows as a user works them, offscreen: real clicks and keys on
// the overlays, then the store and the windows' places checked.

#include <algorithm>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <map>

#include "core/modes.h"
#include "core/quiet_services.h"
#include "editor/command_setups.h"
#include "entry/ui/command_window.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/group_list_window.h"
#include "entry/ui/line_window.h"
#include "entry/ui/point_window.h"
#include "entry/ui/snap_tray.h"
#include "entry/ui/solid_window.h"
#include "entry/ui/surface_window.h"
#include "entry/ui/type_window.h"
#include "entry_fixture.h"
#include "view/model_drawing.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// Drives the tool windows with simulated clicks and keys and then reads the store, the fields and
// the window geometry. Windows puts an EntryWindows over a bare host widget and links it to a
// fixture store, so an add made in a window can be checked as an object at once. A window's Tag is
// 1 while it is open and 0 when closed. The application object is created on the first call and
// kept for the whole run, and its argument data is static because Qt goes on using it.
QApplication& App() {
    static int argc = 1;
    static char name[] = "entry-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Being the first base of Windows, this is constructed before the fixture and the host widget; Qt
// does not allow a widget to be created before the application exists.
struct AppFirst {
    AppFirst() { App(); }
};

// Members are built in the order written and destroyed in reverse: the host exists before the
// windows that are given its address, and the windows go before the host and the fixture's store.
struct Windows : AppFirst, EntryFixture {
    QWidget host;
    std::unique_ptr<EntryWindows> entry;
    std::vector<uint8_t> modes;
    // Last state reported for each label layer. Reading a layer that was never reported adds it as
    // false, so such a layer counts as switched off.
    std::map<int, bool> numbering;

    Windows() {
        // With no time per slide, a window stands at its final place when the opening or closing
        // call returns, and the tests can read its geometry straight away. The steps are still
        // recorded, as LastSlide shows.
        ToolWindow::SlideMs = 0;
        host.resize(1200, 800);
        host.show();
        entry = std::make_unique<EntryWindows>(store, nb, &host);
        nb.Install(*entry);
        ToolWindowLinks& l = entry->Links;
        // Keeps the store's mouse mode in step with what the windows ask for; the tests read
        // store.MouseMode after opening and closing.
        l.SetMode = [this](uint8_t m) {
            modes.push_back(m);
            store.MouseMode = m;
        };
        l.CollapseOthers = [this] {
            entry->CollapseToolWindows();
            entry->ParkToolWindows({});
        };
        l.Numbering = [this](int layer, bool on) { numbering[layer] = on; };
        // The area reaches from x = 200 to 1100 and from y = 100 to 700. The snap tray is expected
        // in its lower left corner.
        entry->DrawingAreaRect = [] { return QRect(200, 100, 900, 600); };
    }
    // A model window opener: the command's set-up applied, the window slid in.
    void Open(GroupTrigger trigger) {
        GroupSetupInputs in;
        in.Code = entry->GroupWindowCommand();
        in.SpinValue = entry->GroupWindowSpinValue();
        in.ModelShown = store.Settings.ModelView != 0;
        const std::optional<GroupWindowSetup> s = GroupSetup(trigger, in);
        // No set-up means the command cannot run as things stand, for lack of a target for
        // instance. The window is then left alone, so a caller has to look at Tag before using it.
        if (!s) return;
        // Collapsing comes first, so a window left open by an earlier command is closed, set up
        // anew and then slid in by the click on its panel.
        entry->CollapseToolWindows();
        entry->SetUpGroupWindow(*s);
        if (entry->ToolWindowTag(CommandToolWindow) == 0) entry->ToolWindowPanel3Click(CommandToolWindow);
    }
    TForm4& points() { return *entry->Form4; }
    TForm8& lines() { return *entry->Form8; }
    void Type(QLineEdit* e, const QString& text) {
        // Typing adds to what is there, so the old text goes first. Key clicks pass through the
        // edit's own input handling, which a plain setText would bypass.
        e->clear();
        QTest::keyClicks(e, text);
    }
};

} // namespace

TEST(ToolWindows, OpeningTheFirstClosesTheOtherAndParksThem) {
    Windows w;
    w.entry->DodajLinie();
    ASSERT_EQ(w.lines().Tag, 1);
    // A closed window is parked at x = 1190 with no width, 10 pixels inside the 1200 wide host.
    // Opening takes the line window 200 to the left and 160 up, from 290 to 130; the point window
    // rises 120 from 250 to the same 130.
    EXPECT_EQ(w.lines().geometry(), QRect(1190 - 200, 290 - 160, 200, w.lines().height()));
    EXPECT_TRUE(w.numbering[int(LabelLayer::Lines)]);
    EXPECT_EQ(w.store.MouseMode, DodajLL);
    EXPECT_EQ(w.entry->OpenToolWindow(), LineToolWindow);

    w.entry->DodajPunkt();
    EXPECT_EQ(w.lines().Tag, 0);
    EXPECT_FALSE(w.lines().isVisible());
    EXPECT_FALSE(w.numbering[int(LabelLayer::Lines)]);
    EXPECT_EQ(w.lines().geometry(), QRect(1190, 290, 0, w.lines().height()));
    EXPECT_EQ(w.points().Tag, 1);
    EXPECT_EQ(w.points().geometry(), QRect(1190 - 210, 250 - 120, 210, w.points().height()));
    EXPECT_EQ(w.store.MouseMode, DodajPP);
    EXPECT_EQ(w.entry->OpenToolWindow(), PointToolWindow);
    // An opener does nothing while its window is open or the mesh is shown.
    w.entry->DodajPunkt();
    EXPECT_EQ(w.points().Tag, 1);
    // ModelView 0 stands for the mesh being shown, and the opener must then leave the line window
    // closed.
    w.store.Settings.ModelView = 0;
    w.entry->DodajLinie();
    EXPECT_EQ(w.lines().Tag, 0);
}

TEST(ToolWindows, NarrowedWindowClosesInThreeStepsAndEscapeCloses) {
    Windows w;
    w.entry->DodajPunkt();
    TForm4& p = w.points();
    QTest::mouseClick(p.NarrowLabel, Qt::LeftButton);
    EXPECT_TRUE(p.Narrowed());
    EXPECT_EQ(p.NarrowLabel->text(), "<");
    EXPECT_EQ(p.geometry().width(), 30);
    EXPECT_EQ(w.store.MouseMode, DodajPP); // narrowing leaves the mode
    QTest::mouseClick(p.CloseLabel, Qt::LeftButton);
    EXPECT_EQ(p.Tag, 0);
    // 12 steps down, then 3 steps of 10 pixels to nothing.
    EXPECT_EQ(p.LastSlide().size(), 12 + 3 + 1);
    EXPECT_EQ(p.geometry(), QRect(1190, 250, 0, p.height()));
    EXPECT_EQ(w.store.MouseMode, Zoom);

    // Reopening has to undo the narrowing; the 21 sideways steps counted below depend on the full
    // width.
    w.entry->DodajPunkt();
    QTest::keyClick(p.Edit[0], Qt::Key_Escape);
    EXPECT_EQ(p.Tag, 0);
    EXPECT_EQ(p.LastSlide().size(), 12 + 21 + 1);
}

TEST(ToolWindows, PointsTypedGoIntoTheGroupsTyped) {
    Windows w;
    w.entry->DodajPunkt();
    TForm4& p = w.points();
    p.CheckBox2->setChecked(true);
    struct Case {
        QString group;
        QString x;
        int groupUsed;
    };
    // The cases build on one another. "Slupy" creates group 1, " x" and "all" create none and
    // leave the point in group 0 alone, "slupy" differs in case and becomes group 2, and the last
    // "Slupy" finds group 1 again. Two groups remain, and the list's index equals the group number
    // throughout.
    for (const Case& c : {Case{"Slupy", "1", 1}, Case{" x", "2", 0}, Case{"slupy", "3", 2},
                          Case{"all", "4", 0}, Case{"Slupy", "5", 1}}) {
        w.Type(p.Edit[0], c.x);
        p.ComboBox1->setFocus();
        // Selecting the text lets the first typed key replace the group left over from the
        // previous case.
        p.ComboBox1->lineEdit()->selectAll();
        QTest::keyClicks(p.ComboBox1->lineEdit(), c.group);
        QTest::mouseClick(p.BitBtn1, Qt::LeftButton);
        const int n = w.store.Header.N;
        ASSERT_EQ(w.Obj(n).Point.X, c.x.toFloat()) << c.group.toStdString();
        EXPECT_EQ(w.Obj(n).Groups, (SetofByte{0, c.groupUsed})) << c.group.toStdString();
        EXPECT_EQ(p.ComboBox1->currentIndex(), c.groupUsed) << c.group.toStdString();
    }
    EXPECT_EQ(w.store.Counters.GroupCount, 2);
    // Enter adds too.
    w.Type(p.Edit[0], "6");
    QTest::keyClick(p.Edit[0], Qt::Key_Return);
    EXPECT_EQ(w.store.Header.N, 6);
}

TEST(ToolWindows, APointBeyondTheCoordinateRangeIsRefusedNamingItsField) {
    Windows w;
    w.entry->DodajPunkt();
    TForm4& p = w.points();
    w.b.Point(1, 1);
    const StoreState before = StateOf(w.store);
    // The extents are kept apart from the state comparison, so a refused point that had already
    // stretched the model's box would be noticed by name.
    const TPoint3D lo = w.store.Header.ExtentMin, hi = w.store.Header.ExtentMax;
    p.ComboBox1->lineEdit()->selectAll();
    QTest::keyClicks(p.ComboBox1->lineEdit(), "Nowa");
    // The edit takes numbers up to 1e20 as they are typed; 5e18 is one the
    // model file cannot keep.
    w.Type(p.Edit[0], "5000000000000000000");
    QTest::mouseClick(p.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(StateOf(w.store), before); // no point and no group "Nowa"
    EXPECT_EQ(w.store.Header.ExtentMin, lo);
    EXPECT_EQ(w.store.Header.ExtentMax, hi);
    ASSERT_EQ(w.messages.texts.size(), 1);
    EXPECT_EQ(w.messages.texts[0],
              "Współrzędna X = 5000000000000000000 leży poza zakresem ±1e18: punktu nie dodano.");
    EXPECT_EQ(p.Edit[0]->palette().color(QPalette::Base), QColor(Qt::lightGray));
    EXPECT_EQ(p.ComboBox1->currentText(), "Nowa"); // the group as typed, for the next try
    // Within the range it is added, in the group typed.
    w.Type(p.Edit[0], "1000000000000000000");
    QTest::mouseClick(p.BitBtn1, Qt::LeftButton);
    ASSERT_EQ(w.store.Header.N, 2);
    EXPECT_FLOAT_EQ(w.Obj(2).Point.X, 1e18f);
    EXPECT_EQ(w.store.Register.GroupName(1), "Nowa");
}

TEST(ToolWindows, ReopeningSelectsTheGroupLastChosen) {
    Windows w;
    // The groups must be in the store before the window opens, since its list is filled from
    // there. Two presses of Down lead from item 0 to item 2, group "B".
    w.store.Counters.GroupCount = 2;
    w.store.Register.GroupName(1) = QStringLiteral("A");
    w.store.Register.GroupName(2) = QStringLiteral("B");
    w.entry->DodajPunkt();
    QComboBox* groups = w.points().ComboBox1;
    groups->setFocus();
    QTest::keyClick(groups, Qt::Key_Down);
    QTest::keyClick(groups, Qt::Key_Down);
    EXPECT_EQ(w.store.Settings.RememberedGroupIndex[0], 2);
    QTest::mouseClick(w.points().CloseLabel, Qt::LeftButton);
    // The remembered index is shared between windows: chosen in the point window, it is selected
    // when the line window opens.
    w.entry->DodajLinie();
    EXPECT_EQ(w.lines().ComboBox1->currentText(), "B");
}

TEST(ToolWindows, LinePicksFillTheFieldsAndShiftPicksTheList) {
    Windows w;
    for (int k = 0; k < 5; ++k)
        w.b.Point(float(k), float(k % 2));
    w.entry->DodajLinie();
    TForm8& l = w.lines();
    using PW = DrawingAreaPicks::PickWindow;
    // A field reset by the pointer loses its colour and its Shift list.
    w.entry->SetPickField(PW::Lines, 2, "4");
    w.entry->AddShiftListItem(PW::Lines, 2, 4);
    w.entry->ResetPickField(PW::Lines, 2);
    EXPECT_FALSE(l.SpinEdit2->font().bold());
    EXPECT_EQ(l.ListBox1->count(), 0);
    EXPECT_FALSE(l.ListBox1->isVisible());
    // The arc centre is the window's SpinEdit4.
    QTest::mouseClick(l.ArcButton, Qt::LeftButton);
    EXPECT_EQ(w.entry->PickWindowChoice(PW::Lines, 1), 1);
    w.entry->SetPickField(PW::Lines, 4, "3");
    EXPECT_EQ(l.SpinEdit4->value(), 3);
    EXPECT_TRUE(l.SpinEdit4->font().bold());
    w.entry->ResetPickField(PW::Lines, 4);
    EXPECT_FALSE(l.SpinEdit4->font().bold());
    QTest::mouseClick(l.Straight, Qt::LeftButton);
    EXPECT_EQ(w.entry->PickWindowChoice(PW::Lines, 1), 0);

    w.entry->SetPickField(PW::Lines, 1, "1");
    // Shift picks are the points between the ends, in the order they were picked. With 1 and 5 in
    // the two fields the line should run 1, 2, 3, 5.
    w.entry->AddShiftListItem(PW::Lines, 2, 2);
    w.entry->AddShiftListItem(PW::Lines, 2, 3);
    w.entry->SetPickField(PW::Lines, 2, "5");
    EXPECT_EQ(l.SpinEdit1->value(), 1);
    EXPECT_EQ(l.SpinEdit2->value(), 5);
    EXPECT_TRUE(l.SpinEdit1->font().bold());
    EXPECT_EQ(l.ListBox1->count(), 2);
    EXPECT_EQ(l.ListBox1->height(), 34);
    EXPECT_TRUE(l.ListBox1->isVisible());
    w.entry->AddLineFromFields(w.store);
    // The five points are objects 1 to 5, the multiline is 6 and its segments 7 to 9, so N - 3 = 9
    // - 3 = 6.
    const ModelObject& m = w.Obj(w.store.Header.N - 3); // the multiline, its three new segments after it
    EXPECT_EQ(m.Len(1), 4);
    EXPECT_EQ(m.Ref(1, 2), 2);
    EXPECT_EQ(m.Ref(1, 3), 3);
    // After the add the fields are reset and the list is empty.
    EXPECT_FALSE(l.SpinEdit1->font().bold());
    EXPECT_EQ(l.ListBox1->count(), 0);
    EXPECT_FALSE(l.ListBox1->isVisible());
    // Clicking into field 2 makes it the next one filled.
    QTest::mouseClick(l.SpinEdit2, Qt::LeftButton);
    EXPECT_EQ(w.store.Header.PickFieldIndexLine, 2);
    EXPECT_TRUE(l.SpinEdit1->font().bold());
    EXPECT_TRUE(l.SpinEdit2->font().bold());
}

TEST(ToolWindows, SnapTrayShowsWithEntryInA2DModelAndReadsItsSteps) {
    Windows w;
    TTacka1& tray = *w.entry->Tacka1;
    w.entry->DodajPunkt();
    EXPECT_TRUE(tray.isVisible());
    // The tray sits on the bottom edge of the drawing area, which ends at y = 700, and starts at
    // its left edge, x = 200.
    EXPECT_EQ(tray.geometry(), QRect(200, 700 - 276, 280, 276));
    EXPECT_FALSE(w.entry->SnapToGrid());
    QTest::mouseClick(tray.CheckBox2, Qt::LeftButton);
    EXPECT_TRUE(w.entry->SnapToGrid());
    EXPECT_TRUE(tray.Settings().On);
    tray.Edit4->clear();
    // GridStepX hands back the text as typed, while Settings gives the number read from it, so the
    // comma in "0,5" has to be understood as a decimal sign.
    QTest::keyClicks(tray.Edit4, "0,5");
    EXPECT_EQ(w.entry->GridStepX(), "0,5");
    EXPECT_EQ(tray.Settings().StepX, 0.5);
    tray.Edit5->clear();
    QTest::keyClicks(tray.Edit5, "-1");
    EXPECT_EQ(w.entry->GridStepY(), "-1");
    // A negative step turns snapping off in Settings although the box is still ticked, and the
    // field goes grey to show which step is at fault.
    EXPECT_FALSE(tray.Settings().On);
    EXPECT_EQ(tray.Edit5->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    QTest::mouseClick(w.points().CloseLabel, Qt::LeftButton);
    EXPECT_FALSE(tray.isVisible());
    // Closing the window hides the tray, and a hidden tray must not go on snapping, whatever its
    // box says.
    EXPECT_FALSE(w.entry->SnapToGrid());
    // In a 3D model the tray stays hidden.
    w.store.Units.Model3D = 1;
    w.entry->DodajPunkt();
    EXPECT_FALSE(tray.isVisible());
}

TEST(ToolWindows, SurfaceAndSolidWindowsAddWhatIsTyped) {
    Windows w;
    const int p1 = w.b.Point(0, 0), p2 = w.b.Point(2, 0), p3 = w.b.Point(2, 2), p4 = w.b.Point(0, 2);
    w.entry->DodajPowierzchnie();
    TForm9& s = *w.entry->Form9;
    ASSERT_EQ(s.Tag, 1);
    EXPECT_EQ(s.geometry(), QRect(1190 - 300, 330 - 200, 300, s.height()));
    EXPECT_EQ(w.store.MouseMode, DodajSS);
    // Picks reach the fields as text, just as the drawing area hands them over, with fields
    // counted from 1 and k from 0.
    for (int k = 0; k < 4; ++k)
        w.entry->SetPickField(DrawingAreaPicks::PickWindow::Surfaces, k + 1,
                              QString::number(std::array{p1, p2, p3, p4}[size_t(k)]));
    QTest::mouseClick(s.BitBtn1, Qt::LeftButton);
    // The surface is stored after the sides made for it, so it is the last object. The same holds
    // for the solid at the end of this test.
    const int surface = w.store.Header.N;
    ASSERT_EQ(w.Obj(surface).Kind, KindSurface);
    EXPECT_EQ(w.Obj(surface).Len(2), 4);

    // The solid window opens in place of the surface window.
    const int q = w.b.Point(1, 1, 2);
    w.entry->DodajBryle();
    TForm11& b = *w.entry->Form11;
    ASSERT_EQ(b.Tag, 1);
    EXPECT_EQ(s.Tag, 0);
    // Choosing the tetrahedron cuts the window down to four fields. The base uses three corners of
    // the surface, and q at height 2 is the tip.
    QTest::mouseClick(b.Tetrahedron, Qt::LeftButton);
    EXPECT_EQ(b.FieldCount(), 4);
    for (int k = 0; k < 4; ++k)
        w.entry->SetPickField(DrawingAreaPicks::PickWindow::Solids, k + 1,
                              QString::number(std::array{p1, p2, p4, q}[size_t(k)]));
    w.Answer({mrNo}); // no type: add it without one
    QTest::mouseClick(b.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(w.Obj(w.store.Header.N).Kind, KindSolid);
}

TEST(ToolWindows, CommandWindowSplitsAndFlips) {
    Windows w;
    const int a = w.b.Point(0, 0), b = w.b.Point(4, 0);
    const int line = w.b.Line({a, b}, 8);
    // The command works on selected objects, so the line has to be selected before the window is
    // opened; without a target there might be no set-up.
    w.store.Obj(line).Selected = 1;
    w.Open(GroupTrigger::DzielLinie);
    TForm7& c = *w.entry->Form7;
    ASSERT_EQ(c.Tag, 1);
    EXPECT_EQ(c.Command(), DivideByCoefficient);
    // Its right edge and top where its steps take it, 230 wide or wider
    // where its captions need the room.
    EXPECT_EQ(c.geometry().topRight(), QPoint(1190 - 1, 170 - 40));
    EXPECT_EQ(c.width(), std::max(230, c.minimumSizeHint().width()));
    EXPECT_TRUE(c.Edit1->isVisible());
    EXPECT_FALSE(c.SpinEdit1->isVisible());
    // Shift-click on the fraction turns it round.
    c.Edit1->setText("0,25");
    // Shift-click replaces the fraction by its complement, 1 - 0,25 = 0,75. On the line from 0 to
    // 4 the split then falls at x = 3, and the line stays one object with two parts.
    QTest::mouseClick(c.Edit1, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(c.Edit1->text(), "0,75");
    QTest::mouseClick(c.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(w.Obj(line).Len(2), 2);
    EXPECT_NEAR(w.At(w.Obj(line).Ref(1, 2)).X, 3, 1e-6);
    // Another command: the window closes and opens set up for it.
    w.store.Obj(line).Selected = 1;
    w.Open(GroupTrigger::Flip);
    EXPECT_EQ(c.Command(), FlipObjects);
    EXPECT_EQ(c.Tag, 1);
    QTest::mouseClick(c.BitBtn1, Qt::LeftButton);
    // After the flip the line starts at its former end b, while its object number stays the same.
    EXPECT_EQ(w.Obj(line).Ref(1, 1), b);
    QTest::mouseClick(c.CloseLabel, Qt::LeftButton);
    EXPECT_EQ(c.Command(), 0);
}

// Every command's strip, in both languages, shows each letter and foot label
// whole in a box of its own (the command window is only 168 pixels high).
TEST(ToolWindows, CommandStripLettersNeverOverlap) {
    Windows w;
    TForm7& c = *w.entry->Form7;
    const GroupTrigger triggers[] = {
        GroupTrigger::Grupuj,       GroupTrigger::Odgrupuj,     GroupTrigger::Przydziel,
        GroupTrigger::Usun,         GroupTrigger::UsunElementy, GroupTrigger::PodzialLinii,
        GroupTrigger::PrzezRozmiar, GroupTrigger::DzielLinie,   GroupTrigger::NaCzesci,
        GroupTrigger::Flip,         GroupTrigger::Wyszukaj};
    QStringList strips;
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        w.store.Language = language;
        for (const GroupTrigger t : triggers) {
            w.Open(t);
            if (c.Tag != 1) continue; // a command that needs a target first
            // A layout is normally brought up to date by the event loop, which does not run here.
            // Without this call the label boxes could still be those of the previous command.
            c.Panel3->layout()->activate();
            QStringList letters;
            std::vector<QLabel*> boxes;
            for (QLabel* l : c.Panel3->findChildren<QLabel*>()) {
                // Letters are gathered to spell the strip for messages and for the last two
                // checks, but the foot labels go into boxes as well, because they can collide with
                // the letters too.
                if (l->objectName() == QLatin1String("StripLetter")) letters << l->text();
                boxes.push_back(l);
            }
            strips << letters.join(QLatin1Char(' '));
            const std::string name = strips.last().toStdString();
            SCOPED_TRACE(name + (language ? " (English)" : " (Polish)"));
            EXPECT_GE(letters.size(), 4);
            for (size_t i = 0; i < boxes.size(); ++i) {
                const QRect box = boxes[i]->geometry();
                EXPECT_GE(box.height(), QFontMetrics(boxes[i]->font()).height())
                    << boxes[i]->text().toStdString();
                EXPECT_TRUE(c.Panel3->rect().contains(box)) << boxes[i]->text().toStdString();
                // Starting at i + 1 compares each pair once and never a box with itself.
                for (size_t j = i + 1; j < boxes.size(); ++j)
                    EXPECT_FALSE(box.intersects(boxes[j]->geometry()))
                        << boxes[i]->text().toStdString() << " over " << boxes[j]->text().toStdString();
            }
            // Closed after every command, so the Tag test at the top of the loop speaks of the
            // next command and not of this one.
            QTest::mouseClick(c.CloseLabel, Qt::LeftButton);
        }
    }
    // Commands without a set-up are skipped above, so the loop could pass without looking at a
    // single strip. These two English strips must have been among those checked.
    EXPECT_TRUE(strips.contains(QStringLiteral("G R O U P ·")))
        << strips.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(strips.contains(QStringLiteral("S E A R C H")))
        << strips.join(QLatin1Char('|')).toStdString();
}

TEST(ToolWindows, TypeWindowChoosesForTheLineWindowAndCloseRestores) {
    Windows w;
    w.entry->DodajLinie();
    TForm8& l = w.lines();
    TForm10& t = *w.entry->Form10;
    // "BEAM" picks "BEAM-3D", presses the beam picture.
    QTimer::singleShot(0, &t, [&t] {
        QTest::mouseClick(t.Panel[3], Qt::LeftButton);
        QTest::mouseClick(t.BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(l.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(l.ComboBox2->currentText(), "BEAM-3D");
    EXPECT_TRUE(l.SpeedButton6->isChecked());
    EXPECT_FALSE(t.isVisible());
    // "Zamknij" leaves the list as it was when the window opened.
    QTimer::singleShot(0, &t, [&t] {
        QTest::mouseClick(t.Panel[2], Qt::LeftButton);
        // Checked while the window is still open; the matching check for 0 comes after the outer
        // click has returned.
        EXPECT_EQ(t.Tag, 1);
        QTest::mouseClick(t.BitBtn2, Qt::LeftButton);
    });
    QTest::mouseClick(l.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(l.ComboBox2->currentText(), "BEAM-3D");
    EXPECT_EQ(t.Tag, 0);
    // The surface window's triangle cannot take a four-node type.
    w.entry->DodajPowierzchnie();
    TForm9& s = *w.entry->Form9;
    QTest::mouseClick(s.Triangle, Qt::LeftButton);
    QTimer::singleShot(0, &t, [&t] {
        QTest::mouseClick(t.Panel[4], Qt::LeftButton); // "Czterowęzłowe" by default: "QU-PSN"
        QTest::mouseClick(t.BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(s.SpeedButton1, Qt::LeftButton);
    // The type chosen in the window is not taken over for a triangle, and the list stands at its
    // first item.
    EXPECT_EQ(s.ComboBox2->currentIndex(), 0);
}

namespace {

struct GroupsShown : Windows {
    // Groups A, B, C, a point in each.
    GroupsShown() {
        // The store gets the groups first, then a point for each, so point g belongs to groups 0
        // and g. The list opens with B alone ticked. List rows count from 0 and groups from 1: row
        // 0 is group 1.
        store.Counters.GroupCount = 3;
        for (int g = 1; g <= 3; ++g) {
            store.Register.GroupName(g) = QString(QChar('A' + g - 1));
            store.Obj(b.Point(float(g), 0)).Groups = SetofByte{0, g};
        }
        entry->ShowGroupList({"A", "B", "C"}, {false, true, false}, QPoint(150, 100));
    }
    TForm5& list() { return *entry->Form5; }
    QListWidgetItem* Item(int k) { return list().CheckListBox1->item(k); }
    void Toggle(int k) {
        QListWidget* l = list().CheckListBox1;
        l->setFocus();
        l->setCurrentRow(k);
        // The space bar toggles the current row as a user at the keyboard would, so the window's
        // own handling of ticks runs. Focus and row have to be set first, or the key would go
        // elsewhere.
        QTest::keyClick(l, Qt::Key_Space);
    }
};

// Takes the place of the analysis service: it counts the requests to rewrite the file and answers
// each with ok, so a test can play through success and failure without a file.
struct RewriteAnswer : QuietAnalysis {
    bool ok = true;
    int calls = 0;
    bool DopiszSchematDoBin(ModelStore&, int) override {
        ++calls;
        return ok;
    }
};

} // namespace

TEST(GroupListWindow, TicksDoubleClickDeleteAndAll) {
    GroupsShown w;
    TForm5& g = w.list();
    ASSERT_TRUE(g.isVisible());
    EXPECT_EQ(g.geometry(), QRect(150, 100, 163, 525));
    ASSERT_EQ(g.CheckListBox1->count(), 3);
    EXPECT_EQ(w.Item(1)->checkState(), Qt::Checked);
    // Ticking A: group 0 leaves the groups drawn, A joins them.
    w.store.Settings.VisibleGroups = SetofByte{0, 2};
    w.Toggle(0);
    EXPECT_EQ((w.store.Settings.VisibleGroups), (SetofByte{1, 2}));
    // A double click on C shows C alone, ticked alone.
    QListWidget* l = g.CheckListBox1;
    const QPoint onC = l->visualItemRect(w.Item(2)).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, onC);
    // A real double click is a click followed by the double-click event, so both are sent. They go
    // to the viewport because the item's rectangle is given in its coordinates.
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, onC);
    EXPECT_EQ(w.store.Settings.VisibleGroups, SetofByte{3});
    EXPECT_EQ(w.Item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(w.Item(0)->checkState(), Qt::Unchecked);
    // "Kasuj" deletes the ticked C; one undo step.
    QTest::mouseClick(g.Button5, Qt::LeftButton);
    EXPECT_EQ(w.store.Counters.GroupCount, 2);
    EXPECT_EQ(g.CheckListBox1->count(), 2);
    // The point of the deleted group stays in the model and keeps group 0. C was the only group
    // drawn, so the view falls back to group 0 instead of showing nothing.
    EXPECT_EQ(w.Obj(3).Groups, SetofByte{0});
    EXPECT_EQ(w.store.Settings.VisibleGroups, SetofByte{0});
    // "Odznacz wszystko", then "Wszystkie" shows everything and closes.
    QTest::mouseClick(g.Button4, Qt::LeftButton);
    EXPECT_TRUE(w.store.Settings.VisibleGroups.Empty());
    QTest::mouseClick(g.Button2, Qt::LeftButton);
    EXPECT_EQ(w.store.Settings.VisibleGroups, SetofByte{0});
    EXPECT_FALSE(g.isVisible());
    // The window has just closed itself, so there is nothing left to close and the call answers
    // false.
    EXPECT_FALSE(w.entry->CloseGroupListWindow());
}

TEST(GroupListWindow, WithResultsTheFileIsRewrittenOnceOrTheStoreStays) {
    for (bool rewritten : {true, false}) {
        GroupsShown w;
        RewriteAnswer analysis;
        analysis.ok = rewritten;
        w.nb.Install(analysis);
        w.store.ResultsLoaded = 1;
        w.store.Counters.NE = 2;
        for (int e = 1; e <= 2; ++e) {
            w.store.NewMesh(e, false);
            w.store.Mesh(e).Type = 2;
            // Element e belongs to groups 0, e and 3, so deleting groups 1 and 2 takes one group
            // from each element and renumbers another.
            w.store.Mesh(e).ElementGroups = SetofByte{0, e, 3};
        }
        w.Toggle(0); // A and B ticked
        QTest::mouseClick(w.list().Button5, Qt::LeftButton);
        // Two groups are deleted, yet the file is rewritten once for both together, and the answer
        // decides whether the store changes at all.
        EXPECT_EQ(analysis.calls, 1) << rewritten;
        if (rewritten) {
            EXPECT_EQ(w.store.Counters.GroupCount, 1);
            EXPECT_EQ(w.store.Register.GroupName(1), "C");
            // Group 2 is gone and C moves from number 3 to 1, so {0, 2, 3} becomes {0, 1}. If the
            // rewrite fails, groups, names and elements all keep their old numbers.
            EXPECT_EQ((w.store.Mesh(2).ElementGroups), (SetofByte{0, 1}));
        } else {
            EXPECT_EQ(w.store.Counters.GroupCount, 3);
            EXPECT_EQ(w.store.Register.GroupName(1), "A");
            EXPECT_EQ((w.store.Mesh(2).ElementGroups), (SetofByte{0, 2, 3}));
        }
    }
}
