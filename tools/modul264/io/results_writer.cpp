/*
 * Writes the results file: a head of counts and run parameters, nodes, groups, elements, loads and
 * frequencies, then result sets and an end mark. Short text gathers in an Out buffer, while long
 * tables are formatted in blocks on worker threads and written by OrderedWriter at computed places
 * in the file; the buffer must be flushed before such a run, or a table would land ahead of its
 * own heading. ResultsWriter is used in the order Begin, Set per result set, Finish. Values
 * outside single precision are noted during formatting, and Finish refuses the file if one was
 * found.
 */
#include "io/results_writer.h"

#include "base/file_text.h"
#include "base/line_text.h"
#include "base/messages.h"
#include "base/text_format.h"
#include "base/threads.h"
#include "elements/element_table.h"
#include "io/value_range.h"

#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <sys/statvfs.h>

namespace modul {

namespace {

constexpr int ValueWidth = 15; // seven significant digits, as the results hold them
// 4 MiB (4194304 bytes). The test against it comes after a line end, so the buffer can pass this
// mark by the length of the last text; the 65536 bytes reserved beyond it take that up without a
// new allocation.
constexpr size_t FlushAt = 1 << 22;

class Out {
  public:
    explicit Out(AtomicFile& f) : file_(f) { buf_.reserve(FlushAt + 65536); }
    std::string& Buf() { return buf_; }
    // The size is tested here and not in Buf(): text appended through Buf() stays in memory,
    // whatever its length, until the next EndLine or an explicit Flush.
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
void CountLine(std::string& b, const char* label, long long v) {
    // The buffer already holds earlier lines, so columns are counted from its size at entry. The
    // resize pads a short label with blanks and would cut one longer than 11 characters.
    const size_t start = b.size();
    b.append(label);
    b.resize(start + 11, ' ');
    AppendI(b, v, 10);
    b.append("\r\n");
}

// A run real from column 12 on, with nine significant digits: every
// single-precision value reads back whole (E(11) kept three, and a time
// step of 0.0015625 read 0.00156).
void RealLine(std::string& b, const char* label, double v) {
    const size_t start = b.size();
    b.append(label);
    b.resize(start + 11, ' ');
    AppendE(b, v, 17);
    b.append("\r\n");
}

void TextLine(std::string& b, const char* text) {
    b.append(text).append("\r\n");
}

// A line with a number right-aligned so that it ends in column `last`.
void PlaceI(std::string& b, size_t lineStart, long long v, int first, int last) {
    // Pads up to the column before `first`, but does not cut: if the line already reaches further,
    // the number follows directly and ends to the right of `last`.
    if (b.size() < lineStart + static_cast<size_t>(first - 1))
        b.resize(lineStart + static_cast<size_t>(first - 1), ' ');
    AppendI(b, v, last - first + 1);
}

// One blank and a field of ValueWidth make 16 characters a value, the figure that the forecasts of
// the file's size count with.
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

    // The number of buffers is also the number of workers and the stride by which they pick
    // blocks.
    OrderedWriter(AtomicFile& file, unsigned threads) : file_(file), buffers_(threads) {}

