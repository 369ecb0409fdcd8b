#include "results_writer.h"

#include "element_table.h"
#include "file_text.h"
#include "messages.h"
#include "text_format.h"
#include "value_range.h"

#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <sys/statvfs.h>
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

char* Value(char* p, double v) {
    *p++ = ' ';
    return WriteE(p, v, ValueWidth);
}

char* EndLine(char* p) {
    *p++ = '\r';
    *p++ = '\n';
    return p;
}

// Formats items in blocks on worker threads and writes each block to its
// place in the file: blocks take their places in item order (a block waits
// only for the sizes of those before it), and the writes themselves run at
// the same time. Each worker keeps its buffer from run to run, so the memory
// is touched fresh only once.
class OrderedWriter {
  public:
    using Format = std::function<void(size_t first, size_t last, TextBuffer& out)>;

    OrderedWriter(AtomicFile& file, unsigned threads) : file_(file), buffers_(threads) {}

    void Run(size_t count, size_t block, const Format& format) {
        if (count == 0) return;
        uint64_t end = 0;
        if (!file_.BeginAt(end)) return; // the failure is reported by Commit
        const size_t blocks = (count + block - 1) / block;
        std::mutex mutex;
        std::condition_variable turn;
        size_t next = 0; // the block whose place is taken next
        bool stop = false;
        int writeError = 0;
        std::exception_ptr error;
        auto work = [&](size_t w) {
            TextBuffer& out = buffers_[w];
            for (size_t q = w; q < blocks; q += buffers_.size()) {
                out.Clear();
                try {
                    format(q * block, std::min(count, (q + 1) * block), out);
                } catch (...) {
                    std::lock_guard<std::mutex> lock(mutex);
                    if (!error) error = std::current_exception();
                    stop = true;
                    turn.notify_all();
                    return;
                }
                uint64_t at;
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    turn.wait(lock, [&] { return stop || next == q; });
                    if (stop) return;
                    at = end;
                    end += out.Size();
                    ++next;
                    turn.notify_all();
                }
                if (const int e = file_.WriteAt(out.Data(), out.Size(), at)) {
                    std::lock_guard<std::mutex> lock(mutex);
                    if (!writeError) writeError = e;
                    stop = true;
                    turn.notify_all();
                    return;
                }
            }
        };
        std::vector<std::thread> pool;
        for (size_t w = 1; w < std::min(blocks, buffers_.size()); ++w)
            pool.emplace_back(work, w);
        work(0);
        for (auto& th : pool)
            th.join();
        if (error) std::rethrow_exception(error);
        file_.EndAt(end, writeError);
    }

  private:
    AtomicFile& file_;
    std::vector<TextBuffer> buffers_;
};

// Where a value stands in the file, for naming the first one the program
// could not hold: the section (in the order written) and the item in it.
uint64_t Place(int section, size_t item) {
    return (static_cast<uint64_t>(section) << 40) | item;
}

// Node lines: the number and six values of each node. `what` names the
// values (Polish, English) should one be out of single precision's range.
void NodeValues(Out& o, OrderedWriter& w, int nodeCount, const std::function<void(int, double*)>& values,
                BadValue& bad, int section, const std::string& whatPl, const std::string& whatEn) {
    o.Flush();
    w.Run(static_cast<size_t>(nodeCount), 32768, [&](size_t first, size_t last, TextBuffer& b) {
        double v[6];
        for (size_t i = first; i < last; ++i) {
            const int n = static_cast<int>(i) + 1;
            char* p = b.Room(160);
            p = WriteI(p, n, 8);
            values(n, v);
            for (int k = 0; k < 6; ++k) {
                if (!SingleFinite(v[k]))
                    bad.Note(Place(section, 6 * i + static_cast<size_t>(k)), v[k],
                             whatPl + ", węzeł nr " + std::to_string(n) + ", kierunek " + DirectionName(k),
                             whatEn + ", node no. " + std::to_string(n) + ", direction " + DirectionName(k));
                p = Value(p, v[k]);
            }
            b.Commit(EndLine(p));
        }
    });
}

