// What a closed or replaced model leaves behind: after model A was worked on
// with the tool windows and closed, model B opens in windows that read as
// they read when B is the first model of a fresh start; "Geometria" is only
// offered while a model exists, and the model window opens maximized.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <map>

#include "app_fixture.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/quiet_services.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "entry/ui/annotation_windows.h"
#include "entry/ui/dimension_bar.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/line_window.h"
#include "entry/ui/point_window.h"
#include "entry/ui/support2d_window.h"
#include "frame_model.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

using namespace kelta;

namespace {

// A widget's place among the shown windows: the object names from its
// window down (the class where a widget has no name).
QString PathOf(const QWidget* w) {
    QStringList parts;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        parts.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                                : p->objectName());
        if (p->isWindow()) break;
    }
    return parts.join(QLatin1Char('/'));
}

QString TextOf(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return s->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text() + (b->isCheckable()
                                ? (b->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"))
                                : QString());
    if (w->isWindow()) return w->windowTitle();
    return QStringLiteral("[shown]");
}

// The side panel's read-out of the pointer (its coordinates, the object
// under it) follows wherever the pointer is when a window shows: no model
// leaves it, and a closed model's read-out is checked to be gone by itself.
bool PointerReadout(const QString& path) {
    static const QRegularExpression readout(QStringLiteral("/Panel2/Label[123]$|/Panel5/Label[78]$"));
    return readout.match(path).hasMatch();
}

// Every text of every shown window of the program, by place. The clock-like
// readings (the free memory, the start picture and its calendar) are left
// out: they change by themselves.
std::map<QString, QString> ShownTexts() {
    std::map<QString, QString> out;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || qobject_cast<QMenu*>(top)) continue;
        QList<QWidget*> all = top->findChildren<QWidget*>();
        all.prepend(top);
        for (QWidget* w : all) {
            if (!w->isVisible()) continue;
            const QString path = PathOf(w);
            if (path.contains(QLatin1String("Label74")) || path.contains(QLatin1String("Calendar1")) ||
                path.contains(QLatin1String("Image1")) || PointerReadout(path))
                continue;
            QString key = path;
            for (int n = 2; out.count(key); ++n)
                key = path + QStringLiteral("#%1").arg(n);
            out[key] = TextOf(w);
        }
    }
    return out;
}

// The differences of two readings, one line each.
QStringList Differences(const std::map<QString, QString>& fresh, const std::map<QString, QString>& after) {
    QStringList lines;
    for (const auto& [key, text] : fresh) {
        const auto it = after.find(key);
        if (it == after.end())
            lines << key + QStringLiteral(": \"") + text + QStringLiteral("\" not shown");
        else if (it->second != text)
            lines << key + QStringLiteral(": \"") + it->second + QStringLiteral("\" instead of \"") + text +
                         QStringLiteral("\"");
    }
    for (const auto& [key, text] : after)
        if (!fresh.count(key)) lines << key + QStringLiteral(": \"") + text + QStringLiteral("\" left shown");
    return lines;
}

struct Program {
    ModelStore store;
    ApplicationWindows windows{store, {}};
    test::FakeMessages messages;
    TForm1& f1 = *windows.Form1;
    TForm2& f2 = *windows.Form2;

    Program() {
        f1.Timer2->stop();
        windows.Links.Install(messages);
        f1.show();
    }
    ~Program() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!qobject_cast<QMenu*>(top)) top->hide();
    }
    // "&Otwórz..." of the main window's menu, the file chosen in its dialog.
    void Open(const QString& path) {
        f1.AskModelFile = [path] { return path; };
        f1.Open1->trigger();
        ASSERT_TRUE(test::WaitFor([&] { return f2.isVisible() && store.ModelFileName == path; }));
        ASSERT_TRUE(test::WaitFor([&] { return !windows.View->Area->ScreenImage().isNull(); }));
        QTest::qWait(50);
    }
    QPoint Pixel(TPoint3D p) const {
        QPoint q;
        windows.View->View.XYZ(p, q);
        return q;
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        DrawingArea* area = windows.View->Area;
        QMouseEvent e(type, QPointF(at), area->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &e);
    }
    // "Zamknij" of the page "Model", the save question answered No.
    void Close() {
        messages.answer = mrNo;
        auto* close = f2.RibbonControl<QToolButton>(Ribbon::SpeedButton61);
        ASSERT_TRUE(close);
        QTest::mouseClick(close, Qt::LeftButton);
        ASSERT_FALSE(f2.isVisible());
    }
};

