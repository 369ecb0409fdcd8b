#include "core/model_file.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "core/binary_io.h"
#include "core/codepage.h"
#include "core/element_types.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/object_references.h"
#include "platform/memory_status.h"

namespace kelta {

namespace {

constexpr int MaxForceUnit = 4, MaxLengthUnit = 3, MaxTimeUnit = 2;

// A short string: a length byte and `slot` bytes, of which the first `length`
// are Windows-1250 text. A length beyond the slot marks a damaged record.
bool ReadShortString(LeReader& r, int slot, QString& out) {
    const uint8_t length = r.U8();
    const uint8_t* bytes = r.Take(size_t(slot));
    if (length > slot) return false;
    out = cp1250::Decode(QByteArray(reinterpret_cast<const char*>(bytes), length));
    return true;
}

void WriteShortString(LeWriter& w, int slot, const QString& text) {
    QByteArray bytes = cp1250::Encode(text).left(slot);
    w.U8(uint8_t(bytes.size()));
    w.Bytes(bytes.constData(), size_t(bytes.size()));
    w.Zeros(size_t(slot - bytes.size()));
}

bool Finite(const TPoint3D& p) {
    return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z);
}

TPoint3D ReadPoint(LeReader& r) {
    TPoint3D p;
    p.X = r.F32();
    p.Y = r.F32();
    p.Z = r.F32();
    return p;
}

void WritePoint(LeWriter& w, const TPoint3D& p) {
    w.F32(p.X);
    w.F32(p.Y);
    w.F32(p.Z);
}

bool ReadRegisterEntry(LeReader& r, RegisterEntry& e) {
    e.Group = r.U8();
    e.Kind = r.U8();
    e.Reserved = r.U8();
    for (auto& cell : e.Cells)
        if (!ReadShortString(r, RegisterCellLength, cell)) return false;
    return ReadShortString(r, GroupNameLength, e.GroupName);
}

void WriteRegisterEntry(LeWriter& w, const RegisterEntry& e) {
    w.U8(e.Group);
    w.U8(e.Kind);
    w.U8(e.Reserved);
    for (const auto& cell : e.Cells)
        WriteShortString(w, RegisterCellLength, cell);
    WriteShortString(w, GroupNameLength, e.GroupName);
}

// Offsets within a stored object record.
enum ObjectField : int {
    OfLists = 0,
    OfPoint = 400,
    OfGroups = 412,
    OfRegisters = 444,
    OfKind = 476,
    OfLengths = 477,
    OfElementType = 481,
    OfSpareWord = 482,
    OfElementCount = 486,
    OfDivisions = 490,
    OfSection = 492,
    OfMaterial = 493,
    OfSelected = 494,
};

bool ReadObject(const uint8_t* p, ModelObject& o) {
    const uint8_t* ref = p + OfLists;
    for (auto& list : o.Lists)
        for (auto& v : list) {
            v = LoadI32(ref);
            ref += 4;
        }
    o.Point = TPoint3D(LoadF32(p + OfPoint), LoadF32(p + OfPoint + 4), LoadF32(p + OfPoint + 8));
    std::memcpy(o.Groups.Bytes().data(), p + OfGroups, 32);
    std::memcpy(o.Registers.Bytes().data(), p + OfRegisters, 32);
    o.Kind = p[OfKind];
    for (int l = 0; l < 4; ++l)
        o.ListLength[size_t(l)] = p[OfLengths + l];
    o.ElementType = p[OfElementType];
    o.SpareWord = LoadI32(p + OfSpareWord);
    o.ElementCount = LoadI32(p + OfElementCount);
    o.Divisions = LoadI16(p + OfDivisions);
    o.Section = p[OfSection];
    o.Material = p[OfMaterial];
    o.Selected = 0; // the selection of the saved session does not carry over
    if (o.Kind > KindSolid || o.ElementType > ElementTypeCount || !Finite(o.Point)) return false;
    for (auto len : o.ListLength)
        if (len > ObjectListSize) return false;
    return true;
}

void WriteObject(uint8_t* p, const ModelObject& o) {
    uint8_t* ref = p + OfLists;
    for (const auto& list : o.Lists)
        for (auto v : list) {
            StoreI32(ref, v);
            ref += 4;
        }
    StoreF32(p + OfPoint, o.Point.X);
    StoreF32(p + OfPoint + 4, o.Point.Y);
    StoreF32(p + OfPoint + 8, o.Point.Z);
    std::memcpy(p + OfGroups, o.Groups.Bytes().data(), 32);
    std::memcpy(p + OfRegisters, o.Registers.Bytes().data(), 32);
    p[OfKind] = o.Kind;
    for (int l = 0; l < 4; ++l)
        p[OfLengths + l] = o.ListLength[size_t(l)];
    p[OfElementType] = o.ElementType;
    StoreI32(p + OfSpareWord, o.SpareWord);
    StoreI32(p + OfElementCount, o.ElementCount);
    StoreI16(p + OfDivisions, o.Divisions);
    p[OfSection] = o.Section;
    p[OfMaterial] = o.Material;
    p[OfSelected] = o.Selected;
}

// Reads one annotation record of 162 bytes; false when its text is longer
// than its slot, its kind unknown or one of its points not finite.
bool ReadAnnotation(LeReader& file, ViewAnnotation& a) {
    LeReader r(file.Take(AnnotationRecordSize), AnnotationRecordSize);
    a.Item1 = r.I32();
    a.Item2 = r.I32();
    a.LabelX = r.I32();
    a.LabelY = r.I32();
    a.A = ReadPoint(r);
    a.B = ReadPoint(r);
    a.C = ReadPoint(r);
    a.D = ReadPoint(r);
    a.Follow = r.U8();
    a.ModelView = r.U8();
    const bool textOk = ReadShortString(r, AnnotationTextLength, a.Text);
    a.Kind = r.U8();
    r.Skip(4); // the in-memory link of the saving session
    a.FontStyle = r.U8();
    a.Colour = r.I32();
    a.FontHeight = r.I32();
    a.FontCharset = r.U8();
    return textOk && a.Kind < AnnotationKinds && Finite(a.A) && Finite(a.B) && Finite(a.C) && Finite(a.D);
}

void WriteAnnotation(LeWriter& w, const ViewAnnotation& a) {
    w.I32(a.Item1);
    w.I32(a.Item2);
    w.I32(a.LabelX);
    w.I32(a.LabelY);
    WritePoint(w, a.A);
    WritePoint(w, a.B);
    WritePoint(w, a.C);
    WritePoint(w, a.D);
    w.U8(a.Follow);
    w.U8(a.ModelView);
    WriteShortString(w, AnnotationTextLength, a.Text);
    w.U8(a.Kind);
    w.Zeros(4); // the list link means nothing outside memory
    w.U8(a.FontStyle);
    w.I32(a.Colour);
    w.I32(a.FontHeight);
    w.U8(a.FontCharset);
}

bool KnownVersion(int32_t v) {
    switch (v) {
    case 16:
    case 20:
    case -16:
    case -20:
    case 99:
    case -99:
        return true;
    default:
        return false;
    }
}

// The header: the counts and settings, checked. n is the object count.
ModelFileProblem ParseHeader(LeReader& r, ModelFileContents& out, int32_t& n, ModelFileVersionRule accept) {
    out.Version = r.I32();
    if (!(accept ? accept : KnownVersion)(out.Version)) return {ModelFileFault::UnknownVersion, 0};
    out.SpareCounter = r.I32();
    out.SchemeCount = r.I32();
    n = r.I32();
    out.RegisterCount = std::max(0, r.I32());
    out.GroupCount = r.I32();
    out.Language = r.I32();
    out.Units.ForceUnit = r.I32();
    out.Units.LengthUnit = r.I32();
    out.Units.TimeUnit = r.I32();
    out.Units.Model3D = r.I32() != 0 ? 1 : 0;
    out.Units.GeneralUnits = out.Units.ForceUnit == 4 && out.Units.LengthUnit == 3;
    r.Skip(8);
    out.ExtentMin = ReadPoint(r);
    out.ExtentMax = ReadPoint(r);
    out.FittedScale = r.F32();
    const float precision = r.F32();
    // A precision of (almost) nothing would merge nothing and divide by zero.
    out.MergePrecision = std::fabs(precision) >= 1e-6f ? precision : 0.001f;
    out.MaxElementSize = r.F32();
    out.EyeOffsetZ = r.F32();
    out.SymbolScale = r.F32();
    r.Skip(12);

    // Groups 1..255 are named in the register's group-name slots; a larger
    // count cannot come from this program and would name slots that do not exist.
    if (n < 0 || out.SchemeCount < 0 || out.GroupCount < 0 || out.GroupCount > RegisterSize - 1 ||
        out.RegisterCount > RegisterSize || out.Language < 0 || out.Language > 1 || out.Units.ForceUnit < 0 ||
        out.Units.ForceUnit > MaxForceUnit || out.Units.LengthUnit < 0 ||
        out.Units.LengthUnit > MaxLengthUnit || out.Units.TimeUnit < 0 || out.Units.TimeUnit > MaxTimeUnit)
        return {ModelFileFault::BadHeader, 0};
    // Every number a model is drawn and computed with is finite.
    const float numbers[] = {out.FittedScale, precision, out.MaxElementSize, out.EyeOffsetZ, out.SymbolScale};
    if (!Finite(out.ExtentMin) || !Finite(out.ExtentMax) ||
        !std::all_of(std::begin(numbers), std::end(numbers), [](float v) { return std::isfinite(v); }))
        return {ModelFileFault::BadHeader, 0};
    return {};
}

// Where the description block's size stands in a file of n objects.
constexpr uint64_t DescriptionSizeOffset(int32_t n) {
    return uint64_t(ModelFileHeaderSize) + uint64_t(RegisterSize) * RegisterRecordSize +
           uint64_t(n) * ObjectRecordSize;
}

// The description block: L bytes of UTF-16LE characters, ended by one 0
// character, as the writer makes it (L = 2 x (characters + 1)); a block
// without a 0 character is read to its end.
ModelFileProblem ParseDescription(LeReader& r, ModelFileContents& out) {
    const int32_t length = r.I32();
    const ModelFileProblem bad{ModelFileFault::BadDescription, 0};
    out.HasDescription = length >= 1;
    out.Description.clear();
    if (length < 0 || length % 2 != 0 || uint64_t(length) > r.Remaining()) return bad;
    const uint8_t* bytes = r.Take(size_t(length));
    const int chars = length / 2;
    out.Description.reserve(chars);
    for (int i = 0; i < chars; ++i) {
        const char16_t c = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (c == 0) {
            // Characters after the end would be lost by the next save.
            if (i != chars - 1) return bad;
            break;
        }
        out.Description.append(QChar(c));
    }
    return {};
}

ModelFileProblem Parse(LeReader& r, ModelFileContents& out, ModelFileVersionRule accept) {
    int32_t n = 0;
    if (const ModelFileProblem p = ParseHeader(r, out, n, accept)) return p;
    // The register, the objects and the description size must all be there
    // before anything is allocated for them.
    if (DescriptionSizeOffset(n) + 4 > r.Size()) return {ModelFileFault::Truncated, 0};

    for (int i = 0; i < RegisterSize; ++i)
        if (!ReadRegisterEntry(r, out.Register[size_t(i)])) return {ModelFileFault::BadRegister, i + 1};

    // Records already in out (those of a model read before) are filled
    // again; only the rest are made.
    if (out.Objects.size() > size_t(n)) out.Objects.resize(size_t(n));
    out.Objects.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        if (size_t(i) < out.Objects.size())
            *out.Objects[size_t(i)] = ModelObject();
        else
            out.Objects.push_back(std::make_unique<ModelObject>());
        if (!ReadObject(r.Take(ObjectRecordSize), *out.Objects[size_t(i)]))
            return {ModelFileFault::BadObject, i + 1};
    }
    if (const ReferenceProblem p = CheckObjectReferences(out.Objects)) {
        switch (p.Fault) {
        case ReferenceFault::LineTooLong:
            return {ModelFileFault::LineTooLong, p.Object};
        case ReferenceFault::DegenerateLine:
            return {ModelFileFault::DegenerateLine, p.Object};
        case ReferenceFault::DegenerateSolid:
            return {ModelFileFault::DegenerateSolid, p.Object};
        default:
            return {ModelFileFault::BadReference, p.Object};
        }
    }

