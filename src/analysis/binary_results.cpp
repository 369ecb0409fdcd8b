#include "analysis/binary_results.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/binary_io.h"
#include "core/codepage.h"
#include "core/element_types.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "platform/file_access.h"
#include "platform/memory_status.h"

namespace kelta {

namespace {

constexpr int64_t RegisterBlockSize = int64_t(RegisterSize) * RegisterRecordSize;
constexpr int64_t SchemeEntrySize = 1 + 1 + SchemeNameLength;
constexpr int64_t CopyPiece = 4 << 20;

ResultsProblem Problem(ResultsProblem::Kind k, const QString& pl, const QString& en) {
    ResultsProblem p;
    p.What = k;
    p.Pl = pl;
    p.En = en;
    return p;
}

ResultsProblem FileProblem(const QString& path, const QString& reason) {
    return Problem(ResultsProblem::File, QStringLiteral("Nie można zapisać zbioru %1: %2").arg(path, reason),
                   QStringLiteral("Cannot write the file %1: %2").arg(path, reason));
}

int64_t HeadSize(int64_t records, int64_t objects) {
    return BitHeaderSize + SettingsBlockSize + CountersBlockSize + records * MeshRecordSize +
           ModelHeaderBlockSize + objects * ObjectRecordSize + 4 + 12 + RegisterBlockSize +
           4 * ComponentFlagCount;
}

int64_t RecordCount(int64_t NN, int64_t NE) {
    return std::max(NE, NN + 2);
}

// Writes at given positions through one buffer; consecutive writes are
// gathered into large ones.
class PositionedOut {
  public:
    // The buffer is not zeroed: every byte handed out is written before the
    // flush (the element records alone are 1,344 bytes per element and set).
    explicit PositionedOut(QFile& f) : f_(f), buf_(new char[size_t(CopyPiece)]) {}
    void Write(int64_t pos, const void* data, size_t n) {
        if (n > size_t(CopyPiece)) {
            Flush();
            if (ok_ && (!f_.seek(pos) || f_.write(static_cast<const char*>(data), qint64(n)) != qint64(n)))
                ok_ = false;
            return;
        }
        std::memcpy(Place(pos, n), data, n);
    }
    // Room for n bytes (at most a piece) at pos, to be filled whole in place
    // before the next call.
    uint8_t* Place(int64_t pos, size_t n) {
        if (used_ && (pos != start_ + int64_t(used_) || used_ + n > size_t(CopyPiece))) Flush();
        if (!used_) start_ = pos;
        char* at = buf_.get() + used_;
        used_ += n;
        return reinterpret_cast<uint8_t*>(at);
    }
    void Flush() {
        if (used_ && ok_ && (!f_.seek(start_) || f_.write(buf_.get(), qint64(used_)) != qint64(used_)))
            ok_ = false;
        used_ = 0;
    }
    bool Ok() const { return ok_; }

