// The material catalogue window, offscreen, driven through its handlers.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "register/ui/material_window.h"
#include "register_gui.h"

using namespace kelta;
using namespace kelta::test;

namespace {

struct MaterialWindowFixture : ::testing::Test {
    QApplication& app = App(); // before any widget
    ModelStore store;
    RecordingPresenter presenter;
    Neighbours nb = Neighbours::Defaults();
    QWidget owner;
    std::unique_ptr<TBeton> win;
    FakeRow row;

    void SetUp() override {
        nb.Install(presenter);
        win = std::make_unique<TBeton>(store, nb, ProgramCatalogues().Materials);
        owner.show();
    }
    void Choose(int section, int item) {
        win->ComboBox[size_t(section)]->setCurrentIndex(item);
        win->ComboBoxChange(section);
    }
};

} // namespace

TEST_F(MaterialWindowFixture, ReopensOnTheStoredClass) {
    row.cells[9] = " 7x12";
    win->ShowForRow(&owner, row.Access());
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Wybierz zdefiniowany materiał"));
    EXPECT_EQ(win->ComboBox[7]->currentIndex(), 12);
    EXPECT_EQ(win->ComboBox[7]->currentText(), "St3V     16 mm < t <= 40 mm");
    EXPECT_EQ(win->focusWidget(), win->ComboBox[7]);
    EXPECT_FALSE(win->BitBtn2->isEnabled()); // until a list is changed
    win->BitBtn1Click();
    // A cell 9 that is no code chooses no class.
    row.cells[9] = "own steel";
    win->ShowForRow(&owner, row.Access());
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(win->ComboBox[size_t(k)]->currentIndex(), -1);
    win->BitBtn1Click();
    EXPECT_EQ(row.writes, 0);
}

TEST_F(MaterialWindowFixture, OkWritesTheRowInTheModelsUnits) {
    store.Language = 1;
    win->ShowForRow(&owner, row.Access());
    EXPECT_EQ(win->windowTitle(), "Choose defined material");
    Choose(1, 5);
    EXPECT_TRUE(win->BitBtn2->isEnabled());
    win->BitBtn2Click();
    EXPECT_FALSE(win->isVisible());
    EXPECT_EQ(row.cells[1], "2,7E07");
    EXPECT_EQ(row.cells[3], "24,53"); // 2,5 t/m3 x 9,81 m/s2
    EXPECT_EQ(row.cells[4], "2,5");
    EXPECT_EQ(row.cells[7], "B20 ");
    EXPECT_EQ(row.cells[9], " 1x 5");
    EXPECT_EQ(row.cells.count(6), 0u); // untouched in register mode
    EXPECT_EQ(row.cells.count(0), 0u);
}

TEST_F(MaterialWindowFixture, TimberChangedToSteelLosesItsShearModulus) {
    row.cells[9] = " 9x 5";
    row.cells[6] = "6,9E05";
    win->ShowForRow(&owner, row.Access());
    Choose(8, 0);
    win->BitBtn2Click();
    EXPECT_EQ(row.cells[6], "auto");
    EXPECT_EQ(row.cells[9], " 8x 0");
}

TEST_F(MaterialWindowFixture, EmptyLastItemAndUnitsWithoutFactors) {
    win->ShowForRow(&owner, row.Access());
    Choose(5, 14); // the empty last item
    EXPECT_FALSE(win->BitBtn2->isEnabled());
    Choose(7, 34);
    EXPECT_FALSE(win->BitBtn2->isEnabled());
    store.Units.ForceUnit = 4; // "qL"
    Choose(8, 4);
    win->BitBtn2Click();
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(row.writes, 0);
    ASSERT_EQ(presenter.texts.size(), 1);
    EXPECT_TRUE(presenter.texts[0].contains("\"N\", \"kN\", \"MN\" lub \"GN\""));
    store.Units.ForceUnit = 3; // "GN" is accepted
    win->BitBtn2Click();
    EXPECT_FALSE(win->isVisible());
    EXPECT_EQ(row.cells[1], "210");
}

TEST_F(MaterialWindowFixture, DirectEntryAcceptedOrCancelled) {
    PropertyRegister& reg = store.Register;
    reg.Count = 1;
    reg.Entry(1).Group = 1;
    reg.Entry(1).Kind = 1;
    QTimer::singleShot(0, win.get(), [this] {
        Choose(8, 4);
        win->BitBtn2Click();
    });
    EXPECT_TRUE(win->ShowForEntry(&owner, 1));
    EXPECT_EQ(reg.Entry(1).Cells[6], "auto");
    EXPECT_EQ(reg.Entry(1).Cells[7], "S355   t <= 40 mm");
    EXPECT_EQ(reg.Entry(1).Cells[9], " 8x 4");

    reg.Count = 2;
    QTimer::singleShot(0, win.get(), [this] { win->BitBtn1Click(); });
    EXPECT_FALSE(win->ShowForEntry(&owner, 2));
    EXPECT_EQ(reg.Count, 1);

    // An unavailable catalogue names its file and drops the pending entry.
    MaterialCatalogue damaged;
    damaged.Load("/nonexistent/material-catalogue.txt");
    TBeton other(store, nb, damaged);
    reg.Count = 2;
    EXPECT_FALSE(other.ShowForEntry(&owner, 2));
    EXPECT_EQ(reg.Count, 1);
    EXPECT_TRUE(presenter.texts.back().startsWith(QStringLiteral("Katalog materiałów jest uszkodzony: ")));
}
