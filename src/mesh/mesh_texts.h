#pragma once
// The progress tray's texts of a mesh run, in the model's language.

#include <QString>

namespace kelta {

struct MeshTrayText {
    QString Title;
    QString RunCaption; // empty: the run button is hidden
    QString Text;
    QString CloseCaption;
};

// While the mesh is generated ("Przerwij" stops the run).
MeshTrayText MeshingTrayText(int language);
// While the loads are generated.
MeshTrayText LoadsTrayText(int language);
// At the end of a run that generated the mesh.
MeshTrayText DoneTrayText(int language);
// At the end of a run with errors: no run button.
MeshTrayText FailedTrayText(int language);

// The texts above that match the shown ones (title and text) in any
// language, in the given language; the shown ones themselves when none does.
MeshTrayText TrayTextIn(const MeshTrayText& shown, int language);

} // namespace kelta
