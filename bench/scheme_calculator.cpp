// The calculator of load schemes on a results file of 20,000 QU-SHELL and
// 2,000 BEAM-3D elements with 24 schemes: superposition and extremes of 12
// schemes, the 4,096 combinations of 12 unfixed schemes, and an envelope of
// five categories, against the anchors of copying the file once and of
// reading 12 schemes' element records once.
//
// Usage: scheme_calculator [folder]   (a temporary folder by default)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <string>
#include <vector>

#include "analysis/binary_results.h"
#include "command_line.h"
#include "core/element_types.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "results/scheme_calculator.h"
#include "results/scheme_switch.h"

using namespace kelta;

namespace {

// Builds a results file on disk and times four calculator runs on it. WriteWyn writes a text file
// with one result set, main converts it to the binary file, and AppendSets then adds 23 more sets
// straight to that file and copies the scheme names and categories into the store. Only after this
// preparation do the clocks start: first a file copy and a chunked read as yardsticks, then
// superposition, extremes, combinations and envelope, all through one CalculatorRun. Times are
// printed only when all four runs succeed.
constexpr int ShellColumns = 200, ShellRows = 100; // 20,000 shells
constexpr int Bars = 2000;
constexpr int Schemes = 24;

// Appends v right-aligned in w characters. A number longer than w is not cut, so it would push the
// later columns of its line to the right.
void Int(std::string& s, long long v, int w) {
    char b[32];
    std::snprintf(b, sizeof b, "%*lld", w, v);
    s += b;
}
// Appends 16 characters for the values used here: a space, then the number in 15. For example -5
// gives two spaces and -5.0000000E+00.
void Real(std::string& s, double v) {
    char b[40];
    std::snprintf(b, sizeof b, " %15.7E", v);
    s += b;
}

// The category of scheme k: five categories of 3 or 4 schemes, then others.
int CategoryOf(int k) {
    static const int c[Schemes] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 0, 0, 0, 0, 0, 0};
    // Schemes count from 1 and the table from 0, so k must lie in 1..24; scheme 12 reads c[11],
    // which is 4.
    return c[k - 1];
}

