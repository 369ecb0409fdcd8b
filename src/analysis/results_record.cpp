/*
 * Decides whether the results on disk belong to the model as it is, by way of a small text record
 * beside the model. The record holds three pairs of run id and content digest: for the last run
 * started, the last text output and the last converted results. Each stage copies its pair from
 * the stage before, so the calls must come in the order run started, output written, results
 * written. The standing is then found by comparing the pairs with one another and with a digest of
 * the present model, and is turned into the text shown to the user. Nothing is kept in memory
 * between calls.
 */
#include "analysis/results_record.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>
#include <cctype>

#include "core/binary_io.h"
#include "core/editor_services.h"
#include "core/file_names.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "platform/file_access.h"

namespace kelta {

namespace {

// The length goes before the bytes so that neighbouring texts cannot run together: "ab", "c" and
// "a", "bc" would otherwise give the same digest.
void AddText(LeWriter& w, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    w.I32(int32_t(bytes.size()));
    w.Bytes(bytes.constData(), size_t(bytes.size()));
}

// The entry's number is part of the bytes, so an entry moved to another place in the register
// changes the digest although its content is the same.
void AddEntry(LeWriter& w, int n, const RegisterEntry& e) {
    w.I32(n);
    w.U8(e.Group);
    w.U8(e.Kind);
    w.U8(e.Reserved);
    for (const QString& cell : e.Cells)
        AddText(w, cell);
}

void AddObject(LeWriter& w, int i, const ModelObject& o) {
    w.I32(i);
    w.U8(o.Kind);
    if (o.Kind == 0) return; // a deleted object holds nothing that counts
    for (int l = 1; l <= 4; ++l) {
        // Only the references in use count; what lies in a list beyond its length does not change
        // the digest. The count is capped at the list's size so that the loop stays inside it, and
        // written first to keep the four lists apart.
        const int used = std::min<int>(o.Len(l), ObjectListSize);
        w.U8(uint8_t(used));
        for (int k = 1; k <= used; ++k)
            w.I32(o.Ref(l, k));
    }
    w.F32(o.Point.X);
    w.F32(o.Point.Y);
    w.F32(o.Point.Z);
    w.Bytes(o.Registers.Bytes().data(), o.Registers.Bytes().size());
    w.U8(o.ElementType);
    w.I16(o.Divisions);
    w.U8(o.Section);
    w.U8(o.Material);
}

// The first word of each line in the record. ReadResultsRecord skips lines with other words, so
// records already on disk would lose their content if these were changed.
const QByteArray RunKey = QByteArrayLiteral("run");
const QByteArray OutputKey = QByteArrayLiteral("output");
const QByteArray ResultsKey = QByteArrayLiteral("results");

// Replaces the whole record, leaving out the line of a stage that has no id. With 36-character
// ids, 64-character digests and a one-digit kind, the three lines take 108 + 109 + 110 = 327
// bytes, well under the 4096 the reader accepts.
bool WriteRecord(const QString& modelPath, const ResultsRecord& r) {
    QByteArray text;
    if (!r.RunId.isEmpty())
        text += RunKey + ' ' + r.RunId + ' ' + r.RunDigest + ' ' + QByteArray::number(r.RunKind) + '\n';
    if (!r.OutputId.isEmpty()) text += OutputKey + ' ' + r.OutputId + ' ' + r.OutputDigest + '\n';
    if (!r.ResultsId.isEmpty()) text += ResultsKey + ' ' + r.ResultsId + ' ' + r.ResultsDigest + '\n';
    // Beside the model, under a name the user never chose: a link planted
    // there (the folder may be shared) is replaced, not followed.
    return platform::WriteWholeFile(ResultsRecordPath(modelPath), text, false, platform::Links::Refused) ==
           platform::FileFault::None;
}

// A field as the record writes it: letters, digits and the id's dashes only.
bool Plain(const QByteArray& field) {
    // The limit of 64 is just enough for a SHA-256 digest in hex; an id without braces has 36
    // characters.
    if (field.isEmpty() || field.size() > 64) return false;
    // The cast is needed because isalnum is undefined for negative values, which a char outside
    // ASCII can have.
    for (char c : field)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return false;
    return true;
}

} // namespace

namespace {

// The order and width of the fields written here are part of the digest. Any change to them makes
// the digests in existing records differ, and the results of unchanged models would then be
// reported as those of an earlier state.
QByteArray ContentDigest(const ModelStore& s) {
    QByteArray bytes;
    {
        LeWriter w(bytes);
        w.I32(s.Units.ForceUnit);
        w.I32(s.Units.LengthUnit);
        w.I32(s.Units.TimeUnit);
        w.U8(s.Units.Model3D ? 1 : 0);
        w.F32(s.Settings.MergePrecision);
        w.F32(s.Settings.MaxElementSize);
        // Entries are numbered from 1. Empty ones are skipped, which loses nothing, since each
        // entry written carries its number.
        for (int n = 1; n <= RegisterSize; ++n) {
            const RegisterEntry& e = s.Register.Entry(n);
            if (e.Group != 0 || e.Kind != 0) AddEntry(w, n, e);
        }
        const int objects = std::max(0, s.Header.N);
        w.I32(objects);
        for (int i = 1; i <= objects; ++i)
            if (s.HasObjectRecord(i)) AddObject(w, i, s.Obj(i));
    }
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

} // namespace

QByteArray ModelContentDigest(const ModelStore& s) {
    // While the mesh of a full run or the results are shown, the store holds
    // what they made of the model (the run's gravity attachments and copied
    // loads): the model computed is the one built, set aside meanwhile.
    if (!s.BuiltModelHead.isEmpty()) {
        ModelFileContents contents;
        // ParseModelFile returns something true on failure, so the negated call is the success
        // case. The model goes through a second store, and the one on screen is not touched. If
        // parsing fails, the digest is taken from the store as shown.
        if (!ParseModelFile(SerializeModel(s), contents)) {
            ModelStore built;
            ApplyModelFile(built, std::move(contents));
            return ContentDigest(built);
        }
    }
    return ContentDigest(s);
}

QString ResultsRecordPath(const QString& modelPath) {
    const QString wanted = ReplaceExtension(modelPath, QStringLiteral(".SUM"));
    const QString found = FindWithExtensionCase(wanted);
    return found.isEmpty() ? wanted : found;
}

ResultsRecord ReadResultsRecord(const QString& modelPath) {
    ResultsRecord r;
    // The record is two short lines: anything longer is not ours, and
    // neither is a pipe or a device under its name (the model's folder may
    // be shared), which is never opened.
    QByteArray bytes;
    if (platform::ReadWholeFile(ResultsRecordPath(modelPath), 4096, bytes) != platform::FileFault::None)
        return r;
    for (const QByteArray& line : bytes.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        // A line with a malformed id or digest is dropped by itself; the other lines still count.
        if (fields.size() < 3 || !Plain(fields[1]) || !Plain(fields[2])) continue;
        if (fields[0] == RunKey && fields.size() == 4) {
            bool ok = false;
            const int kind = fields[3].toInt(&ok);
            r.RunId = fields[1];
            r.RunDigest = fields[2];
            // A kind outside 0 to 5, or one that is no number, becomes -1, while the run's id and
            // digest are kept.
            r.RunKind = ok && kind >= 0 && kind <= 5 ? kind : -1;
        } else if (fields[0] == OutputKey && fields.size() == 3) {
            r.OutputId = fields[1];
            r.OutputDigest = fields[2];
        } else if (fields[0] == ResultsKey && fields.size() == 3) {
            r.ResultsId = fields[1];
            r.ResultsDigest = fields[2];
        }
    }
    return r;
}

// The id is new for each run, even when the content is unchanged, so a repeated run that fails can
// be told from the one before it. The digest must pass Plain, or the line is ignored when the
// record is read back.
bool RecordRunStarted(const QString& modelPath, const QByteArray& digest, int kind) {
    ResultsRecord r = ReadResultsRecord(modelPath);
    r.RunId = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    r.RunDigest = digest;
    r.RunKind = kind;
    return WriteRecord(modelPath, r);
}

// Copies the pair of the run recorded last, so it has to be called before another run is recorded;
// otherwise the output would be named as that later run's.
bool RecordOutputWritten(const QString& modelPath) {
    ResultsRecord r = ReadResultsRecord(modelPath);
    if (r.RunId.isEmpty()) return false;
    r.OutputId = r.RunId;
    r.OutputDigest = r.RunDigest;
    return WriteRecord(modelPath, r);
}

// Copies from the output and not from the run: if run B has started but the text on disk is still
// that of run A, the converted results are named as A's.
bool RecordResultsWritten(const QString& modelPath) {
    ResultsRecord r = ReadResultsRecord(modelPath);
    if (r.OutputId.isEmpty()) return false;
    r.ResultsId = r.OutputId;
    r.ResultsDigest = r.OutputDigest;
    return WriteRecord(modelPath, r);
}

QString ResultsFileFor(const QString& modelPath) {
    const QString bit = ReplaceExtension(modelPath, QStringLiteral(".BIT"));
    const QString found = FindWithExtensionCase(bit);
    return found.isEmpty() ? bit : found;
}

namespace {

// The text results the last run wrote and nobody converted since; empty when
// there are none.
QString UnconvertedOutput(const QString& modelPath, const ResultsRecord& r) {
    // The text counts only if the last run wrote it and it was not converted since. With run B,
    // output B and results A it is taken; once the results are B too, or while the output is still
    // A's, it is not.
    if (r.OutputId.isEmpty() || r.OutputId != r.RunId || r.ResultsId == r.OutputId) return {};
    // When the text file is gone the answer is empty, and the callers fall back to the results
    // file.
    const QString text = FindWithExtensionCase(ReplaceExtension(modelPath, QStringLiteral(".WYN")));
    return QFileInfo(text).isFile() ? text : QString();
}

} // namespace

QString ResultsFileToLoad(const QString& modelPath) {
    const QString text = UnconvertedOutput(modelPath, ReadResultsRecord(modelPath));
    return text.isEmpty() ? ResultsFileFor(modelPath) : text;
}

// The first reason that applies is returned, so the order of the tests decides what the user is
// told. Say run A was converted and run B then failed: the output is still A's, the results file
// exists, and an unchanged model gives RunNewer. Had the model been changed and saved too,
// ModelNewer would come first.
ResultsStanding ResultsStandingFor(const QString& modelPath, bool unsavedChanges,
                                   const QByteArray& modelDigest) {
    const ResultsRecord r = ReadResultsRecord(modelPath);
    // The last run's own text results: they belong to the content that run
    // computed, whatever results file an earlier run left.
    if (!UnconvertedOutput(modelPath, r).isEmpty()) {
        if (unsavedChanges) return ResultsStanding::Unsaved;
        return r.OutputDigest == modelDigest ? ResultsStanding::Current : ResultsStanding::ModelNewer;
    }
    // Comes before the unsaved changes: without a file there are no results to warn about.
    if (!QFileInfo(ResultsFileFor(modelPath)).isFile()) return ResultsStanding::Missing;
    if (unsavedChanges) return ResultsStanding::Unsaved;
    if (r.ResultsId.isEmpty()) return ResultsStanding::Unrecorded;
    if (r.ResultsDigest != modelDigest) return ResultsStanding::ModelNewer;
    if (r.RunId != r.ResultsId) return ResultsStanding::RunNewer;
    return ResultsStanding::Current;
}

namespace {

struct StandingText {
    ResultsStanding Standing;
    const char* Pl;
    const char* En;
};

// Current and Missing have no row on purpose of the lookup below: no row means an empty text,
// which ResultsRefusal passes on as no refusal. A new standing that should be refused needs a row
// here.
const StandingText StandingTexts[] = {
    {ResultsStanding::Unsaved,
     "Model ma zmiany, które nie zostały zapisane: wyniki w zbiorze %1 nie są wynikami modelu "
     "w obecnej postaci.",
     "The model has changes that were not saved: the results in %1 are not the results of the model "
     "as it is."},
    {ResultsStanding::ModelNewer,
     "Model zmieniono po obliczeniach: wyniki w zbiorze %1 są wynikami jego wcześniejszej postaci.",
     "The model was changed after it was computed: the results in %1 are those of an earlier state of it."},
    {ResultsStanding::RunNewer,
     "Ostatnie obliczenia modelu nie zostały ukończone (przerwane lub zakończone błędem): "
     "wyniki w zbiorze %1 pochodzą z wcześniejszych obliczeń.",
     "The last computation of the model did not complete (it was stopped or failed): the results in %1 "
     "come from an earlier run."},
    {ResultsStanding::Unrecorded,
     "Zbiór %1 nie wskazuje, dla jakiej postaci modelu go obliczono: nie można go pokazać jako wyników "
     "tego modelu.",
     "The file %1 does not say which state of the model it was computed for: it cannot be shown as this "
     "model's results."},
};

} // namespace

QString ResultsStandingText(ResultsStanding standing, const QString& resultsPath, bool computeShown,
                            int language) {
    const bool en = language == 1;
    for (const StandingText& t : StandingTexts) {
        if (t.Standing != standing) continue;
        // The compute button is hidden until a mesh was generated: the way to
        // it is named while the model is shown.
        const char* next = computeShown ? (en ? "Run the computation again (\"Run\")."
                                              : "Uruchom obliczenia ponownie („Oblicz”).")
                                        : (en ? "To compute it, press \"Gen. FEM\", then \"Run\"."
                                              : "Aby go obliczyć, naciśnij „Gen. MES”, a potem „Oblicz”.");
        return QString::fromUtf8(en ? t.En : t.Pl).arg(resultsPath) + QLatin1Char(' ') +
               QString::fromUtf8(next);
    }
    return {};
}

// Any one of the three signs is enough. The save button counts only in the model view and the
// modified mark only in the mesh view, while the comparison with the saved model holds in either
// and is made only when the first two say nothing.
bool UnsavedChanges(const ModelStore& s, const ModelFileControls& file) {
    return (s.Settings.ModelView && file.SaveButtonDown()) ||
           (s.Settings.MeshView && s.Settings.ModelModifiedMark) || ModelDiffersFromSaved(s);
}

// The file named in the text comes from ResultsFileToLoad, so the user reads of the same file that
// the standing was judged by, be it the text results or the binary ones.
QString ResultsRefusal(const ModelStore& s, const ModelFileControls& file,
                       const MeshDisplayControls& meshDisplay) {
    const QString model = s.ModelFileName;
    const ResultsStanding standing =
        ResultsStandingFor(model, UnsavedChanges(s, file), ModelContentDigest(s));
    return ResultsStandingText(standing, ResultsFileToLoad(model), meshDisplay.ComputeButtonShown(),
                               s.Language);
}

} // namespace kelta
