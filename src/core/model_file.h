#pragma once
// The model file (.klt): the program's own binary file of a model.
//
// Layout: a 108-byte header, the 256 register entries (915 bytes each), the
// N objects (495 bytes each), the description block (its size in bytes, then
// UTF-16LE characters ended by a 0 character) and, for versions 20 and -20,
// the view annotations (162 bytes each) up to the end of the file. All fields
// are little-endian. The writer writes version -20; the reader accepts 16, 20,
// -16, -20 and the old layout 99 / -99 (same fields, no annotations).
//
// Reading never leaves a half-read model: the whole file is parsed and checked
// into a ModelFileContents first, and the store is replaced only when that
// succeeded. Every byte is accounted for: the header's counts give the size
// of every block, and the objects, the description and the annotations must
// fill the file exactly (only an annotation cut short at the very end is
// dropped, and the reader says so). Numbers are finite, references name
// objects of the right kind, and no multiline expands beyond what a line may
// hold. Saving goes through a temporary file that replaces the target only
// once everything was written.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/model_records.h"
#include "core/neighbours.h"
#include "core/view_annotation.h"
#include "platform/file_access.h"

namespace kelta {

class ModelStore;

constexpr int32_t ModelFileVersion = -20; // what the writer writes
constexpr int ModelFileHeaderSize = 108;
constexpr int RegisterRecordSize = 915;
constexpr int ObjectRecordSize = 495;
constexpr int AnnotationRecordSize = 162;
constexpr int AnnotationTextLength = 80;
constexpr int AnnotationKinds = 8; // kinds 0..7
// The most annotations a file may hold: far more than a model ever has, few
// enough that a file claiming more is refused before it is read.
constexpr int MaxAnnotations = 1'000'000;
constexpr const char* NewModelFileName = "Noname1.klt";

// Why a file was refused.
enum class ModelFileFault {
    None,
    CannotOpen,      // the file itself was refused or could not be read (ModelFileProblem::File says why)
    UnknownVersion,  // not a model file of a version this program reads
    Truncated,       // shorter than its header and records say
    BadHeader,       // a count or setting of the header out of its range, or a number not finite
    BadRegister,     // register entry: a text longer than its slot
    BadObject,       // object record: kind, list length or element type out of range, a point not finite
    BadReference,    // object record: a reference to a missing object, one of the wrong kind, or itself
    LineTooLong,     // multiline: expands to more than a line may hold
    DegenerateLine,  // a line of fewer than two points, or naming one point twice
    DegenerateSolid, // a solid with one surface as two of its faces
    BadDescription,  // description block: longer than the file, of an odd or negative size, or text after its
                     // end
    BadAnnotation,   // annotation: text longer than its slot, an unknown kind, a point not finite
    Unaccounted,     // bytes beyond what the contents account for
};

// Everything a model file holds, checked and decoded.
struct ModelFileContents {
    int32_t Version = 0;
    int32_t SpareCounter = 0;
    int32_t SchemeCount = 0;
    int32_t RegisterCount = 0;
    int32_t GroupCount = 0;
    int32_t Language = 0;
    UnitSettings Units;
    TPoint3D ExtentMin, ExtentMax;
    float FittedScale = 0;
    float MergePrecision = 0.001f; // already 0.001 when the file held (almost) 0
    float MaxElementSize = 0.2f;
    float EyeOffsetZ = 0;
    float SymbolScale = 0; // as stored; the store takes 1.0
    std::array<RegisterEntry, RegisterSize> Register;
    // Objects 1..N at [0..N-1]. Records it holds before a parse are filled
    // again instead of made.
    std::vector<std::unique_ptr<ModelObject>> Objects;
    bool HasDescription = false;                       // false: the block was empty (L < 1)
    QString Description;
    std::vector<ViewAnnotation> Annotations; // newest first, as the store keeps them
    bool CutAnnotation = false;              // the file ended inside its last annotation, which was dropped