    // Worker w formats blocks w, w + T, w + 2T and so on for T buffers, waits until the earlier
    // blocks have their places, takes its own and writes outside the lock. For 70000 items in
    // blocks of 32768 there are (70000 + 32767) / 32768 = 3 blocks, the last holding items 65536
    // to 69999; with two workers, worker 0 takes blocks 0 and 2 and worker 1 takes block 1.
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
                    // An exception must not leave the worker, and the others must be woken: a
                    // block that failed does not advance `next`, so those waiting for their turn
                    // would otherwise sleep for ever. The first exception is kept for the calling
                    // thread.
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
                    // A stop wins even when this block's turn has come, so no further places are
                    // given out after a failure.
                    if (stop) return;
                    // Place and turn change together under the lock. With `end` at 1000 and a
                    // block of 500 bytes, this block is written at 1000 and the next one starts at
                    // 1500, even if it reaches the disk first.
                    at = end;
                    end += out.Size();
                    ++next;
                    turn.notify_all();
                }
                // Runs without the lock, since the ranges of two blocks do not overlap. An error
                // number is kept rather than thrown and goes to EndAt after the workers have
                // ended.
                if (const int e = file_.WriteAt(out.Data(), out.Size(), at)) {
                    std::lock_guard<std::mutex> lock(mutex);
                    if (!writeError) writeError = e;
                    stop = true;
                    turn.notify_all();
                    return;
                }
            }
        };
        // The workers have to run at the same time: worker 0's second block waits for the first
        // blocks of the others, so running them one after another would hang. With fewer blocks
        // than buffers, just that many workers start.
        RunOnThreads(static_cast<int>(std::min(blocks, buffers_.size())),
                     [&](int w) { work(static_cast<size_t>(w)); });
        // A formatting exception leaves before EndAt, so the file's end is not moved past a table
        // with gaps.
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
    // The section stands above bit 40, so comparing two places compares sections first and items
    // second, whichever thread met its value earlier. Section 2, item 5 gives 2 * 2^40 + 5. An
    // item must stay below 2^40 or it would run into the section.
    return (static_cast<uint64_t>(section) << 40) | item;
}

// Node lines: the number and six values of each node. `what` names the
// values (Polish, English) should one be out of single precision's range.
void NodeValues(Out& o, OrderedWriter& w, int nodeCount, const std::function<void(int, double*)>& values,
                BadValue& bad, int section, const std::string& whatPl, const std::string& whatEn) {
    // The table's heading may still be in the buffer; it has to reach the file before the run
    // takes its starting position.
    o.Flush();
    w.Run(static_cast<size_t>(nodeCount), 32768, [&](size_t first, size_t last, TextBuffer& b) {
        double v[6];
        for (size_t i = first; i < last; ++i) {
            const int n = static_cast<int>(i) + 1;
            // `values` is called from several workers at once, with node numbers from 1, so it
            // must not change shared state. It has to set all six entries, because `v` still holds
            // the previous node's.
            values(n, v);
            b.Commit(WriteNodeValues(b.Room(NodeValuesRoom), n, v, bad, section, whatPl, whatEn));
        }
    });
}

} // namespace

// Results of one element from the solution x: its own values are gathered into u, then the element
// object fills r. The caller passes u and r in so that a loop over many elements can reuse them.
void LinearElementResults(const FreedomMap& map, int e, const double* x, const LoadCase& lc,
                          Eigen::VectorXd& u, PointResults& r) {
    r = PointResults();
    GatherElement(map, e, x, u);
    map.ElementObject(e).LinearResults(lc, u, r);
}

namespace {

// The element result text of elements [first, last) of one type in one set.
void ElementResults(TextBuffer& b, const std::vector<int>& elements, size_t first, size_t last,
                    const FreedomMap& map, const double* x, const LoadCase& lc, long long set, BadValue& bad,
                    int section, const ElementResultsSource* source) {
    Eigen::VectorXd u;
    PointResults r;
    for (size_t i = first; i < last; ++i) {
        const int e = elements[i];
        // A source fills the record itself, so it is emptied first; otherwise the points of the
        // element before could remain in it.
        r = PointResults();
        if (source)
            (*source)(e, r);
        else
            LinearElementResults(map, e, x, lc, u, r);
        // The room depends on the number of points and values in r, so it is asked for after the
        // results are known. The item is the index in the type's list, not the element number,
        // which keeps places in file order.
        b.Commit(WriteElementResults(b.Room(ElementResultsRoom(r)), e, r, set, bad, section, i));
    }
}

double diskSpaceLimit = 0;

// The space open to ordinary users: free blocks times the block size, as a double so that the
// product cannot overflow. A positive limit set by SetDiskSpaceLimit replaces the query.
double FreeDiskBytes(const std::string& folder) {
    if (diskSpaceLimit > 0) return diskSpaceLimit;
    struct statvfs v {};
    if (statvfs(folder.c_str(), &v) != 0) return 0; // unknown: not checked
    return static_cast<double>(v.f_bavail) * static_cast<double>(v.f_frsize);
}

} // namespace

