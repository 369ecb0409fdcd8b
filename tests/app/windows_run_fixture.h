#pragma once
// The program with its windows and the computation module built beside it,
// driven as a user drives it: points and lines typed into the entry
// windows, register entries, attaches with the command window, quick
// supports, the analysis dialog and "Oblicz".

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <array>
#include <cmath>
#include <vector>

#include "analysis/binary_results.h"
#include "analysis/module_run.h"
#include "analysis/ui/analysis_bridge.h"
#include "analysis/ui/analysis_dialog.h"
#include "app_fixture.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "core/ui/options_dialog.h"
#include "editor/ui/model_window.h"
#include "entry/ui/annotation_windows.h"
#include "entry/ui/command_window.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/line_window.h"
#include "entry/ui/point_window.h"
#include "entry/ui/support2d_window.h"
#include "register/ui/register_window.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

namespace kelta::test {

// A file's bytes (empty when it cannot be read), and a file written whole.
inline QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
inline bool PutFileBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A model file's model: its bytes without the header's language (the
// interface's) and the view's record that every fit of the view sets (the
// visible extent and the fitted scale, words 13 to 19; the eye distance and
// the symbols' scale, words 22 and 23).
inline QByteArray SavedModelPart(QByteArray file) {
    for (int word : {6, 13, 14, 15, 16, 17, 18, 19, 22, 23})
        if (file.size() >= 4 * (word + 1)) file.replace(4 * word, 4, QByteArray(4, '\0'));
    return file;
}

// Questions (save before computing) are answered Yes, messages OK; the
// texts are kept.
struct Answers : SilentMessagePresenter {
    QStringList texts;
    int32_t ShowMessage(MessageKind, const QString&, const QString& text, MessageButtons b, int) override {
        texts << text;
        return (b & (mbYes | mbNo)) ? mrYes : mrOk;
    }
};

// The run's parameter file sits in a home of the test's own (ctest runs
// tests side by side).
struct OwnHome {
    OwnHome() : before(qgetenv("HOME")) { qputenv("HOME", home.path().toUtf8()); }
    ~OwnHome() { qputenv("HOME", before); }
    QTemporaryDir home;
    QByteArray before;
};

inline int Entry(ModelStore& s, uint8_t group, uint8_t kind, std::initializer_list<const char*> cells) {
    const int n = ++s.Register.Count;
    RegisterEntry& e = s.Register.Entry(n);
    e.Group = group;
    e.Kind = kind;
    int k = 0;
    for (const char* c : cells)
        e.Cells[size_t(k++)] = QString::fromUtf8(c);
    return n;
}

inline void Type(QWidget* w, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    if (auto* s = qobject_cast<QSpinBox*>(w)) s->clear();
    QTest::keyClicks(w, text);
}

inline void ClickCentre(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

constexpr double E = 210e6; // kPa

struct AppFirst {
    AppFirst() { test::App(); }
};

struct Program : AppFirst, OwnHome {
    ModelStore store;
    ApplicationWindows windows{store, {}};
    Answers answers;
    QTemporaryDir dir;
    QString model;
    DrawingArea* area = nullptr;

    explicit Program(const char* name) {
        ToolWindow::SlideMs = 0;
        windows.Form1->Timer2->stop();
        windows.Links.Install(answers);
        windows.ModuleFolder = QStringLiteral(KELTA_BINARY_DIR);
        model = dir.filePath(QString::fromLatin1(name) + ".klt");
        store.ModelFileName = model;
        windows.Form2->SetModelCaption(model);
        // The new model's name, as typed into the save dialog that "Oblicz" opens.
        windows.Form2->AskSaveName = [this] { return model; };
        store.Settings.ModelLoaded = 1;
        store.Settings.ModelView = 1;
        store.Register.GroupName(0) = QStringLiteral("ALL");
    }
    ~Program() {
        if (windows.Run->Running()) windows.Run->Abandon();
        windows.PagesDlg->hide();
        windows.Form19->hide();
        windows.Form2->hide();
        windows.Form1->hide();
    }
    static bool ModuleBuilt() {
        return QFileInfo(ModuleProgramPath(QStringLiteral(KELTA_BINARY_DIR))).isExecutable();
    }

    void Show() {
        windows.Form2->ShowModelWindow();
        area = windows.View->Area;
    }
    void Points(std::initializer_list<std::pair<double, double>> xy) {
        QTest::mouseClick(windows.Form2->RibbonControl<QToolButton>(Ribbon::DodajPunkt), Qt::LeftButton);
        TForm4& points = *windows.Entry->Form4;
        for (auto [x, y] : xy) {
            Type(points.Edit[0], QString::number(x).replace('.', ','));
            Type(points.Edit[1], QString::number(y).replace('.', ','));
            QTest::mouseClick(points.BitBtn1, Qt::LeftButton);
        }
        QTest::mouseClick(points.CloseLabel, Qt::LeftButton);
    }
    // Straight lines of the type "truss" or "beam", each divided by hand
    // into `parts`, with the material and section named.
    void Lines(std::initializer_list<std::pair<int, int>> ends, bool truss, int parts, const char* material,
               const char* section) {
        QTest::mouseClick(windows.Form2->RibbonControl<QToolButton>(Ribbon::DodajLinie), Qt::LeftButton);
        TForm8& lines = *windows.Entry->Form8;
        QTest::mouseClick(truss ? lines.SpeedButton5 : lines.SpeedButton6, Qt::LeftButton);
        ClickCentre(lines.Manual);
        Type(lines.SpinEdit3, QString::number(parts));
        lines.ComboBox3->setCurrentIndex(lines.ComboBox3->findText(material));
        lines.ComboBox4->setCurrentIndex(lines.ComboBox4->findText(section));
        for (auto [a, b] : ends) {
            Type(lines.SpinEdit1, QString::number(a));
            Type(lines.SpinEdit2, QString::number(b));
            QTest::mouseClick(lines.BitBtn1, Qt::LeftButton);
        }
        QTest::mouseClick(lines.CloseLabel, Qt::LeftButton);
    }
    // A new entry of the kind named in the register's tree: "Rejestr",
    // the kind picked under its group, "Dodaj", "Zastosuj", "Zamknij".
    void RegisterEntryOfKind(const QString& group, const QString& kind) {
        QTest::mouseClick(windows.Form2->ModelCommands().Register, Qt::LeftButton);
        TForm12& reg = *windows.Form12;
        ASSERT_TRUE(reg.isVisible());
        QTreeWidget* tree = reg.TreeView;
        const QList<QTreeWidgetItem*> groups = tree->findItems(group, Qt::MatchExactly);
        ASSERT_EQ(groups.size(), 1) << group.toStdString();
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(groups[0]).center());
        QTreeWidgetItem* item = nullptr;
        for (int i = 0; i < groups[0]->childCount(); ++i)
            if (groups[0]->child(i)->text(0) == kind) item = groups[0]->child(i);
        ASSERT_TRUE(item) << kind.toStdString();
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        const int before = store.Register.Count;
        QTest::mouseClick(reg.BitBtn1, Qt::LeftButton); // "Dodaj"
        QTest::mouseClick(reg.BitBtn2, Qt::LeftButton); // "Zastosuj"
        QTest::mouseClick(reg.BitBtn4, Qt::LeftButton); // "Zamknij"
        ASSERT_EQ(store.Register.Count, before + 1) << answers.texts.join('|').toStdString();
        EXPECT_FALSE(reg.isVisible());
    }

    // "Rejestr" opened and closed with "Zamknij": the register's check names
    // every scheme its loads use and sets the model window's scheme spin.
    void OpenAndCloseRegister() {
        QTest::mouseClick(windows.Form2->ModelCommands().Register, Qt::LeftButton);
        ASSERT_TRUE(windows.Form12->isVisible());
        QTest::mouseClick(windows.Form12->BitBtn4, Qt::LeftButton); // "Zamknij"
        EXPECT_FALSE(windows.Form12->isVisible());
    }

    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), area->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &e);
    }
    // The objects of one kind picked with the command window's filter and a
    // box over the whole view.
    void SelectAll(int filter) {
        TForm7& commands = *windows.Entry->Form7;
        ClickCentre(commands.RadioGroup1->button(filter));
        windows.Form2->FitAndRepaint();
        DragBox(area, QPoint(2, 2), QPoint(area->width() - 3, area->height() - 3));
    }
    // One point clicked in the Select mode, with the points' filter.
    void SelectPoint(int object) {
        TForm7& commands = *windows.Entry->Form7;
        ClickCentre(commands.RadioGroup1->button(1));
        windows.Form2->FitAndRepaint();
        QPoint at;
        windows.View->View.XYZ(store.Obj(object).Point, at);
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    // The attach panel's group button, the entry by name, "Przydziel".
    void Attach(QPushButton* group, const QString& entry) {
        TForm7& commands = *windows.Entry->Form7;
        QTest::mouseClick(group, Qt::LeftButton);
        const int at = commands.EntryList->findText(entry);
        ASSERT_GT(at, 0) << entry.toStdString();
        commands.EntryList->setCurrentIndex(at);
        QTest::mouseClick(commands.BitBtn2, Qt::LeftButton);
    }
    // A support of the quick 2D supports window on a point picked in the
    // view: its picture button (1 pinned, 3 clamped).
    void QuickSupport(int object, int button) {
        SelectPoint(object);
        windows.Entry->SetSupport2DTag(object);
        windows.Entry->Annot->ShowSupport2D();
        TSupport2D& s2d = *windows.Entry->Annot->Support2D;
        QTest::mouseClick(s2d.BitBtn[button], Qt::LeftButton);
        QTest::mouseClick(s2d.CloseButton, Qt::LeftButton);
    }
    // The model window's scheme spin box turned up or down to the scheme.
    void PickScheme(int scheme) {
        QSpinBox* spin = windows.Form2->Side().Scheme;
        spin->setFocus();
        for (int k = 0; k < 5 && spin->value() != scheme; ++k)
            QTest::keyClick(spin, spin->value() < scheme ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_EQ(spin->value(), scheme);
    }
    void OpenAttachCommand() {
        QTest::mouseClick(windows.Form2->RibbonControl<QToolButton>(Ribbon::SpeedButton69), Qt::LeftButton);
        ASSERT_EQ(windows.Entry->Form7->Command(), 9);
    }

    // The model at `path` opened from the main window as a user opens it,
    // and the model window back on its model.
    testing::AssertionResult OpenFromMenu(const QString& path) {
        windows.Form1->AskModelFile = [path] { return path; };
        windows.Form1->Open1->trigger();
        if (!test::WaitFor(
                [&] { return store.Header.N > 0 && windows.Form2->isVisible() && !store.ResultsLoaded; }))
            return testing::AssertionFailure()
                   << "the model did not open: " << answers.texts.join('\n').toStdString();
        area = windows.View->Area;
        return testing::AssertionSuccess();
    }

    // "Analiza" > "Obliczenia", "STATYKA NIELINIOWA" with its steps, the
    // "Parametry NL" page (Newton-Raphson, " STOP" as asked), "OK", the
    // dialog closed; then "Oblicz" of the model window, and the run awaited.
    void ComputeNonlinear(int steps, int every, bool stop) {
        // Saved and opened again from the main window.
        ASSERT_TRUE(windows.Form2->SaveModel());
        windows.Form1->AskModelFile = [this] { return model; };
        windows.Form1->Open1->trigger();
        ASSERT_TRUE(test::WaitFor([this] { return store.Header.N > 0 && windows.Form2->isVisible(); }));
        windows.Form1->Obliczenia->trigger();
        TForm19& d = *windows.Form19;
        ASSERT_TRUE(d.isVisible());
        QTest::mouseClick(d.KindButtons[1], Qt::LeftButton);
        ASSERT_EQ(d.Kind(), NonlinearStatics);
        Type(d.SpinEdit11, QString::number(steps));
        Type(d.SpinEdit6, QString::number(every));
        QTest::mouseClick(d.Button1, Qt::LeftButton); // "Parametry NL"
        TPagesDlg& options = *windows.PagesDlg;
        ASSERT_TRUE(options.isVisible());
        auto* pages = options.findChild<QTabWidget*>("PageControl1");
        ASSERT_TRUE(pages);
        ASSERT_EQ(pages->currentIndex(), int(TPagesDlg::NonlinearPage));
        QWidget* page = pages->currentWidget();
        auto* newton = page->findChild<QRadioButton*>("RadioGroup7:0");
        auto* stopBox = page->findChild<QCheckBox*>("CheckBox6");
        ASSERT_TRUE(newton && stopBox);
        ClickCentre(newton);
        if (stopBox->isChecked() != stop) ClickCentre(stopBox);
        QTest::mouseClick(options.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        EXPECT_FALSE(options.isVisible());
        QTest::mouseClick(d.BitBtn5, Qt::LeftButton); // "Anuluj": the choices stay
        ASSERT_FALSE(d.isVisible());

        QTest::mouseClick(windows.Form2->ModelCommands().Mesh, Qt::LeftButton); // "Gen. MES"
        ASSERT_EQ(store.MeshErrorFlag, 0);

        windows.Form2->ModelCommands().Compute->click(); // "Oblicz"
        ASSERT_TRUE(test::WaitFor([this] { return !windows.Run->Running(); }, 240000));
    }
    // "Analiza" > "Obliczenia", "STATYKA LINIOWA", the dialog closed with
    // its choice kept; then "Oblicz" of the model window, and the run awaited.
    void ComputeLinear() {
        windows.Form1->Obliczenia->trigger();
        TForm19& d = *windows.Form19;
        ASSERT_TRUE(d.isVisible());
        QTest::mouseClick(d.KindButtons[0], Qt::LeftButton);
        ASSERT_EQ(d.Kind(), LinearStatics);
        QTest::mouseClick(d.BitBtn5, Qt::LeftButton); // "Anuluj": the choice stays
        ASSERT_FALSE(d.isVisible());
        windows.Form2->ModelCommands().Compute->click(); // "Oblicz"
        ASSERT_TRUE(test::WaitFor([this] { return !windows.Run->Running(); }, 240000));
    }
    // The results of the run or command just given loaded within a minute;
    // otherwise the failure names what the user was told.
    testing::AssertionResult AwaitResults() {
        if (test::WaitFor([this] { return store.ResultsLoaded != 0; }, 60000))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "no results loaded: " << answers.texts.join('\n').toStdString();
    }
    // From the results back to the model by the ribbon's "Model": the model
    // window shows the model again.
    testing::AssertionResult BackToModel() {
        auto* back = windows.Form2->RibbonControl<QToolButton>(Ribbon::SpeedButton100);
        if (!back) return testing::AssertionFailure() << "the ribbon has no \"Model\"";
        back->click();
        if (test::WaitFor(
                [this] { return !store.ResultsLoaded && store.Header.N > 0 && windows.Form2->isVisible(); }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "the model did not come back: " << answers.texts.join('\n').toStdString();
    }
    // The six freedom codes of a node in the solver input written last (the
    // node lines follow the run line and the counts line).
    std::vector<int> InputCodes(int node) const {
        QFile f(windows.Analysis->InputName());
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QList<QByteArray> lines = f.readAll().split('\n');
        if (node + 1 >= lines.size()) return {};
        const QList<QByteArray> fields = lines[node + 1].simplified().split(' ');
        if (fields.size() < 7 || fields[0].toInt() != node) return {};
        std::vector<int> codes;
        for (int k = 1; k <= 6; ++k)
            codes.push_back(fields[k].toInt());
        return codes;
    }
    int MeshNodeAt(double x, double y) const {
        for (int n = 1; n <= store.Counters.NN; ++n) {
            const TPoint3D& p = store.Mesh(n).Coordinates;
            if (std::abs(p.X - x) < 1e-4 && std::abs(p.Y - y) < 1e-4 && std::abs(p.Z) < 1e-4) return n;
        }
        return 0;
    }
};

// A cantilever 3 m along X drawn by the entry windows, beams of 4 parts of
// the register's steel "Stal" and tube "Rura"; the register's loads `loads`
// (name, scheme, value, direction) are made before it is drawn.
// A register load: its name, scheme, value and direction.
using LoadCells = std::array<const char*, 4>;

inline void DrawCantilever(Program& p, const std::vector<LoadCells>& loads) {
    ModelStore& store = p.store;
    Entry(store, 1, 1, {"Stal", "210000000", "0,3", "78,5", "7,85", "0,000012", "auto"});
    Entry(store, 2, 2, {"Rura", "0,01", "0", "0", "0,00002", "0,00001", "0,00001"});
    for (const LoadCells& load : loads)
        Entry(store, 3, 1, {load[0], load[1], load[2], load[3]});
    p.Show();
    p.Points({{0, 0}, {3, 0}});
    p.Lines({{1, 2}}, false, 4, "Stal", "Rura");
    ASSERT_EQ(store.Header.N, 3);
}

// The cantilever clamped at its first point, with the tip force "H" of 10
// along Y in scheme 1 attached; the loads `waiting` stay in the register.
inline void TipLoadedCantilever(Program& p, const std::vector<LoadCells>& waiting = {}) {
    std::vector<LoadCells> loads = {{"H", "1", "10", "y"}};
    loads.insert(loads.end(), waiting.begin(), waiting.end());
    DrawCantilever(p, loads);
    p.OpenAndCloseRegister();
    p.PickScheme(1);
    p.QuickSupport(1, 3);
    p.OpenAttachCommand();
    p.SelectPoint(2);
    p.Attach(p.windows.Entry->Form7->BitBtn6, "H");
}

// Two bars of half-span a rising h to the apex, both in large displacements
// (a "Geometryczna" entry), pinned at their feet, the apex loaded by 150
// down in scheme 1, built by the entry windows.
inline void SnapThroughTruss(Program& p, double a, double h) {
    ModelStore& store = p.store;
    Entry(store, 1, 1, {"Stal", "210000000", "0,3", "78,5", "7,85", "0,000012", "auto"});
    Entry(store, 2, 2, {"Pret", "0,001", "0", "0", "0", "0", "0"});
    Entry(store, 3, 1, {"F", "1", "-150", "y"});
    store.Header.SchemeCount = 1;
    p.Show();
    p.Points({{0, 0}, {a, h}, {2 * a, 0}});
    p.Lines({{1, 2}, {3, 2}}, true, 1, "Stal", "Pret");
    p.RegisterEntryOfKind(QString::fromUtf8("Nieliniowość"), "Geometryczna");
    const QString geometry = store.Register.Entry(store.Register.Count).Cells[0];
    p.OpenAttachCommand();
    TForm7& commands = *p.windows.Entry->Form7;
    p.SelectAll(2);
    p.Attach(commands.BitBtn5, geometry);
    p.PickScheme(1);
    for (int point : {1, 3})
        p.QuickSupport(point, 1);
    p.OpenAttachCommand();
    p.SelectPoint(2);
    p.Attach(commands.BitBtn6, "F");
}

} // namespace kelta::test
