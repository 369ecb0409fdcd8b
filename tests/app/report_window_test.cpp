// The design report page as a user works it: the check from the pop-up's
// entry, the editor's "Akceptuj", the printed PDF read back with poppler's
// pdftotext and pdfinfo, and the numbering of the report files.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

#include "app_fixture.h"
#include "core/quiet_services.h"
#include "register/section_entry.h"
#include "register/steel_profiles.h"
#include "results/calculator_fixture.h"
#include "results/ui/report_window.h"

using namespace kelta;

namespace {

struct Word {
    double xMin, yMin, xMax, yMax;
    QString Text;
};

// The words of a PDF with their boxes, in points from the page's top left.
std::vector<Word> WordsOf(const QString& pdf, const QString& html) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, html});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    QFile f(html);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(f.readAll());
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<Word> words;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        QString w = m.captured(5);
        w.replace("&gt;", ">").replace("&lt;", "<").replace("&quot;", "\"").replace("&amp;", "&");
        words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble(), w});
    }
    return words;
}

QString RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A click on an entry of the window's menu bar.
void ClickMenu(QMenuBar* bar, QAction* action) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
}

struct ReportWindow : ::testing::Test {
    QTemporaryDir dir;
    test::TrussFixture t;
    test::FakeMessages messages;
    std::unique_ptr<TPdf> pdf;
    int repaints = 0;
    ReportWindow() {
        test::App();
        t.Nx(2, 150.0f); // tension of 150 kN in scheme 2
        EXPECT_TRUE(t.Reload());
        t.f.Store.WorkingFolder = dir.path() + "/";
        t.f.Links.Install(messages);
        messages.answer = mrOk;
        pdf = std::make_unique<TPdf>(t.f.Store, t.f.File, t.catalogue, t.f.Links);
        SteelCheckHooks& h = pdf->Hooks;
        h.Scheme = [] { return 2; };
        h.Precision = [] { return 3; };
        h.DrawnCentre = [](int) { return QPoint(100, 50); };
        h.LocationPicture = [](int) {
            QImage i(200, 100, QImage::Format_RGB32);
            i.fill(Qt::green);
            return i;
        };
        h.Repaint = [this] { ++repaints; };
    }
    ~ReportWindow() override { pdf->close(); }
    std::vector<ViewAnnotation>& annotations() { return t.f.Store.Annotations; }
    // A value typed into row r of the editor, then "Akceptuj".
    void Accept(int row = -1, const QString& value = {}) {
        pdf->Edytuj1->trigger();
        ASSERT_TRUE(pdf->Form13->isVisible());
        if (row >= 0) pdf->Form13->VLE1->item(row, 1)->setText(value);
        QTest::mouseClick(pdf->Form13->Button1, Qt::LeftButton);
    }
};

TEST_F(ReportWindow, TheCheckFillsThePageAndPinsOneLabelPerBar) {
    pdf->Pret_stalowy(1);
    ASSERT_TRUE(pdf->isVisible());
    const ReportPage& page = pdf->Page;
    EXPECT_EQ(page.Tag, 2);
    EXPECT_EQ(page.Text("PRLabel1"), "Pret rozciagany osiowo nr 1. Wezly  1  -  2");
    EXPECT_EQ(page.Text("PRLabel5"), "150,000");
    EXPECT_EQ(page.Text("PRLabel22"), "355000");
    // 150 / (0,9 x 490000 x 0,00781 / 1,25) = 5,444 %: with S355's fu of
    // 490 MPa the net section governs even without holes (352,8 < 355).
    EXPECT_EQ(page.Text("PRLabel31"), "n = 5,444 %");
    EXPECT_EQ(page.Text("PRLabel3"), "Warunek nosnosci jest spelniony Anet");
    ASSERT_EQ(annotations().size(), 1u);
    EXPECT_EQ(annotations()[0].Text, "n = 5,444 % (pr.EC3-'N')(s.2)");
    EXPECT_EQ(annotations()[0].Item2, -1);

    // "Akceptuj" twice: still one label, the newest check's.
    Accept();
    Accept(4, "0,001"); // A: 150 / 355 = 42,254 %
    ASSERT_EQ(annotations().size(), 1u);
    EXPECT_EQ(annotations()[0].Text, "n = 42,254 % (pr.EC3-'N')(s.2)");
    EXPECT_EQ(pdf->Page.Text("PRLabel15"), "0,001");
    // A dimension line drawn meanwhile stays.
    ViewAnnotation& dimension = NewWymiaryImage(annotations());
    dimension.Kind = 2;
    dimension.Item1 = 3;
    dimension.Item2 = 4;
    Accept(4, "0,0001"); // 150 / 35,5: over the resistance
    ASSERT_EQ(annotations().size(), 2u);
    EXPECT_EQ(annotations()[0].Kind, 5);
    EXPECT_TRUE(annotations()[0].Text.startsWith("n = 422,535 %"));
    EXPECT_EQ(annotations()[1].Kind, 2);
    EXPECT_TRUE(pdf->Page.VerdictRed);
    EXPECT_EQ(annotations()[0].Colour, RgbToPlatform(t.f.Store.Appearance.Colours[ColourSlot::Loads]));
}