  private:
    QFile& f_;
    std::unique_ptr<char[]> buf_;
    size_t used_ = 0;
    int64_t start_ = 0;
    bool ok_ = true;
};

void PutRecord6(uint8_t* p, const float* v) {
    EncodeFloats(p, v, 6);
}

void EncodeElementRecord(uint8_t* p, const ElementResultRecord& r) {
    EncodeFloats(p, r.Displacements.data(), r.Displacements.size());
    EncodeFloats(p + 192, r.Stresses.data(), r.Stresses.size());
    EncodeFloats(p + 768, r.Strains.data(), r.Strains.size());
}

void DecodeElementRecord(const uint8_t* p, ElementResultRecord& r) {
    DecodeFloats(p, r.Displacements.data(), r.Displacements.size());
    DecodeFloats(p + 192, r.Stresses.data(), r.Stresses.size());
    DecodeFloats(p + 768, r.Strains.data(), r.Strains.size());
}

void EncodeSchemeEntry(uint8_t* p, uint8_t category, const QString& name) {
    p[0] = category;
    QByteArray b = cp1250::Encode(name).left(SchemeNameLength);
    p[1] = uint8_t(b.size());
    std::memset(p + 2, 0, SchemeNameLength);
    std::memcpy(p + 2, b.constData(), size_t(b.size()));
}

// The head of the file after the header and before the sections, from the
// pieces given; written to out at position BitHeaderSize.
struct HeadParts {
    const SettingsImage* Settings;
    const MeshCounters* Counters;
    const MeshRecord* (*RecordAt)(const void*, int) = nullptr;
    const void* RecordSource = nullptr;
    int64_t Records = 0;
    const ModelHeader* Header;
    const ModelStore* Objects = nullptr; // objects 1..N written when set
    float MergePrecision = 0.001f;
    std::array<int32_t, 3> Units{};
    const PropertyRegister* Register;
    std::array<int32_t, ComponentFlagCount> Flags{};
};

void WriteHeader(uint8_t* p, const ResultsFileInfo& info) {
    for (int i = 0; i < 16; ++i)
        StoreI32(p + 4 * i, info.RunIntegers[size_t(i)]);
    for (int i = 0; i < 7; ++i)
        StoreF32(p + 64 + 4 * i, info.RunReals[size_t(i)]);
    const int64_t o[6] = {info.Offsets.Acceleration, info.Offsets.Velocity, info.Offsets.Displacement,
                          info.Offsets.Load,         info.Offsets.Scheme,   info.Offsets.Element};
    for (int i = 0; i < 6; ++i) {
        StoreU32(p + 92 + 8 * i, uint32_t(uint64_t(o[i])));
        StoreU32(p + 96 + 8 * i, uint32_t(uint64_t(o[i]) >> 32));
    }
}

bool WriteHead(PositionedOut& out, const ResultsFileInfo& info, const HeadParts& h) {
    std::vector<uint8_t> block(SettingsBlockSize);
    uint8_t header[BitHeaderSize];
    WriteHeader(header, info);
    out.Write(0, header, BitHeaderSize);
    WriteSettingsBlock(block.data(), *h.Settings);
    int64_t pos = BitHeaderSize;
    out.Write(pos, block.data(), SettingsBlockSize);
    pos += SettingsBlockSize;
    uint8_t counters[CountersBlockSize];
    WriteCounters(counters, *h.Counters);
    out.Write(pos, counters, CountersBlockSize);
    pos += CountersBlockSize;
    uint8_t rec[MeshRecordSize];
    const MeshRecord empty;
    for (int64_t i = 1; i <= h.Records; ++i) {
        const MeshRecord* r = h.RecordAt(h.RecordSource, int(i));
        WriteMeshRecord(rec, r ? *r : empty);
        out.Write(pos, rec, MeshRecordSize);
        pos += MeshRecordSize;
    }
    uint8_t mh[ModelHeaderBlockSize];
    WriteModelHeader(mh, *h.Header);
    out.Write(pos, mh, ModelHeaderBlockSize);
    pos += ModelHeaderBlockSize;
    if (h.Objects) {
        uint8_t obj[ObjectRecordSize];
        for (int i = 1; i <= h.Header->N; ++i) {
            WriteObjectRecord(obj, h.Objects->Obj(i));
            out.Write(pos, obj, ObjectRecordSize);
            pos += ObjectRecordSize;
        }
    }
    QByteArray tail;
    {
        LeWriter w(tail);
        w.F32(h.MergePrecision);
        for (int32_t u : h.Units)
            w.I32(u);
        for (int n = 1; n <= RegisterSize; ++n)
            WriteRegisterRecord(w, h.Register->Entry(n));
        for (int32_t f : h.Flags)
            w.I32(f);
    }
    out.Write(pos, tail.constData(), size_t(tail.size()));
    return out.Ok();
}

// Replaces target by the complete temporary file; the old file stays until
// the rename, which replaces it in one step.
bool ReplaceFile(QTemporaryFile& tmp, const QString& target, QString& reason) {
    if (!tmp.flush()) {
        reason = tmp.errorString();
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(tmp.fileName().toStdString()),
                            std::filesystem::path(target.toStdString()), ec);
    if (ec) {
        reason = QString::fromStdString(ec.message());
        return false;
    }
    tmp.setAutoRemove(false);
    tmp.close();
    return true;
}

TPoint3D Mean(const std::vector<std::unique_ptr<MeshRecord>>& mesh, const int32_t* nodes, int n) {
    TPoint3D c;
    if (n <= 0) return c;
    double x = 0, y = 0, z = 0;
    for (int k = 0; k < n; ++k) {
        const TPoint3D& p = mesh[size_t(nodes[k] - 1)]->Coordinates;
        x += p.X;
        y += p.Y;
        z += p.Z;
    }
    return TPoint3D(float(x / n), float(y / n), float(z / n));
}

const MeshRecord* VectorRecord(const void* src, int i) {
    const auto& v = *static_cast<const std::vector<std::unique_ptr<MeshRecord>>*>(src);
    return size_t(i) <= v.size() ? v[size_t(i - 1)].get() : nullptr;
}

const MeshRecord* StoreRecord(const void* src, int i) {
    const auto& s = *static_cast<const ModelStore*>(src);
    return s.HasMeshRecord(i) ? &s.Mesh(i) : nullptr;
}

} // namespace

QString UnsupportedFormatMessage(int format, int language) {
    return language == 1 ? QStringLiteral("Unsupported results file format: %1").arg(format)
                         : QStringLiteral("Nieobsługiwany format zbioru wyników: %1").arg(format);
}

// --- conversion --------------------------------------------------------------

namespace {

// The head's parts that come from the model: its objects (when the file
// keeps them), its merge precision and its units.
void TakeModelParts(HeadParts& parts, const ModelStore& model, bool objects) {
    parts.Objects = objects ? &model : nullptr;
    parts.MergePrecision = model.Settings.MergePrecision;
    parts.Units = {model.Units.ForceUnit, model.Units.LengthUnit, model.Units.TimeUnit};
}

// The mesh of the results file from its head: nodes with their codes and
// positions (widening the extent), elements with their words, groups and
// centres, and the section and material of each element's own object.
void MeshFromHead(const TextResultsHead& h, const ModelStore& model, bool objects, int64_t records,
                  LoadedResults& out) {
    const int NN = h.NN(), NE = h.NE();
    auto& mesh = out.Mesh;
    mesh.resize(size_t(records));
    for (auto& r : mesh)
        r = std::make_unique<MeshRecord>();
    out.ExtentMin = TPoint3D(1e20f, 1e20f, 1e20f);
    out.ExtentMax = TPoint3D(-1e20f, -1e20f, -1e20f);
    auto widen = [&](const TPoint3D& p) {
        out.ExtentMin = TPoint3D(std::min(out.ExtentMin.X, p.X), std::min(out.ExtentMin.Y, p.Y),
                                 std::min(out.ExtentMin.Z, p.Z));
        out.ExtentMax = TPoint3D(std::max(out.ExtentMax.X, p.X), std::max(out.ExtentMax.Y, p.Y),
                                 std::max(out.ExtentMax.Z, p.Z));
    };
    for (int i = 1; i <= NN; ++i) {
        MeshRecord& r = *mesh[size_t(i - 1)];
        const TextNode& n = h.Nodes[size_t(i - 1)];
        r.NodeRegisters = {0};
        for (int d = 0; d < 6; ++d)
            if (n.Codes[size_t(d)] == 0) r.NodeRegisters.Include(d + 1);
        r.Coordinates = n.Position;
        widen(n.Position);
    }
    // Elements.
    for (int e = 1; e <= NE; ++e) {
        const TextElement& el = h.Elements[size_t(e - 1)];
        MeshRecord& r = *mesh[size_t(e - 1)];
        const ElementTypeRow& row = ElementType(el.Type);
        r.Type = el.Type;
        r.NonlinearWord = el.Attribute;
        r.MaterialWord = el.MaterialWord;
        r.BlockWord = el.BlockWord;
        r.Order = uint8_t(uint32_t(el.MaterialWord) >> 24);
        r.SpareByte = uint8_t(uint32_t(el.MaterialWord) >> 16);
        r.SourceObject = el.BlockWord >> 8;
        // Section and material entries name register entries only through
        // the element's own object.
        if (objects && r.SourceObject >= 1 && r.SourceObject <= model.Header.N) {
            r.Section = model.Obj(r.SourceObject).Section;
            r.Material = model.Obj(r.SourceObject).Material;
        }
        for (int k = 0; k < row.ListLength; ++k)
            r.Nodes[size_t(k)] = el.Nodes[size_t(k)];
        r.ElementGroups = el.Groups;
        if (el.Type == BoundarySpringType && ((uint32_t(el.MaterialWord) >> 8) & 0xFF) == 3)
            r.ElementGroups.Exclude(0);
        r.Centre = r.DrawnCentre = Mean(mesh, r.Nodes.data(), row.Corners);
        for (int k = 0; k < row.Corners; ++k) {
            MeshRecord& node = *mesh[size_t(r.Nodes[size_t(k)] - 1)];
            node.NodeGroups = node.NodeGroups + el.Groups;
        }
        if (el.Type != 1 && el.Type != 2 && el.Type != 18 && el.Type != 19) out.Info.OtherThanBars = true;
    }
}

// The results file's layout: what its sets hold and where each family of
// sets starts. Returns the file's length.
int64_t LayOut(const TextResultsHead& h, const QString& bitPath, int64_t records, int64_t objectCount,
               ResultsFileInfo& info) {
    info.Path = bitPath;
    info.RunIntegers = h.RunIntegers;
    info.RunReals = h.RunReals;
    info.NN = h.NNs();
    info.NE = h.NEs();
    info.Sets = h.Sets;
    info.LoadSets = h.LoadSets;
    info.VelocitySets = h.VelocitySets;
    info.AccelerationSets = h.AccelerationSets;
    info.SetNames = h.SetNames;
    info.SetCategories = h.SetCategories;
    for (int t : h.TypeOrder)
        for (int k = 1; k <= 18; ++k)
            if (HasLocalComponent(t, k)) info.ComponentFlags[size_t(k - 1)] = 1;
    BitOffsets& o = info.Offsets;
    o.Acceleration = HeadSize(records, objectCount);
    o.Velocity = o.Acceleration + info.NodeSetBytes() * h.AccelerationSets;
    o.Displacement = o.Velocity + info.NodeSetBytes() * h.VelocitySets;
    o.Load = o.Displacement + info.NodeSetBytes() * h.Sets;
    o.Scheme = o.Load + info.LoadSetBytes() * h.LoadSets;
    o.Element = o.Scheme + SchemeEntrySize * h.Sets;
    return o.Element + info.ElementSetBytes() * h.Sets;
}

// The node value sets with their minimum and maximum, the load sets and
// the scheme table.
void WriteNodeSets(TextResultsReader& reader, const TextResultsHead& h, const ResultsFileInfo& info,
                   PositionedOut& w) {
    const int NN = h.NN(), NNs = h.NNs();
    const BitOffsets& o = info.Offsets;
    std::vector<float> values(size_t(NN) * 6);
    const NodeFamily families[3] = {NodeFamily::Accelerations, NodeFamily::Velocities,
                                    NodeFamily::Displacements};
    const int64_t starts[3] = {o.Acceleration, o.Velocity, o.Displacement};
    const int counts[3] = {h.AccelerationSets, h.VelocitySets, h.Sets};
    for (int f = 0; f < 3; ++f)
        for (int k = 0; k < counts[f]; ++k) {
            reader.ReadNodeSet(families[f], k, values.data());
            float lo[6], hi[6];
            std::fill(lo, lo + 6, 1e20f);
            std::fill(hi, hi + 6, -1e20f);
            const int64_t at = starts[f] + info.NodeSetBytes() * k;
            for (int i = 0; i < NN; ++i) {
                const float* v = &values[size_t(i) * 6];
                for (int d = 0; d < 6; ++d) {
                    lo[d] = std::min(lo[d], v[d]);
                    hi[d] = std::max(hi[d], v[d]);
                }
                PutRecord6(w.Place(at + int64_t(NodeValueRecordSize) * i, NodeValueRecordSize), v);
            }
            uint8_t ext[2 * NodeValueRecordSize];
            PutRecord6(ext, lo);
            PutRecord6(ext + NodeValueRecordSize, hi);
            w.Write(at + int64_t(NodeValueRecordSize) * NNs, ext, sizeof ext);
        }
    // Loads.
    for (int k = 0; k < h.LoadSets; ++k) {
        reader.ReadLoadSet(k, values.data());
        const int64_t at = o.Load + info.LoadSetBytes() * k;
        for (int i = 0; i < NN; ++i)
            PutRecord6(w.Place(at + int64_t(NodeValueRecordSize) * i, NodeValueRecordSize),
                       &values[size_t(i) * 6]);
    }
    // Scheme table.
    for (int k = 0; k < h.Sets; ++k) {
        uint8_t entry[SchemeEntrySize];
        EncodeSchemeEntry(entry, info.SetCategories[size_t(k)], info.SetNames[size_t(k)]);
        w.Write(o.Scheme + SchemeEntrySize * k, entry, SchemeEntrySize);
    }
}

// The element result sets; the sub-nodes and sub-elements of type 22 take
// their places in the mesh from the first set.
void WriteElementSets(TextResultsReader& reader, const TextResultsHead& h, const ResultsFileInfo& info,
                      std::vector<std::unique_ptr<MeshRecord>>& mesh, PositionedOut& w) {
    const int NN = h.NN(), NE = h.NE(), NEs = h.NEs();
    const BitOffsets& o = info.Offsets;
    std::vector<int> type22Parent(size_t(h.Type22Elements));
    for (int e = 1, r = 0; e <= NE; ++e)
        if (h.Elements[size_t(e - 1)].Type == 22) type22Parent[size_t(r++)] = e;
    for (int k = 0; k < h.Sets; ++k) {
        const int64_t base = o.Element + info.ElementSetBytes() * k;
        reader.ReadElementSet(
            k,
            [&](int e, const ElementResultRecord& r) {
                const int64_t at = base + int64_t(ElementResultRecordSize) * (e - 1);
                EncodeElementRecord(w.Place(at, ElementResultRecordSize), r);
                if (k == 0 && e > NE) {
                    const int sub = e - NE - 1; // 0-based sub-element
                    const int parent = type22Parent[size_t(sub / SubElementsPerType22)];
                    const MeshRecord& p = *mesh[size_t(parent - 1)];
                    MeshRecord& s = *mesh[size_t(e - 1)];
                    s.Type = p.Type;
                    s.NonlinearWord = p.NonlinearWord;
                    s.MaterialWord = p.MaterialWord;
                    s.BlockWord = p.BlockWord;
                    s.SourceObject = p.SourceObject;
                    s.ElementGroups = p.ElementGroups;
                    s.Section = p.Section;
                    s.Material = p.Material;
                    s.Order = p.Order;
                    s.SpareByte = p.SpareByte;
                }
            },
            [&](int n, const SubNodeValues& v) {
                uint8_t nv[NodeValueRecordSize];
                PutRecord6(nv, v.Values.data());
                w.Write(o.Displacement + info.NodeSetBytes() * k + int64_t(NodeValueRecordSize) * (n - 1), nv,
                        NodeValueRecordSize);
                if (k == 0) {
                    MeshRecord& node = *mesh[size_t(n - 1)];
                    node.Coordinates = v.Position;
                    const int local = n - NN - 1;
                    const int parent = type22Parent[size_t(local / SubNodesPerType22)];
                    const MeshRecord& p = *mesh[size_t(parent - 1)];
                    node.NodeGroups = mesh[size_t(p.Nodes[0] - 1)]->NodeGroups;
                    for (int d = 0; d < 6; ++d)
                        node.ShownResults[size_t(d)] = v.Values[size_t(d)];
                    // Block b of the element: its own record for b = 0,
                    // sub-element NE + 8 r + b otherwise.
                    const int block = (local % SubNodesPerType22) / 4;
                    const int slot = local % 4;
                    const int owner =
                        block == 0 ? parent : NE + SubElementsPerType22 * (local / SubNodesPerType22) + block;
                    MeshRecord& el = *mesh[size_t(owner - 1)];
                    el.Nodes[size_t(slot)] = n;
                }
            });
    }
    // Centres of the split type 22 elements from their own four nodes.
    for (int e = 1; e <= NEs; ++e) {
        MeshRecord& r = *mesh[size_t(e - 1)];
        if (r.Type == 22) r.Centre = r.DrawnCentre = Mean(mesh, r.Nodes.data(), 4);
    }
}

// The head, once the mesh is complete: the counters, settings, header and
// register the results file carries.
void WriteResultsHead(const TextResultsHead& h, const ModelStore& model, bool objects, int64_t records,
                      int32_t format, LoadedResults& out, PositionedOut& w) {
    auto& mesh = out.Mesh;
    ResultsFileInfo& info = out.Info;
    const int NNs = h.NNs(), NEs = h.NEs();
    MeshCounters& c = out.Counters;
    c.NN = NNs;
    c.NE = NEs;
    c.ResultWords[0] = h.Counts[1];
    c.ResultWords[1] = h.Counts[2];
    c.TypeCount = h.TypesPresent();
    c.MaterialCount = h.MaterialCount();
    c.NLS = h.LoadSets;
    c.DofPerNode = h.Counts[9];
    c.ResultWord = h.Counts[10];
    c.MeshCapacity = int32_t((records + MeshCapacityStep - 1) / MeshCapacityStep * MeshCapacityStep);
    c.ResultSetCount = h.Sets;
    c.GroupCount = h.GroupCount();
    c.UnusedNodeCount = h.UnusedNodes();
    c.ElementComponent = c.NodeComponent = 0;
    c.ResultFamily = 1;
    c.DiagramZoom = 1.0f;
    c.LoadFilter = {0};
    c.SupportFilter = {0};
    out.GroupNames = h.GroupNames;

    SettingsImage settings;
    settings.Settings = model.Settings;
    settings.Settings.ModelLoaded = objects ? 1 : 0;
    settings.Settings.VisibleGroups = {0};
    settings.Settings.ShownElementCount = NEs;
    settings.TextFormat = format;
    settings.SetNames = info.SetNames;
    settings.SetCategories = info.SetCategories;
    ModelHeader header = model.Header;
    header.ExtentMin = out.ExtentMin;
    header.ExtentMax = out.ExtentMax;
    header.PanX = header.PanY = 0;
    if (!objects) header.N = 0;
    PropertyRegister reg = model.Register;
    for (int g = 1; g <= int(h.GroupNames.size()); ++g)
        reg.GroupName(g) = h.GroupNames[size_t(g - 1)];
    HeadParts parts;
    parts.Settings = &settings;
    parts.Counters = &c;
    parts.RecordAt = VectorRecord;
    parts.RecordSource = &mesh;
    parts.Records = records;
    parts.Header = &header;
    TakeModelParts(parts, model, objects);
    parts.Register = &reg;
    parts.Flags = info.ComponentFlags;
    WriteHead(w, info, parts);
    w.Flush();
}

} // namespace

bool KonwertujWynDoBit(const QString& wynPath, const QString& bitPath, const ModelStore& model,
                       LoadedResults& out, ResultsProblem& problem) {
    out = LoadedResults();
    // A regular file only: a pipe or a device is refused at once, never
    // opened for reading.
    platform::InputFile wyn;
    if (const platform::FileFault fault = wyn.Open(wynPath); fault != platform::FileFault::None) {
        problem = Problem(ResultsProblem::File, platform::ReadFaultMessage(fault, wynPath, 0),
                          platform::ReadFaultMessage(fault, wynPath, 1));
        return false;
    }
    const int64_t size = wyn.Size();
    // The text is mapped and gone through in windows: each is read ahead of
    // the reader and let go behind it, so the memory stays bounded whatever
    // the file's size. Without a mapping the file is read whole.
    QByteArray whole;
    const char* data = size > 0 ? wyn.Map() : nullptr;
    TextPaging paging;
    if (data) {
        paging.Ahead = [&wyn](size_t from, size_t n) { wyn.ReadAhead(int64_t(from), int64_t(n)); };
        paging.Behind = [&wyn](size_t from, size_t n) { wyn.LetGo(int64_t(from), int64_t(n)); };
    } else if (size > 0) {
        if (const platform::FileFault fault = wyn.ReadAll(whole); fault != platform::FileFault::None) {
            problem = Problem(ResultsProblem::File, platform::ReadFaultMessage(fault, wynPath, 0),
                              platform::ReadFaultMessage(fault, wynPath, 1));
            return false;
        }
        data = whole.constData();
    }
    TextResultsReader reader(data ? data : "", size_t(size), std::move(paging));
    QTemporaryFile tmp(bitPath + QStringLiteral(".XXXXXX"));
    try {
        const int32_t format = TextResultsReader::FormatNumber(data ? data : "", size_t(size));
        out.TextFormat = format;
        if (format != 1) {
            problem = Problem(ResultsProblem::UnsupportedFormat, UnsupportedFormatMessage(format, 0),
                              UnsupportedFormatMessage(format, 1));
            return false;
        }
        const TextResultsHead& h = reader.ReadHead();
        const int64_t records = RecordCount(h.NNs(), h.NEs());

        const bool objects = model.Settings.ModelLoaded && model.Header.N > 0;
        MeshFromHead(h, model, objects, records, out);
        ResultsFileInfo& info = out.Info;
        const int64_t end = LayOut(h, bitPath, records, objects ? model.Header.N : 0, info);
        if (!tmp.open() || !tmp.resize(end)) {
            problem = FileProblem(bitPath, tmp.errorString());
            return false;
        }
        PositionedOut w(tmp);
        WriteNodeSets(reader, h, info, w);
        WriteElementSets(reader, h, info, out.Mesh, w);
        WriteResultsHead(h, model, objects, records, format, out, w);
        QString reason;
        if (!w.Ok() || tmp.size() != end) {
            problem = FileProblem(bitPath, tmp.errorString());
            return false;
        }
        if (!ReplaceFile(tmp, bitPath, reason)) {
            problem = FileProblem(bitPath, reason);
            return false;
        }
        return true;
    } catch (const TextResultsError& e) {
        problem = Problem(ResultsProblem::DamagedText, e.Describe(0), e.Describe(1));
        out = LoadedResults();
        return false;
    } catch (const std::bad_alloc&) {
        problem = Problem(ResultsProblem::File, QStringLiteral("Za mało pamięci na wyniki %1").arg(wynPath),
                          QStringLiteral("Not enough memory for the results %1").arg(wynPath));
        out = LoadedResults();
        return false;
    }
}

// --- reading -------------------------------------------------------------------

namespace {

// Reading a results file step by step: the fixed head, the mesh records,
// the model header and objects, the register, the sections' offsets and
// the scheme table. Each step reads its part field by field, checks every
// count against the file's size, and on a fault names what is damaged and
// leaves the results empty.
class BinaryResultsReading {
  public:
    BinaryResultsReading(const QString& path, LoadedResults& results, ResultsProblem& fault)
        : bitPath(path), out(results), problem(fault), info(results.Info), c(results.Counters) {}

