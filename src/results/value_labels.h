#pragma once
// The value labels of a result picture (the end values of bars, the node
// values along them). They are gathered while the elements are drawn and
// written after the last figure, so that no diagram paints over a label and
// no label box hides another label's digits: at a node shared by two bars
// one value is written when both ends print the same text; two different
// texts at one node (a jump under a load or a release) are both written, one
// beside the other; a label whose box would cover one already written is
// left out. The largest values are placed first, so that they are the ones
// kept where labels crowd.

#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>
#include <unordered_map>
#include <vector>

namespace kelta {

class ResultCanvas;

class ValueLabels {
  public:
    // Forgets the labels of the last picture; the storage is kept.
    void Clear();
    // A label at its top-left corner, written for the value at a node
    // (0: none) whose magnitude decides its place in the order.
    void Add(QPoint corner, const QString& text, int node, double magnitude);
    // Writes the gathered labels in the label font on boxes of the
    // background colour, then forgets them. They keep clear of the boxes the
    // canvas holds taken (the legend, places kept free) and join them, so
    // that the loads, supports and marks written later keep clear of them.
    void Write(ResultCanvas& canvas, QRgb ink, QRgb background);
    bool Empty() const { return pending_.empty(); }

  private:
    struct Label {
        QPoint Corner;
        QString Text;
        int Node = 0;
        double Magnitude = 0;
        int Order = 0;
    };
    bool Free(const QRect& box) const;
    void Keep(const QRect& box);

    std::vector<Label> pending_;
    std::vector<QRect> boxes_;
    // The boxes by the cells of a coarse grid they touch, so that a crowded
    // picture checks only its neighbours.
    std::unordered_map<long long, std::vector<int>> cells_;
    // The labels written at each node: their texts and boxes.
    std::unordered_multimap<int, int> atNode_;
    std::vector<QString> written_;
};

} // namespace kelta
