#pragma once
// The model window's result commands: the 18 element component commands
// (NxRysuj .. mzzRysuj), which the element palette's component buttons and the
// scheme switch run, and the 24 node result commands of the menus
// "Przemieszczenia", "Prędkości" and "Przyspieszenia". Each one writes the
// results view's choice and hands over to loading and drawing, which the
// window supplies as hooks.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "results/chart_data.h"

namespace kelta {

class ModelStore;
struct ResultViewState;

// The chart titles of element component c (1..18): strains picks the strain
// titles of components 7 to 12; language 0 Polish, otherwise English; unit is
// the length unit's text without the units window's padding ("m").
ChartTitles ComponentTitles(int component, bool strains, int language, const QString& unit);

// What the commands hand over to.
struct ResultCommandHooks {
    std::function<void(const ChartTitles&)> SetTitles; // into ChartData
    std::function<void()> NodeTitles;                  // Tytuly_napisow
    std::function<bool()> LoadSchemeElementResults;    // the current scheme's element blocks
    std::function<void()> SilyWewRysuj;                // extremes, picture, section tools
    std::function<void()> ZmianaSchematu;              // load the scheme and draw
    std::function<void(int tag)> SetChooserOkTag;      // the scheme chooser's "&OK"
    std::function<void()> ShowChooser;                 // the scheme chooser
    std::function<void()> Focus;                       // the model window takes the focus
    std::function<int()> Language;                     // 0 Polish, 1 English
    std::function<QString()> LengthUnit;               // "mm", "cm", "m " or "L"
};

// The component command of element component c (1..18): titles, the choice
// (element mode, component c), the element blocks loaded, then drawn, except
// that components 1 to 6 in multi-graph mode ask for the scheme chooser (its
// OK tag 0) and draw nothing. Any other c does nothing.
void RunComponentCommand(ModelStore& store, ResultViewState& state, const ResultCommandHooks& hooks,
                         int component);

// The commands by name, in component order.
void NxRysuj(ModelStore&, ResultViewState&, const ResultCommandHooks&);
void TyRysuj(ModelStore&, ResultViewState&, const ResultCommandHooks&);
void TzRysuj(ModelStore&, ResultViewState&, const ResultCommandHooks&);
void MxRysuj(ModelStore&, ResultViewState&, const ResultCommandHooks&);
void MyRysuj(ModelStore&, ResultViewState&, const ResultCommandHooks&);
void MzRysuj(ModelStore&, ResultViewState&, const ResultCommandHooks&);
void SigmaXRysuj(ModelStore&, ResultViewState&, const ResultCommandHooks&);
void SigmaYRysuj(ModelStore&, ResultViewState&, const ResultCommandHooks&);
void SigmaZRysuj(ModelStore&, ResultViewState&, const ResultCommandHooks&);
void TauXYRysuj(ModelStore&, ResultViewState&, const ResultCommandHooks&);
void TauYZRysuj(ModelStore&, ResultViewState&, const ResultCommandHooks&);
void TauXZRysuj(ModelStore&, ResultViewState&, const ResultCommandHooks&);
void nxxRysuj(ModelStore&, ResultViewState&, const ResultCommandHooks&);
void nyyRysuj(ModelStore&, ResultViewState&, const ResultCommandHooks&);
void nzzRysuj(ModelStore&, ResultViewState&, const ResultCommandHooks&);
void mxxRysuj(ModelStore&, ResultViewState&, const ResultCommandHooks&);
void myyRysuj(ModelStore&, ResultViewState&, const ResultCommandHooks&);
void mzzRysuj(ModelStore&, ResultViewState&, const ResultCommandHooks&);

using ComponentCommand = void (*)(ModelStore&, ResultViewState&, const ResultCommandHooks&);
// Command of component c at [c - 1].
extern const std::array<ComponentCommand, 18> ComponentCommands;

// The 24 node result commands of the model window's menus: one for each
// family (1 displacements, 2 velocities, 3 accelerations) and node component
// (1..6 the freedoms, 7 the translation's magnitude, 8 the rotation's).
struct DisplacementCommand {
    const char* Name; // the menu action (translacyjne1, ...); its handler is Name + "Click"
    int Family;
    int Component;
};
extern const std::array<DisplacementCommand, 24> DisplacementCommands;

// Runs a node result command: family, component, element component 0, node
// mode; the magnitude of the translation also rewrites the node titles; then
// the scheme is loaded and drawn and the window takes the focus. Nothing
// checks the analysis kind or the node palette.
void RunDisplacementCommand(ModelStore& store, ResultViewState& state, const ResultCommandHooks& hooks,
                            int family, int component);

// The node palette's "Translacyjne" .. "φz" captions that name the menu items
// of each family menu, in the order of DisplacementCommands within a family.
QString DisplacementCommandCaption(int component, int language);
// The family menus: "Przemieszczenia" / "Displacements" and so on.
QString NodeFamilyCaption(int family, int language);

} // namespace kelta
