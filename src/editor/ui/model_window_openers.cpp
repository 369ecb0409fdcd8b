// The model window's openers of the windows in which the user works next:
// the four add-object tool windows, the quick 2D window, the group list, the
// section-diagram window and the non-linear options; the two chart-picking
// modes; "Zamknij", "Centruj" and the application submenus; and the
// dynamic-analysis method and mass-matrix buttons of the page "Parametry".

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "analysis/ui/analysis_dialog.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/ui/main_window.h"
#include "core/ui/options_dialog.h"
#include "editor/editor_commands.h"
#include "editor/ribbon_settings.h"
#include "editor/ui/model_window.h"

namespace kelta {

namespace {

constexpr int ModelPage = 0, EditPage = 1, ParametersPage = 2, ViewPage = 3, SettingsPage = 4;

// The six submenus of the application menu, by their design captions.
const char* const SubmenuCaptions[] = {"Model",        "Import/Export", "Drukuj",
                                       "Zaawansowane", "Ustaw pulpit",  "Pomoc"};

template <class Button> Button* AddTo(QGroupBox* group, const char* name) {
    auto* b = new Button(group);
    b->setObjectName(QString::fromLatin1(name));
    group->layout()->addWidget(b);
    return b;
}

} // namespace

void TForm2::BuildOpeners() {
    // "Dodaj punkt", "Dodaj linię", "Dodaj powierzchnię", "Dodaj bryłę".
    const char* addNames[] = {"DodajPunkt1", "DodajLinie1", "DodajPowierzchnie1", "DodajBryle1"};
    void (TForm2::*adders[])() = {&TForm2::DodajPunkt, &TForm2::DodajLinie, &TForm2::DodajPowierzchnie,
                                  &TForm2::DodajBryle};
    for (size_t k = 0; k < 4; ++k) {
        AddButtons[k] = AddTo<QToolButton>(RibbonGroup(EditPage, "GroupDodaj"), addNames[k]);
        connect(AddButtons[k], &QToolButton::clicked, this, adders[k]);
    }

    // The chart commands of the group "Wykres" on "Ustaw".
    QGroupBox* graphs = RibbonGroup(SettingsPage, "GroupWykresy");
    SpeedButton119 = AddTo<QToolButton>(graphs, "SpeedButton119");
    connect(SpeedButton110, &QToolButton::clicked, this, &TForm2::Dodawan);
    connect(SpeedButton119, &QToolButton::clicked, this, &TForm2::Poschematach1Wykres);
    connect(SpeedButton118, &QToolButton::clicked, this, &TForm2::Powsp1Click);

    // "Zamknij" of the group "Plik" on "Model" and on "Widok".
    SpeedButton61 = AddTo<QToolButton>(RibbonGroup(ModelPage, "GroupPlik"), "SpeedButton61");
    ZamknijWidok = AddTo<QToolButton>(RibbonGroup(ViewPage, "GroupPlikWidok"), "ZamknijWidok");
    for (QToolButton* b : {SpeedButton61, ZamknijWidok})
        connect(b, &QToolButton::clicked, this, &TForm2::SpeedButton61Click);

    // The analysis options of "Parametry": each set is pressed one of many.
    QGroupBox* statics = RibbonGroup(ParametersPage, "GroupStatykaNieliniowa");
    QGroupBox* dynamics = RibbonGroup(ParametersPage, "GroupDynamikaLiniowa");
    Button2 = AddTo<QPushButton>(statics, "Button2");
    Button2Dynamika = AddTo<QPushButton>(dynamics, "Button2Dynamika");
    for (QPushButton* b : {Button2, Button2Dynamika})
        connect(b, &QPushButton::clicked, this, &TForm2::Button2Click);
    Label55 = AddTo<QLabel>(dynamics, "Label55");
    auto* vectors = AddTo<QLabel>(dynamics, "Label56");
    SpinEdit14 = AddTo<QSpinBox>(dynamics, "SpinEdit14");
    auto* iterations = AddTo<QLabel>(dynamics, "Label57");
    SpinEdit15 = AddTo<QSpinBox>(dynamics, "SpinEdit15");
    SpinEdit14->setRange(1, 10000);
    SpinEdit15->setRange(1, 100000);
    for (QWidget* w : {static_cast<QWidget*>(vectors), static_cast<QWidget*>(SpinEdit14),
                       static_cast<QWidget*>(iterations), static_cast<QWidget*>(SpinEdit15)})
        w->setVisible(false);
    QButtonGroup* sets[3] = {new QButtonGroup(this), new QButtonGroup(this), new QButtonGroup(this)};
    for (const AnalysisOptionButton& o : AnalysisOptionButtons()) {
        auto* b = AddTo<QToolButton>(RibbonGroup(ParametersPage, o.Group), o.Name);
        b->setCheckable(true);
        b->setChecked(o.DownAtStart);
        b->setText(QString::fromUtf8(o.Caption));
        sets[int(o.Choice)]->addButton(b);
        connect(b, &QToolButton::clicked, this,
                [this, name = QString::fromLatin1(o.Name)] { AnalysisOptionClick(name); });
    }
    // The modal analysis is offered only for linear dynamics (the analysis
    // kind list shows it).
    findChild<QToolButton*>(QStringLiteral("SpeedButton70"))->setVisible(false);
    Label55->setText(IntegrationMethod(0).DampingLabel.In(store_.Language));

    // The submenus of the application menu fit the view as they open.
    for (const char* caption : SubmenuCaptions) {
        QMenu* menu = ApplicationSubmenu(QString::fromUtf8(caption));
        if (!menu) {
            menu = RibbonApplicationMenuBar1->addMenu(QString::fromUtf8(caption));
            menu->setObjectName(QStringLiteral("Submenu_") + QString::fromUtf8(caption));
        }
        connect(menu, &QMenu::aboutToShow, this, &TForm2::Action3Execute);
    }

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setSingleShot(true);
    Timer2->setInterval(4000);
}

QMenu* TForm2::ApplicationSubmenu(const QString& caption) const {
    return RibbonApplicationMenuBar1->findChild<QMenu*>(QStringLiteral("Submenu_") + caption);
}

void TForm2::StartIdleHint() {
    Timer2->start();
}

// --- the add-object tool windows ---------------------------------------------------

void TForm2::OpenAddWindow(int form) {
    Neighbours& nb = form1_.Links();
    if (!store_.Settings.ModelView || nb.Entry->ToolWindowTag(form) != 0) return;
    Timer2->stop();
    if (form != 4) nb.Entry->ActivateToolWindow(form); // the points window captions itself
    nb.Entry->ToolWindowPanel3Click(form);
    nb.Entry->BringToolWindowToFront(form);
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
    Neighbours& nb = form1_.Links();
    if (store_.Header.SchemeCount < 1) return;
    target = ObjectTarget(store_, target);
    if (!target) return;
    nb.Entry->SetSupport2DTag(target);
    ObjectTypeChoice->setCurrentIndex(store_.Obj(target).Kind);
    if (HighlightHook) HighlightHook(target);
    if (PlaceSupport2DHook) PlaceSupport2DHook();
    for (int i = 1; i <= store_.Header.N; ++i)
        store_.Obj(i).Selected = 0;
    store_.Obj(target).Selected = 1;
    if (SelectionHook) SelectionHook();
    const auto hints = QuickSupportHints();
    const int l = store_.Language;
    form1_.UstawFiszka(hints[0].In(l), hints[1].In(l), hints[2].In(l), hints[3].In(l));
    nb.Entry->ShowSupport2D();
    if (!SpeedButton51->isChecked()) {
        SpeedButton51->setChecked(true); // its own handler does not run
        Repaint();
    }
    // A Wayland session does not let a program move the cursor; it stays.
    QCursor::setPos(nb.Entry->Support2DFrame().topLeft() + QPoint(20, 20));
    nb.Entry->FocusSupport2D();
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
    if (DragFromCursorHook) DragFromCursorHook();
}

void TForm2::Powsp1Click() {
    form1_.Links().Results->ShowSectionDiagram();
}

// --- groups, options, closing --------------------------------------------------------

void TForm2::SpeedButton40Click() {
    PokazgrupeModelu();
}

void TForm2::SpeedButton41Click() {
    form1_.Links().Entry->Wybierzwszystkiegrupy(store_);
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
        if (Form19) Form19->RadioGroup2->SetItemIndex(o->Item);
        const MethodRow row = IntegrationMethod(o->Item);
        Label55->setText(row.DampingLabel.In(store_.Language));
        for (const char* name : {"Label56", "SpinEdit14", "Label57", "SpinEdit15"})
            if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
                w->setVisible(row.ModalControlsShown);
        // Their own change handlers check the texts and copy them into the
        // analysis dialog's coefficients.
        RibbonEdit(6)->setText(row.FirstCoefficient);
        RibbonEdit(7)->setText(row.SecondCoefficient);
    } else if (Form19) {
        (o->Choice == DialogChoice::IntegrationMass ? Form19->RadioGroup3 : Form19->RadioGroup4)
            ->SetItemIndex(o->Item);
    }
}

} // namespace kelta
