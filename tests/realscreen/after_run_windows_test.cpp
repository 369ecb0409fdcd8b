// The windows a user reaches once results are shown, opened by clicks on a
// real screen with its window manager, in both languages: the scheme
// calculator's pages and what their "Oblicz" opens (the envelope's scheme
// chooser), and the design report page from the context menu of a bar. Each
// keeps its whole frame, title bar included, within the screen's work area,
// and its texts whole and in the language.

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "realscreen/real_screen.h"
#include "results/ui/report_window.h"
#include "results/ui/scheme_calculator_window.h"
#include "results/ui/scheme_chooser_window.h"

using namespace kelta;

namespace {

template <class Window> Window* Shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<Window*>(w); c && c->isVisible()) return c;
    return nullptr;
}

struct AfterRun : test::RealProgram {
    uint8_t language = 0;
    QStringList faults;

    void Check(const QWidget* w, const QString& when) {
        ASSERT_TRUE(w);
        test::Shot(QStringLiteral("%1-%2").arg(when, language ? "en" : "pl"));
        for (const QString& f : test::WindowFaults(w, language))
            faults << QStringLiteral("%1 %2 (%3): %4")
                          .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), when, f);
    }
    void Press(QAbstractButton* b) {
        ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        test::Settled();
    }
    // A page of the scheme calculator from its ribbon button: the window
    // checked, every scheme ticked, the page computed, and the windows
    // shown after it checked.
    void ComputePage(const char* button, QPushButton* TOblicz::*all, QPushButton* TOblicz::*run) {
        SCOPED_TRACE(button);
        Click(button);
        TOblicz* calc = Shown<TOblicz>();
        ASSERT_TRUE(calc);
        Check(calc, QString::fromLatin1(button));
        Press(calc->*all);
        answers.texts.clear();
        Press(calc->*run);
        EXPECT_EQ(answers.texts, QStringList()) << "the page was refused";
        for (QWidget* w : test::ShownWindows())
            if (w != &f1 && w != &f2) Check(w, QString::fromLatin1(button) + QStringLiteral("-computed"));
        if (auto* chooser = Shown<TObwiednia>()) chooser->BitBtn2Click(); // "&Anuluj"
        if (TOblicz* open = Shown<TOblicz>()) open->OKBtnClick();
        test::Settled();
    }
    QPoint Pixel(const TPoint3D& p) const {
        QPoint at;
        windows.View->View.XYZ(p, at);
        return at;
    }
    // The truss bar whose drawn centre lies farthest from every node: the
    // pointer there picks the bar, not a node.
    int TrussClearOfNodes() const {
        int best = 0;
        int farthest = -1;
        for (int e = 1; e <= store.Counters.NE; ++e) {
            if (store.Mesh(e).Type != 1) continue;
            const QPoint c = Pixel(store.Mesh(e).DrawnCentre);
            int nearest = INT_MAX;
            for (int n = 1; n <= store.Counters.NN; ++n)
                nearest = std::min(nearest, (Pixel(store.Mesh(n).Coordinates) - c).manhattanLength());
            if (nearest > farthest) {
                farthest = nearest;
                best = e;
            }
        }
        return best;
    }
    // The context menu at a point of the drawing: the pointer there and the
    // right button.
    QMenu* ContextMenuAt(QPoint at) {
        QWidget* area = f2.DrawingArea();
        test::PointerTo(area, at);
        QTest::mouseMove(area, at);
        QTest::mouseClick(area, Qt::RightButton, {}, at);
        QMenu* menu = f2.PopupMenu1;
        return test::WaitFor([&] { return menu->isVisible(); }, test::EventDeadline) ? menu : nullptr;
    }
    // The pointer on a bar's drawn centre, the right button, and the
    // context menu's items clicked in turn down to the steel check. The
    // label an earlier check pinned there is deleted from its own menu
    // first.
    void SteelCheckOfABar() {
        const int e = TrussClearOfNodes();
        ASSERT_GT(e, 0);
        const QPoint at = Pixel(store.Mesh(e).DrawnCentre);
        QMenu* menu = ContextMenuAt(at);
        ASSERT_TRUE(menu) << "no context menu on bar " << e;
        if (QAction* label = f2.ContextAction(QStringLiteral("Kasuj2")); label->isVisible()) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(label).center());
            test::Settled();
            menu = ContextMenuAt(at);
            ASSERT_TRUE(menu) << "no context menu on bar " << e;
        }
        for (const char* item : {"Project1", "EC31", "Prtkratownicyklasycznejciskanyrozciganyosiowo1"}) {
            QAction* a = f2.ContextAction(QString::fromLatin1(item));
            ASSERT_TRUE(a && a->isVisible()) << item;
            ASSERT_TRUE(test::WaitFor([&] { return menu->isVisible(); }, test::EventDeadline)) << item;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            if (a->menu()) {
                menu = a->menu();
                ASSERT_TRUE(test::WaitFor([&] { return menu->isVisible(); }, test::EventDeadline)) << item;
            }
        }
        test::Settled();
    }
};