    if (const ModelFileProblem p = ParseDescription(r, out)) return p;

    out.Annotations.clear();
    out.CutAnnotation = false;
    if (out.CarriesAnnotations()) {
        // Reading ends at the end of the file or at a record without any
        // reference, which must then be the last. The records stand in the
        // file as the list holds them, newest first, and are kept in that
        // order (files of earlier versions were written the same way), so
        // saving and opening never turns the list round.
        while (r.Remaining() >= size_t(AnnotationRecordSize)) {
            ViewAnnotation a;
            if (!ReadAnnotation(r, a))
                return {ModelFileFault::BadAnnotation, int(out.Annotations.size()) + 1};
            if (a.Item1 == 0 && a.Item2 == 0) {
                if (!r.AtEnd()) return {ModelFileFault::Unaccounted, 0};
                break;
            }
            if (out.Annotations.size() >= size_t(MaxAnnotations)) return {ModelFileFault::Unaccounted, 0};
            out.Annotations.push_back(std::move(a));
        }
        // A record the file cuts short is dropped, and the reader says so.
        out.CutAnnotation = !r.AtEnd();
    } else if (!r.AtEnd()) {
        return {ModelFileFault::Unaccounted, 0};
    }
    return {};
}

} // namespace

ModelFileProblem ParseModelFile(const QByteArray& data, ModelFileContents& out, ModelFileVersionRule accept) {
    LeReader r(data);
    try {
        return Parse(r, out, accept);
    } catch (const BinaryReadError&) {
        return {ModelFileFault::Truncated, 0};
    }
}

