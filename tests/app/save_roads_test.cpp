// Whatever the model window shows, a save writes the model the user built.
// The mesh of a full run, the results, their envelopes, the animation and
// the solid view each fill the store with what they make of the model (the
// run's gravity attachments and copied loads, the computed model with its
// springs, its emptied register and its envelope schemes), and the chart of
// a section line stands over the results with the model window disabled;
// every road that saves (the menu's "Zapisz model", "Zapisz jako...", the
// quick-access "Zapisz", the save on closing, the save before opening
// another model) writes the model as it was built, with the description the
// user gave, and leaves the window's state as it was.

#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <QTabBar>
#include <QTest>

#include "analysis/results_view_controls.h"
#include "app/wiring_animation.h"
#include "core/model_file.h"
#include "editor/ui/ribbon_bar.h"
#include "results/ui/animation_windows.h"
#include "results/ui/chart_window.h"
#include "results/ui/element_palette.h"
#include "results/ui/node_palette.h"
#include "results/ui/palette_windows.h"
#include "results/ui/scheme_calculator_window.h"
#include "windows_run_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

enum class State { Editing, Mesh, Results, Envelope, Animation, Chart, SolidView };
enum class Road { Save, SaveAs, QuickSave, SaveOnClose, SaveBeforeOpening };

const char* Name(State s) {
    static const char* names[] = {"editing",   "mesh shown", "results",   "envelope",
                                  "animation", "chart",      "solid view"};
    return names[int(s)];
}
const char* Name(Road r) {
    static const char* names[] = {"save", "save as", "quick save", "save on close", "save before opening"};
    return names[int(r)];
}

int32_t Word(const QByteArray& file, int index) {
    const auto* p = reinterpret_cast<const uint8_t*>(file.constData()) + 4 * index;
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// The file of the model built with the description `text` in place of its
// empty one, laid out by hand: the header, register and objects as built,
// the description's byte count (two a character and the closing zero), its
// characters in UTF-16LE and the zero, then the annotations as built.
QByteArray WithDescription(const QByteArray& built, const QString& text) {
    const qsizetype head = ModelFileHeaderSize + qsizetype(RegisterSize) * RegisterRecordSize +
                           qsizetype(Word(built, 3)) * ObjectRecordSize;
    EXPECT_EQ(Word(built.mid(head), 0), 0) << "the model was built without a description";
    QByteArray out = built.left(head);
    const int32_t count = int32_t(2 * (text.size() + 1));
    for (int k = 0; k < 4; ++k)
        out.append(char((count >> (8 * k)) & 0xFF));
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    out.append(2, '\0');
    out.append(built.mid(head + 4));
    return out;
}

// The cantilever with the tip force, clamped, and a gravity entry that the
// whole-structure gravity attaches to every bar in a full mesh run, computed
// in linear statics; its files (model, results, the run's record) are kept
// in `folder`.
void ComputeOnce(const QString& folder) {
    Program p("Wspornik");
    Entry(p.store, 3, 4, {"G", "1", "-1", "y"});
    TipLoadedCantilever(p);
    ASSERT_TRUE(p.store.Options.GravityWholeStructure);
    p.ComputeLinear();
    ASSERT_TRUE(p.AwaitResults());
    for (const QFileInfo& f : QDir(p.dir.path()).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(f.absoluteFilePath(), QDir(folder).filePath(f.fileName())));
}

struct SaveRoads : ::testing::TestWithParam<State> {
    QTemporaryDir computed;
    void SetUp() override {
        ASSERT_TRUE(Program::ModuleBuilt())
            << "the computation module is not built: the tests that run it depend on it";
        ComputeOnce(computed.path());
    }
};

// A page of the ribbon chosen by a click on its tab.
void ClickTab(TForm2& f2, const QString& caption) {
    QTabBar* tabs = f2.Frame().Bar->Tabs();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i).remove('&') == caption) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            return;
        }
    ADD_FAILURE() << "the ribbon has no page " << caption.toStdString();
}