// The pop-up's entry on an element of a type the check does not take (a
// beam) names the types it takes, in the language chosen, and opens nothing.
TEST_F(ReportWindow, AnotherElementTypeIsToldWhichTypesAreChecked) {
    ModelStore& s = t.f.Store;
    s.Mesh(1).Type = 2; // BEAM-3D
    for (int language : {0, 1}) {
        s.Language = uint8_t(language);
        const size_t before = messages.texts.size();
        pdf->Pret_stalowy(1);
        EXPECT_FALSE(pdf->isVisible());
        ASSERT_EQ(messages.texts.size(), before + 1);
        const QString& text = messages.texts.last();
        for (const char* type : {"TRUS-3D (1)", "SPRING (18)", "BRZEG-3D (19)", "CONTACT (21)", "BEAM-3D (2)"})
            EXPECT_TRUE(text.contains(QString::fromLatin1(type))) << type << " " << text.toStdString();
        EXPECT_TRUE(text.contains(language == 1 ? QStringLiteral("steel") : QStringLiteral("stalowych")));
    }
    EXPECT_TRUE(annotations().empty());
}

TEST_F(ReportWindow, RefusalsLeaveTheModelTheLabelsAndThePage) {
    // Before the page opens: a material without a steel class, general units.
    for (const char* cell : {"355", "7x"}) {
        t.f.Store.Register.Entry(3).Cells[9] = QString::fromLatin1(cell);
        pdf->Pret_stalowy(1);
        EXPECT_FALSE(pdf->isVisible());
        EXPECT_TRUE(messages.texts.last().contains("klasy stali")) << cell;
    }
    t.f.Store.Register.Entry(3).Cells[9] = " 8x 4";
    t.f.Store.Units.ForceUnit = 4; // qL
    pdf->Pret_stalowy(1);
    EXPECT_FALSE(pdf->isVisible());
    EXPECT_TRUE(messages.texts.last().contains("jednostek"));
    EXPECT_TRUE(annotations().empty());
    t.f.Store.Units.ForceUnit = 1;

    // In the editor: A = 0, a class of 1,5, γM2 = 0 (γM1 is a tension page's
    // unused row; the check's own test refuses it in compression).
    pdf->Pret_stalowy(1);
    ASSERT_EQ(annotations().size(), 1u);
    const QHash<QString, QString> page = pdf->Page.Texts;
    const size_t texts = messages.texts.size();
    for (auto [row, value] : {std::pair{4, "0"}, std::pair{0, "1,5"}, std::pair{8, "0"}}) {
        Accept(row, QString::fromLatin1(value));
        EXPECT_TRUE(pdf->Form13->isVisible());
        EXPECT_EQ(pdf->Form13->VLE1->currentRow(), row);
        pdf->Form13->Button2->click();
    }
    EXPECT_EQ(messages.texts.size(), texts + 3);
    EXPECT_TRUE(messages.texts.last().contains("Nieprawidłowa wartość"));
    EXPECT_EQ(pdf->Page.Texts, page);
    EXPECT_EQ(annotations().size(), 1u);
}