    bool Run() {
        out = LoadedResults();
        // A regular file only: a pipe or a device is refused at once, never
        // opened for reading.
        if (const platform::FileFault fault = f.Open(bitPath); fault != platform::FileFault::None)
            return Damaged(platform::FileFaultText(fault, 0), platform::FileFaultText(fault, 1));
        size = f.Size();
        if (!ReadFixedHead() || !ReadMeshRecords() || !ReadObjects() || !ReadRegister() || !ReadSections() ||
            !ReadSchemeTable())
            return false;
        Finish();
        return true;
    }

  private:
    bool Damaged(const QString& pl, const QString& en) {
        problem = Problem(ResultsProblem::DamagedBinary, QStringLiteral("%1: %2").arg(bitPath, pl),
                          QStringLiteral("%1: %2").arg(bitPath, en));
        out = LoadedResults();
        return false;
    }
    // The next n bytes from where the last read stopped (fewer when the file
    // ends before them).
    QByteArray Read(int64_t n) {
        QByteArray bytes;
        n = std::clamp<int64_t>(n, 0, size - std::min(at, size));
        bytes.resize(qsizetype(n));
        if (n > 0 && f.ReadAt(at, bytes.data(), n) != platform::FileFault::None) bytes.clear();
        at += n;
        return bytes;
    }

