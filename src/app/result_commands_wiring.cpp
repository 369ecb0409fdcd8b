// The model window's result commands and the two result palettes wired to
// the results view: the node result menus, the wheel, the palettes' hooks
// and their place in the results services.

#include "app/result_commands_wiring.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QWheelEvent>

#include "analysis/binary_results.h"
#include "app/application.h"
#include "core/geometry_division.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "core/ui/options_dialog.h"
#include "core/unit_names.h"
#include "editor/ui/model_window.h"
#include "results/palette_placement.h"
#include "results/palette_rules.h"
#include "results/palette_state.h"
#include "results/result_commands.h"
#include "results/result_extremes.h"
#include "results/result_picture.h"
#include "results/scheme_switch.h"
#include "results/stress_commands.h"
#include "results/ui/element_palette.h"
#include "results/ui/node_palette.h"
#include "results/ui/palette_windows.h"
#include "results/ui/results_display.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

namespace kelta {

void PaletteResultsServices::CollapsePalettes() {
    palettes_.CollapsePalettes();
}
// The rectangle is ignored: the palettes are parked by their own ParkPalettes, which takes no
// place from the caller.
void PaletteResultsServices::ParkPalettes(const QRect&) {
    palettes_.ParkPalettes();
}
int PaletteResultsServices::MapQuality() const {
    return palettes_.MapQuality();
}
bool PaletteResultsServices::GlobalAxesResults() const {
    return palettes_.GlobalAxesResults();
}
void PaletteResultsServices::ShowPalettes() {
    palettes_.ShowPalettes();
}
void PaletteResultsServices::Form14Zwin() {
    palettes_.Form14Zwin();
}
void PaletteResultsServices::Form15Zwin() {
    palettes_.Form15Zwin();
}
bool PaletteResultsServices::Form14Expanded() const {
    return palettes_.Form14Expanded();
}
bool PaletteResultsServices::Form15Expanded() const {
    return palettes_.Form15Expanded();
}
void PaletteResultsServices::UntickVectorSwitch() {
    palettes_.UntickVectorSwitch();
}
void PaletteResultsServices::CheckFalse() {
    palettes_.CheckFalse();
}
void PaletteResultsServices::SetMultiButtons(bool nodeMulti, bool elementMulti, bool mesh) {
    palettes_.SetMultiButtons(nodeMulti, elementMulti, mesh);
}
void PaletteResultsServices::ActivateForm14() {
    palettes_.ActivateForm14();
}
void PaletteResultsServices::ActivateForm15() {
    palettes_.ActivateForm15();
}
void PaletteResultsServices::SetNodeMode(bool on) {
    palettes_.SetNodeMode(on);
}
void PaletteResultsServices::SetNodeColourMapMode(int mode) {
    palettes_.SetNodeColourMapMode(mode);
}
void PaletteResultsServices::ClosePalettes() {
    palettes_.ClosePalettes();
}
// ComponentFlags is asked at each call, so the flags belong to the results open at that moment.
// While it is unset, eighteen zeros are passed instead, since calling an empty std::function would
// throw.
void PaletteResultsServices::ResultsStateDisplay(bool otherThanBars) {
    palettes_.ResultsStateDisplay(ComponentFlags ? ComponentFlags() : std::array<int32_t, 18>{},
                                  otherThanBars);
}
// The Form14 button clears the node results and the Form15 button the element results;
// ClosePalettes and the two Zwin calls are separate operations.
void PaletteResultsServices::Form14BitBtn2Click() {
    palettes_.ClearNodeResults();
}
void PaletteResultsServices::Form15BitBtn2Click() {
    palettes_.ClearElementResults();
}

namespace {

// The units window pads "m" to the width of the others; a title shows "[m]".
QString LengthUnitText(const ModelStore& store) {
    // The clamp keeps the index inside the table whatever the store holds: a LengthUnit of 7 reads
    // entry 3 and one of -1 reads entry 0.
    return QString::fromLatin1(LengthUnitNames[size_t(std::clamp(store.Units.LengthUnit, 0, 3))]).trimmed();
}

} // namespace

// The section-graph commands: "Po prostej" (Poprostej1) with the buttons
// given of "Zgrubny" (SpeedButton110), "Przekrój" (SpeedButton118),
// "Powierzchniowy" (SpeedButton120) and "Powtórz" (SpeedButton113).
void ApplicationWindows::EnableSectionTools(std::initializer_list<QToolButton*> buttons, bool on) {
    for (QToolButton* b : buttons)
        b->setEnabled(on);
    // Straight follows every call, whatever the list holds. A caller that names only Coarse
    // therefore switches two controls, and two calls with different lists leave Straight as the
    // later one set it.
    Form2->Charts().Straight->setEnabled(on);
}

// What the show commands need of the model window.
ShowCommandHooks ApplicationWindows::ResultShowHooks(ModelStore& store, Uses<SolidViewServices> links) {
    // The set is built anew for each command. Most members ask the window when they are called,
    // but LengthUnit is plain text fixed here, so a set kept for later would go on showing the old
    // unit after the user changes it.
    ShowCommandHooks h;
    h.HideHint = [this] { Form1->HideHints(); };
    // The button and the two settings change together: MeshView becomes 1 and ModelView 0.
    // PressMeshButton of the palettes does the same three steps, so a change to one belongs in the
    // other.
    h.ShowMesh = [this, &store] {
        Form2->SetMeshButtonDown(true);
        store.Settings.MeshView = 1;
        store.Settings.ModelView = 0;
    };
    h.SrodkiElementow = [&store, links] {
        SrodkiElementow(store, links, store.Options.ElementDisplacements);
    };
    h.Repaint = [this] { Form2->Repaint(); };
    h.EnableSectionTools = [this](bool on) {
        EnableSectionTools({Form2->Charts().Coarse, Form2->Charts().Surface}, on);
    };
    h.ForceMode = [this] { Form1->UstawTryb(Force); };
    h.MeshButtonDown = [this] { return Form2->MeshButtonDown(); };
    h.ClickMeshButton = [this] { Form2->SetMeshButtonDown(true); };
    h.LengthUnit = LengthUnitText(store);
    return h;
}

// What the result commands need of the model window, the results view and
// the scheme chooser.
ResultCommandHooks ApplicationWindows::ResultCommandHooksFor(ModelStore& store,
                                                             Uses<ResultScene, SolidViewServices> links) {
    ResultCommandHooks h;
    // KeepHeading comes after the new titles are in ChartData, here and in NodeTitles; called
    // first, it would work on the titles of the previous picture.
    h.SetTitles = [this](const ChartTitles& t) {
        ResultView->ChartData.SetTitles(t);
        KeepHeading(*ResultView);
    };
    h.NodeTitles = [this, &store] {
        Tytuly_napisow(ResultView->ChartData, store.Counters.ResultFamily, store.Counters.NodeComponent,
                       store.Language, LengthUnitText(store));
        KeepHeading(*ResultView);
    };
    h.ZmianaSchematu = [links] { links.Get<ResultScene>().ZmianaSchematu(); };
    h.Focus = [this] { Form2->setFocus(); };
    // With no file open there is nothing to read and the answer is true, so the command goes on.
    // With an open file the loader's own answer is returned.
    h.LoadSchemeElementResults = [this, &store] {
        return !OpenResults->IsOpen() || LoadSchemeElementResults(store, *OpenResults, *ResultView);
    };
    // A results file that is not open is passed as null, so the drawing function has one test to
    // make. The show hooks are made inside the call and thus carry the current length unit.
    h.SilyWewRysuj = [this, &store, links] {
        SilyWewRysuj(store, *ResultView, OpenResults->IsOpen() ? OpenResults.get() : nullptr,
                     Display->Buffers.Averages, ResultShowHooks(store, links));
    };
    // Components 1 to 6 in multi-graph mode ask for the schemes first.
    h.SetChooserOkTag = [this](int tag) { SchemeChooser->SetOkTag(tag); };
    // SchemeChooser is read when the hook runs, not when it is set. Until the real chooser is
    // assigned the call lands on noChooser_, and afterwards it reaches the real one without any
    // rewiring.
    h.ShowChooser = [this] { SchemeChooser->Show(); };
    h.Language = [&store] { return int(store.Language); };
    h.LengthUnit = [&store] { return LengthUnitText(store); };
    return h;
}

// Form2, View and ResultView must exist before this call, as they are dereferenced at once, and so
// must Display for the scheme switch. The hooks keep links by value, because the parameter ends
// with this function, but store by reference, so the store has to outlive the windows; main
// declares it before them.
void ApplicationWindows::InstallResultCommands(ModelStore& store, ResultCommandUses links) {
    DrawElementComponent = [this, &store, links] { ResultCommandHooksFor(store, links).SilyWewRysuj(); };
    Form2->NodeResultCommandHook = [this, &store, links](int family, int component) {
        RunDisplacementCommand(store, *ResultView, ResultCommandHooksFor(store, links), family, component);
    };
    // Gathers what the wheel rules need from three places: the wheel target from the main window,
    // the mouse mode from the store and the palette states. The result tells the caller whether
    // the results view used the turn.
    Form2->ResultsWheelHook = [this, &store, links](bool up) {
        ResultWheelInputs in;
        in.WheelTarget = Form1->WheelTarget;
        in.Mode = store.MouseMode;
        in.NodeDiagDown = ResultView->Palettes.Node.Diag;
        in.ElementPaletteOpen = links.Get<ResultPaletteWindows>().Form15Expanded();
        // A turn that ResultsWheel declines leaves here with false, before SrodkiElementow and the
        // repaint, so it costs no redraw.
        if (!ResultsWheel(store, *ResultView, in, up)) return false;
        SrodkiElementow(store, links, store.Options.ElementDisplacements);
        Form2->Repaint();
        return true;
    };
    // Form2 is the context object of the connection, so Qt drops it when either the drawing area
    // or the model window is destroyed and the captured pointer is not used after that.
    QObject::connect(View->Area, &DrawingArea::WheelTurned, Form2.get(),
                     [this](QWheelEvent* e) { Form2->WheelTurned(e); });

    // The palettes come first: InstallSchemeSwitch dereferences Palettes to build the services,
    // and that pointer is filled only by InstallPaletteHooks.
    InstallPaletteHooks(store, links);
    InstallSchemeSwitch(store, links);
}

// The palettes, child panels of the model window, and their hooks.
void ApplicationWindows::InstallPaletteHooks(ModelStore& store,
                                             Uses<DimensionControls, ResultScene, SolidViewServices> links) {
    Palettes = std::make_unique<PaletteWindows>(store, *ResultView, Form2.get());
    // h refers to the hooks inside the palettes object, so each assignment below takes effect
    // directly. Replacing Palettes later would lose them all, and this function would have to run
    // again.
    PaletteHooks& h = Palettes->Hooks;
    h.SetMode = [this](uint8_t mode) { Form1->UstawTryb(mode); };
    h.Repaint = [this] { Form2->Repaint(); };
    // A hidden model window is not given the focus; the Focus hook of the result commands makes no
    // such test.
    h.Focus = [this] {
        if (Form2->isVisible()) Form2->setFocus();
    };
    h.SrodkiElementow = [&store, links] {
        SrodkiElementow(store, links, store.Options.ElementDisplacements);
    };
    h.ZmianaSchematu = [links] { links.Get<ResultScene>().ZmianaSchematu(); };
    h.PressMeshButton = [this, &store] {
        Form2->SetMeshButtonDown(true);
        store.Settings.MeshView = 1;
        store.Settings.ModelView = 0;
    };
    h.ShowSupportsDown = [this] { return Form2->ShowSupportsDown(); };
    // The analysis kind list of the results view decides which node result
    // families the run holds.
    h.AnalysisKind = [this] {
        // -1 stands for a missing list as well as for a list with nothing selected, which is what
        // QComboBox itself reports.
        return Form2->AnalysisParameters().Kind ? Form2->AnalysisParameters().Kind->currentIndex() : -1;
    };
    h.ResultSchemeCount = [this] { return OpenResults->IsOpen() ? OpenResults->Info().Sets : 0; };
    h.OptionsChanged = [this, &store] {
        // The options' boxes follow; their own handlers mirror the palettes.
        PagesDlg->CheckBox77->setChecked(store.Options.Multigraph);
        PagesDlg->CheckBox8->setChecked(store.Options.MeshOnMaps);
        // Set directly from the option, because setChecked emits no toggled signal when the box
        // already has that state, and a handler of the box would then not run.
        ResultView->MultiDiagram = store.Options.Multigraph;
    };
    h.SlidePalettesOut = [this] { Palettes->CollapsePalettes(); };
    // The animations and their options window.
    h.StartAnimation = [this](int kind) {
        // Only kind 1 takes the first branch; any other value, 0 included, starts the animation of
        // SpeedButton46.
        if (kind == 1)
            Animation->SpeedButton45Click();
        else
            Animation->SpeedButton46Click();
    };
    h.HideAnimationOptions = [this] { Animation->HideOptions(); };
    h.ToggleAnimationOptions = [this](bool nodePalette) {
        // Visible options are hidden whichever palette asks. If they were opened from the node
        // palette, the first press on the element palette closes them and the second opens them
        // beside the element palette.
        if (Animation->OptionsVisible()) {
            Animation->HideOptions();
            return;
        }
        // The two palettes are different classes, so both are cast to their common base to give
        // the conditional expression one type.
        ResultPaletteFrame* palette = nodePalette ? static_cast<ResultPaletteFrame*>(Palettes->Form14.get())
                                                  : static_cast<ResultPaletteFrame*>(Palettes->Form15.get());
        QToolButton* button = nodePalette ? Palettes->Form14->SpeedButton7 : Palettes->Form15->SpeedButton9;
        const QSize size = Animation->OptionsSize();
        const int areaTop = View->Area->mapTo(Form2.get(), QPoint(0, 0)).y();
        // The palette's geometry, the height and areaTop are measured in the model window, while
        // the button's rectangle is measured inside its palette. For a palette at y 100 with the
        // button at y 30, the button is passed as 30, not 130.
        Animation->ShowOptions(AnimationOptionsPlace(
            palette->geometry(), QRect(button->mapTo(palette, QPoint(0, 0)), button->size()), size.width(),
            size.height(), Form2->height(), areaTop));
    };
    // "Diag" sets the solid-view flag, "Wyczyść" clears it.
    h.SetSolidView = [&store, links](bool on) { links.Get<SolidViewServices>().SetSolidViewOn(store, on); };
    h.WheelUp = [this] { Form2->FormMouseWheelUp(); };
    h.WheelDown = [this] { Form2->FormMouseWheelDown(); };
    // The same set 0, 5, 6, 7 is used by DeleteAnnotations in the scheme switch. Both lists must
    // stay equal if the palettes and a change of scheme are to delete the same annotations.
    h.DeleteResultAnnotations = [&store, links] {
        links.Get<DimensionControls>().Kasuj2Typ(store, SetofByte{0, 5, 6, 7});
    };
    h.ComponentCommand = [this, &store, links](int c) {
        RunComponentCommand(store, *ResultView, ResultCommandHooksFor(store, links), c);
    };
    h.FillChooser = [this] { FillSchemeChooser(ResultView->Chooser, OpenResults->Info().SetNames); };
    // Only this one function is taken from a temporary set of hooks. It holds this and the store,
    // not the set, and reads the family, component, language and unit when called, so it stays
    // valid and current.
    h.Tytuly_napisow = ResultCommandHooksFor(store, links).NodeTitles;
    h.SectionGraph = [this](bool on) { EnableSectionTools({Form2->Charts().Coarse}, on); };
    // Coarse and Repeat go off here, with Straight through the helper. SectionGraph(true) later
    // brings back Coarse and Straight but not Repeat, and neither hook touches Surface.
    h.DisableSectionCommands = [this] {
        EnableSectionTools({Form2->Charts().Coarse, Form2->Charts().Repeat}, false);
    };
    h.MaxMinSilyWewPrzemRysuj = [this, &store](bool all, int scheme) {
        MaxMinSilyWewPrzemRysuj(store, *ResultView, OpenResults->IsOpen() ? OpenResults.get() : nullptr,
                                Display->Buffers.Averages, all, scheme);
    };
    h.Ukladlokalny1Click = [this, &store] {
        AxesSwitchHooks a;
        a.AxesLabel = [this](const QString& text) { Form2->Side().Axes->setText(text); };
        a.PaletteActivate = [this] { Palettes->ActivateForm15(); };
        a.Repaint = [this] { Form2->Repaint(); };
        kelta::Ukladlokalny1Click(store, *ResultView, OpenResults->IsOpen() ? OpenResults.get() : nullptr,
                                  Display->Buffers.Averages, a);
    };
    // A double click on the side panel's axes labels applies the axes shown.
    Form2->AxesSwitchHook = [this] { Palettes->Hooks.Ukladlokalny1Click(); };
    // The wheel hook in InstallResultCommands reads this value from the main window at the next
    // turn and hands it to ResultsWheel, so the palette has to set it before the wheel moves.
    Palettes->Form14->SetWheelTarget = [this] { Form1->WheelTarget = 1; };
    Palettes->Form15->SetWheelTarget = [this] { Form1->WheelTarget = 1; };

    // "Do węzłów" and "Uśredniaj" of the model window act on "Node" and "Ave".
    Form2->Dowezlow1Hook = [this] {
        // The command reaches the palette's logic without a click on its own controls, so Sync
        // follows to bring the palette into line with the new state; U1Hook keeps the same order.
        Palettes->Form15->Logic.Dowezlow1Click();
        Palettes->Form15->Sync();
    };
    Form2->U1Hook = [this] {
        Palettes->Form15->Logic.U1Click();
        Palettes->Form15->Sync();
    };
}

// The palettes' place in the results services, and the switch of the
// shown scheme.
void ApplicationWindows::InstallSchemeSwitch(ModelStore& store,
                                             Uses<DimensionControls, ResultScene, SolidViewServices> links) {
    PaletteServices = std::make_unique<PaletteResultsServices>(*Palettes);
    Display->SchemeSwitch = [this, &store, links](bool silent) {
        // False means that no scheme was switched: either no results are loaded or their file is
        // closed. The code below relies on this test and uses the file without asking again.
        if (!store.ResultsLoaded || !OpenResults->IsOpen()) return false;
        ResultViewState& state = *ResultView;
        const int spin = Form2->CurrentScheme();
        // A number outside the range is ignored and the scheme stays as it was: with schemes 1 to
        // 4 and scheme 3 shown, a spin value of 6 keeps 3, while 2 selects 2.
        if (spin >= state.SchemeMin && spin <= state.SchemeMax) state.Scheme = spin;
        // The silent switch ends here, before any drawing hook is made, so this function asks for
        // no picture; otherwise ShowScheme receives the hooks and does the work.
        if (silent) {
            ZmianaSchematuSilent(store, *OpenResults, state, state.Scheme, links);
            return true;
        }
        SchemeDrawing d;
        // The number c matters only from 7 to 9. For the others SilyWewRysuj takes no number and
        // works from the results view state, so that state must already hold the component wanted.
        d.ElementComponent = [this, &store, links](int c) {
            // Components 7 to 9 through their commands, the others as they are.
            if (c >= 7 && c <= 9)
                RunComponentCommand(store, *ResultView, ResultCommandHooksFor(store, links), c);
            else
                ResultCommandHooksFor(store, links).SilyWewRysuj();
        };
        d.NodeComponent = [this, &store, links] {
            // The file is passed without the null alternative used by the palette hooks, since the
            // switch has already returned when it is not open.
            XPrzem(store, *ResultView, OpenResults.get(), Display->Buffers.Averages,
                   ResultShowHooks(store, links));
        };
        d.Repaint = [this] { Form2->Repaint(); };
        d.DeleteAnnotations = [&store, links] {
            links.Get<DimensionControls>().Kasuj2Typ(store, SetofByte{0, 5, 6, 7});
        };
        d.RepaintUnderWay = [this] { return Form2->Gate.Tag > 0; };
        ShowScheme(store, d);
        return true;
    };

    // Set last, when the services exist. The flags are read from the file's information at each
    // call, so a results file loaded later needs no new wiring.
    PaletteServices->ComponentFlags = [this] { return OpenResults->Info().ComponentFlags; };
}

} // namespace kelta