// A check refused at the page's opening leaves no verdict of the bar
// checked before it: an overloaded bar in compression whose section holds its
// area only (no second moments) gets message 15, a page without verdict and
// utilisation, the editor at the row, and no report; a checked page's report
// names its file.
TEST_F(ReportWindow, ARefusedCheckLeavesNoVerdictAndNoReport) {
    pdf->Pret_stalowy(1);
    ASSERT_TRUE(pdf->Page.Checked);
    EXPECT_EQ(pdf->Page.Text("PRLabel31"), "n = 5,444 %");
    const size_t before = messages.texts.size();
    pdf->Print2->trigger();
    ASSERT_EQ(messages.texts.size(), before + 1);
    EXPECT_TRUE(messages.texts.last().contains(QDir::toNativeSeparators(dir.filePath("Page1.pdf"))))
        << messages.texts.last().toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Page1.pdf")));

    t.Nx(2, -1000.0f);
    ASSERT_TRUE(t.Reload());
    t.f.Store.WorkingFolder = dir.path() + "/";
    t.f.Store.Register.Entry(5).Cells[5] = QString();
    t.f.Store.Register.Entry(5).Cells[6] = QString();
    pdf->Pret_stalowy(1);
    ASSERT_TRUE(pdf->isVisible());
    EXPECT_TRUE(messages.texts.last().contains("Nieprawidłowa wartość"));
    EXPECT_EQ(pdf->Page.Tag, 1);
    EXPECT_FALSE(pdf->Page.Checked);
    EXPECT_TRUE(pdf->Page.Text("PRLabel3").isEmpty());
    EXPECT_TRUE(pdf->Page.Text("PRLabel31").isEmpty());
    EXPECT_TRUE(pdf->Form13->isVisible());
    EXPECT_EQ(pdf->Form13->VLE1->currentRow(), 9); // Jy
    pdf->Print2->trigger();
    EXPECT_TRUE(messages.texts.last().contains("odrzucone")) << messages.texts.last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Page2.pdf")));
    // The second moments typed in: the check runs and the page prints.
    pdf->Form13->VLE1->item(9, 1)->setText("5,7E-05");
    pdf->Form13->VLE1->item(10, 1)->setText("2E-05");
    QTest::mouseClick(pdf->Form13->Button1, Qt::LeftButton);
    EXPECT_TRUE(pdf->Page.Checked);
    EXPECT_FALSE(pdf->Page.Text("PRLabel31").isEmpty());
    pdf->Print2->trigger();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Page2.pdf")));
}

// The section entry of a catalogue profile or a shape, as the cross-section
// window computes it.
std::array<QString, RegisterCells> SectionCells(const SectionInput& in) {
    SteelProfileCatalogue profiles;
    EXPECT_TRUE(profiles.Load(test::Data("steel-profiles.tsv")));
    const SectionOutcome o = ComputeSectionEntry(in, profiles, 2, 0, {});
    EXPECT_TRUE(o.Ok());
    std::array<QString, RegisterCells> cells;
    for (int c = 0; c < RegisterCells; ++c)
        if (o.Cells[size_t(c)]) cells[size_t(c)] = *o.Cells[size_t(c)];
    return cells;
}

SectionInput Profile(const char* name) {
    SteelProfileCatalogue profiles;
    EXPECT_TRUE(profiles.Load(test::Data("steel-profiles.tsv")));
    SectionInput in;
    in.Shape = SectionShape::Profile;
    for (int family = 0; family < ProfileFamilyCount; ++family)
        if (const int i = int(profiles.Names(family).indexOf(QString::fromUtf8(name))); i >= 0) {
            in.Family = family;
            in.Item = i;
        }
    EXPECT_GE(in.Item, 0) << name;
    return in;
}

