// One bay of a 3D frame drawn in the running program, copied three times
// along X in the copy window, the copies grouped, one bay deleted with its
// named column kept, a material and a section attached with the command
// window, "Gen. MES" and the solver input written: the file's nodes and bars
// are checked against the frame worked out here from the lines' division
// counts.

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <map>
#include <set>

#include "analysis/solver_input.h"
#include "app_fixture.h"
#include "core/modes.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "entry/ui/command_window.h"
#include "entry/ui/copy_window.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/group_list_window.h"
#include "entry/ui/line_window.h"
#include "entry/ui/point_window.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

// Every question is answered No (the named column stays; the model is not
// saved before the mesh), a plain message OK.
struct Answers : SilentMessagePresenter {
    QStringList texts;
    int32_t ShowMessage(MessageKind, const QString&, const QString& text, MessageButtons b, int) override {
        texts << text;
        return (b & (mbYes | mbNo)) ? mrNo : mrOk;
    }
};

int Entry(ModelStore& s, uint8_t group, uint8_t kind, std::initializer_list<const char*> cells) {
    const int n = ++s.Register.Count;
    RegisterEntry& e = s.Register.Entry(n);
    e.Group = group;
    e.Kind = kind;
    int k = 0;
    for (const char* c : cells)
        e.Cells[size_t(k++)] = QString::fromUtf8(c);
    return n;
}

using Key = std::tuple<long, long, long>; // a position in tenths of a millimetre

Key KeyOf(double x, double y, double z) {
    return {std::lround(x * 10000), std::lround(y * 10000), std::lround(z * 10000)};
}

void Type(QWidget* w, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    if (auto* s = qobject_cast<QSpinBox*>(w)) s->clear();
    QTest::keyClicks(w, text);
}

struct Program {
    ModelStore store;
    ApplicationWindows windows{store, {}};
    Answers answers;
    DrawingArea* area = nullptr;

    QPoint Pixel(TPoint3D p) const {
        QPoint q;
        windows.View->View.XYZ(p, q);
        return q;
    }
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers keys) {
        QMouseEvent e(type, QPointF(at), area->mapToGlobal(QPointF(at)), button, held, keys);
        QCoreApplication::sendEvent(area, &e);
    }
    // The view turned by a drag in the Rotate mode, so the columns show.
    void Turn() {
        windows.Form1->UstawTryb(kelta::Rotate);
        const QPoint a(200, 200), b(260, 240);
        Send(QEvent::MouseMove, a, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        Send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        for (int k = 1; k <= 4; ++k)
            Send(QEvent::MouseMove, a + (b - a) * k / 4, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        Send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        windows.Form1->UstawTryb(kelta::Select);
    }
    // A box dragged over the whole view in the Select mode.
    void Box() {
        windows.Form2->FitAndRepaint();
        const QPoint a(2, 2), b(area->width() - 3, area->height() - 3);
        Send(QEvent::MouseMove, a, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        Send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        for (int k = 1; k <= 4; ++k)
            Send(QEvent::MouseMove, a + (b - a) * k / 4, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        Send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    }
    // Clicks on the objects' centres in the Select mode: the first alone,
    // the others with Shift.
    void Select(const std::vector<int>& objects) {
        windows.Form2->FitAndRepaint();
        bool first = true;
        for (int i : objects) {
            const QPoint at = Pixel(store.Obj(i).Point);
            const auto keys = first ? Qt::NoModifier : Qt::ShiftModifier;
            Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, keys);
            Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, keys);
            Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, keys);
            first = false;
        }
    }
    int PointAt(float x, float y, float z) const { return test::PointObjectAt(store, x, y, z); }
    int LineOn(int a, int b) const {
        for (int i = 1; i <= store.Header.N; ++i) {
            const ModelObject& o = store.Obj(i);
            if (o.Kind == KindLine && o.Len(1) == 2 &&
                ((o.Ref(1, 1) == a && o.Ref(1, 2) == b) || (o.Ref(1, 1) == b && o.Ref(1, 2) == a)))
                return i;
        }
        return 0;
    }
    std::vector<int> Objects(uint8_t kind, float x) const {
        std::vector<int> v;
        for (int i = 1; i <= store.Header.N; ++i)
            if (store.Obj(i).Kind == kind && std::abs(store.Obj(i).Point.X - x) < 1e-4f) v.push_back(i);
        return v;
    }
};

} // namespace

