// The calculator of load schemes and the scheme chooser wired to the model
// window: the four commands of the group "Schematy obciążeń" on the ribbon
// page "Ustaw", the new schemes entered in the model window's scheme list and
// spin box, the envelopes shown in multi-graph mode, and the pop-up's delete
// items.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

#include "analysis/binary_results.h"
#include "app/application.h"
#include "app/result_commands_wiring.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "entry/ui/annotation_windows.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/floating_label.h"
#include "results/popup_deletes.h"
#include "results/scheme_calculator.h"
#include "results/scheme_switch.h"
#include "results/ui/element_palette.h"
#include "results/ui/node_palette.h"
#include "results/ui/palette_windows.h"
#include "results/ui/scheme_calculator_window.h"
#include "results/ui/scheme_chooser_window.h"
#include "view/ui/model_view.h"

namespace kelta {

namespace {

// The buttons of the ribbon group "Schematy obciążeń" (page "Ustaw") and
// the calculator pages they open.
struct CalculatorCommand {
    QToolButton* ResultsSetupGroups::*Button;
    void (SchemeCalculatorCommands::*Open)();
};
constexpr CalculatorCommand CalculatorCommands[] = {
    {&ResultsSetupGroups::Superposition, &SchemeCalculatorCommands::Zestawienieschematow1Click},
    {&ResultsSetupGroups::Extremes, &SchemeCalculatorCommands::Ekstremalne1Click},
    {&ResultsSetupGroups::Combinations, &SchemeCalculatorCommands::Kombinacjaobcie1Click},
    {&ResultsSetupGroups::Envelope, &SchemeCalculatorCommands::Obwiednia1Click},
};

} // namespace

void ApplicationWindows::InstallSchemeCalculator(
    ModelStore& store,
    Uses<ModelViewControls, ResultScene, SchemeCalculatorCommands, SolidViewServices, MessagePresenter>
        links) {
    Oblicz = std::make_unique<TOblicz>(store, *OpenResults, *ResultView, links);
    Obwiednia = std::make_unique<TObwiednia>(store, *ResultView);
    SchemeChooser = Obwiednia.get();
    store.ResetHooks.push_back([this](ModelStore&) {
        if (Oblicz) Oblicz->Forget();
    });

    // The append step's part in the model window: the names listed, the spin
    // on the last scheme (its change shows it), its hint and label the name.
    CalculatorWindowHooks& h = Oblicz->Hooks;
    h.Appended = [this](const QStringList& names, const QString& fullName, int S) {
        for (const QString& n : names)
            Form2->SchemeBar().Schemes->addItem(n.left(SchemeNameLength));
        Form2->Side().SchemeCount->setText(QString::number(S));
        Form2->Side().Scheme->setMaximum(S);
        Form2->Side().Scheme->setValue(S);
        if (!fullName.isEmpty()) {
            Form2->Side().Scheme->setToolTip(fullName);
            Form2->Side().SchemeName->setText(fullName);
        }
    };
    h.AxesCaption = [this] { return Form2->Side().Axes ? Form2->Side().Axes->text() : QString(); };
    // Both envelopes at once: multi-graph mode on, component k drawn as a
    // diagram (forces and moments) or a map, the chooser's last two rows.
    h.ShowEnvelopes = [this, &store](int k) {
        store.Options.Multigraph = true;
        ResultView->Palettes.Element.Multi = true;
        ResultView->Palettes.Node.Multi = true;
        if (Palettes->Hooks.OptionsChanged) Palettes->Hooks.OptionsChanged();
        TForm15& palette = *Palettes->Form15;
        palette.Logic.CheckFalse();
        palette.Controls.Down[size_t(k - 1)] = true;
        store.Counters.ElementComponent = k;
        ResultView->NodeMode = false;
        if (k <= 6 && !ResultView->Palettes.Element.Diag) palette.Logic.SpeedButton2Click();
        if (k > 6 && !ResultView->Palettes.Element.Map) palette.Logic.SpeedButton10Click();
        palette.Sync();
        Palettes->Form14->Sync();
        TDataWykres& chart = ResultView->ChartData;
        chart.TytulY1 = Tr(store.Language, "Obwiednia ", "Envelope ") + ComponentName(k) +
                        QStringLiteral(" ") + (Form2->Side().Axes ? Form2->Side().Axes->text() : QString());
        chart.TytulY2.clear();
        chart.TytulY3.clear();
        KeepHeading(*ResultView);
        const int S = OpenResults->Info().Sets;
        ResultView->EnvelopeScheme = S - 1;
        Obwiednia->SetOkTag(0);
        Obwiednia->Show();
        Obwiednia->TickRow(S - 1);
        Obwiednia->TickRow(S);
        Obwiednia->BitBtn1Click();
    };

    SchemeChooserHooks& c = Obwiednia->Hooks;
    c.SchemeNames = [this] { return OpenResults->Info().SetNames; };
    c.DrawElementComponent = [this] {
        if (DrawElementComponent) DrawElementComponent();
    };
    c.Repaint = [this] { Form2->Repaint(); };
    c.SectionChart = [this](const std::vector<int>& schemes) {
        if (MultiSchemeSectionChart) MultiSchemeSectionChart(schemes);
    };
    c.ZoomMode = [this] { Form1->UstawTryb(Zoom); };
    c.TurnOffMultiGraph = [this, &store, links] {
        Form2->Gate.Tag = 0;
        ResultView->Palettes.Element.Multi = false;
        ResultView->Palettes.Node.Multi = false;
        store.Options.Multigraph = false;
        if (Palettes->Hooks.OptionsChanged) Palettes->Hooks.OptionsChanged();
        Palettes->Form14->Sync();
        Palettes->Form15->Sync();
        links.Get<ResultScene>().ZmianaSchematu();
    };
    c.Information = [&store, links](const QString& text) {
        links.Get<MessagePresenter>().ShowMessage(MessageKind::Information,
                                                  MessageTitle(MessageKind::Information, store.Language),
                                                  text, mbOK, store.Language);
    };

    // The entries the model window's pop-up and commands reach.
    PaletteResultsServices::CalculatorEntries& e = PaletteServices->Calculator;
    e.Close = [this] { Oblicz->OKBtnClick(); };
    e.Zestawienieschematow1Click = [this] { Oblicz->Zestawienieschematow1Click(); };
    e.Ekstremalne1Click = [this] { Oblicz->Ekstremalne1Click(); };
    e.Kombinacjaobcie1Click = [this] { Oblicz->Kombinacjaobcie1Click(); };
    e.Obwiednia1Click = [this] { Oblicz->Obwiednia1Click(); };
    e.Kasuj1Click = [&store](int tag) { kelta::Kasuj1Click(store, tag); };
    e.Kasuj2Click = [this, &store](int tag) {
        if (!kelta::Kasuj2Click(store, tag)) return;
        // The floating label stood for the deleted annotation.
        Entry->Annot->LabelUnit->hide();
        View->SpeedButton24OK();
    };

    // The group "Schematy obciążeń" on the page "Ustaw".
    for (const CalculatorCommand& command : CalculatorCommands)
        if (QToolButton* b = Form2->ResultsSetup().*command.Button)
            // The pages work on the open results file only.
            QObject::connect(b, &QToolButton::clicked, Form2.get(), [this, links, open = command.Open] {
                if (OpenResults->IsOpen()) (links.Get<SchemeCalculatorCommands>().*open)();
            });
}

} // namespace kelta
