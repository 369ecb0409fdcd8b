/*
 * Owns the node palette (Form14) and the element palette (Form15) and drives them as a pair beside
 * the model window. Settings travel through the shared ResultViewState: setters here write it,
 * getters read it back, and SetMultiButtons then has both palettes sync. A results load goes
 * through ResultsStateDisplay, which stores the component flags, refreshes both palettes, parks
 * them and finally shows them. A palette's Tag tells whether it is expanded (1) or stands
 * collapsed at its tab (0).
 */
#include "results/ui/palette_windows.h"

#include <QCheckBox>

#include "core/model_store.h"
#include "results/palette_state.h"
#include "results/scheme_switch.h"
#include "results/ui/element_palette.h"
#include "results/ui/node_palette.h"

namespace kelta {

// Hooks is declared before Form14 and Form15, so it is already constructed when passed to them and
// is destroyed after them.
PaletteWindows::PaletteWindows(ModelStore& store, ResultViewState& state, QWidget* modelWindow)
    : store_(store), state_(state), window_(modelWindow) {
    Form14 = std::make_unique<TForm14>(store, state, Hooks, modelWindow);
    Form15 = std::make_unique<TForm15>(store, state, Hooks, modelWindow);
    // The palettes ask through callbacks instead of being given a number, so a later resize of the
    // window or a later results load is seen at the moment of the call.
    Form14->WindowWidth = [this] { return window_->width(); };
    Form15->WindowWidth = [this] { return window_->width(); };
    Form14->ResultsLoaded = [this] { return store_.ResultsLoaded != 0; };
    Form15->ResultsLoaded = [this] { return store_.ResultsLoaded != 0; };
    Form14->SetFrame({PaletteParkLeft(window_->width()), NodePaletteParkTop, PaletteTabWidth, 0});
    Form15->SetFrame({PaletteParkLeft(window_->width()), ElementPaletteParkTop, PaletteTabWidth, 0});
}

// Defined here because the header only forward-declares TForm14 and TForm15, and unique_ptr needs
// the complete types to delete them.
PaletteWindows::~PaletteWindows() = default;

// Form15 is raised first and Form14 last, so the node palette ends on top; ResultsStateDisplay
// reverses that afterwards. Only a collapsed palette is moved back to the edge, an expanded one
// keeps its place.
void PaletteWindows::ShowPalettes() {
    if (!store_.ResultsLoaded) return;
    for (ResultPaletteFrame* f :
         {static_cast<ResultPaletteFrame*>(Form15.get()), static_cast<ResultPaletteFrame*>(Form14.get())}) {
        // A palette that stood outside a smaller window comes back to its tab.
        if (f->Tag == 0 && f->x() != PaletteParkLeft(window_->width()))
            f->SetFrame({PaletteParkLeft(window_->width()), f->y(), PaletteTabWidth, 0});
        f->show();
        f->raise();
    }
}

void PaletteWindows::CollapsePalettes() {
    Form14->Form14Zwin();
    Form15->Form15Zwin();
}

// The width is read once, so both palettes are parked against the same window edge.
void PaletteWindows::ParkPalettes() {
    const int w = window_->width();
    Form14->SetFrame(
        ParkPalette(Form14->Frame(), w, NodePaletteParkTop, NodePaletteWindowsParkTop, Form14->OpenSlide()));
    Form15->SetFrame(ParkPalette(Form15->Frame(), w, ElementPaletteParkTop, ElementPaletteWindowsParkTop,
                                 Form15->OpenSlide()));
}

void PaletteWindows::Form14Zwin() {
    Form14->Form14Zwin();
}
void PaletteWindows::Form15Zwin() {
    Form15->Form15Zwin();
}
bool PaletteWindows::Form14Expanded() const {
    return Form14->Tag == 1;
}
bool PaletteWindows::Form15Expanded() const {
    return Form15->Tag == 1;
}

// Qt reports a toggle only if the box was ticked; on a clear box this does nothing.
void PaletteWindows::UntickVectorSwitch() {
    Form15->CheckBox1->setChecked(false);
}

void PaletteWindows::CheckFalse() {
    Form15->CheckFalse();
}

// The whole state is written before the first Sync, so neither palette syncs against a
// half-updated set. MultiDiagram comes from the store's option and not from an argument, so that
// option must be set before the call.
void PaletteWindows::SetMultiButtons(bool nodeMulti, bool elementMulti, bool mesh) {
    state_.Palettes.Node.Multi = nodeMulti;
    state_.Palettes.Element.Multi = elementMulti;
    state_.Palettes.Element.Mesh = mesh;
    state_.MultiDiagram = store_.Options.Multigraph;
    Form14->Sync();
    Form15->Sync();
}

void PaletteWindows::ActivateForm14() {
    Form14->FormActivate();
}
void PaletteWindows::ActivateForm15() {
    Form15->FormActivate();
}
void PaletteWindows::SetNodeMode(bool on) {
    state_.NodeMode = on;
}
void PaletteWindows::SetNodeColourMapMode(int mode) {
    state_.NodeColourMode = mode;
}
int PaletteWindows::MapQuality() const {
    return state_.Palettes.Element.MapQuality;
}
bool PaletteWindows::GlobalAxesResults() const {
    return state_.Palettes.Element.Coor;
}
void PaletteWindows::ClearNodeResults() {
    Form14->BitBtn2Click();
}
void PaletteWindows::ClearElementResults() {
    Form15->BitBtn2Click();
}

// The flags go in before the palettes are refreshed, so both work with those of the new results.
void PaletteWindows::ResultsStateDisplay(const std::array<int32_t, 18>& flags, bool otherThanBars) {
    SetComponentFlags(flags);
    Form15->ResultsStateDisplay(otherThanBars);
    Form14->ResultsStateDisplay();
    ParkPalettes();
    ShowPalettes();
    // ShowPalettes leaves the node palette on top; this last raise puts the element palette in
    // front.
    if (store_.ResultsLoaded) Form15->raise();
}

void PaletteWindows::ClosePalettes() {
    Form14->FormClose();
    Form15->FormClose();
    Form14->hide();
    Form15->hide();
}

// Only a flag of exactly 1 makes a component available: 1, 0, 2 are stored as 1, 0, 0.
void PaletteWindows::SetComponentFlags(const std::array<int32_t, 18>& flags) {
    for (size_t k = 0; k < flags.size(); ++k) state_.Palettes.Element.ComponentTags[k] = flags[k] == 1 ? 1 : 0;
}

} // namespace kelta
