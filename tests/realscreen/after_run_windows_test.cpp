// The windows a user reaches only once results are shown, opened by clicks
// on a real screen with its window manager, in both languages (and, as the
// group runs, on both screens): the scheme calculator's pages and what their
// "Oblicz" opens (the envelope's scheme chooser), the chart of a section
// line (also after the envelope, in the multi-graph mode it leaves on:
// through the scheme chooser), the animation's options and its stop tray,
// and the design report page from the context menu of a bar picked at a
// quarter of its length, the menus of its run each clear of those before.
// Each is framed by the window manager, keeps its whole frame within the
// screen's work area, keeps off the model window's ribbon where the area
// below the ribbon has room for it, and shows its texts whole and in the
// language.

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "app/wiring_animation.h"
#include "core/modes.h"
#include "realscreen/real_screen.h"
#include "results/scheme_switch.h"
#include "results/ui/animation_windows.h"
#include "results/ui/chart_window.h"
#include "results/ui/element_palette.h"
#include "results/ui/node_palette.h"
#include "results/ui/palette_windows.h"
#include "results/ui/report_window.h"
#include "results/ui/scheme_calculator_window.h"
#include "results/ui/scheme_chooser_window.h"

using namespace kelta;

namespace {

template <class Window> Window* Shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<Window*>(w); c && c->isVisible()) return c;
    return nullptr;
}

struct AfterRun : test::RealProgram {
    uint8_t language = 0;
    QStringList faults;

