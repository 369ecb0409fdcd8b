// The result commands on a large shell model: the element blocks of one
// scheme read plainly (the anchor), the axes switch each way, a stress
// component chosen in global axes, and "Multi" refilling the scheme chooser's
// list for a million result sets.
// Usage: result_commands [elements] (QU-SHELL elements, default 1,000,000).

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "analysis/binary_results.h"
#include "command_line.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "results/palette_handlers.h"
#include "results/result_commands.h"
#include "results/scheme_switch.h"

using namespace kelta;

namespace {

// Written into the file header, used for the number of result blocks and copied to SchemeMax. It
// must be at least 2, because main loads and reads set 2.
constexpr int Sets = 3;

// Appends one space and a number right-aligned in 15 columns, so 0.1 becomes "1.0000000E-01"
// padded to 16 characters in all. The fixed width keeps the columns of the text file in place.
void Real(std::string& s, double v) {
    char b[24];
    std::snprintf(b, sizeof b, " %15.7E", v);
    s += b;
}

// Right-aligns v in w columns. A longer number is not cut but widens the field and shifts what
// follows, so node numbers fit their 8 columns only up to 99,999,999.
void Int(std::string& s, long long v, int w) {
    char b[24];
    std::snprintf(b, sizeof b, "%*lld", w, v);
    s += b;
}

// A strip of QU-SHELL elements between two rows of nodes, the strip folded
// into a helix so that every element has its own local axes.
bool WriteWyn(const QString& path, int n) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    std::string s;
    // Text gathers in s and goes out in pieces of a little over 8 MiB, so memory stays bounded
    // however large n is.
    auto flush = [&](bool force) {
        if (force || s.size() > (8 << 20)) {
            f.write(s.data(), qint64(s.size()));
            s.clear();
        }
    };
    auto line = [&](const std::string& l) { s += l + "\r\n"; };
    // A strip of n elements has n + 1 node pairs: 3 elements need 8 nodes.
    const int nodes = 2 * (n + 1);
    line("1    bench");
    for (int l = 2; l <= 17; ++l)
        line("");
    // The node, set and element counts here must agree with the rows the loops below write; both
    // come from the same n and Sets.
    const long long counts[11] = {nodes, 0, Sets, 0, 1, 0, n, 1, 1, 6, 22};
    for (long long c : counts) {
        std::string l = "COUNT      ";
        Int(l, c, 10);
        line(l);
    }
    for (int k = 1; k <= 16; ++k) {
        std::string l = "I          ";
        Int(l, 0, 10);
        line(l);
    }
    for (int k = 1; k <= 7; ++k)
        line("R           0.000E+00");
    line("$5");
    line("");
    line("");
    line("");
    // Even i lies on radius 10 and odd i on radius 11, two nodes to a column. For i = 5 the column
    // is 2, the angle 0.02, the radius 11 and the height 0.10, written as node 6.
    for (int i = 0; i < nodes; ++i) {
        const int col = i / 2;
        const double a = col * 0.01;
        const double r = 10 + (i % 2);
        Int(s, i + 1, 8);
        s += " 1 1 1 1 1 1";
        Real(s, r * std::cos(a));
        Real(s, r * std::sin(a));
        Real(s, col * 0.05);
        s += "\r\n";
        flush(false);
    }
    std::string head = "$Gr ELEMENTY                      6";
    // Padding to 68 characters places the element count in columns 69 to 78.
    head.resize(68, ' ');
    Int(head, n, 10);
    line(head);
    line("");
    line("");
    line("");
    const std::string groups = " #" + std::string(255, '-');
    for (int e = 1; e <= n; ++e) {
        // The corners run round the element: a, a + 2 on the inner row, then a + 3, a + 1 on the
        // outer. Element 2 gets 3, 5, 6, 4, and element n ends on the last node, 2n + 2.
        const int a = 2 * (e - 1) + 1;
        Int(s, e, 8);
        s += "           0    16777217         256";
        for (int node : {a, a + 2, a + 3, a + 1})
            Int(s, node, 8);
        for (int v = 0; v < 6; ++v)
            Real(s, v == 0 ? 0.1 : 0);
        s += groups + "\r\n";
        flush(false);
    }
    line("$4");
    line("$ Sc 1");
    line("1 Schemat 1");
    line("");
    line("");
    line("");
    for (int i = 1; i <= nodes; ++i) {
        Int(s, i, 8);
        for (int d = 0; d < 6; ++d)
            Real(s, d == 2 ? -1 : 0);
        s += "\r\n";
        flush(false);
    }
    for (int k = 1; k <= Sets; ++k) {
        line("$1 " + std::to_string(k));
        for (int l = 0; l < 4; ++l)
            line("");
        for (int i = 1; i <= nodes; ++i) {
            Int(s, i, 8);
            // The factor k makes the sets differ: node 150, d = 1, set 2 gives 50 * 1e-4 * 2 * 2 =
            // 0.02.
            for (int d = 0; d < 6; ++d)
                Real(s, (i % 100) * 1e-4 * (d + 1) * k);
            s += "\r\n";
            flush(false);
        }
        std::string gr = "$ Gr WYNIKI                       6";
        // One column wider than the padding of the element header above, so this count starts in
        // column 70.
        gr.resize(69, ' ');
        Int(gr, n, 10);
        line(gr);
        line("");
        line("");
        for (int e = 1; e <= n; ++e) {
            Int(s, e, 8);
            s += "\r\n";
            for (int p = 1; p <= 4; ++p) {
                Int(s, p, 4);
                // Element 1001, row 2, set 3 starts at 1 * 0.5 + 0 + 2 + 3 = 5.5, and each further
                // value is 1 higher.
                for (int v = 0; v < 12; ++v)
                    Real(s, (e % 1000) * 0.5 + v + p + k);
                s += "\r\n";
            }
            flush(false);
        }
    }
    line("%%%%");
    // The last piece is usually below the 8 MiB threshold, so without force the end of the file
    // would stay in memory.
    flush(true);
    return true;
}

