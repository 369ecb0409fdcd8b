// The model window's side panel on a real screen: with the pointer resting
// on a line of the drawing, every read-out line (the coordinates, the view
// angles, the hovered item's kind and number) is shown whole, each in its
// own place, in both languages; and the name of a result set chosen from the
// scheme list (a mode's frequency and period) is shown whole under the
// scheme spin edit.

#include <QSpinBox>
#include <cmath>

#include "realscreen/real_screen.h"

using namespace kelta;

namespace {

// The part of a label its parents let show, in global coordinates.
QRect Visible(const QWidget* w) {
    QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        r &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
        if (p->isWindow()) break;
    }
    return r;
}

// What is wrong with the read-out lines: one not shown whole (a line of its
// text cut off by its panel's edge, or too narrow for its text), or two over
// each other.
QStringList ReadoutFaults(const QList<QLabel*>& labels) {
    QStringList faults;
    QList<QRect> text;
    for (QLabel* l : labels) {
        const QFontMetrics fm(l->font());
        const QRect shown = Visible(l);
        if (!l->isVisible() || shown.height() < fm.height() || shown.width() < fm.horizontalAdvance(l->text()))
            faults << QStringLiteral("cut: %1 \"%2\" %3 of %4 pixels high")
                          .arg(l->objectName(), l->text())
                          .arg(shown.height())
                          .arg(fm.height());
        text << QRect(l->mapToGlobal(l->contentsRect().topLeft()),
                      QSize(fm.horizontalAdvance(l->text()), fm.height()));
    }
    for (qsizetype i = 0; i < labels.size(); ++i)
        for (qsizetype j = i + 1; j < labels.size(); ++j)
            if (text[i].intersects(text[j]))
                faults << QStringLiteral("over: %1 and %2").arg(labels[i]->objectName(), labels[j]->objectName());
    return faults;
}

// What of a wrapped label's text is not shown: the text wrapped to the
// label's width must lie within the part of the label its parents let show.
QString CutText(const QLabel* l) {
    const QRect inside = l->contentsRect();
    const QRect text = QFontMetrics(l->font())
                           .boundingRect(QRect(inside.topLeft(), QSize(inside.width(), 10000)),
                                         int(l->alignment()) | Qt::TextWordWrap, l->text());
    const QRect global(l->mapToGlobal(text.topLeft()), text.size());
    const QRect shown = Visible(l) & QRect(l->mapToGlobal(inside.topLeft()), inside.size());
    if (shown.contains(global)) return {};
    return QStringLiteral("\"%1\" needs %2×%3 at %4,%5; shown %6×%7 at %8,%9")
        .arg(l->text())
        .arg(global.width())
        .arg(global.height())
        .arg(global.x())
        .arg(global.y())
        .arg(shown.width())
        .arg(shown.height())
        .arg(shown.x())
        .arg(shown.y());
}

} // namespace

TEST(RealScreenSidePanel, TheChosenModesNameIsShownWhole) {
    KELTA_REAL_SCREEN_OR_SKIP();
    test::RealProgram p;
    ASSERT_TRUE(test::WriteSchemeFrame(p.model));
    p.Open(p.model);
    // Three modes of an eigenproblem, their names wider than the panel.
    const test::WynBuilder modes = test::SmallFrameModes();
    QLabel* name = p.f2.Side().SchemeName;
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        p.Language(language);
        p.LoadResults(modes);
        for (const int mode : {3, 2}) {
            SCOPED_TRACE(mode);
            test::ChooseFromList(p.f2.SchemeBar().Schemes, mode);
            EXPECT_EQ(name->text().simplified().toStdString(),
                      p.f2.SchemeBar().Schemes->itemText(mode).simplified().toStdString());
            ASSERT_GT(QFontMetrics(name->font()).horizontalAdvance(name->text()), name->width());
            EXPECT_TRUE(CutText(name).isEmpty()) << CutText(name).toStdString();
            // Nothing of the block under the name moved over it, nor out
            // of the panel.
            const QStringList faults =
                ReadoutFaults({p.f2.Side().SchemeCaption, p.f2.Side().ForcesCaption, p.f2.Side().Axes});
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            const QRect named(name->mapToGlobal(QPoint()), name->size());
            for (QLabel* line : p.f2.Side().SchemeLines)
                EXPECT_FALSE(named.intersects(QRect(line->mapToGlobal(QPoint()), line->size())))
                    << line->objectName().toStdString();
        }
        test::Shot(QStringLiteral("mode-name-") + (language == 0 ? "pl" : "en"));
    }
}

