// The scheme the model window names on a real screen: the spin of the side
// panel, the name beside it and the scheme toolbar's list always name the
// same scheme of the model on show, whatever the user did before: schemes
// chosen by the spin's keys and the list, the mesh made and left, results
// visited, a model closed and another opened, a new model begun.

#include <QLineEdit>
#include <QSpinBox>

#include "realscreen/real_screen.h"

using namespace kelta;

namespace {

// The frame with its schemes, by name and category, written as a model file.
bool WriteFrameWith(const QString& path, const std::vector<std::pair<const char*, const char*>>& schemes) {
    ModelStore s;
    test::BuildFrame(s);
    int number = 0;
    for (const auto& [name, category] : schemes) {
        ++number;
        test::AddScheme(s, name, number, category, {2, 3}, number == 1 ? "10" : "2,5");
    }
    s.Header.SchemeCount = number;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(SerializeModel(s)) > 0;
}

// The name of scheme n in the open model's register.
QString RegisterName(const ModelStore& s, int n) {
    for (int e = 1; e <= s.Register.Count; ++e) {
        const RegisterEntry& r = s.Register.Entry(e);
        if (r.Group == 3 && r.Kind == 9 && r.Cells[1].trimmed() == QString::number(n)) return r.Cells[0];
    }
    return {};
}

// Where the spin, the name beside it and the toolbar's list disagree on the
// model's scheme; empty when they agree.
QString Disagreement(test::RealProgram& p, const char* step) {
    TForm2& f2 = p.f2;
    const int spin = f2.Side().Scheme->value();
    const QString name = RegisterName(p.store, spin);
    if (f2.SchemeBar().Schemes->currentText() == name && f2.Side().SchemeName->text() == name) return {};
    return QStringLiteral("%1: spin %2 (\"%3\" in the register), \"%4\" beside it, \"%5\" on the toolbar")
        .arg(QString::fromLatin1(step))
        .arg(spin)
        .arg(name, f2.Side().SchemeName->text(), f2.SchemeBar().Schemes->currentText());
}

// The spin moved by its arrow keys.
void SpinKey(QSpinBox* spin, Qt::Key key) {
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(5, spin->height() / 2));
    QTest::keyClick(spin, key);
    test::Settled();
}

} // namespace

TEST(RealScreenSchemeNames, TheSpinItsNameAndTheToolbarNameOneSchemeAfterEveryStep) {
    KELTA_REAL_SCREEN_OR_SKIP();
    test::RealProgram p;
    TForm2& f2 = p.f2;
    const QString a = p.dir.filePath(QStringLiteral("a.klt")), b = p.dir.filePath(QStringLiteral("b.klt"));
    ASSERT_TRUE(WriteFrameWith(a, {{"Stale G", "Stałe"}, {"Zmienne Q", "Zmienne"}, {"Wiatr W", "Wiatr"}}));
    ASSERT_TRUE(WriteFrameWith(b, {{"Sila P", "Zmienne"}, {"Sila H", "Zmienne"}}));
    QStringList faults;
    auto check = [&](const char* step) {
        if (const QString d = Disagreement(p, step); !d.isEmpty()) faults << d;
    };
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        faults.clear();
        p.Language(language);
        p.Open(a);
        check("model a opened");
        SpinKey(f2.Side().Scheme, Qt::Key_Up);
        EXPECT_EQ(f2.Side().Scheme->value(), 2);
        check("spin up");
        test::ChooseFromList(f2.SchemeBar().Schemes, 3);
        EXPECT_EQ(f2.Side().Scheme->value(), 3);
        check("scheme 3 chosen on the toolbar");
        p.Click(Ribbon::SpeedButton6); // "Gen. MES"
        SpinKey(f2.Side().Scheme, Qt::Key_Down);
        p.Click(Ribbon::SpeedButton6); // "Model"
        check("back from the mesh");
        p.LoadResults();
        SpinKey(f2.Side().Scheme, Qt::Key_Up);
        p.Click(Ribbon::SpeedButton100); // "Model"
        check("back from the results");
        test::ChooseFromList(f2.SchemeBar().Schemes, 2);
        check("scheme 2 chosen on the toolbar");
        // "Zamknij", the save question answered No; model b opened.
        p.Click(Ribbon::SpeedButton61);
        ASSERT_FALSE(f2.isVisible());
        p.Open(b);
        check("model b opened after a");
        test::Shot(QStringLiteral("scheme-names-b-") + (language ? "en" : "pl"));
        p.Click(Ribbon::SpeedButton6);
        check("mesh of b");
        p.Click(Ribbon::SpeedButton6);
        SpinKey(f2.Side().Scheme, Qt::Key_Up);
        check("b, spin up");
        SpinKey(f2.Side().Scheme, Qt::Key_Down);
        check("b, spin down");
        // "Nowy": a new model's first scheme named on the toolbar.
        p.windows.Form1->ShowUnitsForNewModel = [] {};
        p.Click(Ribbon::SpeedButton17);
        ASSERT_TRUE(test::WaitFor([&] { return f2.isVisible() && p.store.Header.N == 0; }, test::EventDeadline));
        test::Settled();
        EXPECT_EQ(f2.Side().SchemeName->text(), QString()) << "a new model";
        if (!f2.SchemeBar().Add->isChecked()) QTest::mouseClick(f2.SchemeBar().Add, Qt::LeftButton);
        QLineEdit* typed = f2.SchemeBar().Schemes->lineEdit();
        ASSERT_TRUE(typed);
        QTest::mouseDClick(typed, Qt::LeftButton);
        typed->selectAll();
        QTest::keyClicks(typed, QStringLiteral("Sila N"));
        QTest::mouseClick(f2.SchemeBar().Accept, Qt::LeftButton);
        test::Settled();
        check("new model, first scheme named");
        p.Click(Ribbon::SpeedButton61);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
}