    // The run's numbers, the section offsets, the settings and the counters.
    bool ReadFixedHead() {
        const int64_t fixed = BitHeaderSize + SettingsBlockSize + CountersBlockSize;
        if (size < fixed)
            return Damaged(QStringLiteral("zbiór jest za krótki"), QStringLiteral("the file is too short"));
        QByteArray first = Read(fixed);
        if (first.size() != fixed)
            return Damaged(QStringLiteral("błąd odczytu"), QStringLiteral("read error"));
        const uint8_t* p = reinterpret_cast<const uint8_t*>(first.constData());
        info.Path = bitPath;
        for (int i = 0; i < 16; ++i)
            info.RunIntegers[size_t(i)] = LoadI32(p + 4 * i);
        for (int i = 0; i < 7; ++i)
            info.RunReals[size_t(i)] = LoadF32(p + 64 + 4 * i);
        for (int i = 0; i < 6; ++i)
            off[i] = int64_t(uint64_t(LoadU32(p + 92 + 8 * i)) | uint64_t(LoadU32(p + 96 + 8 * i)) << 32);
        ReadSettingsBlock(p + BitHeaderSize, settings);
        ReadCounters(p + BitHeaderSize + SettingsBlockSize, c);
        NN = c.NN;
        NE = c.NE;
        if (NN < 0 || NE < 0 || c.NLS < 0 || c.ResultSetCount < 0 || NN > size / NodeValueRecordSize ||
            NE > size / MeshRecordSize)
            return Damaged(QStringLiteral("liczby węzłów lub elementów nie zgadzają się z rozmiarem zbioru"),
                           QStringLiteral("the node or element counts do not match the file's size"));
        S = c.ResultSetCount == 0 ? c.NLS : c.ResultSetCount;
        records = RecordCount(NN, NE);
        const int64_t meshEnd = fixed + records * MeshRecordSize;
        if (meshEnd + ModelHeaderBlockSize > size)
            return Damaged(QStringLiteral("zbiór kończy się w rekordach siatki"),
                           QStringLiteral("the file ends inside the mesh records"));

        return true;
    }

