// The cross-section window, offscreen, driven through its handlers.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "register/ui/profile_sketches.h"
#include "register/ui/section_window.h"
#include "register_gui.h"

using namespace kelta;
using namespace kelta::test;

namespace {

struct SectionWindowFixture : ::testing::Test {
    QApplication& app = App(); // before any widget
    ModelStore store;
    RecordingPresenter presenter;
    Neighbours nb = Neighbours::Defaults();
    QWidget owner;
    std::unique_ptr<TPrzekroj> win;
    FakeRow row;

    void SetUp() override {
        nb.Install(presenter);
        win = std::make_unique<TPrzekroj>(store, nb, ProgramCatalogues().Profiles);
        owner.show();
    }
    void Open(const QString& definition = "DEF") { win->ShowForRow(&owner, definition, row.Access()); }
    void Type(int box, const QString& text) {
        win->Edit[size_t(box)]->setText(text);
        win->EditChange(box);
    }
    // Picks profile item of family as the user does.
    void Pick(int family, int item) {
        win->RadioGroup1Click(5);
        win->RadioGroup2Click(family);
        win->ComboBox[size_t(family + 1)]->setCurrentIndex(item);
        win->ComboBoxChange(family);
    }
};

} // namespace

TEST_F(SectionWindowFixture, RectangleWritesTheEditedRow) {
    Open();
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Definiuj przekrój"));
    EXPECT_EQ(win->windowModality(), Qt::WindowModal);
    EXPECT_EQ(win->parentWidget(), &owner);
    win->Button2Click();
    EXPECT_FALSE(win->isVisible());
    EXPECT_EQ(win->parentWidget(), nullptr); // back home: its owner never deletes it
    EXPECT_EQ(row.cells[0], QStringLiteral("Prostokątny 0,200x0,500"));
    EXPECT_EQ(row.cells[9], row.cells[0]);
    EXPECT_EQ(row.cells[1], "0,1");
    EXPECT_EQ(row.cells[4], "0,000996");
    EXPECT_EQ(row.cells[5], "0,002083");
    EXPECT_EQ(row.cells[6], "0,0003333");
    EXPECT_EQ(row.cells[2], "0,0");
    EXPECT_EQ(row.cells[3], "0");
    EXPECT_EQ(row.cells[7], "m4");
}

TEST_F(SectionWindowFixture, BadBoxKeepsTheWindowOpenAndWritesNothing) {
    Open();
    win->RadioGroup1Click(1);
    win->Edit[6]->setText(""); // t2 emptied
    win->Button2Click();
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(row.writes, 0);
    EXPECT_EQ(presenter.texts, QStringList{QStringLiteral("OSTRZEŻENIE: Błędne dane!!!")});
    EXPECT_EQ(win->focusWidget(), win->Edit[6]);
    // Corrected, the same OK writes.
    win->Edit[6]->setText("0,05");
    win->Button2Click();
    EXPECT_FALSE(win->isVisible());
    EXPECT_EQ(row.cells[1], "0,036");
}

TEST_F(SectionWindowFixture, RegisterModeKeepsRotationAndDirectionNode) {
    row.cells[2] = "15,0";
    row.cells[3] = "7";
    Open();
    win->Button2Click();
    EXPECT_EQ(row.cells[2], "15,0");
    EXPECT_EQ(row.cells[3], "7");
}

TEST_F(SectionWindowFixture, DirectEntryAcceptedOrCancelled) {
    PropertyRegister& reg = store.Register;
    reg.Count = 1;
    reg.Entry(1).Group = 2;
    reg.Entry(1).Kind = 2;
    QTimer::singleShot(0, win.get(), [this] { win->Button2Click(); });
    EXPECT_TRUE(win->ShowForEntry(&owner, 1));
    EXPECT_EQ(reg.Count, 1);
    EXPECT_EQ(reg.Entry(1).Cells[1], "0,1");
    EXPECT_EQ(reg.Entry(1).Cells[0], QStringLiteral("Prostokątny 0,200x0,500"));

    reg.Count = 2;
    reg.Entry(2).Group = 2;
    reg.Entry(2).Kind = 2;
    QTimer::singleShot(0, win.get(), [this] {
        win->Edit[1]->setText("zero"); // message 29 keeps the window open...
        win->Button2Click();
        win->ClosePrzekroj(); // ...and Cancel drops the pending entry
    });
    EXPECT_FALSE(win->ShowForEntry(&owner, 2));
    EXPECT_EQ(reg.Count, 1);
    EXPECT_EQ(reg.Entry(2).Cells[1], "");
}

