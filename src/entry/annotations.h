#pragma once
// The view annotations as the dimension and label tools change them: the
// list operations (newest first, index 0 the head), the Greek prefix of a
// label text, the number by which the hover names an annotation, the
// dimension line of a pair of picked items, the snapping of a dragged
// dimension line's ends, and the records a value line or the floating label
// starts and ends.

#include <QPoint>
#include <QString>
#include <optional>

#include "core/point3d.h"
#include "core/set_of_byte.h"
#include "core/view_annotation.h"

namespace kelta {

class ModelStore;
class ViewState;

// "Kasuj ostatni wpis": deletes the head; false when the list was empty.
bool DeleteNewestAnnotation(ModelStore& store);
// Deletes every annotation.
void ClearAnnotations(ModelStore& store);
// Deletes every annotation whose kind is in kinds and every one made
// outside the model view; the others keep their order.
void DeleteAnnotationKinds(ModelStore& store, const SetofByte& kinds);

// A label text with the two-character prefix "$1".."$6" in front when it
// begins with σ, τ, ε, γ, δ or φ, cut to 80 characters.
QString WithGreekPrefix(const QString& text);
// A stored text with its prefix turned back into the Greek letter.
QString WithGreekLetter(const QString& stored);

// The annotation a hover number names (minus (element count + k), k from 1
// at the head): its index in the list, or nothing.
std::optional<size_t> AnnotationIndex(const ModelStore& store, int number);
// The first character of a text that the model file's code page
// (Windows-1250) cannot hold, as one or two UTF-16 units; empty when every
// character fits. Saved, such a character would come back as "?".
QString CharacterOutsideCodePage(const QString& text);
// The refusal of such a text, naming the character, in the store's
// language; empty when the text fits the code page.
QString CodePageRefusal(const ModelStore& store, const QString& text);

// The bar's commit of an edited text: the named annotation takes the text
// cut to 80 characters (no Greek prefix); false when the number names none
// or the text holds a character outside the code page (nothing changes then).
bool CommitAnnotationText(ModelStore& store, int number, const QString& text);

// The measured point of an item: in the model view the point of object
// item; otherwise a node's coordinates (plus its displacement times the
// deformation scale while a node component is shown), or the drawn centre
// of element -item. Nothing for a number that names nothing.
std::optional<TPoint3D> MeasuredPoint(const ModelStore& store, int item);
// UstawXY: the head's measured points from its references and, for the
// dimension kinds, its line ends one length unit outside the model (kind 2
// below the lowest Y, kinds 1, 3, 4 left of the lowest X), the dimension
// font and the placing flag. Returns the middle of its line, where the
// cursor goes.
TPoint3D SetDimensionLine(ModelStore& store);

// The end snapping of the head dimension line (kinds 2 to 4) being dragged:
// the first older dimension line with an end within 5 pixels of one of the
// head's ends gives that end its point, the other end follows along the
// line's direction and the text moves with the line's middle. Labels do not
// attract. Returns the pixel of the matched end (for its marker), or nothing.
std::optional<QPoint> SnapDimensionEnds(ModelStore& store, const ViewState& view);

// What a value line's press makes: the kind by the mode and the line
// (nothing for line 1 in the distance mode).
std::optional<uint8_t> ValueLineKind(uint8_t mode, int line);
// A value line pressed: a new head of that kind with the caption (Greek
// prefix, 80 characters), the label font, the two items and the view flag.
ViewAnnotation& StartValueLabel(ModelStore& store, uint8_t kind, const QString& caption, int anchor,
                                int picked);

// The floating label pressed with the left button: the record it makes at
// the head, or nothing when it names neither an annotation nor an item
// (a record without references would end the list's reading). When the
// picked item is an annotation that annotation is moved to the head and
// keeps its kind, references, flag, font and, for dimension lines, its
// points and text position. picked is written back for a free text.
struct LabelDragStart {
    bool Made = false;
    bool Dimension = false; // a dimension line moved: UstawXY follows
    QPoint OldText;         // its text position before
};
LabelDragStart StartLabelDrag(ModelStore& store, uint8_t mode, const QString& text, int anchor, int& picked,
                              bool elementComponentShown);

// The label font (the third font of the view) as an annotation keeps it.
void TakeLabelFont(const ModelStore& store, ViewAnnotation& a);
// The dimension font (the fourth).
void TakeDimensionFont(const ModelStore& store, ViewAnnotation& a);
// The platform font height (negative pixels) of a font of so many points.
int32_t FontHeightOfPoints(int points);

// The copy window's increment measured between two picked objects: the
// differences of their points (picked minus anchor), nothing unless both
// are objects of the model.
std::optional<TPoint3D> MeasuredIncrement(const ModelStore& store, int anchor, int picked);

} // namespace kelta