ModelFileProblem ReadModelFileBytes(const QString& path, QByteArray& out, ModelFileVersionRule accept) {
    using platform::FileFault;
    auto refused = [](FileFault f) { return ModelFileProblem{ModelFileFault::CannotOpen, 0, f}; };
    platform::InputFile file;
    if (const FileFault f = file.Open(path); f != FileFault::None) return refused(f);
    const int64_t size = file.Size();
    if (size >= ModelFileHeaderSize) {
        // The header's counts and the description's size say how long the
        // file may be at most; nothing more is read before that holds.
        uint8_t head[ModelFileHeaderSize];
        if (const FileFault f = file.ReadAt(0, head, ModelFileHeaderSize); f != FileFault::None)
            return refused(f);
        LeReader r(head, sizeof head);
        auto header = std::make_unique<ModelFileContents>();
        int32_t n = 0;
        if (const ModelFileProblem p = ParseHeader(r, *header, n, accept)) return p;
        const uint64_t at = DescriptionSizeOffset(n);
        if (at + 4 <= uint64_t(size)) {
            uint8_t length[4];
            if (const FileFault f = file.ReadAt(int64_t(at), length, 4); f != FileFault::None)
                return refused(f);
            const uint64_t annotations =
                header->CarriesAnnotations() ? uint64_t(MaxAnnotations + 1) * AnnotationRecordSize : 0;
            if (uint64_t(size) > at + 4 + uint64_t(std::max(0, LoadI32(length))) + annotations)
                return {ModelFileFault::Unaccounted, 0};
        }
    }
    // The bytes, the objects made of them and the first undo snapshot of
    // them must all fit.
    const int64_t available = platform::AvailableMemoryBytes();
    if (available >= 0 && size > available / 3) return refused(FileFault::NotEnoughMemory);
    if (const FileFault f = file.ReadAll(out); f != FileFault::None) return refused(f);
    return {};
}

