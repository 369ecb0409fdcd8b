#pragma once
// TTacka1: the snap tray ("Przyciągaj do siatki"), a child overlay at the
// lower left of the drawing area, shown while the point or the line window
// is open in a 2D model. Its switch and its two grid steps round the cursor's
// model point to the grid, a click then adding a point or a line at once,
// and its crosses mark the grid over the view.

#include <QFrame>
#include <functional>
#include <vector>

#include "core/neighbours.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPainter;

namespace kelta {

class ModelStore;
class ViewState;

class TTacka1 : public QFrame {
    Q_OBJECT
  public:
    TTacka1(ModelStore& store, QWidget* host);

    // Colours and the language's texts.
    void FormActivate();
    // The switch clicked: the view is repainted, with the crosses while it
    // is ticked.
    void CheckBox2Click();
    // The switch and the steps as the pointer reads them: snapping is on
    // only while the tray is shown, its switch ticked and both steps are
    // positive numbers.
    SnapGrid Settings() const;
    // The crosses of the grid over the view (RysujZnaczniki), drawn with the
    // mesh colour, 10 pixels across; nothing while snapping is off.
    void RysujZnaczniki(QPainter& p, const ViewState& view, const QSize& area) const;
    // Shown at the lower left of the given rectangle (the drawing area in
    // the host's coordinates), or hidden.
    void ShowAt(const QRect& drawingArea, bool shown);

    QFrame* Panel7 = nullptr;  // the upper panel
    QFrame* Panel18 = nullptr; // the lower panel with the controls
    QLabel* Label8 = nullptr;  // "Przyciągaj do siatki"
    QLabel* Label9 = nullptr;  // "X" and "Y"
    QCheckBox* CheckBox2 = nullptr;
    QLineEdit* Edit4 = nullptr; // X step
    QLineEdit* Edit5 = nullptr; // Y step

    std::function<void()> Repaint;
    std::function<void(uint8_t target)> SetWheelTarget;
    std::function<void(bool up)> Wheel; // the model window's wheel

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    void CheckStep(QLineEdit* edit);
    ModelStore& store_;
};

} // namespace kelta
