#pragma once
// What the dimension and label windows share: the store, the neighbours,
// what they need of the main and the model window, and each other. All three
// (the value window, the floating label, the dimensions bar) are child
// overlays of the model window, placed in its coordinates.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <functional>

#include "core/neighbours.h"
#include "core/point3d.h"

class QMouseEvent;

namespace kelta {

class ModelStore;
class ViewState;
class TForm16;
class TLabelUnit;
class TUnitWymiary;

struct AnnotationLinks {
    std::function<void(uint8_t mode)> SetMode; // the main window's UstawTryb
    std::function<void()> Repaint;             // the repaint pipeline
    std::function<bool()> RepaintSuspended;    // the repaint guard is up
    // The newest annotation drawn with the inverting pen (RysujWymiarOdswiez
    // with 0), and every annotation over the view (with 1).
    std::function<void()> DrawNewest;
    std::function<void()> DrawAll;
    // The end snapping's marker: a 10 by 10 square at a drawing-area pixel.
    std::function<void(QPoint)> DrawSnapMarker;
    std::function<const ViewState*()> View;
    std::function<QRect()> DrawingAreaRect; // in the model window's coordinates
    // The load-scheme toolbar over the drawing area (empty when hidden), in
    // the model window's coordinates: the bar opens clear of it.
    std::function<QRect()> SchemeToolbarRect;
    std::function<void(bool on)> EnableModelWindow;
    std::function<void()> ClearHoverMark;
    // A left-button release passed to the drawing area's release handler
    // (the end of a distance pick).
    std::function<void()> PassLeftRelease;
    std::function<void()> OpenLabelFont; // the label font dialog
    std::function<void()> DistanceMode;  // "Odległość": the distance mode with the bar shown
    // The copy window measuring its increment on the screen, and what it
    // takes when the measurement ends (the increments, or nothing).
    std::function<bool()> CopyMeasuring;
    std::function<void(const TPoint3D* increment)> EndCopyMeasuring;
};

struct AnnotationContext {
    AnnotationContext(ModelStore& store, Uses<PointerState, MessagePresenter> nb) : Store(store), Nb(nb) {}
    ModelStore& Store;
    Uses<PointerState, MessagePresenter> Nb;
    AnnotationLinks Links;
    QWidget* Host = nullptr;
    TForm16* Values = nullptr;
    TLabelUnit* Label = nullptr;
    TUnitWymiary* Bar = nullptr;

    // Drawing-area pixels of a point of the model window, and back.
    QPoint ToArea(QPoint host) const;
    QPoint ToHost(QPoint area) const;
    // The model window's point under a global cursor position.
    QPoint HostAt(QPoint global) const;
    // A wish: the cursor moved to a point of the model window (some
    // platforms ignore it; nothing depends on it).
    void MoveCursorTo(QPoint host) const;
    int Mode() const;
};

// While a drag runs, every move and the release of the mouse come to the
// handler, whatever widget is under the cursor: the window that took the
// press may hide or move away from the cursor, as a captured control's
// would. The handler sees each event once, in global coordinates.
class MouseCapture : public QObject {
  public:
    using Handler = std::function<void(QMouseEvent&)>;
    void Start(Handler handler);
    void Stop();
    bool Active() const { return bool(handler_); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Handler handler_;
};

} // namespace kelta
