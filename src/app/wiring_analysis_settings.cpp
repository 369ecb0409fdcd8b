// The analysis settings kept between runs of the program, applied to the
// windows that hold them: the model window's kind list and the ribbon's
// analysis controls, the analysis dialog and the options dialog.

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <utility>

#include "analysis/analysis_settings.h"
#include "analysis/ui/analysis_dialog.h"
#include "app/application.h"
#include "core/model_store.h"
#include "core/ui/appearance_keeper.h"
#include "core/ui/options_dialog.h"
#include "editor/ribbon_settings.h"
#include "editor/ui/model_window.h"

namespace kelta {

namespace {

// The dialog's text that a ribbon edit mirrors, none for the others.
const QString* MirroredText(const AnalysisDialogValues& v, EditMirror m) {
    static constexpr std::pair<EditMirror, QString AnalysisDialogValues::*> Mirrors[] = {
        {EditMirror::EigenAccuracy, &AnalysisDialogValues::EigenPrecision},
        {EditMirror::SpectralMultiplier, &AnalysisDialogValues::Multiplier},
        {EditMirror::IntegrationStep, &AnalysisDialogValues::TimeStep},
        {EditMirror::MassDamping, &AnalysisDialogValues::Coefficient1},
        {EditMirror::StiffnessDamping, &AnalysisDialogValues::Coefficient2},
        {EditMirror::StartTime, &AnalysisDialogValues::StartTime},
    };
    for (const auto& [mirror, text] : Mirrors)
        if (mirror == m) return &(v.*text);
    return nullptr;
}

} // namespace

void ApplicationWindows::RestoreAnalysisSettings(ModelStore& store) {
    if (!Appearance || !Form19 || !Form2) return;
    const QString path = Appearance->Folders().WritePath(QString::fromLatin1(AnalysisSettingsName));
    AnalysisDialogValues v = Form19->Values();
    if (path.isEmpty() || !ReadAnalysisSettings(path, v, store.Options)) return;
    // The kind list first: its change handler sets the ribbon's groups and
    // the dialog's kind and algorithm list.
    Form2->AnalysisParameters().Kind->setCurrentIndex(v.Kind);
    Form2->KindAtStart = v.Kind;
    // The ribbon's method and mass buttons set the dialog's lists (and the
    // damping texts of a method): pressed as kept, before the texts.
    const AnalysisParameterGroups& ribbon = Form2->AnalysisParameters();
    for (size_t k = 0; k < ribbon.OptionButtons.size(); ++k) {
        const AnalysisOptionButton& b = AnalysisOptionButtons()[k];
        const int kept = b.Choice == DialogChoice::Algorithm         ? v.Algorithm
                         : b.Choice == DialogChoice::IntegrationMass ? v.MassMatrix
                                                                     : v.EigenMassMatrix;
        QToolButton* button = ribbon.OptionButtons[k];
        if (button && kept == b.Item && !button->isChecked()) button->click();
    }
    for (size_t k = 0; k < ribbon.Edits.size(); ++k)
        if (const QString* text = MirroredText(v, RibbonEdits()[k].Mirror))
            if (QLineEdit* edit = ribbon.Edits[k]) edit->setText(*text);
    // The dialog last: its values stand whatever the ribbon's handlers set.
    Form19->SetValues(v);
    if (PagesDlg) PagesDlg->ShowNonlinearOptions();
}

bool ApplicationWindows::KeepAnalysisSettings(ModelStore& store, QString& path, QString& reason) {
    if (!Appearance || !Form19) return true;
    path = Appearance->Folders().WritePath(QString::fromLatin1(AnalysisSettingsName));
    if (path.size() < 2) return true;
    return WriteAnalysisSettings(path, Form19->Values(), store.Options, store.Language, reason);
}

} // namespace kelta
