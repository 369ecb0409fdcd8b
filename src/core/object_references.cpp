#include "core/object_references.h"

#include <algorithm>
#include <vector>

namespace kelta {

namespace {

bool IsMultiline(const ModelObject& o) {
    return o.Kind == KindLine && o.Len(2) >= 2;
}

// The segments of a simple line: its division count, at least one.
int64_t SimpleSegments(const ModelObject& o) {
    return std::max<int64_t>(1, o.Divisions);
}

// A line's points: at least two, none named twice in a row, and the three
// of an arc (start, end, centre) all different.
bool DistinctPoints(const ModelObject& o) {
    const int n = o.Len(1);
    if (n < 2) return false;
    for (int k = 2; k <= n; ++k)
        if (o.Ref(1, k) == o.Ref(1, k - 1)) return false;
    return n != 3 || o.Ref(1, 1) != o.Ref(1, 3);
}

bool DistinctFaces(const ModelObject& o) {
    for (int a = 1; a <= o.Len(3); ++a)
        for (int b = a + 1; b <= o.Len(3); ++b)
            if (o.Ref(3, a) == o.Ref(3, b)) return false;
    return true;
}

} // namespace

ReferenceProblem CheckObjectReferences(std::span<const std::unique_ptr<ModelObject>> objects) {
    const int64_t n = int64_t(objects.size());
    auto kindOf = [&](int32_t r) { return objects[size_t(r - 1)]->Kind; };
    for (int64_t i = 1; i <= n; ++i) {
        const ModelObject& o = *objects[size_t(i - 1)];
        if (o.Kind < KindLine) continue; // points and deleted objects name nothing
        const ReferenceProblem bad{ReferenceFault::BadReference, int(i)};
        for (int l = 1; l <= 4; ++l)
            for (int k = 1; k <= o.Len(l); ++k)
                if (o.Ref(l, k) < 1 || o.Ref(l, k) > n) return bad;
        // Every used reference of list l names another object of the kind.
        auto all = [&](int l, uint8_t kind) {
            for (int k = 1; k <= o.Len(l); ++k)
                if (o.Ref(l, k) == i || kindOf(o.Ref(l, k)) != kind) return false;
            return true;
        };
        const bool ok = o.Kind == KindLine      ? all(1, KindPoint) && (o.Len(2) < 2 || all(2, KindLine))
                        : o.Kind == KindSurface ? all(2, KindLine)
                        : o.Kind == KindSolid   ? all(3, KindSurface)
                                                : true;
        if (!ok) return bad;
        if (o.Kind == KindLine && !IsMultiline(o) && !DistinctPoints(o))
            return {ReferenceFault::DegenerateLine, int(i)};
        if (o.Kind == KindSolid && !DistinctFaces(o)) return {ReferenceFault::DegenerateSolid, int(i)};
    }

    // Segments of every multiline, each counted once from its members' counts
    // (depth first without recursion, so no nesting can exhaust the stack).
    constexpr int64_t Unknown = -1, Open = -2;
    std::vector<int64_t> segments(size_t(n + 1), Unknown);
    struct Step {
        int32_t Object;
        int Next; // the member to take next, 1-based
        int64_t Sum;
    };
    std::vector<Step> stack;
    for (int64_t i = 1; i <= n; ++i) {
        if (!IsMultiline(*objects[size_t(i - 1)]) || segments[size_t(i)] != Unknown) continue;
        stack.push_back({int32_t(i), 1, 0});
        segments[size_t(i)] = Open;
        while (!stack.empty()) {
            Step& s = stack.back();
            const ModelObject& o = *objects[size_t(s.Object - 1)];
            if (s.Next <= o.Len(2)) {
                const int32_t m = o.Ref(2, s.Next++);
                const ModelObject& member = *objects[size_t(m - 1)];
                if (!IsMultiline(member)) {
                    s.Sum += SimpleSegments(member);
                } else if (segments[size_t(m)] == Open) {
                    return {ReferenceFault::BadReference, int(m)}; // round in a circle
                } else if (segments[size_t(m)] != Unknown) {
                    s.Sum += segments[size_t(m)];
                } else {
                    segments[size_t(m)] = Open;
                    stack.push_back({m, 1, 0});
                }
                continue;
            }
            if (s.Sum > MaxLineSegments) return {ReferenceFault::LineTooLong, int(s.Object)};
            segments[size_t(s.Object)] = s.Sum;
            const int64_t sum = s.Sum;
            stack.pop_back();
            if (!stack.empty()) stack.back().Sum += sum;
        }
    }
    return {};
}

} // namespace kelta
