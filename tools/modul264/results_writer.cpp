#include "results_writer.h"

#include "element_table.h"
#include "file_text.h"
#include "messages.h"
#include "text_format.h"

#include <thread>

namespace modul {

namespace {

constexpr int ValueWidth = 15; // seven significant digits, as the results hold them
constexpr size_t FlushAt = 1 << 22;

class Out {
  public:
    explicit Out(AtomicFile& f) : file_(f) { buf_.reserve(FlushAt + 65536); }
    std::string& Buf() { return buf_; }
    void EndLine() {
        buf_.append("\r\n");
        if (buf_.size() >= FlushAt) Flush();
    }
    void Line(const std::string& s) {
        buf_.append(s);
        EndLine();
    }
    void Flush() {
        file_.Write(buf_);
        buf_.clear();
    }

  private:
    AtomicFile& file_;
    std::string buf_;
};

void Value(std::string& b, double v) {
    b.push_back(' ');
    AppendE(b, v, ValueWidth);
}

// A count line: a label in columns 1 to 11, the number in columns 12 to 21.
void CountLine(Out& o, const char* label, long long v) {
    std::string& b = o.Buf();
    const size_t start = b.size();
    b.append(label);
    b.resize(start + 11, ' ');
    AppendI(b, v, 10);
    o.EndLine();
}

void RealLine(Out& o, const char* label, double v) {
    std::string& b = o.Buf();
    const size_t start = b.size();
    b.append(label);
    b.resize(start + 11, ' ');
    AppendE(b, v, 11);
    o.EndLine();
}

// A line with a number right-aligned so that it ends in column `last`.
void PlaceI(std::string& b, size_t lineStart, long long v, int first, int last) {
    if (b.size() < lineStart + static_cast<size_t>(first - 1))
        b.resize(lineStart + static_cast<size_t>(first - 1), ' ');
    AppendI(b, v, last - first + 1);
}

void NodeValues(Out& o, int nodeCount, const std::function<void(int, double*)>& values) {
    double v[6];
    for (int n = 1; n <= nodeCount; ++n) {
        std::string& b = o.Buf();
        AppendI(b, n, 8);
        values(n, v);
        for (double x : v)
            Value(b, x);
        o.EndLine();
    }
}

// The element result text of elements [first, last] of one type in one set.
void ElementResults(std::string& b, const std::vector<int>& elements, size_t first, size_t last,
                    const Solution& s, int set, const ElementContext& ctx) {
    Eigen::VectorXd u;
    PointResults r;
    const double* x = s.x.col(set).data();
    for (size_t i = first; i < last; ++i) {
        const int e = elements[i];
        GatherElement(s.map, e, x, u);
        r = PointResults();
        FormulationOf(ctx.model.Elem(e).type)->Results(ctx, e, s.cases[static_cast<size_t>(set)], u, r);
        AppendI(b, e, 8);
        b.append("\r\n");
        for (int p = 0; p < r.points; ++p) {
            AppendI(b, p + 1, 4);
            for (int k = 0; k < r.values; ++k)
                Value(b, r.value[p][k]);
            for (int k = 0; k < 6; ++k)
                Value(b, r.disp[p][k]);
            for (int k = 0; k < r.valuesAfter; ++k)
                Value(b, r.after[p][k]);
            b.append("\r\n");
        }
    }
}

} // namespace

void WriteTextResults(const std::string& path, const Model& m, const RunParameters& p, const Solution& s,
                      const ElementContext& ctx) {
    AtomicFile file(path);
    std::string reason;
    auto fail = [&](const std::string& why) {
        throw ModuleError(CodeWriteFailed, "Nie można zapisać zbioru wyników " + path + ": " + why,
                          "Cannot write the results file " + path + ": " + why);
    };
    if (!file.Open(reason)) fail(reason);
    Out o(file);
    const bool eigen = s.kind == AnalysisKind::Eigenproblem;
    const int sets = static_cast<int>(s.cases.size());

    // Elements of each type, in number order.
    std::vector<std::vector<int>> byType(TypeCount + 1);
    for (int e = 1; e <= m.elementCount; ++e)
        byType[static_cast<size_t>(m.Elem(e).type)].push_back(e);
    int typesPresent = 0;
    for (int t = 1; t <= TypeCount; ++t)
        typesPresent += !byType[static_cast<size_t>(t)].empty();

    // Lines 1 to 17.
    o.Line("1    KELTA - modul obliczeniowy / computation module modul-264");
    o.Line(eigen ? "     ZAGADNIENIE WLASNE / EIGENPROBLEM" : "     STATYKA LINIOWA / LINEAR STATICS");
    for (int l = 3; l <= 17; ++l)
        o.Line("");
    // Lines 18 to 28: the counts.
    CountLine(o, "NN", m.nodeCount);
    CountLine(o, "NEQ", s.map.equations);
    CountLine(o, "NSETS", sets);
    CountLine(o, "NUNUSED", m.unusedNodes);
    CountLine(o, "NTYPES", typesPresent);
    CountLine(o, "NGROUPS", m.groupCount);
    CountLine(o, "NE", m.elementCount);
    CountLine(o, "NMAT", m.materialCount);
    CountLine(o, "NLS", m.schemeCount);
    CountLine(o, "NDOF", 6);
    CountLine(o, "NTYPEROWS", TypeCount);
    // Lines 29 to 51: the run parameters.
    for (int k = 1; k <= 16; ++k)
        CountLine(o, ("i" + std::to_string(k)).c_str(), p.i[static_cast<size_t>(k)]);
    for (int k = 1; k <= 7; ++k)
        RealLine(o, ("r" + std::to_string(k)).c_str(), p.r[static_cast<size_t>(k)]);

    // Nodes: codes 0 for a support (a fixed freedom), 1 for a free one.
    o.Line("$5 WEZLY / NODES");
    o.Line("     Nr  X Y Z fX fY fZ               x                 y                 z");
    o.Line("");
    o.Line("");
    for (int n = 1; n <= m.nodeCount; ++n) {
        std::string& b = o.Buf();
        AppendI(b, n, 8);
        for (int d = 0; d < 6; ++d) {
            b.push_back(' ');
            b.push_back(m.Fixed(n, d) ? '0' : '1');
        }
        const double* c = m.Coord(n);
        for (int k = 0; k < 3; ++k) {
            b.push_back(' ');
            AppendE(b, c[k], 17);
        }
        o.EndLine();
    }
    if (m.groupCount > 0) {
        o.Line("$6 GRUPY / GROUPS");
        o.Line("");
        for (const std::string& g : m.groupNames)
            o.Line(g);
    }
    // Element definitions, one block per type present.
    for (int t = 1; t <= TypeCount; ++t) {
        const auto& list = byType[static_cast<size_t>(t)];
        if (list.empty()) continue;
        const TypeRow& row = *TypeRowOf(t);
        std::string& b = o.Buf();
        const size_t start = b.size();
        b.append("$Gr ELEMENTY / ELEMENTS   TYP");
        PlaceI(b, start, t, 33, 35);
        b.append("  ");
        b.append(row.name);
        PlaceI(b, start, static_cast<long long>(list.size()), 69, 78);
        o.EndLine();
        o.Line("     Nr  atrybut  material  blok  wezly / nodes ...  V1..V6  grupy / groups");
        o.Line("");
        o.Line("");
        for (int e : list) {
            const Element& el = m.Elem(e);
            std::string& l = o.Buf();
            AppendI(l, e, 8);
            for (int32_t w : {el.attribute, el.materialWord, el.blockWord}) {
                l.push_back(' ');
                AppendI(l, w, 11);
            }
            const int32_t* nodes = m.Nodes(el);
            for (int k = 0; k < row.listLength; ++k) {
                l.push_back(' ');
                AppendI(l, nodes[k], 7);
            }
            for (double v : el.value)
                Value(l, v);
            l.push_back(' ');
            l.append(m.groupStrings[el.groups]);
            o.EndLine();
        }
    }
    // Node loads of every scheme with its category and name.
    o.Line("$4 OBCIAZENIA / LOADS");
    for (const LoadScheme& sc : m.schemes) {
        {
            std::string& b = o.Buf();
            b.append("$ Sc SCHEMAT / SCHEME");
            AppendI(b, sc.number, 8);
            o.EndLine();
        }
        {
            std::string& b = o.Buf();
            AppendI(b, sc.category, 1);
            b.push_back(' ');
            b.append(sc.name);
            o.EndLine();
        }
        o.Line("     Nr              Px              Py              Pz              Mx              My      "
               "        Mz");
        o.Line("");
        o.Line("");
        NodeValues(o, m.nodeCount, [&](int n, double* v) {
            for (int k = 0; k < 6; ++k)
                v[k] = sc.loads[6 * static_cast<size_t>(n - 1) + k];
        });
    }
    if (eigen) {
        o.Line("     Czestosc wlasna / Eigenfrequency");
        o.Line("   Postac / Mode          f [Hz]                 T [s]");
        for (int k = 0; k < sets; ++k) {
            std::string& b = o.Buf();
            const size_t start = b.size();
            AppendI(b, k + 1, 8);
            b.resize(start + 24, ' ');
            const double f = s.frequency[static_cast<size_t>(k)];
            AppendE(b, f, 13);
            b.resize(start + 42, ' ');
            AppendE(b, f > 0 ? 1.0 / f : 0.0, 13);
            o.EndLine();
        }
    }
    // Result sets.
    const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    // The chunk buffers live through the whole write: fresh memory costs a
    // page fault per page on its first touch.
    std::vector<std::string> parts(threads);
    for (int k = 0; k < sets; ++k) {
        {
            std::string& b = o.Buf();
            b.append("$1 PRZEMIESZCZENIA / DISPLACEMENTS   ZESTAW / SET");
            AppendI(b, k + 1, 8);
            o.EndLine();
        }
        o.Line("     Nr              Ux              Uy              Uz             fiX             fiY      "
               "       fiZ");
        o.Line("");
        o.Line("");
        o.Line("");
        NodeValues(o, m.nodeCount, [&](int n, double* v) { NodeDisplacements(s, k, n, v); });
        for (int t = 1; t <= TypeCount; ++t) {
            const auto& list = byType[static_cast<size_t>(t)];
            if (list.empty()) continue;
            {
                std::string& b = o.Buf();
                const size_t start = b.size();
                b.append("$ Gr WYNIKI / RESULTS   TYP");
                PlaceI(b, start, t, 34, 36);
                b.append("  ");
                b.append(TypeRowOf(t)->name);
                PlaceI(b, start, static_cast<long long>(list.size()), 70, 79);
                o.EndLine();
            }
            o.Line("");
            o.Line("");
            o.Flush();
            // Element results are formatted in parallel chunks and written in order.
            const size_t chunk = 20000;
            for (size_t first = 0; first < list.size(); first += chunk * threads) {
                for (auto& part : parts)
                    part.clear();
                std::vector<std::thread> pool;
                std::exception_ptr error;
                std::mutex errorMutex;
                for (unsigned w = 0; w < threads; ++w) {
                    const size_t a = first + w * chunk;
                    if (a >= list.size()) break;
                    const size_t z = std::min(list.size(), a + chunk);
                    pool.emplace_back([&, a, z, w] {
                        try {
                            ElementResults(parts[w], list, a, z, s, k, ctx);
                        } catch (...) {
                            std::lock_guard<std::mutex> lock(errorMutex);
                            error = std::current_exception();
                        }
                    });
                }
                for (auto& th : pool)
                    th.join();
                if (error) std::rethrow_exception(error);
                for (auto& part : parts)
                    file.Write(part);
            }
        }
    }
    o.Line("%%%%");
    o.Flush();
    if (!file.Commit(reason)) fail(reason);
}

} // namespace modul