// Text results with one set: shells on a grid of nodes, bars along a line.
bool WriteWyn(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    std::string s;
    auto line = [&](const std::string& l) { s += l + "\r\n"; };
    const int gridNodes = (ShellColumns + 1) * (ShellRows + 1);
    const int barNodes = Bars + 1;
    // 201 x 101 = 20,301 grid nodes, then 2,001 bar nodes, then one more node that every bar names
    // as its third: 22,303 in all.
    const int nodes = gridNodes + barNodes + 1;
    line("1    bench");
    for (int l = 2; l <= 17; ++l) line("");
    // These counts must agree with the blocks written below, for example 20,000 + 2,000 = 22,000
    // elements.
    const long long counts[11] = {nodes, 0, 1, 0, 2, 0, ShellColumns * ShellRows + Bars, 1, Schemes, 6, 22};
    for (long long c : counts) {
        std::string l = "COUNT      ";
        Int(l, c, 10);
        line(l);
    }
    for (int k = 1; k <= 16; ++k) line("I                   0");
    for (int k = 1; k <= 7; ++k) line("R           0.000E+00");
    line("$5");
    line("");
    line("");
    line("");
    int n = 0;
    for (int r = 0; r <= ShellRows; ++r)
        for (int c = 0; c <= ShellColumns; ++c) {
            // Numbers run along a row before moving to the next, so the node at row r and column c
            // is r * 201 + c + 1. The shell corners below are computed from that formula.
            Int(s, ++n, 8);
            s += " 1 1 1 1 1 1";
            Real(s, c);
            Real(s, r);
            Real(s, 0);
            s += "\r\n";
        }
    for (int i = 0; i < barNodes; ++i) {
        Int(s, ++n, 8);
        s += " 1 1 1 1 1 1";
        Real(s, i);
        Real(s, -5);
        Real(s, 0);
        s += "\r\n";
    }
    // The last node, number 22,303, lies 10 above the start of the bars' line and so off that
    // line; the bars refer to it as `nodes`.
    Int(s, ++n, 8);
    s += " 1 1 1 1 1 1";
    Real(s, 0);
    Real(s, -5);
    Real(s, 10);
    s += "\r\n";
    const std::string groups = " #" + std::string(255, '-');
    // A block's head: the title padded to `at`, the type in three columns,
    // the count in ten from column 68 (elements) or 69 (results).
    auto head = [&](const char* title, int type, int count, size_t at) {
        // The resize pads a short title but would also cut one longer than `at`.
        std::string h = title;
        h.resize(at, ' ');
        Int(h, type, 3);
        h.resize(at + 36, ' ');
        Int(h, count, 10);
        line(h);
    };
    // One counter numbers both blocks: bars take 1 to 2,000 and shells 2,001 to 22,000. The result
    // blocks further down rely on these ranges.
    int e = 0;
    head("$Gr ELEMENTY", 2, Bars, 32);
    line("");
    line("");
    line("");
    for (int i = 0; i < Bars; ++i) {
        Int(s, ++e, 8);
        s += "           0    16777217         256";
        // Neighbouring bars share a node: the first joins 20,302 and 20,303, the last 22,301 and
        // 22,302.
        Int(s, gridNodes + i + 1, 8);
        Int(s, gridNodes + i + 2, 8);
        Int(s, nodes, 8);
        for (int v = 0; v < 6; ++v) Real(s, v == 0 ? 0.1 : 0);
        s += groups + "\r\n";
    }
    head("$Gr ELEMENTY", 6, ShellColumns * ShellRows, 32);
    line("");
    line("");
    line("");
    for (int r = 0; r < ShellRows; ++r)
        for (int c = 0; c < ShellColumns; ++c) {
            const int a = r * (ShellColumns + 1) + c + 1;
            Int(s, ++e, 8);
            s += "           0    16777217         256";
            // The corners go round the cell rather than row by row; the first shell gets 1, 2,
            // 203, 202.
            for (int node : {a, a + 1, a + ShellColumns + 2, a + ShellColumns + 1}) Int(s, node, 8);
            for (int v = 0; v < 6; ++v) Real(s, v == 0 ? 0.1 : 0);
            s += groups + "\r\n";
        }
    line("$4");
    for (int k = 1; k <= Schemes; ++k) {
        line("$ Sc " + std::to_string(k));
        line(std::to_string(CategoryOf(k)) + " Schemat " + std::to_string(k));
        line("");
        line("");
        line("");
        for (int i = 1; i <= nodes; ++i) {
            Int(s, i, 8);
            // Only the third component is loaded, with -k, so each scheme has a load of its own:
            // -3 at every node in scheme 3.
            for (int d = 0; d < 6; ++d) Real(s, d == 2 ? -k : 0);
            s += "\r\n";
        }
        // The text is handed to the file once it passes 8 MiB, which bounds the memory it takes. A
        // scheme is about 2.4 MB of text, so after the first flush the buffer empties at every
        // fourth scheme.
        if (s.size() > (8u << 20)) {
            f.write(s.data(), qint64(s.size()));
            s.clear();
        }
    }
    // Loads were written for all 24 schemes, but displacements and element results follow for one
    // set only; AppendSets supplies the rest in binary.
    line("$1 1");
    for (int l = 0; l < 4; ++l) line("");
    for (int i = 1; i <= nodes; ++i) {
        Int(s, i, 8);
        // The values repeat every 100 nodes and grow with the component: node 250, third
        // component, gives 50 * 1e-4 * 3 = 0.015.
        for (int d = 0; d < 6; ++d) Real(s, (i % 100) * 1e-4 * (d + 1));
        s += "\r\n";
    }
    head("$ Gr WYNIKI", 2, Bars, 33);
    line("");
    line("");
    for (int i = 1; i <= Bars; ++i) {
        Int(s, i, 8);
        s += "\r\n";
        for (int p = 1; p <= 2; ++p) {
            Int(s, p, 4);
            // Each of a bar's two points has a line of 12 values; element 1, point 1 starts at 0.5
            // + 0 + 1 = 1.5.
            for (int v = 0; v < 12; ++v) Real(s, (i % 1000) * 0.5 + v + p);
            s += "\r\n";
        }
    }
    head("$ Gr WYNIKI", 6, ShellColumns * ShellRows, 33);
    line("");
    line("");
    // Continues the numbering after the bars, with four points per shell instead of two. Element
    // 2,001, point 1 starts at 0.25 + 0 - 1 = -0.75.
    for (int i = Bars + 1; i <= e; ++i) {
        Int(s, i, 8);
        s += "\r\n";
        for (int p = 1; p <= 4; ++p) {
            Int(s, p, 4);
            for (int v = 0; v < 12; ++v) Real(s, (i % 1000) * 0.25 + v - p);
            s += "\r\n";
        }
        if (s.size() > (8u << 20)) {
            f.write(s.data(), qint64(s.size()));
            s.clear();
        }
    }
    // This goes through std::string and not through printf, so four percent signs reach the file.
    line("%%%%");
    f.write(s.data(), qint64(s.size()));
    return true;
}

