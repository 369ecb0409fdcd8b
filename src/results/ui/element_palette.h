#pragma once
// TForm15, the element results palette ("Siły wewnętrzne"): the 18 element
// result components, map or diagram, values, node or centre values and their
// averaging, local or global axes, multi-graph mode, the stress or strain
// block, the colours and quality of element maps, the mesh over maps and the
// animations. A child panel of the model window that stands as a tab at its
// right edge.

#include <array>

#include "results/palette_handlers.h"
#include "results/ui/palette_frame.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace kelta {

class TForm15 : public ResultPaletteFrame {
    Q_OBJECT
  public:
    TForm15(ModelStore& store, ResultViewState& state, const PaletteHooks& hooks, QWidget* parent);

    ElementPaletteControls Controls;
    ElementPaletteLogic Logic;

    // Refresh: "Multi", the offered component buttons, captions, colours.
    void FormActivate();
    // The end of a results load: the stress block, the offered buttons, a
    // map or (bars alone) a diagram.
    void ResultsStateDisplay(bool otherThanBars);
    void Form15Rozwin();
    void Form15Zwin();
    void FormClose();
    void BitBtn2Click();
    void CheckFalse();
    void Sync() override;

    std::array<QToolButton*, 18> Components{}; // SpeedButton12 .. SpeedButton29
    std::array<QLabel*, 18> AxisLabels{};      // Label1 .. Label18
    QToolButton* SpeedButton10 = nullptr;      // Map
    QToolButton* SpeedButton2 = nullptr;       // Diag
    QToolButton* SpeedButton3 = nullptr;       // Value
    QToolButton* SpeedButton8 = nullptr;       // Multi
    QToolButton* SpeedButton5 = nullptr;       // Node
    QToolButton* SpeedButton6 = nullptr;       // Ave
    QToolButton* SpeedButton7 = nullptr;       // Coor
    QToolButton* SpeedButton1 = nullptr;       // Mesh
    QToolButton* SpeedButton4 = nullptr;       // Anim
    QToolButton* SpeedButton11 = nullptr;      // AnimS
    QToolButton* SpeedButton9 = nullptr;       // more...
    QToolButton* SpeedButton30 = nullptr;      // σ
    QToolButton* SpeedButton31 = nullptr;      // ε
    QCheckBox* CheckBox1 = nullptr;            // vector
    QCheckBox* CheckBox2 = nullptr;            // legend
    QSlider* TrackBar1 = nullptr;

  private:
    // Captions, hints and colours in the current language; the controls
    // shown again from the state.
    void Recaption();
};

} // namespace kelta