// The element result text of elements [first, last) of one type in one set.
void ElementResults(TextBuffer& b, const std::vector<int>& elements, size_t first, size_t last,
                    const FreedomMap& map, const double* x, const LoadCase& lc, long long set,
                    const ElementContext& ctx, BadValue& bad, int section, const ElementResultsSource* source) {
    Eigen::VectorXd u;
    PointResults r;
    for (size_t i = first; i < last; ++i) {
        const int e = elements[i];
        r = PointResults();
        if (source) {
            (*source)(e, r);
        } else {
            GatherElement(map, e, x, u);
            FormulationOf(ctx.model.Elem(e).type)->Results(ctx, e, lc, u, r);
        }
        char* p = b.Room(16 + static_cast<size_t>(r.points) *
                                  (8 + 17 * static_cast<size_t>(r.values + 6 + r.valuesAfter)));
        p = EndLine(WriteI(p, e, 8));
        for (int k = 0; k < r.points; ++k) {
            p = WriteI(p, k + 1, 4);
            int column = 0;
            auto put = [&](double v) {
                if (!SingleFinite(v))
                    bad.Note(
                        Place(section, 1024 * i + 64 * static_cast<size_t>(k) + static_cast<size_t>(column)),
                        v,
                        "zestaw " + std::to_string(set + 1) + ", element nr " + std::to_string(e) +
                            ", punkt " + std::to_string(k + 1) + ", wartość " + std::to_string(column + 1),
                        "set " + std::to_string(set + 1) + ", element no. " + std::to_string(e) + ", point " +
                            std::to_string(k + 1) + ", value " + std::to_string(column + 1));
                ++column;
                p = Value(p, v);
            };
            for (int j = 0; j < r.values; ++j)
                put(r.value[k][j]);
            for (int j = 0; j < 6; ++j)
                put(r.disp[k][j]);
            for (int j = 0; j < r.valuesAfter; ++j)
                put(r.after[k][j]);
            p = EndLine(p);
        }
        b.Commit(p);
    }
}

double diskSpaceLimit = 0;

double FreeDiskBytes(const std::string& folder) {
    if (diskSpaceLimit > 0) return diskSpaceLimit;
    struct statvfs v {};
    if (statvfs(folder.c_str(), &v) != 0) return 0; // unknown: not checked
    return static_cast<double>(v.f_bavail) * static_cast<double>(v.f_frsize);
}

std::string Megabytes(double bytes) {
    return std::to_string(static_cast<long long>(std::ceil(bytes / 1048576.0)));
}

} // namespace

void SetDiskSpaceLimit(double bytes) {
    diskSpaceLimit = bytes;
}

double ForecastResultsBytes(const Model& m, long long sets, long long loadBlocks, bool motion) {
    // A node line holds its number and six values of 16 characters.
    constexpr double NodeLine = 8 + 6 * 16 + 2;
    double elementBytes = 0;
    for (const Element& e : m.elements) {
        const TypeRow* row = TypeRowOf(e.type);
        // At most 14 values a point (a plane element's), the number and the line end.
        elementBytes += 10 + (row ? row->corners : 0) * (4 + 14 * 16 + 2);
    }
    const double head = 8192 + m.nodeCount * 70.0 + m.elementCount * 420.0 + m.groupCount * 260.0;
    const double perSet =
        (motion ? 3 : 1) * (NodeLine * m.nodeCount + 400) + elementBytes + 100.0 * TypeCount;
    return head + static_cast<double>(loadBlocks) * (NodeLine * m.nodeCount + 400) +
           static_cast<double>(sets) * perSet;
}

struct ResultsWriter::Impl {
    Impl(std::string p, const Model& m, const RunParameters& r)
        : path(std::move(p)), model(m), params(r), file(path), out(file),
          ordered(file, std::max(1u, std::min(8u, std::thread::hardware_concurrency()))), ctx{m, nullptr} {}

    [[noreturn]] void Fail(const std::string& why) const {
        throw ModuleError(CodeWriteFailed, "Nie można zapisać zbioru wyników " + path + ": " + why,
                          "Cannot write the results file " + path + ": " + why);
    }

    std::string path;
    const Model& model;
    const RunParameters& params;
    AtomicFile file;
    Out out;
    OrderedWriter ordered;
    ElementContext ctx;
    const FreedomMap* map = nullptr;
    ResultsHead head;
    std::vector<std::vector<int>> byType; // elements of each type, in number order
    BadValue bad;
    int section = 0;
    long long set = 0;
};

ResultsWriter::ResultsWriter(std::string path, const Model& m, const RunParameters& p)
    : impl_(std::make_unique<Impl>(std::move(path), m, p)) {}

ResultsWriter::~ResultsWriter() = default;

