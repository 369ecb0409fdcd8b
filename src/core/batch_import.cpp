#include "core/batch_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/geometry_division.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/numbers.h"
#include "core/object_layout.h"
#include "platform/file_access.h"
#include "platform/program_launch.h"

namespace kelta {

namespace {

enum Text {
    TxtNoConverter,
    TxtCannotStart,
    TxtFolderNotWritable,
    TxtStaleStatus,
    TxtNoStatus,
    TxtBadStatus,
    TxtNoTextModel,
    TxtDamaged,
    TxtNumberExpected,
    TxtBadKind,
    TxtBadLength,
    TxtBadReference,
    TxtExtraData,
    TxtBadCounts,
    TxtBadLine,
    TxtOpenSurface,
    TxtOpenSolid,
};

// Polish and English, chosen by the current language.
const char* const Texts[][2] = {
    {"Nie znaleziono programu konwertera: %1", "The converter program was not found: %1"},
    {"Nie można uruchomić konwertera: %1", "The converter could not be started: %1"},
    {"Nie można zapisywać w folderze zbioru danych: %1", "The input file's folder is not writable: %1"},
    {"Nie można usunąć starego pliku statusu: %1", "The old status file could not be deleted: %1"},
    {"Konwerter nie zgłosił wyniku w ciągu %1 s.", "The converter gave no result within %1 s."},
    {"Uszkodzony plik statusu konwertera: %1", "The converter's status file is damaged: %1"},
    {"Nie można otworzyć modelu tekstowego: %1", "The text model could not be opened: %1"},
    {"Uszkodzony model tekstowy %1: %2", "The text model %1 is damaged: %2"},
    {"obiekt %1: brak liczby lub zła liczba", "object %1: a number is missing or wrong"},
    {"obiekt %1: nieznany rodzaj %2", "object %1: unknown kind %2"},
    {"obiekt %1: długość listy %2 poza zakresem 0..25", "object %1: list length %2 outside 0..25"},
    {"obiekt %1: odwołanie %2 do obiektu spoza modelu",
     "object %1: reference %2 to an object outside the model"},
    {"dane po ostatnim obiekcie", "data after the last object"},
    {"zła liczba obiektów w pierwszym wierszu", "wrong object counts in the first line"},
    {"obiekt %1: linia musi łączyć dwa różne punkty, łuk swój początek, koniec i środek, a multilinia "
     "dwie lub więcej linii w łańcuchu",
     "object %1: a line must join two different points, an arc its start, end and centre, and a multiline "
     "two or more lines in a chain"},
    {"obiekt %1: linie powierzchni nie tworzą zamkniętego obrysu",
     "object %1: the lines of the surface do not form a closed outline"},
    {"obiekt %1: powierzchnie bryły nie zamykają bryły",
     "object %1: the faces of the solid do not close a body"},
};

QString Tr(int language, Text t) {
    return QString::fromUtf8(Texts[t][language == 1 ? 1 : 0]);
}

// Numbers of a text model: separated by blanks and line breaks.
class Tokens {
  public:
    explicit Tokens(const QByteArray& text) : parts_(text.simplified().split(' ')) {
        if (parts_.size() == 1 && parts_[0].isEmpty()) parts_.clear();
    }
    bool AtEnd() const { return pos_ >= parts_.size(); }
    std::optional<int64_t> Int() {
        if (AtEnd()) return std::nullopt;
        bool ok = false;
        const qlonglong v = parts_[pos_++].toLongLong(&ok);
        if (!ok) return std::nullopt;
        return int64_t(v);
    }
    std::optional<double> Real() {
        if (AtEnd()) return std::nullopt;
        const auto v = num::ParsePoint(QString::fromLatin1(parts_[pos_++]));
        if (!v || !(std::fabs(*v) <= MaxModelCoordinate)) return std::nullopt;
        return v;
    }

