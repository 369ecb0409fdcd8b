// The model window's ribbon: the bar's pages, groups, moves and quick-access
// items, and the command table walked on the running window.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <set>
#include <string_view>

#include "app_fixture.h"
#include "core/model_store.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "editor/ribbon_settings.h"
#include "editor/ui/model_window.h"
#include "editor/ui/preview_box.h"
#include "editor/ui/ribbon_bar.h"
#include "editor/ui/ribbon_commands.h"

using namespace kelta;

TEST(RibbonBar, PagesAndGroupsByNameGroupsMovedByCaptionHiddenPagesAndQuickItems) {
    test::App();
    RibbonBar bar(nullptr);
    bar.AddPage(QStringLiteral("A"), QStringLiteral("Alfa"));
    bar.AddPage(QStringLiteral("B"), QStringLiteral("Beta"));
    RibbonGroup* group = bar.AddGroup(QStringLiteral("A"), QStringLiteral("A.G"), QStringLiteral("Grupa"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(bar.AddGroup(QStringLiteral("X"), QStringLiteral("X.G"), QStringLiteral("Inna")), nullptr);
    auto* button = new QToolButton;
    EXPECT_TRUE(bar.Place(QStringLiteral("A.G"), button));
    EXPECT_FALSE(bar.Place(QStringLiteral("nowhere"), new QToolButton(&bar)));
    EXPECT_EQ(bar.Group(QStringLiteral("A.G")), group);
    EXPECT_TRUE(bar.Page(QStringLiteral("A"))->isAncestorOf(button));

    // Moved by captions to another page and back; after a language switch
    // the captions the group was made with still find it.
    EXPECT_TRUE(bar.MoveGroup(QStringLiteral("Grupa"), QStringLiteral("Beta")));
    EXPECT_EQ(bar.PageOf(QStringLiteral("A.G")), QStringLiteral("B"));
    EXPECT_TRUE(bar.Page(QStringLiteral("B"))->isAncestorOf(button));
    group->SetCaption(QStringLiteral("Group"));
    bar.SetPageCaption(QStringLiteral("A"), QStringLiteral("Alpha"));
    EXPECT_TRUE(bar.MoveGroup(QStringLiteral("Grupa"), QStringLiteral("Alfa")));
    EXPECT_EQ(bar.PageOf(QStringLiteral("A.G")), QStringLiteral("A"));
    EXPECT_TRUE(bar.MoveGroup(QStringLiteral("Group"), QStringLiteral("Beta")));
    EXPECT_TRUE(bar.MoveGroup(QStringLiteral("Group"), QStringLiteral("Alpha")));
    EXPECT_FALSE(bar.MoveGroup(QStringLiteral("Nic"), QStringLiteral("Alfa")));
    EXPECT_FALSE(bar.MoveGroup(QStringLiteral("Grupa"), QStringLiteral("Nic")));
    EXPECT_EQ(bar.PageOf(QStringLiteral("A.G")), QStringLiteral("A"));

    // Hiding the active page shows another; a shown page can be chosen
    // again, also by a click on its tab.
    bar.show();
    bar.SetActivePage(QStringLiteral("B"));
    EXPECT_EQ(bar.ActivePage(), QStringLiteral("B"));
    bar.SetPageVisible(QStringLiteral("B"), false);
    EXPECT_FALSE(bar.PageVisible(QStringLiteral("B")));
    EXPECT_EQ(bar.ActivePage(), QStringLiteral("A"));
    EXPECT_EQ(bar.Pages()->currentWidget(), bar.Page(QStringLiteral("A")));
    bar.SetPageVisible(QStringLiteral("B"), true);
    QTest::mouseClick(bar.Tabs(), Qt::LeftButton, {}, bar.Tabs()->tabRect(1).center());
    EXPECT_EQ(bar.ActivePage(), QStringLiteral("B"));
    EXPECT_EQ(bar.Pages()->currentWidget(), bar.Page(QStringLiteral("B")));

    QAction quick(QStringLiteral("Q"));
    quick.setObjectName(QStringLiteral("Q"));
    bar.AddQuickItem(&quick);
    EXPECT_TRUE(bar.QuickItemVisible(QStringLiteral("Q")));
    bar.SetQuickItemVisible(QStringLiteral("Q"), false);
    EXPECT_FALSE(bar.QuickItemVisible(QStringLiteral("Q")));
    EXPECT_FALSE(quick.isVisible());
}

namespace {

struct ModelWindowRibbon : ::testing::Test {
    bool appReady = (test::App(), true);
    ModelStore store;
    ApplicationWindows windows{store, {}};
    TForm2& f2 = *windows.Form2;
    ModelWindowRibbon() { windows.Form1->Timer2->stop(); }
    ~ModelWindowRibbon() override { f2.hide(); }
    // A portal frame opened through "Geometria", in a user's window of
    // 1280 × 800 (it opened maximized a moment ago), its page "Model" shown.
    test::FakeMessages messages;
    QTemporaryDir dir;
    void OpenFrameIn1280x800() {
        windows.Links.Install(messages);
        const QString model = dir.filePath("rama.klt");
        ASSERT_TRUE(test::WritePortalFrame(model));
        windows.Form1->SetModelPath(model);
        ASSERT_TRUE(windows.Form1->SpeedButton2Click());
        QTest::qWait(50);
        f2.showNormal();
        f2.resize(1280, 800);
        f2.Frame().Bar->SetActivePage(QStringLiteral("Model"));
    }
};

QString PageOfGroup(const char* group) {
    for (const RibbonGroupRow& g : RibbonGroups())
        if (std::string_view(g.Name) == group) return QString::fromLatin1(g.Page);
    return {};
}

} // namespace

// Every control of the command table stands on its page, is shown there
// (but for those the program shows later), and has a caption in both
// languages whose characters the installed fonts can draw.
TEST_F(ModelWindowRibbon, EveryControlOfTheTableIsOnItsPageWithADrawableCaptionInBothLanguages) {
    const QStringList families = QFontDatabase::families();
    auto drawable = [&](char32_t c) {
        for (const QString& family : families)
            if (QFontMetrics(QFont(family)).inFontUcs4(c)) return true;
        return false;
    };
    // "Licz. wektrów" and "Ogr. iteracji" come with the modal analysis.
    const std::set<std::string_view> shownLater = {"SpeedButton11", "SpeedButton70", "SpinEdit15", "SpinEdit14"};
    f2.resize(1600, 1000);
    f2.show();
    std::set<QString> names;
    for (uint8_t language : {uint8_t(0), uint8_t(1)}) {
        store.Language = language;
        f2.ApplyCaptions();
        for (const RibbonCommand& c : RibbonCommands()) {
            SCOPED_TRACE(c.Control);
            const QString name = c.Control.Name();
            names.insert(name);
            auto* control = f2.RibbonControl<QWidget>(c.Control);
            ASSERT_NE(control, nullptr);
            const QString page = PageOfGroup(c.Group);
            ASSERT_FALSE(page.isEmpty()) << c.Group;
            RibbonGroup* group = f2.Frame().Bar->Group(QString::fromLatin1(c.Group));
            ASSERT_NE(group, nullptr);
            EXPECT_TRUE(f2.Frame().Bar->Page(page)->isAncestorOf(group));
            // A group too wide for the window drops its controls down from
            // its button.
            EXPECT_TRUE(group->isAncestorOf(control) || group->DropPanel()->isAncestorOf(control));
            f2.Frame().Bar->SetPageVisible(page, true);
            f2.Frame().Bar->SetActivePage(page);
            const bool dropped = group->CurrentFit() == RibbonGroup::Dropped;
            EXPECT_EQ(dropped ? group->DropButton()->isVisible() && control->isVisibleTo(group->DropPanel())
                              : control->isVisible(),
                      !shownLater.count(c.Control.Text()));
            const QString caption = f2.RibbonCaption(c.Control);
            EXPECT_FALSE(caption.trimmed().isEmpty()) << int(language);
            for (char32_t ch : caption.toUcs4()) {
                if (ch > 0x7F) {
                    EXPECT_TRUE(drawable(ch)) << " U+" << std::hex << uint32_t(ch);
                }
            }
        }
    }
    EXPECT_EQ(names.size(), RibbonCommands().size()) << "a control name stands twice in the table";
}

// The parts the wiring reaches the window through hold every control they
// name, set while the window is built: a renamed control fails here, not
// at run time. Each captioned one is the control the user reads it on.
TEST_F(ModelWindowRibbon, EveryPartHoldsTheControlsItNames) {
    store.Language = 0;
    f2.ApplyCaptions();
    const SchemeToolbar& bar = f2.SchemeBar();
    const ResultsSetupGroups& results = f2.ResultsSetup();
    const std::pair<const QAbstractButton*, const char*> captioned[] = {
        {bar.Add, "DODAJ"},
        {bar.Delete, "USUŃ"},
        {bar.Edit, "EDIT"},
        {bar.Gravity, "+GRAV"},
        {bar.Accept, "AKCEPTUJ"},
        {bar.Group, "GRUPUJ"},
        {f2.SolidViewSwitch().Edit, "Widok 3D"},
        {f2.SolidViewSwitch().View, "Widok 3D"},
        {results.Spectrum, "Spektrum"},
        {results.Superposition, "&Superpozycja"},
        {results.Extremes, "&Ekstremalne"},
        {results.Combinations, "&Kombinacje"},
        {results.Envelope, "&Obwiednia"},
    };
    for (const auto& [control, caption] : captioned) {
        SCOPED_TRACE(caption);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->text(), QString::fromUtf8(caption));
    }
    ASSERT_NE(f2.Exports().Kelta, nullptr);
    ASSERT_NE(f2.Exports().Sap4, nullptr);
    EXPECT_EQ(f2.Exports().Kelta->text(), QStringLiteral("Export do KELTa"));
    EXPECT_EQ(f2.Exports().Sap4->text(), QStringLiteral("Export do SAP4"));

    const AnalysisParameterGroups& parameters = f2.AnalysisParameters();
    EXPECT_EQ(parameters.OptionButtons.size(), AnalysisOptionButtons().size());
    EXPECT_EQ(parameters.Edits.size(), RibbonEdits().size());
    EXPECT_EQ(parameters.MirroredSpins.size(), TForm2::MirroredSpinEdits().size());
    for (const QWidget* w : parameters.OptionButtons)
        EXPECT_NE(w, nullptr);
    for (const QWidget* w : parameters.Edits)
        EXPECT_NE(w, nullptr);
    for (const QWidget* w : parameters.MirroredSpins)
        EXPECT_NE(w, nullptr);

    const SidePanel& side = f2.Side();
    for (const QWidget* w :
         {side.Panel, side.Readouts, side.ObjectLines, side.SchemeBlock, static_cast<QWidget*>(side.Splitter),
          static_cast<QWidget*>(side.Scheme), static_cast<QWidget*>(side.ElementPreview)})
        EXPECT_TRUE(w && side.Panel->isAncestorOf(w));
    for (const QLabel* l : {side.Kind, side.Number, side.Face, side.SchemeCaption, side.SchemeCount,
                            side.SchemeName, side.ForcesCaption, side.Axes})
        EXPECT_TRUE(l && side.Panel->isAncestorOf(l));
    for (const QLabel* l : side.ReadoutLabels)
        EXPECT_TRUE(l && side.Readouts->isAncestorOf(l));
    for (const QLabel* l : side.SchemeLines)
        EXPECT_TRUE(l && side.SchemeBlock->isAncestorOf(l));
    EXPECT_EQ(side.AngleLabels[0], side.ReadoutLabels[3]);
    ASSERT_NE(f2.Status().Text, nullptr);
    EXPECT_TRUE(f2.statusBar()->isAncestorOf(f2.Status().Text));
}

// The application menu holds the four recent items and its six submenus with
// their items; the quick-access bar its four items in order.
TEST_F(ModelWindowRibbon, ApplicationMenuAndQuickAccessHoldTheirItems) {
    const QList<QAction*> top = f2.Frame().ApplicationMenu->actions();
    ASSERT_GE(top.size(), 4 + 6);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(top[k], f2.Frame().RecentItems[size_t(k)]);
    QStringList submenus;
    for (QAction* a : top)
        if (a->menu()) submenus << a->menu()->title();
    EXPECT_EQ(submenus,
              QStringList({"Model", "Import/Eksport", "Drukuj", "Zaawansowane", "Ustaw pulpit", "Pomoc"}));
    for (const RibbonMenuRow& m : RibbonMenuItems()) {
        SCOPED_TRACE(m.Action);
        auto* menu = f2.RibbonControl<QMenu>(m.Menu);
        ASSERT_NE(menu, nullptr);
        bool found = false;
        for (QAction* a : menu->actions())
            if (a->objectName() == m.Action.Name()) {
                found = true;
                EXPECT_FALSE(a->text().isEmpty());
            }
        EXPECT_TRUE(found);
    }
    QStringList quick;
    for (QAction* a : f2.Frame().QuickAccess->actions())
        quick << a->objectName();
    EXPECT_EQ(quick, QStringList({"QuickUndo", "QuickSave", "Ustawienia", "Monitor", "QuickMainWindow"}));
    EXPECT_EQ(f2.findChild<QToolBar*>(QStringLiteral("ToolBar1")), nullptr);
}

namespace {

// The ribbon control under a point of the model window, or none.
QWidget* ControlAt(TForm2& w, const QPoint& at) {
    QWidget* hit = w.childAt(at);
    while (hit && hit->parentWidget() && !qobject_cast<QToolButton*>(hit) &&
           !qobject_cast<QComboBox*>(hit))
        hit = hit->parentWidget();
    return hit;
}

} // namespace

// A second click where a button was runs the same command: "Gen. MES"
// (turned "Model"), "Wyniki" and the analysis kind list keep their places
// while the mesh comes and goes.
TEST_F(ModelWindowRibbon, AClickedButtonKeepsItsPlace) {
    // The model window opens maximized; on a screen narrower than the
    // width below the "Oblicz" group folds into its drop-down button. The
    // test suite runs this test once more on a large test screen.
    if (QGuiApplication::primaryScreen()->availableGeometry().width() < 1280)
        GTEST_SKIP() << "needs a screen at least 1280 pixels wide";
    OpenFrameIn1280x800();
    if (HasFatalFailure()) return;
    // The page fits its groups to the bar once the window has settled: the
    // button stays put over two looks 100 ms apart.
    QRect settled;
    for (int look = 0; look < 30; ++look) {
        QTest::qWait(100);
        const QRect now(f2.ModelCommands().Mesh->mapTo(&f2, QPoint(0, 0)), f2.ModelCommands().Mesh->size());
        if (now == settled) break;
        settled = now;
    }
    QToolButton* mesh = f2.ModelCommands().Mesh;
    QToolButton* results = f2.RibbonControl<QToolButton>(Ribbon::SpeedButton45);
    QComboBox* kind = f2.AnalysisParameters().Kind;
    // Across the button, where the pointer may rest.
    const QRect meshRect(mesh->mapTo(&f2, QPoint(0, 0)), mesh->size());
    const QPoint meshAt = meshRect.center();
    const QPoint meshEnd(meshRect.right() - 2, meshRect.center().y());
    const QPoint resultsAt = results->mapTo(&f2, results->rect().center());
    const QPoint kindAt = kind->mapTo(&f2, kind->rect().center());
    ASSERT_EQ(ControlAt(f2, meshAt), mesh);
    ASSERT_EQ(ControlAt(f2, meshEnd), mesh);

    for (const bool meshShown : {true, false, true}) {
        SCOPED_TRACE(meshShown);
        // The pointer rests on the button as it is clicked.
        QCursor::setPos(f2.mapToGlobal(meshAt));
        QTest::mouseClick(mesh, Qt::LeftButton, {}, mesh->mapFrom(&f2, meshAt));
        QCoreApplication::processEvents();
        ASSERT_EQ(store.Settings.MeshView != 0, meshShown) << messages.texts.join('|').toStdString();
        EXPECT_EQ(f2.Frame().Bar->ActivePage(), QStringLiteral("Model"));
        EXPECT_EQ(ControlAt(f2, meshAt), mesh) << mesh->text().toStdString();
        EXPECT_EQ(ControlAt(f2, meshEnd), mesh) << mesh->text().toStdString();
        EXPECT_EQ(ControlAt(f2, resultsAt), results);
        EXPECT_EQ(ControlAt(f2, kindAt), kind);
    }

    // Each analysis kind chosen with the keys on the list while the kind's
    // group comes to the page: the list stays under the point where it was
    // on wide windows; on a narrow one, where the groups before it must fold
    // to make the room, it may move but stays on the page with the keys.
    auto modelGroups = [&] {
        QStringList names;
        for (RibbonGroup* g : f2.Frame().Bar->findChildren<RibbonGroup*>())
            if (g->parentWidget()->objectName() == QStringLiteral("Model") &&
                g->isVisibleTo(g->parentWidget()))
                names << g->Caption();
        return names;
    };
    for (const int width : {1500, 1280, 1000}) {
        SCOPED_TRACE(width);
        f2.resize(width, 800);
        kind->setCurrentIndex(0);
        QTest::qWait(300);
        const QStringList before = modelGroups();
        f2.activateWindow();
        kind->setFocus();
        QTest::qWait(100);
        const QPoint at = kind->mapTo(&f2, kind->rect().center());
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Down}) {
            for (int step = 1; step < kind->count() && kind->currentIndex() < 2; ++step) {
                const int from = kind->currentIndex();
                QTest::keyClick(kind, key);
                QCoreApplication::processEvents();
                SCOPED_TRACE(kind->currentText().toStdString());
                ASSERT_NE(kind->currentIndex(), from);
                EXPECT_EQ(f2.Frame().Bar->ActivePage(), QStringLiteral("Model"));
                QTest::qWait(50);
                if (width >= 1280) {
                    EXPECT_EQ(ControlAt(f2, at), kind);
                } else {
                    EXPECT_TRUE(kind->isVisible() && kind->hasFocus());
                }
            }
        }
        // "Dynamika liniowa" chosen: its group is on the page.
        ASSERT_EQ(kind->currentIndex(), 2);
        EXPECT_GT(modelGroups().size(), before.size()) << modelGroups().join('|').toStdString();
    }
}

