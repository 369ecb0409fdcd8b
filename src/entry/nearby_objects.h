#pragma once
// The objects an add can reach. A point or a line added by hand touches the
// model only where it lies: the points on it, the lines it crosses, the
// halves and points its divisions make. One pass over the object table
// gathers the points within reach of the new object's box and the lines
// whose extent meets it; every object appended afterwards counts as well,
// and so does every older object a split changed. The searches of the add
// and of the line splitter then run over these few objects in number
// order, so they give the answers of the searches through the whole table.
//
// A question about a place outside the gathered box (which a split of a
// line inside it never asks) is answered by the plain search of the table.

#include <cstdint>
#include <span>
#include <vector>

#include "core/point3d.h"
#include "entry/line_splitter.h"

namespace kelta {

class ModelStore;
struct ModelObject;

class NearbyObjects : public SplitLookup {
  public:
    // Gathers around the box lo..hi (corners in any order). Objects from
    // the next number to be made on are the new ones.
    NearbyObjects(const ModelStore& store, const TPoint3D& lo, const TPoint3D& hi);

    // The first object number made after the gathering.
    int Start() const { return start_; }
    // Every point that may lie within reach of the box: the gathered ones,
    // the new ones; ascending. Their kinds are as the table holds them now.
    std::vector<int> Points(const ModelStore& store) const;
    // Every line below `below` that may meet the box: the gathered ones,
    // the new ones, the older ones changed since; ascending.
    std::vector<int> Lines(const ModelStore& store, int below) const;
    // The older objects a split changed, ascending.
    const std::vector<int>& Touched() const { return touched_; }

    int PointAt(const ModelStore& store, const TPoint3D& p) override;
    int LineWithPoints(const ModelStore& store, std::span<const int32_t> points) override;
    void Holders(const ModelStore& store, int line, int last, std::vector<int>& out) override;
    void Changed(const ModelStore& store, int object) override;

    // The box widened by the reach: what lies outside was not gathered.
    bool Covers(const TPoint3D& p, float margin = 0) const;

  private:
    void Gather(const ModelStore& store);
    bool MeetsBox(const TPoint3D& lo, const TPoint3D& hi) const;

    TPoint3D lo_, hi_; // the box widened by the reach
    int start_ = 1;
    std::vector<int> points_;     // gathered points
    std::vector<int> lines_;      // gathered lines of every shape
    std::vector<int> multilines_; // older multilines holding a gathered line
    std::vector<int> touched_;    // older objects changed since
};

// Object o is a line whose point list holds exactly these points (as many,
// each of them, in any order).
bool LineHoldsPoints(const ModelObject& o, std::span<const int32_t> points);
// The lowest such line among the given objects (ascending); 0 none.
int LineWithPointsAmong(const ModelStore& store, std::span<const int> objects,
                        std::span<const int32_t> points);

} // namespace kelta