void ResultsWriter::CheckDiskSpace(long long sets, long long loadBlocks, bool motion) const {
    const Impl& w = *impl_;
    const double need = ForecastResultsBytes(w.model, sets, loadBlocks, motion);
    const double free = FreeDiskBytes(FolderOf(w.path));
    if (free > 0 && need > free)
        throw ModuleError(CodeWriteFailed,
                          "Za mało miejsca na dysku na zbiór wyników " + w.path + ": potrzeba około " +
                              Megabytes(need) + " MB, wolne " + Megabytes(free) + " MB",
                          "Not enough disk space for the results file " + w.path + ": it needs about " +
                              Megabytes(need) + " MB, " + Megabytes(free) + " MB are free");
}

void ResultsWriter::Begin(const ResultsHead& head, const FreedomMap* map) {
    Impl& w = *impl_;
    const Model& m = w.model;
    w.head = head;
    w.map = map;
    std::string reason;
    if (!w.file.Open(reason)) w.Fail(reason);
    Out& o = w.out;

    w.byType.assign(TypeCount + 1, {});
    for (int e = 1; e <= m.elementCount; ++e)
        w.byType[static_cast<size_t>(m.Elem(e).type)].push_back(e);
    int typesPresent = 0;
    for (int t = 1; t <= TypeCount; ++t)
        typesPresent += !w.byType[static_cast<size_t>(t)].empty();

    // Lines 1 to 17.
    o.Line("1    KELTA - modul obliczeniowy / computation module modul-264");
    o.Line(std::string("     ") + head.title);
    for (int l = 3; l <= 17; ++l)
        o.Line("");
    // Lines 18 to 28: the counts.
    CountLine(o, "NN", m.nodeCount);
    CountLine(o, "NEQ", map ? map->equations : 0);
    CountLine(o, "NSETS", head.sets);
    CountLine(o, "NUNUSED", m.unusedNodes);
    CountLine(o, "NTYPES", typesPresent);
    CountLine(o, "NGROUPS", m.groupCount);
    CountLine(o, "NE", m.elementCount);
    CountLine(o, "NMAT", m.materialCount);
    CountLine(o, "NLS", static_cast<long long>(head.loads.size()));
    CountLine(o, "NDOF", 6);
    CountLine(o, "NTYPEROWS", TypeCount);
    // Lines 29 to 51: the run parameters.
    for (int k = 1; k <= 16; ++k)
        CountLine(o, ("i" + std::to_string(k)).c_str(), w.params.i[static_cast<size_t>(k)]);
    for (int k = 1; k <= 7; ++k)
        RealLine(o, ("r" + std::to_string(k)).c_str(), w.params.r[static_cast<size_t>(k)]);

    // Nodes: codes 0 for a support (a fixed freedom), 1 for a free one.
    o.Line("$5 WEZLY / NODES");
    o.Line("     Nr  X Y Z fX fY fZ               x                 y                 z");
    o.Line("");
    o.Line("");
    o.Flush();
    w.ordered.Run(static_cast<size_t>(m.nodeCount), 32768, [&](size_t first, size_t last, TextBuffer& b) {
        for (size_t i = first; i < last; ++i) {
            const int n = static_cast<int>(i) + 1;
            char* p = b.Room(128);
            p = WriteI(p, n, 8);
            for (int d = 0; d < 6; ++d) {
                *p++ = ' ';
                *p++ = m.Fixed(n, d) ? '0' : '1';
            }
            const double* c = m.Coord(n);
            for (int k = 0; k < 3; ++k) {
                *p++ = ' ';
                p = WriteE(p, c[k], 17);
            }
            b.Commit(EndLine(p));
        }
    });
    if (m.groupCount > 0) {
        o.Line("$6 GRUPY / GROUPS");
        o.Line("");
        for (const std::string& g : m.groupNames)
            o.Line(g);
    }
    // Element definitions, one block per type present.
    for (int t = 1; t <= TypeCount; ++t) {
        const auto& list = w.byType[static_cast<size_t>(t)];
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
        o.Flush();
        w.ordered.Run(list.size(), 8192, [&](size_t first, size_t last, TextBuffer& out) {
            for (size_t i = first; i < last; ++i) {
                const int e = list[i];
                const Element& el = m.Elem(e);
                const std::string& groups = m.groupStrings[el.groups];
                char* p = out.Room(160 + 21 * static_cast<size_t>(row.listLength) + groups.size());
                p = WriteI(p, e, 8);
                for (int32_t word : {el.attribute, el.materialWord, el.blockWord}) {
                    *p++ = ' ';
                    p = WriteI(p, word, 11);
                }
                const int32_t* nodes = m.Nodes(el);
                for (int k = 0; k < row.listLength; ++k) {
                    *p++ = ' ';
                    p = WriteI(p, nodes[k], 7);
                }
                for (double v : el.value)
                    p = Value(p, v);
                *p++ = ' ';
                std::memcpy(p, groups.data(), groups.size());
                out.Commit(EndLine(p + groups.size()));
            }
        });
    }
    // Node loads of every load block with its category and name.
    o.Line("$4 OBCIAZENIA / LOADS");
    for (const ResultsHead::LoadBlock& block : head.loads) {
        {
            std::string& b = o.Buf();
            b.append("$ Sc SCHEMAT / SCHEME");
            AppendI(b, block.number, 8);
            o.EndLine();
        }
        {
            std::string& b = o.Buf();
            AppendI(b, block.category, 1);
            b.push_back(' ');
            b.append(block.name);
            o.EndLine();
        }
        o.Line("     Nr              Px              Py              Pz              Mx              My      "
               "        Mz");
        o.Line("");
        o.Line("");
        NodeValues(o, w.ordered, m.nodeCount, block.loads, w.bad, w.section++,
                   "obciążenie schematu " + std::to_string(block.number),
                   "load of scheme " + std::to_string(block.number));
    }
    if (!head.frequencies.empty()) {
        o.Line("     Czestosc wlasna / Eigenfrequency");
        o.Line("   Postac / Mode          f [Hz]                 T [s]");
        for (size_t k = 0; k < head.frequencies.size(); ++k) {
            std::string& b = o.Buf();
            const size_t start = b.size();
            AppendI(b, static_cast<long long>(k) + 1, 8);
            b.resize(start + 24, ' ');
            const double f = head.frequencies[k];
            if (!SingleFinite(f))
                w.bad.Note(Place(w.section, k), f, "częstość postaci " + std::to_string(k + 1),
                           "frequency of mode " + std::to_string(k + 1));
            AppendE(b, f, 13);
            b.resize(start + 42, ' ');
            AppendE(b, f > 0 ? 1.0 / f : 0.0, 13);
            o.EndLine();
        }
        ++w.section;
    }
}

