// The scheme calculator's pages on a real screen, with a dozen schemes of
// long names: every name and type whole, every column in view, each row's
// factors and type beside its own scheme, before and after a factor is
// typed in, in both languages.

#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

#include "realscreen/real_screen.h"
#include "results/ui/scheme_calculator_window.h"

using namespace kelta;

namespace {

struct Scheme {
    const char* name;
    const char* category; // as the register holds it
    int code;             // its category in the results
};
// Named as the results name them, in the file's single-byte letters.
constexpr Scheme Schemes[] = {
    {"Ciezar wlasny konstrukcji", "Stałe", 1},
    {"Wykonczenie stropow", "Stałe", 1},
    {"Wiatr z lewej na sciane", "Wiatr", 2},
    {"Wiatr z prawej na sciane", "Wiatr", 2},
    {"Snieg rownomierny", "Śnieg", 3},
    {"Snieg zaspa przy attyce", "Śnieg", 3},
    {"Uzytkowe stropu kat. B", "Zmienne", 4},
    {"Uzytkowe dachu kat. H", "Zmienne", 4},
    {"Temperatura lato", "Temp", 5},
    {"Temperatura zima", "Temp", 5},
    {"Montazowe", "Inne", 0},
    {"Wyjatkowe uderzenie", "Inne", 0},
};
constexpr int SchemeCount = int(std::size(Schemes));

// The frame with the dozen schemes, each with a force on a beam's corner.
bool WriteManySchemes(const QString& path) {
    ModelStore s;
    test::BuildFrame(s);
    for (int k = 0; k < SchemeCount; ++k)
        test::AddScheme(s, Schemes[k].name, k + 1, Schemes[k].category, {2}, "10");
    s.Header.SchemeCount = SchemeCount;
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(SerializeModel(s)) > 0;
}

test::WynBuilder ManySchemeResults() {
    test::WynBuilder b = test::SmallFrame();
    b.Schemes.clear();
    for (int k = 0; k < SchemeCount; ++k)
        b.Schemes.push_back(
            {Schemes[k].code, Schemes[k].name, [k](int n, int d) { return (k + 1) * (n + 0.1 * d); }});
    b.Sets = SchemeCount;
    return b;
}

// The middle of a row of a list or a table, on the screen.
int RowMiddle(const QListWidget* l, int r) {
    return l->viewport()->mapToGlobal(l->visualItemRect(l->item(r)).center()).y();
}
int RowMiddle(const QTableWidget* t, int r) {
    return t->viewport()->mapToGlobal(t->visualRect(t->model()->index(r, 1)).center()).y();
}

// Rows of the editors and the lists that stand beside another row than
// the scheme list's same row: one line each.
QStringList Misaligned(const QListWidget* schemes, const std::vector<const QWidget*>& beside) {
    QStringList faults;
    for (int r = 0; r < schemes->count(); ++r) {
        const int y = RowMiddle(schemes, r);
        for (const QWidget* w : beside) {
            int other = 0;
            if (auto* l = qobject_cast<const QListWidget*>(w))
                other = RowMiddle(l, r);
            else if (auto* t = qobject_cast<const QTableWidget*>(w))
                other = RowMiddle(t, r);
            if (std::abs(other - y) > 3)
                faults << QStringLiteral("%1 row %2 at %3, its scheme at %4")
                              .arg(w->objectName())
                              .arg(r + 1)
                              .arg(other)
                              .arg(y);
        }
    }
    return faults;
}

TOblicz* Calculator() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<TOblicz*>(w)) return c;
    return nullptr;
}

} // namespace

TEST(RealScreenSchemeCalculator, NamesTypesAndFactorsStandWholeBesideTheirSchemes) {
    KELTA_REAL_SCREEN_OR_SKIP();
    test::RealProgram p;
    ASSERT_TRUE(WriteManySchemes(p.model));
    p.Open(p.model);
    p.LoadResults(ManySchemeResults());
    TOblicz* calc = Calculator();
    ASSERT_TRUE(calc);
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        p.Language(language);
        const QString tag = language ? QStringLiteral("en") : QStringLiteral("pl");
        struct Page {
            RibbonName button;
            QListWidget* schemes;
            std::vector<const QWidget*> beside;
        };
        const Page pages[] = {
            {Ribbon::SpeedButton121, calc->CheckListBox7, {calc->ValueListEditor1, calc->ValueListEditor5}},
            {Ribbon::SpeedButton123, calc->CheckListBox1, {calc->CheckListBox3, calc->ValueListEditor3}},
            {Ribbon::SpeedButton122, calc->CheckListBox4, {calc->CheckListBox5, calc->ValueListEditor4}},
        };
        for (const Page& page : pages) {
            SCOPED_TRACE(page.button);
            p.Click(page.button);
            ASSERT_TRUE(calc->isVisible());
            ASSERT_EQ(page.schemes->count(), SchemeCount);
            test::Shot(QStringLiteral("calculator-%1-%2").arg(page.button.Name(), tag));
            QStringList faults = test::OverlapsAndCuts(calc);
            faults << test::CutCells(calc) << Misaligned(page.schemes, page.beside);
            if (!test::ScreenArea().contains(calc->frameGeometry()))
                faults << QStringLiteral("off the screen");
            EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        }
        // A factor typed into the superposition's γ of scheme 2: it stays in
        // row 2, beside scheme 2, and nothing moves.
        p.Click(Ribbon::SpeedButton121);
        QTableWidget* gamma = calc->ValueListEditor1;
        const QRect cell = gamma->visualRect(gamma->model()->index(1, 1));
        // A double click as the window system sends it: a press and a
        // release, then the second press as a double click.
        QTest::mouseClick(gamma->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(gamma->viewport(), Qt::LeftButton, {}, cell.center());
        test::Settled();
        // The cell's editor, found in the table rather than by the keyboard
        // focus: other windows on the same screen may hold the focus.
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : gamma->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_TRUE(editor) << "no editor opened in the cell";
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("1,35"));
        QTest::keyClick(editor, Qt::Key_Return);
        test::Settled();
        test::Shot(QStringLiteral("calculator-edited-") + tag);
        EXPECT_EQ(gamma->item(0, 1)->text(), QStringLiteral("1,00"));
        EXPECT_EQ(gamma->item(1, 1)->text(), QStringLiteral("1,35"));
        const QStringList after = Misaligned(calc->CheckListBox7, {gamma, calc->ValueListEditor5});
        EXPECT_TRUE(after.isEmpty()) << after.join('\n').toStdString();
        gamma->item(1, 1)->setText(QStringLiteral("1,00"));
        calc->OKBtnClick();
    }
}
