/*
 * Collects value labels and writes those that find room, the largest magnitudes first. Add only
 * queues; Write sorts the queue, enters the boxes the canvas already holds and then places the
 * labels one at a time. Accepted boxes are indexed by a grid of square cells, so that a new box is
 * compared with its neighbours only. The boxes and their texts share one index, which the cells
 * and the node table refer to.
 */
#include "results/value_labels.h"

#include <algorithm>
#include <cmath>

#include "view/result_canvas.h"

namespace kelta {

namespace {

constexpr int CellSize = 64; // pixels of a grid cell

// The unsigned cast keeps a negative cy from spreading its sign bits into the half that holds cx.
long long CellKey(int cx, int cy) {
    return (static_cast<long long>(cx) << 32) ^ static_cast<unsigned int>(cy);
}

// Rounds down for negative pixels too: -1 and -64 give cell -1, -65 gives -2. Plain division would
// make cell 0 twice as wide.
int CellOf(int pixel) {
    return pixel >= 0 ? pixel / CellSize : -((-pixel + CellSize - 1) / CellSize);
}

} // namespace

void ValueLabels::Clear() {
    pending_.clear();
    boxes_.clear();
    cells_.clear();
    atNode_.clear();
    written_.clear();
}

// A NaN would break the ordering the sort relies on, so non-finite magnitudes count as 0.
void ValueLabels::Add(QPoint corner, const QString& text, int node, double magnitude) {
    pending_.push_back(
        {corner, text, node, std::isfinite(magnitude) ? std::fabs(magnitude) : 0.0, int(pending_.size())});
}

bool ValueLabels::Free(const QRect& box) const {
    for (int cy = CellOf(box.top()); cy <= CellOf(box.bottom()); ++cy)
        for (int cx = CellOf(box.left()); cx <= CellOf(box.right()); ++cx) {
            const auto it = cells_.find(CellKey(cx, cy));
            if (it == cells_.end()) continue;
            for (int i : it->second)
                if (boxes_[size_t(i)].intersects(box)) return false;
        }
    return true;
}

// Each call needs one matching entry in written_, or texts and boxes drift apart.
void ValueLabels::Keep(const QRect& box) {
    const int i = int(boxes_.size());
    boxes_.push_back(box);
    for (int cy = CellOf(box.top()); cy <= CellOf(box.bottom()); ++cy)
        for (int cx = CellOf(box.left()); cx <= CellOf(box.right()); ++cx)
            cells_[CellKey(cx, cy)].push_back(i);
}

void ValueLabels::Write(ResultCanvas& canvas, QRgb ink, QRgb background) {
    // Equal magnitudes keep the order in which they were added.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const Label& a, const Label& b) { return a.Magnitude > b.Magnitude; });
    // The boxes taken before the values, in the grid as boxes of no text.
    for (const LabelBox& t : canvas.TakenBoxes()) {
        Keep(t.Box);
        written_.emplace_back();
    }
    for (const Label& l : pending_) {
        const QSize size = canvas.TextSize(l.Text, TextFont::Label);
        QRect box(l.Corner, size);
        bool jump = false;
        if (l.Node != 0) {
            bool same = false;
            const auto [from, to] = atNode_.equal_range(l.Node);
            int top = 0, bottom = 0;
            for (auto it = from; it != to; ++it) {
                const QRect& b = boxes_[size_t(it->second)];
                if (written_[size_t(it->second)] == l.Text) same = true;
                top = jump ? std::min(top, b.top()) : b.top();
                bottom = jump ? std::max(bottom, b.bottom()) : b.bottom();
                jump = true;
            }
            // Both ends of the bars at the node print the same value: once.
            if (same) continue;
            // A different value at the node: beside the ones written there
            // when its own place is taken, below them or else above.
            if (jump && !Free(box)) {
                // QRect's bottom is its last row inside: after a box ending at 29 the next starts
                // at 30.
                const QRect below(QPoint(box.left(), bottom + 1), size);
                const QRect above(QPoint(box.left(), top - size.height()), size);
                box = Free(below) ? below : above;
            }
        }
        // This also tests the place above, which was chosen untested; a label without room is
        // dropped.
        if (!Free(box)) continue;
        canvas.Text(box.left(), box.top(), l.Text, TextFont::Label, ink, background);
        // The size before Keep is the index Keep is about to assign.
        if (l.Node != 0) atNode_.emplace(l.Node, int(boxes_.size()));
        written_.push_back(l.Text);
        Keep(box);
        canvas.Take(box, l.Text);
    }
    pending_.clear();
}

} // namespace kelta
