// A simply supported beam entered as a user does: its two points and its
// BEAM-3D line through the point and line windows, a pinned support, a
// roller and a distributed load through the quick 2D window, meshed with
// "Gen. MES" and computed by the computation module built beside the
// program. The midspan deflection is checked against 5qL^4/(384EI) and each
// reaction against qL/2, and a dimension line placed between the supports
// survives saving and opening.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "analysis/binary_results.h"
#include "analysis/module_run.h"
#include "analysis/ui/analysis_dialog.h"
#include "app_fixture.h"
#include "core/model_file.h"
#include "core/modes.h"
#include "core/numbers.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "entry/ui/annotation_windows.h"
#include "entry/ui/dimension_bar.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/line_window.h"
#include "entry/ui/point_window.h"
#include "entry/ui/support2d_window.h"
#include "entry/ui/value_window.h"
#include "register/ui/material_window.h"
#include "register/ui/section_window.h"

using namespace kelta;

namespace {

struct Answers : MessagePresenter {
    QStringList texts;
    int32_t ShowMessage(MessageKind, const QString&, const QString& text, MessageButtons, int) override {
        texts << text;
        if (text.startsWith("Nie podano")) return mrOk;
        return mrNo;
    }
};

struct OwnHome {
    OwnHome() : before(qgetenv("HOME")) { qputenv("HOME", home.path().toUtf8()); }
    ~OwnHome() { qputenv("HOME", before); }
    QTemporaryDir home;
    QByteArray before;
};

void Type(QWidget* w, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    if (auto* s = qobject_cast<QSpinBox*>(w)) s->clear();
    QTest::keyClicks(w, text);
}

double Cell(const ModelStore& s, int entry, int cell) {
    return num::ParseComma(s.Register.Entry(entry).Cells[size_t(cell)]).value_or(0);
}

} // namespace

