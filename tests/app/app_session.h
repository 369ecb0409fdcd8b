#pragma once
// The set-up the end-to-end tests of the computation module share: the
// program's windows on a model store, a home of the test's own, the answers
// to its questions, and the steps of entering a simply supported beam and
// computing it through the windows as a user does.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "analysis/module_run.h"
#include "analysis/ui/analysis_dialog.h"
#include "app_fixture.h"
#include "core/model_file.h"
#include "core/numbers.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "entry/ui/annotation_windows.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/line_window.h"
#include "entry/ui/point_window.h"
#include "entry/ui/support2d_window.h"
#include "register/ui/material_window.h"
#include "register/ui/section_window.h"

namespace kelta::test {

struct AppFirst {
    AppFirst() { App(); }
};

// The run's parameter file ("AST1.TMP") in a home of the test's own: ctest
// runs tests side by side, and a shared one would be written by one run
// while another's module reads it.
struct OwnHome {
    OwnHome() : before(qgetenv("HOME")) { qputenv("HOME", home.path().toUtf8()); }
    ~OwnHome() { qputenv("HOME", before); }
    QTemporaryDir home;
    QByteArray before;
};

inline QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool ModuleBuilt() {
    return QFileInfo(ModuleProgramPath(QStringLiteral(KELTA_BINARY_DIR))).isExecutable();
}

// Records every message; "Nie podano …" is acknowledged, every question
// answered "No".
struct Answers : SilentMessagePresenter {
    QStringList texts;
    int32_t ShowMessage(MessageKind, const QString&, const QString& text, MessageButtons, int) override {
        texts << text;
        if (text.startsWith("Nie podano")) return mrOk;
        return mrNo;
    }
};

// Types into an edit or a spin box as a user does, replacing its text.
inline void Type(QWidget* w, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    if (auto* s = qobject_cast<QSpinBox*>(w)) s->clear();
    QTest::keyClicks(w, text);
}

inline double Cell(const ModelStore& s, int entry, int cell) {
    return num::ParseComma(s.Register.Entry(entry).Cells[size_t(cell)]).value_or(0);
}

// The program's windows on an empty model "Belka.klt" in a folder of its
// own, the model window shown (the "ALL" group, the model view).
struct NoSlide {
    NoSlide() { ToolWindow::SlideMs = 0; } // tool windows appear at once
};

struct BeamSession : OwnHome, AppFirst, NoSlide {
    BeamSession() {
        windows.Form1->Timer2->stop();
        windows.Links.Install(answers);
        windows.ModuleFolder = QStringLiteral(KELTA_BINARY_DIR);
        model = dir.filePath("Belka.klt");
        store.ModelFileName = model;
        windows.Form2->SetModelCaption(model);
        store.Settings.ModelLoaded = 1;
        store.Settings.ModelView = 1;
        store.Register.GroupName(0) = QStringLiteral("ALL");
        windows.Form2->ShowModelWindow();
    }

    // The points (0, 0) and (L, 0) by the point window and the BEAM-3D line
    // between them by the line window (divided in 1 part, its material the
    // fifth of the material window's list); section: what the section window
    // does when it opens (e.g. type a section and press OK). The beam is
    // object 3.
    template <class F> void EnterBeam(double L, F section) {
        QTest::mouseClick(windows.Form2->RibbonControl<QToolButton>(Ribbon::DodajPunkt), Qt::LeftButton);
        TForm4& points = *windows.Entry->Form4;
        for (double x : {0.0, L}) {
            Type(points.Edit[0], QString::number(x));
            Type(points.Edit[1], QStringLiteral("0"));
            QTest::mouseClick(points.BitBtn1, Qt::LeftButton);
        }
        ASSERT_EQ(store.Header.N, 2);
        QTest::mouseClick(windows.Form2->RibbonControl<QToolButton>(Ribbon::DodajLinie), Qt::LeftButton);
        TForm8& lines = *windows.Entry->Form8;
        lines.ComboBox2->setFocus();
        QTest::keyClick(lines.ComboBox2, Qt::Key_Down);
        QTest::keyClick(lines.ComboBox2, Qt::Key_Down);
        ASSERT_EQ(lines.ComboBox2->currentText(), "BEAM-3D");
        QTimer::singleShot(0, windows.Beton.get(), [this] {
            windows.Beton->ComboBox[8]->setCurrentIndex(4);
            windows.Beton->ComboBoxChange(8);
            QTest::mouseClick(windows.Beton->BitBtn2, Qt::LeftButton);
        });
        QTest::mouseClick(lines.SpeedButton3, Qt::LeftButton);
        QTimer::singleShot(0, windows.Przekroj.get(), section);
        QTest::mouseClick(lines.SpeedButton4, Qt::LeftButton);
        Type(lines.SpinEdit1, "1");
        Type(lines.SpinEdit2, "2");
        QTest::mouseClick(lines.BitBtn1, Qt::LeftButton);
        ASSERT_EQ(store.Header.N, 3);
        ASSERT_GT(store.Obj(Beam).Material, 0);
        ASSERT_GT(store.Obj(Beam).Section, 0);
    }