// Sets 2..24 appended with values of their own, element records first.
bool AppendSets(ModelStore& store, ResultsFile& file) {
    const ResultsFileInfo& info = file.Info();
    const int NE = info.NE;
    // 336 floats of 4 bytes make the 1,344-byte record. The layout has room for 8 corners: 6 * 8 =
    // 48 values, then two ranges of 18 * 8 = 144 starting at 48 and 192.
    std::vector<float> record(336);
    // Holds one whole set, 22,000 * 1,344 bytes or about 29.6 MB, and is reused for each set.
    std::vector<uint8_t> bytes(size_t(NE) * 1344);
    uint32_t seed = 12345;
    auto next = [&seed] {
        // The multiplication wraps at 32 bits, and the fixed start makes the values the same on
        // every run. The shift leaves 23 bits, which fit an int, and the result lies between -10
        // and 10; the first value is 0.65.
        seed = seed * 1664525u + 1013904223u;
        return float(int(seed >> 9) % 2001 - 1000) * 0.01f;
    };
    int64_t pos = file.Size();
    for (int k = 2; k <= Schemes; ++k) {
        for (int e = 1; e <= NE; ++e) {
            const int c = ElementType(store.Mesh(e).Type).Corners;
            // Clears what the previous element left, since an element with fewer corners fills
            // only the front of each range.
            std::fill(record.begin(), record.end(), 0.0f);
            for (int j = 0; j < 6 * c; ++j) record[size_t(j)] = next();
            // next() is called once per j, so both ranges receive the same value.
            for (int j = 0; j < 18 * c; ++j) record[size_t(48 + j)] = record[size_t(192 + j)] = next();
            EncodeFloats(bytes.data() + size_t(e - 1) * 1344, record.data(), record.size());
        }
        if (!file.WriteAt(pos, bytes.data(), int64_t(bytes.size()))) return false;
        pos += int64_t(bytes.size());
    }
    ResultsFileInfo& i = file.Info();
    // Keeps the converted first set's name; the loop below appends the other 23, so both lists end
    // with one entry per scheme.
    i.SetNames.resize(1);
    i.SetCategories.resize(1);
    i.SetCategories[0] = uint8_t(CategoryOf(1));
    for (int k = 2; k <= Schemes; ++k) {
        i.SetNames.push_back(QStringLiteral("Schemat %1").arg(k));
        i.SetCategories.push_back(uint8_t(CategoryOf(k)));
    }
    ResultsProblem problem;
    // The number passed must equal the number of element blocks written above, and the names and
    // categories must already be in the file's info.
    if (!DopiszSchematDoBin(store, file, Schemes - 1, problem)) {
        std::fprintf(stderr, "%s\n", qPrintable(problem.En));
        return false;
    }
    store.Counters.ResultSetCount = file.Info().Sets;
    for (int k = 1; k <= Schemes; ++k) {
        // The store's tables are indexed from 1 and the file's lists from 0.
        store.Settings.SchemeNameTable[size_t(k)] = file.Info().SetNames[size_t(k - 1)];
        store.Settings.SchemeCategory[size_t(k)] = file.Info().SetCategories[size_t(k - 1)];
    }
    return true;
}

// Processor time of the process (user and system), which a busy machine
// does not stretch the way it stretches the wall clock.
double CpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Seconds and microseconds are both turned into milliseconds. All threads of the process
    // count, so a step that runs on several can show more processor time than wall time.
    return 1e3 * double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-3 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

double LoadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    // Where the file cannot be opened, -1 stands for "unknown" and is printed as such.
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return f.readAll().split(' ').value(0).toDouble();
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = benchcli::Read(
        argc, argv,
        {"The calculator of load schemes on a results file of 22,000 elements and 24 schemes, against a copy "
         "of the file and a read of 12 schemes.",
         {{"FOLDER", "where the results files are written (a temporary folder unless given)"}},
         {}});

    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QDir dir(args.empty() ? tmp.path() : QString::fromLocal8Bit(args[0].c_str()));
    const QString wyn = dir.filePath(QStringLiteral("calc.WYN")), bit = dir.filePath(QStringLiteral("calc.BIT"));
    ModelStore store;
    ResultsFile file;
    {
        if (!WriteWyn(wyn)) return 1;
        LoadedResults loaded;
        ResultsProblem problem;
        if (!KonwertujWynDoBit(wyn, bit, store, loaded, problem)) {
            std::fprintf(stderr, "%s\n", qPrintable(problem.En));
            return 1;
        }
        QFile::remove(wyn);
        // Copied before `loaded` is moved into the store on the next line, because Open still
        // needs it.
        ResultsFileInfo info = loaded.Info;
        ApplyLoadedResults(store, std::move(loaded));
        QString reason;
        if (!file.Open(info, reason) || !AppendSets(store, file)) return 1;
    }
    ResultViewState view;
    Neighbours& links = Neighbours::Defaults();
    CalculatorRun run{store, file, view, links, {}};
    QElapsedTimer t;
    // Reads the wall clock without resetting it, so every step needs its own t.restart().
    auto ms = [&t] { return double(t.nsecsElapsed()) / 1e6; };
    double cpu0 = 0;
    // Returns the processor time since its previous call and starts a new interval. The bare cpu()
    // before a step therefore discards whatever the preparation used.
    auto cpu = [&cpu0] {
        const double now = CpuMs(), d = now - cpu0;
        cpu0 = now;
        return d;
    };

    t.start();
    cpu();
    const QString copy = dir.filePath(QStringLiteral("copy.BIT"));
    QFile::copy(bit, copy);
    const double fileCopy = ms(), fileCopyCpu = cpu();
    // Removed only after both clocks were read, so the deletion is not part of the copy's time.
    QFile::remove(copy);

    std::vector<int> twelve;
    for (int k = 1; k <= 12; ++k) twelve.push_back(k);
    t.restart();
    {
        std::vector<uint8_t> bytes;
        const int NE = file.Info().NE;
        // Reads blocks of up to 1,024 elements, all twelve schemes per block. The last of the 22
        // blocks starts at 21,505 and holds 496 elements.
        for (int first = 1; first <= NE; first += 1024)
            for (int k : twelve) file.ReadElementBytes(k, first, std::min(1024, NE - first + 1), bytes);
    }
    const double readOnce = ms();

    std::vector<uint8_t> ticked(Schemes, 0);
    // One flag per scheme, indexed from 0; the first three runs share this selection.
    for (int k : twelve) ticked[size_t(k - 1)] = 1;
    SuperpositionInput sup;
    sup.Ticked = ticked;
    for (int k = 0; k < Schemes; ++k) {
        // The factors are texts with a decimal comma, one for each of the 24 schemes, ticked or
        // not, so that positions match the scheme numbers.
        sup.Gamma << QStringLiteral("1,35");
        sup.Psi << QStringLiteral("0,7");
    }
    t.restart();
    cpu();
    const bool superposed = Superpose(run, sup).Done();
    const double superposition = ms(), superpositionCpu = cpu();

    ExtremesInput ext;
    ext.Ticked = ticked;
    ext.Multipliers = sup.Gamma;
    ext.Component = 16;
    t.restart();
    cpu();
    const bool searched = SearchExtremes(run, ext).Done();
    const double extremes = ms(), extremesCpu = cpu();

    CombinationInput comb;
    comb.Ticked = ticked;
    t.restart();
    cpu();
    const bool combined = CombineSchemes(run, comb).Done();
    const double combinations = ms(), combinationsCpu = cpu();

    EnvelopeInput env;
    // Unlike the three runs before it, the envelope takes all 24 schemes.
    env.Ticked.assign(Schemes, 1);
    env.Component = 16; // mxx
    t.restart();
    cpu();
    const bool enveloped = EnvelopeSchemes(run, env).Done();
    const double envelope = ms(), envelopeCpu = cpu();
    // Checked once after the last run, so a failure leaves no partial list of figures on the
    // output.
    if (!superposed || !searched || !combined || !enveloped) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    // The yardstick is in wall time, so the two ratios are too. With 100 ms for the read and 200
    // ms for the copy, a run of 450 ms prints 1.50.
    const double anchor = readOnce + fileCopy;
    std::printf("load_average: %.2f\n", LoadAverage());
    std::printf("file_copy_ms: %.1f ms\n", fileCopy);
    std::printf("read_once_ms: %.1f ms\n", readOnce);
    std::printf("superposition_12_ms: %.1f ms\n", superposition);
    std::printf("superposition_ratio: %.2f x (read_once + file_copy)\n", superposition / anchor);
    std::printf("extremes_12_ms: %.1f ms\n", extremes);
    std::printf("extremes_ratio: %.2f x (read_once + file_copy)\n", extremes / anchor);
    // The 12 and 4096 in the labels are fixed text: a different number of ticked schemes needs new
    // labels, as n schemes give 2^n combinations.
    std::printf("combinations_4096_ms: %.1f ms\n", combinations);
    std::printf("envelope_ms: %.1f ms\n", envelope);
    // The same in processor time, which the other programs on the machine
    // do not stretch.
    std::printf("file_copy_cpu_ms: %.1f ms\n", fileCopyCpu);
    std::printf("superposition_12_cpu_ms: %.1f ms\n", superpositionCpu);
    std::printf("extremes_12_cpu_ms: %.1f ms\n", extremesCpu);
    std::printf("combinations_4096_cpu_ms: %.1f ms\n", combinationsCpu);
    std::printf("envelope_cpu_ms: %.1f ms\n", envelopeCpu);
    return 0;
}
