// The steel member check and its design report: a blank one-page A4 PDF
// with one line of text (the anchor), the full report page with its
// pictures, and the check of one bar of a 1,000,000-element mesh (it reads
// that bar's record, never the scheme).
//
// Run offscreen: QT_QPA_PLATFORM=offscreen design_report [folder]

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>

#include "analysis/binary_results.h"
#include "command_line.h"
#include "core/model_store.h"
#include "register/catalogues.h"
#include "results/report_page.h"
#include "results/steel_check.h"

using namespace kelta;

namespace {

// Compares the cost of the steel check and its PDF report with that of writing a nearly empty PDF,
// and prints the figures together at the end. The blank page and the report are written equally
// often into the same folder, which makes their ratio meaningful. For the check, main builds a
// store with one bar and two nodes and a results file with one filled record, then passes the bar
// through GatherSteelMember, FillReportPage, EditorRows and Button1_1Click in turn. A failed
// set-up or a refused bar returns 1 before any figure is printed.
constexpr int MeshElements = 1000000;
constexpr int Checked = 654321; // the bar checked

// QSaveFile writes to a temporary file and puts it in place on commit, so false means that the
// page could not be opened or saved. At 72 dots per inch one unit is one point, which makes the
// text 12 points high.
bool BlankPdf(const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    {
        // The painter and then the writer are destroyed at the end of this block, which finishes
        // the PDF; commit has to come after that.
        QPdfWriter writer(&file);
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
        QPainter p(&writer);
        QFont f(ReportFontFamily());
        f.setPixelSize(12);
        p.setFont(f);
        p.drawText(QPointF(64, 64), QStringLiteral("Pret rozciagany osiowo"));
    }
    return file.commit();
}

double LoadAverage() {
    // The first field of this Linux file is the load over the last minute; -1 stands for a system
    // without it.
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return f.readAll().split(' ').value(0).toDouble();
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = benchcli::Read(
        argc, argv,
        {"The steel check's design report against a blank one-page PDF, and the check of one bar of a "
         "1,000,000-element mesh.",
         {{"FOLDER", "where the PDF files are written (a temporary folder unless given)"}},
         {}});

    QGuiApplication app(argc, argv);
    QTemporaryDir tmp;
    // Without an argument the files go to the temporary folder and vanish with it; a folder that
    // was given keeps the PDFs.
    const QDir dir(args.empty() ? tmp.path() : QString::fromLocal8Bit(args[0].c_str()));
    QElapsedTimer t;
    auto ms = [&t] { return double(t.nsecsElapsed()) / 1e6; };
    constexpr int Repeats = 20;

    // The anchor and the report, each written a few times.
    BlankPdf(dir.filePath(QStringLiteral("warm.pdf")));
    // One page has been written before the clock starts, so loading the font and other first-use
    // costs stay out of the anchor.
    t.start();
    for (int i = 0; i < Repeats; ++i) BlankPdf(dir.filePath(QStringLiteral("blank.pdf")));
    const double blank = ms() / Repeats;

    ReportPage page;
    page.Tag = 1;
    page.CompressionNote = true;
    page.Location = QImage(900, 500, QImage::Format_RGB32);
    page.Location.fill(Qt::white);
    {
        // The painter has to be gone before the image is written into the report, hence the block.
        // The 400 slanted lines give the picture real content to encode.
        QPainter p(&page.Location);
        p.setPen(Qt::darkGreen);
        for (int i = 0; i < 400; ++i) p.drawLine(i * 2, 40, 900 - i, 460);
        p.setBrush(Qt::blue);
        p.drawEllipse(QPoint(450, 250), 10, 10);
    }
    QString problem;
    t.restart();
    for (int i = 0; i < Repeats; ++i) WriteReportPdf(page, dir.filePath(QStringLiteral("report.pdf")), problem);
    const double report = ms() / Repeats;

    // A results file of a million elements, sparse but for the checked
    // bar's record, and a store holding that bar and its nodes.
    ModelStore store;
    // The store claims a million elements but holds mesh records for numbers 1, 2 and 654321
    // alone.
    store.Counters.NE = MeshElements;
    store.Counters.NN = 2;
    store.NewMesh(1, true);
    store.NewMesh(2, true);
    store.Mesh(2).Coordinates = TPoint3D(3, 0, 0);
    store.NewMesh(Checked, false);
    MeshRecord& bar = store.Mesh(Checked);
    bar.Type = 1;
    bar.Nodes = {1, 2, 0, 0, 0, 0, 0, 0};
    const int object = store.AddObject(KindLine);
    bar.SourceObject = object;
    store.Units.ForceUnit = 1;
    store.Units.LengthUnit = 2;
    RegisterEntry& m = store.Register.Entry(1);
    m.Group = 1;
    m.Kind = 1;
    // Cells hold text, with a decimal comma in the section's figures. Entries 1 and 2 are put on
    // the object as 0 and 1.
    m.Cells[1] = QStringLiteral("210000000");
    m.Cells[9] = QStringLiteral(" 8x 4");
    RegisterEntry& s = store.Register.Entry(2);
    s.Group = 2;
    s.Kind = 2;
    s.Cells = {QStringLiteral("HE200B"), QStringLiteral("0,00781"), {}, {}, {}, QStringLiteral("5,7E-05"),
               QStringLiteral("2E-05")};
    store.Obj(object).Registers.Include(0);
    store.Obj(object).Registers.Include(1);
    store.ResultsLoaded = 1;

    ResultsFileInfo info;
    info.Path = dir.filePath(QStringLiteral("million.BIT"));
    info.NN = 2;
    info.NE = MeshElements;
    info.Sets = 1;
    info.Offsets.Element = 4096;
    {
        QFile f(info.Path);
        // Growing the file by resize writes no data, and the part never written reads as zeros, so
        // only one record has to be filled in.
        if (!f.open(QIODevice::WriteOnly) || !f.resize(info.Offsets.Element + info.ElementSetBytes())) return 1;
        float stress[2] = {-1500.0f, 0.0f};
        // Records are 1344 bytes long and numbered from 1: bar 654321 starts 1344 * 654320 bytes
        // after the element offset, and its first float lies 192 bytes further, at byte
        // 879,410,368. The 64-bit product matters once a mesh passes some 1.59 million elements,
        // where an int would overflow.
        f.seek(info.Offsets.Element + 1344 * int64_t(Checked - 1) + 192);
        f.write(reinterpret_cast<const char*>(stress), 4);
    }
    ResultsFile file;
    QString reason;
    if (!file.Open(info, reason)) return 1;
    Catalogues catalogues;
    catalogues.Load(QCoreApplication::applicationDirPath() + QStringLiteral("/../data"));
    // The check needs the material catalogue, looked for in ../data from the program's own folder;
    // it is loaded once, outside the timed loop.
    if (!catalogues.Materials.Available()) {
        std::fprintf(stderr, "no material catalogue beside the program\n");
        return 1;
    }

    constexpr int Checks = 2000;
    double n = 0;
    t.restart();
    for (int i = 0; i < Checks; ++i) {
        SteelMember member;
        // A refused bar would skip most of the work and give a time that means nothing, so the
        // program stops instead.
        if (GatherSteelMember(store, file, catalogues.Materials, Checked, 1, member) != SteelMemberRefusal::None) {
            std::fprintf(stderr, "the bar was not checked\n");
            return 1;
        }
        // Member and page are new in each pass, so nothing is carried over from the pass before.
        ReportPage checkPage;
        FillReportPage(checkPage, store, member, 3);
        QStringList values;
        // The values of the editor rows are handed on as texts, so the time includes reading them
        // back.
        for (const EditorRow& r : EditorRows(checkPage)) values << r.Value;
        n += Button1_1Click(checkPage, values, 3).n;
    }
    const double check = ms() / Checks;
    file.Close();
    // Removed by name because a folder given by the user outlives the program, and closed first so
    // that the file is no longer in use.
    QFile::remove(info.Path);

    std::printf("load_average: %.2f\n", LoadAverage());
    std::printf("blank_pdf_ms: %.2f ms\n", blank);
    std::printf("report_pdf_ms: %.2f ms\n", report);
    std::printf("report_ratio: %.2f x blank_pdf\n", report / blank);
    std::printf("check_ms: %.4f ms\n", check);
    std::printf("check_utilisation: %.4f\n", n / Checks);
    return 0;
}
