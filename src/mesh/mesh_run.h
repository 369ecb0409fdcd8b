#pragma once
// The working state of one mesh run, shared by the driver, the line mesher,
// the refinement, the meshers of surfaces and solids and the load generators:
// the store, the windows' services, the single node index of the run, the
// working point lists, and the reading of register cells with its report.

#include <QString>
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <tuple>
#include <vector>

#include "core/coincidence_grid_3d.h"
#include "core/model_records.h"
#include "core/neighbours.h"
#include "core/point3d.h"
#include "register/entry_readers.h"

namespace kelta {

class ModelStore;

// The mesh generator's own passes that the partial run after a removal
// shares: the positions of an element's node list in use, and the centres
// of elements firstElement..NE.
int ElementNodesInUse(const MeshRecord& r);
void ComputeElementCentres(ModelStore& s, int firstElement);

// Every mesh node of a run, entered once under its number, so that the
// merges, the midside nodes, the refinement and the support springs find
// the lowest-numbered node within the merge precision of a position: the
// answer of a search through all nodes in number order. Built once at the
// start of a run and never rebuilt; the partial run after a removal takes
// over the index its silent run left instead.
class MeshNodeIndex {
  public:
    explicit MeshNodeIndex(ModelStore& store) : store_(store) {}

    // An empty index over the model's extent box, then nodes 1..NN entered.
    void Build();
    void Free();
    // The index handed out at the end of a run, to be kept for a later run
    // of the same mesh, and such a kept index taken in instead of Build.
    XYZGridIndex TakeGrid();
    void AdoptGrid(XYZGridIndex&& grid);
    bool Exists() const { return grid_.Exists(); }

    // Makes node NN + 1 at p (NewMesh), enters it and returns its number.
    int NewNode(const TPoint3D& p);
    // Room in the index for `more` nodes about to be made.
    void Reserve(int64_t more) { grid_.Reserve(size_t(std::max<int64_t>(0, more))); }
    // Enters an existing node by its coordinates.
    void Enter(int node);
    // Takes nodes fromNode..NN out of the index (an object abandoned).
    void Drop(int fromNode);
    // The lowest node within the merge precision of p; 0 when there is none.
    int Lowest(const TPoint3D& p) const;
    // Every node within the merge precision of p, in ascending order.
    std::vector<int> NodesAt(const TPoint3D& p) const;
    // The merge after an object: its new nodes firstNode..NN join older
    // nodes and each other, and elements firstElement..NE and the further
    // elements listed follow (ScalXYMacGen). Returns the number merged.
    int Merge(int firstNode, int firstElement, std::span<const int32_t> moreElements = {});

  private:
    ModelStore& store_;
    XYZGridIndex grid_;
};

// The register read once per run: which entries belong to each group and
// kind, and the ordinal of each nonlinearity entry among them.
struct RegisterIndex {
    std::array<SetofByte, 6> Group{};                  // bit n - 1: entry n is of group g
    std::array<std::array<SetofByte, 14>, 6> Kind{};   // of group g, kind k
    std::array<int, RegisterSize + 1> Group5Ordinal{}; // entry n's ordinal among group 5
    void Read(const PropertyRegister& reg);
};

// Calls f(n) for every entry n (1-based) of the set, in register order.
template <typename F> void ForEachEntry(const SetofByte& set, F&& f) {
    const auto& bytes = set.Bytes();
    for (int b = 0; b < 32; ++b) {
        unsigned v = bytes[size_t(b)];
        while (v) {
            const int bit = __builtin_ctz(v);
            v &= v - 1;
            f(b * 8 + bit + 1);
        }
    }
}
// The first entry (1-based) of the set, 0 when it is empty.
int FirstEntry(const SetofByte& set);

// A refinement entry attached to an object (kind 4.5), read once per run.
struct RefinementTarget {
    int Entry = 0;  // entry number, 1-based
    int Object = 0; // the object whose point is refined around
    TPoint3D Point; // its reference point
    int Level = 0;  // passes
    int Method = 0; // only 1 splits
};

class MeshRun {
  public:
    // What it uses of the other windows.
    using Services = Uses<DimensionControls, MonitorLog, MessagePresenter>;

    MeshRun(ModelStore& store, Services nb, bool interactive);
    MeshRun(const MeshRun&) = delete;
    MeshRun& operator=(const MeshRun&) = delete;

    ModelStore& Store;
    Services Nb;
    const bool Interactive;    // "Gen. MES" down: the full run
    const uint64_t Id;         // tells one run from the next
    bool Refinement = false;   // the refinement switch
    MeshNodeIndex Nodes;       // every node of the run
    TPoint3R Points1, Points2; // working point lists of the meshers
    std::vector<RefinementTarget> RefinementTargets;
    RegisterIndex Entries;
    // Solid faces without an element type of their own meshed in this run,
    // by their corner points and sides (each sorted): the auxiliary surface
    // whose elements stand for the face.
    std::map<std::array<int32_t, 8>, int> SolidFaces;

    // What every run that changes the mesh does first: its working point
    // lists made; the dimension bar, when shown, closed and the view
    // annotations of kinds 0, 5, 6 and 7 deleted, which would no longer
    // match the new mesh.
    void Begin();

    bool Polish() const;
    // Appends a line to the monitor log in the current language.
    void Log(const QString& polish, const QString& english);
    void Log(const QString& line);

    // Node NN + 1 at p, entered in the index; element NE + 1 made usable.
    int NewNode(const TPoint3D& p) { return Nodes.NewNode(p); }
    int NewElement();

    // Register cells. A cell that does not read as asked logs the cell
    // message once per run (entry, cell, object; object 0: no object part)
    // and sets MeshErrorFlag to 1; the caller then leaves the entry unapplied.
    std::optional<double> Number(int entry, int cell, int object = 0);
    std::optional<int64_t> Integer(int entry, int cell, int object, int64_t lowest, int64_t highest);
    void CellError(int entry, const QString& cell, int object = 0);

    // Section entry n (kind 2.2) as read once in this run (the register does
    // not change while the mesh is made).
    const EntryRead<SectionEntry>& Section(int entry);

    // A working list of positions, reused from object to object.
    std::vector<TPoint3D> Chain;

  private:
    std::set<std::tuple<int, QString, int>> reported_;
    std::array<std::optional<EntryRead<SectionEntry>>, RegisterSize + 1> sections_;
};

// "BŁĄD: Nieprawidłowa wartość w komórce <cell> wpisu <name>. Obiekt nr. <n>"
// and its English twin; the object part is left out for object 0.
QString CellErrorLine(int language, const QString& cell, const QString& entryName, int object);

// Stores byte b in the lowest free (zero) byte of w; a full word, or b 0,
// leaves w as it is.
void PackByteIntoWord(uint8_t b, int32_t& w);

// The point at fraction k / n of the way from a to b, computed in double and
// rounded once, so that a side's nodes are the same points whoever makes them.
TPoint3D PointAlong(const TPoint3D& a, const TPoint3D& b, int k, int n);

} // namespace kelta
