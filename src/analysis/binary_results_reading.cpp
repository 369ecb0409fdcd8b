// Reading a whole binary results file into fresh structures, and putting
// them into the store.
#include <algorithm>
#include <cmath>

#include "analysis/binary_results.h"
#include "analysis/binary_results_format.h"
#include "core/binary_io.h"
#include "core/codepage.h"
#include "core/element_types.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "platform/file_access.h"

namespace kelta {

using namespace bitfile;

namespace {

// Reading a results file step by step: the fixed head, the mesh records,
// the model header and objects, the register, the sections' offsets and
// the scheme table. Each step reads its part field by field, checks every
// count against the file's size, and on a fault names what is damaged and
// leaves the results empty.
class BinaryResultsReading {
  public:
    // info and c refer into results, and path is held by reference too, so both arguments must
    // outlive the reader. Run and Damaged empty the results by assignment, which keeps these
    // references valid.
    BinaryResultsReading(const QString& path, LoadedResults& results, ResultsProblem& fault)
        : bitPath(path), out(results), problem(fault), info(results.Info), c(results.Counters) {}

    bool Run() {
        out = LoadedResults();
        // A regular file only: a pipe or a device is refused at once, never
        // opened for reading.
        if (const platform::FileFault fault = f.Open(bitPath); fault != platform::FileFault::None)
            return Damaged(platform::FileFaultText(fault, 0), platform::FileFaultText(fault, 1));
        size = f.Size();
        // The order is fixed: the steps share one read position and use the counts left by earlier
        // ones. The chain stops at the first failure, which has already filled in the problem.
        if (!ReadFixedHead() || !ReadMeshRecords() || !ReadObjects() || !ReadRegister() || !ReadSections() ||
            !ReadSchemeTable())
            return false;
        Finish();
        return true;
    }

  private:
    // Returns false in every case, so that a step can report and leave in one statement. Emptying
    // out also resets info and c, which are parts of it.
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
        // The request is cut to what the file still holds: with size 1000 and at 900, asking for
        // 200 gives 100. A failed read gives an empty array although at still moves on, so the
        // caller must notice missing bytes.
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
        // The high half is widened before the shift, which would otherwise lose it: halves 2 and 1
        // give 4294967298. A negative result is refused later by ReadSections, as lying before the
        // end of the head.
        for (int i = 0; i < 6; ++i)
            off[i] = int64_t(uint64_t(LoadU32(p + 92 + 8 * i)) | uint64_t(LoadU32(p + 96 + 8 * i)) << 32);
        ReadSettingsBlock(p + BitHeaderSize, settings);
        ReadCounters(p + BitHeaderSize + SettingsBlockSize, c);
        NN = c.NN;
        NE = c.NE;
        // The file's size bounds both counts before they are multiplied or used to allocate
        // memory. The number of sets is settled later, in ReadSections.
        if (NN < 0 || NE < 0 || c.NLS < 0 || c.ResultSetCount < 0 || NN > size / NodeValueRecordSize ||
            NE > size / MeshRecordSize)
            return Damaged(QStringLiteral("liczby węzłów lub elementów nie zgadzają się z rozmiarem zbioru"),
                           QStringLiteral("the node or element counts do not match the file's size"));
        // When ResultSetCount is 0, NLS stands in for it until ReadSections takes the number from
        // the displacement section.
        S = c.ResultSetCount == 0 ? c.NLS : c.ResultSetCount;
        // Nodes and elements share one row of records, with room for two more than the nodes: 10
        // nodes and 4 elements take 12 records, 10 nodes and 50 elements take 50.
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
                        // Type 0 passes as well as 1 to ElementTypeCount, and in the loop below
                        // node number 0 passes as well as 1 to NN. An element cannot name the two
                        // extra records after the last node.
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
                        // Past NE a record serves no element, so the type and nodes the file has
                        // there are dropped. With 4 elements and 12 records this applies to
                        // records 5 to 12.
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
        // The header's N counts only when the settings say that the file keeps objects; otherwise
        // no object bytes are expected.
        const int64_t N = out.HasObjects ? out.Header.N : 0;
        if (N < 0 || N > size / ObjectRecordSize)
            return Damaged(QStringLiteral("liczba obiektów nie zgadza się z rozmiarem zbioru"),
                           QStringLiteral("the object count does not match the file's size"));
        // The first section must begin at head. The sum includes the register part not yet read,
        // so this check assures room for that part as well.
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
            // Rounded up to a whole number of steps: if the step were 100, 250 objects would give
            // 300, 300 would stay 300 and none would give 0.
            out.Header.ObjectCapacity =
                int32_t((N + ObjectCapacityStep - 1) / ObjectCapacityStep * ObjectCapacityStep);
        }
        if (!out.HasObjects) out.Header.N = 0;
        return true;
    }