    bool OldLayout() const { return Version == 99 || Version == -99; }
    bool CarriesAnnotations() const { return Version == 20 || Version == -20; }
};

// Where a parse stopped: the fault and, for records, the 1-based record number.
struct ModelFileProblem {
    ModelFileFault Fault = ModelFileFault::None;
    int Record = 0;
    platform::FileFault File = platform::FileFault::None; // for CannotOpen
    explicit operator bool() const { return Fault != ModelFileFault::None; }
};

// --- the file layout --------------------------------------------------------

// Which first words (versions) a reader takes; by default those of the
// model reader (16, 20, -16, -20, 99, -99). The model paste takes its own.
using ModelFileVersionRule = bool (*)(int32_t version);

// Parses a whole file. On failure out is left in an unspecified state.
ModelFileProblem ParseModelFile(const QByteArray& data, ModelFileContents& out,
                                ModelFileVersionRule accept = nullptr);
// Reads the bytes of a model file by the rules of every reader: only a
// regular file; its header read first, and a file longer than its counts
// allow, or than the free memory can take, refused before it is read whole.
// A file too short for its counts is read, for the parser to refuse.
ModelFileProblem ReadModelFileBytes(const QString& path, QByteArray& out, ModelFileVersionRule accept = nullptr);
// Lays out the current model as a file of version -20.
QByteArray SerializeModel(const ModelStore& store);
// The same layout handed to put in consecutive parts (each valid only during
// the call); stops and returns false as soon as put does.
bool WriteModelFile(const ModelStore& store, const std::function<bool(const QByteArray&)>& put);
// The end of the layout: the description and the annotations.
QByteArray ModelFileTail(const ModelStore& store);

// What a save writes is always the model the user built. A full mesh run and
// the results shown fill the store with what they make of the model (the
// run's additions, the computed model with its springs and envelopes): each
// first sets the model aside here, and every writer of the model file takes
// its header, register and objects from there until the model is in the
// store again. A second hold keeps the first model.
void HoldBuiltModel(ModelStore& store);
// The store holds the model the user built again (read, restored or reset).
void ReleaseBuiltModel(ModelStore& store);

// A digest of the file a save would write now, without the language and
// the view's record in the header (visible extent, fitted scale, eye
// distance, symbol scale).
QByteArray ModelFileDigest(const ModelStore& store);
// The model is as its file (read, saved, or a new model not yet touched).
void MarkModelSaved(ModelStore& store);
// Whether a save would now write another model than the one last read or
// saved: the mark that a command changed what the file holds, whether or not
// it took an undo snapshot.
bool ModelDiffersFromSaved(const ModelStore& store);

// Replaces the model in the store by the contents: the store is reset first
// (undo history, annotations, mesh and selection of the old model go), then
// takes the header values, register, objects (selection cleared, extent
// widened by every object's point), description and annotations.
void ApplyModelFile(ModelStore& store, ModelFileContents&& contents);

// The message of a refused file, naming the file, in the given language.
QString ModelFileMessage(const ModelFileProblem& problem, const QString& path, int language);
// The note after reading a file that ended inside its last annotation.
QString CutAnnotationMessage(const QString& path, int language);
// What the cleaning after a read took out of the model or changed in it.
struct ReadRepairs {
    // Objects removed, by kind: empty records (kind 0), points, lines,
    // multilines, surfaces, solids.
    std::array<int, 6> Removed{};
    bool Any() const;
};
// The note after a read that removed objects: how many of
// which kinds, and that the file stays as it is until the model is saved.
QString ReadRepairsMessage(const ReadRepairs& repairs, const QString& path, int language);
// The message shown before a file of the old layout is read.
QString OldVersionMessage(int language);

// --- records shared with the binary results file --------------------------

class LeReader;
class LeWriter;
// One register entry of 915 bytes; false when a text is longer than its slot.
bool ReadRegisterRecord(LeReader& r, RegisterEntry& e);
void WriteRegisterRecord(LeWriter& w, const RegisterEntry& e);
// One object record of 495 bytes at p; false for a kind, list length or
// element type out of range or a point not finite.
bool ReadObjectRecord(const uint8_t* p, ModelObject& o);
void WriteObjectRecord(uint8_t* p, const ModelObject& o);

// --- paths --------------------------------------------------------------------

// The same path with the extension ".bak" in place of the file's extension.
QString BakPath(const QString& path);
// Writes bytes already read from path to BakPath(path) with the permissions
// of path, unless the backup exists already. True when written; a failed
// write leaves no backup behind.
bool WriteBakCopy(const QString& path, const QByteArray& bytes);
// True when the file name ends in ".klt", in any letter case.
bool HasModelExtension(const QString& path);

// --- saving ---------------------------------------------------------------------

struct SaveResult {
    bool Ok = false;
    QString Message; // why it failed, in the current language
};

// Writes the model to path (through a temporary file in the same folder).
// On success releases "Zapisz model" through the editor neighbour.
SaveResult ZapiszDane(ModelStore& store, const QString& path, Uses<ModelFileControls> nb);
// Save ("Zapisz model"): true when the save dialog holds no usable name (fewer
// than 2 characters), so Save As must ask for one first.
bool SaveNeedsName(const QString& saveDialogName);
// The ribbon's "Save" action runs Save only while the model has unsaved
// changes ("Zapisz model" down).
inline bool SaveActionRuns(bool saveButtonDown) {
    return saveButtonDown;
}
// The ribbon caption that names the model: "OKNO EDYCJI    " / "EDITION WINDOW    " + path.
QString EditionCaption(const QString& path, int language);

// --- opening ---------------------------------------------------------------------

// Services of other parts that the reader runs after reading. Empty functions
// are skipped.
struct OpenServices {
    // Removes deleted and group-less objects and those built on them, packs
    // the table, repairs section entries; fills oldToNew as FullCleaning does.
    std::function<void(ModelStore&, std::vector<int32_t>* oldToNew)> FullCleaning;
    std::function<void(ModelStore&)> UnitsChanged; // derived units and eye distance
};

enum class OpenStatus {
    NoPath,         // fewer than 2 characters: nothing read, mesh regenerated
    Read,           // a current-layout file was read
    ReadOldVersion, // an old-layout file was read (show OldMessage first)
    Refused,        // the file could not be read; the model is unchanged
};

// What the windows show after a read.
struct SchemeControls {
    int SpinMin = 1;
    int SpinMax = 0;
    int SpinValue = 0;
    QStringList SchemeList;   // "NONE" and the scheme names
    int SchemeIndex = 0;      // item shown in the scheme list
    int CategoryIndex = 0;    // item shown in the category list
    bool GravityDown = false; // "+GRAV" pressed
    QStringList GroupList;    // "ALL" and the group names
};

struct OpenResult {
    OpenStatus Status = OpenStatus::NoPath;
    int32_t Version = 0;
    QString Path;
    QString Message; // the refusal (error) or, for ReadOldVersion, the old-version note
    QString Notice;  // for a read file: what was dropped from it or changed in it (information), or empty
    bool MeshRegenerated = false;
    bool ListsFilled = false; // Controls holds the refreshed lists
    SchemeControls Controls;

