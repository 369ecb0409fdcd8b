// Every window the ribbon and the menus open, opened on a real screen with
// its window manager, in both languages, in the model and in the results:
// each lies wholly on the screen, no two of its texts lie over each other,
// none is cut, and every text is in the chosen language.

#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QTimer>
#include <set>

#include "core/ui/captions.h"
#include "editor/ui/ribbon_bar.h"
#include "entry/ui/annotation_windows.h"
#include "entry/ui/dimension_bar.h"
#include "entry/ui/entry_windows.h"
#include "realscreen/real_screen.h"
#include "results/scheme_switch.h"
#include "results/ui/chart_window.h"
#include "results/ui/report_window.h"
#include "view/raster.h"

using namespace kelta;

namespace {

QList<QWidget*> OwnWindows() {
    QList<QWidget*> out;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || qobject_cast<QMenu*>(top) || top->windowType() == Qt::ToolTip) continue;
        out << top;
        for (QWidget* w : top->findChildren<QWidget*>())
            if (w->isVisible() && IsOwnWindow(w) && !w->isWindow()) out << w;
    }
    return out;
}

QString Title(const QWidget* w) {
    return QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" ") + w->objectName();
}

// A command of the ribbon (its control), of the application menu (its item)
// or of the main window (its action's name).
struct Opener {
    RibbonName control;
    bool menu = false;          // control is an item of the application menu
    const char* main = nullptr; // else the main window's action
    // As traces and screenshots name it: the control's name, "menu:" or
    // "main:" and the action's name.
    QString Command() const {
        if (main) return QStringLiteral("main:") + QString::fromLatin1(main);
        return (menu ? QStringLiteral("menu:") : QString()) + control.Name();
    }
};

// The commands that open a window, in the model view.
constexpr Opener ModelOpeners[] = {
    {Ribbon::DodajPunkt},     {Ribbon::DodajLinie},       {Ribbon::DodajPowierzchnie},
    {Ribbon::DodajBryle},     {Ribbon::SpeedButton2},     {Ribbon::SpeedButton69},
    {Ribbon::Grupuj2},        {Ribbon::EdytujGrupe},      {Ribbon::Flip1},
    {Ribbon::SpeedButton18},  {Ribbon::SpeedButton33},    {Ribbon::SpeedButton14},
    {Ribbon::PodzialLinii1},  {Ribbon::SpeedButton12},    {Ribbon::SpeedButton20},
    {Ribbon::MonitorModel},   {Ribbon::Ustawienia, true}, {Ribbon::OProgramie, true},
    {Ribbon::Historia, true}, {{}, false, "Obliczenia"},
};
// The commands that open a window, in the results view.
constexpr Opener ResultOpeners[] = {
    {Ribbon::SpeedButton118},     {Ribbon::SpeedButton121},     {Ribbon::SpeedButton112},
    {Ribbon::SpeedButton123},     {Ribbon::SpeedButton122},     {Ribbon::MonitorWidok},
    {Ribbon::SpeedButton33Widok}, {Ribbon::SpeedButton14Widok},
};

struct Walk : test::RealProgram {
    uint8_t language = 0;
    QStringList faults;
    std::set<const QWidget*> checkedModal;

    void Check(const QWidget* w, const QString& command) {
        for (const QString& f : test::WindowFaults(w, language))
            faults << QStringLiteral("%1 (%2): %3").arg(Title(w), command, f);
    }

    // The ribbon's control, its page brought up and its group dropped down
    // where the group is collapsed.
    QAbstractButton* RibbonButton(RibbonName name) {
        auto* b = f2.RibbonControl<QAbstractButton>(name);
        if (!b) return nullptr;
        ShowPageOf(b);
        if (b->isVisible()) return b;
        // The group by the parents: a dropped group's controls stand in its
        // drop-down panel, a window of its own.
        RibbonGroup* group = GroupOf(b);
        if (group && group->CurrentFit() == RibbonGroup::Dropped && group->DropButton()->isVisible()) {
            QTest::mouseClick(group->DropButton(), Qt::LeftButton);
            test::Settled();
            if (group->DropPanel()->isVisible()) Check(group->DropPanel(), name.Name());
        }
        return b->isVisible() ? b : nullptr;
    }