// An analysis kind chosen by any road shows its parameter group on the
// "Model" page at once, where "Oblicz" is: the dropped list worked by the
// keys with the pointer resting on the list (as a user clicks it open,
// presses Down and Return), the closed list's arrow keys, the wheel over
// it. The list itself stays where it was.
TEST_F(ModelWindowRibbon, AKindChosenByAnyRoadShowsItsParametersAtOnce) {
    if (QGuiApplication::primaryScreen()->availableGeometry().width() < 1280)
        GTEST_SKIP() << "needs a screen at least 1280 pixels wide";
    OpenFrameIn1280x800();
    if (HasFatalFailure()) return;
    f2.activateWindow();
    RibbonBar& bar = *f2.Frame().Bar;
    QTest::qWait(300);
    QComboBox* kind = f2.AnalysisParameters().Kind;
    RibbonGroup* nonlinear = bar.Group(QStringLiteral("Parametry.StatykaNieliniowa"));
    ASSERT_NE(nonlinear, nullptr);
    auto* steps = f2.RibbonControl<QSpinBox>(Ribbon::SpinEdit11);
    ASSERT_NE(steps, nullptr);
    // Shown on the page: the group with its boxes, or its button when the
    // page folds it.
    auto shownOnModelPage = [&] {
        if (bar.PageOf(QStringLiteral("Parametry.StatykaNieliniowa")) != QStringLiteral("Model"))
            return false;
        return nonlinear->CurrentFit() == RibbonGroup::Dropped ? nonlinear->DropButton()->isVisible()
                                                               : steps->isVisible();
    };
    auto wheel = [](QWidget* w, int steps) {
        const QPointF at = w->rect().center();
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    };
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"dropped list, Down, Return",
         [&] {
             QTest::mouseClick(kind, Qt::LeftButton);
             QAbstractItemView* list = kind->view();
             QTRY_VERIFY(list->isVisible());
             QTest::keyClick(list, Qt::Key_Down);
             QTest::keyClick(list, Qt::Key_Return);
         }},
        {"closed list, Down",
         [&] {
             kind->setFocus();
             QTest::keyClick(kind, Qt::Key_Down);
         }},
        {"wheel", [&] { wheel(kind, 1); }},
    };
    for (const auto& [road, choose] : roads) {
        SCOPED_TRACE(road);
        kind->setCurrentIndex(0);
        QTest::qWait(200);
        ASSERT_FALSE(shownOnModelPage());
        // The pointer rests on the list, as after the click that opened it.
        const QPoint at = kind->mapTo(&f2, kind->rect().center());
        QCursor::setPos(f2.mapToGlobal(at));
        choose();
        QTest::qWait(200);
        ASSERT_EQ(kind->currentIndex(), 1) << kind->currentText().toStdString();
        EXPECT_TRUE(shownOnModelPage());
        EXPECT_EQ(ControlAt(f2, at), kind);
    }
}

// The recent-file lists of the main window's "Plik" menu and of the model
// window's application menu show only the entries that name a file, and a
// new entry joins them.
TEST_F(ModelWindowRibbon, RecentListsShowOnlyEntriesThatNameAFile) {
    TForm1& f1 = *windows.Form1;
    auto shown = [](const std::array<QAction*, 4>& items) {
        int n = 0;
        for (QAction* a : items)
            n += a->isVisible() && !a->text().isEmpty();
        return n;
    };
    f1.SetRecent({QStringLiteral("/modele/rama.klt"), QStringLiteral("/modele/belka.klt"), QString(), QString()});
    f2.resize(1200, 800);
    f2.show(); // the model window takes the main window's list as it lays out
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(f1.RecentItems), 2);
    EXPECT_EQ(shown(f2.Frame().RecentItems), 2);
    EXPECT_EQ(f1.RecentItems[1]->text(), QStringLiteral("&2. /modele/belka.klt"));
    f1.SetRecent({});
    f2.resize(1210, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(f1.RecentItems), 0);
    EXPECT_EQ(shown(f2.Frame().RecentItems), 0);
    f1.AddRecent(QStringLiteral("/modele/rama.klt"));
    EXPECT_EQ(shown(f1.RecentItems), 1);
}