// The small frame's results with its beam a truss bar: the steel check
// takes it.
test::WynBuilder FrameWithATruss() {
    test::WynBuilder b = test::SmallFrame();
    b.Elements[1].Type = 1; // TRUS-3D
    return b;
}

// The scheme frame with its steel of class S355, in kN and m.
bool WriteSteelFrame(const QString& path) {
    ModelStore s;
    test::BuildFrame(s);
    s.Register.Entry(1).Cells[9] = QStringLiteral(" 8x 4"); // S355 of the structural steels
    s.Units.ForceUnit = 1;
    s.Units.LengthUnit = 2;
    test::AddScheme(s, "Ciężar", 1, "Stałe", {2, 3, 5}, "10");
    test::AddScheme(s, "Wiatr z lewej", 2, "Wiatr", {2}, "2,5");
    s.Header.SchemeCount = 2;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(SerializeModel(s)) > 0;
}

} // namespace

TEST(RealScreenAfterRun, TheCalculatorPagesTheEnvelopeChooserAndTheReportKeepTheirFramesOnTheScreen) {
    KELTA_REAL_SCREEN_OR_SKIP();
    AfterRun p;
    ASSERT_TRUE(WriteSteelFrame(p.model));
    p.Open(p.model);
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        p.language = language;
        p.Language(language);
        p.LoadResults(FrameWithATruss());
        p.store.Mesh(2).SourceObject = 8; // the beam's line from point 2 to point 3
        p.ComputePage("SpeedButton121", &TOblicz::BitBtn1, &TOblicz::BitBtn4);  // "Superpozycja"
        p.ComputePage("SpeedButton123", &TOblicz::BitBtn7, &TOblicz::BitBtn12); // "Kombinacje"
        // "Obwiednia" on My: its "Oblicz" shows the chooser with MAX and MIN.
        p.Click("SpeedButton122");
        TOblicz* calc = Shown<TOblicz>();
        ASSERT_TRUE(calc);
        for (QRadioButton* r : calc->RadioGroup6->findChildren<QRadioButton*>())
            if (test::Shown(r->text()) == QLatin1String("My"))
                QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(8, r->height() / 2));
        p.ComputePage("SpeedButton122", &TOblicz::BitBtn11, &TOblicz::BitBtn9);
        // The report page of the steel check of a bar, in the first language
        // (its texts in both are checked without a screen): the check's
        // labels pinned on the bar stand in the way of the second pick.
        if (language == 0) {
            p.SteelCheckOfABar();
            EXPECT_TRUE(p.windows.Pdf->isVisible()) << p.answers.texts.join('|').toStdString();
            if (p.windows.Pdf->isVisible()) p.Check(p.windows.Pdf.get(), QStringLiteral("report"));
            p.windows.Pdf->Plik1->trigger(); // "Zakoncz"
        }
        p.Click("SpeedButton100"); // "Model"
    }
    EXPECT_TRUE(p.faults.isEmpty()) << p.faults.join(QLatin1Char('\n')).toStdString();
}