    void Run(const Opener& o) {
        const QString c = o.Command();
        const std::string command = c.toStdString();
        SCOPED_TRACE(command);
        const QList<QWidget*> before = OwnWindows();
        // A modal window is checked and closed while its command waits.
        QTimer watch;
        watch.setInterval(100);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) return;
            if (!checkedModal.count(modal)) {
                test::Settled(); // framed and placed by the window manager
                Check(modal, c);
                test::Shot(QStringLiteral("%1-%2").arg(language ? "en" : "pl", QString(c).remove(':')));
                checkedModal.insert(modal);
            }
            if (auto* d = qobject_cast<QDialog*>(modal))
                d->reject();
            else
                modal->close();
        });
        watch.start();
        if (o.menu) {
            auto* a = f2.RibbonControl<QAction>(o.control);
            ASSERT_TRUE(a) << command;
            a->trigger();
        } else if (o.main) {
            auto* a = f1.findChild<QAction*>(QString::fromLatin1(o.main));
            ASSERT_TRUE(a) << command;
            a->trigger();
        } else {
            QAbstractButton* b = RibbonButton(o.control);
            ASSERT_TRUE(b) << command;
            QTest::mouseClick(b, Qt::LeftButton);
        }
        test::Settled(); // shown, framed and placed
        watch.stop();
        test::Shot(QStringLiteral("%1-%2").arg(language ? "en" : "pl", QString(c).remove(QLatin1Char(':'))));
        for (QWidget* w : OwnWindows())
            if (!before.contains(w)) Check(w, c);
        // Closed as "ZamknijInneOkna" closes them, and whatever is left hidden.
        f1.ZamknijInneOkna();
        for (QWidget* w : OwnWindows())
            if (!before.contains(w)) w->hide();
        test::Settled();
    }
};

} // namespace

TEST(RealScreenWindows, EveryWindowOfTheRibbonAndTheMenusInBothLanguages) {
    KELTA_REAL_SCREEN_OR_SKIP();
    Walk p;
    ASSERT_TRUE(test::WriteSchemeFrame(p.model));
    p.Open(p.model);
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        p.language = language;
        p.Language(language);
        p.checkedModal.clear();
        for (QWidget* w : OwnWindows())
            p.Check(w, "start");
        for (const Opener& o : ModelOpeners)
            p.Run(o);
        p.LoadResults();
        for (QWidget* w : OwnWindows())
            p.Check(w, "results");
        for (const Opener& o : ResultOpeners)
            p.Run(o);
        p.Click(Ribbon::SpeedButton100); // "Model"
    }
    EXPECT_TRUE(p.faults.isEmpty()) << p.faults.join(QLatin1Char('\n')).toStdString();
}

