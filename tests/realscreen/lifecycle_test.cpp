// A model closed after its windows were used, and another one opened: on a
// real screen every window reads and stands as it does when that model is
// the first of a fresh start.

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <map>

#include "core/ui/captions.h"
#include "entry/ui/annotation_windows.h"
#include "entry/ui/dimension_bar.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/line_window.h"
#include "entry/ui/point_window.h"
#include "entry/ui/support2d_window.h"
#include "realscreen/real_screen.h"

using namespace kelta;

namespace {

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
    return {};
}

// The side panel's read-out of the pointer (its coordinates, the object
// under it) follows wherever the pointer is when a window shows: no model
// leaves it, and a closed model's read-out is checked to be gone by itself.
bool PointerReadout(const QString& path) {
    static const QRegularExpression readout(QStringLiteral("/Panel2/Label[123]$|/Panel5/Label[78]$"));
    return readout.match(path).hasMatch();
}

// Every text of every shown window by its place, and where each window of
// its own stands on the screen. The readings that change by themselves (the
// free memory, the start picture and its calendar) are left out.
std::map<QString, QString> Reading() {
    std::map<QString, QString> out;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || qobject_cast<QMenu*>(top)) continue;
        QList<QWidget*> all = top->findChildren<QWidget*>();
        all.prepend(top);
        for (QWidget* w : all) {
            // An empty label reads as no label.
            auto* label = qobject_cast<QLabel*>(w);
            if (!w->isVisible() || (label && label->text().isEmpty())) continue;
            const QString path = PathOf(w);
            if (path.contains(QLatin1String("Label74")) || path.contains(QLatin1String("Calendar1")) ||
                path.contains(QLatin1String("Image1")) || PointerReadout(path))
                continue;
            QString key = path;
            for (int n = 2; out.count(key); ++n)
                key = path + QStringLiteral("#%1").arg(n);
            QString value = TextOf(w);
            if (IsOwnWindow(w)) {
                // A window by its frame's place and its own size: whether
                // the window manager has reported the title bar's height
                // yet depends on when it framed the window.
                const QRect r = w->isWindow() ? QRect(w->frameGeometry().topLeft(), w->size())
                                              : QRect(w->mapToGlobal(QPoint()), w->size());
                value += QStringLiteral(" @%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            }
            out[key] = value;
        }
    }
    return out;
}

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

} // namespace

TEST(RealScreenLifecycle, AClosedModelLeavesEveryWindowAsAtAFreshStart) {
    KELTA_REAL_SCREEN_OR_SKIP();
    std::map<QString, QString> fresh;
    QTemporaryDir models;
    const QString a = models.filePath(QStringLiteral("a.klt")), b = models.filePath(QStringLiteral("b.klt"));
    ASSERT_TRUE(test::WriteSchemeFrame(a));
    ASSERT_TRUE(test::WriteSchemeFrame(b));
    {
        // The fresh start's picture not yet taken turns with the calendar
        // (a warm process opens its first model within the first second).
        test::RealProgram p;
        p.f1.Timer1->stop();
        p.Open(b);
        fresh = Reading();
    }
    test::RealProgram p;
    p.Open(a);
    TForm2& f2 = p.f2;
    EntryWindows& entry = *p.windows.Entry;
    // The view turned, a point typed and added, a line left unfinished, the
    // distance bar and the quick 2D window on a line, the mesh made.
    QLineEdit* angle = f2.AngleBoxes().Edit[0];
    angle->clear();
    QTest::keyClicks(angle, QStringLiteral("30"));
    QTest::keyClick(angle, Qt::Key_Return);
    p.Click(Ribbon::DodajPunkt);
    TForm4& points = *entry.Form4;
    for (int k : {0, 1}) {
        points.Edit[k]->clear();
        QTest::keyClicks(points.Edit[k], QStringLiteral("7"));
    }
    QTest::mouseClick(points.BitBtn1, Qt::LeftButton);
    p.Click(Ribbon::DodajLinie);
    TForm8& lines = *entry.Form8;
    lines.SpinEdit1->clear();
    QTest::keyClicks(lines.SpinEdit1, QStringLiteral("2"));
    p.Click(Ribbon::SpeedButton33);
    ASSERT_TRUE(entry.Annot->UnitWymiary->isVisible());
    entry.SetSupport2DTag(7);
    entry.Annot->ShowSupport2D();
    // The main window's calendar shown in the picture's place, then the
    // picture again, as its one-second watch does.
    p.windows.Timer1Timer();
    test::Settled();
    p.windows.Timer1Timer();
    p.Click(Ribbon::SpeedButton6); // "Gen. MES"
    // The results, the superposition page and the return to the model.
    p.LoadResults();
    p.Click(Ribbon::SpeedButton121);
    p.Click(Ribbon::SpeedButton100); // "Model"

    // "Zamknij" of the page "Model", the save question answered No.
    p.Click(Ribbon::SpeedButton61);
    ASSERT_FALSE(f2.isVisible());
    p.Open(b);
    test::Shot(QStringLiteral("reopened"));
    const QStringList differences = Differences(fresh, Reading());
    EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();
}
