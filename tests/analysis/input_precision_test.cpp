// Every real written into the computation module's input reads back as the
// value the model holds, whatever the units the model's numbers are in: a
// steel cantilever under its own weight is meshed with its numbers in each
// unit system of the units window, its input is read back number by number,
// and in the usual systems the real module's reaction is checked against
// rho g A L.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/solver_input.h"
#include "analysis/text_results.h"
#include "core/numbers.h"
#include "mesh/run_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// The sizes of the units window's units in N, m and s; the general units
// "qL" and "L" are numbers of size 1.
constexpr double ForceSize[] = {1.0, 1e3, 1e6, 1e9, 1.0};
constexpr double LengthSize[] = {1e-3, 1e-2, 1.0, 1.0};
constexpr double TimeSize[] = {1e-3, 1.0, 60.0};

// A steel IPE200 (A 28.5 cm2, Iy 1943 cm4, Iz 142 cm4, It 6.98 cm4), 4 m
// long, rho 7850 kg/m3, g 9.81 m/s2.
constexpr double Rho = 7850.0, Gravity = 9.81, Area = 28.5e-4, Span = 4.0;

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t p = 0;
    while (p < line.size()) {
        while (p < line.size() && line[p] == ' ')
            ++p;
        const size_t start = p;
        while (p < line.size() && line[p] != ' ')
            ++p;
        if (p > start) out.push_back(line.substr(start, p - start));
    }
    return out;
}

double Real(std::string_view word) {
    double v = std::nan("");
    const auto r = std::from_chars(word.data(), word.data() + word.size(), v);
    EXPECT_TRUE(r.ec == std::errc() && r.ptr == word.data() + word.size()) << word;
    return v;
}

QString Comma(double v) {
    return num::FormatGeneralComma(v, 10);
}

struct Cantilever : RunFixture {
    QTemporaryDir dir;
    int force, length, time;
    double fs, ls, ts;
    int tip = 0;

    Cantilever(int f, int l, int t)
        : force(f), length(l), time(t), fs(ForceSize[f]), ls(LengthSize[l]), ts(TimeSize[t]) {
        store.ModelFileName = dir.filePath("Wspornik.klt");
        store.WorkingFolder = dir.path() + '/';
        store.Units.ForceUnit = f;
        store.Units.LengthUnit = l;
        store.Units.TimeUnit = t;
    }

    // The cantilever along X, held at x = 0 in every direction but Z, which
    // a reaction spring carries; seven bars (a node every 4/7 of the span)
    // under gravity, and with a time function when asked.
    int Entry(int group, int kind, std::initializer_list<QString> cells) {
        const int n = ++store.Register.Count;
        RegisterEntry& e = store.Register.Entry(n);
        e.Group = uint8_t(group);
        e.Kind = uint8_t(kind);
        int k = 0;
        for (const QString& t : cells)
            e.Cells[size_t(k++)] = t;
        return n;
    }

    void Build(bool everyKind) {
        const double e = 210e9 / fs * ls * ls, gamma = Rho * Gravity / fs * ls * ls * ls;
        const double rho = Rho / fs / (ts * ts) * std::pow(ls, 4);
        const int material =
            Entry(1, 1, {"S235", Comma(e), "0,3", Comma(gamma), Comma(rho), "0,000012", "auto"});
        const double l2 = ls * ls, l4 = l2 * l2;
        const int section = Entry(2, 2,
                                  {"IPE200", Comma(Area / l2), "0", "", Comma(6.98e-8 / l4),
                                   Comma(1943e-8 / l4), Comma(142e-8 / l4)});
        const int support = Entry(4, 1, {"S", "Yes", "Yes", "No", "Yes", "Yes", "Yes"});
        const int reaction = Entry(4, 2, {"R", "0,0", "0,0", "-1", "No"});
        const int weight = Entry(3, 4, {"G", "1", "-1,0", "z"});
        store.Header.SchemeCount = 1;
        if (everyKind) {
            // A yield stress of many digits, written with the nonlinear entries.
            Entry(5, 1, {"Plast", Comma(235.123456e6 / fs * l2)});
            QFile rows(dir.filePath("f.txt"));
            ASSERT_TRUE(rows.open(QIODevice::WriteOnly));
            // Times a thousandth of a second apart, in the model's time unit.
            for (int k = 0; k < 3; ++k)
                rows.write(QByteArray::number(k * 1e-3 / ts, 'g', 12) + ' ' +
                           QByteArray::number(1.0 + k / 3.0, 'g', 12) + '\n');
            rows.close();
            Entry(3, 10, {"F", "1", rows.fileName(), "3", "1,0"});
        }
        const int a = build.Point(0, 0, 0), b = build.Point(float(Span / ls), 0, 0);
        const int line = build.Line({a, b}, 7, 2);
        for (int entry : {material, section, weight})
            Attach(line, entry);
        Attach(a, support);
        Attach(a, reaction);
        FitExtent();
        editor.meshDown = true;
        gen.GenerujSiatke(store);
        ASSERT_NE(store.MeshErrorFlag, 1) << log.lines.join('\n').toStdString();
        const SolverInputResult r = EksportToKelta(store, nb);
        ASSERT_TRUE(r.Ok) << log.lines.join('\n').toStdString();
    }

