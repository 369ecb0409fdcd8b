/*
 * Holds what one mesh run works with: the spatial index of its nodes, the register sorted by group
 * and kind, and the reading of register cells. The constructor reads the register but leaves the
 * node index empty, so Build or AdoptGrid has to come before nodes are looked up or merged.
 * NewNode puts a node in the store and the index together, which keeps the two in step. Cell
 * readers return nothing for a bad value, after CellError has raised the store's error flag.
 */
#include "mesh/mesh_run.h"

#include <algorithm>
#include <cmath>

#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/numbers.h"

namespace kelta {

void MeshNodeIndex::Build() {
    grid_.Init(store_);
    std::vector<GridItem> items;
    items.reserve(size_t(std::max(0, store_.Counters.NN)));
    for (int i = 1; i <= store_.Counters.NN; ++i)
        if (store_.HasMeshRecord(i)) items.push_back({i, store_.Mesh(i).Coordinates});
    grid_.EnterMany(items);
}

void MeshNodeIndex::Free() {
    grid_.Free();
}

XYZGridIndex MeshNodeIndex::TakeGrid() {
    XYZGridIndex grid = std::move(grid_);
    grid_.Free(); // a moved-from grid still counts its cells
    return grid;
}

void MeshNodeIndex::AdoptGrid(XYZGridIndex&& grid) {
    grid_ = std::move(grid);
    grid.Free();
}

int MeshNodeIndex::NewNode(const TPoint3D& p) {
    const int n = ++store_.Counters.NN;
    store_.NewMesh(n, true);
    store_.Mesh(n).Coordinates = p;
    grid_.Enter(p, n);
    return n;
}

void MeshNodeIndex::Enter(int node) {
    if (store_.HasMeshRecord(node)) grid_.Enter(store_.Mesh(node).Coordinates, node);
}

void MeshNodeIndex::Drop(int fromNode) {
    // Positions come from the store, so this has to run before the node counter is lowered or the
    // records are released.
    for (int n = std::max(1, fromNode); n <= store_.Counters.NN; ++n)
        grid_.Remove(store_.Mesh(n).Coordinates, n);
}

int MeshNodeIndex::Lowest(const TPoint3D& p) const {
    return grid_.LowestNear(p, store_.Settings.MergePrecision);
}

std::vector<int> MeshNodeIndex::NodesAt(const TPoint3D& p) const {
    std::vector<int> found;
    const float t = store_.Settings.MergePrecision;
    // The search radius is a hair wider than the precision, so that rounding cannot lose a node
    // right at the limit; the distance test inside then decides.
    grid_.ForEachNear(p, double(t) * 1.00001, [&](const GridItem& g) {
        if (OdlRec(g.P, p) <= t) found.push_back(g.Num);
    });
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// Both ranges end at the present counters, so the object's nodes and elements must all exist
// before the call.
int MeshNodeIndex::Merge(int firstNode, int firstElement, std::span<const int32_t> moreElements) {
    return ScalXYMacGen(store_, grid_, firstNode, store_.Counters.NN, firstElement, store_.Counters.NE,
                        moreElements);
}

void RegisterIndex::Read(const PropertyRegister& reg) {
    *this = RegisterIndex{};
    // Ordinals start at 1, and 0 marks an entry outside group 5: with entries 2 and 5 in that
    // group, they get ordinals 1 and 2.
    int ordinal = 0;
    for (int n = 1; n <= std::min(reg.Count, RegisterSize); ++n) {
        const RegisterEntry& e = reg.Entry(n);
        if (e.Group >= 1 && e.Group <= 5) Group[e.Group].Include(n - 1);
        if (e.Group >= 1 && e.Group <= 5 && e.Kind < 14) Kind[e.Group][e.Kind].Include(n - 1);
        if (e.Group == 5) Group5Ordinal[size_t(n)] = ++ordinal;
    }
}

// Bits count from 0 and entries from 1, hence the final + 1: if the lowest set bit is bit 2 of
// byte 1, the result is 8 + 2 + 1 = 11.
int FirstEntry(const SetofByte& set) {
    const auto& bytes = set.Bytes();
    for (int b = 0; b < 32; ++b)
        if (bytes[size_t(b)]) return b * 8 + __builtin_ctz(unsigned(bytes[size_t(b)])) + 1;
    return 0;
}

namespace {
uint64_t NextRunId() {
    static uint64_t last = 0;
    return ++last;
}
} // namespace

MeshRun::MeshRun(ModelStore& store, Services nb, bool interactive)
    : Store(store), Nb(nb), Interactive(interactive), Id(NextRunId()), Nodes(store) {
    Entries.Read(store.Register);
}

void MeshRun::Begin() {
    Pnts3D_Create(Points1);
    Pnts3D_Create(Points2);
    if (Nb.Get<DimensionControls>().DimensionBarVisible()) {
        Nb.Get<DimensionControls>().SpeedButton30Click2();
        Nb.Get<DimensionControls>().Kasuj2Typ(Store, SetofByte{0, 5, 6, 7});
    }
}

bool MeshRun::Polish() const {
    return Store.Language != 1;
}

void MeshRun::Log(const QString& polish, const QString& english) {
    Nb.Get<MonitorLog>().MonitorAppend(Polish() ? polish : english);
}

void MeshRun::Log(const QString& line) {
    Nb.Get<MonitorLog>().MonitorAppend(line);
}

int MeshRun::NewElement() {
    const int e = ++Store.Counters.NE;
    Store.NewMesh(e, false);
    return e;
}

QString CellErrorLine(int language, const QString& cell, const QString& entryName, int object) {
    QString line =
        language == 1
            ? QStringLiteral("ERROR: Incorrect value in cell %1 of entry %2").arg(cell, entryName)
            : QStringLiteral("BŁĄD: Nieprawidłowa wartość w komórce %1 wpisu %2").arg(cell, entryName);
    if (object > 0)
        line += language == 1 ? QStringLiteral(". Object no. %1").arg(object)
                              : QStringLiteral(". Obiekt nr. %1").arg(object);
    return line;
}

void MeshRun::CellError(int entry, const QString& cell, int object) {
    // The flag is set before the check for repeats, so a cell already reported still marks the
    // mesh as faulty.
    Store.MeshErrorFlag = 1;
    if (!reported_.insert({entry, cell, object}).second) return;
    const QString name =
        entry >= 1 && entry <= RegisterSize ? Store.Register.Entry(entry).Cells[0] : QString();
    Log(CellErrorLine(Store.Language, cell, name, object));
}

// The entry is parsed on first request and kept in its slot, so the returned reference holds as
// long as the run; a number outside the register gives a shared empty reading.
const EntryRead<SectionEntry>& MeshRun::Section(int entry) {
    static const EntryRead<SectionEntry> none{};
    if (entry < 1 || entry > RegisterSize) return none;
    auto& slot = sections_[size_t(entry)];
    if (!slot) slot = ReadSectionEntry(Store.Register, entry);
    return *slot;
}

std::optional<double> MeshRun::Number(int entry, int cell, int object) {
    const auto v = num::ParseComma(Store.Register.Entry(entry).Cells[size_t(cell)]);
    if (!v || !std::isfinite(*v)) {
        CellError(entry, QString::number(cell), object);
        return std::nullopt;
    }
    return v;
}

std::optional<int64_t> MeshRun::Integer(int entry, int cell, int object, int64_t lowest, int64_t highest) {
    const auto v = num::ParseInt(Store.Register.Entry(entry).Cells[size_t(cell)]);
    if (!v || *v < lowest || *v > highest) {
        CellError(entry, QString::number(cell), object);
        return std::nullopt;
    }
    return v;
}

// Zero marks a free byte, so it cannot be stored as a value. With w = 0x0507 and b = 9, bytes 0
// and 1 are taken and w becomes 0x090507. The work is done unsigned so that filling the top byte
// does not disturb the sign.
void PackByteIntoWord(uint8_t b, int32_t& w) {
    if (b == 0) return;
    auto u = uint32_t(w);
    for (int slot = 0; slot < 4; ++slot)
        if (((u >> (8 * slot)) & 0xFFu) == 0) {
            u |= uint32_t(b) << (8 * slot);
            w = int32_t(u);
            return;
        }
}

TPoint3D PointAlong(const TPoint3D& a, const TPoint3D& b, int k, int n) {
    // A side with no divisions gives its start point instead of dividing by zero. Otherwise, from
    // X = 2 to X = 10 with k = 1 and n = 4, s is 0.25 and X is 4.
    if (n == 0) return a;
    const double s = double(k) / double(n);
    return {float(a.X + (double(b.X) - a.X) * s), float(a.Y + (double(b.Y) - a.Y) * s),
            float(a.Z + (double(b.Z) - a.Z) * s)};
}

} // namespace kelta
