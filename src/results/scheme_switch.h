#pragma once
// The results view's display state and the loading of one result set (a
// scheme: load case, time step, eigenmode or appended combination) from the
// open results file into the mesh records.

#include <QString>
#include <cstdint>
#include <functional>
#include <limits>

#include "core/neighbours.h"
#include "results/chart_data.h"
#include "results/palette_state.h"

namespace kelta {

class ModelStore;
class ResultsFile;

struct ResultViewState {
    bool NodeMode = true;          // node palette (true) or element palette
    // The palettes' buttons: "Coor" turns the element blocks to global axes,
    // the "e" flag takes the strain block, the vector box fills the load
    // vectors with the family's node values.
    ResultPalettes Palettes;
    // The scheme chooser's list (the multi-scheme picture, extremes, legend).
    SchemeChooserList Chooser;
    // The chart on show and its copy as first made (their titles are the
    // legend's too).
    TDataWykres ChartData, ChartCopy;
    // The titles of the result on show, as its command wrote them: a chart
    // of another kind (a spectrum, a chart over schemes or time) writes its
    // own into ChartData, and the section charts and the legend take these
    // back.
    ChartTitles Heading;
    // The first of the two envelope schemes whose heading ("Obwiednia ...")
    // is on show, 0 none: another scheme takes its component's heading back.
    int32_t EnvelopeScheme = 0;
    uint8_t PrincipalValuesFlag = 0;
    float DeformationFactor = 0;
    float DiagramScale = 1;
    float ElementDiagramBase = 0;
    int NodeColourMode = 0;
    int ElementColourMode = 16; // the element palette starts on a 16-colour map
    // The element extremes as found, before a diagram's range takes in zero
    // (the mesh counters keep that range): what a diagram's legend names.
    // Not a number until a search has run.
    float ElementFoundMinimum = std::numeric_limits<float>::quiet_NaN();
    float ElementFoundMaximum = std::numeric_limits<float>::quiet_NaN();
    // The scheme spin box.
    int32_t Scheme = 1;
    int32_t SchemeMin = 1, SchemeMax = 1;
    // The spin box hint and the scheme label.
    QString SchemeLabel;
    // Options dialog: "Wspólna skala" and "Wykres wielokrotny" keep the
    // deformation scale of the first scheme.
    bool CommonScale = false;
    bool MultiDiagram = false;
    // "Ślad": annotations stay across scheme changes.
    bool Trace = false;
};

// The titles just written into ChartData become the heading of the result
// on show; the heading is written back into ChartData.
void KeepHeading(ResultViewState& state);
void RestoreHeading(ResultViewState& state);

// Resets the state as a results load does.
void ResetResultViewState(ResultViewState& state, ModelStore& store);

// Loads set Num (1-based) without drawing: its loads (zeros beyond the load
// sets, with the label cleared), the node values of the chosen family (zeros
// when the family lacks set Num), and the stress or strain blocks, turned to
// global axes when asked. withDisplacements also loads the element-wise
// displacements (at the first load of a file). False when a read of the open
// file failed; what was read stays.
bool ZmianaSchematuSilent(ModelStore& store, ResultsFile& file, ResultViewState& state, int32_t Num,
                          Uses<SolidViewServices> nb, bool withDisplacements = false);

// The deformation scale base of the loaded set: 0.2 of the model box
// diagonal over the spread of the translations, 1 when the spread over the
// diagonal is not above limit.
float DeformationBase(const ModelStore& store, float limit);

// Keeps the spin box in range (a value outside moves to the nearer end and
// the change reloads it once), then loads the scheme and asks for the
// drawing: draw(component) for an element component, nodes() for a node
// component, repaint() otherwise. False when nothing was loaded.
struct SchemeDrawing {
    std::function<void(int component)> ElementComponent;
    std::function<void()> NodeComponent;
    std::function<void()> Repaint;
    std::function<void()> DeleteAnnotations; // kinds 0, 5, 6 and 7
    std::function<bool()> RepaintUnderWay;
};
bool ZmianaSchematu(ModelStore& store, ResultsFile& file, ResultViewState& state, Uses<SolidViewServices> nb,
                    const SchemeDrawing& drawing);

// Reads the stress or strain blocks of set Num into the element records,
// turned to global axes when "Coor" is down.
bool LoadSchemeElementBlocks(ModelStore& store, ResultsFile& file, const ResultViewState& state, int32_t Num);

// Reloads the element blocks of the current set when principal values
// replaced them or global axes are on.
bool LoadSchemeElementResults(ModelStore& store, ResultsFile& file, ResultViewState& state);

} // namespace kelta
