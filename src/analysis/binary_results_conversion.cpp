// Conversion of the text results into the binary results file.
#include <algorithm>

#include "analysis/binary_results.h"
#include "analysis/binary_results_format.h"
#include "core/element_types.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/unit_names.h"
#include "platform/file_access.h"

namespace kelta {

using namespace bitfile;

namespace {

// Thrown out of the reader when its text was cut short under it.
struct TextCut {};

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
    HeadParts parts = ModelHeadParts(model, objects, info, settings, c, header, reg);
    parts.RecordAt = VectorRecord;
    parts.RecordSource = &mesh;
    parts.Records = records;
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
        paging.Ahead = [&wyn](size_t from, size_t n) {
            // A file cut short meanwhile reads as zeros past its new end:
            // nothing more of it is worth reading.
            if (wyn.Shrunk()) throw TextCut{};
            wyn.ReadAhead(int64_t(from), int64_t(n));
        };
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
    // The module counts time in whatever unit the model gives it.
    if (const QString time = UnitName(TimeUnitNames, model.Units.TimeUnit); !time.isEmpty())
        reader.SetTimeUnit(time);
    // Beside the results, where others may write: a link planted at the
    // binary file's name is replaced, never written through. The temporary's
    // name is short, so a results name at the system's length limit is
    // written too, and the file gets the permissions of the user's umask.
    platform::OutputFile tmp;
    // A text cut short while it was read is damaged, whatever was made of
    // it: the file is named, and the temporary results file goes with tmp.
    auto cut = [&] {
        problem =
            Problem(ResultsProblem::File, platform::ReadFaultMessage(platform::FileFault::Shrunk, wynPath, 0),
                    platform::ReadFaultMessage(platform::FileFault::Shrunk, wynPath, 1));
        out = LoadedResults();
        return false;
    };
    try {
        const int32_t format = TextResultsReader::FormatNumber(data ? data : "", size_t(size));
        out.TextFormat = format;
        if (format != 1) {
            if (wyn.Shrunk()) return cut();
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
        platform::FileFault fault = tmp.Open(bitPath);
        if (fault == platform::FileFault::None) fault = tmp.Resize(end);
        if (fault != platform::FileFault::None) {
            problem = FileProblem(bitPath, fault);
            return false;
        }
        PositionedOut w(tmp);
        WriteNodeSets(reader, h, info, w);
        WriteElementSets(reader, h, info, out.Mesh, w);
        WriteResultsHead(h, model, objects, records, format, out, w);
        if (wyn.Shrunk()) return cut();
        fault = w.Fault();
        if (fault == platform::FileFault::None && tmp.Size() != end) fault = platform::FileFault::WriteFailed;
        // The rename replaces the old file in one step.
        if (fault == platform::FileFault::None) fault = tmp.Commit();
        if (fault != platform::FileFault::None) {
            problem = FileProblem(bitPath, fault);
            return false;
        }
        return true;
    } catch (const TextCut&) {
        return cut();
    } catch (const TextResultsError& e) {
        // The zeros of a cut file are no fault of the computation.
        if (wyn.Shrunk()) return cut();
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

} // namespace kelta
