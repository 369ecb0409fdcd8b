// The model window in the results view: the switch from the model, the
// results-state settings applied to the controls by name, the scheme spin
// box with the scheme's name, and the analysis kind list.

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>

#include "core/model_store.h"
#include "core/modes.h"
#include "core/ui/main_window.h"
#include "editor/analysis_kind.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_bar.h"

namespace kelta {

namespace {
void SetShown(QWidget* w, bool on) {
    w->setVisible(on);
}

void Apply(QObject* o, ControlChange change) {
    const bool on =
        change == ControlChange::Press || change == ControlChange::Enable || change == ControlChange::Show;
    if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        switch (change) {
        case ControlChange::Raise:
        case ControlChange::Press:
            b->setChecked(on);
            break;
        case ControlChange::Enable:
        case ControlChange::Disable:
            b->setEnabled(on);
            break;
        default:
            SetShown(b, on);
        }
    } else if (auto* a = qobject_cast<QAction*>(o)) {
        switch (change) {
        case ControlChange::Raise:
        case ControlChange::Press:
            a->setChecked(on);
            break;
        case ControlChange::Enable:
        case ControlChange::Disable:
            a->setEnabled(on);
            break;
        default:
            a->setVisible(on);
        }
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
        if (change == ControlChange::Enable || change == ControlChange::Disable)
            w->setEnabled(on);
        else if (change == ControlChange::Show || change == ControlChange::Hide)
            SetShown(w, on);
    }
}
// Runs a function on a double click on its widget.
class DoubleClickWatch : public QObject {
  public:
    DoubleClickWatch(QWidget* w, std::function<void()> run) : QObject(w), run_(std::move(run)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) run_();
        return false;
    }

  private:
    std::function<void()> run_;
};
} // namespace

void TForm2::BuildResultsControls() {
    // The analysis kind list sits in the group "Oblicz" with the compute command.
    analysisGroups_.Kind = RibbonControl<QComboBox>(Ribbon::ComboBox4);
    analysisGroups_.Kind->addItems(AnalysisKindItems(store_.Language));
    connect(analysisGroups_.Kind, &QComboBox::currentIndexChanged, this, [this] { ComboBox4Change(); });
    // A double click on either axes caption of the scheme block applies the
    // axes shown again.
    for (QLabel* l : {Label34, Label19})
        new DoubleClickWatch(l, [this] { UkladLokalnyDblClick(); });
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { SpinEdit1Change(); });
}

void TForm2::ApplyResultsCaptions() {
    const int shown = analysisGroups_.Kind->currentIndex();
    {
        const QSignalBlocker quiet(analysisGroups_.Kind);
        analysisGroups_.Kind->clear();
        analysisGroups_.Kind->addItems(AnalysisKindItems(store_.Language));
        analysisGroups_.Kind->setCurrentIndex(shown);
    }
    analysisGroups_.Kind->setToolTip(store_.Language == 1 ? QStringLiteral("Choose the kind of analysis")
                                                          : QStringLiteral("Wybierz rodzaj analizy"));
    if (store_.ResultsLoaded && !resultsModelPath_.isEmpty())
        frame_.Caption->setText(ResultsWindowCaption(resultsModelPath_, store_.Language));
}

std::vector<QObject*> TForm2::ResultsControlObjects(ResultsControl control) const {
    using R = ResultsControl;
    switch (control) {
    case R::CoarseChart:
        return {charts_.Coarse};
    case R::SurfaceChart:
        return {charts_.Surface};
    case R::StraightChart:
        return {charts_.Straight, contextStraightChart_};
    case R::SectionChart:
        return {charts_.Section};
    case R::RepeatChart:
        return {charts_.Repeat};
    case R::Undo:
        return {modelCommands_.Undo};
    case R::Redo:
        return {modelCommands_.Redo};
    case R::QuickSave:
        return {frame_.QuickSave};
    case R::QuickUndo:
        return {frame_.QuickUndo};
    case R::ExportKelta:
        return {exportItems_.Kelta};
    case R::BandwidthReduction:
        return {frame_.BandwidthReduction};
    case R::Merge:
        return {frame_.Merge};
    case R::SaveModel:
        return {modelCommands_.Save};
    case R::SchemeAdd:
        return {SpeedButton30};
    case R::SchemeDelete:
        return {SpeedButton31};
    case R::SchemeEdit:
        return {SpeedButton32};
    case R::SchemeGravity:
        return {SpeedButton35};
    case R::ShowLoads:
        return {numbering_.ShowLoads};
    case R::ShowLoadsView:
        return {numbering_.ShowLoadsView};
    case R::ElementNumbers:
        return {numbering_.MeshElements};
    case R::NodeNumbers:
        return {numbering_.MeshNodes};
    case R::SolidView:
        return {solidViewButtons_.Edit};
    case R::Mesh:
        return {modelCommands_.Mesh};
    }
    return {};
}

void TForm2::ApplyControlSettings(const std::vector<ControlSetting>& settings) {
    for (const ControlSetting& s : settings)
        for (QObject* o : ResultsControlObjects(s.Control))
            if (o) Apply(o, s.Change);
}

