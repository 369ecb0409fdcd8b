// Converting a large text results file into the binary results file, beside
// reading the same text line by line; then loading one set from the binary
// file beside one plain read of the same bytes; and, as the anchor of the
// conversion's writing, one plain write of as many bytes as the binary file
// holds.
// Usage: results_import [nodes [folder [sets]]] (elements = nodes, default
// 1,000,000; sets 3, at least 2). With a folder the text file is kept there
// and reused by the next run of the same size, so the conversion can be
// profiled alone ("-": a temporary folder). Without one the text file is
// deleted once converted, so that the page cache holds the binary file; two
// sets keep that file small enough for a shared machine's cache, and
// read_set_bytes_ms shows whether it did (a set read from the disk takes
// seconds).

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sys/resource.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "analysis/binary_results.h"
#include "command_line.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "results/scheme_switch.h"

using namespace kelta;

namespace {

constexpr int Schemes = 3;
int Sets = 3;

void Real(std::string& s, double v) {
    char b[24];
    std::snprintf(b, sizeof b, " %15.7E", v);
    s += b;
}

void Int(std::string& s, long long v, int w) {
    char b[24];
    std::snprintf(b, sizeof b, "%*lld", w, v);
    s += b;
}

// A chain of BEAM-3D bars through nodes on a line: element e joins e and e + 1
// (the last one closes on node 1), with node e + 2 as its reference.
bool WriteWyn(const QString& path, int n) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    std::string s;
    auto flush = [&](bool force) {
        if (force || s.size() > (8 << 20)) {
            f.write(s.data(), qint64(s.size()));
            s.clear();
        }
    };
    auto line = [&](const std::string& l) { s += l + "\r\n"; };
    line("1    bench");
    for (int l = 2; l <= 17; ++l) line("");
    const long long counts[11] = {n, 0, Sets, 0, 1, 0, n, 1, Schemes, 6, 22};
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
    for (int k = 1; k <= 7; ++k) line("R           0.000E+00");
    line("$5");
    line("");
    line("");
    line("");
    for (int i = 1; i <= n; ++i) {
        Int(s, i, 8);
        s += " 1 1 1 1 1 1";
        Real(s, i * 0.01);
        Real(s, (i % 7) * 0.5);
        Real(s, 0);
        s += "\r\n";
        flush(false);
    }
    std::string head = "$Gr ELEMENTY                      2";
    head.resize(68, ' ');
    Int(head, n, 10);
    line(head);
    line("");
    line("");
    line("");
    const std::string groups = " #" + std::string(255, '-');
    for (int e = 1; e <= n; ++e) {
        Int(s, e, 8);
        s += "           0    16777217         256";
        Int(s, e, 8);
        Int(s, e % n + 1, 8);
        Int(s, (e + 1) % n + 1, 8);
        for (int v = 0; v < 6; ++v) Real(s, v == 0 ? 0.1 : 0);
        s += groups + "\r\n";
        flush(false);
    }
    line("$4");
    for (int k = 1; k <= Schemes; ++k) {
        line("$ Sc " + std::to_string(k));
        line("1 Schemat " + std::to_string(k));
        line("");
        line("");
        line("");
        for (int i = 1; i <= n; ++i) {
            Int(s, i, 8);
            for (int d = 0; d < 6; ++d) Real(s, d == 2 ? -k : 0);
            s += "\r\n";
            flush(false);
        }
    }
    for (int k = 1; k <= Sets; ++k) {
        line("$1 " + std::to_string(k));
        for (int l = 0; l < 4; ++l) line("");
        for (int i = 1; i <= n; ++i) {
            Int(s, i, 8);
            for (int d = 0; d < 6; ++d) Real(s, (i % 100) * 1e-4 * (d + 1) * k);
            s += "\r\n";
            flush(false);
        }
        std::string gr = "$ Gr WYNIKI                       2";
        gr.resize(69, ' ');
        Int(gr, n, 10);
        line(gr);
        line("");
        line("");
        for (int e = 1; e <= n; ++e) {
            Int(s, e, 8);
            s += "\r\n";
            for (int p = 1; p <= 2; ++p) {
                Int(s, p, 4);
                for (int v = 0; v < 12; ++v) Real(s, (e % 1000) * 0.5 + v + p + k);
                s += "\r\n";
            }
            flush(false);
        }
    }
    line("%%%%");
    flush(true);
    return true;
}