    bool ReadMeshRecords() {
        // Mesh records.
        out.Mesh.resize(size_t(records));
        {
            const int64_t chunk = 4096;
            QByteArray buf;
            for (int64_t i = 0; i < records; i += chunk) {
                const int64_t n = std::min(chunk, records - i);
                buf = Read(n * MeshRecordSize);
                if (buf.size() != n * MeshRecordSize)
                    return Damaged(QStringLiteral("błąd odczytu"), QStringLiteral("read error"));
                for (int64_t j = 0; j < n; ++j) {
                    auto r = std::make_unique<MeshRecord>();
                    if (!ReadMeshRecord(
                            reinterpret_cast<const uint8_t*>(buf.constData()) + j * MeshRecordSize, *r))
                        return Damaged(QStringLiteral("rekord siatki %1 nie jest prawidłowy").arg(i + j + 1),
                                       QStringLiteral("mesh record %1 is not valid").arg(i + j + 1));
                    const int64_t number = i + j + 1;
                    if (number <= NE) {
                        if (r->Type < 0 || r->Type > ElementTypeCount)
                            return Damaged(QStringLiteral("element %1 ma nieznany typ").arg(number),
                                           QStringLiteral("element %1 has an unknown type").arg(number));
                        for (int32_t node : r->Nodes)
                            if (node < 0 || node > NN)
                                return Damaged(
                                    QStringLiteral("element %1 wskazuje węzeł spoza siatki").arg(number),
                                    QStringLiteral("element %1 names a node outside the mesh").arg(number));
                        if (r->Type != 0 && r->Type != 1 && r->Type != 2 && r->Type != 18 && r->Type != 19)
                            info.OtherThanBars = true;
                    } else {
                        r->Type = 0;
                        r->Nodes = {};
                    }
                    out.Mesh[size_t(number - 1)] = std::move(r);
                }
            }
        }
        return true;
    }

    bool ReadObjects() {
        // Model header and objects.
        QByteArray hb = Read(ModelHeaderBlockSize);
        if (hb.size() != ModelHeaderBlockSize ||
            !ReadModelHeader(reinterpret_cast<const uint8_t*>(hb.constData()), out.Header))
            return Damaged(QStringLiteral("nagłówek modelu nie jest prawidłowy"),
                           QStringLiteral("the model header is not valid"));
        out.Header.PanX = out.Header.PanY = 0;
        std::fill(out.Header.ViewAngles, out.Header.ViewAngles + 3, 0.0f);
        out.Header.ObjectCapacity = 0;
        out.HasObjects = settings.Settings.ModelLoaded != 0;
        const int64_t N = out.HasObjects ? out.Header.N : 0;
        if (N < 0 || N > size / ObjectRecordSize)
            return Damaged(QStringLiteral("liczba obiektów nie zgadza się z rozmiarem zbioru"),
                           QStringLiteral("the object count does not match the file's size"));
        head = HeadSize(records, N);
        if (head > size)
            return Damaged(QStringLiteral("zbiór kończy się przed sekcjami wyników"),
                           QStringLiteral("the file ends before the result sections"));
        {
            QByteArray ob = Read(N * ObjectRecordSize);
            if (ob.size() != N * ObjectRecordSize)
                return Damaged(QStringLiteral("błąd odczytu"), QStringLiteral("read error"));
            for (int64_t i = 0; i < N; ++i) {
                auto o = std::make_unique<ModelObject>();
                if (!ReadObjectRecord(reinterpret_cast<const uint8_t*>(ob.constData()) + i * ObjectRecordSize,
                                      *o))
                    return Damaged(QStringLiteral("obiekt %1 nie jest prawidłowy").arg(i + 1),
                                   QStringLiteral("object %1 is not valid").arg(i + 1));
                out.Objects.push_back(std::move(o));
            }
            out.Header.ObjectCapacity =
                int32_t((N + ObjectCapacityStep - 1) / ObjectCapacityStep * ObjectCapacityStep);
        }
        if (!out.HasObjects) out.Header.N = 0;
        return true;
    }

    // The merge precision, the units, the register and the component flags.
    bool ReadRegister() {
        QByteArray tail = Read(4 + 12 + RegisterBlockSize + 4 * ComponentFlagCount);
        try {
            LeReader r(tail);
            out.MergePrecision = r.F32();
            for (int32_t& u : out.Units)
                u = r.I32();
            out.Register = std::make_unique<PropertyRegister>();
            for (int n = 1; n <= RegisterSize; ++n)
                if (!ReadRegisterRecord(r, out.Register->Entry(n)))
                    return Damaged(QStringLiteral("rejestr nie jest prawidłowy"),
                                   QStringLiteral("the register is not valid"));
            for (int32_t& flag : info.ComponentFlags)
                flag = r.I32() != 0;
        } catch (const BinaryReadError&) {
            return Damaged(QStringLiteral("zbiór kończy się w rejestrze"),
                           QStringLiteral("the file ends inside the register"));
        }
        if (!std::isfinite(out.MergePrecision) || out.MergePrecision <= 0)
            return Damaged(QStringLiteral("dokładność scalania nie jest liczbą dodatnią"),
                           QStringLiteral("the merge precision is not a positive number"));

        return true;
    }

