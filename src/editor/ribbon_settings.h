#pragma once
// The settings the model window's ribbon carries for other windows: the
// numeric edit boxes that mirror fields of the options dialog, the analysis
// dialog and the view angles; the dynamic-analysis method and mass-matrix
// buttons of the page "Parametry"; and the hint lines of the chart and
// quick-support openers.

#include <QString>
#include <array>
#include <optional>
#include <span>

#include "core/edit_clamps.h"
#include "core/tool_window_setups.h"

namespace kelta {

// Where a ribbon edit's text goes.
enum class EditMirror {
    MaxElementSize,     // options dialog Edit1
    MergePrecision,     // options dialog Edit4
    EigenAccuracy,      // analysis dialog Edit4
    SpectralMultiplier, // analysis dialog Edit3
    IntegrationStep,    // analysis dialog LabeledEdit1
    MassDamping,        // analysis dialog Edit5 (first coefficient)
    StiffnessDamping,   // analysis dialog Edit6 (second coefficient)
    StartTime,          // analysis dialog Edit7
    AngleX,             // the model window's Edit12
    AngleY,             // Edit13
    AngleZ,             // Edit14
};

struct RibbonEdit {
    const char* Name; // object name of the edit
    const char* Initial;
    float Minimum;
    float Maximum;
    EditMirror Mirror;
};

// Edit1 .. Edit11 in this order.
std::span<const RibbonEdit> RibbonEdits();
const RibbonEdit* FindRibbonEdit(const QString& name);

// The check of a typed text: out of range becomes the limit in exponent
// form, selected; text that is no number loses its last character, except a
// lone "-" in an edit that takes negative values.
EditClamp RibbonEditChange(const RibbonEdit& edit, const QString& text);

// The integration algorithms of linear dynamics: 0 central differences,
// 1 Newmark, 2 modal analysis, with what their buttons show on the ribbon.
struct MethodRow {
    int Algorithm = 0;               // the analysis dialog's algorithm item
    Bilingual DampingLabel;          // Label55
    bool ModalControlsShown = false; // "Licz. wektrów" / SpinEdit15, "Ogr. iteracji" / SpinEdit14
    QString FirstCoefficient;        // Edit6
    QString SecondCoefficient;       // Edit7
};
MethodRow IntegrationMethod(int algorithm);

// The seven analysis option buttons of the page "Parametry".
enum class DialogChoice { Algorithm, IntegrationMass, EigenMass };
struct AnalysisOptionButton {
    const char* Name;    // SpeedButton66 .. SpeedButton73
    DialogChoice Choice; // the analysis dialog's list it sets
    int Item;            // the item it chooses
    bool DownAtStart;
};
std::span<const AnalysisOptionButton> AnalysisOptionButtons();

// The hint window's lines of the openers.
std::array<Bilingual, 4> QuickSupportHints(); // Dodaj3Click
std::array<Bilingual, 4> SectionLineHints();  // Dodawan (the third line empty)
std::array<Bilingual, 4> SchemeChartHints();  // Poschematach1Wykres

// The caption of the dimensions bar in the distance mode.
Bilingual DistanceCaption();

} // namespace kelta