namespace {

// Where the header keeps the language: after the version and five counts;
// the units follow it: force, length, time and the 2D/3D word.
constexpr qsizetype LanguageOffset = 6 * 4;
constexpr qsizetype LanguageAndUnitsSize = 5 * 4;

// The header's words of the language and the units.
void WriteLanguageAndUnits(LeWriter& w, const ModelStore& s, int32_t language) {
    w.I32(language);
    w.I32(s.Units.ForceUnit);
    w.I32(s.Units.LengthUnit);
    w.I32(s.Units.TimeUnit);
    w.I32(s.Units.Model3D ? 1 : 0);
}

// The parts of a model file of version -20 handed to put one at a time,
// laid out in one buffer reused throughout, so that saving a large model
// needs no second copy of it in memory. The header names `language`. While
// the store holds something made from the model (the mesh of a full run, the
// computed model of the results shown), the header, register and objects are
// those of the model the user built, set aside when that began; the
// description and the annotations are always the store's own, which those
// views leave to the user.
bool WriteModelParts(const ModelStore& s, const std::function<bool(const QByteArray&)>& put,
                     int32_t language) {
    if (!s.BuiltModelHead.isEmpty()) {
        QByteArray head = s.BuiltModelHead;
        if (head.size() < LanguageOffset + LanguageAndUnitsSize) return false;
        // The units are the user's too: neither a run nor the results change
        // them, but the compute command's question about a plane model
        // makes the model 3D while the mesh of its run is shown.
        QByteArray words;
        {
            LeWriter w(words);
            WriteLanguageAndUnits(w, s, language);
        }
        head.replace(LanguageOffset, LanguageAndUnitsSize, words);
        return put(head) && put(ModelFileTail(s));
    }
    constexpr int ObjectsPerBatch = 2048;
    QByteArray buffer;
    buffer.reserve(std::max<qsizetype>(qsizetype(ModelFileHeaderSize) + RegisterSize * RegisterRecordSize,
                                       qsizetype(ObjectsPerBatch) * ObjectRecordSize));
    auto part = [&](auto&& fill) {
        {
            LeWriter w(buffer);
            fill(w);
        } // the writer gives the buffer its size as it goes
        const bool ok = put(buffer);
        buffer.resize(0); // keeps the capacity for the next part
        return ok;
    };

    const int n = std::max(0, s.Header.N);
    const bool head = part([&](LeWriter& w) {
        w.I32(ModelFileVersion);
        w.I32(s.Header.SpareCounter);
        w.I32(s.Header.SchemeCount);
        w.I32(n);
        w.I32(s.Register.Count);
        w.I32(s.Counters.GroupCount);
        WriteLanguageAndUnits(w, s, language);
        w.I32(0);
        w.I32(0);
        WritePoint(w, s.Header.ExtentMin);
        WritePoint(w, s.Header.ExtentMax);
        w.F32(s.Header.FittedScale);
        w.F32(s.Settings.MergePrecision);
        w.F32(s.Settings.MaxElementSize);
        w.F32(s.Settings.EyeOffset.Z);
        w.F32(s.Results.SymbolScale);
        w.Zeros(12);
        for (int e = 1; e <= RegisterSize; ++e)
            WriteRegisterEntry(w, s.Register.Entry(e));
    });
    if (!head) return false;
    for (int first = 1; first <= n; first += ObjectsPerBatch) {
        const int last = std::min(n, first + ObjectsPerBatch - 1);
        const bool objects = part([&](LeWriter& w) {
            w.Reserve(size_t(last - first + 1) * ObjectRecordSize);
            for (int i = first; i <= last; ++i)
                WriteObject(w.Place(ObjectRecordSize), std::as_const(s).Obj(i));
        });
        if (!objects) return false;
    }
    return put(ModelFileTail(s));
}

} // namespace

