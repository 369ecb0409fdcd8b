// The chart window's work on large charts: copying the data of the largest
// chart (the anchor), preparing and drawing a time history of a million
// points and sixteen series of a hundred thousand on a 1600 x 1200 paint
// area, the section chart by elements across a 1000 x 1000 shell mesh, and
// one element series over 10,000 result sets.
// Usage: charts (run offscreen: QT_QPA_PLATFORM=offscreen).

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "analysis/binary_results.h"
#include "command_line.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "editor/charts_picked.h"
#include "results/chart_figures.h"
#include "results/chart_prepare.h"
#include "results/result_points.h"
#include "results/scheme_switch.h"
#include "results/section_chart.h"
#include "results/ui/chart_panels.h"

using namespace kelta;

namespace {

// Builds synthetic charts, a mesh and a results file in memory or a temporary folder, runs the
// chart code on them and prints the times in milliseconds, one named line per case. The data of a
// case is made before its clock starts, so the figures leave the set-up out. History makes the
// charts that Draw prepares and paints at W x H; SectionByElements and SchemeSeries fill a
// ModelStore of their own and time one call on it. Only the million-point chart serves two cases,
// the copy and the first drawing.
constexpr int W = 1600, H = 1200;

double Ms(const QElapsedTimer& t) {
    // Nanoseconds divided down keep the fraction of a millisecond that the two-decimal copy figure
    // prints.
    return double(t.nsecsElapsed()) / 1e6;
}

// A time history of n points in each of the series.
TDataWykres History(int n, int series) {
    // Data[0] holds the abscissas and Data[1] to Data[series] the ordinates, each of n values. The
    // factor k gives every series a frequency of its own, and the second sine lays a fast ripple
    // of 7 over the swing of 100, so neighbouring points differ.
    TDataWykres t;
    t.IleData = n;
    t.IlWykres = series;
    t.XKind = ChartAbscissa::Kept;
    t.Data[0].resize(size_t(n));
    for (int i = 0; i < n; ++i)
        t.Data[0][size_t(i)] = float(i) * 0.001f;
    for (int k = 1; k <= series; ++k) {
        t.Data[size_t(k)].resize(size_t(n));
        for (int i = 0; i < n; ++i)
            t.Data[size_t(k)][size_t(i)] = float(std::sin(i * 0.0007 * k) * 100 + std::sin(i * 0.31) * 7);
    }
    return t;
}

// UstawWykres and the whole drawing, as the chart window does them.
double Draw(const TDataWykres& chart) {
    // PrepareChart takes the chart as a variable it may change, so it gets a copy, made before the
    // clock starts and left out of the time.
    TDataWykres t = chart;
    const ChartFonts fonts = DefaultChartFonts();
    QElapsedTimer clock;
    clock.start();
    ChartPreparationMode m;
    m.PoSchematach = true;
    PrepareChart(t, m);
    ChartStyle st;
    st.Hatching = true;
    QImage picture(W, H, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the background has to be filled in before anything is
    // painted.
    picture.fill(st.Background);
    QPainter p(&picture);
    // Texts are measured with the same fonts that PaintChartFigures draws with, so the layout fits
    // what is painted.
    const ChartPicture figures =
        ChartFigures(t, W, H, st, [&fonts](const QString& s, ChartFont f) { return ChartTextWidthOf(fonts, s, f); });
    PaintChartFigures(p, figures.Figures, fonts);
    p.end();
    return Ms(clock);
}

double SectionByElements() {
    constexpr int n = 1000;
    ModelStore store;
    ResultViewState state;
    NodeAverageBuffers averages;
    state.NodeMode = false;
    store.Counters.ElementComponent = 7;
    // Nodes count from 1, row by row, n + 1 to a row: node(0, 0) is 1, node(0, 1) is 1002 and
    // node(1000, 1000) is 1,002,001.
    auto node = [](int i, int j) { return j * (n + 1) + i + 1; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const int k = node(i, j);
            store.NewMesh(k, true);
            store.Mesh(k).Coordinates = {float(i), float(j), 0};
        }
    store.Counters.NN = (n + 1) * (n + 1);
    int e = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            ++e;
            // A node and an element of the same number share one mesh record. Nodes run to
            // 1,002,001 and elements to 1,000,000, so the record is asked for first and the
            // coordinates stored in it are kept.
            if (!store.HasMeshRecord(e)) store.NewMesh(e, false);
            MeshRecord& r = store.Mesh(e);
            r.Type = 6; // QU-SHELL
            r.Order = 1;
            // The corners go round the cell in order; element 1 gets nodes 1, 2, 1003 and 1002.
            r.Nodes[0] = node(i, j);
            r.Nodes[1] = node(i + 1, j);
            r.Nodes[2] = node(i + 1, j + 1);
            r.Nodes[3] = node(i, j + 1);
            for (int p = 0; p < 4; ++p)
                r.ElementResults()[size_t(18 * p + 6)] = float(i + j + p);
        }
    store.Counters.NE = e;
    TDataWykres t;
    // The line runs just beside the diagonal: y - x falls from 0.2 to 0.1, so it meets no node and
    // cuts 999 edges in each direction, passing through 1999 elements.
    t.xx1 = {0.1f, 0.3f, 0};
    t.xx2 = {float(n) - 0.2f, float(n) - 0.1f, 0};
    QElapsedTimer clock;
    clock.start();
    const int pairs = Rysuj_Wykres_Pojedynczy_po_elementach(t, 1, store, state, averages, QString());
    const double ms = Ms(clock);
    std::printf("section_pairs: %d count\n", pairs);
    return ms;
}

double SchemeSeries() {
    constexpr int sets = 10000, NE = 2, NN = 3;
    QTemporaryDir dir;
    // The folder is declared before the ResultsFile, so it is removed only after that object is
    // gone.
    const QString path = dir.filePath(QStringLiteral("s.BIT"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return -1;
        QByteArray record(ElementResultRecordSize, '\0');
        for (int i = 0; i < sets * NE; ++i) {
            const float v = float(i);
            // The value sits 40 bytes into the floats that begin at byte 192, which is index 10
            // from zero and matches ElementComponent 11 below. Each of the 20,000 records carries
            // its own number.
            std::memcpy(record.data() + 192 + 40, &v, 4);
            f.write(record);
        }
    }
    ModelStore store;
    for (int k = 1; k <= NN; ++k) {
        store.NewMesh(k, true);
        store.Mesh(k).Coordinates = {float(k), 0, 0};
    }
    store.Mesh(1).Type = store.Mesh(2).Type = 6;
    store.Mesh(1).Nodes = {1, 2, 3, 1};
    store.Mesh(2).Nodes = {2, 3, 1, 2};
    store.Counters.NN = NN;
    store.Counters.NE = NE;
    store.Counters.ResultSetCount = sets;
    store.Counters.ElementComponent = 11;
    ResultViewState state;
    ResultsFile file;
    ResultsFileInfo info;
    info.Path = path;
    info.NN = NN;
    info.NE = NE;
    info.Sets = sets;
    QString reason;
    // A file that cannot be written or opened gives -1, which is printed in place of a time.
    if (!file.Open(info, reason)) return -1;
    ResultPointCache cache;
    SchemeChartContext c{store, state, file, cache};
    QElapsedTimer clock;
    clock.start();
    PoSchematachStep(c, -2, true, {});
    return Ms(clock);
}

} // namespace

int main(int argc, char** argv) {
    // Read comes before QApplication, so --help or a refused option ends the program without
    // needing a display.
    benchcli::Read(
        argc, argv,
        {"The chart window on large charts: a million-point history, sixteen series of 100,000 points, "
         "the section chart across a 1000 x 1000 mesh, one series over 10,000 result sets.",
         {},
         {}});

    QApplication app(argc, argv);
    {
        // The inner block frees both million-point charts before the later cases run.
        TDataWykres big = History(1000000, 1), copy;
        QElapsedTimer clock;
        clock.start();
        KopiujWykres(big, copy, false);
        std::printf("chart_copy_ms: %.2f ms\n", Ms(clock));
        std::printf("chart_draw_1m_ms: %.1f ms\n", Draw(big));
    }
    std::printf("chart_draw_16x100k_ms: %.1f ms\n", Draw(History(100000, 16)));
    std::printf("po_schematach_series_ms: %.1f ms\n", SchemeSeries());
    std::printf("section_by_elements_ms: %.1f ms\n", SectionByElements());
    return 0;
}
