// A portal frame drawn in the running program with keys and clicks on the
// entry windows, meshed with "Gen. MES" and written as the solver input;
// the file's nodes and bars are checked against the frame worked out here
// from the points typed and the lines' division counts.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "app_fixture.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/line_window.h"
#include "entry/ui/point_window.h"
#include "register/ui/material_window.h"
#include "register/ui/section_window.h"

using namespace kelta;

namespace {

// Answers by what is asked: the crossing offer Yes, the material and section
// questions OK, anything else No.
struct Answers : SilentMessagePresenter {
    QStringList texts;
    int32_t ShowMessage(MessageKind, const QString&, const QString& text, MessageButtons, int) override {
        texts << text;
        if (text.contains("przecina")) return mrYes;
        if (text.startsWith("Nie podano")) return mrOk;
        return mrNo;
    }
};

using Key = std::pair<long, long>; // a coordinate pair in tenths of a millimetre

Key KeyOf(double x, double y) {
    return {std::lround(x * 10000), std::lround(y * 10000)};
}

struct Bar {
    Key a, b;
    bool operator<(const Bar& o) const { return std::tie(a, b) < std::tie(o.a, o.b); }
    bool operator==(const Bar&) const = default;
};

Bar Ordered(Key a, Key b) {
    return a < b ? Bar{a, b} : Bar{b, a};
}

void Type(QWidget* w, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    if (auto* s = qobject_cast<QSpinBox*>(w)) s->clear();
    QTest::keyClicks(w, text);
}

} // namespace

TEST(EntryPortal, FrameDrawnWithKeysAndClicksIsMeshedAndWritten) {
    test::App();
    ToolWindow::SlideMs = 0;
    ModelStore store;
    ApplicationWindows windows{store, {}};
    windows.Form1->Timer2->stop();
    Answers answers;
    windows.Links.Install(answers);
    QTemporaryDir dir;
    const QString model = dir.filePath("Rama.klt");
    store.ModelFileName = model;
    windows.Form2->SetModelCaption(model);
    store.Settings.ModelLoaded = 1;
    store.Settings.ModelView = 1;
    store.Register.GroupName(0) = QStringLiteral("ALL");
    windows.Form2->ShowModelWindow();

    // Points: five typed, one picked.
    auto* openPoints = windows.Form2->RibbonControl<QToolButton>(Ribbon::DodajPunkt);
    ASSERT_TRUE(openPoints);
    QTest::mouseClick(openPoints, Qt::LeftButton);
    TForm4& points = *windows.Entry->Form4;
    ASSERT_EQ(points.Tag, 1);
    points.CheckBox2->setChecked(true);
    const double typed[][2] = {{0, 0}, {0, 3}, {6, 3}, {-1, 1}, {1, 2}};
    for (const auto& p : typed) {
        Type(points.Edit[0], QString::number(p[0]));
        Type(points.Edit[1], QString::number(p[1]));
        QTest::mouseClick(points.BitBtn1, Qt::LeftButton);
    }
    windows.Entry->SetPointTexts("6,0000", "0,0000", "0,0000");
    windows.Entry->DodajWezly(store);
    ASSERT_EQ(store.Header.N, 6);

    // Lines: three BEAM-3D members, their material and section made with "+".
    QTest::mouseClick(windows.Form2->RibbonControl<QToolButton>(Ribbon::DodajLinie), Qt::LeftButton);
    TForm8& lines = *windows.Entry->Form8;
    ASSERT_EQ(lines.Tag, 1);
    EXPECT_EQ(points.Tag, 0);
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
    ASSERT_GT(lines.ComboBox3->currentIndex(), 0);
    QTimer::singleShot(0, windows.Przekroj.get(), [&] { windows.Przekroj->Button2Click(); });
    QTest::mouseClick(lines.SpeedButton4, Qt::LeftButton);
    ASSERT_GT(lines.ComboBox4->currentIndex(), 0);
    for (auto [a, b] : {std::pair{1, 2}, std::pair{2, 3}, std::pair{6, 3}}) {
        Type(lines.SpinEdit1, QString::number(a));
        Type(lines.SpinEdit2, QString::number(b));
        QTest::mouseClick(lines.BitBtn1, Qt::LeftButton);
    }
    // A brace across the left column, divided with it.
    Type(lines.SpinEdit1, "4");
    Type(lines.SpinEdit2, "5");
    QTest::mouseClick(lines.BitBtn1, Qt::LeftButton);
    ASSERT_EQ(answers.texts.filter("przecina").size(), 1);

    // The frame worked out from the straight parts and their counts.
    std::set<Key> nodes;
    std::set<Bar> bars;
    int parts = 0;
    for (int i = 1; i <= store.Header.N; ++i) {
        const ModelObject& o = store.Obj(i);
        if (o.Kind != KindLine || o.Len(2) != 1 || o.Len(1) != 2) continue;
        ++parts;
        EXPECT_EQ(o.ElementType, 2);
        const TPoint3D A = store.Obj(o.Ref(1, 1)).Point, B = store.Obj(o.Ref(1, 2)).Point;
        const int n = o.Divisions;
        Key last = KeyOf(A.X, A.Y);
        nodes.insert(last);
        for (int k = 1; k <= n; ++k) {
            const double f = double(k) / n;
            const Key next = KeyOf(A.X + (B.X - A.X) * f, A.Y + (B.Y - A.Y) * f);
            nodes.insert(next);
            bars.insert(Ordered(last, next));
            last = next;
        }
    }
    EXPECT_EQ(parts, 6); // two halves of the left column and of the brace, the right column, the beam
    // The counts: 3 m, 6 m and a 2.24 m brace at 0.2 m; halves share them out.
    EXPECT_EQ(bars.size(), size_t(15 + 15 + 30 + 11));

    // "Gen. MES", then the solver input.
    QTest::mouseClick(windows.Form2->ModelCommands().Mesh, Qt::LeftButton);
    ASSERT_EQ(store.MeshErrorFlag, 0);
    ASSERT_TRUE(windows.Links.Get<ComputeCommands>().EksportToKelta(store));
    QFile file(dir.filePath("Rama.ZIV"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList text = QString::fromLatin1(file.readAll()).split("\r\n");
    const QStringList counts = text.value(1).split(' ', Qt::SkipEmptyParts);
    const int fileNodes = counts.value(0).toInt();
    std::map<int, Key> nodeAt;
    for (int k = 0; k < fileNodes; ++k) {
        const QStringList f = text.value(2 + k).split(' ', Qt::SkipEmptyParts);
        nodeAt[f.value(0).toInt()] = KeyOf(f.value(7).toDouble(), f.value(8).toDouble());
    }
    std::set<Bar> written;
    std::map<Key, int> barsAtNode;
    for (const QString& line : text) {
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        if (f.size() < 9 || !f.back().contains('#') || f.value(1).toInt() != 2) continue;
        const Key a = nodeAt.at(f.value(5).toInt()), b = nodeAt.at(f.value(6).toInt());
        written.insert(Ordered(a, b));
        ++barsAtNode[a];
        ++barsAtNode[b];
    }
    EXPECT_EQ(written, bars);
    std::set<Key> used;
    for (const Bar& b : written)
        used.insert(b.a), used.insert(b.b);
    EXPECT_EQ(used, nodes);
    // One node where the brace crosses the column, shared by four bars.
    EXPECT_EQ(barsAtNode[KeyOf(0, 1.5)], 4);
}
