#pragma once
// TForm16: the value window ("Właściwości"), a child overlay of the model
// window with a title and up to six value lines that the hover and the
// inspection commands fill. Pressing a line and dragging it onto the view
// pins it as an annotation: in the distance mode a dimension line along X,
// Y or Z, otherwise a value label with a leader to the item; while the copy
// window measures its increment, a click on a line fills the copy window.

#include <QFrame>
#include <array>

#include "entry/ui/annotation_context.h"

class QLabel;

namespace kelta {

class TForm16 : public QFrame {
  public:
    TForm16(AnnotationContext& context, QWidget* host);

    QLabel* Label33 = nullptr;      // the title
    std::array<QLabel*, 6> Lines{}; // Label26 .. Label31, lines 1..6
    int Tag = 0;                    // 1 while shown by the filler

    // Caption, fonts and colours, hints; all six lines hidden.
    void FormActivate();
    // The filler: title and line texts, shown with its first `lines` lines
    // at a point of the model window (its frame returned), and closed.
    void SetTitle(const QString& title);
    void SetLine(int line, const QString& text);
    QRect PokazDymek(QPoint topLeft, int lines);
    void ZamknijDymek();

    // The press, drag and release of line i (1..6), as the mouse gives them.
    void LineMouseDown(int line, QPoint global);
    void LineMouseMove(int line, QPoint global, bool ctrl);
    void LineMouseUp(int line, QPoint global);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool CopyGate() const;
    // The cursor raised by the floating label's height, in the model window.
    QPoint Raised(QPoint host) const;
    AnnotationContext& c_;
    MouseCapture capture_;
    int dragLine_ = 0;
};

} // namespace kelta
