#include "analysis/results_view_controls.h"
#include "core/language.h"

#include <algorithm>

#include "analysis/binary_results.h"
#include "analysis/run_parameters.h"
#include "core/messages.h"
#include "core/model_file.h"
#include "core/model_store.h"

namespace kelta {

namespace {
using C = ControlChange;
using R = ResultsControl;

// Register entries of the loads: group 3, gravity kind 4; category 1 permanent.
constexpr uint8_t LoadEntryGroup = 3, GravityEntryKind = 4, SchemeEntryKind = 9;
constexpr int PermanentCategory = 1;

} // namespace

std::vector<ControlSetting> ResultsStateSettings(ResultsRoadKind road) {
    std::vector<ControlSetting> s = {
        // The section diagrams wait for a result component to be drawn.
        {R::CoarseChart, C::Disable},   // "Zgrubny"
        {R::SurfaceChart, C::Disable},  // "Powierzchniowy"
        {R::StraightChart, C::Disable}, // "Po prostej"
        // "Przekrój" opens with the results: its line is typed or taken from
        // nodes and elements, and "Rysuj wykres" tells what it still needs.
        {R::SectionChart, C::Enable},
        {R::RepeatChart, C::Disable}, // "Powtórz"
        // The results are not the model: no undo, no export, no renumbering.
        {R::Undo, C::Disable}, // "Cofnij"
        {R::Redo, C::Disable}, // "Ponów"
        {R::QuickSave, C::Hide},
        {R::QuickUndo, C::Hide},
        {R::ExportKelta, C::Disable},
        {R::BandwidthReduction, C::Disable},
        {R::Merge, C::Disable},
        {R::SaveModel, C::Raise},    // "Zapisz model"
        {R::SchemeAdd, C::Hide},     // "DODAJ"
        {R::SchemeDelete, C::Hide},  // "USUN"
        {R::SchemeEdit, C::Hide},    // "EDIT"
        {R::SchemeGravity, C::Hide}, // "+GRAV"
    };
    if (road == ResultsRoadKind::Conversion) {
        s.push_back({R::ShowLoads, C::Raise}); // "Pokaż obciążenia" of both pages
        s.push_back({R::ShowLoadsView, C::Raise});
        s.push_back({R::ElementNumbers, C::Enable}); // "Elementy"
        s.push_back({R::NodeNumbers, C::Enable});    // "Węzły"
    }
    return s;
}

std::vector<ControlSetting> ResultsViewControls() {
    return {{R::SolidView, C::Raise}, {R::Mesh, C::Press}};
}

std::vector<ControlSetting> ResultsDisplayControls(bool otherThanBars) {
    const C c = otherThanBars ? C::Enable : C::Disable;
    return {{R::CoarseChart, c}, {R::StraightChart, c}};
}

QStringList AnalysisKindItems(int language) {
    if (language == 1)
        return {QStringLiteral("Linear statics"),  QStringLiteral("Nonlinear statics"),
                QStringLiteral("Linear dynamics"), QStringLiteral("Nonlinear dynamics"),
                QStringLiteral("Eigenproblem"),    QStringLiteral("Spectral analysis")};
    return {QStringLiteral("Statyka liniowa"),    QStringLiteral("Statyka nieliniowa"),
            QStringLiteral("Dynamika liniowa"),   QStringLiteral("Dynamika nieliniowa"),
            QStringLiteral("Zagadnienie własne"), QStringLiteral("Analiza spektralna")};
}

int AnalysisKindItem(const std::array<int32_t, 16>& run) {
    // Read as the module reads them: a run with the tangent stiffness or the
    // equilibrium iterations switched on is nonlinear, and so is a static run
    // in load steps.
    const bool linear = run[9] == 0 && run[12] == 0;
    const int32_t method = run[1];
    switch (run[0]) {
    case 0:
        if (method < 0) return -1;
        return method == 0 && linear ? LinearStatics : NonlinearStatics;
    case 1:
        if (method < 0) return -1;
        if (method == 0) return Eigenproblem;
        return linear ? LinearDynamics : NonlinearDynamics;
    case 2:
        return Spectral;
    default:
        return -1;
    }
}

SchemeSpinSetup SchemeSpinFor(const ResultsFileInfo& info) {
    SchemeSpinSetup s;
    if (!info.SetNames.empty()) s.Name = info.SetNames.front();
    if (info.Spectral()) {
        s.Enabled = false;
        return s;
    }
    s.Maximum = std::max(1, info.Sets);
    s.Count = QString::number(info.Sets);
    return s;
}

QStringList ResultsSchemeList(const ResultsFileInfo& info) {
    QStringList list{QStringLiteral("NONE")};
    const int n = std::min<int>(info.Sets, int(info.SetNames.size()));
    for (int k = 0; k < n; ++k)
        list << info.SetNames[size_t(k)].left(80);
    return list;
}

QString ResultsWindowCaption(const QString& modelPath, int language) {
    return Tr(language, "OKNO WYNIKÓW    ", "RESULTS WINDOW    ") + modelPath;
}

int SchemeCategoryOf(const ModelStore& store, const ResultsFileInfo* info, int k) {
    if (k < 1) return -1;
    if (store.ResultsLoaded && info) {
        // Only the sets of statics are load schemes: a mode, a time step or
        // a spectrum has no category.
        if (info->RunIntegers[0] != 0) return -1;
        return size_t(k) <= info->SetCategories.size() ? info->SetCategories[size_t(k - 1)] : -1;
    }
    return size_t(k) < store.Settings.SchemeCategory.size() ? store.Settings.SchemeCategory[size_t(k)] : -1;
}

SchemeSpinChange SpinEdit1Change(const ModelStore& store, int value, int minimum, int maximum, int listCount,
                                 int category, bool support2DVisible) {
    SchemeSpinChange c;
    c.ListIndex = value >= 0 && value < listCount ? value : -1;
    c.SelectMode = support2DVisible;
    if (store.Settings.ModelView) {
        if (value > maximum || value < std::max(1, minimum)) {
            c.MoveToMaximum = true;
            return c;
        }
        c.RefreshLoads = !store.ResultsLoaded;
        c.SetGravity = true;
        c.GravityEnabled = category == PermanentCategory;
        for (int e = 1; e <= store.Register.Count && !c.GravityDown; ++e) {
            const RegisterEntry& r = store.Register.Entry(e);
            c.GravityDown =
                r.Group == LoadEntryGroup && r.Kind == GravityEntryKind && SchemeNumber(r) == value;
        }
        c.ShowScheme = store.ResultsLoaded != 0;
        return c;
    }
    c.UncheckMultiple = true;
    c.ShowScheme = true;
    return c;
}

bool RewriteResults(const ModelStore& store, ResultsFile& file, bool append, MessagePresenter& messages,
                    const ElementRecordChange& change) {
    ResultsProblem problem;
    if (DopiszSchematDoBin(store, file, append, problem, change)) return true;
    const int language = store.Language;
    messages.ShowMessage(MessageKind::Error, MessageTitle(MessageKind::Error, language),
                         problem.Text(language), mbOK, language);
    return false;
}

bool ChangeSetCategory(ModelStore& store, ResultsFile& file, int k, int category, const QString& categoryName,
                       MessagePresenter& messages) {
    ResultsFileInfo& info = file.Info();
    if (!file.IsOpen() || k < 1 || k > info.Sets || size_t(k) > info.SetCategories.size() || category < 0 ||
        category > 5)
        return false;
    if (info.SetCategories[size_t(k - 1)] == category) return true;
    // What the change touches, kept to put back after a failed rewrite.
    const uint8_t before = info.SetCategories[size_t(k - 1)];
    const uint8_t settingsBefore = store.Settings.SchemeCategory[size_t(k)];
    int entry = 0;
    for (int e = 1; e <= store.Register.Count && entry == 0; ++e) {
        const RegisterEntry& r = store.Register.Entry(e);
        if (r.Group == LoadEntryGroup && r.Kind == SchemeEntryKind && SchemeNumber(r) == k) entry = e;
    }
    const QString cellBefore = entry ? store.Register.Entry(entry).Cells[2] : QString();
    info.SetCategories[size_t(k - 1)] = uint8_t(category);
    store.Settings.SchemeCategory[size_t(k)] = uint8_t(category);
    if (entry) store.Register.Entry(entry).Cells[2] = categoryName;
    if (RewriteResults(store, file, false, messages)) return true;
    if (file.IsOpen()) file.Info().SetCategories[size_t(k - 1)] = before;
    store.Settings.SchemeCategory[size_t(k)] = settingsBefore;
    if (entry) store.Register.Entry(entry).Cells[2] = cellBefore;
    return false;
}

} // namespace kelta