    // A load scheme of permanent loads, shown in the model window.
    void ShowPermanentScheme() {
        RegisterEntry& scheme = store.Register.Entry(++store.Register.Count);
        scheme.Group = 3;
        scheme.Kind = 9;
        scheme.Cells[0] = QString::fromUtf8("Ciężar");
        scheme.Cells[1] = QStringLiteral("1");
        scheme.Cells[2] = QString::fromUtf8("Stałe");
        TForm2& w = *windows.Form2;
        w.OdtworzComboBox12();
        w.Side().Scheme->setRange(1, 1);
        w.Side().Scheme->setValue(1);
        w.SchemeBar().Schemes->setCurrentIndex(1);
    }

    // The quick 2D window: a pin at the left end, a roller at the right, the
    // distributed load q on the beam ("y" negative at the first click),
    // typed as text (e.g. "10,0").
    void SupportAndLoad(const QString& q) {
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
        open(Beam);
        Type(s2d.Edit2, q);
        QTest::mouseClick(s2d.BitBtn[13], Qt::LeftButton);
        QTest::mouseClick(s2d.CloseButton, Qt::LeftButton);
    }

    // Saves the model, "Gen. MES", the solver input, the kind's button in the
    // analysis dialog, the files, "Oblicz"; waits for the module and for the
    // results to load.
    void Compute(QToolButton* kind) {
        ASSERT_TRUE(ZapiszDane(store, model, windows.Links).Ok);
        QTest::mouseClick(windows.Form2->ModelCommands().Mesh, Qt::LeftButton);
        ASSERT_EQ(store.MeshErrorFlag, 0);
        ASSERT_TRUE(windows.Links.Get<ComputeCommands>().EksportToKelta(store));
        TForm19& d = *windows.Form19;
        QTest::mouseClick(kind, Qt::LeftButton);
        d.Edit1->setText(dir.filePath("Belka.ZIV"));
        d.Edit2->setText(dir.filePath("Belka.WYN"));
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return !windows.Run->Running(); }, 240000));
        ASSERT_TRUE(WaitFor([&] { return store.ResultsLoaded != 0; }, 60000))
            << answers.texts.join('\n').toStdString();
    }

    static constexpr int Beam = 3;
    ModelStore store;
    ApplicationWindows windows{store, {}};
    Answers answers;
    QTemporaryDir dir;
    QString model;
};

// The program's windows with the computation module built beside it and
// the model "rama.klt" (one point) in a folder of its own, where the tests
// put the solver input "rama.ZIV" and the module writes "rama.WYN".
struct FrameRunSession : OwnHome, AppFirst {
    FrameRunSession() {
        windows.Form1->Timer2->stop();
        windows.Links.Install(messages);
        windows.ModuleFolder = QStringLiteral(KELTA_BINARY_DIR);
        input = dir.filePath("rama.ZIV");
        output = dir.filePath("rama.WYN");
        EXPECT_TRUE(WriteModel(dir.filePath("rama.klt")));
    }
    ~FrameRunSession() {
        if (windows.Run->Running()) windows.Run->Abandon();
    }
    // Picks the kind by its button and the files, and presses "Oblicz".
    bool Compute(int kind, const QString& in, const QString& out) {
        TForm19& d = *windows.Form19;
        QTest::mouseClick(d.KindButtons[size_t(kind)], Qt::LeftButton);
        d.Edit1->setText(in);
        d.Edit2->setText(out);
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        return WaitFor([this] { return !windows.Run->Running(); }, 240000);
    }

    ModelStore store;
    ApplicationWindows windows{store, {}};
    FakeMessages messages;
    QTemporaryDir dir;
    QString input, output;
};

} // namespace kelta::test
