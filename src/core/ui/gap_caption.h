#pragma once
// A caption that holds gaps (runs of blanks) for number boxes, such as
// "Powtórz      razy": shown as the pieces between its gaps with the boxes
// in between, in one row, so that no font makes a box cover a word or
// leaves a word out of its place. The holder label keeps the whole caption
// (its text is set in the current language as any label's) and is not
// shown; `Update` splits it again after the text changes.

#include <QString>
#include <vector>

class QBoxLayout;
class QLabel;
class QWidget;

namespace kelta {

class GapCaption {
  public:
    // The holder `holderName` and its pieces ("<holderName>Piece<k>") are
    // made on `parent`; the pieces and `boxes` go into `row` in reading
    // order, a stretch after them.
    GapCaption(QWidget* parent, const char* holderName, const std::vector<QWidget*>& boxes, QBoxLayout* row);
    QLabel* Holder() const { return holder_; }
    const std::vector<QLabel*>& Pieces() const { return pieces_; }
    // Shows the holder's text as its pieces.
    void Update() const;

  private:
    QLabel* holder_ = nullptr;
    std::vector<QLabel*> pieces_;
};

} // namespace kelta