void Enter(Program& p, State state) {
    TForm2& f2 = *p.windows.Form2;
    auto results = [&] {
        f2.RibbonControl<QToolButton>(Ribbon::SpeedButton45)->click(); // "Wyniki"
        ASSERT_TRUE(p.AwaitResults());
    };
    switch (state) {
    case State::Editing:
        break;
    case State::Mesh:
        QTest::mouseClick(f2.ModelCommands().Mesh, Qt::LeftButton); // "Gen. MES"
        ASSERT_EQ(p.store.Settings.MeshView, 1);
        break;
    case State::Results:
        results();
        break;
    case State::Envelope: {
        results();
        // The scheme's type "Stałe" chosen on the scheme toolbar: a scheme
        // of the type "Inne" does not enter an envelope.
        QComboBox* types = f2.SchemeBar().Categories;
        types->setFocus();
        for (int k = 0; k < types->count() && types->currentText() != QString::fromUtf8("Stałe"); ++k)
            QTest::keyClick(types, Qt::Key_Down);
        ASSERT_EQ(types->currentText(), QString::fromUtf8("Stałe"));
        f2.Frame().Bar->SetActivePage(QStringLiteral("Ustaw"));
        f2.RibbonControl<QToolButton>(Ribbon::SpeedButton122)->click(); // "Obwiednia"
        TOblicz& calc = *p.windows.Oblicz;
        ASSERT_TRUE(calc.isVisible());
        const int sets = p.windows.OpenResults->Info().Sets;
        if (calc.CheckListBox4->count() > 0 && calc.CheckListBox4->item(0)->checkState() != Qt::Checked) {
            calc.CheckListBox4->setFocus();
            calc.CheckListBox4->setCurrentRow(0);
            QTest::keyClick(calc.CheckListBox4, Qt::Key_Space);
        }
        QTest::mouseClick(calc.BitBtn9, Qt::LeftButton);
        ASSERT_GT(p.windows.OpenResults->Info().Sets, sets) << p.answers.texts.join('\n').toStdString();
        break;
    }
    case State::Animation: {
        results();
        p.store.Options.AnimationRepeats = 1000;
        p.store.Options.AnimationDelayMs = 5;
        TForm14& f14 = *p.windows.Palettes->Form14;
        f14.Form14Rozwin();
        ClickCentre(f14.Boxes[1]);                           // Uy
        QTest::mouseClick(f14.SpeedButton4, Qt::LeftButton); // "Anim"
        ASSERT_TRUE(p.windows.Animations->Run.Running());
        break;
    }
    case State::Chart: {
        results();
        // A colour map of the bars' My from the element palette, then, with
        // the palette still open, "Zgrubny" on the ribbon's page "Ustaw",
        // and a section line dragged from the clamped end to beyond the tip:
        // the first move over the drawing slides the palette out.
        TForm15& palette = *p.windows.Palettes->Form15;
        palette.Form15Rozwin();
        if (!palette.SpeedButton10->isChecked())
            QTest::mouseClick(palette.SpeedButton10, Qt::LeftButton); // "Map"
        QTest::mouseClick(palette.Components[4], Qt::LeftButton);     // My
        ASSERT_EQ(p.store.Counters.ElementComponent, 5);
        ClickTab(f2, QStringLiteral("Ustaw"));
        ASSERT_TRUE(f2.Charts().Coarse->isVisible());
        ASSERT_TRUE(f2.Charts().Coarse->isEnabled());
        QTest::mouseClick(f2.Charts().Coarse, Qt::LeftButton); // "Zgrubny"
        ASSERT_EQ(p.store.MouseMode, Wykres);
        ASSERT_EQ(palette.Tag, 1);
        QPoint from, to;
        ASSERT_TRUE(p.windows.View->View.XYZ({0, 0, 0}, from));
        ASSERT_TRUE(p.windows.View->View.XYZ({3, 0, 0}, to));
        DragBox(p.area, from, to + QPoint(20, 0));
        ASSERT_TRUE(p.windows.Form3->isVisible()) << "no chart after a section line from " << from.x() << ","
                                                  << from.y() << " to " << to.x() << "," << to.y();
        // The model window is disabled while the chart is shown, so a user
        // reaches its menu's saves after closing the chart; the items are
        // triggered here all the same, which shows that the chart's presence
        // changes nothing a save writes.
        EXPECT_FALSE(f2.isEnabled());
        break;
    }
    case State::SolidView:
        QTest::mouseClick(f2.ModelCommands().Mesh, Qt::LeftButton); // "Gen. MES"
        // "Widok 3D" is a toggle the model's opening leaves as it was.
        if (auto* solid = f2.RibbonControl<QToolButton>(Ribbon::SpeedButton29); solid->isChecked())
            QTest::mouseClick(solid, Qt::LeftButton);
        QTest::mouseClick(f2.RibbonControl<QToolButton>(Ribbon::SpeedButton29), Qt::LeftButton); // "Widok 3D"
        ASSERT_TRUE(f2.SolidViewOn());
        break;
    }
}

