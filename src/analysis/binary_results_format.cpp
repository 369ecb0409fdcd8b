/*
 * Turns the parts of a binary results file into bytes and builds the two-language problems
 * reported for it. WriteHead lays the parts down in one fixed order at a running position;
 * HeadSize and the reader count on the same order and sizes, so all three must change together.
 * ModelHeadParts fills most of the HeadParts that WriteHead consumes, and the caller adds the mesh
 * records in between. Element records and scheme entries are coded one at a time, at offsets from
 * the pointer given.
 */
#include "analysis/binary_results_format.h"

#include "core/binary_io.h"
#include "core/codepage.h"
#include "core/model_file.h"
#include "core/model_store.h"

namespace kelta {

namespace bitfile {

ResultsProblem Problem(ResultsProblem::Kind k, const QString& pl, const QString& en) {
    ResultsProblem p;
    p.What = k;
    p.Pl = pl;
    p.En = en;
    return p;
}

// Both arguments go in with one arg call, so a %2 that happens to stand in the path is not
// replaced by the reason.
ResultsProblem FileProblem(const QString& path, const QString& reason) {
    return Problem(ResultsProblem::File, QStringLiteral("Nie można zapisać zbioru %1: %2").arg(path, reason),
                   QStringLiteral("Cannot write the file %1: %2").arg(path, reason));
}

ResultsProblem FileProblem(const QString& path, platform::FileFault fault) {
    return Problem(
        ResultsProblem::File,
        QStringLiteral("Nie można zapisać zbioru %1: %2").arg(path, platform::FileFaultText(fault, 0)),
        QStringLiteral("Cannot write the file %1: %2").arg(path, platform::FileFaultText(fault, 1)));
}

// The offsets leave 192 bytes (48 floats) for displacements and 576 (144 floats) for stresses; a
// larger array would be partly overwritten by the next call. DecodeElementRecord relies on the
// same offsets.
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
    // Cut after encoding, so the limit counts stored bytes. The length byte tells the reader where
    // the name ends in its zero-padded field.
    QByteArray b = cp1250::Encode(name).left(SchemeNameLength);
    p[1] = uint8_t(b.size());
    std::memset(p + 2, 0, SchemeNameLength);
    std::memcpy(p + 2, b.constData(), size_t(b.size()));
}

namespace {

void WriteHeader(uint8_t* p, const ResultsFileInfo& info) {
    for (int i = 0; i < 16; ++i)
        StoreI32(p + 4 * i, info.RunIntegers[size_t(i)]);
    for (int i = 0; i < 7; ++i)
        StoreF32(p + 64 + 4 * i, info.RunReals[size_t(i)]);
    // This order gives each offset its index in the reader's off array. Each is stored as two
    // halves, the low one first: 4294967298 becomes 2, then 1.
    const int64_t o[6] = {info.Offsets.Acceleration, info.Offsets.Velocity, info.Offsets.Displacement,
                          info.Offsets.Load,         info.Offsets.Scheme,   info.Offsets.Element};
    for (int i = 0; i < 6; ++i) {
        StoreU32(p + 92 + 8 * i, uint32_t(uint64_t(o[i])));
        StoreU32(p + 96 + 8 * i, uint32_t(uint64_t(o[i]) >> 32));
    }
}

} // namespace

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
        // A null from RecordAt still takes a full place in the file, as a default record, so that
        // later records keep their numbers.
        const MeshRecord* r = h.RecordAt(h.RecordSource, int(i));
        WriteMeshRecord(rec, r ? *r : empty);
        out.Write(pos, rec, MeshRecordSize);
        pos += MeshRecordSize;
    }
    uint8_t mh[ModelHeaderBlockSize];
    WriteModelHeader(mh, *h.Header);
    out.Write(pos, mh, ModelHeaderBlockSize);
    pos += ModelHeaderBlockSize;
    // The reader expects objects when the settings block has ModelLoaded set, so h.Objects must
    // agree with that setting.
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
    // Bytes may still wait in the buffer: true means that no write has failed so far, and the
    // caller must flush and ask again.
    return out.Ok();
}

HeadParts ModelHeadParts(const ModelStore& model, bool objects, const ResultsFileInfo& info,
                         const SettingsImage& settings, const MeshCounters& counters,
                         const ModelHeader& header, const PropertyRegister& reg) {
    // The settings, counters, header, register and model are kept as addresses and must outlive
    // the parts. The record fields keep their defaults, with which WriteHead writes no mesh
    // records.
    HeadParts parts;
    parts.Settings = &settings;
    parts.Counters = &counters;
    parts.Header = &header;
    parts.Objects = objects ? &model : nullptr;
    parts.MergePrecision = model.Settings.MergePrecision;
    parts.Units = {model.Units.ForceUnit, model.Units.LengthUnit, model.Units.TimeUnit};
    parts.Register = &reg;
    parts.Flags = info.ComponentFlags;
    return parts;
}

} // namespace bitfile

QString UnsupportedFormatMessage(int format, int language) {
    return language == 1 ? QStringLiteral("Unsupported results file format: %1").arg(format)
                         : QStringLiteral("Nieobsługiwany format zbioru wyników: %1").arg(format);
}

} // namespace kelta
