// The SAP IV export of a large mesh against one plain write of the same
// bytes, and the monitor taking in a module's log of 200,000 lines while the
// windows keep ticking.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <cstdio>
#include <ctime>
#include <string>

#include "analysis/sap4_export.h"
#include "analysis/ui/monitor_window.h"
#include "core/model_store.h"
#include "platform/watched_program.h"

using namespace kelta;

namespace {

// Processor time of this thread: on a busy machine the wall-clock figures
// include the time spent waiting for a processor, these do not.
double ThreadCpuS() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// A grid of 1000 x 1000 nodes with 500,000 beams along its rows and 500,000
// shells on its cells.
void BuildMesh(ModelStore& s) {
    // Raises the count first and uses the new value as the entry number, which it returns for the
    // elements to refer to. The cells are filled from index 0 in the order given.
    auto entry = [&s](int group, int kind, std::initializer_list<const char*> cells) {
        const int n = ++s.Register.Count;
        RegisterEntry& e = s.Register.Entry(n);
        e.Group = uint8_t(group);
        e.Kind = uint8_t(kind);
        int c = 0;
        for (const char* v : cells) e.Cells[size_t(c++)] = QString::fromUtf8(v);
        return n;
    };
    // Cell values are text with a decimal comma, not numbers.
    const int steel = entry(1, 1, {"Stal", "205000000", "0,3", "78,5", "7,85", "0,000012"});
    const int ipe = entry(2, 2, {"IPE", "0,00285", "0", "", "6,98E-08", "1,943E-05", "1,42E-06"});
    const int plate = entry(2, 1, {"t", "0,2"});
    const int side = 1000;
    s.Counters.NN = side * side;
    s.Counters.NLS = 1;
    for (int i = 1; i <= s.Counters.NN; ++i) {
        s.NewMesh(i, true);
        // Nodes are numbered along the rows from 1: node 1001 has row 1 and column 0, so it lies
        // at (0, 0.25, 0).
        const int row = (i - 1) / side, col = (i - 1) % side;
        s.Mesh(i).Coordinates = {col * 0.25f, row * 0.25f, 0.0f};
    }
    const int half = 500000;
    s.Counters.NE = 2 * half;
    // Element numbers start from 1 again and go through the same Mesh accessor as the node
    // numbers, so Mesh(5) is used for both node 5 and element 5.
    int e = 0;
    for (int k = 0; k < half; ++k) {
        // A row of 1000 nodes has 999 gaps, hence side - 1. Beam k = 999 starts row 1 at node 1001
        // instead of joining node 1000 to the next row.
        const int row = k / (side - 1), col = k % (side - 1);
        const int a = row * side + col + 1;
        s.NewMesh(++e, false);
        MeshRecord& r = s.Mesh(e);
        r.Type = 2;
        // The third node is taken from a neighbouring row, off the line of the beam: the first
        // beam gets 1, 2, 1001.
        r.Nodes = {a, a + 1, a + side < s.Counters.NN ? a + side : a - side};
        // The set counts from 0 and the register from 1, so each entry goes in one lower.
        r.ElementRegisters.Include(steel - 1);
        r.ElementRegisters.Include(ipe - 1);
    }
    for (int k = 0; k < half; ++k) {
        const int row = k / (side - 1), col = k % (side - 1);
        const int a = row * side + col + 1;
        s.NewMesh(++e, false);
        MeshRecord& r = s.Mesh(e);
        r.Type = 6;
        // The corners go round the cell, so the first shell is 1, 2, 1002, 1001.
        r.Nodes = {a, a + 1, a + side + 1, a + side};
        r.ElementRegisters.Include(steel - 1);
        r.ElementRegisters.Include(plate - 1);
    }
}

// Exports the mesh to a file, reads that file back and writes the same bytes again in plain
// pieces, so both ratios compare equal amounts of data. Building the mesh and reading back are
// outside the timed parts.
void Sap4Figures(const QString& folder, const QString& keep) {
    ModelStore store;
    BuildMesh(store);
    Sap4Problems problems;
    const QString path = QDir(folder).absoluteFilePath("bench.ZIV");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    QElapsedTimer t;
    t.start();
    const double exportCpu0 = ThreadCpuS();
    // The sink returns false on a short or failed write, which is how WriteSap4 learns that the
    // file did not take the bytes.
    const bool ok = WriteSap4(
        store, [&file](const char* d, size_t n) { return file.write(d, qint64(n)) == qint64(n); }, problems, 0);
    // Inside the timed part, so that text still in the buffer of QFile is counted; the plain write
    // ends with fflush for the same reason.
    file.flush();
    const double exportS = double(t.nsecsElapsed()) * 1e-9;
    const double exportCpuS = ThreadCpuS() - exportCpu0;
    file.close();
    if (!ok) {
        std::printf("sap4_failed: 1 flag\n");
        return;
    }
    // The same bytes, written once in plain buffered pieces.
    QFile in(path);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    in.close();
    std::FILE* plain = std::fopen(QDir(folder).absoluteFilePath("plain.ZIV").toLocal8Bit().constData(), "wb");
    t.restart();
    const double plainCpu0 = ThreadCpuS();
    // Pieces of 1 MiB, the last one cut to what is left: 2.5 MiB goes out as 1, 1 and 0.5.
    for (qsizetype at = 0; at < bytes.size(); at += 1 << 20)
        std::fwrite(bytes.constData() + at, 1, size_t(std::min<qsizetype>(1 << 20, bytes.size() - at)), plain);
    std::fflush(plain);
    const double plainS = double(t.nsecsElapsed()) * 1e-9;
    const double plainCpuS = ThreadCpuS() - plainCpu0;
    std::fclose(plain);
    if (!keep.isEmpty()) {
        // QFile::copy does not overwrite, so a file kept from an earlier run has to go first.
        QFile::remove(keep);
        QFile::copy(path, keep);
    }
    std::printf("sap4_bytes: %lld bytes\n", static_cast<long long>(bytes.size()));
    std::printf("sap4_write_s: %.3f s\n", exportS);
    std::printf("sap4_MBps: %.1f MB/s\n", double(bytes.size()) / 1e6 / exportS);
    std::printf("plain_write_s: %.3f s\n", plainS);
    std::printf("ratio_to_plain: %.2f ratio\n", exportS / plainS);
    std::printf("sap4_cpu_s: %.3f s\n", exportCpuS);
    std::printf("plain_cpu_s: %.3f s\n", plainCpuS);
    std::printf("cpu_ratio_to_plain: %.2f ratio\n", exportCpuS / plainCpuS);
}

// Runs a shell child that prints the log and passes each line to the monitor, while a 10 ms timer
// in the same event loop shows how long the loop was held up. The figures are printed once the
// child has ended and the monitor has nothing pending.
void LogFigures() {
    ModelStore store;
    Tinfo1 monitor(store);
    monitor.show();
    int lines = 0;
    QElapsedTimer clock;
    clock.start();
    // A negative ended means the module is still running; the poll below relies on that.
    qint64 ended = -1, lastTick = 0, maxGap = 0;
    bool streaming = true;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        // Ticks come about 10 ms apart when the loop is free. If handling lines blocks it for 80
        // ms, the next tick comes late and the gap records it.
        if (streaming) maxGap = std::max(maxGap, now - lastTick);
        lastTick = now;
    });
    ticker.start(10);
    platform::WatchedProgram module;
    module.OnLine = [&](const QString& line, platform::WatchedProgram::Channel) {
        // Counted apart from the monitor, so the lines delivered can be set against the blocks its
        // document holds at the end.
        ++lines;
        monitor.AppendLine(line);
    };
    module.OnEnd = [&](int, bool) { ended = clock.elapsed(); };
    QString error;
    const QString script = QStringLiteral(
        "awk 'BEGIN { for (i = 1; i <= 200000; i++) "
        "printf \"step %06d  residual 1.234567E-0005  energy 9.876543E+0002 ok\\n\", i }'");
    // Reset just before the start, so that setting up the window is not taken for a gap.
    lastTick = clock.elapsed();
    if (!module.Start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, QDir::tempPath(), 5000, &error)) {
        std::printf("log_failed: 1 flag\n");
        return;
    }
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The end of the module alone is not enough, as the monitor may still hold lines it has
        // not shown.
        if (ended >= 0 && !monitor.Pending()) loop.quit();
    });
    poll.start(1);
    // Ends the wait after two minutes even if the poll condition is never met.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    streaming = false;
    // The difference from ended is the time the monitor took to catch up after the module
    // finished, to within the 1 ms poll.
    const qint64 done = clock.elapsed();
    std::printf("log_lines: %d lines\n", lines);
    std::printf("log_done_after_end_ms: %lld ms\n", static_cast<long long>(done - ended));
    std::printf("log_max_event_gap_ms: %lld ms\n", static_cast<long long>(maxGap));
    std::printf("log_monitor_lines: %d lines\n", monitor.RichEdit1->document()->blockCount());
}

} // namespace

// An optional argument names a file to keep the exported text in, for
// comparing two builds' output.
int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin when constructed; offscreen
    // lets the bench run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The folder is deleted when main returns, so the export outlasts the run only as the copy
    // named by the argument.
    Sap4Figures(dir.path(), argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    LogFigures();
    return 0;
}