// Processor time of the process (user and system), which a busy machine
// does not stretch the way it stretches the wall clock.
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = benchcli::Read(
        argc, argv,
        {"Converting a large text results file into the binary one, against reading and writing as many "
         "bytes.",
         {{"NODES", "the nodes, and as many elements (1000000 unless given, at least 3)"},
          {"FOLDER", "where the text file is kept and reused by the next run of the same size (- for none)"},
          {"SETS", "the result sets (3 unless given, at least 2)"}},
         {}});

    const int n = args.size() > 0 ? static_cast<int>(benchcli::Integer(args[0], "NODES")) : 1000000;
    const bool keepText = args.size() > 1 && args[1] != "-";
    if (args.size() > 2) Sets = std::max(2, static_cast<int>(benchcli::Integer(args[2], "SETS")));
    QTemporaryDir tmp;
    const QDir dir(keepText ? QString::fromLocal8Bit(args[1].c_str()) : tmp.path());
    const QString name = QStringLiteral("bench%1").arg(n);
    const QString wyn = dir.filePath(name + ".WYN"), bit = dir.filePath(name + ".BIT");
    if (n < 3) return 1;
    if ((!keepText || !QFile::exists(wyn)) && !WriteWyn(wyn, n)) return 1;
    const double bytes = double(QFile(wyn).size());
    std::printf("wyn_bytes: %.0f bytes\n", bytes);

    QElapsedTimer t;
    {   // Anchor: the text read line by line, nothing parsed.
        QFile f(wyn);
        f.open(QIODevice::ReadOnly);
        t.start();
        char buf[4096];
        long long lines = 0;
        while (f.readLine(buf, sizeof buf) > 0) ++lines;
        const double s = t.nsecsElapsed() * 1e-9;
        std::printf("read_lines_MBps: %.1f MB/s\n", bytes / 1e6 / s);
    }
    ModelStore store;
    LoadedResults loaded;
    ResultsProblem problem;
    double cpu = CpuSeconds();
    t.start();
    if (!KonwertujWynDoBit(wyn, bit, store, loaded, problem)) {
        std::fprintf(stderr, "%s\n", qPrintable(problem.En));
        return 1;
    }
    const double convert = t.nsecsElapsed() * 1e-9;
    std::printf("convert_s: %.3f s\n", convert);
    std::printf("convert_MBps: %.1f MB/s\n", bytes / 1e6 / convert);
    std::printf("convert_cpu_s: %.3f s\n", CpuSeconds() - cpu);
    if (!keepText) QFile::remove(wyn);

    const ResultsFileInfo info = loaded.Info;
    ApplyLoadedResults(store, std::move(loaded));
    ResultsFile file;
    QString reason;
    if (!file.Open(info, reason)) return 1;
    ResultViewState state;
    // The results road loads the first set before the user switches: that
    // load also makes every element's result block.
    cpu = CpuSeconds();
    t.start();
    ZmianaSchematuSilent(store, file, state, 1, Neighbours::Defaults());
    std::printf("load_first_set_ms: %.1f ms\n", t.nsecsElapsed() * 1e-6);
    std::printf("load_first_set_cpu_ms: %.1f ms\n", (CpuSeconds() - cpu) * 1e3);
    cpu = CpuSeconds();
    t.start();
    ZmianaSchematuSilent(store, file, state, 2, Neighbours::Defaults());
    const double loadSet = t.nsecsElapsed() * 1e-6;
    std::printf("load_set_ms: %.1f ms\n", loadSet);
    std::printf("load_set_cpu_ms: %.1f ms\n", (CpuSeconds() - cpu) * 1e3);

    // The same byte ranges in plain reads.
    QFile f(bit);
    f.open(QIODevice::ReadOnly);
    std::vector<char> buf;
    auto range = [&](int64_t pos, int64_t len) {
        if (buf.size() < size_t(len)) buf.resize(size_t(len));
        f.seek(pos);
        f.read(buf.data(), len);
    };
    auto readSetBytes = [&] {
        range(info.Offsets.Load + info.LoadSetBytes(), info.LoadSetBytes());
        range(info.Offsets.Displacement + info.NodeSetBytes(), info.NodeSetBytes());
        range(info.Offsets.Element + info.ElementSetBytes(), info.ElementSetBytes());
    };
    // Once to size the buffer (its fresh pages would cost more than the
    // reading), then timed into memory already touched, as the load reads.
    readSetBytes();
    cpu = CpuSeconds();
    t.start();
    readSetBytes();
    const double readSet = t.nsecsElapsed() * 1e-6;
    std::printf("set_bytes: %lld bytes\n",
                static_cast<long long>(info.LoadSetBytes() + info.NodeSetBytes() + info.ElementSetBytes()));
    std::printf("read_set_bytes_ms: %.1f ms\n", readSet);
    std::printf("load_set_vs_read_set_bytes: %.2f ratio\n", loadSet / readSet);
    std::printf("read_set_bytes_cpu_ms: %.1f ms\n", (CpuSeconds() - cpu) * 1e3);
    f.close();

    // Anchor of the conversion's writing: as many bytes as the ".BIT" holds,
    // written in plain 8 MB pieces to a new file and flushed to the disk
    // cache, with nothing formatted.
    {
        const int64_t bitBytes = QFile(bit).size();
        const QString plainPath = dir.filePath(name + ".plain");
        QFile plain(plainPath);
        if (plain.open(QIODevice::WriteOnly)) {
            std::vector<char> piece(size_t(8) << 20, 1);
            cpu = CpuSeconds();
            t.start();
            for (int64_t at = 0; at < bitBytes; at += int64_t(piece.size()))
                plain.write(piece.data(), std::min<int64_t>(int64_t(piece.size()), bitBytes - at));
            plain.flush();
            const double s = t.nsecsElapsed() * 1e-9;
            std::printf("bit_bytes: %lld bytes\n", static_cast<long long>(bitBytes));
            std::printf("write_bit_bytes_s: %.3f s\n", s);
            std::printf("write_bit_bytes_cpu_s: %.3f s\n", CpuSeconds() - cpu);
            // The text rate the conversion would reach if it did nothing but
            // this writing.
            std::printf("write_bit_bytes_text_MBps: %.1f MB/s\n", bytes / 1e6 / s);
            plain.close();
        }
        QFile::remove(plainPath);
    }
    return 0;
}