void TForm2::ShowResultsView(const QString& modelPath) {
    resultsModelPath_ = modelPath;
    frame_.Caption->setText(ResultsWindowCaption(modelPath, store_.Language));
    for (const char* page : {"Widok", "Ustaw"})
        frame_.Bar->SetPageVisible(QString::fromLatin1(page), true);
    for (const char* page : {"Model", "Edycja", "Parametry"})
        frame_.Bar->SetPageVisible(QString::fromLatin1(page), false);
    frame_.Bar->SetActivePage(QStringLiteral("Widok"));
    ApplyControlSettings(ResultsViewControls());
    ShowCategoryListState();
    ShowModelWindow();
    RebuildQuickAccess();
    numbering_.ShowLoads->setChecked(true);
    SpeedButton50Click();
    numbering_.ShowSupports->setChecked(true);
    SpeedButton51Click();
}

void TForm2::ShowResultsCategory() {
    // The shown set's category; none for a set that has none (a mode, a
    // time step), never the model's scheme of the same number.
    const int category = SchemeCategoryHook ? SchemeCategoryHook(SpinEdit1->value()) : -1;
    const QSignalBlocker quiet(ComboBox2);
    ComboBox2->setCurrentIndex(category >= 0 && category < ComboBox2->count() ? category : -1);
}

void TForm2::ShowResultsSchemes(const SchemeSpinSetup& spin, const QStringList& schemeList) {
    {
        const QSignalBlocker quiet(SpinEdit1);
        SpinEdit1->setRange(spin.Minimum, spin.Maximum);
        SpinEdit1->setValue(spin.Value);
    }
    SpinEdit1->setEnabled(spin.Enabled);
    Label16->setText(spin.Count);
    SpinEdit1->setToolTip(spin.Name);
    Label44->setText(spin.Name);
    const QSignalBlocker quiet(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(schemeList);
    ComboBox1->setCurrentIndex(std::min(1, int(ComboBox1->count()) - 1));
    if (store_.ResultsLoaded) ShowResultsCategory();
}

void TForm2::ShowAnalysisKind(int item) {
    if (item >= 0 && item < analysisGroups_.Kind->count()) analysisGroups_.Kind->setCurrentIndex(item);
}

void TForm2::StartAnalysisKind() {
    // Set as the list's own change sets it: the ribbon's groups and the
    // analysis dialog follow, as they stand at the program's start.
    ShowAnalysisKind(KindAtStart);
}

void TForm2::SpinEdit1Change() {
    const int value = SpinEdit1->value();
    const int category = SchemeCategoryHook ? SchemeCategoryHook(value) : -1;
    const SchemeSpinChange c =
        kelta::SpinEdit1Change(store_, value, SpinEdit1->minimum(), SpinEdit1->maximum(), ComboBox1->count(),
                               category, Support2DVisibleHook && Support2DVisibleHook());
    {
        const QSignalBlocker quiet(ComboBox1);
        if (c.ListIndex >= 0) ComboBox1->setCurrentIndex(c.ListIndex);
    }
    if (store_.ResultsLoaded) {
        ShowResultsCategory();
    } else if (category >= 0 && category < ComboBox2->count()) {
        const QSignalBlocker quiet(ComboBox2);
        ComboBox2->setCurrentIndex(category);
    }
    if (c.MoveToMaximum) {
        SpinEdit1->setMinimum(1);
        SpinEdit1->setValue(SpinEdit1->maximum()); // runs this handler again
        return;
    }
    if (c.RefreshLoads) SpeedButton50Click();
    if (c.SetGravity) {
        // Its state only: the button's own action changes the register.
        const QSignalBlocker quiet(SpeedButton35);
        SpeedButton35->setEnabled(c.GravityEnabled);
        SpeedButton35->setChecked(c.GravityDown);
    }
    if (c.UncheckMultiple && UncheckMultipleHook) UncheckMultipleHook();
    if (c.ShowScheme && SchemeHook) SchemeHook();
    // Without results (the model or its mesh shown) the name beside the spin
    // is the model's own, the one the list shows, never a results set's left
    // from before nor the scheme the spin held before.
    if (store_.Settings.ModelView)
        Label44->setText(ComboBox1->currentIndex() >= 1 ? ComboBox1->currentText() : QString());
    else if (!store_.ResultsLoaded)
        SetSchemeNameLabel(ComboBox1->currentIndex() >= 1 ? ComboBox1->currentText() : QString());
    form1_.UstawTryb(c.SelectMode ? Select : Zoom);
}

void TForm2::UkladLokalnyDblClick() {
    if (store_.Settings.MeshView && store_.ResultsLoaded && AxesSwitchHook) AxesSwitchHook();
}

void TForm2::ComboBox4Change() {
    const int kind = analysisGroups_.Kind->currentIndex();
    QToolButton* modal = SpeedButton70;
    const AnalysisKindChange c =
        AnalysisKindPlan(ComboBox4Tag, kind, modal && modal->isChecked(), store_.Language);
    if (!c.BackToParameters.isEmpty()) frame_.Bar->MoveGroup(c.BackToParameters, c.ParametersPage);
    ComboBox4Tag = kind;
    // The dialog's kind button is pressed without running its handlers.
    if (AnalysisKindHook) AnalysisKindHook(kind);
    if (c.MethodItems && AnalysisMethodsHook) AnalysisMethodsHook(*c.MethodItems);
    if (c.PressCentralDifferences) {
        if (SpeedButton68) SpeedButton68->setChecked(true);
        // The dialog and the ribbon's coefficients follow, as a click does.
        AnalysisOptionClick(QStringLiteral("SpeedButton68"));
        ShowModalRows(false);
    }
    if (c.ModalButtonShown && modal) modal->setVisible(*c.ModalButtonShown);
    if (!c.ToModel.isEmpty()) frame_.Bar->MoveGroup(c.ToModel, c.ModelPage);
}

} // namespace kelta