// After a passing check, every way the next bar's check does not run (no
// results, a beam's notice, no section, general units, no steel class, no
// record of the scheme, a class 4 tube, a plate too thick for S460) takes the
// passing page away: no verdict on screen, "Edytuj" opens nothing, and Print
// writes no report.
TEST_F(ReportWindow, EveryWayOutOfTheCheckLeavesNoVerdictAndNothingToPrint) {
    ModelStore& s = t.f.Store;
    RegisterEntry& material = s.Register.Entry(3);
    RegisterEntry& section = s.Register.Entry(5);
    const RegisterEntry keptMaterial = material, keptSection = section;
    SectionInput tube;
    tube.Shape = SectionShape::Pipe;
    tube.Boxes = {"0,5", "0,49"};
    struct Way {
        const char* what;
        bool message;
        std::function<void()> refuse;
    };
    const Way ways[] = {
        {"no results", false, [&] { s.ResultsLoaded = false; }},
        {"a beam", true, [&] { s.Mesh(1).Type = 2; }},
        {"no section", false, [&] { section.Kind = 0; }},
        {"general units", true, [&] { s.Units.ForceUnit = 4; }},
        {"no steel class", true, [&] { material.Cells[9] = "355"; }},
        {"no record of the scheme", true, [&] { pdf->Hooks.Scheme = [] { return 99; }; }},
        {"class 4 tube", true, [&] { section.Cells = SectionCells(tube); }},
        {"HD400x900 S460", true,
         [&] {
             section.Cells = SectionCells(Profile("HD400x900"));
             material.Cells[9] = " 8x 6";
         }},
    };
    const int type = s.Mesh(1).Type;
    int printed = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        pdf->Pret_stalowy(1);
        ASSERT_TRUE(pdf->isVisible());
        ASSERT_TRUE(pdf->Page.Checked);
        ASSERT_TRUE(pdf->Page.Text("PRLabel3").startsWith("Warunek nosnosci jest spelniony"));
        ClickMenu(pdf->MainMenu1, pdf->Print2);
        ASSERT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Page%1.pdf").arg(++printed))));

        way.refuse();
        const size_t texts = messages.texts.size();
        pdf->Pret_stalowy(1);
        EXPECT_EQ(messages.texts.size(), texts + (way.message ? 1 : 0));
        EXPECT_FALSE(pdf->isVisible());
        EXPECT_FALSE(pdf->Page.Checked);
        EXPECT_TRUE(pdf->Page.Text("PRLabel3").isEmpty());
        EXPECT_TRUE(pdf->Page.Text("PRLabel31").isEmpty());
        pdf->Edytuj1->trigger();
        EXPECT_FALSE(pdf->Form13->isVisible());
        pdf->Print2->trigger();
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Page%1.pdf").arg(printed + 1))));
        EXPECT_TRUE(messages.texts.last().contains("odrzucone")) << messages.texts.last().toStdString();
        EXPECT_EQ(annotations().size(), 1u); // the passing bar's label stays

        s.ResultsLoaded = true;
        s.Mesh(1).Type = type;
        s.Units.ForceUnit = 1;
        material = keptMaterial;
        section = keptSection;
        pdf->Hooks.Scheme = [] { return 2; };
        annotations().clear();
    }
}