    bool ReadSections() {
        // Sections: each offset follows the previous one by whole sets. Every
        // offset lies within the file before any difference of two is taken.
        for (const int64_t o : off)
            if (o < head || o > size)
                return Damaged(QStringLiteral("położenie sekcji %1 leży poza zbiorem").arg(o),
                               QStringLiteral("the section offset %1 lies outside the file").arg(o));
        const int64_t nodeSet = int64_t(NodeValueRecordSize) * (NN + 2),
                      loadSet = int64_t(NodeValueRecordSize) * NN;
        auto sets = [&](int64_t from, int64_t to, int64_t each, int64_t& count) {
            if (to < from) return false;
            if (each == 0) {
                count = 0;
                return to == from;
            }
            if ((to - from) % each) return false;
            count = (to - from) / each;
            return count <= INT32_MAX;
        };
        int64_t acc = 0, vel = 0, disp = 0;
        bool ok = off[0] == head && sets(off[0], off[1], nodeSet, acc) &&
                  sets(off[1], off[2], nodeSet, vel) && sets(off[2], off[3], nodeSet, disp) &&
                  sets(off[3], off[4], loadSet, loads);
        if (ok && loadSet == 0) loads = c.NLS; // no nodes: every load set is empty
        if (ok && c.ResultSetCount == 0) S = disp;
        ok = ok && disp == S && off[5] - off[4] == SchemeEntrySize * S &&
             size - off[5] == int64_t(ElementResultRecordSize) * NE * S;
        if (!ok)
            return Damaged(QStringLiteral("położenia sekcji nie zgadzają się z liczbami i rozmiarem zbioru"),
                           QStringLiteral("the section offsets do not match the counts and the file's size"));
        info.Offsets = {off[0], off[1], off[2], off[3], off[4], off[5]};
        info.NN = int32_t(NN);
        info.NE = int32_t(NE);
        info.Sets = int32_t(S);
        info.LoadSets = int32_t(loads);
        info.AccelerationSets = int32_t(acc);
        info.VelocitySets = int32_t(vel);
        return true;
    }

    // Every scheme's name and category.
    bool ReadSchemeTable() {
        at = off[4];
        QByteArray table = Read(SchemeEntrySize * S);
        if (table.size() != SchemeEntrySize * S)
            return Damaged(QStringLiteral("błąd odczytu"), QStringLiteral("read error"));
        for (int64_t k = 0; k < S; ++k) {
            const uint8_t* e = reinterpret_cast<const uint8_t*>(table.constData()) + k * SchemeEntrySize;
            if (e[0] > 5 || e[1] > SchemeNameLength)
                return Damaged(QStringLiteral("wpis %1 tablicy schematów nie jest prawidłowy").arg(k + 1),
                               QStringLiteral("entry %1 of the scheme table is not valid").arg(k + 1));
            info.SetCategories.push_back(e[0]);
            info.SetNames.push_back(cp1250::Decode(QByteArray(reinterpret_cast<const char*>(e + 2), e[1])));
        }
        return true;
    }

