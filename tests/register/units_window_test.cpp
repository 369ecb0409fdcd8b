#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "register/ui/units_window.h"

using namespace kelta;

namespace {

// Widgets need a QApplication, and there can be one per process, so it is made on first use and
// kept to the end. QApplication holds on to argc and argv, which therefore have to be static as
// well.
QApplication& App() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Answers OK at once and keeps the text, so no test stops at an open message box.
struct RecordingPresenter : SilentMessagePresenter {
    QStringList texts;
    int32_t ShowMessage(MessageKind, const QString&, const QString& text, MessageButtons, int) override {
        texts << text;
        return mrOk;
    }
};

struct ModelEditor : QuietModelWindow {
    int closes = 0;
    bool saveDown = false;
    bool CloseModel() override {
        ++closes;
        return true;
    }
    void SetSaveButtonDown(bool d) override { saveDown = d; }
};

// The window is declared last and so destroyed first, while the store and the neighbours it was
// given still exist.
struct UnitsWindowFixture : ::testing::Test {
    ModelStore store;
    RecordingPresenter presenter;
    ModelEditor editor;
    Neighbours nb = Neighbours::Defaults();
    std::unique_ptr<TJednostki> win;

    void SetUp() override {
        App();
        nb.Install(presenter);
        nb.Install(editor);
        // Set before the window is built, so that the tests run with a model open; the cancel test
        // relies on this when it counts closes.
        store.Settings.ModelLoaded = 1;
        win = std::make_unique<TJednostki>(store, nb);
        win->Toggle();
    }
    QComboBox* Combo(const char* n) { return win->findChild<QComboBox*>(n); }
    // The handler is called directly after the index is set. The keyboard test below calls no
    // handler and so covers the window's own connections. A wrong name makes findChild return null
    // and the call crash.
    void Choose(const char* combo, int index) {
        Combo(combo)->setCurrentIndex(index);
        win->ComboBoxChange();
    }
    QString Label(const char* n) { return win->findChild<QLineEdit*>(n)->text(); }
    void TickGeneral(bool on) {
        win->findChild<QCheckBox*>("CheckBox1")->setChecked(on);
        win->CheckBox1Click(on);
    }
};

} // namespace

TEST_F(UnitsWindowFixture, ListChangesCommitAndRelabel) {
    EXPECT_EQ(win->windowTitle(), "Jednostki miary");
    Choose("ComboBox1", 0);
    Choose("ComboBox2", 0);
    EXPECT_EQ(Label("Edit1"), "N/mm2");
    EXPECT_EQ(Label("Edit5"), "N/mm2");
    EXPECT_EQ(Label("Edit9"), "t");
    EXPECT_EQ(Label("Edit10"), "t/mm3");
    EXPECT_EQ(Label("Edit6"), "mm/s");
    EXPECT_FLOAT_EQ(store.Settings.EyeOffset.Z, 1000000);
    Choose("ComboBox1", 1);
    EXPECT_EQ(Label("Edit1"), "kN/mm2");
    EXPECT_EQ(Label("Edit10"), "kt/mm3");
    Choose("ComboBox2", 2);
    EXPECT_FLOAT_EQ(store.Settings.EyeOffset.Z, 1000);
    // The choice is already in the store although OK has not been pressed.
    EXPECT_EQ(store.Units.ForceUnit, 1);
    EXPECT_TRUE(win->Changed());
}

// The lists picked with the keyboard as a user picks them: the mass and
// the density are the units force, length and time make consistent, the
// same symbols in either language.
TEST_F(UnitsWindowFixture, MassAndDensityFollowTheListsTheUserPicks) {
    // Home gives a known starting point, then one Down per step reaches the index. The assertion
    // leaves only this lambda, so the checks after a failed pick still run.
    auto pick = [&](const char* combo, int index) {
        QComboBox* c = Combo(combo);
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Home);
        for (int k = 0; k < index; ++k)
            QTest::keyClick(c, Qt::Key_Down);
        ASSERT_EQ(c->currentIndex(), index) << combo;
    };
    struct Step {
        const char* combo;
        int index;
        const char *mass, *density;
    };
    // The steps build on each other, each changing one list. With kN, mm and ms, for example, 1000
    // N / (1000 m/s2) = 1 kg.
    const Step steps[] = {
        {"ComboBox1", 0, "kg", "kg/m3"},            // N, m, s
        {"ComboBox2", 1, "100 kg", "100 kg/cm3"},   // N, cm, s
        {"ComboBox2", 0, "t", "t/mm3"},             // N, mm, s
        {"ComboBox1", 1, "kt", "kt/mm3"},           // kN, mm, s
        {"ComboBox3", 0, "kg", "kg/mm3"},           // kN, mm, ms
        {"ComboBox3", 2, "3600 kt", "3600 kt/mm3"}, // kN, mm, min
    };
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        store.Language = language;
        win->FormActivate();
        // The first round leaves minutes and millimetres selected, so seconds and metres are
        // picked again before the steps start. The force needs no reset, as the first step picks
        // it.
        pick("ComboBox3", 1);
        pick("ComboBox2", 2);
        for (const Step& s : steps) {
            pick(s.combo, s.index);
            EXPECT_EQ(Label("Edit9"), s.mass) << s.combo << " " << s.index;
            EXPECT_EQ(Label("Edit10"), s.density) << s.combo << " " << s.index;
        }
    }
}