// Holds for later checks in the whole process; zero or a negative value goes back to asking the
// file system.
void SetDiskSpaceLimit(double bytes) {
    diskSpaceLimit = bytes;
}

void AppendResultsTop(std::string& b, const char* title, const ResultsCounts& c, const RunParameters& p) {
    // Lines 1 to 17.
    TextLine(b, "1    KELTA - modul obliczeniowy / computation module modul-264");
    b.append("     ").append(title).append("\r\n");
    for (int l = 3; l <= 17; ++l)
        TextLine(b, "");
    // Lines 18 to 28: the counts.
    CountLine(b, "NN", c.nodes);
    CountLine(b, "NEQ", c.equations);
    CountLine(b, "NSETS", c.sets);
    CountLine(b, "NUNUSED", c.unusedNodes);
    CountLine(b, "NTYPES", c.typesPresent);
    CountLine(b, "NGROUPS", c.groups);
    CountLine(b, "NE", c.elements);
    CountLine(b, "NMAT", c.materials);
    CountLine(b, "NLS", c.loadBlocks);
    CountLine(b, "NDOF", 6);
    CountLine(b, "NTYPEROWS", TypeCount);
    // Lines 29 to 51: the run parameters.
    for (int k = 1; k <= 16; ++k)
        CountLine(b, ("i" + std::to_string(k)).c_str(), p.i[static_cast<size_t>(k)]);
    // Both parameter arrays are indexed from 1, as their labels are; entry 0 is not written.
    for (int k = 1; k <= 7; ++k)
        RealLine(b, ("r" + std::to_string(k)).c_str(), p.r[static_cast<size_t>(k)]);
    // Nodes: codes 0 for a support (a fixed freedom), 1 for a free one.
    TextLine(b, "$5 WEZLY / NODES");
    TextLine(b, "     Nr  X Y Z fX fY fZ               x                 y                 z");
    TextLine(b, "");
    TextLine(b, "");
}

// The freedom codes are turned round on the way out: a nonzero code in the model is written as 0
// and a zero as 1. The caller provides the room, as nothing is checked here.
char* WriteNodeLine(char* p, int n, const uint8_t* dofCode, const double* xyz) {
    p = WriteI(p, n, 8);
    for (int d = 0; d < 6; ++d) {
        *p++ = ' ';
        *p++ = dofCode[d] != 0 ? '0' : '1';
    }
    for (int k = 0; k < 3; ++k) {
        *p++ = ' ';
        p = WriteE(p, xyz[k], 17);
    }
    return EndLine(p);
}

void AppendGroups(std::string& b, const std::vector<std::string>& names) {
    TextLine(b, "$6 GRUPY / GROUPS");
    TextLine(b, "");
    // Names only describe: a control character in one (a planted input) goes
    // as a blank, so that it can neither end its line nor be read as one.
    for (const std::string& g : names)
        b.append(LineControlsBlanked(g)).append("\r\n");
}

// A section head of one element type: its text, the type's number in three
// columns from `typeColumn`, its name, and the count in ten columns from
// `countColumn`.
void AppendTypeHead(std::string& b, const char* text, int type, int typeColumn, long long count,
                    int countColumn) {
    // The type must have a row in the element table, because its name is read without a test. In
    // the definitions' heading the text fills 29 columns, the type stands in 33 to 35, the name
    // starts at 38 and the count fills 69 to 78; a name of more than 31 characters would push the
    // count to the right.
    const size_t start = b.size();
    b.append(text);
    PlaceI(b, start, type, typeColumn, typeColumn + 2);
    b.append("  ");
    b.append(TypeRowOf(type)->name);
    PlaceI(b, start, count, countColumn, countColumn + 9);
    b.append("\r\n");
}

