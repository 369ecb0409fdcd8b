#pragma once
// The division commands of the command window: the division count of lines
// set directly (4) or from the element size (10), lines split at a fraction
// (5) or into equal parts (13), and the fraction turned round with Shift.

#include <QString>
#include <optional>

#include "core/neighbours.h"
#include "entry/command_scope.h"

namespace kelta {

class ModelStore;

using PodzialLiniiUses = Uses<ModelViewControls, LabelSwitches, SolidViewServices>;
// Command 4: every line taking part (straight, arc or multiline) gets the
// count (above 32000: 32000). Returns the lines changed.
int PodzialLinii(ModelStore& store, PodzialLiniiUses nb, const CommandScope& scope, int count);

// Command 10: every straight line and arc taking part gets its count from
// its length and the maximum element size (nearest, 1..32000); an arc's
// division points are computed again (its end point is put on its circle).
// Multilines keep theirs. Returns the lines changed.
int PodzialLiniiRozmiar(ModelStore& store, PodzialLiniiUses nb, const CommandScope& scope);

using DzielLinieWybraneUses = Uses<SolidViewServices, MeshServices, MessagePresenter>;
// Command 5: every straight line and arc taking part is split at the
// fraction written in the text, each staying one object of two parts. The
// run stops at a split refused as too dense or for want of room; the mesh
// follows whatever was split. Returns the number of lines split.
int DzielLinieWybrane(ModelStore& store, DzielLinieWybraneUses nb, const CommandScope& scope,
                      const QString& fractionText);

// Command 13: every selected straight line or arc is cut into `parts`
// equal parts (by length; an arc by arc length), ending as a multiline of
// its parts. Nothing for fewer than 2 parts. Returns the lines cut.
int DzielLinieNaczesci(ModelStore& store, DzielLinieWybraneUses nb, int parts);

// Shift-click on the fraction: 1 - x in the general form of 6 digits
// ("0,3" -> "0,7"); nothing, after the conversion message, for a text that
// is no fraction strictly between 0 and 1.
std::optional<QString> ComplementFraction(const ModelStore& store, Uses<MessagePresenter> nb,
                                          const QString& text);

// The fraction of a text: a number strictly between 0 and 1.
std::optional<double> Fraction(const QString& text);

} // namespace kelta
