// Writes the solver input of a mesh of 1,000,000 nodes and 1,000,000
// BEAM-3D bars (one material, one section, reactions at a thousand nodes,
// two load schemes) and compares the time with one plain buffered write of
// the same bytes.

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <random>

#include "analysis/solver_input.h"
#include "command_line.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"

using namespace kelta;

// The benchmark builds a model of a million nodes and a million bars in memory, exports it once,
// reads the exported file back and writes the same bytes again as one plain block. The bytes read
// back tie the two timings together, so their ratio shows what the exporter costs beyond the disk
// write itself. Building the model and reading the file stay outside both clocks. A failed export,
// read or plain write ends the program with code 1 before any figures are printed.
int main(int argc, char** argv) {
    benchcli::Read(argc, argv,
                   {"Writing the solver input of 1,000,000 nodes and bars, against a plain write of the same "
                    "bytes.",
                    {},
                    {}});

    using Clock = std::chrono::steady_clock;
    constexpr int N = 1'000'000, Row = 1000;
    ModelStore s;
    s.Units.Model3D = 1;
    // Appends one register entry: cell 0 takes the name and the given cells follow from 1. The
    // returned number is the raised count, so the order of the calls fixes the numbers.
    auto entry = [&](int group, int kind, const char* name, std::initializer_list<const char*> cells) {
        const int n = ++s.Register.Count;
        RegisterEntry& e = s.Register.Entry(n);
        e.Group = uint8_t(group);
        e.Kind = uint8_t(kind);
        e.Cells[0] = QString::fromLatin1(name);
        int c = 1;
        for (const char* v : cells)
            e.Cells[size_t(c++)] = QString::fromLatin1(v);
        return n;
    };
    entry(1, 1, "Stal", {"205000000", "0,3", "78,5", "7,85", "0,000012", "auto"});
    entry(2, 2, "IPE200", {"0,00285"});
    const int reaction = entry(4, 2, "R", {"0,0", "0,0", "-1,0", "No"});
    entry(3, 1, "F1", {"1"});
    entry(3, 1, "F2", {"2"});
    s.Counters.NLS = 2;
    s.Header.SchemeCount = 2;

    // A fixed seed repeats the same loads on each run with the same standard library, which keeps
    // the exported text comparable.
    std::mt19937 rng(5103);
    std::uniform_real_distribution<float> load(-50, 50);
    for (int i = 1; i <= N; ++i) {
        s.Counters.NN = i;
        s.NewMesh(i, true);
        MeshRecord& r = s.Mesh(i);
        // Rows of 1,000 nodes at a spacing of 0.5: node 1,001 starts the second row at (0, 0.5),
        // and node 1,000,000 lies at (499.5, 499.5).
        r.Coordinates = {float((i - 1) % Row) * 0.5f, float((i - 1) / Row) * 0.5f, 0};
        r.NodeGroups = SetofByte{0};
        // Entry numbers start at 1 but the set counts from 0, hence the minus one.
        if (i <= Row) r.NodeRegisters.Include(reaction - 1);
        if (i % 10 == 0) (*r.SchemeLoads)[2] = load(rng);
        if (i % 7 == 0) (*r.SchemeLoads)[6] = load(rng);
    }
    for (int e = 1; e <= N; ++e) {
        s.Counters.NE = e;
        s.NewMesh(e, false);
        MeshRecord& r = s.Mesh(e);
        r.Type = 2;
        r.Order = 1;
        // Four bytes packed from the lowest up, 0, 2, 2 and 1, which make 0x01020200.
        r.MaterialWord = int32_t(0 | (2u << 8) | (2u << 16) | (1u << 24));
        r.BlockWord = 1 << 8;
        r.ElementGroups = SetofByte{0};
        // The remainders keep node numbers within 1..N: bar 1 takes nodes 1, 2 and 1,001, and the
        // last bar wraps round to node 1.
        r.Nodes = {e, e % N + 1, (e + Row - 1) % N + 1};
        r.SpringStiffness = {0.00285f, 6.98e-8f, 1.943e-5f, 1.42e-6f, 0, 0};
    }

    QTemporaryDir dir;
    s.ModelFileName = dir.filePath(QStringLiteral("Bench.klt"));
    Neighbours nb = Neighbours::Defaults();

    const auto t0 = Clock::now();
    const SolverInputResult result = EksportToKelta(s, nb);
    const double write = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!result.Ok) {
        std::printf("ziv_failed: 1\n");
        return 1;
    }
    QFile written(result.Path);
    if (!written.open(QIODevice::ReadOnly)) return 1;
    const QByteArray bytes = written.readAll();
    written.close();

    QFile plain(dir.filePath(QStringLiteral("plain.ZIV")));
    // Opening and closing are timed too, since closing flushes whatever QFile still buffers.
    const auto t1 = Clock::now();
    if (!plain.open(QIODevice::WriteOnly) || plain.write(bytes) != bytes.size()) return 1;
    plain.close();
    const double plainTime = std::chrono::duration<double>(Clock::now() - t1).count();

    std::printf("ziv_bytes: %lld bytes\n", static_cast<long long>(bytes.size()));
    std::printf("ziv_write_s: %.3f s\n", write);
    std::printf("ziv_MBps: %.1f MB/s\n", double(bytes.size()) / 1e6 / write);
    std::printf("plain_write_s: %.3f s\n", plainTime);
    std::printf("ratio_to_plain: %.2f x\n", write / plainTime);
    return 0;
}
