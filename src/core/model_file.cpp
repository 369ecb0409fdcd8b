#include "core/model_file.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/binary_io.h"
#include "core/codepage.h"
#include "core/element_types.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"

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
    if (o.Kind > KindSolid || o.ElementType > ElementTypeCount) return false;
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

// Reads one annotation from the next (at most) 162 bytes. A record the file
// cuts short keeps what was read and zeros for the rest.
bool ReadAnnotation(LeReader& file, ViewAnnotation& a) {
    uint8_t buffer[AnnotationRecordSize] = {};
    const size_t n = std::min<size_t>(AnnotationRecordSize, file.Remaining());
    file.Bytes(buffer, n);
    LeReader r(buffer, sizeof buffer);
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
    return textOk;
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

ModelFileProblem Parse(LeReader& r, ModelFileContents& out) {
    out.Version = r.I32();
    if (!KnownVersion(out.Version)) return {ModelFileFault::UnknownVersion, 0};
    out.SpareCounter = r.I32();
    out.SchemeCount = r.I32();
    const int32_t n = r.I32();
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
    // The register, the objects and the description size must all be there
    // before anything is allocated for them.
    const uint64_t needed = uint64_t(RegisterSize) * RegisterRecordSize + uint64_t(n) * ObjectRecordSize + 4;
    if (needed > r.Remaining()) return {ModelFileFault::Truncated, 0};

    for (int i = 0; i < RegisterSize; ++i)
        if (!ReadRegisterEntry(r, out.Register[size_t(i)])) return {ModelFileFault::BadRegister, i + 1};

    out.Objects.clear();
    out.Objects.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        out.Objects.push_back(std::make_unique<ModelObject>());
        if (!ReadObject(r.Take(ObjectRecordSize), *out.Objects.back()))
            return {ModelFileFault::BadObject, i + 1};
    }

    const int32_t length = r.I32();
    out.HasDescription = length >= 1;
    out.Description.clear();
    if (out.HasDescription) {
        if (uint64_t(length) > r.Remaining()) return {ModelFileFault::BadDescription, 0};
        const uint8_t* bytes = r.Take(size_t(length));
        const int chars = length / 2;
        out.Description.reserve(chars);
        for (int i = 0; i < chars; ++i) {
            const char16_t c = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
            if (c == 0) break;
            out.Description.append(QChar(c));
        }
    }

    out.Annotations.clear();
    if (out.CarriesAnnotations()) {
        // Reading ends at the end of the file or at a record without any
        // reference; each record read goes in front of those before it.
        while (!r.AtEnd()) {
            ViewAnnotation a;
            if (!ReadAnnotation(r, a))
                return {ModelFileFault::BadAnnotation, int(out.Annotations.size()) + 1};
            if (a.Item1 == 0 && a.Item2 == 0) break;
            out.Annotations.push_back(std::move(a));
        }
        std::reverse(out.Annotations.begin(), out.Annotations.end());
    }
    return {};
}

} // namespace

ModelFileProblem ParseModelFile(const QByteArray& data, ModelFileContents& out) {
    LeReader r(data);
    try {
        return Parse(r, out);
    } catch (const BinaryReadError&) {
        return {ModelFileFault::Truncated, 0};
    }
}

bool WriteModelFile(const ModelStore& s, const std::function<bool(const QByteArray&)>& put) {
    // Laid out a part at a time in one buffer reused throughout, so that
    // saving a large model needs no second copy of it in memory.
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
        w.I32(s.Language);
        w.I32(s.Units.ForceUnit);
        w.I32(s.Units.LengthUnit);
        w.I32(s.Units.TimeUnit);
        w.I32(s.Units.Model3D ? 1 : 0);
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
                WriteObject(w.Place(ObjectRecordSize), s.Obj(i));
        });
        if (!objects) return false;
    }
    return part([&](LeWriter& w) {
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
        for (const auto& a : s.Annotations)
            WriteAnnotation(w, a);
    });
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
        return en ? QStringLiteral("Cannot open the file %1.").arg(name)
                  : QStringLiteral("Nie można otworzyć pliku %1.").arg(name);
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
    case ModelFileFault::BadDescription:
        why = en ? QStringLiteral("the model description is longer than the file")
                 : QStringLiteral("opis modelu jest dłuższy niż plik");
        break;
    case ModelFileFault::BadAnnotation:
        why = en ? QStringLiteral("dimension or label %1 is damaged").arg(p.Record)
                 : QStringLiteral("wymiar lub etykieta %1 jest uszkodzona").arg(p.Record);
        break;
    }
    return en ? QStringLiteral("The file %1 cannot be read: %2. The model was not changed.").arg(name, why)
              : QStringLiteral("Nie można odczytać pliku %1: %2. Model nie został zmieniony.").arg(name, why);
}

QString OldVersionMessage(int language) {
    return language == 1 ? QStringLiteral("Data file for old version - changing to new version!!!")
                         : QStringLiteral("Plik dla sterszej wersji - nastapi zmiana formatu po zapisie!!!");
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