  private:
    QList<QByteArray> parts_;
    qsizetype pos_ = 0;
};

bool Exists(const QString& path) {
    return QFileInfo::exists(path);
}

// Waits until the file exists and can be opened for reading: None then, the
// fault after the time limit, or as soon as the converter has ended without
// making it. A path that is there but no regular file of its own (a pipe
// would hold the window; the converter writes no link, and one planted in
// the batch file's folder may name any file) or too large is refused at once.
platform::FileFault WaitForFile(const QString& path, int64_t maxSize, int timeoutMs,
                                ConverterRunner* runner) {
    using platform::FileFault;
    const qint64 end = platform::MonotonicMs() + std::max(timeoutMs, 0);
    for (;;) {
        platform::InputFile f;
        FileFault fault = f.Open(path, maxSize, platform::Links::Refused);
        if (fault == FileFault::None) return fault;
        if (fault == FileFault::NotRegularFile || fault == FileFault::Link || fault == FileFault::TooLarge ||
            fault == FileFault::NotEnoughMemory)
            return fault;
        if (platform::MonotonicMs() >= end) return fault;
        if (runner && !runner->Running()) {
            // A last look: the file may have appeared as the converter ended.
            platform::InputFile g;
            return g.Open(path, maxSize, platform::Links::Refused);
        }
        platform::SleepMs(20);
    }
}

// The status file holds a code and a line of text.
constexpr int64_t MaxStatusBytes = 64 * 1024;
// The text model holds at most what a model file can: a few hundred bytes
// of numbers per object.
constexpr int64_t MaxTextModelBytes = int64_t(1) << 32;

class ProgramRunner : public ConverterRunner {
  public:
    bool Start(const QString& program, const QStringList& arguments, const QString& workingFolder,
               const std::vector<std::pair<QString, QString>>& environment, QString* error) override {
        return program_.Start(program, arguments, workingFolder, environment, error);
    }
    bool Running() override { return program_.Running(); }
    void Stop() override { program_.Stop(); }

  private:
    platform::StartedProgram program_;
};

} // namespace

QString ConverterPath(const QString& programFolder) {
#ifdef Q_OS_WIN
    return QDir(programFolder).filePath(QStringLiteral("Modul-1.exe"));
#else
    return QDir(programFolder).filePath(QStringLiteral("Modul-1"));
#endif
}

QString ConverterInputName(const QString& batchPath) {
    const QFileInfo fi(batchPath);
    // The last extension only, as "a.b.dan" -> "a.b.ZIV".
    QString name = fi.fileName();
    const qsizetype dot = name.lastIndexOf('.');
    if (dot > 0) name.truncate(dot);
    return QDir(fi.absolutePath()).filePath(name + QStringLiteral(".ZIV"));
}

QStringList ConverterArguments(const QString& batchPath) {
    return {QStringLiteral("-g"), QStringLiteral("-m"), TextModelName, ConverterInputName(batchPath)};
}

bool LooksLikeText(const QByteArray& bytes) {
    for (char c : bytes) {
        const auto b = uint8_t(c);
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F) return false;
    }
    return true;
}