// The ribbon's groups that collapse to one button on a narrow screen drop
// their controls down within the screen, for every analysis kind (the
// dynamics parameters the widest); a chart opens beside the drawn
// structure, the report window wholly on the screen.
TEST(RealScreenWindows, DroppedGroupsChartsAndTheReportOpenOnTheScreen) {
    KELTA_REAL_SCREEN_OR_SKIP();
    Walk p;
    ASSERT_TRUE(test::WriteSchemeFrame(p.model));
    p.Open(p.model);
    QComboBox* kinds = p.f2.RibbonControl<QComboBox>(Ribbon::ComboBox4);
    ASSERT_TRUE(kinds);
    QTabBar* tabs = p.f2.Frame().Bar->Tabs();
    ASSERT_TRUE(tabs);
    int dropped = 0;
    for (int kind = 0; kind < kinds->count(); ++kind) {
        SCOPED_TRACE(kinds->itemText(kind).toStdString());
        p.ShowPageOf(kinds);
        kinds->setFocus();
        kinds->setCurrentIndex(kind);
        // The keys and the pointer leave the list: the kind's group joins.
        p.f2.DrawingArea()->setFocus();
        QTest::mouseMove(p.f2.DrawingArea());
        test::Settled();
        for (int t = 0; t < tabs->count(); ++t) {
            if (!tabs->isTabVisible(t)) continue;
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(t).center());
            test::Settled();
            for (RibbonGroup* g : p.f2.findChildren<RibbonGroup*>()) {
                if (g->CurrentFit() != RibbonGroup::Dropped || !g->DropButton()->isVisible()) continue;
                QTest::mouseClick(g->DropButton(), Qt::LeftButton);
                test::Settled();
                ASSERT_TRUE(g->DropPanel()->isVisible()) << g->objectName().toStdString();
                p.Check(g->DropPanel(), "dropped group");
                test::Shot(QStringLiteral("dropped-") + g->objectName());
                QTest::keyClick(g->DropPanel(), Qt::Key_Escape);
                g->DropPanel()->hide();
                ++dropped;
            }
        }
    }
    if (test::ScreenArea().width() < 1400) {
        EXPECT_GT(dropped, 0);
    }

    // "Powtórz" on a colour map across the drawing: the chart window.
    p.LoadResults();
    DrawingArea* area = p.windows.View->Area;
    DepthBuffer& buffer = area->Buffer();
    buffer.StressBufClear(area->width(), area->height());
    for (int y = 0; y < area->height(); ++y)
        for (int x = 0; x < area->width(); ++x)
            buffer.Level(x, y) = 8000;
    ResultViewState& state = *p.windows.ResultView;
    p.store.Counters.ElementMinimum = 0;
    p.store.Counters.ElementMaximum = 32;
    state.NodeMode = false;
    state.ElementColourMode = 16;
    state.ChartData.xx1 = {0, 0, 3};
    state.ChartData.xx2 = {4, 0, 3};
    p.windows.View->View.XYZ(state.ChartData.xx1, state.ChartData.x1);
    p.windows.View->View.XYZ(state.ChartData.xx2, state.ChartData.x2);
    state.ChartCopy = state.ChartData;
    p.f2.Charts().Repeat->setEnabled(true);
    p.Click(Ribbon::SpeedButton113); // "Powtórz"
    TForm3& chart = *p.windows.Form3;
    ASSERT_TRUE(chart.isVisible());
    test::Settled();
    test::Shot(QStringLiteral("chart"));
    p.Check(&chart, "chart");
    QRect structure;
    for (int n = 1; n <= p.store.Counters.NN; ++n) {
        QPoint at;
        p.windows.View->View.XYZ(p.store.Mesh(n).Coordinates, at);
        structure |= QRect(area->mapToGlobal(at), QSize(1, 1));
    }
    EXPECT_FALSE(chart.frameGeometry().intersects(structure))
        << chart.frameGeometry().x() << "," << chart.frameGeometry().y() << " over the structure at "
        << structure.x() << "," << structure.y();
    chart.close();

    // The report window as the steel check shows it.
    p.windows.Pdf->show();
    p.windows.Pdf->raise();
    test::Settled();
    test::Shot(QStringLiteral("report"));
    EXPECT_TRUE(test::ScreenArea().contains(p.windows.Pdf->frameGeometry()))
        << p.windows.Pdf->frameGeometry().bottom() << " below " << test::ScreenArea().bottom();
    p.windows.Pdf->hide();
    EXPECT_TRUE(p.faults.isEmpty()) << p.faults.join(QLatin1Char('\n')).toStdString();
}

// "Wymiary" shows the distance bar where it hides neither the load-scheme
// toolbar nor the results legend written from the drawing's top left, in
// the model and in the results; Escape puts it away.
TEST(RealScreenWindows, TheDistanceBarHidesNeitherTheToolbarNorTheLegend) {
    KELTA_REAL_SCREEN_OR_SKIP();
    Walk p;
    ASSERT_TRUE(test::WriteSchemeFrame(p.model));
    p.Open(p.model);
    TUnitWymiary& bar = *p.windows.Entry->Annot->UnitWymiary;
    for (RibbonName command : {Ribbon::SpeedButton33, Ribbon::SpeedButton33Widok}) {
        SCOPED_TRACE(command);
        if (command.Name().endsWith(QLatin1String("Widok"))) p.LoadResults();
        p.Click(command);
        ASSERT_TRUE(bar.isVisible());
        test::Settled();
        test::Shot(QStringLiteral("distance-") + command.Name());
        const QRect at(bar.mapToGlobal(QPoint(0, 0)), bar.size());
        QWidget* toolbar = p.f2.SchemeBar().Bar;
        ASSERT_TRUE(toolbar);
        if (toolbar->isVisible()) {
            EXPECT_FALSE(at.intersects(QRect(toolbar->mapToGlobal(QPoint(0, 0)), toolbar->size())));
        }
        const QRect drawing = test::DrawingRect(p.f2);
        EXPECT_TRUE(drawing.contains(at));
        // The legend's titles and lines take the left of the drawing's top.
        EXPECT_GT(at.left(), drawing.left() + 400);
        p.Check(&bar, command.Name());
        QTest::keyClick(&bar, Qt::Key_Escape);
        EXPECT_FALSE(bar.isVisible());
    }
    EXPECT_TRUE(p.faults.isEmpty()) << p.faults.join(QLatin1Char('\n')).toStdString();
}