    void TestBody() override {}

    QByteArray Input() const {
        QFile f(dir.filePath("Wspornik.ZIV"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Float of a value as the model holds it, and as the file gives it back.
#define EXPECT_READS_BACK(held, word) EXPECT_EQ(float(held), float(Real(word))) << (word) << " for " << (held)

// Walks the written file section by section and compares every real with
// the store; returns how many reals were compared.
int CheckEveryReal(const Cantilever& c, const QByteArray& text) {
    std::vector<std::string_view> lines;
    std::string_view all(text.constData(), size_t(text.size()));
    for (size_t p = 0; p < all.size();) {
        const size_t end = all.find("\r\n", p);
        lines.push_back(all.substr(p, end - p));
        p = end == std::string_view::npos ? all.size() : end + 2;
    }
    size_t at = 1;
    const auto counts = Words(lines[at++]);
    const int nodes = std::stoi(std::string(counts[0])), elements = std::stoi(std::string(counts[2]));
    const int materials = std::stoi(std::string(counts[4])), schemes = std::stoi(std::string(counts[5]));
    const int groups = std::stoi(std::string(counts[8]));
    const ModelStore& s = c.store;
    int compared = 0;
    for (int n = 1; n <= nodes; ++n) {
        const auto w = Words(lines[at++]);
        if (n > s.Counters.NN) continue; // a reaction spring's far node
        const TPoint3D& p = s.Mesh(n).Coordinates;
        EXPECT_READS_BACK(p.X, w[7]);
        EXPECT_READS_BACK(p.Y, w[8]);
        EXPECT_READS_BACK(p.Z, w[9]);
        compared += 3;
    }
    int material = 0;
    for (int n = 1; n <= s.Register.Count && material < materials; ++n) {
        const RegisterEntry& e = s.Register.Entry(n);
        if (e.Group != 1) continue;
        ++material;
        const auto w = Words(lines[at++]);
        for (int k = 1; k <= 9; ++k)
            if (const auto v = num::ParseComma(e.Cells[size_t(k)])) {
                EXPECT_READS_BACK(*v, w[size_t(k)]);
                ++compared;
            }
    }
    at += 22 + size_t(groups);
    for (int e = 1; e <= elements; ++e) {
        const auto w = Words(lines[at++]);
        if (e > s.Counters.NE) continue; // the reaction spring, of stiffness 1E10
        for (size_t k = 0; k < 6; ++k) {
            EXPECT_READS_BACK(s.Mesh(e).SpringStiffness[k], w[w.size() - 9 + k]);
            ++compared;
        }
    }
    for (int sc = 1; sc <= schemes; ++sc) {
        const int rows = std::stoi(std::string(Words(lines[at++])[1]));
        for (int n = 1; n <= nodes; ++n) {
            const auto w = Words(lines[at++]);
            const MeshRecord* r = n <= s.Counters.NN ? &s.Mesh(n) : nullptr;
            const size_t first = size_t(sc - 1) * 6;
            const bool has = r && r->SchemeLoads && r->SchemeLoads->size() >= first + 6;
            for (size_t k = 0; k < 6; ++k) {
                EXPECT_READS_BACK(has ? (*r->SchemeLoads)[first + k] : 0.0f, w[k + 1]);
                ++compared;
            }
        }
        for (int r = 0; r < rows; ++r) {
            const auto w = Words(lines[at++]);
            EXPECT_READS_BACK(r * 1e-3 / c.ts, w[0]);
            EXPECT_READS_BACK(1.0 + r / 3.0, w[1]);
            compared += 2;
        }
    }
    at += 3 * size_t(nodes) + 1;
    const auto nonlinear = Words(lines[at]);
    EXPECT_READS_BACK(235.123456e6 / c.fs * c.ls * c.ls, nonlinear[2]);
    return compared + 1;
}

} // namespace

// Each force, length and time unit of the units window: the coordinates
// (a node every 4/7 of the span), the material's cells, the section's values
// on the bars, the loads of the self-weight (about 1E-7 per node in GN and
// m), the time function's rows and the nonlinear entry's cells read back as
// the store holds them.
TEST(InputPrecision, EveryRealReadsBackInEveryUnitSystem) {
    for (int f = 0; f < 5; ++f)
        for (int l = 0; l < 4; ++l)
            for (int t = 0; t < 3; ++t) {
                SCOPED_TRACE(testing::Message() << "force " << f << ", length " << l << ", time " << t);
                Cantilever c(f, l, t);
                c.Build(true);
                if (testing::Test::HasFatalFailure()) return;
                const QByteArray text = c.Input();
                ASSERT_FALSE(text.isEmpty());
                EXPECT_GT(CheckEveryReal(c, text), 100);
            }
}

// The real module computes the cantilever in GN, MN, kN and N with m, cm
// and mm: the reaction spring at the support carries the whole weight
// rho g A L, worked out here in the model's force unit. One test a unit
// system (force unit, length unit), each a launch of the module, so that
// they run side by side.
class CantileverReaction : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(CantileverReaction, IsItsWeightInTheUnitSystem) {
    const QString module = QStringLiteral(KELTA_BINARY_DIR "/modul-264");
    ASSERT_TRUE(QFile::exists(module)) << "the computation module is not built";
    const auto [f, l] = GetParam();
    Cantilever c(f, l, 1);
    c.Build(false);
    if (testing::Test::HasFatalFailure()) return;
    QFile params(c.dir.filePath("AST1.TMP"));
    ASSERT_TRUE(params.open(QIODevice::WriteOnly));
    params.write(
        (c.dir.filePath("Wspornik.ZIV") + "\r\n" + c.dir.filePath("Wspornik.WYN") + "\r\n").toUtf8());
    params.write("0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\r\n");
    params.close();
    QProcess run;
    run.start(module, {params.fileName()});
    ASSERT_TRUE(run.waitForFinished(120000));
    QFile results(c.dir.filePath("Wspornik.WYN"));
    ASSERT_TRUE(results.open(QIODevice::ReadOnly)) << run.readAllStandardOutput().toStdString();
    const QByteArray text = results.readAll();
    TextResultsReader reader(text.constData(), size_t(text.size()));
    reader.ReadHead();
    // The reaction spring is the one element after the mesh's.
    double reaction = 0;
    int springs = 0;
    reader.ReadElementSet(
        0,
        [&](int e, const ElementResultRecord& r) {
            if (e <= c.store.Counters.NE) return;
            reaction += ElementResultRecord(r).Stress(1, 1);
            ++springs;
        },
        nullptr);
    EXPECT_EQ(springs, 1);
    const double weight = Rho * Gravity * Area * Span / c.fs;
    EXPECT_NEAR(std::fabs(reaction), weight, 1e-5 * weight);
}

INSTANTIATE_TEST_SUITE_P(InputPrecision, CantileverReaction,
                         testing::Combine(testing::Range(0, 4), testing::Range(0, 3)),
                         [](const testing::TestParamInfo<std::tuple<int, int>>& i) {
                             return "Force" + std::to_string(std::get<0>(i.param)) + "Length" +
                                    std::to_string(std::get<1>(i.param));
                         });
