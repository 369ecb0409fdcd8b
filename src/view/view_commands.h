#pragma once
// The commands of the ribbon group "Widok": zoom in and out, fit
// ("Centruj"), the six rotation steps, the initial view ("   Home") and the
// preset view ("Perspektywa"). They change the view state and repaint.

#include <QString>

#include "core/neighbours.h"

namespace kelta {

class ModelStore;
class ViewState;

// What the view commands need of the model window and its neighbours.
class ViewCommandHost {
  public:
    virtual ~ViewCommandHost() = default;
    virtual void Repaint() {}          // the repaint pipeline
    virtual void RecomputeCentres() {} // drawn centres of elements and objects
    // The angle labels (" Fx=..") and the angle box of one axis (1..3).
    virtual void ShowAngleLabels(const QString& /*fx*/, const QString& /*fy*/, const QString& /*fz*/) {}
    virtual void ShowAngleBox(int /*axis*/, const QString& /*text*/) {}
    virtual void DrawSelection() {}   // the selection overlay
    virtual void ClearPickedItem() {} // the editor's item under the cursor
    virtual bool WindowShowing() const { return true; }
    virtual void ShowWindow() {}                    // its paint event repaints
    virtual int RotationStep() const { return 15; } // options dialog, 1..180 degrees
    virtual bool Model2D() const { return false; }  // units window's 2D switch
};

class ViewCommands {
  public:
    ViewCommands(ViewState& view, Uses<ResultCharts> neighbours, ViewCommandHost& host);

    void PowiekszRysujBudynek();  // zoom in
    void PomniejszRysujBudynek(); // zoom out
    void CentrujRysujBudynek();   // fit
    void RotPlusXRysujBudynek() { Turn(1, +1); }
    void RotMinusXRysujBudynek() { Turn(1, -1); }
    void RotPlusYRysujBudynek() { Turn(2, +1); }
    void RotMinusYRysujBudynek() { Turn(2, -1); }
    void RotPlusZRysujBudynek() { Turn(3, +1); }
    void RotMinusZRysujBudynek() { Turn(3, -1); }
    void Pocztkowy1Click();    // "   Home"
    void SpeedButton54Click(); // "Perspektywa"
    // An angle typed into the angle box of an axis (1..3): the view turns
    // about that screen axis until its angle reads the number typed. Text
    // that is no number, or the angle the box shows already, turns nothing.
    void TypedAngle(int axis, const QString& text);

  private:
    void Turn(int axis, int sense);
    void TurnBy(int axis, float fi);
    void ShowLabels();
    ViewState& view_;
    ModelStore& store_;
    Uses<ResultCharts> neighbours_;
    ViewCommandHost& host_;
};

} // namespace kelta