QByteArray ModelFileTail(const ModelStore& s) {
    QByteArray tail;
    {
        LeWriter w(tail);
        const qsizetype chars = s.Description.size();
        if (chars == 0) {
            w.I32(0);
        } else {
            w.I32(int32_t(2 * (chars + 1)));
            for (QChar c : s.Description) {
                const char16_t u = c.unicode();
                w.U8(uint8_t(u & 0xFF));
                w.U8(uint8_t(u >> 8));
            }
            w.Zeros(2);
        }
        // A record without references would end the reading of the list
        // and lose every annotation after it: such a record is not written.
        for (const auto& a : s.Annotations)
            if (a.Item1 != 0 || a.Item2 != 0) WriteAnnotation(w, a);
    } // the writer gives the array its size
    return tail;
}

bool WriteModelFile(const ModelStore& s, const std::function<bool(const QByteArray&)>& put) {
    return WriteModelParts(s, put, s.Language);
}

QByteArray SerializeModel(const ModelStore& s) {
    QByteArray out;
    out.reserve(qsizetype(ModelFileHeaderSize) + qsizetype(RegisterSize) * RegisterRecordSize +
                qsizetype(std::max(0, s.Header.N)) * ObjectRecordSize + 4 + 2 * (s.Description.size() + 1) +
                qsizetype(s.Annotations.size()) * AnnotationRecordSize);
    WriteModelFile(s, [&](const QByteArray& part) {
        out.append(part);
        return true;
    });
    return out;
}

void HoldBuiltModel(ModelStore& s) {
    if (!s.BuiltModelHead.isEmpty()) return;
    QByteArray head;
    const QByteArray tail = ModelFileTail(s);
    WriteModelParts(
        s,
        [&](const QByteArray& part) {
            head.append(part);
            return true;
        },
        s.Language);
    head.chop(tail.size());
    s.BuiltModelHead = std::move(head);
}

