#pragma once
// The model store: the one in-memory home of the model. The application owns
// one and hands it by reference to every routine and window.

#include <QByteArray>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "core/drawing_colours.h"
#include "core/model_records.h"
#include "core/options.h"
#include "core/undo_history.h"
#include "core/view_annotation.h"

namespace kelta {

struct CleanTable;

class ModelStore {
public:
    ModelStore();
    ModelStore(const ModelStore&) = delete;
    ModelStore& operator=(const ModelStore&) = delete;

    ModelHeader Header;
    MeshCounters Counters;
    ModelSettings Settings;
    PropertyRegister Register;
    ResultsHeader Results;

    // Store flags.
    uint8_t ResultsLoaded = 0;
    // 1 while the results of a 2D model are shown: its support entries were
    // computed as springs and are left out of the support drawing (they stay
    // in the register).
    uint8_t SupportEntriesHidden = 0;
    uint8_t DepthOrderRefresh = 0;
    int32_t MeshErrorFlag = 0; // 0 none, 1 error, 2 warning, -1 batch model made
    // A full mesh run ("Gen. MES", or the one before a computation) has been
    // made of the model since it was read, imported or begun: from then on
    // register entries that nothing uses are worth reporting.
    bool FullMeshRunMade = false;
    bool UndoEnabled = true;

    // The factor of the drawn load arrows ("Skaluj obciążenia"), 1 after a
    // model is cleared.
    float LoadArrowScale = 1.0f;
    // The largest nodal loads of the shown scheme, which the load symbols
    // scale their arrows by: the largest absolute value of each of Fx, Fy, Fz,
    // Mx, My, Mz (never below the merge precision), then the largest force
    // and moment vector lengths (UstawMaxMinForce).
    std::array<float, 8> NodeValueMaxima{};
    // The node values of the shown set as they were before the display kept
    // only the chosen component in ShownResults (the deformed shape moves
    // along that component alone), by node number (item 0 unused): the side
    // panel and the node read-outs show every value of the node from here
    // (results/node_values.h).
    std::vector<std::array<float, 6>> NodeValuesRead;

    // Current interface language: 0 Polish (at start), 1 English. Each model
    // file stores it and opening a model sets it.
    uint8_t Language = 0;

    // Units of the model's numbers and the 2D / 3D switch.
    UnitSettings Units;

    // The model's free description (the description editor's text).
    QString Description;

    // Interaction mode of the model window (a TWykresTyp value, core/modes.h)
    // and the mode before the last change; only UstawTryb writes them.
    uint8_t MouseMode = 0;
    uint8_t PreviousMouseMode = 0;

    // Full path of the current model file ("Noname1.klt" for a new model),
    // the folder it lives in (empty until a model is opened or saved) and the
    // program's own folder, with a trailing separator. The working folder is
    // set through SetWorkingFolder only, so it has that one form; paths in it
    // are joined with QDir::filePath.
    QString ModelFileName;
    QString WorkingFolder;
    QString ProgramFolder;
    // The working folder: the folder given, its separators '/', cleaned, with
    // one trailing '/'; empty stays empty.
    void SetWorkingFolder(const QString& folder);

    // The header, register and objects of the model the user built, laid out
    // as its file, while the store holds what a full mesh run or the results
    // shown made of it (core/model_file.h, HoldBuiltModel); empty while the
    // store holds the model itself.
    QByteArray BuiltModelHead;
    // The digest of the file the model was last read from or saved to
    // (ModelFileDigest); empty until the first.
    QByteArray SavedModelDigest;

    // The view annotations, newest first (index 0 is the head of the list).
    std::vector<ViewAnnotation> Annotations;

    // Drawing colours and model-window fonts (kept by the appearance profile,
    // not by the model file; the reset leaves them).
    ViewAppearance Appearance;

    // Animation frames recorded by a running animation.
    std::vector<QByteArray> AnimationFrames;

    // Object i, 1..Header.N (records up to the capacity exist once made usable).
    // Reaching a record through a store that is not const counts as a change
    // of its piece (ObjectPieceRecords records): the undo history copies and
    // compares only the pieces changed since its last snapshot. Code that only
    // reads goes through a const store (std::as_const) so that a read is not
    // taken for a change.
    ModelObject& Obj(int i) {
        ModelObject& o = *objects_.at(i - 1);
        pieceStamps_[size_t(i - 1) / ObjectPieceRecords] = stamp_;
        return o;
    }
    const ModelObject& Obj(int i) const { return *objects_.at(i - 1); }
    bool HasObjectRecord(int i) const { return i >= 1 && i <= int(objects_.size()); }

    // Mesh record i (node i and element i), 1..capacity, once made usable.
    // Asking for a record not made usable throws std::out_of_range.
    MeshRecord& Mesh(int i) { return MeshSlot(i); }
    const MeshRecord& Mesh(int i) const { return MeshSlot(i); }
    bool HasMeshRecord(int i) const { return i >= 1 && i <= int(meshMade_.size()) && meshMade_[size_t(i - 1)]; }

    // Makes object record ii usable: grows the capacity by one step when ii is
    // beyond it, otherwise clears a reused record (keeping its section and
    // material entries). Memory follows the objects actually made, not the
    // capacity step.
    void NewData(int ii);
    // Makes mesh record ii usable as a node (Node true) or an element.
    void NewMesh(int ii, bool Node);
    // Empties the whole store.
    void Inicjuj();
    // Empties the mesh as the reset does: no nodes, elements or mesh records,
    // and the mesh counts as stale until the next run.
    void ClearMesh();
    // Lets go of the record blocks made ahead of need and not yet used (a
    // mesh run calls it when it has made its last record).
    void ReleaseMeshBlocksAhead();

