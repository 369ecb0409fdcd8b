// The model window's scheme and group lists and its view-angle labels as
// reading a model, undo, redo and the view commands leave them.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include "app_fixture.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "core/undo_history.h"
#include "editor/ui/model_window.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

QStringList Items(const QComboBox* c) {
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
        items << c->itemText(i);
    return items;
}

void AddSchemeName(ModelStore& s, const QString& name, int scheme, const QString& category) {
    RegisterEntry& e = s.Register.Entry(++s.Register.Count);
    e.Group = 3;
    e.Kind = 9;
    e.Cells[0] = name;
    e.Cells[1] = QString::number(scheme);
    e.Cells[2] = category;
}

struct SchemeLists : ::testing::Test {
    bool appReady = (test::App(), true);
    ModelStore store;
    ApplicationWindows windows{store, {}};
    TForm2& w = *windows.Form2;
    QTemporaryDir dir;

    SchemeLists() { windows.Form1->Timer2->stop(); }
    ~SchemeLists() override { w.hide(); }

    // A model with two named schemes ("Wiatr" of category wind) and two
    // groups, read as the open command reads it.
    bool ReadModel() {
        ModelStore s;
        const int p = s.AddObject(KindPoint);
        s.Obj(p).Point = {1, 2, 3};
        s.Obj(p).Groups = SetofByte{0, 1, 2};
        AddSchemeName(s, QString::fromUtf8("Ciężar"), 1, QString::fromUtf8("Stałe"));
        AddSchemeName(s, QStringLiteral("Wiatr"), 2, QStringLiteral("Wiatr"));
        s.Counters.GroupCount = 2;
        s.Register.GroupName(1) = QString::fromUtf8("Słupy");
        s.Register.GroupName(2) = QStringLiteral("Belki");
        const QString path = dir.filePath("two.klt");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(SerializeModel(s)) <= 0) return false;
        f.close();
        windows.Form1->SetModelPath(path);
        return windows.Form1->OtworzZbiorKelta(false);
    }
};

} // namespace

TEST_F(SchemeLists, UndoAndRedoRebuildTheListsFromTheRegister) {
    ASSERT_TRUE(ReadModel());
    const QStringList read{"NONE", QString::fromUtf8("Ciężar"), "Wiatr"};
    const QStringList readGroups{"ALL", QString::fromUtf8("Słupy"), "Belki"};
    EXPECT_EQ(Items(w.SchemeBar().Schemes), read);
    EXPECT_EQ(Items(w.SchemeBar().Groups), readGroups);

    // A third scheme of category snow and a third group, shown as scheme 3
    // with the second group chosen.
    AddSchemeName(store, QString::fromUtf8("Śnieg"), 3, QString::fromUtf8("Śnieg"));
    store.Settings.SchemeCategory[3] = 3;
    store.Counters.GroupCount = 3;
    store.Register.GroupName(3) = QStringLiteral("Stropy");
    KopiaDanych(store, windows.Links);
    w.OdtworzComboBox12();
    w.UstawComboBox3();
    w.Side().Scheme->setRange(1, 3);
    w.Side().Scheme->setValue(3);
    w.SchemeBar().Groups->setCurrentIndex(1);
    EXPECT_EQ(store.Header.SchemeCount, 3);
    EXPECT_EQ(w.SchemeBar().Schemes->count(), 4);

    w.ModelCommands().Undo->click(); // "Cofnij"
    EXPECT_EQ(Items(w.SchemeBar().Schemes), read);
    EXPECT_EQ(Items(w.SchemeBar().Groups), readGroups);
    EXPECT_EQ(w.SchemeBar().Groups->currentIndex(), 0);
    EXPECT_EQ(store.Header.SchemeCount, 2);
    // Scheme 3 is gone: the spin edit moves to the highest scheme left and
    // the lists show that scheme and its category.
    EXPECT_EQ(w.Side().Scheme->minimum(), 1);
    EXPECT_EQ(w.Side().Scheme->maximum(), 2);
    EXPECT_EQ(w.Side().Scheme->value(), 2);
    EXPECT_EQ(w.Side().SchemeCount->text(), "2");
    EXPECT_EQ(w.SchemeBar().Schemes->currentText(), "Wiatr");
    EXPECT_EQ(w.SchemeBar().Categories->currentIndex(), 2);

    w.ModelCommands().Redo->click(); // "Ponów"
    EXPECT_EQ(Items(w.SchemeBar().Schemes).value(3), QString::fromUtf8("Śnieg"));
    EXPECT_EQ(Items(w.SchemeBar().Groups).value(3), "Stropy");
    EXPECT_EQ(store.Header.SchemeCount, 3);
    EXPECT_EQ(w.Side().Scheme->value(), 2); // still a scheme that exists
}

// Turning the scheme spin box in the model: "+GRAV" offered only for the
// permanent scheme and down while that scheme has its gravity entry; the
// mode stays Select while the quick 2D supports window is open.
TEST_F(SchemeLists, TheSchemeSpinBoxSetsGravityAndTheMode) {
    ASSERT_TRUE(ReadModel());
    RegisterEntry& g = store.Register.Entry(++store.Register.Count);
    g.Group = 3;
    g.Kind = 4;
    g.Cells[1] = QStringLiteral("1");
    w.Side().Scheme->setValue(2);
    EXPECT_FALSE(w.SchemeBar().Gravity->isEnabled());
    EXPECT_FALSE(w.SchemeBar().Gravity->isChecked());
    EXPECT_EQ(store.MouseMode, Zoom);
    struct Support2DOpen : QuietEntryWindows {
        bool Support2DVisible() const override { return true; }
    } entry;
    const Neighbours before = windows.Links;
    windows.Links.Install(entry);
    w.Side().Scheme->setValue(1);
    windows.Links = before;
    EXPECT_TRUE(w.SchemeBar().Gravity->isEnabled());
    EXPECT_TRUE(w.SchemeBar().Gravity->isChecked());
    EXPECT_EQ(store.MouseMode, Select);
}

TEST_F(SchemeLists, TurningTheViewUpdatesTheAngleLabelsAndBoxes) {
    EXPECT_EQ(w.Side().AngleLabels[0]->text(), " Fx=0,0");
    ViewCommands& view = windows.View->Commands;
    view.RotPlusXRysujBudynek();
    view.RotMinusZRysujBudynek();
    EXPECT_EQ(w.Side().AngleLabels[0]->text(), " Fx=15,0");
    EXPECT_EQ(w.Side().AngleLabels[1]->text(), " Fy=0,0");
    EXPECT_EQ(w.Side().AngleLabels[2]->text(), " Fz=-15,0");
    EXPECT_EQ(w.AngleBoxes().Edit[0]->text(), "15");
    EXPECT_EQ(w.AngleBoxes().Edit[2]->text(), "-15");

    view.Pocztkowy1Click(); // "   Home"
    EXPECT_EQ(w.Side().AngleLabels[0]->text(), " Fx=0,0");
    EXPECT_EQ(w.Side().AngleLabels[2]->text(), " Fz=0,0");
    EXPECT_EQ(w.AngleBoxes().Edit[2]->text(), "0");
}