TEST(CopiedFrame, ABayCopiedGroupedPartlyDeletedAttachedAndWritten) {
    test::App();
    ToolWindow::SlideMs = 0;
    Program p;
    ModelStore& store = p.store;
    ApplicationWindows& windows = p.windows;
    windows.Form1->Timer2->stop();
    windows.Links.Install(p.answers);
    QTemporaryDir dir;
    const QString model = dir.filePath("Hala.klt");
    store.ModelFileName = model;
    windows.Form2->SetModelCaption(model);
    store.Settings.ModelLoaded = 1;
    store.Settings.ModelView = 1;
    store.Units.Model3D = 1;
    store.Register.GroupName(0) = QStringLiteral("ALL");
    // The register: a steel and a section the bay is drawn with, and the
    // steel and the section attached later.
    Entry(store, 1, 1, {"S235", "210000000", "0,3", "78,5", "7,85", "0,000012"});
    Entry(store, 2, 2, {"IPE200", "0,00285", "0", "0", "1,94e-5", "1,42e-6", "6,98e-8"});
    const int steel = Entry(store, 1, 1, {"S355", "205000000", "0,3", "78,5", "7,85", "0,000012"});
    const int section = Entry(store, 2, 2, {"HEB300", "0,0149", "0", "0", "2,517e-4", "8,56e-5", "1,85e-6"});
    windows.Form2->ShowModelWindow();
    p.area = windows.View->Area;

    // One bay across Y: two columns 3 m high and the beam on them.
    QTest::mouseClick(windows.Form2->RibbonControl<QToolButton>(Ribbon::DodajPunkt), Qt::LeftButton);
    TForm4& points = *windows.Entry->Form4;
    ASSERT_EQ(points.Tag, 1);
    for (auto [y, z] : {std::pair{0, 0}, std::pair{0, 3}, std::pair{4, 3}, std::pair{4, 0}}) {
        Type(points.Edit[0], "0");
        Type(points.Edit[1], QString::number(y));
        Type(points.Edit[2], QString::number(z));
        QTest::mouseClick(points.BitBtn1, Qt::LeftButton);
    }
    ASSERT_EQ(store.Header.N, 4);
    QTest::mouseClick(windows.Form2->RibbonControl<QToolButton>(Ribbon::DodajLinie), Qt::LeftButton);
    TForm8& lines = *windows.Entry->Form8;
    ASSERT_EQ(lines.Tag, 1);
    lines.ComboBox2->setFocus();
    QTest::keyClick(lines.ComboBox2, Qt::Key_Down);
    QTest::keyClick(lines.ComboBox2, Qt::Key_Down);
    ASSERT_EQ(lines.ComboBox2->currentText(), "BEAM-3D");
    lines.ComboBox3->setCurrentIndex(lines.ComboBox3->findText("S235"));
    lines.ComboBox4->setCurrentIndex(lines.ComboBox4->findText("IPE200"));
    for (auto [a, b] : {std::pair{1, 2}, std::pair{2, 3}, std::pair{4, 3}}) {
        Type(lines.SpinEdit1, QString::number(a));
        Type(lines.SpinEdit2, QString::number(b));
        QTest::mouseClick(lines.BitBtn1, Qt::LeftButton);
    }
    ASSERT_EQ(store.Header.N, 7);
    QTest::mouseClick(lines.CloseLabel, Qt::LeftButton);

    // Copied three times 6 m along X.
    QTest::mouseClick(windows.Form2->RibbonControl<QToolButton>(Ribbon::SpeedButton2), Qt::LeftButton);
    TForm6& copy = *windows.Entry->Form6;
    ASSERT_EQ(copy.Tag, 1);
    p.Turn();
    p.Select({5, 6, 7});
    for (int i : {5, 6, 7})
        ASSERT_EQ(store.Obj(i).Selected, 1) << i;
    Type(copy.Edit[0], "6");
    Type(copy.SpinEdit1, "3");
    QTest::mouseClick(copy.BitBtn1, Qt::LeftButton);
    ASSERT_EQ(store.Header.N, 28) << p.answers.texts.join('|').toStdString();

    // The copies' lines grouped as "KOPIE".
    QTest::mouseClick(windows.Form2->RibbonControl<QToolButton>(Ribbon::Grupuj2), Qt::LeftButton);
    TForm7& commands = *windows.Entry->Form7;
    ASSERT_EQ(commands.Command(), 2);
    std::vector<int> copies;
    for (float x : {6.f, 12.f, 18.f})
        for (int i : p.Objects(KindLine, x))
            copies.push_back(i);
    ASSERT_EQ(copies.size(), 9u);
    p.Select(copies);
    Type(commands.ComboBox1->lineEdit(), "KOPIE");
    QTest::mouseClick(commands.BitBtn1, Qt::LeftButton);
    ASSERT_EQ(store.Counters.GroupCount, 1);
    for (int i : copies)
        EXPECT_TRUE(store.Obj(i).Groups.Contains(1)) << i;
    EXPECT_FALSE(store.Obj(5).Groups.Contains(1));
    // The new group is shown alone in its list window; "Wszystkie" shows all.
    TForm5& groupList = *windows.Entry->Form5;
    ASSERT_TRUE(groupList.isVisible());
    QTest::mouseClick(groupList.Button2, Qt::LeftButton);
    ASSERT_TRUE(store.Settings.VisibleGroups.Contains(0));

    // The last bay deleted through its points; its column at y = 0 is named
    // by a force and stays with its points.
    const int named = p.LineOn(p.PointAt(18, 0, 0), p.PointAt(18, 0, 3));
    ASSERT_NE(named, 0);
    const int force = Entry(store, 3, 1, {"P1", "1", "10,0", "x"});
    store.Register.Entry(force).Cells[4] = QString::number(named);
    QTest::mouseClick(windows.Form2->RibbonControl<QToolButton>(Ribbon::SpeedButton9), Qt::LeftButton);
    ASSERT_EQ(commands.Command(), 3);
    Type(commands.ComboBox1->lineEdit(), "ALL");
    p.Select(p.Objects(KindPoint, 18));
    QTest::mouseClick(commands.BitBtn1, Qt::LeftButton);
    ASSERT_EQ(p.answers.texts.filter("występuje").size(), 1);
    EXPECT_NE(p.PointAt(18, 0, 0), 0);
    EXPECT_NE(p.PointAt(18, 0, 3), 0);
    EXPECT_EQ(p.PointAt(18, 4, 3), 0);
    EXPECT_EQ(p.PointAt(18, 4, 0), 0);
    ASSERT_EQ(store.Header.N, 3 * 7 + 3);
    const int column = store.Register.Entry(force).Cells[4].toInt();
    EXPECT_EQ(store.Obj(column).Kind, KindLine);
    EXPECT_FLOAT_EQ(store.Obj(column).Point.X, 18);

    // S355 and HEB300 attached to every line with the attach command.
    std::vector<int> all;
    for (int i = 1; i <= store.Header.N; ++i)
        if (store.Obj(i).Kind == KindLine) all.push_back(i);
    QTest::mouseClick(windows.Form2->RibbonControl<QToolButton>(Ribbon::SpeedButton69), Qt::LeftButton);
    ASSERT_EQ(commands.Command(), 9);
    // Every line, by a box over the whole view with the lines filter.
    for (int k = 0; k < 3 && commands.ComboBox1->currentIndex() != 0; ++k)
        QTest::keyClick(commands.ComboBox1, Qt::Key_Up);
    ASSERT_EQ(commands.ComboBox1->currentText(), "ALL");
    QAbstractButton* linesOnly = commands.RadioGroup1->button(2);
    QTest::mouseClick(linesOnly, Qt::LeftButton, {}, QPoint(8, linesOnly->height() / 2));
    ASSERT_EQ(windows.Form2->EditCommands().ObjectType->currentIndex(), 2);
    p.Box();
    for (int i = 1; i <= store.Header.N; ++i)
        ASSERT_EQ(store.Obj(i).Selected, store.Obj(i).Kind == KindLine ? 1 : 0) << i;
    QTest::mouseClick(commands.BitBtn3, Qt::LeftButton); // "Materiały"
    commands.EntryList->setCurrentIndex(commands.EntryList->findText("S355"));
    QTest::mouseClick(commands.BitBtn2, Qt::LeftButton);
    QTest::mouseClick(commands.BitBtn7, Qt::LeftButton); // "Parametry"
    commands.EntryList->setCurrentIndex(commands.EntryList->findText("HEB300"));
    QTest::mouseClick(commands.BitBtn2, Qt::LeftButton);
    for (int i : all) {
        EXPECT_EQ(store.Obj(i).Section, section) << i;
        EXPECT_TRUE(store.Obj(i).Registers.Contains(steel - 1)) << i;
        EXPECT_FALSE(store.Obj(i).Registers.Contains(0)) << i;
    }

    // The frame worked out from the straight lines and their counts.
    std::set<Key> nodes;
    int bars = 0;
    for (int i : all) {
        const ModelObject& o = store.Obj(i);
        const TPoint3D A = store.Obj(o.Ref(1, 1)).Point, B = store.Obj(o.Ref(1, 2)).Point;
        for (int k = 0; k <= o.Divisions; ++k) {
            const double f = double(k) / o.Divisions;
            nodes.insert(KeyOf(A.X + (B.X - A.X) * f, A.Y + (B.Y - A.Y) * f, A.Z + (B.Z - A.Z) * f));
        }
        bars += o.Divisions;
    }

    // "Gen. MES", then the solver input.
    QTest::mouseClick(windows.Form2->ModelCommands().Mesh, Qt::LeftButton);
    ASSERT_EQ(store.MeshErrorFlag, 0);
    EXPECT_EQ(store.Counters.NE, bars);
    for (int e = 1; e <= store.Counters.NE; ++e) {
        EXPECT_EQ(store.Mesh(e).Section, section) << e;
        EXPECT_EQ(store.Mesh(e).Material, steel) << e;
    }
    ASSERT_TRUE(windows.Links.Get<ComputeCommands>().EksportToKelta(store));
    QFile file(dir.filePath("Hala.ZIV"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList text = QString::fromLatin1(file.readAll()).split("\r\n");
    // The nodes: the frame's, and one orientation node beside each bar.
    const int fileNodes = text.value(1).split(' ', Qt::SkipEmptyParts).value(0).toInt();
    EXPECT_EQ(fileNodes, int(nodes.size()) + bars);
    std::map<int, Key> nodeAt;
    for (int k = 0; k < fileNodes; ++k) {
        const QStringList f = text.value(2 + k).split(' ', Qt::SkipEmptyParts);
        nodeAt[f.value(0).toInt()] = KeyOf(f.value(7).toDouble(), f.value(8).toDouble(), f.value(9).toDouble());
    }
    ASSERT_EQ(int(nodeAt.size()), fileNodes);
    std::set<Key> ends;
    int fileBars = 0;
    for (const QString& line : text) {
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        if (f.size() < 9 || !f.back().contains('#') || f.value(1).toInt() != 2) continue;
        ++fileBars;
        for (int k : {5, 6}) {
            const auto at = nodeAt.find(f.value(k).toInt());
            ASSERT_NE(at, nodeAt.end()) << line.toStdString();
            ends.insert(at->second);
        }
        EXPECT_GT(f.value(3).toInt() & 0xFF, 0) << line.toStdString(); // a material is named
    }
    EXPECT_EQ(ends, nodes);
    EXPECT_EQ(fileBars, bars);
}
