#pragma once
// The settings of the options dialog ("KELTA - opcje..."): the modelling
// tools, the drawing, the views, the solver and the nonlinear analysis. The
// dialog edits them; the computations and windows read them here. The merge
// precision and the maximum element size live in ModelSettings, since each
// model file keeps them; the checks below guard every change of the two.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/neighbours.h"

namespace kelta {

class ModelStore;

struct OptionsSettings {
    // Model page.
    double ZeroThreshold = 0.000001; // results of smaller magnitude show as 0
    bool AppendParameters = true;    // the copy window's six boxes, in this order
    bool AppendLoads = false;
    bool AppendSupports = false;
    bool KeepGroups = true;
    bool MergeOverlapping = true;
    bool ModifyMesh = true;

    // Graphics page.
    bool Multigraph = false;
    bool LoadValues = true;    // values beside the load symbols
    bool SupportValues = true; // degrees of freedom beside the support symbols
    bool ElementDisplacements = false;
    bool Trace = false; // the bitmap is not cleared between pictures
    bool MeshOnMaps = true;
    bool CommonScale = false;
    bool GravityWholeStructure = true;
    bool LimitLoadScale = true;
    int DigitsPrecision = 3;     // 1..8
    int InternalForcesPoint = 0; // 0..8, 0 the element centre

    // View page.
    int AnimationRepeats = 50;  // 1..1000
    int AnimationDelayMs = 100; // 0..100000
    int RotationStep = 15;      // degrees, 1..180
    bool AnimationBackAndForth = true;
    int ShellStressFace = 0; // 0 middle, 1 bottom, 2 top

    // Solver page.
    int Solving = 0;         // 0 precise (direct), 1 iterative
    int DirectMethod = 0;    // 0 Cholesky LLT, 1 block
    int IterativeMethod = 0; // 0 conjugate gradient, 1 minimal residuum
    int IterationLimit = 100;
    double StopNorm = 0.0001;
    int BuildMatrix = 1;  // 0 yes, 1 no
    int Optimisation = 0; // 0 performance, 1 memory
    QStringList Blocks;   // "<group number> :<name>" a line

    // Nonlinearity page.
    int StiffnessMatrix = 1;           // 0 tangent, 1 secant (fixed)
    int NonlinearIteration = 1;        // 0 NR, 1 modified NR, 2 modified NR 2
    int NonlinearIterationLimit = 200; // 1..999999
    bool StopWhenExceeded = false;     // the limit is then passed negative
    double NonlinearNorm = 0.00001;
    int ElasticMatrix = 0; // 0 no, 1 yes

    // The six boxes mirrored into the copy window.
    void CopyBoxes(bool (&boxes)[6]) const;
};

// Message codes of the checks: 0 accepted, 15 incorrect value, 16 not a number.
constexpr int OptionsOk = 0;
constexpr int IncorrectValue = 15;
constexpr int NotANumber = 16;

struct ValueCheck {
    int Message = OptionsOk;
    std::optional<double> Value; // set only when accepted
};

// The merge precision: a number above 0.
ValueCheck CheckMergePrecision(const QString& text);
// The maximum element size: a number above 0 and above the merge precision.
ValueCheck CheckMaxElementSize(const QString& text, double mergePrecision);

// What "OK" finds wrong: which edit to focus, or none.
enum class OptionsField { None, MergePrecision, MaxElementSize };
struct OkCheck {
    int Message = OptionsOk;
    OptionsField Focus = OptionsField::None;
};
OkCheck CheckOnOk(double mergePrecision, double maxElementSize);

// Edit changes. Before a model is loaded or made nothing changes. A refused
// value never takes effect; the result is the message to show (0 none).
int ApplyMergePrecision(ModelStore& store, const QString& text);
// An accepted size is also copied into the size edits of the tool windows.
int ApplyMaxElementSize(ModelStore& store, Uses<ObjectWindowFields> nb, const QString& text);

// "Rebuild ALL": while the model (not the mesh) is shown, recomputes the
// division count of every line from the maximum element size, takes an undo
// snapshot and repaints. lineDivision is the geometry's automatic division of
// one line object. False when nothing was done (the mesh is shown).
using LineDivisionFn = std::function<int(ModelStore&, int)>;
using OptionsUses = Uses<ModelFileControls, ModelViewControls, LabelSwitches, UndoControls>;
bool RebuildAll(ModelStore& store, OptionsUses nb, const LineDivisionFn& lineDivision);

// The solver page: which choices are shown.
struct SolverPageLayout {
    bool DirectMethod = true;
    bool IterativePanel = false; // iterative method, iteration limit, norm, matrix
    bool BlockLists = false;     // the block list and the group list
};
SolverPageLayout SolverLayout(const OptionsSettings& options);

// The group list of the solver page: the names of groups 1..group count.
QStringList BlockGroupChoices(const ModelStore& store);
// A line of the block list: the group's number, " :" and its name.
QString BlockLine(int group, const QString& name);

} // namespace kelta