    // The counters and names the results are shown with.
    void Finish() {
        c.NLS = int32_t(loads);
        c.ResultSetCount = int32_t(S);
        c.MeshCapacity = int32_t((records + MeshCapacityStep - 1) / MeshCapacityStep * MeshCapacityStep);
        c.LoadFilter = {0};
        c.SupportFilter = {0};
        c.NodeComponent = c.ElementComponent = 0;
        c.ResultFamily = 1;
        out.TextFormat = settings.TextFormat;
        out.FromBinary = true;
        for (int g = 1; g <= 255; ++g)
            out.GroupNames.push_back(out.Register->GroupName(g));
        out.GroupNames.resize(size_t(std::clamp(c.GroupCount, 0, 255)));
    }
    const QString& bitPath;
    LoadedResults& out;
    ResultsProblem& problem;
    ResultsFileInfo& info;
    MeshCounters& c;
    platform::InputFile f;
    int64_t size = 0, at = 0;
    int64_t off[6] = {};
    SettingsImage settings;
    int64_t NN = 0, NE = 0, S = 0, records = 0, head = 0, loads = 0;
};

} // namespace

bool ReadBinaryResults(const QString& bitPath, LoadedResults& out, ResultsProblem& problem) {
    return BinaryResultsReading(bitPath, out, problem).Run();
}

void ApplyLoadedResults(ModelStore& store, LoadedResults&& in) {
    store.NodeValuesRead.clear(); // the nodes' vectors come afresh with the mesh
    const int32_t NE = in.Counters.NE;
    store.ReplaceMesh(std::move(in.Mesh));
    store.Counters = in.Counters;
    store.ResultsLoaded = 1;
    store.Settings.VisibleGroups = {0};
    store.Settings.ShownElementCount = NE;
    if (in.FromBinary) {
        store.Header = in.Header;
        store.ReplaceObjects(std::move(in.Objects));
        if (in.Register) store.Register = *in.Register;
        store.Settings.SetMergePrecision(in.MergePrecision);
        store.Units.ForceUnit = in.Units[0];
        store.Units.LengthUnit = in.Units[1];
        store.Units.TimeUnit = in.Units[2];
        store.Settings.ModelLoaded = in.HasObjects ? 1 : 0;
    } else {
        store.Header.ExtentMin = in.ExtentMin;
        store.Header.ExtentMax = in.ExtentMax;
        store.Header.PanX = store.Header.PanY = 0;
    }
    for (int g = 1; g <= int(in.GroupNames.size()) && g < RegisterSize; ++g)
        store.Register.GroupName(g) = in.GroupNames[size_t(g - 1)];
    const ResultsFileInfo& info = in.Info;
    for (int s = 1; s <= MaxSchemeNumber; ++s) {
        const bool has = size_t(s) <= info.SetNames.size();
        store.Settings.SchemeNameTable[size_t(s)] = has ? info.SetNames[size_t(s - 1)] : QString();
        store.Settings.SchemeCategory[size_t(s)] = has ? info.SetCategories[size_t(s - 1)] : 0;
    }
    store.Results.RunIntegers = info.RunIntegers;
    store.Results.RunReals = info.RunReals;
    const BitOffsets& o = info.Offsets;
    const int64_t offsets[6] = {o.Acceleration, o.Velocity, o.Displacement, o.Load, o.Scheme, o.Element};
    for (int i = 0; i < 6; ++i)
        store.Results.SectionOffsets[size_t(i)] = offsets[i];
    // The run's language (its 16th integer) is only a record: the program
    // keeps the language the user chose.
    // A spectral run shows its spectrum, not its mesh: two nodes in memory.
    if (info.Spectral()) {
        store.Counters.NN = 2;
        for (int i = 1; i <= 2; ++i)
            if (!store.HasMeshRecord(i)) store.NewMesh(i, true);
        store.Mesh(1).Coordinates = TPoint3D(1, 0, 0);
        store.Mesh(2).Coordinates = TPoint3D(0, 0, 0);
    }
}

// --- the open file ---------------------------------------------------------------

bool ResultsFile::Open(const ResultsFileInfo& info, QString& reason) {
    Close();
    file_.setFileName(info.Path);
    // Read only: the file is never written in place (appended records wait in
    // a scratch file and the rewrite replaces the file whole), and opened for
    // writing a missing file would be made anew, where a link planted at its
    // name points.
    if (!file_.open(QIODevice::ReadOnly)) {
        reason = file_.errorString();
        return false;
    }
    ownSize_ = file_.size();
    info_ = info;
    return true;
}

void ResultsFile::Close() {
    pending_.reset(); // a scratch file is removed with its object
    ownSize_ = 0;
    if (file_.isOpen()) file_.close();
    info_ = ResultsFileInfo();
}

bool ResultsFile::ReadAt(int64_t pos, char* data, int64_t n) {
    if (!file_.isOpen() || pos < 0 || n < 0 || pos + n > file_.size()) return false;
    return file_.seek(pos) && file_.read(data, n) == n;
}

bool ResultsFile::ReadNodeSet(NodeFamily family, int k, std::vector<float>& out) {
    const int64_t records = int64_t(info_.NN) + 2;
    out.assign(size_t(records) * 6, 0.0f);
    int64_t start = 0;
    int count = 0;
    switch (family) {
    case NodeFamily::Displacements:
        start = info_.Offsets.Displacement;
        count = info_.Sets;
        break;
    case NodeFamily::Velocities:
        start = info_.Offsets.Velocity;
        count = info_.VelocitySets;
        break;
    case NodeFamily::Accelerations:
        start = info_.Offsets.Acceleration;
        count = info_.AccelerationSets;
        break;
    }
    if (k < 1 || k > count) return false;
    return ReadFloats(start + info_.NodeSetBytes() * (k - 1), out);
}

bool ResultsFile::ReadFloats(int64_t pos, std::vector<float>& out) {
    // The stored bytes land in out's own storage and are decoded in place.
    char* bytes = reinterpret_cast<char*>(out.data());
    if (!ReadAt(pos, bytes, int64_t(out.size() * sizeof(float)))) {
        std::fill(out.begin(), out.end(), 0.0f);
        return false;
    }
    if constexpr (std::endian::native != std::endian::little)
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = LoadF32(reinterpret_cast<const uint8_t*>(bytes) + 4 * i);
    return true;
}

bool ResultsFile::ReadLoadSet(int k, std::vector<float>& out) {
    out.assign(size_t(info_.NN) * 6, 0.0f);
    if (k < 1 || k > info_.LoadSets) return false;
    return ReadFloats(info_.Offsets.Load + info_.LoadSetBytes() * (k - 1), out);
}

bool ResultsFile::ReadElementBytes(int k, int first, int count, std::vector<uint8_t>& bytes) {
    if (k < 1 || k > info_.Sets || first < 1 || count < 0 || int64_t(first) + count - 1 > info_.NE)
        return false;
    bytes.resize(size_t(count) * ElementResultRecordSize);
    const int64_t pos = info_.Offsets.Element + info_.ElementSetBytes() * (k - 1) +
                        int64_t(ElementResultRecordSize) * (first - 1);
    return ReadAt(pos, reinterpret_cast<char*>(bytes.data()), int64_t(bytes.size()));
}

bool ResultsFile::ReadNodeRecord(NodeFamily family, int k, int node, std::array<float, 6>& out) {
    out.fill(0.0f);
    int64_t start = 0;
    int count = 0;
    switch (family) {
    case NodeFamily::Displacements:
        start = info_.Offsets.Displacement;
        count = info_.Sets;
        break;
    case NodeFamily::Velocities:
        start = info_.Offsets.Velocity;
        count = info_.VelocitySets;
        break;
    case NodeFamily::Accelerations:
        start = info_.Offsets.Acceleration;
        count = info_.AccelerationSets;
        break;
    }
    if (k < 1 || k > count || node < 1 || node > info_.NN + 2) return false;
    uint8_t bytes[NodeValueRecordSize];
    if (!ReadAt(start + info_.NodeSetBytes() * (k - 1) + int64_t(NodeValueRecordSize) * (node - 1),
                reinterpret_cast<char*>(bytes), NodeValueRecordSize))
        return false;
    DecodeFloats(bytes, out.data(), 6);
    return true;
}

bool ResultsFile::ReadElementBlock(int k, int element, bool strains, std::array<float, 144>& out) {
    out.fill(0.0f);
    if (k < 1 || k > info_.Sets || element < 1 || element > info_.NE) return false;
    // A record holds 8 x 6 displacements, then the stresses, then the strains.
    constexpr int64_t Block = 144 * 4;
    const int64_t pos = info_.Offsets.Element + info_.ElementSetBytes() * (k - 1) +
                        int64_t(ElementResultRecordSize) * (element - 1) + 48 * 4 + (strains ? Block : 0);
    uint8_t bytes[Block];
    if (!ReadAt(pos, reinterpret_cast<char*>(bytes), Block)) return false;
    DecodeFloats(bytes, out.data(), 144);
    return true;
}

bool ResultsFile::WriteAt(int64_t pos, const uint8_t* data, int64_t n) {
    if (!file_.isOpen() || pos < ownSize_ || n < 0) return false;
    if (!pending_) {
        // Beside the file, on its file system: a disk too full for the
        // records fails here, and the file itself is never touched.
        auto scratch = std::make_unique<QTemporaryFile>(info_.Path + QStringLiteral(".XXXXXX"));
        if (!scratch->open()) return false;
        pending_ = std::move(scratch);
    }
    // Flushed at once, so a failure is known here and nothing is left
    // waiting in a buffer.
    return pending_->seek(pos - ownSize_) && pending_->write(reinterpret_cast<const char*>(data), n) == n &&
           pending_->flush();
}

bool ResultsFile::Truncate(int64_t size) {
    if (!file_.isOpen() || size < ownSize_) return false;
    if (!pending_) return size == ownSize_;
    if (size == ownSize_) {
        pending_.reset();
        return true;
    }
    return pending_->resize(size - ownSize_);
}

bool ResultsFile::ReadElementRecords(int k, int first, int count, std::vector<ElementResultRecord>& out) {
    out.assign(size_t(std::max(count, 0)), ElementResultRecord());
    if (k < 1 || k > info_.Sets || first < 1 || count < 0 || int64_t(first) + count - 1 > info_.NE)
        return false;
    const int piece = 4096;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; i += piece) {
        const int n = std::min(piece, count - i);
        if (!ReadElementBytes(k, first + i, n, bytes)) {
            std::fill(out.begin(), out.end(), ElementResultRecord());
            return false;
        }
        for (int j = 0; j < n; ++j)
            DecodeElementRecord(bytes.data() + size_t(j) * ElementResultRecordSize, out[size_t(i + j)]);
    }
    return true;
}

// --- rewriting --------------------------------------------------------------------