    void Check(const QWidget* w, const QString& when) {
        ASSERT_TRUE(w);
        test::Shot(QStringLiteral("%1-%2").arg(when, language ? "en" : "pl"));
        QStringList found = test::WindowFaults(w, language);
        // Over the ribbon, its commands out of reach, while the work area
        // below the ribbon is tall enough for the whole window.
        const QRect ribbon(f2.Frame().Bar->mapToGlobal(QPoint(0, 0)), f2.Frame().Bar->size());
        const QRect at = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (at.intersects(ribbon) && at.height() <= test::ScreenArea().bottom() - ribbon.bottom())
            found << QStringLiteral("over the ribbon: %1,%2 %3×%4, the ribbon's foot at %5")
                         .arg(at.x())
                         .arg(at.y())
                         .arg(at.width())
                         .arg(at.height())
                         .arg(ribbon.bottom());
        for (const QString& f : found)
            faults << QStringLiteral("%1 %2 (%3): %4")
                          .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), when, f);
    }
    void Press(QAbstractButton* b) {
        ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        test::Settled();
    }
    // A page of the scheme calculator from its ribbon button: the window
    // checked, every scheme ticked, the page computed, and the windows
    // shown after it checked.
    void ComputePage(RibbonName button, QPushButton* TOblicz::*all, QPushButton* TOblicz::*run) {
        SCOPED_TRACE(button);
        Click(button);
        TOblicz* calc = Shown<TOblicz>();
        ASSERT_TRUE(calc);
        Check(calc, button.Name());
        Press(calc->*all);
        answers.texts.clear();
        Press(calc->*run);
        EXPECT_EQ(answers.texts, QStringList()) << "the page was refused";
        for (QWidget* w : test::ShownWindows())
            if (w != &f1 && w != &f2) Check(w, button.Name() + QStringLiteral("-computed"));
        if (auto* chooser = Shown<TObwiednia>()) chooser->BitBtn2Click(); // "&Anuluj"
        if (TOblicz* open = Shown<TOblicz>()) open->OKBtnClick();
        test::Settled();
    }
    void Superposition() { ComputePage(Ribbon::SpeedButton121, &TOblicz::BitBtn1, &TOblicz::BitBtn4); }
    void Combinations() { ComputePage(Ribbon::SpeedButton123, &TOblicz::BitBtn7, &TOblicz::BitBtn12); }
    // "Obwiednia" on My: its "Oblicz" shows the chooser with MAX and MIN.
    void Envelope() {
        Click(Ribbon::SpeedButton122);
        TOblicz* calc = Shown<TOblicz>();
        ASSERT_TRUE(calc);
        for (QRadioButton* r : calc->RadioGroup6->findChildren<QRadioButton*>())
            if (test::Shown(r->text()) == QLatin1String("My"))
                QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(8, r->height() / 2));
        ComputePage(Ribbon::SpeedButton122, &TOblicz::BitBtn11, &TOblicz::BitBtn9);
    }
    QPoint Pixel(const TPoint3D& p) const {
        QPoint at;
        windows.View->View.XYZ(p, at);
        return at;
    }
    // The truss bar whose drawn centre lies farthest from every node: the
    // pointer there picks the bar, not a node.
    int TrussClearOfNodes() const {
        int best = 0;
        int farthest = -1;
        for (int e = 1; e <= store.Counters.NE; ++e) {
            if (store.Mesh(e).Type != 1) continue;
            const QPoint c = Pixel(store.Mesh(e).DrawnCentre);
            int nearest = INT_MAX;
            for (int n = 1; n <= store.Counters.NN; ++n)
                nearest = std::min(nearest, (Pixel(store.Mesh(n).Coordinates) - c).manhattanLength());
            if (nearest > farthest) {
                farthest = nearest;
                best = e;
            }
        }
        return best;
    }
    // The context menu at a point of the drawing: the pointer there and the
    // right button.
    QMenu* ContextMenuAt(QPoint at) {
        QWidget* area = f2.DrawingArea();
        test::PointerTo(area, at);
        QTest::mouseMove(area, at);
        QTest::mouseClick(area, Qt::RightButton, {}, at);
        QMenu* menu = nullptr;
        return test::WaitFor([&] { return (menu = test::OpenMenu()) != nullptr; }, test::EventDeadline)
                   ? menu
                   : nullptr;
    }
    // The drawn point of a bar a quarter of its length from its first node:
    // well clear of the centre dot, which picks it by itself.
    QPoint QuarterOf(int e) const {
        const MeshRecord& m = store.Mesh(e);
        return Pixel(store.Mesh(m.Nodes[0]).Coordinates * 0.75f + store.Mesh(m.Nodes[1]).Coordinates * 0.25f);
    }
    // The pointer on a bar at a quarter of its length, the right button: the
    // bar's context menu (its internal forces and its design), and its items
    // clicked in turn down to the steel check. The label an earlier check
    // pinned on the bar is deleted from its own menu first.
    void SteelCheckOfABar() {
        const int e = TrussClearOfNodes();
        ASSERT_GT(e, 0);
        const QPoint at = QuarterOf(e);
        QMenu* menu = ContextMenuAt(at);
        ASSERT_TRUE(menu) << "no context menu on bar " << e;
        if (QAction* label = f2.ContextAction(QStringLiteral("Kasuj2")); label->isVisible()) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(label).center());
            test::Settled();
            menu = ContextMenuAt(at);
            ASSERT_TRUE(menu) << "no context menu on bar " << e;
        }
        EXPECT_EQ(f2.Mouse.ContextItem, -e) << "the bar was not picked a quarter along it";
        ASSERT_TRUE(f2.ContextAction(QStringLiteral("Silywewnetrzne1"))->isVisible())
            << "no bar's menu a quarter along bar " << e;
        // Each menu of the run opens wholly on the screen and covers none of
        // the menus it opens from.
        std::vector<QMenu*> run{menu};
        for (const char* item : {"Project1", "EC31", "Prtkratownicyklasycznejciskanyrozciganyosiowo1"}) {
            QAction* a = f2.ContextAction(QString::fromLatin1(item));
            ASSERT_TRUE(a && a->isVisible()) << item;
            ASSERT_TRUE(test::WaitFor([&] { return menu->isVisible(); }, test::EventDeadline)) << item;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            if (a->menu()) {
                menu = a->menu();
                ASSERT_TRUE(test::WaitFor([&] { return menu->isVisible(); }, test::EventDeadline)) << item;
                test::Settled();
                const QRect at = menu->geometry();
                if (!test::ScreenArea().contains(at))
                    faults << QStringLiteral("menu %1 off the screen").arg(QString::fromLatin1(item));
                for (const QMenu* before : run)
                    if (at.intersects(before->geometry()))
                        faults << QStringLiteral("menu %1 at %2,%3 %4×%5 over %6 at %7,%8 %9×%10")
                                      .arg(QString::fromLatin1(item))
                                      .arg(at.x())
                                      .arg(at.y())
                                      .arg(at.width())
                                      .arg(at.height())
                                      .arg(before->objectName())
                                      .arg(before->geometry().x())
                                      .arg(before->geometry().y())
                                      .arg(before->geometry().width())
                                      .arg(before->geometry().height());
                run.push_back(menu);
            }
        }
        test::Settled();
    }
    // The report page of the bar's steel check, checked and closed by its
    // menu's "Zakoncz".
    void Report() {
        SteelCheckOfABar();
        ASSERT_TRUE(test::WaitFor([&] { return windows.Pdf->isVisible(); }, test::EventDeadline))
            << answers.texts.join('|').toStdString();
        test::Settled();
        Check(windows.Pdf.get(), QStringLiteral("report"));
        windows.Pdf->Plik1->trigger();
        test::Settled();
    }
    // The chart of a section line: a colour map of the bars' Nx from the
    // element palette, "Zgrubny", and a drag from node 2 along the truss bar
    // to beyond node 3. In multi-graph mode (the envelope leaves it on until
    // the chooser's "Turn off" or a palette's "Multi") the line opens the
    // scheme chooser instead: the last two schemes (the envelope's MAX and
    // MIN) are ticked in it by a click and the space key each, and its "OK"
    // draws one series a scheme.
    void SectionChart() {
        const bool multigraph = store.Options.Multigraph;
        TForm15& palette = *windows.Palettes->Form15;
        ASSERT_TRUE(test::SlidePaletteIn(palette, f2.DrawingArea()));
        if (!palette.SpeedButton10->isChecked()) Press(palette.SpeedButton10);  // "Map"
        if (store.Counters.ElementComponent != 1) Press(palette.Components[0]); // Nx
        ASSERT_EQ(store.Counters.ElementComponent, 1);
        ASSERT_TRUE(f2.Charts().Coarse->isEnabled());
        // The pointer on its way to the ribbon crosses the drawing: the
        // palette slides out.
        QWidget* area = f2.DrawingArea();
        test::PointerTo(area, QPoint(area->width() / 2, area->height() - 5));
        ASSERT_TRUE(test::WaitFor([&] { return palette.Tag == 0; }, test::EventDeadline));
        Click(Ribbon::SpeedButton110); // "Zgrubny"
        ASSERT_EQ(store.MouseMode, Wykres);
        const QPoint from = Pixel(store.Mesh(2).Coordinates);
        test::DragOnDrawing(f2.DrawingArea(), from, Pixel(store.Mesh(3).Coordinates) + QPoint(20, 0));
        if (multigraph) {
            TObwiednia& chooser = *windows.Obwiednia;
            ASSERT_TRUE(test::WaitFor([&] { return chooser.isVisible(); }, test::EventDeadline))
                << "no scheme chooser after a section line in multi-graph mode";
            test::Settled();
            Check(&chooser, QStringLiteral("section-chooser"));
            QListWidget* list = chooser.CheckListBox1;
            ASSERT_GE(list->count(), 2);
            for (int row : {list->count() - 2, list->count() - 1}) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->item(row)).center());
                QTest::keyClick(list, Qt::Key_Space);
                ASSERT_EQ(list->item(row)->checkState(), Qt::Checked) << "row " << row;
            }
            Press(chooser.BitBtn1); // "&OK"
            EXPECT_FALSE(store.Options.Multigraph) << "the chooser's section chart left multi-graph mode on";
        }
        TForm3& chart = *windows.Form3;
        ASSERT_TRUE(test::WaitFor([&] { return chart.isVisible(); }, test::EventDeadline))
            << "no chart after a section line" << (multigraph ? " in multi-graph mode" : "");
        test::Settled();
        EXPECT_EQ(windows.ResultView->ChartData.IlWykres, multigraph ? 2 : 1);
        Check(&chart, QString::fromLatin1(multigraph ? "chart-of-schemes" : "chart"));
        chart.close();
        test::Settled();
        windows.Palettes->ClearElementResults();
        Click(Ribbon::SpeedButton25Widok); // "Zaznacz": out of the section mode
    }
    // The animation of the translations from the node palette: its options
    // beside the palette ("▸"), then "Anim" and the stop tray, and "STOP".
    void Animation() {
        TForm14& palette = *windows.Palettes->Form14;
        ASSERT_TRUE(test::SlidePaletteIn(palette, f2.DrawingArea()));
        QTest::mouseClick(palette.Boxes[0], Qt::LeftButton, {}, QPoint(6, palette.Boxes[0]->height() / 2));
        test::Settled();
        ASSERT_EQ(store.Counters.NodeComponent, 7); // "Translacyjne"
        TForm17& options = *windows.Animations->Form17;
        Press(palette.SpeedButton7); // "▸"
        ASSERT_TRUE(test::WaitFor([&] { return options.isVisible(); }, test::EventDeadline));
        test::Settled();
        Check(&options, QStringLiteral("animation-options"));
        ASSERT_TRUE(test::SlidePaletteIn(palette, f2.DrawingArea()));
        TUnitStop& tray = *windows.Animations->UnitStop;
        Press(palette.SpeedButton4); // "Anim"
        ASSERT_TRUE(test::WaitFor([&] { return tray.isVisible(); }, test::EventDeadline))
            << answers.texts.join('|').toStdString();
        test::Settled();
        Check(&tray, QStringLiteral("animation-tray"));
        QTest::mouseClick(tray.SpeedButton47, Qt::LeftButton); // "STOP"
        ASSERT_TRUE(test::WaitFor([&] { return !windows.Animations->Run.Running(); }, test::EventDeadline));
        windows.Palettes->ClearNodeResults();
        test::Settled();
    }
};

