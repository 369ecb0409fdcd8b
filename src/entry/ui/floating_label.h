#pragma once
// TLabelUnit: the floating label, a borderless child overlay of the model
// window holding one label. It stands for an annotation while the user
// places or moves it: grabbed with the left button and dropped it moves the
// annotation (as the newest) or makes a new one; a right click copies its
// text to the clipboard.

#include <QFrame>

#include "core/neighbours.h"
#include "entry/ui/annotation_context.h"

class QLabel;

namespace kelta {

class TLabelUnit : public QFrame {
  public:
    TLabelUnit(AnnotationContext& context, QWidget* host);

    QLabel* Label31 = nullptr;

    void FormActivate(); // the hint in the current language
    // Shown with a text at a point of the model window, fitted to the text.
    QRect Show(const OverlayLabels::FloatingLabel& label);
    // The text and the font height alone (0 keeps the height), fitted.
    void SetText(const QString& text, int fontHeight = 0);
    int LabelHeight() const;

    void Label31MouseDown(Qt::MouseButton button);
    void Label31MouseMove(QPoint global, bool ctrl);
    void Label31MouseUp(Qt::MouseButton button);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    AnnotationContext& c_;
    MouseCapture capture_;
};

} // namespace kelta
