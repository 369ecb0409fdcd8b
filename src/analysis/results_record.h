#pragma once
// Whether a model's results belong to the model as it is. A run writes, when
// it writes the model's solver input, a digest of the model content that
// decides the computed numbers into a small record beside the model; when
// the run's text results are converted, the record names the results as
// those of that run. "Wyniki" and the compute command's "load the existing
// results" compare the record with the model open now, never the times the
// files were written: a save that changed nothing keeps the results, a
// change saved after the run does not, and a run that never completed leaves
// the results of the run before it marked as not the last run's.

#include <QByteArray>
#include <QString>

namespace kelta {

class ModelFileControls;
class MeshDisplayControls;
class ModelStore;

// A digest of what the computation of a model depends on: the units, the
// model dimension, the merge precision and element size, the register
// entries and the objects (kind, references in use, point, attached entries,
// element type, divisions, section, material). The view, the language, the
// description, the annotations, the groups and the selection are left out.
QByteArray ModelContentDigest(const ModelStore& store);

// The record beside a model: its path with extension ".SUM" (an existing
// file whose extension differs only in case is taken).
QString ResultsRecordPath(const QString& modelPath);

struct ResultsRecord {
    QByteArray RunId, RunDigest;         // the last run whose input was written
    QByteArray OutputId, OutputDigest;   // the run whose text results the module wrote last
    QByteArray ResultsId, ResultsDigest; // the run whose results file was written last
    int RunKind = -1;                    // the analysis kind its input was written for; -1 not told
};

// The record of a model; empty fields when there is none or it is damaged.
ResultsRecord ReadResultsRecord(const QString& modelPath);
// A run's input was written for the model content and the analysis kind
// given: the record names a new run; the results named before stay named.
// False when it cannot be written.
bool RecordRunStarted(const QString& modelPath, const QByteArray& digest, int kind);
// The module ended the last run having written its text results: they are
// named as that run's. Nothing is named when no run is recorded.
bool RecordOutputWritten(const QString& modelPath);
// The text results were converted into the results file: it is named as the
// run that wrote them. Nothing is named when no output is recorded (text
// results of an earlier program, or of a run that never ended).
bool RecordResultsWritten(const QString& modelPath);

// The results file of a model: its path with extension ".BIT", the folder
// and name kept in their letter case; a file beside it whose extension
// differs only in case is taken.
QString ResultsFileFor(const QString& modelPath);
// The file that holds the model's last results: the text results (".WYN")
// of the last run when that run wrote them and they were never converted (a
// nonlinear run stopped after the steps it completed writes no results
// file); the results file otherwise.
QString ResultsFileToLoad(const QString& modelPath);

// Whether the model's results file (or the last run's text results, as
// ResultsFileToLoad names them) holds the results of the model as it is and
// of its last run: missing; a model with changes not saved (never the model
// computed, whatever it holds); the model content differs from the one
// computed; a later run wrote no results (stopped or failed); no record of
// what was computed (results of an earlier program, or written by hand).
enum class ResultsStanding { Current, Missing, Unsaved, ModelNewer, RunNewer, Unrecorded };
ResultsStanding ResultsStandingFor(const QString& modelPath, bool unsavedChanges,
                                   const QByteArray& modelDigest);

// What the user is told when the results are not offered, with what to do
// next: "Oblicz" while the compute button is shown, "Gen. MES" and then
// "Oblicz" while the model is shown (the compute button is hidden until a
// mesh was generated). Empty for Current and Missing (the results road
// reports a missing file itself).
QString ResultsStandingText(ResultsStanding standing, const QString& resultsPath, bool computeShown,
                            int language);

// The model open has changes not saved: "Zapisz model" down while the model
// is shown, the unsaved mark while the mesh is.
bool UnsavedChanges(const ModelStore& store, const ModelFileControls& file);

// The check both roads to a model's existing results make: the text to show
// when the results do not belong to the model open in the store, else empty.
QString ResultsRefusal(const ModelStore& store, const ModelFileControls& file,
                       const MeshDisplayControls& meshDisplay);

} // namespace kelta
