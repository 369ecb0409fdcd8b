// The design report written as a PDF file: read back with poppler's
// pdftotext, every word of the page lies inside the page and apart from every
// other at any number precision and with the longest section name; a file
// that cannot be written whole is not left behind.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <sys/resource.h>

#include "calculator_fixture.h"
#include "register/section_entry.h"
#include "register/steel_profiles.h"
#include "results/report_page.h"
#include "results/steel_check.h"
#include "view/gui_app.h"

namespace kelta {
namespace {

using test::TrussFixture;

struct Word {
    double xMin, yMin, xMax, yMax;
    QString Text;
};

// The words of a PDF with their boxes, in points from the page's top left,
// and the page's size.
std::vector<Word> WordsOf(const QString& pdf, const QString& html, double& width, double& height) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, html});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    QFile f(html);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(f.readAll());
    static const QRegularExpression page(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    const auto size = page.match(text);
    width = size.captured(1).toDouble();
    height = size.captured(2).toDouble();
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.-]+)\" yMin=\"([\\d.-]+)\" xMax=\"([\\d.-]+)\" "
                       "yMax=\"([\\d.-]+)\">([^<]*)</word>"));
    std::vector<Word> words;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble(), m.captured(5)});
    }
    return words;
}

// The page of the fixture's bar filled and checked as the command does it.
ReportPage CheckedPage(TrussFixture& t, int precision) {
    ReportPage page;
    SteelMember m;
    EXPECT_EQ(GatherSteelMember(t.f.Store, t.f.File, t.catalogue, 1, 1, m), SteelMemberRefusal::None);
    FillReportPage(page, t.f.Store, m, precision);
    QStringList values;
    for (const EditorRow& row : EditorRows(page))
        values << row.Value;
    EXPECT_TRUE(Button1_1Click(page, values, precision).Done);
    return page;
}

TEST(ReportPdf, EveryWordLiesInsideThePageAndApartAtEveryPrecision) {
    test::EnsureGuiApp();
    QTemporaryDir dir;
    const QString name = QStringLiteral("HE200B ") + QString(73, QLatin1Char('W'));
    ASSERT_EQ(name.size(), 80);
    for (float force : {-1234567.875f, 1234567.875f}) // compression and tension
        for (int language : {0, 1})
            for (int precision = 0; precision <= 8; ++precision) {
                SCOPED_TRACE(testing::Message()
                             << force << " language " << language << " precision " << precision);
                TrussFixture t;
                t.Nx(1, force);
                ASSERT_TRUE(t.Reload());
                t.f.Store.Language = language;
                t.f.Store.Register.Entry(5).Cells[0] = name;
                const ReportPage page = CheckedPage(t, precision);
                // The record keeps the whole texts.
                EXPECT_EQ(page.Text("PRLabel58"), name);
                const QString pdf = dir.filePath(QStringLiteral("Page.pdf"));
                QString problem;
                ASSERT_TRUE(WriteReportPdf(page, pdf, problem)) << problem.toStdString();
                double width = 0, height = 0;
                const std::vector<Word> words =
                    WordsOf(pdf, dir.filePath(QStringLiteral("words.html")), width, height);
                ASSERT_GT(words.size(), 60u);
                ASSERT_GT(width, 590);
                ASSERT_GT(height, 840);
                // The page's own words are in the chosen language.
                const QStringList polish = {"Pret", "Wezly", "Warunek", "Przekroczono", "UWAGA", "Stopien"};
                const QStringList english = {"Axially", "Nodes", "Resistance", "NOTE", "Utilisation"};
                for (const QString& w : language == 1 ? polish : english)
                    EXPECT_TRUE(std::none_of(words.begin(), words.end(), [&](const Word& x) { return x.Text == w; }))
                        << w.toStdString();
                for (size_t i = 0; i < words.size(); ++i) {
                    const Word& a = words[i];
                    EXPECT_TRUE(a.xMin >= 0 && a.yMin >= 0 && a.xMax <= width && a.yMax <= height)
                        << a.Text.toStdString() << " at " << a.xMin << ", " << a.yMin << " - " << a.xMax;
                    for (size_t j = i + 1; j < words.size(); ++j) {
                        const Word& b = words[j];
                        const bool apart = a.xMax <= b.xMin + 0.01 || b.xMax <= a.xMin + 0.01 ||
                                           a.yMax <= b.yMin + 0.01 || b.yMax <= a.yMin + 0.01;
                        EXPECT_TRUE(apart)
                            << '"' << a.Text.toStdString() << "\" (" << a.xMin << ", " << a.yMin << " - "
                            << a.xMax << ", " << a.yMax << ") and \"" << b.Text.toStdString() << "\" ("
                            << b.xMin << ", " << b.yMin << " - " << b.xMax << ", " << b.yMax << ")";
                    }
                }
            }
}