void ResultsWriter::Set(const double* x, const double* v, const double* a, const LoadCase& lc,
                        const ElementResultsSource* source) {
    Impl& w = *impl_;
    const Model& m = w.model;
    const FreedomMap& map = *w.map;
    Out& o = w.out;
    const long long k = w.set++;
    auto nodeSet = [&](const char* mark, const char* columns, const double* values, const char* pl,
                       const char* en) {
        {
            std::string& b = o.Buf();
            b.append(mark);
            AppendI(b, k + 1, 8);
            o.EndLine();
        }
        o.Line(columns);
        o.Line("");
        o.Line("");
        o.Line("");
        NodeValues(
            o, w.ordered, m.nodeCount,
            [&](int n, double* out) {
                for (int d = 0; d < 6; ++d) {
                    const int64_t q = map.Equation(n, d);
                    out[d] = q >= 0 ? values[q] : 0.0;
                }
            },
            w.bad, w.section++, std::string(pl) + ", zestaw " + std::to_string(k + 1),
            std::string(en) + ", set " + std::to_string(k + 1));
    };
    if (w.head.motion) {
        nodeSet(
            "$3 PRZYSPIESZENIA / ACCELERATIONS   ZESTAW / SET",
            "     Nr              ax              ay              az            efiX            efiY      "
            "      efiZ",
            a, "przyspieszenie", "acceleration");
        nodeSet(
            "$2 PREDKOSCI / VELOCITIES   ZESTAW / SET",
            "     Nr              vx              vy              vz            wfiX            wfiY      "
            "      wfiZ",
            v, "prędkość", "velocity");
    }
    nodeSet("$1 PRZEMIESZCZENIA / DISPLACEMENTS   ZESTAW / SET",
            "     Nr              Ux              Uy              Uz             fiX             fiY      "
            "       fiZ",
            x, "przemieszczenie", "displacement");
    for (int t = 1; t <= TypeCount; ++t) {
        const auto& list = w.byType[static_cast<size_t>(t)];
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
        const int here = w.section++;
        w.ordered.Run(list.size(), 8192, [&](size_t first, size_t last, TextBuffer& b) {
            ElementResults(b, list, first, last, map, x, lc, k, w.ctx, w.bad, here, source);
        });
    }
}

void ResultsWriter::Lines(const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
        impl_->out.Line(l);
}

void ResultsWriter::Finish() {
    Impl& w = *impl_;
    w.out.Line("%%%%");
    w.out.Flush();
    // A value the program cannot hold: no results file at all (the
    // temporary one goes with the writer).
    w.bad.ThrowIfFound();
    std::string reason;
    if (!w.file.Commit(reason)) w.Fail(reason);
}

} // namespace modul
