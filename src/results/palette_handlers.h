#pragma once
// What the node results palette (TForm14) and the element results palette
// (TForm15) do when a control is used: each handler changes the results
// view's state and the palette's own controls, then hands over to loading,
// drawing and the model window through hooks. The palette windows show these
// states and call these handlers; nothing here knows a widget.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <QString>

namespace kelta {

class ModelStore;
struct ResultViewState;
struct SchemeChooserList;

// The node palette's controls that only the palette reads (the buttons the
// picture reads are in ResultViewState::Palettes.Node).
struct NodePaletteControls {
    std::array<bool, 8> Checked{}; // CheckBox1 .. CheckBox8
    bool Anim = false, AnimS = false;
    int RgbItem = 0, BwItem = -1; // "RGB" and "B-W": -1 no item chosen
};

// The element palette's controls that only the palette reads (the
// availability tags are in ResultViewState::Palettes.Element).
struct ElementPaletteControls {
    std::array<bool, 18> Enabled{}; // the buttons and their axis labels
    std::array<bool, 18> Down{};    // at most one component button is down
    int RgbItem = 0, BwItem = -1;
};

// The node component of check box i (0-based): "Translacyjne", "Rotacyjne",
// "x", "y", "z", "φx", "φy", "φz".
constexpr std::array<int, 8> NodeBoxComponent = {7, 8, 1, 2, 3, 4, 5, 6};

// The colour mode of a map: items 0, 1, 2 of "RGB" give 16, 64, 256 colours,
// those of "B-W" (which wins when it has an item) -16, -64, -256 grey levels;
// 0 when neither group has an item.
int ColourMapModeOf(int rgbItem, int bwItem);

// Whether a palette sliding out puts the model window back into Zoom: it
// does from the modes the palettes set themselves (Force, Disp) and from
// Zoom. A mode the user chose while the palette was open ("Zgrubny", "Po
// schematach", "Zaznacz" and the like) stays, so that the first move over
// the drawing, which slides the palette out, does not turn the section line
// the user is about to drag into a zoom box.
bool SlideOutReturnsToZoom(uint8_t mode);

// What the palettes hand over to.
struct PaletteHooks {
    std::function<void(uint8_t mode)> SetMode;      // UstawTryb
    std::function<void()> Repaint;                  // SpeedButton24OK
    std::function<void()> Focus;                    // the model window takes the focus
    std::function<void()> SrodkiElementow;          // the drawn element centres
    std::function<void()> ZmianaSchematu;           // load the scheme and draw
    std::function<void()> Tytuly_napisow;           // the node chart titles
    std::function<void()> PressMeshButton;          // "Gen. MES" down, the mesh shown
    std::function<bool()> ShowSupportsDown;         // "Pokaż podpory"
    std::function<int()> AnalysisKind;              // ComboBox4's item, -1 none
    std::function<int()> ResultSchemeCount;         // result sets of the loaded results
    std::function<void(bool enabled)> SectionGraph; // "Zgrubny" and "Po prostej"
    std::function<void()> DisableSectionCommands;   // and "Przekrój", "Powtórz"
    std::function<void()> OptionsChanged;           // "Wykres wielokrotny", "Siatka na mapach" shown again
    std::function<void()> HideAnimationOptions;
    // Shows the animation options window beside the picture button of the
    // node palette (true) or of the element palette, or hides it.
    std::function<void(bool nodePalette)> ToggleAnimationOptions;
    std::function<void()> SlidePalettesOut;        // both palettes to their tabs
    std::function<void(int kind)> StartAnimation;  // 1 simple, 2 by schemes
    std::function<void()> WheelUp, WheelDown;      // the model window's wheel
    std::function<void(bool on)> SetSolidView;     // the solid-view flag
    std::function<void()> DeleteResultAnnotations; // kinds 0, 5, 6, 7 and those made outside the model view
    std::function<void(bool all, int scheme)> MaxMinSilyWewPrzemRysuj;
    std::function<void()> Ukladlokalny1Click;            // the axes switch
    std::function<void(int component)> ComponentCommand; // NxRysuj .. mzzRysuj
    std::function<void()> FillChooser;                   // the scheme chooser's list
};

// --- the node palette (TForm14) ---------------------------------------------

class NodePaletteLogic {
  public:
    NodePaletteLogic(ModelStore& store, ResultViewState& state, NodePaletteControls& controls,
                     const PaletteHooks& hooks)
        : store_(store), state_(state), c_(controls), h_(hooks) {}

