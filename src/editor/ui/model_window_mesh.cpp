// The model window's controls that the mesh generator and the return from
// the mesh to the model set.

#include <QAction>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

#include "editor/ui/model_window.h"

namespace kelta {

bool TForm2::MeshButtonDown() const {
    return modelCommands_.Mesh->isChecked();
}

void TForm2::SetMeshButtonDown(bool down) {
    modelCommands_.Mesh->setChecked(down);
}

void TForm2::ShowMeshDisplay(bool mesh) {
    for (QToolButton* b : {SpeedButton30, SpeedButton31, SpeedButton32, SpeedButton35})
        b->setVisible(!mesh);
    frame_.Merge->setEnabled(true);
    frame_.BandwidthReduction->setEnabled(mesh);
    if (mesh) frame_.QuickSave->setVisible(false);
    RebuildQuickAccess();
}

int TForm2::SchemeSpinMaximum() const {
    return SpinEdit1->maximum();
}

void TForm2::SetSchemeSpinRange(int minimum, int maximum) {
    SpinEdit1->setRange(minimum, std::max(minimum, maximum));
}

void TForm2::SetSchemeCountLabel(const QString& text) {
    Label16->setText(text);
}

void TForm2::SetSchemeNameLabel(const QString& text) {
    SpinEdit1->setToolTip(text);
    Label44->setText(text);
}

void TForm2::ResetCursor() {
    unsetCursor();
}

void TForm2::ShowComputeButton(bool shown) {
    modelCommands_.Compute->setVisible(shown);
}

bool TForm2::ComputeButtonShown() const {
    // Shown as far as the button itself goes, also while the window is not.
    return !modelCommands_.Compute->isHidden();
}

} // namespace kelta