TEST(ReportPdf, AFileThatCannotBeWrittenWholeIsRemovedAndReported) {
    test::EnsureGuiApp();
    QTemporaryDir dir;
    TrussFixture t;
    t.Nx(1, 150);
    ASSERT_TRUE(t.Reload());
    const ReportPage page = CheckedPage(t, 3);
    const QString pdf = dir.filePath(QStringLiteral("Page1.pdf"));
    QString problem;
    ASSERT_TRUE(WriteReportPdf(page, pdf, problem)) << problem.toStdString();
    const qint64 whole = QFileInfo(pdf).size();
    ASSERT_GT(whole, 4096);
    ASSERT_TRUE(QFile::remove(pdf));
    // A full disk, as the file system answers it: every write beyond a
    // number of bytes fails (the file size limit of the process).
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    for (rlim_t limit : {rlim_t(0), rlim_t(100), rlim_t(whole / 2), rlim_t(whole - 1)}) {
        SCOPED_TRACE(limit);
        rlimit small = before;
        small.rlim_cur = limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        problem.clear();
        const bool written = WriteReportPdf(page, pdf, problem);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
        EXPECT_FALSE(written);
        EXPECT_FALSE(problem.isEmpty());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()) << "a partial report is left";
    }
    std::signal(SIGXFSZ, oldHandler);
    // An earlier report of the same name stays whole when the new one fails.
    ASSERT_TRUE(WriteReportPdf(page, pdf, problem));
    rlimit small = before;
    small.rlim_cur = rlim_t(whole / 2);
    std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WriteReportPdf(page, pdf, problem);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(QFileInfo(pdf).size(), whole);
}

// The numbers the page prints in full: a 5000 mm bar at precisions 7 and 8
// ("5000,000", not a row of zeros cut short), 400 kN in GN at precision 3
// with the digits it needs ("0,0004000", not "0,000"); and the bar's drawing
// keeps its force arrows out of the labels beside them.
TEST(ReportPdf, LengthsAndForcesArePrintedWholeAndTheArrowsMissTheirLabels) {
    test::EnsureGuiApp();
    QTemporaryDir dir;
    struct Case {
        int force, length, precision;
        float N, L; // the model's units
        const char *length_, *end1;
    };
    const Case cases[] = {
        {0, 0, 7, -60093, 5000, "5000,000", "-60093,00"},
        {0, 0, 8, -60093, 5000, "5000,000", "-60093,00"},
        {3, 2, 3, 400e-6f, 5, "5,000", "0,0004000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length_);
        TrussFixture t;
        t.Nx(1, c.N);
        ASSERT_TRUE(t.Reload());
        t.f.Store.Units.ForceUnit = c.force;
        t.f.Store.Units.LengthUnit = c.length;
        const MeshRecord& bar = t.f.Store.Mesh(1);
        t.f.Store.Mesh(bar.Nodes[1]).Coordinates.X = t.f.Store.Mesh(bar.Nodes[0]).Coordinates.X + c.L;
        const ReportPage page = CheckedPage(t, c.precision);
        EXPECT_EQ(page.Text("PRLabel6"), QString::fromLatin1(c.length_));
        EXPECT_EQ(page.Text("PRLabel5"), QString::fromLatin1(c.end1));
        const QString pdf = dir.filePath(QStringLiteral("Page.pdf"));
        QString problem;
        ASSERT_TRUE(WriteReportPdf(page, pdf, problem)) << problem.toStdString();
        double width = 0, height = 0;
        const std::vector<Word> words =
            WordsOf(pdf, dir.filePath(QStringLiteral("words.html")), width, height);
        for (const char* text : {c.length_, c.end1})
            EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const Word& w) {
                return w.Text == QString::fromLatin1(text);
            })) << text;
        EXPECT_TRUE(std::none_of(words.begin(), words.end(),
                                 [](const Word& w) { return w.Text.contains(QChar(0x2026)); }));
    }
    // The drawing's lines, the arrowheads' and the bar's width about them,
    // stay out of the boxes of the forces, the length and their units.
    const ReportField* image = FindReportField(QStringLiteral("PRImage3"));
    ASSERT_TRUE(image);
    const std::vector<QLineF> lines =
        BarDrawingLines(QRectF(image->Left, image->Top, image->Width, image->Height));
    ASSERT_EQ(lines.size(), 6u);
    for (const char* name : {"PRLabel4", "PRLabel10", "PRLabel5", "PRLabel11", "PRLabel6", "PRLabel12"}) {
        const ReportField* f = FindReportField(QString::fromLatin1(name));
        ASSERT_TRUE(f);
        const QRectF box(f->Left, f->Top, f->Width, f->Height);
        for (const QLineF& l : lines) {
            const QRectF around = QRectF(l.p1(), l.p2()).normalized().adjusted(-4, -4, 4, 4);
            EXPECT_FALSE(around.intersects(box)) << name;
        }
    }
}

