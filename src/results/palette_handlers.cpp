#include "results/palette_handlers.h"

#include <cmath>

#include "core/model_store.h"
#include "core/modes.h"
#include "results/palette_rules.h"
#include "results/palette_state.h"
#include "results/scheme_switch.h"

namespace kelta {

namespace {

template <typename F, typename... A> void Call(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}

bool Unset(float f) {
    return !(std::fabs(f) > 0);
} // 0 or not a number

void ClearExtremeItems(ModelStore& store) {
    store.Counters.MinimumItem = 0;
    store.Counters.MaximumItem = 0;
}

// "RGB" (rgb true) or "B-W" takes item and the other group loses its own;
// the colour mode the two groups then give.
int ChooseColourItem(int& rgbItem, int& bwItem, bool rgb, int item) {
    (rgb ? rgbItem : bwItem) = item;
    (rgb ? bwItem : rgbItem) = -1;
    return ColourMapModeOf(rgbItem, bwItem);
}

// One step of the up-down: the wheel turned up (position 2) or down (0);
// the position goes back to 1.
int UpDownStep(const PaletteHooks& h, uint8_t mode, int position) {
    Call(h.SetMode, mode);
    if (position > 1) Call(h.WheelUp);
    if (position < 1) Call(h.WheelDown);
    return 1;
}

// "Multi" of one palette after it toggled: it springs back while the
// results hold at most one set (false); otherwise the options and the other
// palette's "Multi" follow it, and leaving multi-graph mode redraws the
// current scheme.
bool MultiClick(ModelStore& store, ResultViewState& state, const PaletteHooks& h, bool& own, bool& other) {
    if (!h.ResultSchemeCount || h.ResultSchemeCount() <= 1) {
        own = false;
        return false;
    }
    store.Options.Multigraph = own;
    state.MultiDiagram = own;
    other = own;
    Call(h.OptionsChanged);
    if (!store.Options.Multigraph) Call(h.ZmianaSchematu);
    return true;
}

// "Mesh" of one palette: the other palette's and "Siatka na mapach" follow.
void MeshClick(ModelStore& store, const PaletteHooks& h, bool own, bool& other) {
    other = own;
    store.Options.MeshOnMaps = own;
    Call(h.OptionsChanged);
    Call(h.Repaint);
}

} // namespace

bool SlideOutReturnsToZoom(uint8_t mode) {
    return mode == Force || mode == Disp || mode == Zoom;
}

int ColourMapModeOf(int rgbItem, int bwItem) {
    static constexpr int Counts[3] = {16, 64, 256};
    if (bwItem >= 0 && bwItem <= 2) return -Counts[bwItem];
    if (rgbItem >= 0 && rgbItem <= 2) return Counts[rgbItem];
    return 0;
}

// --- node palette ------------------------------------------------------------

void NodePaletteLogic::CheckFalse() {
    c_.Checked.fill(false);
}

void NodePaletteLogic::FormActivate() {
    state_.Palettes.Node.Multi = store_.Options.Multigraph;
}

void NodePaletteLogic::ResultsStateDisplay() {
    CheckFalse();
    store_.Counters.ResultFamily = 1; // "przemieszczenia" checked
    FormActivate();
}

void NodePaletteLogic::CheckBoxMouseUp(int box) {
    if (box < 0 || box > 7) return;
    NodePaletteState& p = state_.Palettes.Node;
    Call(h_.PressMeshButton);
    CheckFalse();
    Call(h_.SetMode, uint8_t(Disp));
    // Neither a map nor a deformed shape: nothing to show, no choice taken.
    if (!p.Map && !p.Diag) return;
    float& f = state_.DeformationFactor;
    if (!(f >= 0.000001f)) f = 1;
    if (p.Diag)
        store_.Counters.DeformationScale = store_.Counters.DeformationBase * f;
    else
        f = 0; // a map alone is drawn on the undeformed mesh
    c_.Checked[size_t(box)] = true;
    store_.Counters.NodeComponent = NodeBoxComponent[size_t(box)];
    if (p.Map) store_.Counters.ElementComponent = 0;
    state_.NodeMode = true;
    Call(h_.Tytuly_napisow);
    SetSupportDisplayDefault(store_, h_.ShowSupportsDown && h_.ShowSupportsDown());
    Call(h_.ZmianaSchematu);
    Call(h_.Focus);
}

// The translation's magnitude chosen by "Map", "Diag" or "(1:1)" when no
// component was.
void NodePaletteLogic::ChooseTranslation() {
    CheckFalse();
    c_.Checked[0] = true;
    store_.Counters.NodeComponent = 7;
}

void NodePaletteLogic::SpeedButton10Click() {
    NodePaletteState& p = state_.Palettes.Node;
    Call(h_.SetMode, uint8_t(Disp));
    if (p.Map) {
        Call(h_.SectionGraph, true);
        if (state_.NodeColourMode == 0) state_.NodeColourMode = 16;
        if (store_.Counters.NodeComponent == 0) {
            store_.Counters.DeformationScale = 0;
            state_.DeformationFactor = 0;
            ChooseTranslation();
            // A map shows node results even after an element component.
            state_.NodeMode = true;
            store_.Counters.ElementComponent = 0;
            Call(h_.Tytuly_napisow);
            Call(h_.ZmianaSchematu);
            Call(h_.Focus);
            return;
        }
        if (p.Diag) {
            if (Unset(state_.DeformationFactor)) state_.DeformationFactor = 1;
            store_.Counters.DeformationScale = store_.Counters.DeformationBase * state_.DeformationFactor;
        } else {
            store_.Counters.DeformationScale = 0;
        }
    } else {
        Call(h_.SectionGraph, false);
        state_.NodeColourMode = 0;
        if (!p.Diag) {
            store_.Counters.DeformationScale = 0;
            CheckFalse();
            store_.Counters.NodeComponent = 0;
        }
    }
    Call(h_.SrodkiElementow);
    Call(h_.Repaint);
    Call(h_.Focus);
}

void NodePaletteLogic::SpeedButton2Click() {
    NodePaletteState& p = state_.Palettes.Node;
    Call(h_.SetMode, uint8_t(Disp));
    if (p.Diag) {
        if (Unset(state_.DeformationFactor)) state_.DeformationFactor = 1;
        store_.Counters.DeformationScale = store_.Counters.DeformationBase * state_.DeformationFactor;
        if (store_.Counters.NodeComponent > 0) {
            Call(h_.SrodkiElementow);
            Call(h_.Repaint);
        } else {
            ChooseTranslation();
            state_.NodeMode = true;
            Call(h_.Tytuly_napisow);
            Call(h_.ZmianaSchematu);
        }
    } else {
        store_.Counters.DeformationScale = 0;
        if (p.Map && state_.NodeColourMode == 0) state_.NodeColourMode = 16;
        if (!p.Map) {
            store_.Counters.NodeComponent = 0;
            CheckFalse();
        }
        Call(h_.SrodkiElementow);
        Call(h_.Repaint);
    }
    Call(h_.Focus);
}

void NodePaletteLogic::SpeedButton3Click() {
    Call(h_.SetMode, uint8_t(Disp));
    // True length until the next scheme switch recomputes base x factor.
    state_.DeformationFactor = 1;
    store_.Counters.DeformationScale = 1;
    ChooseTranslation();
    if (state_.Palettes.Node.Map) store_.Counters.ElementComponent = 0;
    state_.NodeMode = true;
    Call(h_.Tytuly_napisow);
    Call(h_.SrodkiElementow);
    Call(h_.Repaint);
    Call(h_.Focus);
}

void NodePaletteLogic::SpeedButton5Click() {
    Call(h_.SetMode, uint8_t(Disp));
    Call(h_.Repaint);
    Call(h_.Focus);
}

void NodePaletteLogic::RadioButtonClick(int family) {
    Call(h_.SetMode, uint8_t(Disp));
    if (family == 2 || family == 3) {
        const int kind = h_.AnalysisKind ? h_.AnalysisKind() : -1;
        // Statics, the eigenproblem and spectra hold no velocities or
        // accelerations: back to displacements.
        if (kind != 0 && kind != 1 && kind != 4 && kind != 5) {
            store_.Counters.ResultFamily = family;
            Call(h_.ZmianaSchematu);
            return;
        }
    }
    store_.Counters.ResultFamily = 1;
    if (state_.Palettes.Node.Diag) Call(h_.ZmianaSchematu);
}

void NodePaletteLogic::ColourGroupClick(bool rgb, int item) {
    if (item < 0 || item > 2) return;
    state_.NodeColourMode = ChooseColourItem(c_.RgbItem, c_.BwItem, rgb, item);
    state_.Palettes.Node.Map = true;
    Call(h_.Repaint);
}

int NodePaletteLogic::UpDown1MouseUp(int position) {
    return UpDownStep(h_, uint8_t(Disp), position);
}

void NodePaletteLogic::SpeedButton8Click() {
    MultiClick(store_, state_, h_, state_.Palettes.Node.Multi, state_.Palettes.Element.Multi);
}

void NodePaletteLogic::SpeedButton1Click() {
    NodePaletteState& p = state_.Palettes.Node;
    if (p.Mesh) c_.Anim = c_.AnimS = false;
    MeshClick(store_, h_, p.Mesh, state_.Palettes.Element.Mesh);
}

void NodePaletteLogic::AnimationClick(int kind) {
    // "Mesh", "Anim" and "AnimS" share a group: the pressed one releases
    // the others ("Siatka na mapach" stays as it is).
    state_.Palettes.Node.Mesh = false;
    c_.Anim = kind == 1;
    c_.AnimS = kind == 2;
    Call(h_.SlidePalettesOut);
    Call(h_.StartAnimation, kind);
}

void NodePaletteLogic::SpeedButton7Click() {
    state_.NodeMode = true;
    Call(h_.SetMode, uint8_t(Disp));
    Call(h_.ToggleAnimationOptions, true);
}

void NodePaletteLogic::BitBtn2Click() {
    if (!(store_.Counters.ElementComponent > 0 && state_.Palettes.Element.Map))
        Call(h_.DisableSectionCommands);
    state_.Palettes.Node.Map = false;
    state_.Palettes.Node.Diag = true;
    CheckFalse();
    store_.Counters.NodeComponent = 0;
    state_.NodeColourMode = 0;
    state_.DeformationFactor = 0;
    store_.Counters.DeformationScale = store_.Counters.DeformationBase * 0;
    ClearExtremeItems(store_);
    Call(h_.HideAnimationOptions);
    Call(h_.SrodkiElementow);
    Call(h_.Repaint);
}

void NodePaletteLogic::FormClick() {
    Call(h_.SetMode, uint8_t(Disp));
}

void NodePaletteLogic::FormClose() {
    CheckFalse();
    NodePaletteState& p = state_.Palettes.Node;
    p.Mesh = true;
    p.Diag = true;
    p.Value = false;
    p.Map = false;
    c_.Anim = c_.AnimS = false;
    store_.Counters.ResultFamily = 1;
}

// --- element palette ---------------------------------------------------------

void ElementPaletteLogic::CheckFalse() {
    c_.Down.fill(false);
}

void ElementPaletteLogic::DisableResultComponentButtons() {
    c_.Enabled.fill(false);
}

void ElementPaletteLogic::FormActivate() {
    ElementPaletteState& p = state_.Palettes.Element;
    p.Multi = store_.Options.Multigraph;
    DisableResultComponentButtons();
    c_.Enabled = EnabledComponentButtons(p.ComponentTags);
    state_.DiagramScale = 1;
    if (p.Diag) state_.ElementColourMode = 0;
}

void ElementPaletteLogic::ResultsStateDisplay(bool otherThanBars) {
    ElementPaletteState& p = state_.Palettes.Element;
    CheckFalse();
    // "s": a set read with strains is read again with stresses.
    const bool strains = p.StrainBlock != 0;
    p.StrainBlock = 0;
    if (strains) Call(h_.ZmianaSchematu);
    FormActivate();
    p.Map = otherThanBars;
    p.Diag = !otherThanBars;
    Call(h_.SectionGraph, otherThanBars);
    state_.DiagramScale = 1;
    // A map takes its colours from the groups; bars alone show diagrams.
    const int mode = ColourMapModeOf(c_.RgbItem, c_.BwItem);
    if (!otherThanBars)
        state_.ElementColourMode = 0;
    else if (mode != 0)
        state_.ElementColourMode = mode;
}

void ElementPaletteLogic::ComponentClick(int component) {
    if (component < 1 || component > 18 || !c_.Enabled[size_t(component - 1)]) return;
    CheckFalse();
    Call(h_.SetMode, uint8_t(Force));
    c_.Down[size_t(component - 1)] = true;
    // What a scheme change deletes; dimension lines drawn on the model stay.
    Call(h_.DeleteResultAnnotations);
    Call(h_.ComponentCommand, component);
}

void ElementPaletteLogic::SpeedButton10Click() {
    ElementPaletteState& p = state_.Palettes.Element;
    p.Map = true;
    p.Diag = false;
    Call(h_.SectionGraph, true);
    Call(h_.SetMode, uint8_t(Force));
    state_.DiagramScale = 1;
    state_.Palettes.Node.Map = false;
    const int mode = ColourMapModeOf(c_.RgbItem, c_.BwItem);
    if (mode != 0) state_.ElementColourMode = mode;
    Call(h_.SrodkiElementow);
    Call(h_.Repaint);
}

void ElementPaletteLogic::SpeedButton2Click() {
    ElementPaletteState& p = state_.Palettes.Element;
    p.Diag = true;
    p.Map = false;
    Call(h_.SectionGraph, false);
    state_.DiagramScale = 1;
    state_.ElementColourMode = 0;
    Call(h_.SetMode, uint8_t(Force));
    Call(h_.SetSolidView, true);
    Call(h_.SrodkiElementow);
    Call(h_.Repaint);
}

void ElementPaletteLogic::SpeedButton3Click() {
    Call(h_.SetMode, uint8_t(Force));
    Call(h_.Repaint);
}

void ElementPaletteLogic::SpeedButton5Click() {
    ElementPaletteState& p = state_.Palettes.Element;
    Call(h_.SetMode, uint8_t(Force));
    if (p.Ave && !p.Node) p.Ave = false; // averaging needs node values
    if (store_.Counters.ElementComponent > 0)
        Call(h_.MaxMinSilyWewPrzemRysuj, store_.Options.CommonScale, state_.Scheme);
    Call(h_.Repaint);
}

void ElementPaletteLogic::SpeedButton6Click() {
    ElementPaletteState& p = state_.Palettes.Element;
    Call(h_.SetMode, uint8_t(Force));
    if (!p.Node && p.Ave) p.Node = true;
    if (store_.Counters.ElementComponent > 0)
        Call(h_.MaxMinSilyWewPrzemRysuj, store_.Options.CommonScale, state_.Scheme);
    Call(h_.DeleteResultAnnotations);
    Call(h_.Repaint);
}

void ElementPaletteLogic::SpeedButton7Click() {
    Call(h_.SetMode, uint8_t(Force));
    Call(h_.Ukladlokalny1Click);
}

void ElementPaletteLogic::SpeedButton8Click() {
    ElementPaletteState& p = state_.Palettes.Element;
    if (MultiClick(store_, state_, h_, p.Multi, state_.Palettes.Node.Multi) && p.Multi) Call(h_.FillChooser);
}

void ElementPaletteLogic::BlockClick(bool strains) {
    state_.Palettes.Element.StrainBlock = strains ? 1 : 0;
    Call(h_.ZmianaSchematu);
}

void ElementPaletteLogic::ColourGroupClick(bool rgb, int item) {
    if (item < 0 || item > 2) return;
    // "Map" and "Diag" stay as they are: a choice made under "Diag" turns
    // the picture into a map with "Diag" still down.
    state_.ElementColourMode = ChooseColourItem(c_.RgbItem, c_.BwItem, rgb, item);
    Call(h_.Repaint);
}

int ElementPaletteLogic::UpDown1MouseUp(int position) {
    return UpDownStep(h_, uint8_t(Force), position);
}

void ElementPaletteLogic::TrackBar1Change(int position) {
    state_.Palettes.Element.MapQuality = position;
    Call(h_.Repaint);
}

void ElementPaletteLogic::SpeedButton1Click() {
    MeshClick(store_, h_, state_.Palettes.Element.Mesh, state_.Palettes.Node.Mesh);
}

void ElementPaletteLogic::AnimationClick(int kind) {
    Call(h_.SlidePalettesOut);
    Call(h_.StartAnimation, kind);
}

void ElementPaletteLogic::SpeedButton9Click() {
    state_.NodeMode = false;
    Call(h_.SetMode, uint8_t(Force));
    Call(h_.ToggleAnimationOptions, false);
}

void ElementPaletteLogic::BitBtn2Click() {
    if (!(store_.Counters.NodeComponent > 0 && state_.Palettes.Node.Map)) Call(h_.DisableSectionCommands);
    CheckFalse();
    store_.Counters.ElementComponent = 0;
    ClearExtremeItems(store_);
    Call(h_.HideAnimationOptions);
    state_.NodeMode = true;
    Call(h_.SetSolidView, false);
    Call(h_.Repaint);
}

void ElementPaletteLogic::FormClick() {
    Call(h_.SetMode, uint8_t(Force));
}

void ElementPaletteLogic::FormClose() {
    CheckFalse();
    ElementPaletteState& p = state_.Palettes.Element;
    p.Mesh = true;
    p.Diag = false;
    p.Value = false;
    p.Coor = false;
    p.Multi = false;
    p.Map = true;
}

void ElementPaletteLogic::Dowezlow1Click() {
    ElementPaletteState& p = state_.Palettes.Element;
    if (p.Ave && !p.Node) p.Ave = false;
    Call(h_.Repaint);
}

void ElementPaletteLogic::U1Click() {
    ElementPaletteState& p = state_.Palettes.Element;
    if (p.Ave && !p.Node) p.Node = true;
    Call(h_.Repaint);
}

void FillSchemeChooser(SchemeChooserList& list, const std::vector<QString>& names) {
    list.Rows.clear();
    list.Rows.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        list.Rows[i].Scheme = int(i) + 1;
        list.Rows[i].Name = names[i];
    }
}

QString ComponentButtonCaption(int component, bool strains) {
    static const char* const stress[6] = {"N", "M", "σ", "τ", "n", "m"};
    static const char* const strain[6] = {"-", "-", "ε", "γ", "-", "-"};
    if (component < 1 || component > 18) return {};
    const int row = (component - 1) / 3;
    return QString::fromUtf8(strains ? strain[row] : stress[row]);
}

} // namespace kelta