void AppendElementsHead(std::string& b, int type, long long count) {
    AppendTypeHead(b, "$Gr ELEMENTY / ELEMENTS   TYP", type, 33, count, 69);
    TextLine(b, "     Nr  atrybut  material  blok  wezly / nodes ...  V1..V6  grupy / groups");
    TextLine(b, "");
    TextLine(b, "");
}

// An upper bound for WriteElementLine, which does not check its buffer. The fixed fields take 8 +
// 3 * 12 + 6 * 16 + 1 + 2 = 143 of the 160 bytes, and a node number takes 8 of its 21, which
// leaves space for numbers wider than their columns. A change to the line's fields must be matched
// here.
size_t ElementLineRoom(int listLength, size_t groupsLength) {
    return 160 + 21 * static_cast<size_t>(listLength) + groupsLength;
}

// `nodes` must hold at least listLength entries. The length comes from the type's row, so the
// columns after the node list stand alike in all lines of one type's block.
char* WriteElementLine(char* p, int e, const ElementRecord& el, const int32_t* nodes, int listLength,
                       const std::string& groups) {
    p = WriteI(p, e, 8);
    for (int32_t word : {el.attribute, el.materialWord, el.blockWord}) {
        *p++ = ' ';
        p = WriteI(p, word, 11);
    }
    for (int k = 0; k < listLength; ++k) {
        *p++ = ' ';
        p = WriteI(p, nodes[k], 7);
    }
    for (double v : el.value)
        p = Value(p, v);
    *p++ = ' ';
    std::memcpy(p, groups.data(), groups.size());
    return EndLine(p + groups.size());
}

void AppendLoadsHead(std::string& b) {
    TextLine(b, "$4 OBCIAZENIA / LOADS");
}

// The scheme is held by reference and must outlive the returned function. Loads lie six to a node
// from node 1, so direction d = 1 of node 3 is entry 6 * 2 + 1 = 13.
std::function<void(int node, double* v)> SchemeLoads(const LoadScheme& s, double factor) {
    return [&s, factor](int n, double* v) {
        for (size_t d = 0; d < 6; ++d)
            v[d] = factor * s.loads[6 * static_cast<size_t>(n - 1) + d];
    };
}

// Sums several schemes with their factors: loads of 10 and 4 with factors 1.35 and 1.5 give 13.5 +
// 6 = 19.5. The list is moved into the function, but the schemes it points to are not copied and
// must outlive it. An empty list gives zeros, and a scheme listed twice counts twice.
std::function<void(int node, double* v)>
SchemeLoads(std::vector<std::pair<const LoadScheme*, double>> acting) {
    return [acting = std::move(acting)](int n, double* v) {
        for (size_t d = 0; d < 6; ++d) {
            v[d] = 0;
            for (const auto& [s, f] : acting)
                v[d] += f * s->loads[6 * static_cast<size_t>(n - 1) + d];
        }
    };
}

void AppendLoadBlockHead(std::string& b, const ResultsHead::LoadBlock& block) {
    b.append("$ Sc SCHEMAT / SCHEME");
    AppendI(b, block.number, 8);
    b.append("\r\n");
    AppendI(b, block.category, 1);
    b.push_back(' ');
    b.append(LineControlsBlanked(block.name)).append("\r\n");
    TextLine(b,
             "     Nr              Px              Py              Pz              Mx              My      "
             "        Mz");
    TextLine(b, "");
    TextLine(b, "");
}

