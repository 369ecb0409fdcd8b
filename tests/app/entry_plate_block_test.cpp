// A plate and a block drawn in the running program through the surface and
// solid windows, their lines divided by size through the command window,
// meshed and written as the solver input. The file's shells and bricks are
// counted and their areas and volumes summed from the written nodes.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <cmath>
#include <map>

#include "app_fixture.h"
#include "core/quiet_services.h"
#include "core/tool_window_setups.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "entry/ui/command_window.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/point_window.h"
#include "entry/ui/solid_window.h"
#include "entry/ui/surface_window.h"
#include "register/ui/material_window.h"

using namespace kelta;

namespace {

// Builds the plate and the block in one ModelStore by driving the entry windows, then reads the
// exported text back and checks it on its own arithmetic. Each stage leans on the one before:
// typed points get their object numbers by order of entry, the surface and solid windows refer to
// those numbers, and the block borrows the material the plate was given. Meshing has to follow the
// line division, because the expected element counts come from it. The small vector helpers serve
// only the final area and volume sums.
struct Answers : SilentMessagePresenter {
    QStringList texts;
    int32_t ShowMessage(MessageKind, const QString&, const QString& text, MessageButtons, int) override {
        texts << text;
        // OK to the missing material message lets the surface window go on to ask for one; any
        // other question gets No, so no optional offer is taken up.
        return text.startsWith("Nie podano materialu") ? mrOk : mrNo;
    }
};

struct P {
    double x, y, z;
};
P Sub(P a, P b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
P CrossP(P a, P b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double DotP(P a, P b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Length(P a) {
    return std::sqrt(DotP(a, a));
}

} // namespace

TEST(EntryPlateAndBlock, DrawnDividedMeshedAndWritten) {
    test::App();
    ToolWindow::SlideMs = 0;
    ModelStore store;
    ApplicationWindows windows{store, {}};
    windows.Form1->Timer2->stop();
    Answers answers;
    windows.Links.Install(answers);
    QTemporaryDir dir;
    // The solver file is opened further down as Plyta.ZIV in this directory, so the two base names
    // must change together.
    store.ModelFileName = dir.filePath("Plyta.klt");
    windows.Form2->SetModelCaption(store.ModelFileName);
    store.Settings.ModelLoaded = 1;
    store.Settings.ModelView = 1;
    // The block has corners at z = 1, so the model is made 3D before any point is typed.
    store.Units.Model3D = 1;
    store.Register.GroupName(0) = QStringLiteral("ALL");
    windows.Form2->ShowModelWindow();

    // Twelve points: the plate's 2 x 1 corners and the block's unit cube.
    QTest::mouseClick(windows.Form2->RibbonControl<QToolButton>(Ribbon::DodajPunkt), Qt::LeftButton);
    TForm4& points = *windows.Entry->Form4;
    points.CheckBox2->setChecked(true);
    // Row i becomes object i + 1: rows 0 to 3 are the plate's points 1 to 4, rows 4 to 11 the
    // block's 5 to 12, lower face first and the upper face in the same turning order. Reordering
    // rows changes what the numbers typed later refer to.
    const std::array<std::array<int, 3>, 12> corners{{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0},
                                                     {5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0},
                                                     {5, 0, 1}, {6, 0, 1}, {6, 1, 1}, {5, 1, 1}}};
    for (const auto& c : corners) {
        for (int k = 0; k < 3; ++k) {
            // Key clicks insert into the text already there, so the field is emptied first.
            points.Edit[size_t(k)]->clear();
            QTest::keyClicks(points.Edit[size_t(k)], QString::number(c[size_t(k)]));
        }
        QTest::mouseClick(points.BitBtn1, Qt::LeftButton);
    }
    ASSERT_EQ(store.Header.N, 12);

    // The plate: QU-SHELL on points 1..4, a material from the catalogue, 0,2 thick.
    QTest::mouseClick(windows.Form2->RibbonControl<QToolButton>(Ribbon::DodajPowierzchnie), Qt::LeftButton);
    TForm9& surfaces = *windows.Entry->Form9;
    ASSERT_EQ(surfaces.Tag, 1);
    for (int k = 0; k < 4; ++k) {
        surfaces.SpinEdit[size_t(k)]->clear();
        QTest::keyClicks(surfaces.SpinEdit[size_t(k)], QString::number(k + 1));
    }
    surfaces.ComboBox2->setCurrentIndex(surfaces.ComboBox2->findText("QU-SHELL"));
    surfaces.ComboBox2Change();
    surfaces.Edit2->clear();
    QTest::keyClicks(surfaces.Edit2, "0,2");
    // Queued before the click below, because that click opens the material window and does not
    // return until it is closed; the timer fires inside that wait, picks a material and presses
    // the button.
    QTimer::singleShot(0, windows.Beton.get(), [&] {
        windows.Beton->ComboBox[1]->setCurrentIndex(3);
        windows.Beton->ComboBoxChange(1);
        QTest::mouseClick(windows.Beton->BitBtn2, Qt::LeftButton);
    });
    QTest::mouseClick(surfaces.BitBtn1, Qt::LeftButton); // asks for the material, then adds
    // The number is searched for, since adding a surface can add other objects too; objects count
    // from 1, so 0 means none was found.
    int plate = 0;
    for (int i = 1; i <= store.Header.N; ++i)
        if (store.Obj(i).Kind == KindSurface) plate = i;
    ASSERT_NE(plate, 0);
    // The same type number picks out the shell lines of the written file below.
    EXPECT_EQ(store.Obj(plate).ElementType, 6);
    // Zero would mean no material, and material - 1 is used as a set member for the block.
    ASSERT_GT(store.Obj(plate).Material, 0);

    // The block: BOD-8w on points 5..12.
    QTest::mouseClick(windows.Form2->RibbonControl<QToolButton>(Ribbon::DodajBryle), Qt::LeftButton);
    TForm11& solids = *windows.Entry->Form11;
    ASSERT_EQ(solids.Tag, 1);
    for (int k = 0; k < 8; ++k) {
        solids.SpinEdit[size_t(k)]->clear();
        QTest::keyClicks(solids.SpinEdit[size_t(k)], QString::number(5 + k));
    }
    solids.ComboBox2->setCurrentIndex(solids.ComboBox2->findText("BOD-8w"));
    QTest::mouseClick(solids.BitBtn1, Qt::LeftButton);
    int block = 0;
    for (int i = 1; i <= store.Header.N; ++i)
        if (store.Obj(i).Kind == KindSolid) block = i;
    ASSERT_NE(block, 0);
    // The block's material is attached as the attach command does it.
    const int material = store.Obj(plate).Material;
    // The set counts from 0 while Material counts from 1, so material 1 is member 0.
    store.Obj(block).Registers.Include(material - 1);
    store.Obj(block).Material = uint8_t(material);

    // Every line divided by the element size 0,5 through the command window.
    for (int i = 1; i <= store.Header.N; ++i)
        store.Obj(i).Selected = store.Obj(i).Kind == KindLine;
    QTest::mouseClick(windows.Form2->RibbonControl<QToolButton>(Ribbon::przezRozmiar2), Qt::LeftButton);
    TForm7& commands = *windows.Entry->Form7;
    ASSERT_EQ(commands.Tag, 1);
    commands.Edit1->clear();
    QTest::keyClicks(commands.Edit1, "0,5");
    // The setting follows the typing, before the button is pressed.
    EXPECT_FLOAT_EQ(store.Settings.MaxElementSize, 0.5f);
    QTest::mouseClick(commands.BitBtn1, Qt::LeftButton);
    const int n = 4, m = 2, l = 2; // 2 / 0.5, 1 / 0.5, and the block's 2 a side
    // Sides 1 and 3 are the 2 m edges and get 4 divisions; sides 2 and 4 are the 1 m edges and get
    // 2.
    for (int k = 1; k <= 4; ++k) {
        const int side = store.Obj(plate).Ref(2, k);
        EXPECT_EQ(store.Obj(side).Divisions, k % 2 ? n : m) << k;
    }

    QTest::mouseClick(windows.Form2->ModelCommands().Mesh, Qt::LeftButton);
    ASSERT_EQ(store.MeshErrorFlag, 0) << answers.texts.join('\n').toStdString();
    ASSERT_TRUE(windows.Links.Get<ComputeCommands>().EksportToKelta(store));
    QFile file(dir.filePath("Plyta.ZIV"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList text = QString::fromLatin1(file.readAll()).split("\r\n");
    // The second line of the file starts with the node count, and the node lines follow directly
    // from the third.
    const int fileNodes = text.value(1).split(' ', Qt::SkipEmptyParts).value(0).toInt();
    std::map<int, P> node;
    for (int k = 0; k < fileNodes; ++k) {
        const QStringList f = text.value(2 + k).split(' ', Qt::SkipEmptyParts);
        // Keyed by the node's written number, as the element lines refer to nodes by number and
        // not by position.
        node[f.value(0).toInt()] = {f.value(7).toDouble(), f.value(8).toDouble(), f.value(9).toDouble()};
    }
    int shells = 0, bricks = 0;
    double area = 0, volume = 0;
    for (const QString& line : text) {
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        // Keeps lines long enough to hold four node numbers in fields 5 to 8 and ending in a field
        // with one of the two marks; the type then decides which are counted.
        if (f.size() < 9 || (!f.back().contains('#') && !f.back().contains('-'))) continue;
        const int type = f.value(1).toInt();
        if (type == 6) {
            ++shells;
            const P a = node.at(f.value(5).toInt()), b = node.at(f.value(6).toInt()), c = node.at(f.value(7).toInt()),
                    d = node.at(f.value(8).toInt());
            // A plane quadrilateral: half the cross product of its diagonals.
            area += Length(CrossP(Sub(c, a), Sub(d, b))) / 2;
        } else if (type == 10) {
            ++bricks;
            std::array<P, 8> p;
            // A missing field reads as 0, and at() throws for a number no node line gave, so a
            // broken brick line cannot slip into the sum.
            for (int k = 0; k < 8; ++k)
                p[size_t(k)] = node.at(f.value(5 + k).toInt());
            // The bricks of a mapped cube are boxes along the axes.
            P lo = p[0], hi = p[0];
            for (const P& q : p) {
                lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
                hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
            }
            volume += (hi.x - lo.x) * (hi.y - lo.y) * (hi.z - lo.z);
        }
    }
    EXPECT_EQ(shells, n * m);
    EXPECT_EQ(bricks, m * m * l);
    // Eight shells of 0.5 x 0.5 give 8 * 0.25 = 2, and eight bricks of side 0.5 give 8 * 0.125 =
    // 1. The sums catch what counts alone would miss: a rectangle whose nodes are listed in
    // crossing order has parallel "diagonals" and adds no area.
    EXPECT_NEAR(area, 2.0, 1e-4);
    EXPECT_NEAR(volume, 1.0, 1e-4);
}