TEST_F(ReportWindow, ThePrintedPageHasEveryFieldInItsBox) {
    for (int kind : {2, 1}) {
        SCOPED_TRACE(kind);
        if (kind == 1) {
            t.Nx(2, -150.0f);
            ASSERT_TRUE(t.Reload());
            t.f.Store.WorkingFolder = dir.path() + "/";
        }
        pdf->Pret_stalowy(1);
        ASSERT_EQ(pdf->Page.Tag, kind);
        pdf->Print2->trigger();
        const QString file = dir.filePath(QStringLiteral("Page%1.pdf").arg(kind == 2 ? 1 : 2));
        ASSERT_TRUE(QFileInfo::exists(file)) << messages.texts.join("|").toStdString();
        const QString info = RunTool("pdfinfo", {file});
        EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+59[56](\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))) << info.toStdString();
        const std::vector<Word> words = WordsOf(file, dir.filePath("words.html"));
        ASSERT_FALSE(words.empty());
        const ReportPage& page = pdf->Page;
        for (const ReportField& f : ReportFields()) {
            if (f.What != ReportField::Label) continue;
            const QStringList tokens = ShownReportText(page, f.Name).split(' ', Qt::SkipEmptyParts);
            if (tokens.isEmpty()) continue;
            const bool panel = f.InPanel;
            if (panel && page.PanelLeft < 0) continue;
            const double left = 32 + f.Left + (panel ? page.PanelLeft : 0);
            const double top = 32 + f.Top + (panel ? ReportPanelTop : 0);
            const QString edge = f.Right ? tokens.last() : tokens.first();
            bool found = false;
            for (const Word& w : words) {
                if (w.Text != edge || w.yMin < top - 2 || w.yMax > top + f.Height + 2) continue;
                found = found || (f.Right ? std::abs(w.xMax - (left + f.Width)) <= 2 : std::abs(w.xMin - left) <= 2);
            }
            EXPECT_TRUE(found) << f.Name << " \"" << page.Text(f.Name).toStdString() << "\"";
        }
        const QString text = RunTool("pdftotext", {"-layout", file, "-"});
        EXPECT_EQ(text.contains("Anetto musi byc mniejsze od A"), kind == 2);
        EXPECT_EQ(text.contains("Sztywnosc gietna Jy"), kind == 1);
        EXPECT_EQ(text.contains("Lwy ->"), kind == 1);
        EXPECT_TRUE(text.contains(page.Text("PRLabel31")));
    }
}

TEST_F(ReportWindow, InEnglishEveryTextOfThePageIsEnglishAndLiesApart) {
    // The check of a bar in tension and in compression, opened in English.
    const QStringList polish = {"Pret",   "Wezly",       "Projektowanie", "Prety",        "Klasa",
                                "Lokalizacja", "Warunek", "Przekroczono", "Stopien",     "plaszczyznie",
                                "plaszczyzny", "Parametr", "UWAGA",       "Jezeli",      "Sztywnosc"};
    for (int kind : {2, 1}) {
        SCOPED_TRACE(kind);
        if (kind == 1) {
            t.Nx(2, -150.0f);
            ASSERT_TRUE(t.Reload());
            t.f.Store.WorkingFolder = dir.path() + "/";
        }
        t.f.Store.Language = 1;
        pdf->Pret_stalowy(1);
        ASSERT_EQ(pdf->Page.Tag, kind);
        EXPECT_EQ(pdf->windowTitle(), "Structural design");
        ClickMenu(pdf->MainMenu1, pdf->Edytuj1);
        ASSERT_TRUE(pdf->Form13->isVisible());
        EXPECT_EQ(pdf->Form13->VLE1->item(0, 0)->text(), "Section class");
        if (kind == 1) {
            EXPECT_EQ(pdf->Form13->VLE1->item(14, 0)->text(), "Imperfection factor");
        }
        QTest::mouseClick(pdf->Form13->Button1, Qt::LeftButton);
        ClickMenu(pdf->MainMenu1, pdf->Print2);
        const QString file = dir.filePath(QStringLiteral("Page%1.pdf").arg(kind == 2 ? 1 : 2));
        ASSERT_TRUE(QFileInfo::exists(file)) << messages.texts.join("|").toStdString();
        const std::vector<Word> words = WordsOf(file, dir.filePath("words.html"));
        ASSERT_GT(words.size(), 60u);
        for (size_t i = 0; i < words.size(); ++i) {
            const Word& a = words[i];
            EXPECT_FALSE(polish.contains(a.Text)) << a.Text.toStdString();
            EXPECT_TRUE(a.xMin >= 0 && a.yMin >= 0 && a.xMax <= 596 && a.yMax <= 842) << a.Text.toStdString();
            for (size_t j = i + 1; j < words.size(); ++j) {
                const Word& b = words[j];
                EXPECT_TRUE(a.xMax <= b.xMin + 0.01 || b.xMax <= a.xMin + 0.01 || a.yMax <= b.yMin + 0.01 ||
                            b.yMax <= a.yMin + 0.01)
                    << a.Text.toStdString() << " / " << b.Text.toStdString();
            }
        }
        const QString text = RunTool("pdftotext", {"-layout", file, "-"});
        EXPECT_TRUE(text.contains(kind == 2 ? "Axially tensioned bar no. 1. Nodes" : "Axially compressed bar no. 1."));
        EXPECT_TRUE(text.contains("Design of steel structures"));
        EXPECT_TRUE(text.contains("Utilisation of the section"));
        EXPECT_TRUE(text.contains("Resistance condition"));
        EXPECT_TRUE(text.contains(kind == 2 ? "Anetto must be smaller than A" : "taken in the plane of the truss."));
        if (kind == 1) {
            EXPECT_TRUE(text.contains("out of plane"));
        }
    }
}