char* WriteNodeValues(char* p, int n, const double* v, BadValue& bad, int section, const std::string& whatPl,
                      const std::string& whatEn) {
    p = WriteI(p, n, 8);
    const size_t i = static_cast<size_t>(n) - 1;
    for (int k = 0; k < 6; ++k) {
        // An unfit value is noted and still written, so the workers carry on and the refusal comes
        // in Finish. The item 6 * i + k follows reading order: node 3, direction k = 1 is item 13.
        if (!SingleFinite(v[k]))
            bad.Note(Place(section, 6 * i + static_cast<size_t>(k)), v[k],
                     whatPl + ", węzeł nr " + std::to_string(n) + ", kierunek " + DirectionName(k),
                     whatEn + ", node no. " + std::to_string(n) + ", direction " + DirectionName(k));
        p = Value(p, v[k]);
    }
    return EndLine(p);
}

// The texts are picked by the numeric value of NodeSet, so both arrays must follow the
// enumeration's order. Sets are counted from 0 in the code and from 1 in the file.
void AppendNodeSetHead(std::string& b, NodeSet kind, long long set) {
    static const char* const mark[] = {"$3 PRZYSPIESZENIA / ACCELERATIONS   ZESTAW / SET",
                                       "$2 PREDKOSCI / VELOCITIES   ZESTAW / SET",
                                       "$1 PRZEMIESZCZENIA / DISPLACEMENTS   ZESTAW / SET"};
    static const char* const columns[] = {
        "     Nr              ax              ay              az            efiX            efiY      "
        "      efiZ",
        "     Nr              vx              vy              vz            wfiX            wfiY      "
        "      wfiZ",
        "     Nr              Ux              Uy              Uz             fiX             fiY      "
        "       fiZ"};
    b.append(mark[static_cast<int>(kind)]);
    AppendI(b, set + 1, 8);
    b.append("\r\n");
    TextLine(b, columns[static_cast<int>(kind)]);
    TextLine(b, "");
    TextLine(b, "");
    TextLine(b, "");
}

void AppendResultsHead(std::string& b, int type, long long count) {
    AppendTypeHead(b, "$ Gr WYNIKI / RESULTS   TYP", type, 34, count, 70);
    TextLine(b, "");
    TextLine(b, "");
}

// An upper bound for WriteElementResults. A point's number and line end take 6 of its 8 bytes and
// a value 16 of its 17. For 4 points with 8 values, 6 displacements and none after, it gives 16 +
// 4 * (8 + 17 * 14) = 1000 bytes.
size_t ElementResultsRoom(const PointResults& r) {
    return 16 + static_cast<size_t>(r.points) * (8 + 17 * static_cast<size_t>(r.values + 6 + r.valuesAfter));
}