void ReleaseBuiltModel(ModelStore& s) {
    s.BuiltModelHead = QByteArray();
}

QByteArray ModelFileDigest(const ModelStore& s) {
    // Left out: the language, the interface's whichever model is open; and
    // the view's record in the header (the extent of what is visible, the
    // fitted scale, the eye's distance, the symbols' scale), which every fit
    // of the view to its window sets again. Neither is a change of the model.
    constexpr qsizetype ExtentOffset = 13 * 4, ExtentEnd = ExtentOffset + 7 * 4;
    constexpr qsizetype EyeOffset = ExtentEnd + 2 * 4, EyeEnd = EyeOffset + 2 * 4;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    bool first = true;
    WriteModelParts(
        s,
        [&](const QByteArray& part) {
            if (first && part.size() >= EyeEnd) {
                QByteArray head = part;
                head.replace(LanguageOffset, 4, QByteArray(4, '\0'));
                head.replace(ExtentOffset, ExtentEnd - ExtentOffset,
                             QByteArray(ExtentEnd - ExtentOffset, '\0'));
                head.replace(EyeOffset, EyeEnd - EyeOffset, QByteArray(EyeEnd - EyeOffset, '\0'));
                hash.addData(head);
            } else {
                hash.addData(part);
            }
            first = false;
            return true;
        },
        0);
    return hash.result();
}

void MarkModelSaved(ModelStore& s) {
    s.SavedModelDigest = ModelFileDigest(s);
}

bool ModelDiffersFromSaved(const ModelStore& s) {
    return !s.SavedModelDigest.isEmpty() && ModelFileDigest(s) != s.SavedModelDigest;
}

void ApplyModelFile(ModelStore& s, ModelFileContents&& c) {
    s.Inicjuj();
    s.Header.SpareCounter = c.SpareCounter;
    s.Header.SchemeCount = c.SchemeCount;
    s.Register.Count = c.RegisterCount;
    s.Counters.GroupCount = c.GroupCount;
    s.Language = uint8_t(c.Language);
    s.Units = c.Units;
    s.Header.ExtentMin = c.ExtentMin;
    s.Header.ExtentMax = c.ExtentMax;
    s.Header.FittedScale = c.FittedScale;
    s.Header.Scale = c.FittedScale;
    s.Settings.SetMergePrecision(c.MergePrecision);
    s.Settings.MaxElementSize = c.MaxElementSize;
    s.Settings.EyeOffset.Z = c.EyeOffsetZ;
    s.Results.SymbolScale = 1.0f;
    for (int e = 1; e <= RegisterSize; ++e)
        s.Register.Entry(e) = std::move(c.Register[size_t(e - 1)]);
    const int n = int(c.Objects.size());
    for (const auto& o : c.Objects)
        IfMinMaxData(s.Header, s.Settings.MergePrecision, o->Point);
    s.ReplaceObjects(std::move(c.Objects));
    s.Header.N = n;
    // The capacity grows in whole steps, as if the objects were made one by one.
    s.Header.ObjectCapacity = (n + ObjectCapacityStep - 1) / ObjectCapacityStep * ObjectCapacityStep;
    s.Description = c.HasDescription ? std::move(c.Description) : QString();
    s.Annotations = std::move(c.Annotations);
    c.Objects.clear();
}