TEST_F(UnitsWindowFixture, GeneralUnitsTickedTwiceAddEntriesOnce) {
    TickGeneral(true);
    EXPECT_EQ(store.Register.Count, 4);
    // Indices 4 and 3 are the general units qL and L.
    EXPECT_EQ(Combo("ComboBox1")->currentIndex(), 4);
    EXPECT_EQ(Combo("ComboBox2")->currentIndex(), 3);
    EXPECT_EQ(store.Units.ForceUnit, 1); // shown, not yet committed
    EXPECT_FLOAT_EQ(store.Settings.MaxElementSize, 0.1f);
    TickGeneral(false);
    EXPECT_EQ(store.Units.ForceUnit, 1);
    EXPECT_EQ(store.Units.LengthUnit, 2);
    EXPECT_FLOAT_EQ(store.Settings.MaxElementSize, 0.2f);
    TickGeneral(true);
    // The second tick finds the entries of the first, so the count stays 4 and does not become 8.
    EXPECT_EQ(store.Register.Count, 4);
}

TEST_F(UnitsWindowFixture, Model3DSwitchesGeneralUnitsOff) {
    TickGeneral(true);
    win->findChild<QRadioButton*>("Model3D")->setChecked(true);
    win->Model3DClick();
    EXPECT_FALSE(win->findChild<QCheckBox*>("CheckBox1")->isChecked());
    EXPECT_EQ(store.Units.GeneralUnits, 0);
    EXPECT_EQ(store.Units.Model3D, 1);
    // The lists leave the general units and return to kN and m, the units held before the tick.
    EXPECT_EQ(Combo("ComboBox1")->currentIndex(), 1);
    EXPECT_EQ(Combo("ComboBox2")->currentIndex(), 2);
}

TEST_F(UnitsWindowFixture, OkKeepsTheChosenUnitsAndTakesTheResolution) {
    Choose("ComboBox1", 0);
    Choose("ComboBox2", 0);
    win->findChild<QLineEdit*>("Edit8")->setText("0,005");
    win->OKBtnClick();
    EXPECT_FALSE(win->isVisible());
    EXPECT_EQ(store.Units.ForceUnit, 0);
    EXPECT_EQ(store.Units.LengthUnit, 0);
    EXPECT_FLOAT_EQ(store.Settings.MergePrecision, 0.005f);
    // The one message tells the user that data entered earlier are not changed; the text is
    // indexed only once its presence is certain.
    ASSERT_EQ(presenter.texts.size(), 1);
    EXPECT_EQ(presenter.texts[0], "UWAGA!!!  Wcześniej wprowadzone dane nie zostaną zmienione.");
    EXPECT_TRUE(editor.saveDown);
}

TEST_F(UnitsWindowFixture, BadResolutionKeepsTheWindowOpen) {
    // "abc" is no number, while "0" and "0,5" are numbers outside the accepted range, hence the
    // two different messages below. The refused values leave the precision at 0.001.
    for (const char* text : {"abc", "0", "0,5"}) {
        win->findChild<QLineEdit*>("Edit8")->setText(text);
        win->OKBtnClick();
        EXPECT_TRUE(win->isVisible()) << text;
        EXPECT_FLOAT_EQ(store.Settings.MergePrecision, 0.001f) << text;
    }
    EXPECT_EQ(presenter.texts.size(), 3);
    EXPECT_EQ(presenter.texts[0], "Błąd w zapisie liczby !!!");
    EXPECT_EQ(presenter.texts[1], "Nieprawidłowa wartość !!!");
}

TEST_F(UnitsWindowFixture, CancelPutsUnitsAndRegisterBackAndKeepsTheModelOpen) {
    // This puts MN into the store and the tick adds four entries, so Cancel has both units and
    // register to undo.
    Choose("ComboBox1", 2);
    TickGeneral(true);
    win->CancelBtnClick();
    EXPECT_FALSE(win->isVisible());
    EXPECT_EQ(store.Units.ForceUnit, 1);
    EXPECT_EQ(store.Units.GeneralUnits, 0);
    EXPECT_EQ(store.Register.Count, 0);
    EXPECT_FLOAT_EQ(store.Settings.MaxElementSize, 0.2f);
    EXPECT_EQ(Combo("ComboBox1")->currentIndex(), 1);
    // Cancelling the window must not close the model that was already loaded.
    EXPECT_EQ(editor.closes, 0);
}
