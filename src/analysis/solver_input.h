#pragma once
// The computation module's input file: the model's name with ".ZIV" in the
// model's folder, Windows-1250 text with CR LF line ends. Ten sections: the
// format flag, the counts, the nodes with their fixed freedoms, the
// materials, the element type table, the groups, the elements with their
// hinges and groups, the nodal loads of every scheme with their time
// functions, the initial values and the nonlinear entries; and, when bars
// with a physical nonlinear entry have section entries, an eleventh with the
// shapes (definition texts) of those sections.
//
// The export changes nothing in the model. The nodes and springs that carry
// reactions, 2D supports and prescribed displacements, and the system groups
// that gather them, are worked out beside the mesh and exist only in the
// file, numbered after the mesh's own nodes and elements. The file is
// written through a temporary name: a refused or failed export leaves the
// previous file as it was.

#include <QString>
#include <cstdint>
#include <functional>

#include "core/neighbours.h"

#include "core/messages.h" // mrYesToAll, the answer "Yes to all"

namespace kelta {

class ModelStore;

struct SolverInputSettings {
    // The model window's analysis kind list: 0 linear statics .. 4 the
    // eigenproblem, 5 spectral analysis.
    int AnalysisKind = 0;
    // Asks an information question with Yes, No and Yes to all; returns
    // mrYes, mrNo or mrYesToAll. Unset: Yes and No through the messages.
    std::function<int32_t(const QString& text)> AskYesNoAll;
    // Disables the model window's "Export do KELTa" (every export ends so).
    std::function<void()> DisableExportAction;
    // Sets "Gen. MES" up with its caption, when the user stops the export at
    // an undefined load scheme. Only the export on its own sets it: the
    // compute command runs "Gen. MES" itself on every failure.
    std::function<void()> ReleaseMeshButton;
    // Where the file goes; empty: the model's path with ".ZIV".
    QString Path;
};

struct SolverInputResult {
    bool Ok = false;
    QString Path;
    int Nodes = 0;    // written, with the support nodes
    int Elements = 0; // written, with the support springs
    int Schemes = 0;
};

constexpr int EigenproblemKind = 4;

using SolverInputUses = Uses<StatusControls, MonitorLog, AnalysisWindows, MessagePresenter>;
// TForm2.EksportToKelta: writes the file, reports in the monitor, the status
// bar and the messages, and returns the outcome. Never throws.
SolverInputResult EksportToKelta(ModelStore& store, SolverInputUses nb,
                                 const SolverInputSettings& settings = {});

} // namespace kelta