TEST_F(ReportWindow, AnEditedRowChangesThePrintedValueAndVerdictTogether) {
    pdf->Pret_stalowy(1);
    Accept(4, "0,0001");
    pdf->Print2->trigger();
    const QString text = RunTool("pdftotext", {"-layout", dir.filePath("Page1.pdf"), "-"});
    EXPECT_TRUE(text.contains("0,0001"));
    EXPECT_TRUE(text.contains("n = 422,535 %"));
    EXPECT_TRUE(text.contains("Przekroczono warunek nosnosci"));
}

TEST_F(ReportWindow, ReportsAreNumberedAndNeverOverwritten) {
    pdf->Pret_stalowy(1);
    pdf->Print2->trigger();
    pdf->Print2->trigger();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Page1.pdf")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Page2.pdf")));
    // A new run of the program finds Page1.pdf from an earlier one.
    QFile::remove(dir.filePath("Page2.pdf"));
    TPdf again(t.f.Store, t.f.File, t.catalogue, t.f.Links);
    again.Page = pdf->Page;
    again.Print2->trigger();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Page2.pdf")));
    // A folder that cannot be written: the message, no file.
    t.f.Store.WorkingFolder = dir.filePath("missing/folder/");
    const size_t texts = messages.texts.size();
    again.Print2->trigger();
    ASSERT_EQ(messages.texts.size(), texts + 1);
    EXPECT_TRUE(messages.texts.last().contains("Page3.pdf"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing/folder/Page3.pdf")));
    EXPECT_EQ(again.ReportCounter, 3);
}

// "Print" clicked in the menu in each language with reports of an earlier
// run and a file of another program in the folder: each print takes the next
// number no file holds, leaves the files there as they were, and says the
// name it wrote in the language.
TEST_F(ReportWindow, PrintTakesTheNextFreeNumberAndSaysTheFilesName) {
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("Page1.pdf", "an earlier run's report");
    write("Page3.pdf", "another program's file");
    struct Case {
        uint8_t language;
        const char* written;
        const char* told;
    };
    const Case cases[] = {{0, "Page2.pdf", "Raport zapisano w pliku"},
                          {1, "Page4.pdf", "The report was written to the file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        t.f.Store.Language = c.language;
        pdf->Pret_stalowy(1);
        ASSERT_TRUE(pdf->Page.Checked);
        const size_t texts = messages.texts.size();
        ClickMenu(pdf->MainMenu1, pdf->Print2);
        ASSERT_EQ(messages.texts.size(), texts + 1);
        const QString path = dir.filePath(QString::fromLatin1(c.written));
        EXPECT_TRUE(QFileInfo::exists(path));
        EXPECT_TRUE(messages.texts.last().startsWith(QString::fromLatin1(c.told)))
            << messages.texts.last().toStdString();
        EXPECT_TRUE(messages.texts.last().contains(QDir::toNativeSeparators(path)))
            << messages.texts.last().toStdString();
    }
    for (const auto& [name, bytes] : {std::pair{"Page1.pdf", "an earlier run's report"},
                                      std::pair{"Page3.pdf", "another program's file"}}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray(bytes)) << name;
    }
    // Only the reports: nothing half-written is left beside them.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.part", ".kelta-*"}, QDir::Files | QDir::Hidden), QStringList());
}

// Reports are written into the model's folder, which others may write: a
// link planted at the next report's name, to a file of the user's or to
// nowhere, is never written through (the one to nowhere stopped the print);
// the report takes the next name where nothing is. Each report gets the
// permissions the user's umask gives, as the model's files do (it had 0600
// whatever the umask, so reports could not be shared as models are).
TEST_F(ReportWindow, ReportsFollowTheUmaskAndNeverGoThroughALink) {
    const QString elsewhere = dir.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString victim = QDir(elsewhere).filePath("precious.txt");
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("own");
    }
    ASSERT_TRUE(QFile::link(victim, dir.filePath("Page1.pdf")));
    ASSERT_TRUE(QFile::link(QDir(elsewhere).filePath("new.pdf"), dir.filePath("Page2.pdf")));
    const mode_t before = ::umask(022);
    const struct {
        mode_t mask;
        const char* written;
    } cases[] = {{022, "Page3.pdf"}, {027, "Page4.pdf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        ::umask(c.mask);
        pdf->Pret_stalowy(1);
        ASSERT_TRUE(pdf->Page.Checked);
        ClickMenu(pdf->MainMenu1, pdf->Print2);
        const QString path = dir.filePath(QString::fromLatin1(c.written));
        EXPECT_TRUE(messages.texts.last().contains(QDir::toNativeSeparators(path)))
            << messages.texts.last().toStdString();
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0666 & ~c.mask);
    }
    ::umask(before);
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "own");
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden), QStringList({"precious.txt"}));
    EXPECT_TRUE(QFileInfo(dir.filePath("Page1.pdf")).isSymLink());
    EXPECT_TRUE(QFileInfo(dir.filePath("Page2.pdf")).isSymLink());
}