TEST_F(SectionWindowFixture, DefFillsTheBoxesFromEitherLanguage) {
    Open("Rectangular 0,2x0,5");
    EXPECT_EQ(win->Shape(), 0);
    EXPECT_EQ(win->Edit[1]->text(), "0,2");
    EXPECT_EQ(win->Edit[2]->text(), "0,5");
    win->ClosePrzekroj();
    Open(QStringLiteral("Teowy   0,3x0,6x0,02x0,03x0,01x0,25"));
    EXPECT_EQ(win->Shape(), 2);
    EXPECT_EQ(win->Edit[8]->text(), "0,3");
    EXPECT_EQ(win->Edit[13]->text(), "0,25");
    win->ClosePrzekroj();
    // "DEF" and damaged texts leave the inputs as they were.
    Open("DEF");
    EXPECT_EQ(win->Shape(), 2);
    EXPECT_EQ(win->Edit[8]->text(), "0,3");
    win->ClosePrzekroj();
    Open("Profil  12-0xD = 20 mmxg = 2,3 mm");
    EXPECT_EQ(win->Shape(), 2);
    win->ClosePrzekroj();
    Open("Pipe   1,00E+20x0,4");
    EXPECT_EQ(win->Shape(), 4);
    EXPECT_EQ(win->Edit[15]->text(), "1,00E+20");
    win->ClosePrzekroj();

    // A UPN pair in arrangement 1, then a single UPN that clears both pickers.
    Open("Profile 2-3xh = 100 mmxs = 50 mmxt = 8,5 mmxg = 6 mmxd1 = 0,150");
    EXPECT_EQ(win->Shape(), 5);
    EXPECT_EQ(win->Family(), 2);
    EXPECT_EQ(win->ComboBox[3]->currentIndex(), 3);
    EXPECT_TRUE(win->Draw3D[0]->Chosen());
    EXPECT_EQ(win->Draw3D[0]->EndColour(), QColor(255, 0, 255));
    EXPECT_FALSE(win->Draw3D[1]->Chosen());
    EXPECT_EQ(win->Draw3D[1]->EndColour(), QColor(255, 255, 0));
    EXPECT_EQ(win->Edit[17]->text(), "0,150");
    EXPECT_EQ(win->Label[4]->text(), "A = 13,5 cm2");
    EXPECT_TRUE(win->BitBtn1->isEnabled());
    win->Button2Click();
    EXPECT_EQ(row.cells[0], "2xUPN100");
    EXPECT_EQ(row.cells[9], "Profil  2-3xh = 100 mmxs = 50 mmxt = 8,5 mmxg = 6 mmxd1 = 0,150");
    Open(QStringLiteral("Profil  2-3xh = 100 mmxs = 50 mmxt = 8,5 mmxg = 6 mmxd0 = "));
    EXPECT_FALSE(win->Draw3D[0]->Chosen());
    EXPECT_FALSE(win->Draw3D[1]->Chosen());
    win->Button2Click();
    EXPECT_EQ(row.cells[0], "UPN100");
    // A Z profile records h, s, t and g.
    Open("Profile 5-1xh = 100 mmxs = 55 mmxt = 8 mmxg = 6,5 mm");
    EXPECT_EQ(win->Family(), 5);
    EXPECT_EQ(win->Label[7]->text(), "h = 100 mm");
    win->Button2Click();
    EXPECT_TRUE(row.cells[9].startsWith(QStringLiteral("Profil  5-1xh = ")));
}

TEST_F(SectionWindowFixture, ProfilePicksAndUpePairSpacing) {
    Open();
    win->RadioGroup1Click(5);
    EXPECT_FALSE(win->BitBtn1->isEnabled()); // until a profile is picked
    Pick(11, 0);
    EXPECT_EQ(win->Label[7]->text(), "D = 20 mm");
    EXPECT_EQ(win->Label[9]->text(), "g = 2,3 mm");
    EXPECT_EQ(win->Label28->text(), "D = 20 mm");
    EXPECT_EQ(win->Label29->text(), "g = 2,3 mm");
    Pick(1, 5);
    EXPECT_EQ(win->Label[7]->text(), "b = 90 mm");
    EXPECT_EQ(win->Label[8]->text(), "a = 60 mm");
    EXPECT_EQ(win->Label[9]->text(), "g = 8 mm");
    EXPECT_EQ(win->Label[6]->text(), "");
    win->Button3Click(); // "<" brings the family choice back
    EXPECT_FALSE(win->BitBtn1->isEnabled());

    // A UPE pair reads its spacing from Edit19 or Edit20 by its arrangement.
    Pick(3, 1);
    win->Edit[19]->setText("0,2");
    win->Edit[20]->setText("0,4");
    win->ImageClick(3);
    EXPECT_TRUE(win->Draw3D[3]->Chosen());
    win->ImageClick(2); // the other picker of the pair
    EXPECT_TRUE(win->Draw3D[2]->Chosen());
    EXPECT_FALSE(win->Draw3D[3]->Chosen());
    win->Button2Click();
    EXPECT_TRUE(row.cells[9].endsWith("xd1 = 0,2")) << row.cells[9].toStdString();
    Open();
    win->ImageClick(3);
    win->Button2Click();
    EXPECT_TRUE(row.cells[9].endsWith("xd2 = 0,4")) << row.cells[9].toStdString();
    // A spacing that is no number keeps the window open on that box.
    Open();
    win->Edit[20]->setText("");
    win->Button2Click();
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->focusWidget(), win->Edit[20]);
}

