#pragma once
// Making a model from a batch file: the batch converter ("Modul-1" in the
// program folder) turns the batch file into a text model "Noname1.klt" in
// the batch file's folder and reports through "error.tmp" there (code -1 and
// "OK" when the model was made, another code and a message otherwise); the
// text model is then read into the model store.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/point3d.h"

namespace kelta {

class ModelStore;

inline const QString TextModelName = QStringLiteral("Noname1.klt");
inline const QString StatusFileName = QStringLiteral("error.tmp");

// The converter in the program folder.
QString ConverterPath(const QString& programFolder);
// The batch file's path with its extension changed to ".ZIV".
QString ConverterInputName(const QString& batchPath);
// The converter's arguments: "-g", "-m", "Noname1.klt" and the ".ZIV" path,
// each one argument whatever blanks the path holds.
QStringList ConverterArguments(const QString& batchPath);

// A text model as the converter writes it: "A B", then A + B objects, each
// its kind k and list length n, then for a point X Y Z, for a line, surface
// or solid the n references of list 1 and the centre X Y Z.
struct TextModel {
    int32_t A = 0; // kept as the spare counter
    int32_t B = 0; // kept as the load-scheme count
    struct Object {
        uint8_t Kind = 0;
        uint8_t Length = 0;
        std::vector<int32_t> Refs; // list 1 as read
        TPoint3D Point;
        // Lists 1..4 as the entry windows lay them out (see ParseTextModel).
        std::array<std::vector<int32_t>, 4> Lists;
    };
    std::vector<Object> Objects;
};

// Reads a text model; nullopt with *error (in the given language) when the
// text is damaged: a missing or malformed number, a kind other than 1 to 4, a
// list longer than 25, a reference outside the model, or data after the last
// object. The objects are then laid out as the entry windows make them:
//   line    list 1 its two points (an arc: start, end and centre), list 2
//           itself; a line whose references name two or more lines is a
//           multiline: list 1 the points of the chain, list 2 its lines;
//   surface list 1 its corners in order, list 2 its side lines in order (the
//           three or four lines read, chained from the first), list 3 itself;
//   solid   lists 1..3 its points, edges and faces numbered as the solid
//           window numbers them (the four or six faces read, the first as
//           the base), list 4 itself.
// A line that joins neither two different points, nor the three points of an
// arc, nor lines in a chain, a surface whose lines do
// not close an outline, or a solid whose faces do not close a body is refused
// like damage.
std::optional<TextModel> ParseTextModel(const QByteArray& text, int language, QString* error);

// The largest coordinate a text model (and a batch file) may give. The model
// keeps single-precision coordinates; below this bound the difference of two
// points and its squared length stay finite, so lengths, centres and normals
// never become infinite or not-a-number.
inline constexpr double MaxModelCoordinate = 1e18;

// True when the bytes can be a text model (no control bytes other than blanks
// and line breaks); a binary model file is never taken for one.
bool LooksLikeText(const QByteArray& bytes);

// Puts a read text model into the store: the objects are replaced whole by
// fresh records 1..A+B and the mesh is emptied (it is stale until the next
// run); the register, the group names and count and the undo history stay,
// and no undo snapshot is taken. The extent is widened by the points only,
// and the fitted scale is 0.8 x the drawing area's diagonal over the extent's
// diagonal (1 when that is at most 1e-6). MeshErrorFlag becomes -1. Lines get
// the automatic division count where the model allows it (1 otherwise), and
// the centres read are replaced by those the entry windows compute. The
// model is 2D when all its points lie in one plane parallel to XY, 3D when
// they do not (a model without points keeps the setting).
void ApplyTextModel(ModelStore& store, const TextModel& model, double drawingDiagonal);

// What starts the converter: the real one runs the program, tests fake it.
class ConverterRunner {
  public:
    virtual ~ConverterRunner() = default;
    virtual bool Start(const QString& program, const QStringList& arguments, const QString& workingFolder,
                       const std::vector<std::pair<QString, QString>>& environment, QString* error) = 0;
    // True while the started converter has not ended.
    virtual bool Running() = 0;
    // Stops a converter that is still running.
    virtual void Stop() = 0;
};

// Runs the converter as a program of the platform.
std::unique_ptr<ConverterRunner> MakeProgramRunner();

struct BatchImportOptions {
    QString ProgramFolder;
    int Language = 0;              // 0 Polish, 1 English
    int TimeoutMs = 10000;         // each of the two waits
    double DrawingDiagonal = 1000; // pixels of the model window's drawing area
};

struct BatchImportResult {
    bool Ok = false;
    QString Message;         // the converter's message, or why the import failed
    QString InputName;       // the ".ZIV" path, for the analysis dialog
    QString TextModelPath;   // the converter's output, opened for reading on failure
    bool ShowOutput = false; // open TextModelPath in the text viewer
};

// The whole import of one batch file. On failure the store is unchanged but
// for MeshErrorFlag, which takes the converter's code when it gave one.
BatchImportResult ImportBatchFile(ModelStore& store, const QString& batchPath,
                                  const BatchImportOptions& options, ConverterRunner& runner);

} // namespace kelta