// Works from nanoseconds, since whole milliseconds would lose the decimal place the figures print.
double Ms(const QElapsedTimer& t) {
    return t.nsecsElapsed() * 1e-6;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = benchcli::Read(
        argc, argv,
        {"The result commands on a large shell model against one plain read of a scheme's element blocks.",
         {{"ELEMENTS", "the QU-SHELL elements (1000000 unless given)"}},
         {}});

    const int n = args.empty() ? 1000000 : static_cast<int>(benchcli::Integer(args[0], "ELEMENTS"));
    QTemporaryDir dir;
    const QString wyn = dir.filePath("bench.WYN"), bit = dir.filePath("bench.BIT");
    if (n < 1 || !WriteWyn(wyn, n)) return 1;
    ModelStore store;
    LoadedResults loaded;
    ResultsProblem problem;
    if (!KonwertujWynDoBit(wyn, bit, store, loaded, problem)) {
        std::fprintf(stderr, "%s\n", qPrintable(problem.En));
        return 1;
    }
    QFile::remove(wyn);
    // Copied before loaded is moved from on the next line; the offsets and sizes are needed until
    // the anchor read.
    const ResultsFileInfo info = loaded.Info;
    ApplyLoadedResults(store, std::move(loaded));
    ResultsFile file;
    QString reason;
    if (!file.Open(info, reason)) return 1;
    ResultViewState state;
    state.SchemeMax = Sets;
    state.Scheme = 2;
    Neighbours& nb = Neighbours::Defaults();
    // Loaded before the timer is started, so the cost of the first load stays out of the figures
    // below.
    ZmianaSchematuSilent(store, file, state, 2, nb, true);
    std::printf("elements: %d count\n", n);

    QElapsedTimer t;
    { // Anchor: the element records of set 2 in one plain read.
        QFile f(bit);
        f.open(QIODevice::ReadOnly);
        // The vector zeroes its memory here, which touches the pages before the timer starts.
        std::vector<char> buf(size_t(info.ElementSetBytes()));
        t.start();
        // Set 1 begins at Offsets.Element, so one set length further on is set 2, the one the
        // state has selected.
        f.seek(info.Offsets.Element + info.ElementSetBytes());
        f.read(buf.data(), info.ElementSetBytes());
        std::printf("read_blocks_ms: %.1f ms\n", Ms(t));
    }
    // The axes switch: global turns the stored blocks, local reads them again.
    state.Palettes.Element.Coor = true;
    t.start();
    LoadSchemeElementResults(store, file, state);
    std::printf("axes_global_ms: %.1f ms\n", Ms(t));
    state.Palettes.Element.Coor = false;
    state.PrincipalValuesFlag = 1;
    t.start();
    LoadSchemeElementResults(store, file, state);
    std::printf("axes_local_ms: %.1f ms\n", Ms(t));

    // σx in global axes, without the repaint.
    state.Palettes.Element.Coor = true;
    ResultCommandHooks hooks;
    // The lambda holds store, file and state by reference; all three are declared before hooks and
    // outlive it.
    hooks.LoadSchemeElementResults = [&] { return LoadSchemeElementResults(store, file, state); };
    t.start();
    SigmaXRysuj(store, state, hooks);
    std::printf("component_choice_ms: %.1f ms\n", Ms(t));

    // "Multi" over a million result sets: the chooser's rows from the scheme
    // table.
    std::vector<QString> names(1000000);
    // The names are built before the timer starts, so only filling the list is measured.
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = QStringLiteral("Krok %1").arg(i + 1);
    SchemeChooserList list;
    t.start();
    FillSchemeChooser(list, names);
    std::printf("multi_refill_ms: %.1f ms\n", Ms(t));
    // A list with a different number of rows makes the run fail through its exit code.
    return list.Count() == 1000000 ? 0 : 1;
}