namespace {

// The node values (loads when `loads`) the store shows, as a set of
// `entries` records, written `count` times from pos on. Returns the
// position after them.
int64_t WriteShownSets(const ModelStore& store, bool loads, int64_t entries, int count, int64_t pos,
                       PositionedOut& w) {
    std::vector<uint8_t> set(size_t(entries * NodeValueRecordSize), 0);
    for (int64_t i = 1; i <= entries; ++i)
        if (store.HasMeshRecord(int(i))) {
            const MeshRecord& r = store.Mesh(int(i));
            PutRecord6(&set[size_t((i - 1) * NodeValueRecordSize)],
                       loads ? r.ShownLoads.data() : r.ShownResults.data());
        }
    for (int k = 0; k < count; ++k) {
        w.Write(pos, set.data(), set.size());
        pos += int64_t(set.size());
    }
    return pos;
}

// The changed element records: each is read again from the old file (its
// own bytes from oldElement on, then the records waiting beside it) and
// written over its copy at pos, set after set.
bool ChangeElementRecords(const ElementRecordChange& change, const ResultsFileInfo& info, int64_t NE,
                          int64_t oldElement, int64_t ownSize, QFile& src, QFile* pending, int64_t pos,
                          PositionedOut& w) {
    bool ok = true;
    // The changed records are read again from the old file and written
    // over their copies, set after set.
    std::vector<uint8_t> record(ElementResultRecordSize);
    std::array<float, ElementResultRecordSize / 4> values{};
    for (int64_t k = 0; ok && k < info.Sets; ++k)
        for (int e : change.Elements) {
            if (e < 1 || e > NE) continue;
            const int64_t at = int64_t(ElementResultRecordSize) * (k * NE + e - 1);
            // A record lies whole in the file's own bytes or whole among
            // the waiting ones (the own bytes end after a whole set).
            const int64_t from = oldElement + at;
            QFile* in = from < ownSize ? &src : pending;
            const int64_t inAt = from < ownSize ? from : from - ownSize;
            ok = in && in->seek(inAt) &&
                 in->read(reinterpret_cast<char*>(record.data()), ElementResultRecordSize) ==
                     ElementResultRecordSize;
            if (!ok) break;
            DecodeFloats(record.data(), values.data(), values.size());
            change.Change(e, values);
            EncodeFloats(record.data(), values.data(), values.size());
            w.Write(pos + at, record.data(), record.size());
        }
    return ok;
}

// The head of a results file rewritten from the store: its settings,
// counters, header, objects and register with the file's layout.
void WriteAppendedHead(const ModelStore& store, bool objects, int64_t records, ResultsFileInfo& info,
                       PositionedOut& w) {
    SettingsImage settings;
    settings.Settings = store.Settings;
    settings.Settings.ModelLoaded = objects ? 1 : 0;
    settings.SetNames = info.SetNames;
    settings.SetCategories = info.SetCategories;
    MeshCounters c = store.Counters;
    c.NN = info.NN;
    c.NE = info.NE;
    c.NLS = info.LoadSets;
    c.ResultSetCount = info.Sets;
    ModelHeader header = store.Header;
    if (!objects) header.N = 0;
    HeadParts parts;
    parts.Settings = &settings;
    parts.Counters = &c;
    parts.RecordAt = StoreRecord;
    parts.RecordSource = &store;
    parts.Records = records;
    parts.Header = &header;
    TakeModelParts(parts, store, objects);
    parts.Register = &store.Register;
    parts.Flags = info.ComponentFlags;
    info.RunIntegers[15] = store.Language;
    WriteHead(w, info, parts);
}

} // namespace

bool DopiszSchematDoBin(const ModelStore& store, ResultsFile& file, int appended, ResultsProblem& problem,
                        const ElementRecordChange& change) {
    ResultsFileInfo info = file.Info();
    const QString path = info.Path;
    if (!file.IsOpen()) {
        problem = FileProblem(path, QStringLiteral("brak otwartego zbioru wyników / no open results file"));
        return false;
    }
    QFile src(path);
    if (!src.open(QIODevice::ReadOnly)) {
        problem = FileProblem(path, src.errorString());
        return false;
    }
    // The records of a scheme being appended wait beside the file, and
    // follow its own bytes.
    QFile* pending = file.Pending();
    const int64_t ownSize = src.size();
    const int64_t oldSize = ownSize + file.PendingBytes();
    const BitOffsets old = info.Offsets;
    // Before an append the new scheme's element records already end the file.
    const int64_t NN = info.NN, NE = info.NE;
    const int64_t records = RecordCount(NN, NE);
    const bool objects = store.Settings.ModelLoaded && store.Header.N > 0;
    const int64_t head = HeadSize(records, objects ? store.Header.N : 0);
    QTemporaryFile tmp(path + QStringLiteral(".XXXXXX"));
    if (!tmp.open()) {
        problem = FileProblem(path, tmp.errorString());
        return false;
    }
    PositionedOut w(tmp);
    std::vector<char> buf(static_cast<size_t>(CopyPiece));
    auto copyFrom = [&](QFile& in, int64_t from, int64_t to, int64_t at) {
        // Inside the system, without the bytes passing through here (the
        // element records are most of the file); what it cannot copy goes
        // through the buffer below. The regions never overlap what the
        // buffered writer holds, and the source's own writes are flushed.
        if (from < to && in.flush() && in.handle() >= 0 && tmp.handle() >= 0) {
            const int64_t moved = platform::CopyFileRange(in.handle(), from, tmp.handle(), at, to - from);
            from += moved;
            at += moved;
            if (from >= to) return true;
        }
        if (!in.seek(from)) return false;
        for (int64_t pos = from; pos < to;) {
            const int64_t n = std::min<int64_t>(CopyPiece, to - pos);
            if (in.read(buf.data(), n) != n) return false;
            w.Write(at + (pos - from), buf.data(), size_t(n));
            pos += n;
        }
        return true;
    };
    // Bytes from..to of the file followed by the records waiting.
    auto copy = [&](int64_t from, int64_t to, int64_t at) {
        const int64_t own = std::min(to, ownSize);
        if (from < own && !copyFrom(src, from, own, at)) return false;
        if (to <= ownSize) return true;
        if (!pending) return false;
        const int64_t start = std::max(from, ownSize);
        return copyFrom(*pending, start - ownSize, to - ownSize, at + (start - from));
    };
    BitOffsets& o = info.Offsets;
    o.Acceleration = head;
    const int64_t shift = head - old.Acceleration;
    o.Velocity = old.Velocity + shift;
    o.Displacement = old.Displacement + shift;
    bool ok = copy(old.Acceleration, old.Load, head);
    int64_t pos = head + (old.Load - old.Acceleration);
    appended = std::max(appended, 0);
    if (ok && appended) {
        pos = WriteShownSets(store, false, NN + 2, appended, pos, w);
        info.Sets += appended;
    }
    o.Load = pos;
    ok = ok && copy(old.Load, old.Scheme, pos);
    pos += old.Scheme - old.Load;
    if (ok && appended) {
        pos = WriteShownSets(store, true, NN, appended, pos, w);
        info.LoadSets += appended;
    }
    o.Scheme = pos;
    if (int(info.SetNames.size()) < info.Sets) {
        info.SetNames.resize(size_t(info.Sets), QStringLiteral("  "));
        info.SetCategories.resize(size_t(info.Sets), 0);
    }
    for (int k = 0; k < info.Sets; ++k) {
        uint8_t entry[SchemeEntrySize];
        EncodeSchemeEntry(entry, info.SetCategories[size_t(k)], info.SetNames[size_t(k)]);
        w.Write(pos, entry, SchemeEntrySize);
        pos += SchemeEntrySize;
    }
    o.Element = pos;
    const int64_t elementBytes = info.ElementSetBytes() * info.Sets;
    ok = ok && oldSize - old.Element == elementBytes && copy(old.Element, oldSize, pos);
    if (ok && change.Change && !change.Elements.empty())
        ok = ChangeElementRecords(change, info, NE, old.Element, ownSize, src, pending, pos, w);
    const int64_t end = pos + elementBytes;

    if (ok) WriteAppendedHead(store, objects, records, info, w);
    w.Flush();
    src.close();
    QString reason;
    if (!ok || !w.Ok() || tmp.size() != end) {
        problem = FileProblem(path, ok ? tmp.errorString()
                                       : QStringLiteral("kopia nie powiodła się / the copy failed"));
        return false;
    }
    // The rename replaces the old file in one step; until then it stays open.
    if (!ReplaceFile(tmp, path, reason)) {
        problem = FileProblem(path, reason);
        return false;
    }
    if (!file.Open(info, reason)) {
        problem = FileProblem(path, reason);
        return false;
    }
    return true;
}

} // namespace kelta
