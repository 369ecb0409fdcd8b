// The model window's openers of the windows in which the user works next:
// the four add-object tool windows, the quick 2D window, the group list, the
// section-diagram window and the non-linear options; the two chart-picking
// modes; "Zamknij", "Centruj" and the application submenus; and the
// dynamic-analysis method and mass-matrix buttons of the page "Parametry".

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <utility>

#include "analysis/ui/analysis_dialog.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/ui/main_window.h"
#include "core/ui/options_dialog.h"
#include "editor/editor_commands.h"
#include "editor/ribbon_settings.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_commands.h"

namespace kelta {

void TForm2::BuildOpeners() {
    // "Dodaj punkt", "Dodaj linię", "Dodaj powierzchnię", "Dodaj bryłę".
    const char* addNames[] = {"DodajPunkt", "DodajLinie", "DodajPowierzchnie", "DodajBryle"};
    void (TForm2::*adders[])() = {&TForm2::DodajPunkt, &TForm2::DodajLinie, &TForm2::DodajPowierzchnie,
                                  &TForm2::DodajBryle};
    for (size_t k = 0; k < 4; ++k) {
        AddButtons[k] = RibbonControl<QToolButton>(addNames[k]);
        connect(AddButtons[k], &QToolButton::clicked, this, adders[k]);
    }

    // The chart commands of the group "Wykres" on "Ustaw".
    SpeedButton119 = RibbonControl<QToolButton>(Ribbon::SpeedButton119);
    connect(charts_.Coarse, &QToolButton::clicked, this, &TForm2::Dodawan);
    connect(SpeedButton119, &QToolButton::clicked, this, &TForm2::Poschematach1Wykres);
    connect(charts_.Section, &QToolButton::clicked, this, &TForm2::Powsp1Click);

    // "Zamknij" of the group "Plik" on "Model" and on "Widok".
    SpeedButton61 = RibbonControl<QToolButton>(Ribbon::SpeedButton61);
    SpeedButton85 = RibbonControl<QToolButton>(Ribbon::SpeedButton85);
    for (QToolButton* b : {SpeedButton61, SpeedButton85})
        connect(b, &QToolButton::clicked, this, &TForm2::SpeedButton61Click);

    // The analysis options of "Parametry": each set is pressed one of many.
    analysisGroups_.NonlinearParameters = RibbonControl<QToolButton>(Ribbon::Button2);
    Button2Dynamika = RibbonControl<QToolButton>(Ribbon::Button2Dynamika);
    for (QToolButton* b : {analysisGroups_.NonlinearParameters, Button2Dynamika})
        connect(b, &QToolButton::clicked, this, &TForm2::Button2Click);
    analysisGroups_.DampingCaption = RibbonControl<QLabel>(Ribbon::Label55);
    analysisGroups_.Eigenvectors = RibbonControl<QSpinBox>(Ribbon::SpinEdit15);
    analysisGroups_.IterationLimit = RibbonControl<QSpinBox>(Ribbon::SpinEdit14);
    modalCaptions_ = {RibbonControl<QLabel>("SpinEdit15Caption"), RibbonControl<QLabel>("SpinEdit14Caption")};
    analysisGroups_.Eigenvectors->setRange(1, 10000);
    analysisGroups_.IterationLimit->setRange(1, 100000);
    ShowModalRows(false);
    QButtonGroup* sets[3] = {new QButtonGroup(this), new QButtonGroup(this), new QButtonGroup(this)};
    for (const AnalysisOptionButton& o : AnalysisOptionButtons()) {
        auto* b = RibbonControl<QToolButton>(o.Name);
        b->setChecked(o.DownAtStart);
        sets[int(o.Choice)]->addButton(b);
        connect(b, &QToolButton::clicked, this,
                [this, name = QString::fromLatin1(o.Name)] { AnalysisOptionClick(name); });
    }
    analysisGroups_.DampingCaption->setText(IntegrationMethod(0).DampingLabel.In(store_.Language));

    // The submenus of the application menu fit the view as they open.
    for (const RibbonMenuRow& row : RibbonSubmenus())
        if (auto* menu = ribbonMade_.Get<QMenu>(row.Menu))
            connect(menu, &QMenu::aboutToShow, this, &TForm2::Action3Execute);
}

void TForm2::ShowModalRows(bool shown) {
    // "Licz. wektrów" and "Ogr. iteracji": each box and the caption beside it.
    for (QSpinBox* box : {analysisGroups_.Eigenvectors, analysisGroups_.IterationLimit})
        box->setVisible(shown);
    for (QLabel* caption : modalCaptions_)
        if (caption) caption->setVisible(shown);
}

// --- the add-object tool windows ---------------------------------------------------

bool TForm2::ModelShownOrTell() {
    if (store_.Settings.ModelView) return true;
    // Over the mesh a model command has nothing to work on: the user is told
    // so, and which button goes back (its caption as it reads now).
    const uint8_t lang = store_.Language;
    const QString text =
        Tr(lang,
           "Pokazana jest siatka, nie model: polecenie działa na modelu. Wróć do modelu "
           "przyciskiem „%1”.",
           "The mesh is shown, not the model: the command works on the model. Go back to the "
           "model with the \"%1\" button.")
            .arg(modelCommands_.Mesh->text());
    const auto kind = MessageKind::Information;
    nb_.Get<MessagePresenter>().ShowMessage(kind, MessageTitle(kind, lang), text, mbOK, lang);
    return false;
}

void TForm2::OpenAddWindow(int form) {
    if (nb_.Get<ToolWindowControls>().ToolWindowTag(form) != 0 || !ModelShownOrTell()) return;
    Timer2->stop();
    if (form != 4)
        nb_.Get<ToolWindowControls>().ActivateToolWindow(form); // the points window captions itself
    nb_.Get<ToolWindowControls>().ToolWindowPanel3Click(form);
    nb_.Get<ToolWindowControls>().BringToolWindowToFront(form);
}

void TForm2::DodajPunkt() {
    OpenAddWindow(4);
}

void TForm2::DodajLinie() {
    OpenAddWindow(8);
}

void TForm2::DodajPowierzchnie() {
    OpenAddWindow(9);
}

void TForm2::DodajBryle() {
    OpenAddWindow(11);
}

void TForm2::Dodaj3Click(int target) {
    target = ObjectTarget(store_, target);
    if (!target) return;
    // What the window attaches belongs to a scheme: the first one is offered.
    if (!MakeFirstScheme()) return;
    nb_.Get<QuickSupportControls>().SetSupport2DTag(target);
    editCommands_.ObjectType->setCurrentIndex(std::as_const(store_).Obj(target).Kind);
    if (HighlightHook) HighlightHook(target);
    if (PlaceSupport2DHook) PlaceSupport2DHook();
    for (int i = 1; i <= store_.Header.N; ++i)
        store_.Obj(i).Selected = 0;
    store_.Obj(target).Selected = 1;
    if (SelectionHook) SelectionHook();
    const auto hints = QuickSupportHints();
    const int l = store_.Language;
    form1_.UstawFiszka(hints[0].In(l), hints[1].In(l), hints[2].In(l), hints[3].In(l));
    nb_.Get<QuickSupportControls>().ShowSupport2D();
    if (!numbering_.ShowSupports->isChecked()) {
        numbering_.ShowSupports->setChecked(true); // its own handler does not run
        Repaint();
    }
    // A Wayland session does not let a program move the cursor; it stays.
    QCursor::setPos(nb_.Get<QuickSupportControls>().Support2DFrame().topLeft() + QPoint(20, 20));
    nb_.Get<QuickSupportControls>().FocusSupport2D();
}

void TForm2::Linia1Click() {
    if (const int item = ObjectTarget(store_, Mouse.PickedItem)) store_.Obj(item).Selected = 1;
}

// --- charts ------------------------------------------------------------------------

void TForm2::Dodawan() {
    if (store_.Counters.ElementComponent == 0 && store_.Counters.NodeComponent == 0) return;
    if (ContextMenuPrepareHook) ContextMenuPrepareHook();
    const auto hints = SectionLineHints();
    const int l = store_.Language;
    form1_.UstawFiszka(hints[0].In(l), hints[1].In(l), hints[2].In(l), hints[3].In(l));
    form1_.UstawTryb(Wykres);
}

void TForm2::Poschematach1Wykres() {
    const auto hints = SchemeChartHints();
    const int l = store_.Language;
    form1_.UstawFiszka(hints[0].In(l), hints[1].In(l), hints[2].In(l), hints[3].In(l));
    if (store_.Counters.ElementComponent == 0 && store_.Counters.NodeComponent == 0) return;
    form1_.UstawTryb(Po_schematach);
    Mouse.DragPoint3D = Mouse.CursorPoint3D;
}

void TForm2::Powsp1Click() {
    nb_.Get<ResultCharts>().ShowSectionWindow();
}

// --- groups, options, closing --------------------------------------------------------

void TForm2::SpeedButton40Click() {
    PokazgrupeModelu();
}

void TForm2::SpeedButton41Click() {
    nb_.Get<GroupWindowControls>().Wybierzwszystkiegrupy(store_);
}

void TForm2::Button2Click() {
    if (!PagesDlg) return;
    PagesDlg->ShowAtPage(TPagesDlg::NonlinearPage);
    PagesDlg->raise();
}

void TForm2::SpeedButton61Click() {
    close();
}

void TForm2::SpeedButton65Click() {
    Gate.Tag = 0; // repaints run again
    FitAndRepaint();
}

void TForm2::Action3Execute() {
    FitAndRepaint();
}

void TForm2::AnalysisOptionClick(const QString& button) {
    const auto buttons = AnalysisOptionButtons();
    const auto o = std::find_if(buttons.begin(), buttons.end(), [&button](const AnalysisOptionButton& b) {
        return button == QLatin1String(b.Name);
    });
    if (o == buttons.end()) return;
    if (o->Choice == DialogChoice::Algorithm) {
        const MethodRow row = IntegrationMethod(o->Item);
        analysisGroups_.DampingCaption->setText(row.DampingLabel.In(store_.Language));
        ShowModalRows(row.ModalControlsShown);
        // The dialog keeps the coefficients typed while they keep their
        // meaning (Newmark after central differences keeps the damping).
        // The edits' own change handlers check the texts and copy them into
        // the analysis dialog's coefficients.
        if (Form19) {
            Form19->ChooseAlgorithm(o->Item);
            RibbonEdit(6)->setText(Form19->Edit5->text());
            RibbonEdit(7)->setText(Form19->Edit6->text());
        } else {
            RibbonEdit(6)->setText(row.FirstCoefficient);
            RibbonEdit(7)->setText(row.SecondCoefficient);
        }
    } else if (Form19) {
        (o->Choice == DialogChoice::IntegrationMass ? Form19->RadioGroup3 : Form19->RadioGroup4)
            ->SetItemIndex(o->Item);
    }
}

} // namespace kelta
