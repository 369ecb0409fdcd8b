#include "core/model_store.h"

#include <QDir>

#include <algorithm>
#include <atomic>
#include <new>
#include <stdexcept>
#include <system_error>
#include <string>
#include <utility>

#include "core/model_file.h"
#include "core/object_blocks.h"
#include "platform/memory_release.h"
#include "platform/memory_status.h"

namespace kelta {

void MeshRecord::ClearNodePart() {
    ShownLoads = {};
    NodeRegisters.Clear();
    NodeGroups.Clear();
    Selected = 0;
    Coordinates = {};
    ShownResults = {};
    MidsideNode = 0;
}

void MeshRecord::SwapNodePart(MeshRecord& other) {
    std::swap(ShownLoads, other.ShownLoads);
    std::swap(SchemeLoads, other.SchemeLoads);
    std::swap(NodeRegisters, other.NodeRegisters);
    std::swap(NodeGroups, other.NodeGroups);
    std::swap(Selected, other.Selected);
    std::swap(Coordinates, other.Coordinates);
    std::swap(ShownResults, other.ShownResults);
    std::swap(MidsideNode, other.MidsideNode);
}

void MeshRecord::ClearElementPart() {
    EyeDistance = 0;
    DrawOrder = 0;
    SourceObject = 0;
    Section = 0;
    Material = 0;
    ElementRegisters.Clear();
    ElementGroups.Clear();
    Selected = 0;
    results_.reset();
    Centre = {};
    DrawnCentre = {};
    SpringStiffness = {};
    Type = 0;
    NonlinearWord = 0;
    MaterialWord = 0;
    BlockWord = 0;
    Nodes = {};
}

void MeshRecord::TakeElementPart(MeshRecord& o) {
    EyeDistance = o.EyeDistance;
    DrawOrder = o.DrawOrder;
    SourceObject = o.SourceObject;
    Section = o.Section;
    Material = o.Material;
    Order = o.Order;
    SpareByte = o.SpareByte;
    Mark = o.Mark;
    ElementRegisters = o.ElementRegisters;
    ElementGroups = o.ElementGroups;
    Centre = o.Centre;
    DrawnCentre = o.DrawnCentre;
    SpringStiffness = o.SpringStiffness;
    Type = o.Type;
    NonlinearWord = o.NonlinearWord;
    MaterialWord = o.MaterialWord;
    BlockWord = o.BlockWord;
    Nodes = o.Nodes;
    TakeResults(o);
}

namespace {
std::atomic<uint64_t> storeSerials{0};
} // namespace

ModelStore::ModelStore() : serial_(++storeSerials) { Inicjuj(); }

void ModelStore::NewData(int ii) {
    if (ii < 1) return;
    // The capacity keeps its steps of 50,000 (callers ask one step ahead at
    // most; should one ask further, the capacity still covers ii).
    while (ii > Header.ObjectCapacity) Header.ObjectCapacity += ObjectCapacityStep;
    if (ii > int(objects_.size())) {
        // Records are made when first used, so memory follows the objects
        // actually made, not the capacity step; a new record is all zero.
        const int had = int(objects_.size());
        while (int(objects_.size()) < ii) objects_.push_back(std::make_unique<ModelObject>());
        CoverStamps();
        for (int i = had + 1; i <= ii; i += int(ObjectPieceRecords))
            Obj(i);
        Obj(ii);
        return;
    }
    ModelObject& o = Obj(ii);
    const uint8_t section = o.Section, material = o.Material;
    for (int l = 0; l < 4; ++l)
        for (int k = 0; k < std::min<int>(o.ListLength[l], ObjectListSize); ++k) o.Lists[l][k] = 0;
    o = ModelObject{};
    o.Section = section;
    o.Material = material;
}

ModelStore::MeshBlock ModelStore::NewMeshBlock() {
    void* raw = platform::AllocateLargeBlock(sizeof(MeshRecord) * MeshBlockSize);
    if (!raw) throw std::bad_alloc();
    auto* records = static_cast<MeshRecord*>(raw);
    // Fresh records: every field zero, no scheme loads, no result block.
    std::uninitialized_value_construct_n(records, MeshBlockSize);
    return MeshBlock(records);
}

ModelStore::MeshBlock ModelStore::TakeMeshBlock(size_t b) {
    MeshBlock block;
    if (!meshBlocksAhead_.empty()) {
        std::future<MeshBlock> ahead = std::move(meshBlocksAhead_.front());
        meshBlocksAhead_.pop_front();
        try {
            block = ahead.get();
        } catch (const std::bad_alloc&) {
            // Memory was short then; it may not be now.
        }
    }
    if (!block) block = NewMeshBlock();
    // As many blocks ahead as the model has used so far, up to the limit:
    // a small model makes none, and what a run leaves unused stays small.
    const size_t wanted = std::min(MostMeshBlocksAhead, b);
    while (meshBlocksAhead_.size() < wanted) {
        try {
            meshBlocksAhead_.push_back(std::async(std::launch::async, &ModelStore::NewMeshBlock));
        } catch (const std::system_error&) {
            break; // no thread to spare: the blocks are made when needed
        }
    }
    return block;
}

void ModelStore::ReleaseMeshBlocksAhead() {
    // Each waits for its thread, then frees its block.
    meshBlocksAhead_.clear();
}

void ModelStore::MeshBlockFree::operator()(MeshRecord* block) const {
    std::destroy_n(block, MeshBlockSize);
    platform::FreeLargeBlock(block);
}

void ModelStore::NoMeshRecord(int i) {
    throw std::out_of_range("mesh record " + std::to_string(i) + " not made");
}

void ModelStore::ReplaceMesh(std::vector<std::unique_ptr<MeshRecord>>&& records) {
    ++meshChanges_;
    meshBlocks_.clear();
    meshBlocks_.resize((records.size() + MeshBlockSize - 1) / MeshBlockSize);
    meshMade_.assign(records.size(), 0);
    for (size_t k = 0; k < records.size(); ++k) {
        if (!records[k]) continue;
        auto& block = meshBlocks_[k / MeshBlockSize];
        if (!block) block = NewMeshBlock();
        block.get()[k % MeshBlockSize] = std::move(*records[k]);
        meshMade_[k] = 1;
    }
    records.clear();
}

void ModelStore::NewMesh(int ii, bool Node) {
    if (ii < 1) return;
    ++meshChanges_;
    while (ii > Counters.MeshCapacity) Counters.MeshCapacity += MeshCapacityStep;
    const size_t schemeValues = size_t(std::max(0, Counters.NLS)) * 6;
    const size_t k = size_t(ii - 1);
    if (k >= meshMade_.size()) meshMade_.resize(k + 1, 0);
    if (!meshMade_[k]) {
        const size_t b = k / MeshBlockSize;
        if (b >= meshBlocks_.size()) meshBlocks_.resize(b + 1);
        if (!meshBlocks_[b]) meshBlocks_[b] = TakeMeshBlock(b);
        meshMade_[k] = 1;
        // A record of a fresh block is all zero.
        MeshRecord& r = meshBlocks_[b].get()[k % MeshBlockSize];
        if (!ResultsLoaded) r.SchemeLoads.Emplace(schemeValues);
        return;
    }
    MeshRecord& r = MeshSlot(ii);
    if (Node) {
        if (!ResultsLoaded) {
            // Sized for the current scheme count whenever it is cleared.
            r.SchemeLoads.assign(schemeValues, 0.0f);
        }
        r.ClearNodePart();
    } else {
        r.ClearElementPart();
    }
}

void ModelStore::SetWorkingFolder(const QString& folder) {
    if (folder.isEmpty()) {
        WorkingFolder.clear();
        return;
    }
    WorkingFolder = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    if (!WorkingFolder.endsWith(QLatin1Char('/'))) WorkingFolder += QLatin1Char('/');
}

int ModelStore::AddObject(uint8_t kind) {
    const int i = Header.N + 1;
    Header.N = i;
    NewData(i);
    Obj(i).Kind = kind;
    return i;
}

void ModelStore::AppendObjects(std::vector<std::unique_ptr<ModelObject>>&& records) {
    const int first = Header.N;
    const int count = int(records.size());
    if (int(objects_.size()) < first + count) objects_.reserve(size_t(first + count));
    for (int i = 0; i < count; ++i) {
        const size_t at = size_t(first + i);
        if (at < objects_.size())
            *objects_[at] = std::move(*records[size_t(i)]);
        else
            objects_.push_back(std::move(records[size_t(i)]));
    }
    records.clear();
    CoverStamps();
    for (int i = first + 1; i <= first + count; i += int(ObjectPieceRecords))
        Obj(i);
    if (count > 0) Obj(first + count);
    Header.N = first + count;
    while (Header.N > Header.ObjectCapacity) Header.ObjectCapacity += ObjectCapacityStep;
}

void ModelStore::Inicjuj() {
    ResultsLoaded = 0;
    FullMeshRunMade = false;
    SupportEntriesHidden = 0;
    Results = ResultsHeader{};
    MouseMode = 0;

    Counters.LoadFilter = SetofByte{0};
    Counters.SupportFilter = SetofByte{0};
    Counters.NodeComponent = 0;
    Counters.ElementComponent = 0;
    Counters.GroupCount = 0;
    Counters.ResultFamily = 1;
    Counters.ResultPointCount = 0;
    Counters.MinimumItem = Counters.MaximumItem = 0;

    ClearMesh();

    KeepSpareObjects(std::move(objects_));
    objects_.clear();
    ChangedWhole();
    Cleaned.reset();
    Header.ObjectCapacity = 0;
    Header.N = 0;
    Header.SchemeCount = 0;
    Header.ModelReadMark = 0;

    Annotations.clear();
    Description.clear();
    LoadArrowScale = 1.0f;
    NodeValueMaxima = {};
    NodeValuesRead.clear();

    Header.PanX = Header.PanY = 0;

    for (int n = 1; n <= RegisterSize; ++n) {
        Register.Entry(n).ClearEntry();
        Register.Entry(n).GroupName.clear();
    }
    Register.Count = 0;
    Settings.ProfileCatalogueLoaded = false;
    Register.GroupName(0) = QStringLiteral("ALL");

    Undo.Clear();
    for (auto& hook : ResetHooks) hook(*this);
    // No file yet: until a model is read, saved or begun anew, the mark is
    // the button's alone.
    ReleaseBuiltModel(*this);
    SavedModelDigest.clear();
    // The closed model's object records (all but the spare ones) and the
    // heap's free pages go back to the system.
    ReleaseFreeObjectBlocks();
    platform::ReturnFreeMemory();
}

void ModelStore::ClearMesh() {
    ++meshChanges_;
    NodeValuesRead.clear();
    Counters.NN = 0;
    Counters.NE = 0;
    Counters.UnusedNodeCount = 0;
    ReleaseMeshBlocksAhead();
    meshBlocks_.clear();
    meshBlocks_.shrink_to_fit();
    meshMade_.clear();
    meshMade_.shrink_to_fit();
    Counters.MeshCapacity = 0;
    Settings.ShownElementCount = 0;
    Settings.MeshStale = 1;
    Settings.FallbackMeshMark = 0;
}

std::vector<ModelObject> ModelStore::CopyObjects() const {
    const size_t n = std::min(objects_.size(), size_t(std::max(0, Header.N)));
    std::vector<ModelObject> copy;
    copy.reserve(n);
    for (size_t i = 0; i < n; ++i) copy.push_back(*objects_[i]);
    return copy;
}

void ModelStore::TruncateObjects(int count) {
    if (count < 0) count = 0;
    if (size_t(count) < objects_.size()) {
        objects_.resize(size_t(count));
        objects_.shrink_to_fit();
        // Pieces made again later count as changed from the start.
        pieceStamps_.resize((size_t(count) + ObjectPieceRecords - 1) / ObjectPieceRecords);
        // The piece cut short differs from its copies by its length alone,
        // which the history sees; marked all the same.
        if (count > 0) Obj(count);
    }
}

void ModelStore::ReplaceObjects(std::span<const std::span<const ModelObject>> pieces,
                                std::span<const char> equal) {
    size_t total = 0;
    for (const auto& piece : pieces)
        total += piece.size();
    // The records to add are made first: should memory run out, the store
    // is left as it was.
    const size_t had = objects_.size();
    try {
        objects_.reserve(total);
        size_t at = 0;
        for (const auto& piece : pieces)
            for (const ModelObject& r : piece)
                if (at++ >= had) objects_.push_back(std::make_unique<ModelObject>(r));
    } catch (...) {
        objects_.resize(had);
        throw;
    }
    if (total < had) objects_.resize(total);
    size_t at = 0;
    for (size_t p = 0; p < pieces.size(); ++p) {
        const auto& piece = pieces[p];
        if (p < equal.size() && equal[p] && at + piece.size() <= had) {
            at += piece.size();
            continue;
        }
        for (size_t k = 0; k < piece.size(); ++k, ++at)
            if (at < had) *objects_[at] = piece[k];
    }
    ChangedWhole();
}

void ModelStore::ReplaceObjects(std::vector<std::unique_ptr<ModelObject>>&& records) {
    KeepSpareObjects(std::exchange(objects_, std::move(records)));
    ChangedWhole();
}

void ModelStore::KeepSpareObjects(std::vector<std::unique_ptr<ModelObject>>&& records) {
    // The larger set is the more useful one to keep, up to 8 MiB of them:
    // the records of a very large model go back to the system.
    constexpr size_t most = (size_t(8) << 20) / sizeof(ModelObject);
    if (records.size() > most) records.resize(most);
    if (records.size() >= spareObjects_.size()) spareObjects_ = std::move(records);
    records.clear();
    records.shrink_to_fit();
}

void ModelStore::NewMemAnimBuffor(int num) {
    FreeMemAnimBuffor();
    AnimationFrames.assign(size_t(std::max(0, num)), QByteArray());
}

void ModelStore::FreeMemAnimBuffor() { AnimationFrames.clear(); }

} // namespace kelta