void Type(QWidget* w, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) s->clear();
    QTest::keyClicks(w, text);
}

struct ModelLifecycle : ::testing::Test {
    bool appReady = (test::App(), true);
    QTemporaryDir dir;
    QString a = dir.filePath("a.klt"), b = dir.filePath("b.klt");
    void SetUp() override {
        ToolWindow::SlideMs = 0;
        ASSERT_TRUE(test::WriteFrame(a));
        ASSERT_TRUE(test::WriteFrame(b));
    }
};

TEST_F(ModelLifecycle, TheNextModelOpensInWindowsAsAFreshStartShowsThem) {
    std::map<QString, QString> fresh;
    {
        Program p;
        p.Open(b);
        fresh = ShownTexts();
    }
    Program p;
    p.Open(a);
    TForm2& f2 = p.f2;
    EntryWindows& entry = *p.windows.Entry;
    // The view turned: the side panel's angles and the angle boxes change.
    QLineEdit* angle = f2.AngleBoxes().Edit[0];
    Type(angle, QStringLiteral("30"));
    QTest::keyClick(angle, Qt::Key_Return);
    // The cursor over the drawing area: its coordinates are read out.
    p.Mouse(QEvent::MouseMove, p.Pixel({0, 1.5f, 0}), Qt::NoButton, Qt::NoButton);
    // The point window: a point typed and added.
    QTest::mouseClick(f2.RibbonControl<QToolButton>(Ribbon::DodajPunkt), Qt::LeftButton);
    TForm4& points = *entry.Form4;
    Type(points.Edit[0], QStringLiteral("7"));
    Type(points.Edit[1], QStringLiteral("2"));
    QTest::mouseClick(points.BitBtn1, Qt::LeftButton);
    // The line window: its two points typed, left unfinished.
    QTest::mouseClick(f2.RibbonControl<QToolButton>(Ribbon::DodajLinie), Qt::LeftButton);
    TForm8& lines = *entry.Form8;
    Type(lines.SpinEdit1, QStringLiteral("2"));
    Type(lines.SpinEdit2, QStringLiteral("3"));
    // The distance bar and the quick 2D window on a line.
    QTest::mouseClick(f2.RibbonControl<QToolButton>(Ribbon::SpeedButton33), Qt::LeftButton);
    ASSERT_TRUE(entry.Annot->UnitWymiary->isVisible());
    entry.SetSupport2DTag(5);
    entry.Annot->ShowSupport2D();
    ASSERT_TRUE(entry.Annot->Support2D->isVisible());
    // A nonlinear kind chosen on the ribbon's list by its keys: its group
    // comes to the page "Model".
    QComboBox* kinds = f2.AnalysisParameters().Kind;
    kinds->setFocus();
    QTest::keyClick(kinds, Qt::Key_Down);
    ASSERT_EQ(kinds->currentIndex(), 1);
    // "Gen. MES" and what it shows: "Oblicz" among it.
    QTest::mouseClick(f2.ModelCommands().Mesh, Qt::LeftButton);
    EXPECT_TRUE(f2.ComputeButtonShown());

    p.Close();
    // The pointer's read-out over model A went with it.
    for (QLabel* l : {f2.Side().ReadoutLabels[0], f2.Side().ReadoutLabels[1], f2.Side().ReadoutLabels[2],
                      f2.Side().Kind, f2.Side().Number})
        EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString() << ": " << l->text().toStdString();
    // Nothing of model A stays on the screen but the main window, whose
    // "Geometria" waits for a model again.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != &p.f1 && !qobject_cast<QMenu*>(top))
            ADD_FAILURE() << PathOf(top).toStdString() << " stays shown";
    EXPECT_FALSE(p.f1.SpeedButton2->isVisible());

    p.Open(b);
    const QStringList differences = Differences(fresh, ShownTexts());
    EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(p.f1.SpeedButton2->isVisible());
    // The kind the program started with, and no "Oblicz" before "Gen. MES".
    EXPECT_EQ(kinds->currentIndex(), 0);
    EXPECT_FALSE(f2.ComputeButtonShown());
}

TEST_F(ModelLifecycle, TheModelWindowOpensMaximized) {
    Program p;
    p.Open(a);
    EXPECT_TRUE(p.f2.windowState() & Qt::WindowMaximized);
    p.Close();
    p.Open(b);
    EXPECT_TRUE(p.f2.windowState() & Qt::WindowMaximized);
}

} // namespace