// The bar's sketch on the page: its end forces pull away from the ends of a
// bar in tension and push onto the ends of a compressed one, as the sign of
// the bar's axial force in the results says. Read off the page as drawn: an
// arrow's head is wide, its shaft one line.
TEST_F(ReportWindow, TheSketchsArrowsFollowTheSignOfTheForce) {
    const ReportField* image = FindReportField(QStringLiteral("PRImage3"));
    ASSERT_TRUE(image && !image->InPanel);
    const QRectF box(ReportMargin + image->Left, ReportMargin + image->Top, image->Width, image->Height);
    // The two shafts from the bar's ends outwards, as a bar in tension has them.
    const std::vector<QLineF> lines = BarDrawingLines(box, false);
    for (const float force : {150.0f, -150.0f}) {
        SCOPED_TRACE(force);
        if (force < 0) {
            t.Nx(2, force);
            ASSERT_TRUE(t.Reload());
            t.f.Store.WorkingFolder = dir.path() + "/";
        }
        pdf->Pret_stalowy(1);
        ASSERT_TRUE(pdf->isVisible());
        ASSERT_EQ(pdf->Page.Tag, force < 0 ? 1 : 2);
        const QImage page = pdf->PageView->grab().toImage();
        // Dark pixels across the shaft's line, 5 points along it from an end:
        // a head's 4 or more, a shaft's 2.
        auto across = [&](QPointF at) {
            int dark = 0;
            for (int dx = -8; dx <= 8; ++dx)
                if (qGray(page.pixel(int(at.x()) + dx, int(at.y()))) < 160) ++dark;
            return dark;
        };
        for (int arrow : {1, 2}) {
            SCOPED_TRACE(arrow == 1 ? "upper end" : "lower end");
            const QLineF shaft = lines[size_t(arrow)];
            const QPointF step = (shaft.p2() - shaft.p1()) / shaft.length() * 5;
            const int atBar = across(shaft.p1() + step), away = across(shaft.p2() - step);
            if (force < 0) {
                EXPECT_GE(atBar, away + 2) << atBar << " at the bar, " << away << " away";
            } else {
                EXPECT_GE(away, atBar + 2) << atBar << " at the bar, " << away << " away";
            }
        }
    }
}

} // namespace