    void CheckFalse();
    // Refresh: "Multi" follows "Wykres wielokrotny".
    void FormActivate();
    // The end of a results load: no component checked, displacements.
    void ResultsStateDisplay();
    // A component check box (0-based) released.
    void CheckBoxMouseUp(int box);
    // "Map" and "Diag" after their button toggled.
    void SpeedButton10Click();
    void SpeedButton2Click();
    void SpeedButton3Click(); // "(1:1)"
    void SpeedButton5Click(); // "Value"
    // A family radio button (1 displacements, 2 velocities, 3 accelerations).
    void RadioButtonClick(int family);
    // "RGB" (rgb true) or "B-W" item chosen.
    void ColourGroupClick(bool rgb, int item);
    // The up-down released at position (0 down, 2 up); returns the position
    // it goes back to.
    int UpDown1MouseUp(int position);
    void SpeedButton8Click();      // "Multi" after it toggled
    void SpeedButton1Click();      // "Mesh"
    void AnimationClick(int kind); // "Anim" 1, "AnimS" 2
    void SpeedButton7Click();      // "more..."
    void BitBtn2Click();           // "&Wyczyść"
    void FormClick();              // a click or a move over the palette
    void FormClose();

  private:
    void ChooseTranslation();
    ModelStore& store_;
    ResultViewState& state_;
    NodePaletteControls& c_;
    const PaletteHooks& h_;
};

// --- the element palette (TForm15) ------------------------------------------

class ElementPaletteLogic {
  public:
    ElementPaletteLogic(ModelStore& store, ResultViewState& state, ElementPaletteControls& controls,
                        const PaletteHooks& hooks)
        : store_(store), state_(state), c_(controls), h_(hooks) {}

    void CheckFalse();
    // DisableResultComponentButtons: the 18 buttons and their axis labels.
    void DisableResultComponentButtons();
    // Refresh: "Multi", the enabled buttons (flag 1), the diagram scale.
    void FormActivate();
    // The end of a results load: the stress block, the refresh, and a map
    // for results with other elements than bars (the map's colours from
    // "RGB" or "B-W"), a diagram for bars alone.
    void ResultsStateDisplay(bool otherThanBars);
    // A component button (1..18) clicked.
    void ComponentClick(int component);
    // "Map" or "Diag" clicked (one of them is always down).
    void SpeedButton10Click();
    void SpeedButton2Click();
    void SpeedButton3Click(); // "Value"
    // "Node" and "Ave" after they toggled.
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click(); // "Coor" after it toggled
    void SpeedButton8Click(); // "Multi" after it toggled
    // "s" (strains false) or "e".
    void BlockClick(bool strains);
    void ColourGroupClick(bool rgb, int item);
    int UpDown1MouseUp(int position);
    void TrackBar1Change(int position);
    void SpeedButton1Click(); // "Mesh"
    void AnimationClick(int kind);
    void SpeedButton9Click(); // "more..."
    void BitBtn2Click();      // "&Wyczyść"
    void FormClick();
    void FormClose();
    // The model window's "Do węzłów" and "Uśredniaj": averaging needs node
    // values.
    void Dowezlow1Click();
    void U1Click();

  private:
    ModelStore& store_;
    ResultViewState& state_;
    ElementPaletteControls& c_;
    const PaletteHooks& h_;
};

// The scheme chooser's list refilled with one row per result set, in scheme
// order, named from the results file's scheme table.
void FillSchemeChooser(SchemeChooserList& list, const std::vector<QString>& names);

// The captions of the component buttons in a block: "N", "M", "s", "t", "n",
// "m" for stresses; "-", "-", "e", "g", "-", "-" for strains (the Greek rows
// in the "Symbol" font), by the button's component (1..18).
QString ComponentButtonCaption(int component, bool strains);

} // namespace kelta