TEST_F(SectionWindowFixture, ConsistencyAndUnitLabels) {
    store.Units.LengthUnit = 0;
    Open();
    EXPECT_EQ(win->UnitLabels[0]->text(), "mm");
    EXPECT_EQ(win->UnitLabels[19]->text(), "mm"); // the UPE spacing too
    win->RadioGroup1Click(1);
    Type(3, "0,03"); // box b below two webs
    EXPECT_EQ(win->Edit[3]->text(), "0,04");
    Type(4, "0,06"); // h below both flanges
    EXPECT_EQ(win->Edit[4]->text(), "0,1");
    Type(16, "0,6"); // pipe d above D
    EXPECT_EQ(win->Edit[16]->text(), "0,5");
    Type(4, ""); // an emptied box is left alone
    EXPECT_EQ(win->Edit[4]->text(), "");
}

TEST_F(SectionWindowFixture, ProfilesNeedTheirUnitsAndCatalogue) {
    store.Units.LengthUnit = 3; // "L"
    Open();
    win->RadioGroup1Click(5);
    EXPECT_EQ(win->Shape(), 0);
    ASSERT_EQ(presenter.texts.size(), 1);
    EXPECT_TRUE(presenter.texts[0].contains("\"mm\", \"cm\""));
    // Shapes work in every unit; "L" leaves cell 7.
    row.cells[7] = "note";
    win->Button2Click();
    EXPECT_EQ(row.cells[7], "note");
    EXPECT_EQ(row.cells[1], "0,1");

    // A damaged catalogue: the profile branch names the file, shapes go on.
    store.Units.LengthUnit = 2;
    SteelProfileCatalogue damaged;
    damaged.Load("/nonexistent/steel-profiles.tsv");
    TPrzekroj other(store, nb, damaged);
    other.ShowForRow(&owner, "Profil  0-0xa = 20 mmxa = 20 mmxg = 3 mm", row.Access());
    EXPECT_TRUE(presenter.texts.back().startsWith(
        QStringLiteral("Katalog kształtowników jest uszkodzony: /nonexistent/steel-profiles.tsv")));
    other.RadioGroup1Click(5);
    EXPECT_EQ(other.Shape(), 0);
    other.Button2Click();
    EXPECT_FALSE(other.isVisible());
}

// The profile families and the chosen family's picture keep their Polish
// names in both languages, as the catalogue's own headings do; a click on a
// family chooses it.
TEST_F(SectionWindowFixture, ProfileFamiliesKeepTheirPolishNamesInBothLanguages) {
    struct Case {
        uint8_t language;
        const char* first;
        const char* tubes;
        const char* picture; // of family 7 (IPE)
    } cases[] = {{1, "Kątowniki równoramienne", "Rury walcowane na gorąco", "Dwuteownik"},
                 {0, "Kątowniki równoramienne", "Rury walcowane na gorąco", "Dwuteownik"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        store.Language = c.language;
        Open();
        win->RadioGroup1Click(5);
        EXPECT_EQ(win->RadioGroup2->button(0)->text(), QString::fromUtf8(c.first));
        EXPECT_EQ(win->RadioGroup2->button(11)->text(), QString::fromUtf8(c.tubes));
        QAbstractButton* ipe = win->RadioGroup2->button(7);
        ASSERT_TRUE(ipe->isVisible());
        QTest::mouseClick(ipe, Qt::LeftButton, {}, QPoint(8, ipe->height() / 2));
        EXPECT_EQ(win->Family(), 7);
        // A profile of the family picked: its picture is shown, captioned.
        win->ComboBox[8]->setCurrentIndex(0);
        win->ComboBoxChange(7);
        EXPECT_EQ(win->PictureBox->title(), QString::fromUtf8(c.picture));
        win->Button1->click();
    }
}