QString ModelFileMessage(const ModelFileProblem& p, const QString& path, int language) {
    const bool en = language == 1;
    const QString name = QStringLiteral("\"%1\"").arg(path);
    QString why;
    switch (p.Fault) {
    case ModelFileFault::None:
        return {};
    case ModelFileFault::CannotOpen:
        return platform::ReadFaultMessage(p.File, path, language) +
               (en ? QStringLiteral(" The model was not changed.")
                   : QStringLiteral(" Model nie został zmieniony."));
    case ModelFileFault::UnknownVersion:
        why = en ? QStringLiteral("it is not a model file of a version this program reads")
                 : QStringLiteral("nie jest plikiem modelu w wersji, którą program odczytuje");
        break;
    case ModelFileFault::Truncated:
        why = en ? QStringLiteral("it is shorter than its contents say")
                 : QStringLiteral("jest krótszy, niż wynika z jego zawartości");
        break;
    case ModelFileFault::BadHeader:
        why = en ? QStringLiteral("its header holds values out of range")
                 : QStringLiteral("jego nagłówek zawiera niedozwolone wartości");
        break;
    case ModelFileFault::BadRegister:
        why = en ? QStringLiteral("register entry %1 is damaged").arg(p.Record)
                 : QStringLiteral("wpis rejestru %1 jest uszkodzony").arg(p.Record);
        break;
    case ModelFileFault::BadObject:
        why = en ? QStringLiteral("object %1 is damaged").arg(p.Record)
                 : QStringLiteral("obiekt %1 jest uszkodzony").arg(p.Record);
        break;
    case ModelFileFault::BadReference:
        why =
            en ? QStringLiteral("object %1 refers to a missing object, to one of the wrong kind or to itself")
                     .arg(p.Record)
               : QStringLiteral(
                     "obiekt %1 odwołuje się do brakującego obiektu, obiektu złego rodzaju lub do siebie")
                     .arg(p.Record);
        break;
    case ModelFileFault::LineTooLong:
        why = en ? QStringLiteral("multiline %1 holds more points than a line can (%2 segments)")
                       .arg(p.Record)
                       .arg(MaxLineSegments)
                 : QStringLiteral("multilinia %1 ma więcej punktów, niż może mieć linia (%2 odcinków)")
                       .arg(p.Record)
                       .arg(MaxLineSegments);
        break;
    case ModelFileFault::DegenerateLine:
        why = en ? QStringLiteral("line %1 does not name two different points").arg(p.Record)
                 : QStringLiteral("linia %1 nie wskazuje dwóch różnych punktów").arg(p.Record);
        break;
    case ModelFileFault::DegenerateSolid:
        why = en ? QStringLiteral("solid %1 has one surface as two of its faces").arg(p.Record)
                 : QStringLiteral("bryła %1 ma tę samą powierzchnię jako dwie ściany").arg(p.Record);
        break;
    case ModelFileFault::BadDescription:
        why = en ? QStringLiteral("the model description is damaged")
                 : QStringLiteral("opis modelu jest uszkodzony");
        break;
    case ModelFileFault::Unaccounted:
        why = en ? QStringLiteral("it is longer than its contents")
                 : QStringLiteral("jest dłuższy niż jego zawartość");
        break;
    case ModelFileFault::BadAnnotation:
        why = en ? QStringLiteral("dimension or label %1 is damaged").arg(p.Record)
                 : QStringLiteral("wymiar lub etykieta %1 jest uszkodzona").arg(p.Record);
        break;
    }
    return en ? QStringLiteral("The file %1 cannot be read: %2. The model was not changed.").arg(name, why)
              : QStringLiteral("Nie można odczytać pliku %1: %2. Model nie został zmieniony.").arg(name, why);
}

QString CutAnnotationMessage(const QString& path, int language) {
    return language == 1
               ? QStringLiteral("The file \"%1\" was cut short: its last dimension or label was dropped.")
                     .arg(path)
               : QStringLiteral("Plik \"%1\" jest obcięty: pominięto jego ostatni wymiar lub etykietę.")
                     .arg(path);
}

QString OldVersionMessage(int language) {
    return language == 1 ? QStringLiteral("Data file for old version - changing to new version!!!")
                         : QStringLiteral("Plik dla sterszej wersji - nastapi zmiana formatu po zapisie!!!");
}

bool ReadRegisterRecord(LeReader& r, RegisterEntry& e) {
    return ReadRegisterEntry(r, e);
}
void WriteRegisterRecord(LeWriter& w, const RegisterEntry& e) {
    WriteRegisterEntry(w, e);
}
bool ReadObjectRecord(const uint8_t* p, ModelObject& o) {
    return ReadObject(p, o);
}
void WriteObjectRecord(uint8_t* p, const ModelObject& o) {
    WriteObject(p, o);
}

QString BakPath(const QString& path) {
    // Only the file name's own extension is replaced, never a dot of a folder.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > slash ? path.left(dot) : path;
    return stem + QStringLiteral(".bak");
}

bool HasModelExtension(const QString& path) {
    return path.endsWith(QStringLiteral(".klt"), Qt::CaseInsensitive);
}

} // namespace kelta