    bool Ok() const { return Status == OpenStatus::Read || Status == OpenStatus::ReadOldVersion; }
};

using ModelFileUses = Uses<ModelFileControls, MeshDisplayControls, UndoControls, GroupWindowControls,
                           SolidViewServices, MeshServices>;
// Reads the model file at path into the store and does everything that follows
// a read: the ".bak" copy, cleaning, the first undo snapshot, the scheme and
// group tables and, for current layouts, the silent mesh and the depth order.
// A refused file leaves the store exactly as it was; the caller then keeps its
// captions and save name, so a later save cannot overwrite the refused file.
OpenResult OtworzZbiorKelta(ModelStore& store, const QString& path, ModelFileUses nb,
                            const OpenServices& services = {});

// Scheme tables from the register: the scheme count, the names and categories
// of the load schemes, and the list contents the windows show.
SchemeControls RefreshSchemeTables(ModelStore& store);

// The load scheme of a register entry: cell 1 of a load entry (group 3) as
// an integer from 1 to MaxSchemeNumber; nothing for kind 3.7 (which has no
// scheme), for other groups and for a cell that holds no such integer. Every
// reader of scheme numbers goes through here.
std::optional<int> SchemeNumber(const RegisterEntry& entry);
// The highest load-scheme number named by a load entry of the register (0
// when there is none).
int LargestSchemeNumber(const ModelStore& store);
// The model window's lists: "NONE" and the scheme-name entries in register
// order; "ALL" and the names of groups 1..group count.
QStringList SchemeNameList(const ModelStore& store);
QStringList GroupNameList(const ModelStore& store);

} // namespace kelta
