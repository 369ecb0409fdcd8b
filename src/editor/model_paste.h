#pragma once
// Adding to the open model from a file: "Wklej model" pastes another model
// file (its register entries, group names and objects appended with new
// numbers, the pasted objects selected) and "Dodaj punkty" adds one point
// per line of a text file of coordinates in a new group. Both read and
// check the whole file before the model changes; a refused file leaves the
// model and the paste counter as they were.

#include <QByteArray>
#include <QString>
#include <vector>

#include "core/point3d.h"

namespace kelta {

class ModelStore;

// The versions a paste takes: magnitudes 87 to 98, of either sign.
bool PasteVersion(int32_t version);

struct PasteOutcome {
    bool Pasted = false;
    QString Error;       // why the file was refused (nothing was pasted)
    QString UnitsNotice; // the file's units differ from the model's (pasted all the same)
    int FirstObject = 0; // the pasted objects are FirstObject .. store.Header.N
    int FirstGroup = 0;  // the group the file's "ALL" became
};

// Pastes the bytes of the model file at path into the store. counter is
// the paste counter: raised by one for a paste, its value k naming the
// prefix "new" + k + "-" of the pasted entries and groups. Every object of
// the open model is deselected and the pasted ones selected. The file's
// header is checked as a model being opened is, and a spare counter whose
// sum with the open one no int32 holds is refused too; its merge precision
// is taken only when above 0 and below the open model's, and the highest
// scheme becomes the highest one the pasted load entries name when that is
// above the open model's (the header's count is not trusted). The undo
// snapshot is the caller's, taken after the paste.
PasteOutcome PasteModel(ModelStore& store, const QByteArray& data, const QString& path, int& counter);

// The same for the model file at path, read by the rules of every reader
// (a file that cannot be read is refused with its message).
PasteOutcome PasteModelFile(ModelStore& store, const QString& path, int& counter);

// A node file parsed: its points in file order, or the message that refuses it.
struct NodeFile {
    std::vector<TPoint3D> Points;
    QString Error;
};

// Parses a node file: line 1 the count n (n >= 0, the rest of the line
// ignored), then n lines each of an integer (ignored) and x, y, z with the
// decimal point, within the coordinate range ±1e18 of every entry (the rest
// of each line ignored and never split); lines after the n-th must be
// blank, so a count that disagrees with the point lines is refused with a
// message naming both. A line of more than
// MaxNodeLineBytes is refused, with the message naming it, before it is read.
// With availableBytes >= 0 the points the file holds (its count, at most
// what its size can hold) are first forecast (NodeImportBytes) against it,
// and a file that cannot fit is refused at once, before any table is made.
NodeFile ParseNodeFile(const QByteArray& text, const QString& path, int language,
                       int64_t availableBytes = -1);

// The memory an import of `points` points takes beside the file's text,
// with the undo snapshot taken after it.
int64_t NodeImportBytes(int64_t points);

// The longest line a node file may hold: many times what a number and three
// coordinates take, with room for a comment after them.
constexpr qsizetype MaxNodeLineBytes = 4096;

// Adds the parsed points to the store as point objects in a new group
// "New Nodes" + k (k the raised counter), widening the model's extent.
// Refused with a message (nothing changed) when group 255 is in use.
// Returns the message, empty when the points were added. All or nothing:
// the records are made before the group, the counter or the store change,
// so memory that runs out (std::bad_alloc) leaves them as they were.
QString AddNodePoints(ModelStore& store, const std::vector<TPoint3D>& points, int& counter);

// "Dodaj punkty" on the file at path: read whole (at most
// MaxNodeFileBytes), forecast against availableBytes (the memory free
// before the text was read; < 0: not checked),
// parsed, then added. The message that refuses it, empty when the points
// were added; a refused import changes nothing.
QString ImportNodeFile(ModelStore& store, const QString& path, int& counter, int64_t availableBytes);

// The most a node file may hold before it is read.
constexpr int64_t MaxNodeFileBytes = int64_t(1) << 31;

} // namespace kelta