namespace {

// Completes the objects as the entry windows make them, lines first, then
// surfaces from their lines and solids from their faces (a reference may name
// a later object). Returns the number of the first object that does not fit,
// with the text saying why, or 0.
int64_t LayOutObjects(TextModel& m, Text* why) {
    auto& objects = m.Objects;
    auto kindOf = [&](int32_t r) { return objects[size_t(r - 1)].Kind; };
    auto refuse = [&](Text t, size_t i) {
        *why = t;
        return int64_t(i + 1);
    };
    auto allOfKind = [&](const std::vector<int32_t>& refs, uint8_t kind) {
        return std::all_of(refs.begin(), refs.end(), [&](int32_t r) { return kindOf(r) == kind; });
    };
    // Straight lines (two points) and arcs (start, end, centre) first; a
    // multiline names its member lines, which must be laid out before it.
    for (size_t i = 0; i < objects.size(); ++i) {
        TextModel::Object& o = objects[i];
        if (o.Kind != KindLine || !allOfKind(o.Refs, KindPoint)) continue;
        const auto& r = o.Refs;
        const bool ok = (r.size() == 2 && r[0] != r[1]) ||
                        (r.size() == 3 && r[0] != r[1] && r[0] != r[2] && r[1] != r[2]);
        if (!ok) return refuse(TxtBadLine, i);
        o.Lists[0] = o.Refs;
        o.Lists[1] = {int32_t(i + 1)};
    }
    // The end points of a laid-out line: an arc's end is its second point.
    auto endsOf = [&](const TextModel::Object& l) -> std::array<int32_t, 2> {
        const auto& pts = l.Lists[0];
        return l.Lists[1].size() > 1 ? std::array<int32_t, 2>{pts.front(), pts.back()}
                                     : std::array<int32_t, 2>{pts[0], pts[1]};
    };
    for (size_t i = 0; i < objects.size(); ++i) {
        TextModel::Object& o = objects[i];
        if (o.Kind != KindLine || !o.Lists[0].empty()) continue;
        if (o.Refs.size() < 2 || !allOfKind(o.Refs, KindLine)) return refuse(TxtBadLine, i);
        // Members chained by their shared end points, each taken forwards or
        // backwards; the multiline's points are the joints, ends included.
        std::vector<std::array<int32_t, 2>> ends;
        for (int32_t m : o.Refs) {
            const TextModel::Object& l = objects[size_t(m - 1)];
            if (l.Lists[1].size() != 1) return refuse(TxtBadLine, i); // a member is a simple line
            ends.push_back(endsOf(l));
        }
        const auto& second = ends[1];
        const bool firstForward = ends[0][1] == second[0] || ends[0][1] == second[1];
        if (!firstForward && ends[0][0] != second[0] && ends[0][0] != second[1]) return refuse(TxtBadLine, i);
        std::vector<int32_t> chain = firstForward ? std::vector<int32_t>{ends[0][0], ends[0][1]}
                                                  : std::vector<int32_t>{ends[0][1], ends[0][0]};
        for (size_t k = 1; k < ends.size(); ++k) {
            if (ends[k][0] == chain.back())
                chain.push_back(ends[k][1]);
            else if (ends[k][1] == chain.back())
                chain.push_back(ends[k][0]);
            else
                return refuse(TxtBadLine, i);
        }
        if (chain.size() > size_t(ObjectListSize)) return refuse(TxtBadLine, i);
        o.Lists[0] = chain;
        o.Lists[1] = o.Refs;
    }
    std::vector<std::optional<SurfaceParts>> surfaces(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        TextModel::Object& o = objects[i];
        if (o.Kind != KindSurface) continue;
        std::vector<std::array<int32_t, 2>> ends;
        for (int32_t r : o.Refs) {
            const TextModel::Object& l = objects[size_t(r - 1)];
            if (l.Kind != KindLine) return refuse(TxtOpenSurface, i);
            ends.push_back(endsOf(l));
        }
        surfaces[i] = LayOutSurface(o.Refs, ends);
        if (!surfaces[i]) return refuse(TxtOpenSurface, i);
        o.Lists[0] = surfaces[i]->Corners;
        o.Lists[1] = surfaces[i]->Sides;
        o.Lists[2] = {int32_t(i + 1)};
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        TextModel::Object& o = objects[i];
        if (o.Kind != KindSolid) continue;
        const auto face = [&](int32_t f) -> const SurfaceParts* {
            const auto& p = surfaces[size_t(f - 1)];
            return p ? &*p : nullptr;
        };
        const auto position = [&](int32_t p) { return objects[size_t(p - 1)].Point; };
        const auto parts = LayOutSolid(o.Refs, face, position);
        if (!parts) return refuse(TxtOpenSolid, i);
        o.Lists = {parts->Points, parts->Lines, parts->Faces, {int32_t(i + 1)}};
    }
    return 0;
}

} // namespace

std::optional<TextModel> ParseTextModel(const QByteArray& text, int language, QString* error) {
    auto fail = [&](const QString& why) -> std::optional<TextModel> {
        if (error) *error = why;
        return std::nullopt;
    };
    Tokens in(text);
    const auto a = in.Int(), b = in.Int();
    if (!a || !b || *a < 0 || *b < 0 || *a + *b > std::numeric_limits<int32_t>::max())
        return fail(Tr(language, TxtBadCounts));
    TextModel m;
    m.A = int32_t(*a);
    m.B = int32_t(*b);
    const int64_t total = *a + *b;
    for (int64_t i = 1; i <= total; ++i) {
        const QString number = QString::number(i);
        const auto k = in.Int();
        const auto n = in.Int();
        if (!k || !n) return fail(Tr(language, TxtNumberExpected).arg(number));
        if (*k < 1 || *k > 4) return fail(Tr(language, TxtBadKind).arg(number).arg(*k));
        if (*n < 0 || *n > ObjectListSize) return fail(Tr(language, TxtBadLength).arg(number).arg(*n));
        TextModel::Object o;
        o.Kind = uint8_t(*k);
        o.Length = uint8_t(*n);
        if (o.Kind != KindPoint) {
            for (int j = 0; j < *n; ++j) {
                const auto r = in.Int();
                if (!r) return fail(Tr(language, TxtNumberExpected).arg(number));
                if (*r < 1 || *r > total) return fail(Tr(language, TxtBadReference).arg(number).arg(*r));
                o.Refs.push_back(int32_t(*r));
            }
        }
        const auto x = in.Real(), y = in.Real(), z = in.Real();
        if (!x || !y || !z) return fail(Tr(language, TxtNumberExpected).arg(number));
        o.Point = TPoint3D(float(*x), float(*y), float(*z));
        m.Objects.push_back(std::move(o));
    }
    if (!in.AtEnd()) return fail(Tr(language, TxtExtraData));
    Text why = TxtDamaged;
    if (const int64_t bad = LayOutObjects(m, &why)) return fail(Tr(language, why).arg(bad));
    return m;
}