// What the window shows, to find it unchanged by a save.
std::tuple<int, int, int, int, bool> Shown(const Program& p) {
    return {p.store.ResultsLoaded, p.store.Settings.MeshView, p.store.Register.Count,
            p.store.Header.SchemeCount, p.windows.Form3->isVisible()};
}

TEST_P(SaveRoads, EveryRoadWritesTheModelBuilt) {
    const State state = GetParam();
    Program p("Wspornik");
    for (const QFileInfo& f : QDir(computed.path()).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(f.absoluteFilePath(), p.dir.filePath(f.fileName())));
    const QByteArray built = FileBytes(p.model);
    ASSERT_GT(Word(built, 4), 0); // the register the user made
    const QString other = p.dir.filePath("Inny.klt");
    const QString renamed = p.dir.filePath("Kopia.klt");
    TForm2& f2 = *p.windows.Form2;
    for (Road road :
         {Road::Save, Road::SaveAs, Road::QuickSave, Road::SaveOnClose, Road::SaveBeforeOpening}) {
        SCOPED_TRACE(std::string(Name(state)) + ", " + Name(road));
        ASSERT_TRUE(PutFileBytes(p.model, built));
        ASSERT_TRUE(PutFileBytes(other, built));
        ASSERT_TRUE(p.OpenFromMenu(p.model));
        Enter(p, state);
        if (HasFatalFailure()) return;
        // A change that every state leaves to the user: the description.
        const QString text = QStringLiteral("Opis: %1").arg(Name(road));
        p.store.Description = text;
        const auto shown = Shown(p);
        QString written = p.model;
        switch (road) {
        case Road::Save:
            f2.RibbonControl<QAction>(Ribbon::Zapisz1)->trigger(); // ☰ > "Zapisz model"
            break;
        case Road::SaveAs:
            f2.AskSaveName = [renamed] { return renamed; };
            f2.RibbonControl<QAction>(Ribbon::ZapiszJako1)->trigger(); // ☰ > "Zapisz jako..."
            f2.AskSaveName = [&p] { return p.model; };
            written = renamed;
            break;
        case Road::QuickSave:
            f2.RibbonControl<QAction>(Ribbon::QuickSave)->trigger();
            break;
        case Road::SaveOnClose:
            p.answers.texts.clear();
            f2.close(); // asked, and answered "Tak"
            EXPECT_EQ(p.answers.texts.size(), 1) << p.answers.texts.join('\n').toStdString();
            break;
        case Road::SaveBeforeOpening:
            p.answers.texts.clear();
            ASSERT_TRUE(p.OpenFromMenu(other));
            EXPECT_EQ(p.answers.texts.size(), 1) << p.answers.texts.join('\n').toStdString();
            break;
        }
        if (p.windows.Animations->Run.Running())
            QTest::mouseClick(p.windows.Animations->UnitStop->SpeedButton47, Qt::LeftButton);
        QByteArray saved = FileBytes(written);
        EXPECT_EQ(Word(saved, 2), Word(built, 2)) << "schemes";
        EXPECT_EQ(Word(saved, 4), Word(built, 4)) << "register entries";
        EXPECT_EQ(Word(saved, 5), Word(built, 5)) << "groups";
        const QByteArray expected = SavedModelPart(WithDescription(built, text));
        saved = SavedModelPart(saved);
        qsizetype at = 0;
        while (at < std::min(saved.size(), expected.size()) && saved[at] == expected[at])
            ++at;
        EXPECT_TRUE(saved == expected) << "the file differs from the model built from byte " << at << " of "
                                       << saved.size() << " (" << expected.size() << " expected)";
        // The roads that keep the model open leave what is shown as it was,
        // and the model then counts as saved.
        if (road == Road::Save || road == Road::SaveAs || road == Road::QuickSave) {
            EXPECT_EQ(Shown(p), shown);
            EXPECT_FALSE(ModelDiffersFromSaved(p.store));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(States, SaveRoads,
                         ::testing::Values(State::Editing, State::Mesh, State::Results, State::Envelope,
                                           State::Animation, State::Chart, State::SolidView),
                         [](const auto& info) {
                             std::string n = Name(info.param);
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

} // namespace