    // Takes over mesh records built elsewhere (results read whole from a
    // file): record i at [i - 1]; the counters are the caller's.
    void ReplaceMesh(std::vector<std::unique_ptr<MeshRecord>>&& records);
    size_t MeshRecordCount() const { return meshMade_.size(); }
    // Counts the mesh emptied, replaced or given a record: what a mesh run
    // keeps beside the mesh is good only while the count stays.
    uint64_t MeshChanges() const { return meshChanges_; }

    // Frees the object records beyond the first count (the packing of the
    // table shrinks its storage with it).
    void TruncateObjects(int count);

    // Appends an object of the given kind and returns its number.
    int AddObject(uint8_t kind);
    // Appends the given records as objects N + 1 .. N + size (the table
    // grows once for all of them) and raises N by their count.
    void AppendObjects(std::vector<std::unique_ptr<ModelObject>>&& records);

    void NewMemAnimBuffor(int num);
    void FreeMemAnimBuffor();

    // Copies of the object records in use (1..Header.N), for the undo history.
    std::vector<ModelObject> CopyObjects() const;
    // Replaces every object record by the given ones, in consecutive pieces
    // (records 1..their total); the caller sets the header's count and
    // capacity. Records the store already has are written over in place, so
    // an undo step touches no fresh memory for them. A piece p with equal[p]
    // set holds what the store's records there hold already and is skipped.
    void ReplaceObjects(std::span<const std::span<const ModelObject>> pieces, std::span<const char> equal = {});
    // The same, taking over records made elsewhere (a model file read whole).
    // The records given up become the spare records.
    void ReplaceObjects(std::vector<std::unique_ptr<ModelObject>>&& records);

    // Records of a model no longer held (the one before the last model read
    // or the last emptying of the store), kept so that reading the next
    // model fills memory already touched instead of fresh memory: a reader
    // takes them, fills them and hands back those it did not use.
    std::vector<std::unique_ptr<ModelObject>> TakeSpareObjects() { return std::exchange(spareObjects_, {}); }
    void KeepSpareObjects(std::vector<std::unique_ptr<ModelObject>>&& records);
    // The bytes of the last model file read, kept for the same reason.
    QByteArray ModelFileBytes;

    // The options dialog's settings; they outlive the model.
    OptionsSettings Options;

    // The undo history; the reset clears it.
    UndoHistory Undo;

    // What the last cleaning of the object table left for the next one
    // (core/model_cleaning.cpp); null until a cleaning made it.
    std::shared_ptr<CleanTable> Cleaned;

    // What the undo history needs to know which records changed. A sync
    // point is a number; ChangedSince(p, point) tells whether a record of
    // piece p (records p * ObjectPieceRecords + 1 ..) may have changed since
    // that sync point was taken. Every store has a serial number of its own,
    // so that a history never takes one store's sync point for another's.
    uint64_t ObjectSyncPoint() const { return stamp_++; }
    bool ChangedSince(size_t piece, uint64_t point) const {
        return wholeStamp_ > point || piece >= pieceStamps_.size() || pieceStamps_[piece] > point;
    }
    uint64_t Serial() const { return serial_; }

    // Called by the reset for the state owned by later parts (undo history,
    // result buffers); each registers what it must clear.
    std::vector<std::function<void(ModelStore&)>> ResetHooks;

private:
    // Keeps a stamp for every piece the records span; called wherever
    // objects_ grows.
    void CoverStamps() {
        pieceStamps_.resize((objects_.size() + ObjectPieceRecords - 1) / ObjectPieceRecords, stamp_);
    }
    // Every record counts as changed (the table replaced or emptied).
    void ChangedWhole() {
        wholeStamp_ = stamp_;
        CoverStamps();
    }
    std::vector<std::unique_ptr<ModelObject>> objects_;
    // The sync point the next change belongs to, and per piece the stamp of
    // its last change; wholeStamp_ is the last change of the whole table.
    mutable uint64_t stamp_ = 1;
    uint64_t wholeStamp_ = 1;
    std::vector<uint64_t> pieceStamps_;
    uint64_t serial_;
    std::vector<std::unique_ptr<ModelObject>> spareObjects_;
    // Mesh records live in blocks of MeshBlockSize, allocated as the records
    // are first made usable (one allocation per block, not per record, on
    // large pages where the system offers them).
    static constexpr int MeshBlockSize = 16384;
    struct MeshBlockFree {
        void operator()(MeshRecord* block) const;
    };
    using MeshBlock = std::unique_ptr<MeshRecord, MeshBlockFree>;
    static MeshBlock NewMeshBlock();
    // A fresh block for block index b. Making records is mostly the system
    // zeroing fresh pages on first touch; once a model needs more than one
    // block, the next few are made on other threads while this one fills.
    MeshBlock TakeMeshBlock(size_t b);
    static constexpr size_t MostMeshBlocksAhead = 6;
    // Inline: the meshers and the end-of-run passes reach records millions of times.
    MeshRecord& MeshSlot(int i) const {
        if (!HasMeshRecord(i)) [[unlikely]]
            NoMeshRecord(i);
        const size_t k = size_t(i - 1);
        return meshBlocks_[k / MeshBlockSize].get()[k % MeshBlockSize];
    }
    [[noreturn]] static void NoMeshRecord(int i);
    std::vector<MeshBlock> meshBlocks_;
    std::deque<std::future<MeshBlock>> meshBlocksAhead_;
    std::vector<uint8_t> meshMade_; // record i made usable: meshMade_[i - 1]
    uint64_t meshChanges_ = 0;
};

} // namespace kelta
