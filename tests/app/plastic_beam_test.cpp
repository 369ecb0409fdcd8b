// A simply supported beam of a square section entered as a user does (its
// points and BEAM-3D line through the point and line windows, the section
// typed in the section window, a pin and a roller and a distributed load
// through the quick 2D window), a "Fizyczna" entry attached with the
// command window's attach command, meshed with "Gen. MES" and computed by
// the computation module with "Statyka nieliniowa". The midspan moment of
// the yielded beam is the statics' q L² / 8, from the fibres' stresses, the
// log lists the yielded elements, and the midspan deflection exceeds the
// elastic one.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "analysis/binary_results.h"
#include "analysis/module_run.h"
#include "analysis/ui/analysis_dialog.h"
#include "analysis/ui/monitor_window.h"
#include "app_fixture.h"
#include "core/model_file.h"
#include "core/numbers.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "entry/ui/annotation_windows.h"
#include "entry/ui/command_window.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/line_window.h"
#include "entry/ui/point_window.h"
#include "entry/ui/support2d_window.h"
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

TEST(PlasticBeam, AYieldedSimplySupportedBeamCarriesTheStaticsMoment) {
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
    const double L = 4.0, q = 10.0, b = 0.1;

    // The two points and the beam between them, its section a square b × b.
    QTest::mouseClick(windows.Form2->findChild<QToolButton*>("DodajPunkt"), Qt::LeftButton);
    TForm4& points = *windows.Entry->Form4;
    for (double x : {0.0, L}) {
        Type(points.Edit[0], QString::number(x));
        Type(points.Edit[1], QStringLiteral("0"));
        QTest::mouseClick(points.BitBtn1, Qt::LeftButton);
    }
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
    QTimer::singleShot(0, windows.Przekroj.get(), [&] {
        Type(windows.Przekroj->Edit[1], QStringLiteral("0,1"));
        Type(windows.Przekroj->Edit[2], QStringLiteral("0,1"));
        QTest::mouseClick(windows.Przekroj->BitBtn1, Qt::LeftButton);
    });
    QTest::mouseClick(lines.SpeedButton4, Qt::LeftButton);
    Type(lines.SpinEdit1, "1");
    Type(lines.SpinEdit2, "2");
    QTest::mouseClick(lines.BitBtn1, Qt::LeftButton);
    ASSERT_EQ(store.Header.N, 3);
    const int beam = 3;
    const int material = store.Obj(beam).Material, section = store.Obj(beam).Section;
    ASSERT_GT(material, 0);
    ASSERT_GT(section, 0);
    ASSERT_TRUE(store.Register.Entry(section).Cells[9].startsWith(QString::fromUtf8("Prostokątny")))
        << store.Register.Entry(section).Cells[9].toStdString();
    const double E = Cell(store, material, 1), I = b * b * b * b / 12;
    ASSERT_GT(E, 0);
    ASSERT_NEAR(Cell(store, section, 1), b * b, 1e-9);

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

    // The yield stress puts q L² / 8 at 1.2 times the elastic moment (the
    // square's plastic moment is 1.5 times it): the beam yields and stands.
    const double moment = q * L * L / 8, fy = moment / (1.2 * b * b * b / 6);
    RegisterEntry& plast = store.Register.Entry(++store.Register.Count);
    plast.Group = 5;
    plast.Kind = 1;
    plast.Cells[0] = QStringLiteral("Plast1");
    plast.Cells[1] = QStringLiteral("Symmetry");
    plast.Cells[2] = QStringLiteral("VonMises");
    plast.Cells[3] = num::FormatFixedComma(fy, 1);

    // The quick 2D window: a pin, a roller and the distributed load.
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

    // The physical entry attached to the beam with the attach command.
    for (int i = 1; i <= store.Header.N; ++i)
        store.Obj(i).Selected = i == beam;
    QTest::mouseClick(w.findChild<QToolButton*>("SpeedButton69"), Qt::LeftButton);
    TForm7& commands = *windows.Entry->Form7;
    ASSERT_EQ(commands.Command(), 9);
    QTest::mouseClick(commands.BitBtn5, Qt::LeftButton); // "NL"
    commands.EntryList->setCurrentIndex(commands.EntryList->findText("Plast1"));
    ASSERT_GT(commands.EntryList->currentIndex(), 0);
    QTest::mouseClick(commands.BitBtn2, Qt::LeftButton);
    ASSERT_TRUE(store.Obj(beam).Registers.Contains(store.Register.Count - 1));

    // "Gen. MES", the solver input, "STATYKA NIELINIOWA", the results.
    ASSERT_TRUE(ZapiszDane(store, model, windows.Links).Ok);
    QTest::mouseClick(w.SpeedButton6, Qt::LeftButton);
    ASSERT_EQ(store.MeshErrorFlag, 0);
    ASSERT_TRUE(windows.Links.Analysis->EksportToKelta(store));
    TForm19& d = *windows.Form19;
    QToolButton* nonlinear = nullptr;
    for (QToolButton* k : d.KindButtons)
        if (k->text() == "STATYKA NIELINIOWA") nonlinear = k;
    ASSERT_TRUE(nonlinear);
    QTest::mouseClick(nonlinear, Qt::LeftButton);
    d.Edit1->setText(dir.filePath("Belka.ZIV"));
    d.Edit2->setText(dir.filePath("Belka.WYN"));
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    ASSERT_TRUE(test::WaitFor([&] { return !windows.Run->Running(); }, 240000));
    ASSERT_TRUE(test::WaitFor([&] { return store.ResultsLoaded != 0; }, 60000))
        << answers.texts.join('\n').toStdString();
    windows.Info1->Flush();
    EXPECT_TRUE(windows.Info1->Text().contains("uplastycznione elementy"))
        << windows.Info1->Text().toStdString();

    const int last = windows.OpenResults->Info().Sets;
    ASSERT_GT(last, 0);
    std::vector<float> u;
    ASSERT_TRUE(windows.OpenResults->ReadNodeSet(NodeFamily::Displacements, last, u));
    auto at = [&](const TPoint3D& p, double x) {
        return std::fabs(p.X - x) < 1e-4 && std::fabs(p.Y) < 1e-4 && std::fabs(p.Z) < 1e-4;
    };
    int mid = 0;
    for (int n = 1; n <= store.Counters.NN; ++n)
        if (store.HasMeshRecord(n) && at(store.Mesh(n).Coordinates, L / 2)) mid = n;
    ASSERT_GT(mid, 0);
    const double elastic = 5 * q * std::pow(L, 4) / (384 * E * I);
    EXPECT_GT(std::fabs(u[size_t(mid - 1) * 6 + 1]), elastic);

    // The bending moment at midspan, at the end of the bar that meets it.
    double shown = 0;
    for (int e = 1; e <= store.Counters.NE; ++e) {
        if (!store.HasMeshRecord(e) || store.Mesh(e).Type != 2) continue;
        std::array<float, 144> block{};
        ASSERT_TRUE(windows.OpenResults->ReadElementBlock(last, e, false, block));
        for (int end = 0; end < 2; ++end)
            if (at(store.Mesh(store.Mesh(e).Nodes[size_t(end)]).Coordinates, L / 2))
                shown = std::max({shown, double(std::fabs(block[size_t(18 * end + 4)])),
                                  double(std::fabs(block[size_t(18 * end + 5)]))});
    }
    // (Nodal loads of a mesh of n parts give q L² / 8 (1 - 1 / n²) at most.)
    EXPECT_NEAR(shown, moment, 0.02 * moment);
}