TEST(RealScreenSidePanel, TheReadOutOfAHoveredLineIsWholeAndClearOfTheViewAngles) {
    KELTA_REAL_SCREEN_OR_SKIP();
    test::RealProgram p;
    ASSERT_TRUE(test::WriteSchemeFrame(p.model));
    p.Open(p.model);
    TForm2& f2 = p.f2;
    // Label1 .. Label8: the six read-out lines, the kind and the number.
    QList<QLabel*> readout(f2.Side().ReadoutLabels.begin(), f2.Side().ReadoutLabels.end());
    readout << f2.Side().Kind << f2.Side().Number;
    for (QLabel* l : readout)
        ASSERT_TRUE(l);
    // The beam from (0, 3) to (4, 3): its centre dot.
    int beam = 0;
    for (int n = 1; n <= p.store.Header.N && !beam; ++n)
        if (p.store.Obj(n).Kind == KindLine && p.store.Obj(n).Point.X == 2.0f && p.store.Obj(n).Point.Y == 3.0f) beam = n;
    ASSERT_GT(beam, 0);
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        p.Language(language);
        QWidget* area = p.windows.View->Area;
        QPoint at;
        ASSERT_TRUE(p.windows.View->View.XYZ(p.store.Obj(beam).Point, at));
        // Off the beam first, then onto it: the pointer's move finds it.
        test::PointerTo(area, QPoint(area->width() - 5, area->height() - 5));
        test::PointerTo(area, at);
        ASSERT_TRUE(test::WaitFor([&] { return !f2.Side().Number->text().isEmpty(); }, test::EventDeadline))
            << "nothing read out at " << at.x() << "," << at.y();
        EXPECT_EQ(f2.Side().Number->text().trimmed(), QString::number(beam));
        test::Shot(QStringLiteral("hover-") + (language == 0 ? "pl" : "en"));
        const QStringList faults = ReadoutFaults(readout);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        const QStringList window = test::OverlapsAndCuts(&f2);
        EXPECT_TRUE(window.isEmpty()) << window.join(QLatin1Char('\n')).toStdString();
    }
}

// A node of the results read out under the pointer, then the scheme switched
// by the spin edit's arrow keys: the six values are the shown scheme's at
// every step (the pointer rests; nothing but the switch happens), each read
// back from the panel and compared with the value the results file holds,
// and each shown whole at the panel's default width.
TEST(RealScreenSidePanel, TheNodesValuesAreTheShownSchemesAndShownWhole) {
    KELTA_REAL_SCREEN_OR_SKIP();
    test::RealProgram p;
    ASSERT_TRUE(test::WriteSchemeFrame(p.model));
    p.Open(p.model);
    TForm2& f2 = p.f2;
    // Values of six significant digits and an exponent: the widest a value
    // line holds.
    auto value = [](int scheme, int n, int d) {
        return scheme == 1 ? -(n * 1.234567e-5 + d * 1.1e-6) : n * 2.345678e-4 + d * 1.3e-5;
    };
    test::WynBuilder b = test::SmallFrame();
    b.NodeValue = [value](int set, int n, int d) { return value(set + 1, n, d); };
    // Label10 .. Label14 and Label20: the scheme block's lines of the six values.
    QList<QLabel*> values;
    for (size_t k = 1; k <= 6; ++k) {
        QLabel* l = f2.Side().SchemeLines[k];
        ASSERT_TRUE(l) << k;
        values << l;
    }
    // The number of a value line: "δx=-1.23457e-05 m ".
    auto number = [](const QLabel* l) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("=\\s*(-?[0-9.,]+(e[-+]?[0-9]+)?)")).match(l->text());
        bool ok = false;
        const double v = m.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? v : std::nan("");
    };
    constexpr int node = 3; // (4, 0, 3): no other node shares its pixel in the view along Z
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(language == 0 ? "Polish" : "English");
        p.Language(language);
        p.LoadResults(b);
        QWidget* area = p.windows.View->Area;
        QPoint at;
        ASSERT_TRUE(p.windows.View->View.XYZ(p.store.Mesh(node).Coordinates, at));
        test::PointerTo(area, QPoint(area->width() - 5, area->height() - 5));
        test::PointerTo(area, at);
        ASSERT_TRUE(test::WaitFor([&] { return f2.Side().Number->text().trimmed() == QString::number(node); },
                                  test::EventDeadline))
            << "nothing read out at " << at.x() << "," << at.y();
        QSpinBox* spin = f2.Side().Scheme;
        spin->setFocus();
        for (const int scheme : {1, 2, 1, 2}) {
            SCOPED_TRACE(scheme);
            if (spin->value() != scheme)
                QTest::keyClick(spin, scheme > spin->value() ? Qt::Key_Up : Qt::Key_Down);
            ASSERT_EQ(spin->value(), scheme);
            const bool read = test::WaitFor([&] {
                return std::abs(number(values[0]) - value(scheme, node, 0)) <=
                       1e-5 * std::abs(value(scheme, node, 0));
            });
            EXPECT_TRUE(read) << values[0]->text().toStdString() << " under "
                              << f2.Side().SchemeName->text().toStdString();
            for (int d = 0; d < 6; ++d) {
                const double expected = value(scheme, node, d);
                EXPECT_NEAR(number(values[d]), expected, 1e-5 * std::abs(expected))
                    << values[d]->objectName().toStdString() << " " << values[d]->text().toStdString();
            }
            const QStringList faults = ReadoutFaults(values);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
        test::Shot(QStringLiteral("node-values-") + (language == 0 ? "pl" : "en"));
        p.Click(Ribbon::SpeedButton100); // back to the model
    }
}