void ApplyTextModel(ModelStore& store, const TextModel& model, double drawingDiagonal) {
    // The register, the groups and the undo history belong to the user's work
    // and stay. The objects are replaced whole: fresh records, so nothing of
    // the old model (its sections and materials included) survives in them.
    // The old mesh goes as the reset drops it, so it is never shown as this
    // model's mesh.
    store.ResultsLoaded = 0;
    store.FullMeshRunMade = false;
    store.MeshErrorFlag = -1;
    store.ClearMesh();
    store.Settings.MeshView = 0;
    store.Settings.ModelView = 1;
    ModelHeader& h = store.Header;
    h.ExtentMin = TPoint3D(1e20f, 1e20f, 1e20f);
    h.ExtentMax = TPoint3D(-1e20f, -1e20f, -1e20f);
    h.SpareCounter = model.A;
    h.SchemeCount = model.B;
    std::vector<std::unique_ptr<ModelObject>> records;
    records.reserve(model.Objects.size());
    for (const TextModel::Object& src : model.Objects) {
        auto o = std::make_unique<ModelObject>();
        o->Groups = SetofByte{0};
        o->ElementType = 0;
        o->Kind = src.Kind;
        o->Len(1) = src.Length;
        o->Point = src.Point;
        for (int l = 0; l < 4; ++l) {
            if (src.Kind == KindPoint) break;
            o->ListLength[size_t(l)] = uint8_t(src.Lists[size_t(l)].size());
            std::copy(src.Lists[size_t(l)].begin(), src.Lists[size_t(l)].end(), o->Lists[size_t(l)].begin());
        }
        if (src.Kind == KindLine) o->Divisions = 1;
        records.push_back(std::move(o));
        if (src.Kind == KindPoint) {
            // Only points widen the extent, with the merge margin as for any
            // point added; a centre does not.
            IfMinMaxData(h, store.Settings.MergePrecision, src.Point);
        }
    }
    h.N = int32_t(records.size());
    while (h.N > h.ObjectCapacity)
        h.ObjectCapacity += ObjectCapacityStep;
    store.ReplaceObjects(std::move(records));
    // Divisions and centres as the entry windows give them: the automatic
    // division where the model allows it, and the centres of lines before
    // those of surfaces (made from their lines' centres) and of solids (from
    // their faces' centres).
    for (const int kind : {KindLine, KindSurface, KindSolid})
        for (int i = 1; i <= h.N; ++i) {
            ModelObject& o = store.Obj(i);
            if (o.Kind != kind) continue;
            if (kind == KindLine) {
                LineDivision(store, i);
                o.Point = SrodekMultiLinii(store, i);
            } else {
                o.Point = kind == KindSurface ? SurfaceCentre(store, i) : SolidCentre(store, i);
            }
        }
    // The model is plane (2D) when its points lie in one plane parallel to
    // XY, the plane a 2D model computes in; otherwise a 2D model would hold
    // whatever leaves that plane, so it is 3D.
    bool flat = true, first = true;
    float planeZ = 0;
    for (const TextModel::Object& src : model.Objects) {
        if (src.Kind != KindPoint) continue;
        if (first) planeZ = src.Point.Z, first = false;
        flat = flat && std::fabs(double(src.Point.Z) - planeZ) <= store.Settings.MergePrecision;
    }
    if (!first) store.Units.Model3D = flat ? 0 : 1;
    const double dx = double(h.ExtentMax.X) - h.ExtentMin.X;
    const double dy = double(h.ExtentMax.Y) - h.ExtentMin.Y;
    const double dz = double(h.ExtentMax.Z) - h.ExtentMin.Z;
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    h.FittedScale = d <= 1e-6 ? 1.0f : float(0.8 * drawingDiagonal / d);
    h.Scale = h.FittedScale;
}

std::unique_ptr<ConverterRunner> MakeProgramRunner() {
    return std::make_unique<ProgramRunner>();
}

