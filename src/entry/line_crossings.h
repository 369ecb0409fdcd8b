#pragma once
// Keeping the model's topology whole when a line is added (Czy_linia_przecina
// _linie_lub_punkt): existing points that lie on the new straight lines are
// offered for merging into them, and existing lines that the new lines cross
// are offered for dividing, so that the mesh later finds one shared node at
// each such place. Both go through the line splitter after a five-button
// offer.

#include <cstdint>
#include <vector>

#include "core/point3d.h"

#include "core/neighbours.h"
#include "entry/entry_command.h"

namespace kelta {

class ModelStore;
class NearbyObjects;

// The lines an add made and the halves they were cut into: the objects the
// add gives its type, material and section.
class AddedLines {
  public:
    bool Has(int line) const;
    void Add(int line);
    // After a split of line `line`: its halves join when it is one of them.
    void Split(int line, int firstHalf, int secondHalf);
    // Follows a renumbering (oldToNew[o] the new number of o, 0 removed).
    void Renumber(const std::vector<int32_t>& oldToNew);
    const std::vector<int>& Lines() const { return lines_; }

  private:
    std::vector<int> lines_;
};

using LineCrossingsUses = Uses<SolidViewServices, MeshServices, MessagePresenter>;
// Runs both stages for the new lines from ww on (the new line first, for a
// multiline its segments after it): with `added`, the lines it lists and the
// parts they are cut into; without, every line from ww on. Points met on the new lines join group.
// surfaceSide: the new line is a side of a surface, so it stays one object
// (a multiline of its parts) wherever it is cut. memory carries the last
// answer across the offers of the command. True when at least one division
// was accepted and made; false when none was or the user cancelled (memory
// then holds Cancel and the caller rolls the command back).
// The points and lines searched are those near the new lines: `near` when
// given (gathered around every new line, and told of the splits), else
// gathered here.
bool Czy_linia_przecina_linie_lub_punkt(ModelStore& store, LineCrossingsUses nb, int ww, int group,
                                        bool surfaceSide, OfferMemory& memory, AddedLines* added = nullptr,
                                        NearbyObjects* near = nullptr);

// Where two segments cross so that both must be divided: the lines A B and
// C D meet within the merge precision at a point X on both segments, farther
// than the merge precision from each of the four ends. False otherwise.
bool SegmentsCross(const ModelStore& store, const TPoint3D& A, const TPoint3D& B, const TPoint3D& C,
                   const TPoint3D& D, TPoint3D& X);

} // namespace kelta