char* WriteElementResults(char* p, int e, const PointResults& r, long long set, BadValue& bad, int section,
                          size_t item) {
    p = EndLine(WriteI(p, e, 8));
    for (int k = 0; k < r.points; ++k) {
        p = WriteI(p, k + 1, 4);
        // Runs on through the three groups of a point (values, displacements, values after), so
        // that a refusal can name the column as it stands in the line.
        int column = 0;
        auto put = [&](double v) {
            // Places keep file order as long as a point has at most 64 columns and an element at
            // most 16 points. Item 2, third point (k = 2), column 5 gives 2048 + 128 + 5 = 2181.
            // The factor 1024 also keeps items below 2^30 within the 40 bits that Place allows.
            if (!SingleFinite(v))
                bad.Note(
                    Place(section, 1024 * item + 64 * static_cast<size_t>(k) + static_cast<size_t>(column)),
                    v,
                    "zestaw " + std::to_string(set + 1) + ", element nr " + std::to_string(e) + ", punkt " +
                        std::to_string(k + 1) + ", wartość " + std::to_string(column + 1),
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
    return p;
}

void AppendResultsEnd(std::string& b) {
    TextLine(b, "%%%%");
}

// For a type with 4 corners this gives 10 + 4 * (4 + 224 + 2) = 930 bytes. A type without a row
// counts as the 10 bytes of the number's line.
double ForecastElementBytes(int type) {
    const TypeRow* row = TypeRowOf(type);
    // At most 14 values a point (a plane element's), the number and the line end.
    return 10 + (row ? row->corners : 0) * (4 + 14 * 16 + 2);
}

double ForecastResultsBytes(long long nodes, long long elements, long long groups, double elementBytes,
                            long long sets, long long loadBlocks, bool motion) {
    // A node line holds its number and six values of 16 characters.
    constexpr double NodeLine = 8 + 6 * 16 + 2;
    const double nodeCount = static_cast<double>(nodes);
    const double head =
        8192 + nodeCount * 70.0 + static_cast<double>(elements) * 420.0 + static_cast<double>(groups) * 260.0;
    // Motion writes three node tables per set instead of one. For 1000 nodes a table is 106 * 1000
    // + 400 = 106400 bytes, so 319200 with motion; the element results and 100 bytes of heading
    // per type are added once.
    const double perSet = (motion ? 3 : 1) * (NodeLine * nodeCount + 400) + elementBytes + 100.0 * TypeCount;
    return head + static_cast<double>(loadBlocks) * (NodeLine * nodeCount + 400) +
           static_cast<double>(sets) * perSet;
}

double ForecastResultsBytes(const Model& m, long long sets, long long loadBlocks, bool motion) {
    double elementBytes = 0;
    for (const ElementRecord& e : m.elements)
        elementBytes += ForecastElementBytes(e.type);
    return ForecastResultsBytes(m.nodeCount, m.elementCount, m.groupCount, elementBytes, sets, loadBlocks,
                                motion);
}

// Refuses before the long work of writing starts. A free size of 0 stands for unknown and lets the
// run go on, and a need equal to the free space passes.
void CheckResultsSpace(const std::string& path, double need) {
    const double free = FreeDiskBytes(FolderOf(path));
    if (free > 0 && need > free) {
        std::string needText, freeText, needPl, freePl;
        FormatSizes(need, free, needText, freeText);
        CommaSizes(need, free, needPl, freePl);
        throw ModuleError(CodeWriteFailed,
                          "Za mało miejsca na dysku na zbiór wyników " + path + ": potrzeba około " + needPl +
                              ", wolne " + freePl,
                          "Not enough disk space for the results file " + path + ": it needs about " +
                              needText + ", " + freeText + " are free");
    }
}

struct ResultsWriter::Impl {
    Impl(std::string p, const Model& m, const RunParameters& r)
        : path(std::move(p)), model(m), params(r), file(path), out(file),
          ordered(file, static_cast<unsigned>(WorkThreads())) {}

    [[noreturn]] void Fail(const std::string& why) const {
        throw ModuleError(CodeWriteFailed, "Nie można zapisać zbioru wyników " + path + ": " + why,
                          "Cannot write the results file " + path + ": " + why);
    }

    // The order of the members matters, since they are initialised in it: `file` is built from
    // `path`, whose argument has been moved from by then, and `out` and `ordered` keep references
    // to `file`.
    std::string path;
    // Model and parameters are referenced, not copied, so both must outlive the writer.
    const Model& model;
    const RunParameters& params;
    AtomicFile file;
    Out out;
    OrderedWriter ordered;
    // May be null for a file without result sets: Begin then writes 0 equations, but Set needs the
    // map.
    const FreedomMap* map = nullptr;
    ResultsHead head;
    std::vector<std::vector<int>> byType; // elements of each type, in number order
    BadValue bad;
    // Raised once for each table whose values are checked, in the order written, so that places
    // grow along the file.
    int section = 0;
    long long set = 0;
};

ResultsWriter::ResultsWriter(std::string path, const Model& m, const RunParameters& p)
    : impl_(std::make_unique<Impl>(std::move(path), m, p)) {}

// Defined here, where Impl is a complete type, as the unique_ptr needs it to destroy the object.
ResultsWriter::~ResultsWriter() = default;

const std::string& ResultsWriter::TemporaryPath() const {
    return impl_->file.TemporaryPath();
}

void ResultsWriter::CheckDiskSpace(long long sets, long long loadBlocks, bool motion) const {
    const Impl& w = *impl_;
    CheckResultsSpace(w.path, ForecastResultsBytes(w.model, sets, loadBlocks, motion));
}

// Opens the file and writes all that stands before the first result set. It also fills the head,
// map and type lists that Set relies on, so it must come first.
void ResultsWriter::Begin(const ResultsHead& head, const FreedomMap* map) {
    Impl& w = *impl_;
    const Model& m = w.model;
    w.head = head;
    w.map = map;
    std::string reason;
    if (!w.file.Open(reason)) w.Fail(reason);
    Out& o = w.out;

    // One slot more than there are types lets the type number be the index. The loop runs over
    // rising element numbers, which leaves each list sorted and the file's order the same from run
    // to run.
    w.byType.assign(TypeCount + 1, {});
    for (int e = 1; e <= m.elementCount; ++e)
        w.byType[static_cast<size_t>(m.Elem(e).type)].push_back(e);
    int typesPresent = 0;
    for (int t = 1; t <= TypeCount; ++t)
        typesPresent += !w.byType[static_cast<size_t>(t)].empty();

    ResultsCounts counts;
    counts.nodes = m.nodeCount, counts.equations = map ? map->equations : 0, counts.sets = head.sets;
    counts.unusedNodes = m.unusedNodes, counts.typesPresent = typesPresent, counts.groups = m.groupCount;
    counts.elements = m.elementCount, counts.materials = m.materialCount;
    counts.loadBlocks = static_cast<long long>(head.loads.size());
    AppendResultsTop(o.Buf(), head.title, counts, w.params);
    // The node lines go straight to the file, so the top must be there before them.
    o.Flush();
    w.ordered.Run(static_cast<size_t>(m.nodeCount), 32768, [&](size_t first, size_t last, TextBuffer& b) {
        for (size_t i = first; i < last; ++i) {
            const int n = static_cast<int>(i) + 1;
            b.Commit(WriteNodeLine(b.Room(NodeLineRoom), n, &m.dofCode[6 * i], m.Coord(n)));
        }
    });
    if (m.groupCount > 0) AppendGroups(o.Buf(), m.groupNames);
    // Element definitions, one block per type present.
    for (int t = 1; t <= TypeCount; ++t) {
        const auto& list = w.byType[static_cast<size_t>(t)];
        if (list.empty()) continue;
        const TypeRow& row = *TypeRowOf(t);
        AppendElementsHead(o.Buf(), t, static_cast<long long>(list.size()));
        o.Flush();
        w.ordered.Run(list.size(), 8192, [&](size_t first, size_t last, TextBuffer& out) {
            for (size_t i = first; i < last; ++i) {
                const int e = list[i];
                const ElementRecord& el = m.Elem(e);
                const std::string& groups = m.groupStrings[el.groups];
                out.Commit(WriteElementLine(out.Room(ElementLineRoom(row.listLength, groups.size())), e, el,
                                            m.Nodes(el), row.listLength, groups));
            }
        });
    }
    // Node loads of every load block with its category and name.
    AppendLoadsHead(o.Buf());
    for (const ResultsHead::LoadBlock& block : head.loads) {
        AppendLoadBlockHead(o.Buf(), block);
        NodeValues(o, w.ordered, m.nodeCount, block.loads, w.bad, w.section++,
                   "obciążenie schematu " + std::to_string(block.number),
                   "load of scheme " + std::to_string(block.number));
    }
    if (!head.frequencies.empty()) {
        o.Line("     Czestosc wlasna / Eigenfrequency");
        // The module is not told the model's time unit t (Hz and s when it
        // is the second); the program names the sets with it.
        o.Line("   Postac / Mode          f [1/t]                T [t]         "
               "t: jednostka czasu modelu / the model's time unit");
        for (size_t k = 0; k < head.frequencies.size(); ++k) {
            std::string& b = o.Buf();
            const size_t start = b.size();
            // The mode number ends in column 8, the frequency fills columns 25 to 37 and the
            // period 43 to 55, with the resizes filling the gaps.
            AppendI(b, static_cast<long long>(k) + 1, 8);
            b.resize(start + 24, ' ');
            const double f = head.frequencies[k];
            if (!SingleFinite(f))
                w.bad.Note(Place(w.section, k), f, "częstość postaci " + std::to_string(k + 1),
                           "frequency of mode " + std::to_string(k + 1));
            AppendE(b, f, 13);
            b.resize(start + 42, ' ');
            // A frequency of 4 gives a period of 0.25; zero or a negative one is written with
            // period 0 instead of dividing.
            AppendE(b, f > 0 ? 1.0 / f : 0.0, 13);
            o.EndLine();
        }
        // The whole frequency table is one section, with the modes as its items, so the number
        // rises after the loop.
        ++w.section;
    }
}

// Writes one result set: node tables first, then element results type by type. v and a are read
// just when the head announced motion. With a source, the element results come from it, and x
// serves the displacement table alone.
void ResultsWriter::Set(const double* x, const double* v, const double* a, const LoadCase& lc,
                        const ElementResultsSource* source) {
    Impl& w = *impl_;
    const Model& m = w.model;
    const FreedomMap& map = *w.map;
    Out& o = w.out;
    const long long k = w.set++;
    auto nodeSet = [&](NodeSet kind, const double* values, const char* pl, const char* en) {
        AppendNodeSetHead(o.Buf(), kind, k);
        NodeValues(
            o, w.ordered, m.nodeCount,
            [&](int n, double* out) {
                for (int d = 0; d < 6; ++d) {
                    const int64_t q = map.Equation(n, d);
                    // Solution vectors hold one entry per equation. A freedom with a negative
                    // equation number has no entry there and is written as zero.
                    out[d] = q >= 0 ? values[q] : 0.0;
                }
            },
            w.bad, w.section++, std::string(pl) + ", zestaw " + std::to_string(k + 1),
            std::string(en) + ", set " + std::to_string(k + 1));
    };
    if (w.head.motion) {
        nodeSet(NodeSet::Accelerations, a, "przyspieszenie", "acceleration");
        nodeSet(NodeSet::Velocities, v, "prędkość", "velocity");
    }
    nodeSet(NodeSet::Displacements, x, "przemieszczenie", "displacement");
    for (int t = 1; t <= TypeCount; ++t) {
        const auto& list = w.byType[static_cast<size_t>(t)];
        if (list.empty()) continue;
        AppendResultsHead(o.Buf(), t, static_cast<long long>(list.size()));
        o.Flush();
        // Taken on the calling thread before the workers start, so that the blocks of this table
        // share one number.
        const int here = w.section++;
        w.ordered.Run(list.size(), 8192, [&](size_t first, size_t last, TextBuffer& b) {
            ElementResults(b, list, first, last, map, x, lc, k, w.bad, here, source);
        });
    }
}

// The lines land after whatever was written last, so the moment of the call decides their place in
// the file.
void ResultsWriter::Lines(const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
        impl_->out.Line(l);
}

void ResultsWriter::Finish() {
    Impl& w = *impl_;
    AppendResultsEnd(w.out.Buf());
    // Commit deals with the file alone, so text still in the buffer, the end mark among it, must
    // be handed over first.
    w.out.Flush();
    // A value the program cannot hold: no results file at all (the
    // temporary one goes with the writer).
    w.bad.ThrowIfFound();
    std::string reason;
    // Failures of earlier writes surface here, because neither Out::Flush nor OrderedWriter::Run
    // throws for them.
    if (!w.file.Commit(reason)) w.Fail(reason);
}

} // namespace modul
