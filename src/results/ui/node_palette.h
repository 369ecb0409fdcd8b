#pragma once
// TForm14, the node results palette ("Przemieszczenia"): the node component,
// its family, map or deformed shape, true scale, values, multi-graph mode,
// the colours of node maps, the mesh over maps and the animations. A child
// panel of the model window that stands as a tab at its right edge.

#include <array>

#include "results/palette_handlers.h"
#include "results/ui/palette_frame.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kelta {

class TForm14 : public ResultPaletteFrame {
    Q_OBJECT
  public:
    TForm14(ModelStore& store, ResultViewState& state, const PaletteHooks& hooks, QWidget* parent);

    NodePaletteControls Controls;
    NodePaletteLogic Logic;

    // Refresh: captions in the current language, colours, "Multi".
    void FormActivate();
    // The end of a results load: nothing chosen, displacements.
    void ResultsStateDisplay();
    void Form14Rozwin();
    void Form14Zwin();
    void FormClose();
    void BitBtn2Click();
    void Sync() override;

    std::array<QCheckBox*, 8> Boxes{};
    std::array<QRadioButton*, 3> Families{};
    QToolButton* SpeedButton10 = nullptr; // Map
    QToolButton* SpeedButton2 = nullptr;  // Diag
    QToolButton* SpeedButton3 = nullptr;  // (1:1)
    QToolButton* SpeedButton5 = nullptr;  // Value
    QToolButton* SpeedButton8 = nullptr;  // Multi
    QToolButton* SpeedButton1 = nullptr;  // Mesh
    QToolButton* SpeedButton4 = nullptr;  // Anim
    QToolButton* SpeedButton11 = nullptr; // AnimS
    QToolButton* SpeedButton7 = nullptr;  // more...

  private:
    // Captions, hints and colours in the current language; the controls
    // shown again from the state.
    void Recaption();
};

} // namespace kelta