BatchImportResult ImportBatchFile(ModelStore& store, const QString& batchPath,
                                  const BatchImportOptions& options, ConverterRunner& runner) {
    const int lang = options.Language;
    BatchImportResult r;
    r.InputName = ConverterInputName(batchPath);
    const QString folder = QFileInfo(batchPath).absolutePath();
    const QString statusPath = QDir(folder).filePath(StatusFileName);
    r.TextModelPath = QDir(folder).filePath(TextModelName);
    // showOutput: the converter ran and its output, when it is text there to
    // read, is worth showing.
    auto fail = [&](const QString& message, bool showOutput = false) {
        r.Ok = false;
        r.Message = message;
        r.ShowOutput = false;
        platform::InputFile out;
        if (showOutput && out.Open(r.TextModelPath, platform::AnySize, platform::Links::Refused) ==
                              platform::FileFault::None) {
            QByteArray head(int(std::min<int64_t>(out.Size(), 1 << 20)), '\0');
            r.ShowOutput =
                out.ReadAt(0, head.data(), head.size()) == platform::FileFault::None && LooksLikeText(head);
        }
        return r;
    };
    // A path that names no regular file is refused before the converter runs.
    {
        platform::InputFile batch;
        const platform::FileFault fault = batch.Open(batchPath);
        if (fault != platform::FileFault::None)
            return fail(platform::ReadFaultMessage(fault, batchPath, lang));
    }

    const QString converter = ConverterPath(options.ProgramFolder);
    if (!QFileInfo(converter).isExecutable()) return fail(Tr(lang, TxtNoConverter).arg(converter));
    if (!QFileInfo(folder).isWritable()) return fail(Tr(lang, TxtFolderNotWritable).arg(folder));
    // A status file left by an earlier run would be read as this run's answer.
    if (Exists(statusPath) && !QFile::remove(statusPath))
        return fail(Tr(lang, TxtStaleStatus).arg(statusPath));

    QString why;
    const std::vector<std::pair<QString, QString>> env{
        {QStringLiteral("KELTA_LANGUAGE"), QString::number(lang)}};
    if (!runner.Start(converter, ConverterArguments(batchPath), folder, env, &why))
        return fail(Tr(lang, TxtCannotStart).arg(why));

    const platform::FileFault statusFault =
        WaitForFile(statusPath, MaxStatusBytes, options.TimeoutMs, &runner);
    if (statusFault == platform::FileFault::Missing) {
        runner.Stop();
        // A converter that gave no answer failed like any other: what it
        // wrote is shown for reading.
        return fail(Tr(lang, TxtNoStatus).arg(options.TimeoutMs / 1000.0), true);
    }
    if (statusFault != platform::FileFault::None) {
        runner.Stop();
        return fail(platform::ReadFaultMessage(statusFault, statusPath, lang));
    }
    QByteArray statusBytes;
    const platform::FileFault statusRead =
        platform::ReadWholeFile(statusPath, MaxStatusBytes, statusBytes, platform::Links::Refused);
    QFile::remove(statusPath);
    if (statusRead != platform::FileFault::None)
        return fail(platform::ReadFaultMessage(statusRead, statusPath, lang));
    const QList<QByteArray> lines = statusBytes.split('\n');
    const auto code = num::ParseInt(QString::fromUtf8(lines.value(0)).trimmed());
    const QString message = QString::fromUtf8(lines.value(1)).trimmed();
    if (!code || *code < std::numeric_limits<int32_t>::min() || *code > std::numeric_limits<int32_t>::max())
        return fail(Tr(lang, TxtBadStatus).arg(statusPath));
    store.MeshErrorFlag = int32_t(*code);
    if (*code != -1) return fail(message, true);

    const platform::FileFault textFault =
        WaitForFile(r.TextModelPath, MaxTextModelBytes, options.TimeoutMs, nullptr);
    if (textFault == platform::FileFault::Missing) return fail(Tr(lang, TxtNoTextModel).arg(r.TextModelPath));
    QByteArray bytes;
    const platform::FileFault textRead =
        textFault != platform::FileFault::None
            ? textFault
            : platform::ReadWholeFile(r.TextModelPath, MaxTextModelBytes, bytes, platform::Links::Refused);
    if (textRead != platform::FileFault::None)
        return fail(platform::ReadFaultMessage(textRead, r.TextModelPath, lang));
    if (!LooksLikeText(bytes)) return fail(Tr(lang, TxtDamaged).arg(r.TextModelPath, QString()));
    const auto model = ParseTextModel(bytes, lang, &why);
    if (!model) return fail(Tr(lang, TxtDamaged).arg(r.TextModelPath, why), true);

    ApplyTextModel(store, *model, options.DrawingDiagonal);
    r.Ok = true;
    r.Message = message;
    r.ShowOutput = false;
    return r;
}

} // namespace kelta