// A section's name is part of the design: a long one (a welded tee, a box)
// is broken into lines beside its area, never cut, and every piece of it
// is in the printed page, in order.
TEST(ReportPdf, LongSectionNamesArePrintedWhole) {
    test::EnsureGuiApp();
    QTemporaryDir dir;
    struct Case {
        SectionShape Shape;
        QStringList Boxes; // m
    };
    const Case cases[] = {
        {SectionShape::TShape, {"0,25", "0,424", "0,012", "0,012", "0,008", "0,2"}},
        {SectionShape::Box, {"0,3125", "0,4275", "0,0125", "0,0125", "0,0105"}},
    };
    const ReportField* field = FindReportField(QStringLiteral("PRLabel58"));
    ASSERT_TRUE(field);
    for (const Case& c : cases) {
        TrussFixture t;
        t.Nx(1, -100);
        ASSERT_TRUE(t.Reload());
        SteelProfileCatalogue profiles;
        ASSERT_TRUE(profiles.Load(test::Data("steel-profiles.tsv")));
        SectionInput in;
        in.Shape = c.Shape;
        in.Boxes = c.Boxes;
        RegisterEntry& section = t.f.Store.Register.Entry(5);
        const SectionOutcome o =
            ComputeSectionEntry(in, profiles, t.f.Store.Units.LengthUnit, 0, section.Cells);
        ASSERT_TRUE(o.Ok());
        section.Cells = {};
        for (int k = 0; k < RegisterCells; ++k)
            if (o.Cells[size_t(k)]) section.Cells[size_t(k)] = *o.Cells[size_t(k)];
        const QString name = section.Cells[0];
        SCOPED_TRACE(name.toStdString());
        ASSERT_GT(name.size(), 25);
        const ReportPage page = CheckedPage(t, 3);
        const QString pdf = dir.filePath(QStringLiteral("Page.pdf"));
        QString problem;
        ASSERT_TRUE(WriteReportPdf(page, pdf, problem)) << problem.toStdString();
        double width = 0, height = 0;
        std::vector<Word> words = WordsOf(pdf, dir.filePath(QStringLiteral("words.html")), width, height);
        ASSERT_FALSE(words.empty());
        // The words in the name's column, line by line.
        const double left = ReportMargin + field->Left, top = ReportMargin + field->Top;
        std::vector<Word> mine;
        for (const Word& w : words)
            if (w.xMin >= left - 1 && w.yMin >= top - 1 && w.yMax <= top + field->Height + 1)
                mine.push_back(w);
        std::sort(mine.begin(), mine.end(), [](const Word& a, const Word& b) {
            return std::abs(a.yMin - b.yMin) > 1 ? a.yMin < b.yMin : a.xMin < b.xMin;
        });
        QString printed;
        for (const Word& w : mine) {
            printed += w.Text;
            EXPECT_LE(w.xMax, ReportPageWidth - ReportMargin + 0.5) << w.Text.toStdString();
        }
        EXPECT_EQ(printed, QString(name).remove(QLatin1Char(' ')));
        EXPECT_TRUE(std::none_of(words.begin(), words.end(),
                                 [](const Word& w) { return w.Text.contains(QChar(0x2026)); }));
    }
}

} // namespace
} // namespace kelta