TEST(QuickSupportsBeam, DeflectionOfASimplySupportedBeamAndItsDimensionLine) {
    if (!QFileInfo(ModuleProgramPath(QStringLiteral(KELTA_BINARY_DIR))).isExecutable())
        GTEST_SKIP() << "the computation module is not built";
    OwnHome home;
    test::App();
    ToolWindow::SlideMs = 0;
    ModelStore store;
    ApplicationWindows windows{store, {}};
    windows.Form1->Timer2->stop();
    Answers answers;
    windows.Links.Messages = &answers;
    windows.ModuleFolder = QStringLiteral(KELTA_BINARY_DIR);
    QTemporaryDir dir;
    const QString model = dir.filePath("Belka.klt");
    store.ModelFileName = model;
    windows.Form2->SetModelCaption(model);
    store.Settings.ModelLoaded = 1;
    store.Settings.ModelView = 1;
    store.Register.GroupName(0) = QStringLiteral("ALL");
    windows.Form2->ShowModelWindow();
    const double L = 4.0, q = 10.0;

    // The two points and the beam between them.
    QTest::mouseClick(windows.Form2->findChild<QToolButton*>("DodajPunkt"), Qt::LeftButton);
    TForm4& points = *windows.Entry->Form4;
    for (double x : {0.0, L}) {
        Type(points.Edit[0], QString::number(x));
        Type(points.Edit[1], QStringLiteral("0"));
        QTest::mouseClick(points.BitBtn1, Qt::LeftButton);
    }
    ASSERT_EQ(store.Header.N, 2);
    QTest::mouseClick(windows.Form2->findChild<QToolButton*>("DodajLinie"), Qt::LeftButton);
    TForm8& lines = *windows.Entry->Form8;
    lines.ComboBox2->setFocus();
    QTest::keyClick(lines.ComboBox2, Qt::Key_Down);
    QTest::keyClick(lines.ComboBox2, Qt::Key_Down);
    ASSERT_EQ(lines.ComboBox2->currentText(), "BEAM-3D");
    QTimer::singleShot(0, windows.Beton.get(), [&] {
        windows.Beton->ComboBox[8]->setCurrentIndex(4);
        windows.Beton->ComboBoxChange(8);
        QTest::mouseClick(windows.Beton->BitBtn2, Qt::LeftButton);
    });
    QTest::mouseClick(lines.SpeedButton3, Qt::LeftButton);
    QTimer::singleShot(0, windows.Przekroj.get(), [&] { windows.Przekroj->Button2Click(); });
    QTest::mouseClick(lines.SpeedButton4, Qt::LeftButton);
    Type(lines.SpinEdit1, "1");
    Type(lines.SpinEdit2, "2");
    QTest::mouseClick(lines.BitBtn1, Qt::LeftButton);
    ASSERT_EQ(store.Header.N, 3);
    const int beam = 3;
    const int material = store.Obj(beam).Material, section = store.Obj(beam).Section;
    ASSERT_GT(material, 0);
    ASSERT_GT(section, 0);
    // Both bending inertias alike, so the plane of bending does not matter.
    store.Register.Entry(section).Cells[5] = QStringLiteral("0,0002");
    store.Register.Entry(section).Cells[6] = QStringLiteral("0,0002");
    const double E = Cell(store, material, 1), I = 0.0002;
    ASSERT_GT(E, 0);

    // A load scheme of permanent loads, shown.
    RegisterEntry& scheme = store.Register.Entry(++store.Register.Count);
    scheme.Group = 3;
    scheme.Kind = 9;
    scheme.Cells[0] = QString::fromUtf8("Ciężar");
    scheme.Cells[1] = QStringLiteral("1");
    scheme.Cells[2] = QString::fromUtf8("Stałe");
    TForm2& w = *windows.Form2;
    w.OdtworzComboBox12();
    w.SpinEdit1->setRange(1, 1);
    w.SpinEdit1->setValue(1);
    w.ComboBox1->setCurrentIndex(1);

    // The quick 2D window: a pin at the left end, a roller at the right, the
    // distributed load on the beam ("y" negative at the first click).
    TSupport2D& s2d = *windows.Entry->Annot->Support2D;
    auto open = [&](int object) {
        for (int i = 1; i <= store.Header.N; ++i)
            store.Obj(i).Selected = i == object;
        windows.Entry->SetSupport2DTag(object);
        windows.Entry->Annot->ShowSupport2D();
    };
    open(1);
    QTest::mouseClick(s2d.BitBtn[1], Qt::LeftButton);
    open(2);
    QTest::mouseClick(s2d.BitBtn[2], Qt::LeftButton);
    open(beam);
    Type(s2d.Edit2, QStringLiteral("10,0"));
    QTest::mouseClick(s2d.BitBtn[13], Qt::LeftButton);
    QTest::mouseClick(s2d.CloseButton, Qt::LeftButton);
    ASSERT_FALSE(s2d.isVisible());
    const RegisterEntry& load = store.Register.Entry(store.Register.Count);
    ASSERT_EQ(load.Cells[2], QStringLiteral("-10,0"));
    ASSERT_EQ(load.Cells[3], QStringLiteral("y"));

    // A dimension line between the supports: the distance mode from the
    // bar, the read-out of the second point as the hover fills it, and the
    // " Lx = " line dragged onto the view.
    windows.Entry->ShowDimensionTool();
    QTest::mouseClick(windows.Entry->Annot->UnitWymiary->SpeedButton31, Qt::LeftButton);
    ASSERT_EQ(store.MouseMode, PokazOdl);
    w.Mouse.AnchorItem = 1;
    w.Mouse.PickedItem = 2;
    windows.Entry->SetValueLabelsTitle(QStringLiteral("Odległość"));
    const QString lx = QStringLiteral(" Lx = ") + num::FormatFixedComma(L, 3) + QStringLiteral(" m");
    for (int k = 1; k <= 4; ++k)
        windows.Entry->SetValueLabelsLine(k, k == 2 ? lx : QStringLiteral(" L  = 0"));
    windows.Entry->ShowValueLabels({300, 200}, 4);
    QTest::mousePress(windows.Entry->Annot->Form16->Lines[1], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(&w, QPoint(380, 330));
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(380, 330));
    ASSERT_EQ(store.Annotations.size(), 1u);

    // "Gen. MES", the solver input, the module, the results.
    ASSERT_TRUE(ZapiszDane(store, model, windows.Links).Ok);
    QTest::mouseClick(w.SpeedButton6, Qt::LeftButton);
    ASSERT_EQ(store.MeshErrorFlag, 0);
    ASSERT_TRUE(windows.Links.Analysis->EksportToKelta(store));
    TForm19& d = *windows.Form19;
    QTest::mouseClick(d.KindButtons[0], Qt::LeftButton); // linear statics
    d.Edit1->setText(dir.filePath("Belka.ZIV"));
    d.Edit2->setText(dir.filePath("Belka.WYN"));
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    ASSERT_TRUE(test::WaitFor([&] { return !windows.Run->Running(); }, 240000));
    ASSERT_TRUE(test::WaitFor([&] { return store.ResultsLoaded != 0; }, 60000))
        << answers.texts.join('\n').toStdString();
    std::vector<float> u;
    ASSERT_TRUE(windows.OpenResults->ReadNodeSet(NodeFamily::Displacements, 1, u));
    int mid = 0;
    for (int n = 1; n <= store.Counters.NN; ++n)
        if (store.HasMeshRecord(n) && std::fabs(store.Mesh(n).Coordinates.X - L / 2) < 1e-4 &&
            std::fabs(store.Mesh(n).Coordinates.Y) < 1e-4 && std::fabs(store.Mesh(n).Coordinates.Z) < 1e-4)
            mid = n; // on the beam, not its orientation node beside it
    ASSERT_GT(mid, 0);
    const double expected = 5 * q * std::pow(L, 4) / (384 * E * I);
    EXPECT_NEAR(-u[size_t(mid - 1) * 6 + 1], expected, 0.005 * expected);

    // The reactions: the supports of a 2D model reach the module as boundary
    // elements, whose axial force is the reaction. The pin's horizontal one
    // carries nothing; the two vertical ones qL/2 each.
    std::vector<double> reactions;
    for (int e = 1; e <= store.Counters.NE; ++e) {
        if (!store.HasMeshRecord(e) || store.Mesh(e).Type != 19) continue; // BRZEG-3D
        std::array<float, 144> block{};
        ASSERT_TRUE(windows.OpenResults->ReadElementBlock(1, e, false, block));
        reactions.push_back(std::fabs(block[0]));
    }
    std::sort(reactions.begin(), reactions.end());
    ASSERT_EQ(reactions.size(), 3u);
    EXPECT_NEAR(reactions[0], 0, 1e-3 * q * L);
    for (size_t k : {1u, 2u})
        EXPECT_NEAR(reactions[k], q * L / 2, 0.005 * q * L / 2);
    // The model saved with its dimension line opens with it, in place.
    ModelStore reopened;
    ASSERT_TRUE(OtworzZbiorKelta(reopened, model, windows.Links).Ok());
    ASSERT_EQ(reopened.Annotations.size(), 1u);
    const ViewAnnotation& dim = reopened.Annotations[0];
    EXPECT_EQ(dim.Kind, 2);
    EXPECT_EQ(dim.Text, lx);
    EXPECT_EQ(num::ParseComma(dim.Text.mid(6).chopped(2)).value_or(0), L);
    EXPECT_EQ(dim.D.X - dim.C.X, L);
}
