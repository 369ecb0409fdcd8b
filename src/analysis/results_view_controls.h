#pragma once
// What the results road changes in the model window: the settings of the
// results state (both roads, the conversion with a few more), the switch to
// the results view, the display at its end, the analysis kind shown, the
// scheme spin box and the scheme list. Plain data: the model window applies
// it to the controls each ResultsControl names; a control that does not
// exist is left alone.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "analysis/binary_results.h"

namespace kelta {

class ModelStore;
struct ResultsFileInfo;
class MessagePresenter;
class ResultsFile;
struct ResultsProblem;

enum class ControlChange : uint8_t { Raise, Press, Enable, Disable, Show, Hide };

// The model window's controls that the results road changes, by purpose.
enum class ResultsControl : uint8_t {
    CoarseChart,        // "Zgrubny"
    SurfaceChart,       // "Powierzchniowy"
    StraightChart,      // "Po prostej", its action and the context menu's item
    SectionChart,       // "Przekrój"
    RepeatChart,        // "Powtórz"
    Undo,               // "Cofnij"
    Redo,               // "Ponów"
    QuickSave,          // the quick-access item "Zapisz"
    QuickUndo,          // the quick-access item "Cofnij"
    ExportKelta,        // "Export do KELTa"
    BandwidthReduction, // "Redukuj półpasmo macierzy"
    Merge,              // "Scalaj"
    SaveModel,          // "Zapisz model"
    SchemeAdd,          // "DODAJ"
    SchemeDelete,       // "USUŃ"
    SchemeEdit,         // "EDIT"
    SchemeGravity,      // "+GRAV"
    ShowLoads,          // "Pokaż obciążenia" on "Edycja"
    ShowLoadsView,      // its twin on "Widok"
    ElementNumbers,     // "Elementy" of the mesh numbers
    NodeNumbers,        // "Węzły" of the mesh numbers
    SolidView,          // "Widok 3D"
    Mesh,               // "Gen. MES"
};

struct ControlSetting {
    ResultsControl Control;
    ControlChange Change;
};

enum class ResultsRoadKind : uint8_t { Conversion, Binary };

// The results-state settings (applied before the first set is shown).
std::vector<ControlSetting> ResultsStateSettings(ResultsRoadKind road);
// The switch to the results view: "Widok 3D" raised, "Gen. MES" pressed;
// "Pokaż obciążenia" and "Pokaż podpory" are pressed with their actions run
// by the window itself.
std::vector<ControlSetting> ResultsViewControls();
// The end of the results-state display: the coarse section diagram and "Po
// prostej" serve only results with other elements than bars.
std::vector<ControlSetting> ResultsDisplayControls(bool otherThanBars);

// The analysis kind list's items ("Statyka liniowa" .. "Analiza spektralna").
QStringList AnalysisKindItems(int language);
// The item the run parameters select (LinearStatics .. Spectral), the kind
// the module computed with them; -1 when they name none.
int AnalysisKindItem(const std::array<int32_t, 16>& run);

// The scheme spin box after a load: 1 to the result-set count at 1 with the
// count beside it; a spectral run shows one set, disabled, without a count.
struct SchemeSpinSetup {
    int Minimum = 1, Maximum = 1, Value = 1;
    bool Enabled = true;
    QString Count;
    QString Name; // the first set's name: the spin box's hint and the scheme label
};
SchemeSpinSetup SchemeSpinFor(const ResultsFileInfo& info);

// The scheme list of the results view: "NONE", then the name of every
// result set (modes and time steps beyond the model's load schemes too).
QStringList ResultsSchemeList(const ResultsFileInfo& info);

// The ribbon caption of the results view.
QString ResultsWindowCaption(const QString& modelPath, int language);

// The category shown for set k: the file's table for a loaded results file,
// the store's table otherwise; -1 when neither names it.
int SchemeCategoryOf(const ModelStore& store, const ResultsFileInfo* info, int k);

// What a change of the scheme spin box does. category is the new scheme's
// (-1 none); support2DVisible tells whether the quick 2D supports window is
// open.
struct SchemeSpinChange {
    int ListIndex = 0;            // the scheme list's item (the same number)
    bool MoveToMaximum = false;   // the model is shown and the value is out of range
    bool RefreshLoads = false;    // "Pokaż obciążenia" run again (model, no results)
    bool ShowScheme = false;      // the scheme's results loaded and drawn
    bool UncheckMultiple = false; // "Wykres wielokrotny" unchecked (mesh or results shown)
    // "+GRAV" with the model shown: enabled for a permanent scheme only, and
    // down exactly when the scheme holds a gravity entry.
    bool SetGravity = false;
    bool GravityEnabled = false;
    bool GravityDown = false;
    // The mode afterwards: Select while the quick 2D supports window is
    // open (its picks go on), Zoom otherwise.
    bool SelectMode = false;
};
SchemeSpinChange SpinEdit1Change(const ModelStore& store, int value, int minimum, int maximum, int listCount,
                                 int category = -1, bool support2DVisible = false);

// The rewriter as the commands reach it: rewrites the open results file
// (with the scheme held in memory appended when asked) and reports a failure
// in the current language, naming the file and the reason; the old file then
// stays open and whole.
bool RewriteResults(const ModelStore& store, ResultsFile& file, bool append, MessagePresenter& messages,
                    const ElementRecordChange& change = {});

// The category of result set k chosen in the results view ("Typ"): the
// results file's scheme table, the settings' table and the scheme's register
// entry (its category cell, categoryName) take it, and the open file is
// rewritten. A failure is reported and leaves everything as it was.
bool ChangeSetCategory(ModelStore& store, ResultsFile& file, int k, int category, const QString& categoryName,
                       MessagePresenter& messages);

} // namespace kelta