// The small frame's results with its beam a truss bar: the steel check
// takes it.
test::WynBuilder FrameWithATruss() {
    test::WynBuilder b = test::SmallFrame();
    b.Elements[1].Type = 1; // TRUS-3D
    return b;
}

// The scheme frame with its steel of class S355, in kN and m.
bool WriteSteelFrame(const QString& path) {
    ModelStore s;
    test::BuildFrame(s);
    s.Register.Entry(1).Cells[9] = QStringLiteral(" 8x 4"); // S355 of the structural steels
    s.Units.ForceUnit = 1;
    s.Units.LengthUnit = 2;
    test::AddScheme(s, "Ciężar", 1, "Stałe", {2, 3, 5}, "10");
    test::AddScheme(s, "Wiatr z lewej", 2, "Wiatr", {2}, "2,5");
    s.Header.SchemeCount = 2;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(SerializeModel(s)) > 0;
}

// The windows reached after a run, each by the road a user takes to it.
struct Road {
    const char* name;
    void (AfterRun::*open)();
};
constexpr Road AfterRunRoads[] = {
    {"section chart", &AfterRun::SectionChart},
    {"superposition", &AfterRun::Superposition},
    {"combinations", &AfterRun::Combinations},
    {"envelope", &AfterRun::Envelope},
    {"section chart after the envelope", &AfterRun::SectionChart},
    {"animation", &AfterRun::Animation},
    {"report", &AfterRun::Report},
};

} // namespace

TEST(RealScreenAfterRun, EveryWindowAfterARunIsFramedOnTheScreenAndOffTheRibbonInBothLanguages) {
    KELTA_REAL_SCREEN_OR_SKIP();
    AfterRun p;
    ASSERT_TRUE(WriteSteelFrame(p.model));
    p.Open(p.model);
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        p.language = language;
        p.Language(language);
        p.LoadResults(FrameWithATruss());
        p.store.Mesh(2).SourceObject = 8; // the beam's line from point 2 to point 3
        for (const Road& r : AfterRunRoads) {
            SCOPED_TRACE(r.name);
            (p.*r.open)();
        }
        p.Click(Ribbon::SpeedButton100); // "Model"
    }
    EXPECT_TRUE(p.faults.isEmpty()) << p.faults.join(QLatin1Char('\n')).toStdString();
}