    // The merge precision, the units, the register and the component flags.
    bool ReadRegister() {
        // The length is not compared here: when bytes are lacking, LeReader throws BinaryReadError
        // and the catch below reports it. A failed read ends there too, since it leaves tail
        // empty.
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
        // The isfinite test is needed besides the comparison, because NaN <= 0 is false and a NaN
        // would pass.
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
        // The first three sections hold NN + 2 node records per set, the load section NN. With no
        // nodes loadSet is therefore 0, while nodeSet is not.
        const int64_t nodeSet = int64_t(NodeValueRecordSize) * (NN + 2),
                      loadSet = int64_t(NodeValueRecordSize) * NN;
        // Gives the number of sets between two offsets, or false when they run backwards, don't
        // divide evenly or exceed INT32_MAX. For sets of 240 bytes a gap of 720 gives 3, while 700
        // is refused. A set size of 0 allows an empty gap only and must not reach the division.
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
        // The table has one entry per set, and the element section must fill the rest of the file
        // exactly. With 1,344-byte records, 100 elements and 3 sets take 403,200 bytes; one byte
        // more or less is refused.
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
        // Jumps over the value sections. Their contents are not read here; the offsets and counts
        // in info tell where they are.
        at = off[4];
        QByteArray table = Read(SchemeEntrySize * S);
        if (table.size() != SchemeEntrySize * S)
            return Damaged(QStringLiteral("błąd odczytu"), QStringLiteral("read error"));
        for (int64_t k = 0; k < S; ++k) {
            const uint8_t* e = reinterpret_cast<const uint8_t*>(table.constData()) + k * SchemeEntrySize;
            // The length byte is tested before it is used below to take the name, which keeps the
            // name within its own entry. The layout is the one EncodeSchemeEntry writes.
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
        // From here the counters hold what the sections showed, not what the file stated: a
        // ResultSetCount of 0 becomes the number of displacement sets.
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
        // The clamp keeps the list within the 255 names gathered: a GroupCount of 3 leaves three,
        // 300 leaves 255 and a negative one leaves none.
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

// On false, out is empty and problem names the damage; on true, problem is left as it was.
bool ReadBinaryResults(const QString& bitPath, LoadedResults& out, ResultsProblem& problem) {
    return BinaryResultsReading(bitPath, out, problem).Run();
}

void ApplyLoadedResults(ModelStore& store, LoadedResults&& in) {
    // The computed model takes the model's place in the store while the
    // results are shown; a save still writes the model the user built.
    HoldBuiltModel(store);
    store.NodeValuesRead.clear(); // the nodes' vectors come afresh with the mesh
    const int32_t NE = in.Counters.NE;
    store.ReplaceMesh(std::move(in.Mesh));
    store.Counters = in.Counters;
    store.ResultsLoaded = 1;
    store.Settings.VisibleGroups = {0};
    store.Settings.ShownElementCount = NE;
    // Binary results bring their own header, objects and units, which replace those in the store.
    // Other results change just the header's extents and pan here, so its other fields, the
    // objects and the units stay.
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
    // Must follow the register's replacement above, which would overwrite these names. Place g - 1
    // in the list belongs to group g.
    for (int g = 1; g <= int(in.GroupNames.size()) && g < RegisterSize; ++g)
        store.Register.GroupName(g) = in.GroupNames[size_t(g - 1)];
    const ResultsFileInfo& info = in.Info;
    // Goes through all the slots, not just the sets present, so that names from results shown
    // earlier don't remain: with 3 sets, the slots from 4 up are emptied.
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
        // Has to come after store.Counters is replaced, or the file's NN would return. Records are
        // made only where missing, and those past 2 stay in the mesh.
        store.Counters.NN = 2;
        for (int i = 1; i <= 2; ++i)
            if (!store.HasMeshRecord(i)) store.NewMesh(i, true);
        store.Mesh(1).Coordinates = TPoint3D(1, 0, 0);
        store.Mesh(2).Coordinates = TPoint3D(0, 0, 0);
    }
}

} // namespace kelta
