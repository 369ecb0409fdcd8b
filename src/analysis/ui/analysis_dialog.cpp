/*
 * Builds the analysis window, keeps its fields in step with the chosen kind, language and model,
 * and starts a computation from them. A kind button leads through PressKind, which swaps the file
 * names, the algorithm list and the visible panel. The compute button either hands over to the
 * model's own road through ComputeModel or takes a snapshot of the fields, prepares it and passes
 * it to Launch. The file names depend on shared state: the last written input, a name picked by
 * the user, and a separate accelerogram pair for spectral analysis. Texts are set by object name
 * at each showing, so a language change needs no rebuilding.
 */
#include "analysis/ui/analysis_dialog.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstring>

#include "analysis/module_run.h"
#include "analysis/results_record.h"
#include "analysis/results_view_controls.h"
#include "core/file_names.h"
#include "core/language.h"
#include "core/model_store.h"
#include "core/numbers.h"
#include "core/ui/file_dialogs.h"

namespace kelta {

namespace {

// One control's texts, found by its object name. Inside TForm19 the name Caption means the
// label-making method, not this struct.
struct Caption {
    const char* Name;
    const char* Pl;
    const char* En;
};

// Captions of the dialog's controls, by object name.
const Caption Captions[] = {
    {"Form19", "Analiza", "Analysis"},
    {"SpeedButton1", "STATYKA LINIOWA", "LINEAR STATICS"},
    {"SpeedButton2", "STATYKA NIELINIOWA", "NONLINEAR STATICS"},
    {"SpeedButton3", "DYNAMIKA LINIOWA", "LINEAR DYNAMICS"},
    {"SpeedButton6", "DYNAMIKA NIELINIOWA", "NONLINEAR DYNAMICS"},
    {"SpeedButton7", "ZAGADNIENIE WŁASNE", "EIGENPROBLEM"},
    {"SpeedButton8", "ANALIZA SPEKTRALNA", "SPECTRAL ANALYSIS"},
    {"StepsLabel", "Liczba kroków", "Number of steps"},
    {"PrintLabel", "Wydruk co...", "Print every..."},
    {"DynStepsLabel", "Liczba kroków", "Number of steps"},
    {"DynPrintLabel", "Wydruk co...", "Print every..."},
    {"LabeledEdit1Label", "Krok calkowania", "Integration step"},
    {"Edit7Label", "Od chwili", "From time"},
    {"SpinEdit10Label", "Licz. wekt. wlasnych", "No. of eigenvectors"},
    {"SpinEdit12Label", "Ogr. liczby iteracji", "Iteration limit"},
    {"SpinEdit7Label", "Ile czestosci", "Number of frequencies"},
    {"Edit4Label", "Dokladnosc iteracji", "Iteration precision"},
    {"SpinEdit13Label", "Ogr. liczby iteracji", "Iteration limit"},
    {"TLabel", "T", "T"},
    {"TFromLabel", "od [ms]", "from [ms]"},
    {"TToLabel", "do [ms]", "to [ms]"},
    {"TStepLabel", "krok [ms]", "step [ms]"},
    {"DampingPermille", "tłumienie [‰]", "damping [‰]"},
    {"SpinEdit5Label", "Liczba pomiarów", "Number of samples"},
    {"Edit3Label", "Mnoznik", "Multiplier"},
    {"BitBtn1", "Oblicz", "Compute"},
    {"BitBtn2", "Zbiór danych", "Input file"},
    {"BitBtn4", "Zbiór wynikowy", "Output file"},
    {"BitBtn5", "Zamknij", "Close"},
    {"Button1", "Parametry NL", "NL parameters"},
    {"Button2", "Parametry NL", "NL parameters"},
};

// Indexed by analysis kind, not by the number in the name: kind 3 is SpeedButton6. The names must
// match the entries in Captions, or the buttons stay without text.
const char* const KindNames[6] = {"SpeedButton1", "SpeedButton2", "SpeedButton3",
                                  "SpeedButton6", "SpeedButton7", "SpeedButton8"};

QSpinBox* Spin(QWidget* parent, const char* name, int lo, int hi, int value) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    // The range goes first: setValue clamps to the current range, and a new spin box ends at 99,
    // so a default of 1000 would otherwise become 99.
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

QLineEdit* Edit(QWidget* parent, const char* name, const QString& text) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// A text that is no number, or one the run cannot hold, turns its edit silver.
void MarkNumber(QLineEdit* e) {
    // The colour is a hint and blocks nothing: Values() passes the text on as typed.
    const bool ok = RunReal(e->text()).has_value();
    e->setStyleSheet(ok ? QString() : QStringLiteral("background-color: silver;"));
}

} // namespace

RadioGroup::RadioGroup(QWidget* parent)
    : QWidget(parent), box_(new QGroupBox(this)), group_(new QButtonGroup(this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box_);
    new QVBoxLayout(box_);
    // idClicked comes from a user's click and not from setChecked, so SetItemIndex can be called
    // from a Clicked handler without starting it again.
    connect(group_, &QButtonGroup::idClicked, this, [this](int) { emit Clicked(); });
}

void RadioGroup::SetTitle(const QString& title) {
    box_->setTitle(title);
}

// Replaces the buttons and keeps the choice by position, not by text, so translated items keep
// their selection. With nothing checked before, nothing is checked after.
void RadioGroup::SetItems(const QStringList& items) {
    const int keep = ItemIndex();
    // buttons() returns a list of its own, so removing from the group does not disturb the loop.
    for (QAbstractButton* b : group_->buttons()) {
        group_->removeButton(b);
        delete b;
    }
    for (int k = 0; k < items.size(); ++k) {
        auto* b = new QRadioButton(items[k], box_);
        box_->layout()->addWidget(b);
        // The id is the item's position; ItemIndex() reads it back as checkedId(), which is -1
        // when nothing is checked.
        group_->addButton(b, k);
    }
    if (keep >= 0) SetItemIndex(keep);
}

QStringList RadioGroup::Items() const {
    QStringList items;
    for (QAbstractButton* b : group_->buttons())
        items << b->text();
    return items;
}

int RadioGroup::ItemIndex() const {
    return group_->checkedId();
}

// A negative index clears the choice, and one past the end checks the last item: 2 asked of a
// two-item list checks item 1. An empty list is left alone.
void RadioGroup::SetItemIndex(int index) {
    const int n = int(group_->buttons().size());
    if (n == 0) return;
    if (index < 0) {
        if (QAbstractButton* b = group_->checkedButton()) {
            // An exclusive group does not let its checked button be unchecked, so exclusivity is
            // lifted for that one step.
            group_->setExclusive(false);
            b->setChecked(false);
            group_->setExclusive(true);
        }
        return;
    }
    group_->button(std::min(index, n - 1))->setChecked(true);
}

TForm19::TForm19(ModelStore& store, QWidget* parent) : QDialog(parent), store_(store) {
    setObjectName(QStringLiteral("Form19"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* main = new QVBoxLayout(this);

    main->addWidget(KindButtonBox());

    Label2 = new QLabel(QStringLiteral("LINIOWE ROZWIAZANIE STATYCZNE"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label7 = new QLabel(QStringLiteral("Metoda Cholesky'ego-Banachiewicza - rozklad LLT"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    main->addWidget(Label2);
    main->addWidget(Label7);

    // Five panels: the empty one (linear statics), nonlinear statics,
    // dynamics, the eigenproblem, spectral analysis.
    Panels = new QStackedWidget(this);
    Panels->setObjectName(QStringLiteral("Panels"));
    // The order in which the pages are added gives the indexes that panelOfKind in ShowPanel uses;
    // the two must change together.
    Panels->addWidget(new QWidget(Panels));

    Panels->addWidget(NonlinearPanel());
    Panels->addWidget(DynamicsPanel());
    Panels->addWidget(EigenPanel());
    Panels->addWidget(SpectrumPanel());
    main->addWidget(Panels);

    main->addLayout(FileRows());
    main->addLayout(ButtonRow());
    // Comes after the panels and rows, because it connects the controls they create.
    ConnectControls();

    // Both file questions can be replaced from outside. An empty answer means the user cancelled.
    AskInputFile = [this] {
        const int lang = store_.Language;
        return AskOpenFileName(this, AnalysisDialogText("inputTitle", lang), store_.WorkingFolder,
                               QStringLiteral("*.ast (*.ast);;*.txt (*.txt);;*.* (*)"));
    };
    AskOutputFile = [this] {
        const int lang = store_.Language;
        return AskSaveFileName(this, AnalysisDialogText("outputTitle", lang), store_.WorkingFolder,
                               QStringLiteral("*.WYN (*.WYN);;*.* (*)"));
    };
    // Needed once here: FormActivate reaches MethodLabels only for the dynamics kinds, and the
    // window starts with linear statics. Without this call the damping label would be blank and
    // the modal fields visible.
    MethodLabels();
    FormActivate();
}

// The six kind buttons: one group, the first down.
QGroupBox* TForm19::KindButtonBox() {
    auto* kinds = new QGroupBox(this);
    kinds->setObjectName(QStringLiteral("KindBox"));
    KindBox = kinds;
    auto* kindRow = new QGridLayout(kinds);
    auto* kindGroup = new QButtonGroup(this);
    for (int k = 0; k < 6; ++k) {
        auto* b = new QToolButton(kinds);
        b->setObjectName(QString::fromLatin1(KindNames[k]));
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The group is exclusive by default, so pressing one kind releases the previous one.
        kindGroup->addButton(b, k);
        // Three to a row: kind 4 lands in row 1, column 1.
        kindRow->addWidget(b, k / 3, k % 3);
        KindButtons[size_t(k)] = b;
        // Connected to clicked, not toggled: PressKind checks a button from code and must not come
        // back here and report a kind change.
        connect(b, &QToolButton::clicked, this, [this, k] { SpeedButtonClick(k); });
    }
    KindButtons[0]->setChecked(true);

    return kinds;
}

// The nonlinear statics' steps, print interval and options button.
QWidget* TForm19::NonlinearPanel() {
    auto* nonlinear = new QWidget(Panels);
    auto* nl = new QFormLayout(nonlinear);
    SpinEdit11 = Spin(nonlinear, "SpinEdit11", 1, 1000000, 10);
    SpinEdit6 = Spin(nonlinear, "SpinEdit6", 0, 999999, 1);
    nl->addRow(Caption("StepsLabel", nonlinear), SpinEdit11);
    nl->addRow(Caption("PrintLabel", nonlinear), SpinEdit6);
    Button1 = new QPushButton(nonlinear);
    Button1->setObjectName(QStringLiteral("Button1"));
    nl->addRow(Button1);
    return nonlinear;
}

// The dynamics' steps, algorithm, mass matrix, time step, damping and modes.
QWidget* TForm19::DynamicsPanel() {
    auto* dyn = new QWidget(Panels);
    auto* dl = new QGridLayout(dyn);
    SpinEdit8 = Spin(dyn, "SpinEdit8", 1, 1000000, 1000);
    SpinEdit9 = Spin(dyn, "SpinEdit9", 0, 999999, 1);
    dl->addWidget(Caption("DynStepsLabel", dyn), 0, 0);
    dl->addWidget(SpinEdit8, 0, 1);
    dl->addWidget(Caption("DynPrintLabel", dyn), 1, 0);
    dl->addWidget(SpinEdit9, 1, 1);
    RadioGroup2 = new RadioGroup(dyn);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    // Starts with the list for nonlinear dynamics; PressKind puts in the list of the kind once a
    // dynamics kind is chosen.
    RadioGroup2->SetItems(IntegrationAlgorithmItems(uint8_t(store_.Language), NonlinearDynamics));
    RadioGroup2->SetItemIndex(0);
    connect(RadioGroup2, &RadioGroup::Clicked, this, [this] { RadioGroup2Click(); });
    dl->addWidget(RadioGroup2, 0, 2, 3, 1);
    RadioGroup3 = new RadioGroup(dyn);
    RadioGroup3->setObjectName(QStringLiteral("RadioGroup3"));
    RadioGroup3->SetItems({QStringLiteral("Diag."), QStringLiteral("Pelna")});
    RadioGroup3->SetItemIndex(0);
    dl->addWidget(RadioGroup3, 0, 3, 3, 1);
    LabeledEdit1 = Edit(dyn, "LabeledEdit1", QStringLiteral("0,001"));
    Edit7 = Edit(dyn, "Edit7", QStringLiteral("0,000"));
    dl->addWidget(Caption("LabeledEdit1Label", dyn), 2, 0);
    dl->addWidget(LabeledEdit1, 2, 1);
    dl->addWidget(Caption("Edit7Label", dyn), 3, 0);
    dl->addWidget(Edit7, 3, 1);
    DampingLabel = new QLabel(dyn);
    DampingLabel->setObjectName(QStringLiteral("DampingLabel"));
    Edit5 = Edit(dyn, "Edit5", QStringLiteral("0,0"));
    Edit6 = Edit(dyn, "Edit6", QStringLiteral("0,0"));
    dl->addWidget(DampingLabel, 4, 0, 1, 2);
    dl->addWidget(Edit5, 5, 0);
    dl->addWidget(Edit6, 5, 1);
    SpinEdit10 = Spin(dyn, "SpinEdit10", 1, 1000, 1);
    SpinEdit12 = Spin(dyn, "SpinEdit12", 1, 999999, 20);
    // These two labels are kept as members because MethodLabels hides them together with their
    // fields. The other captions are reached by object name alone.
    SpinEdit10Label = Caption("SpinEdit10Label", dyn);
    SpinEdit12Label = Caption("SpinEdit12Label", dyn);
    dl->addWidget(SpinEdit10Label, 4, 2);
    dl->addWidget(SpinEdit10, 4, 3);
    dl->addWidget(SpinEdit12Label, 5, 2);
    dl->addWidget(SpinEdit12, 5, 3);
    Button2 = new QPushButton(dyn);
    Button2->setObjectName(QStringLiteral("Button2"));
    dl->addWidget(Button2, 6, 0, 1, 2);
    return dyn;
}

// The eigenproblem's mode count, precision, iterations and mass matrix.
QWidget* TForm19::EigenPanel() {
    auto* eig = new QWidget(Panels);
    auto* el = new QFormLayout(eig);
    SpinEdit7 = Spin(eig, "SpinEdit7", 1, 100, 1);
    Edit4 = Edit(eig, "Edit4", QStringLiteral("0,00001"));
    SpinEdit13 = Spin(eig, "SpinEdit13", 1, 1000000, 20);
    RadioGroup4 = new RadioGroup(eig);
    RadioGroup4->setObjectName(QStringLiteral("RadioGroup4"));
    RadioGroup4->SetItems({QStringLiteral("Diag"), QStringLiteral("Pelna")});
    RadioGroup4->SetItemIndex(0);
    el->addRow(Caption("SpinEdit7Label", eig), SpinEdit7);
    el->addRow(Caption("Edit4Label", eig), Edit4);
    el->addRow(Caption("SpinEdit13Label", eig), SpinEdit13);
    el->addRow(RadioGroup4);
    return eig;
}

// The response spectrum's periods, damping, samples and multiplier.
QWidget* TForm19::SpectrumPanel() {
    auto* spec = new QWidget(Panels);
    auto* sl = new QGridLayout(spec);
    const char* tNames[4] = {"SpinEdit1", "SpinEdit2", "SpinEdit3", "SpinEdit4"};
    const char* tLabels[4] = {"TFromLabel", "TToLabel", "TStepLabel", "DampingPermille"};
    const int lo[4] = {1, 1, 1, 0}, hi[4] = {2000, 5000, 1000, 1000}, def[4] = {10, 1000, 10, 50};
    sl->addWidget(Caption("TLabel", spec), 1, 0);
    // The order is from, to, step, damping, and Values() and SetValues() rely on it. Damping is in
    // thousandths, so the default 50 means 0.05.
    for (int k = 0; k < 4; ++k) {
        SpinEditT[size_t(k)] = Spin(spec, tNames[k], lo[k], hi[k], def[k]);
        sl->addWidget(Caption(tLabels[k], spec), 0, k + 1);
        sl->addWidget(SpinEditT[size_t(k)], 1, k + 1);
    }
    // The upper limit matches the cap that Zbior_danych puts on the number of samples read.
    SpinEdit5 = Spin(spec, "SpinEdit5", 0, 10000, 1000);
    Edit3 = Edit(spec, "Edit3", QStringLiteral("1,0"));
    sl->addWidget(Caption("SpinEdit5Label", spec), 2, 0, 1, 2);
    sl->addWidget(SpinEdit5, 2, 2);
    sl->addWidget(Caption("Edit3Label", spec), 3, 0, 1, 2);
    sl->addWidget(Edit3, 3, 2);
    return spec;
}

// The input and results file rows.
QGridLayout* TForm19::FileRows() {
    // Made without a parent; the constructor's addLayout takes it over, together with its place in
    // the window.
    auto* files = new QGridLayout;
    Edit1 = Edit(this, "Edit1", QString());
    Edit2 = Edit(this, "Edit2", QString());
    BitBtn2 = new QPushButton(this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn4 = new QPushButton(this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    files->addWidget(BitBtn2, 0, 0);
    files->addWidget(Edit1, 0, 1);
    files->addWidget(BitBtn4, 1, 0);
    files->addWidget(Edit2, 1, 1);
    return files;
}

// "Oblicz" and "Zamknij" at the right.
QHBoxLayout* TForm19::ButtonRow() {
    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn5 = new QPushButton(this);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn5);
    return buttons;
}

void TForm19::ConnectControls() {
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // textEdited reports the user's typing and not setText. Names filled in by the program
    // therefore do not count as picked, while a typed one is kept when the shown names are
    // refreshed for the same model.
    connect(Edit1, &QLineEdit::textEdited, this, [this] {
        if (Kind() == Spectral)
            accelerogram_ = Edit1->text();
        else
            inputPicked_ = true;
    });
    connect(Edit2, &QLineEdit::textEdited, this, [this] {
        if (Kind() == Spectral) accelerogramOutput_ = Edit2->text();
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { Zbior_danych(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { Zbior_wynikowy(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { Anuluj(); });
    auto nlOptions = [this] {
        if (ShowNonlinearOptions) ShowNonlinearOptions();
    };
    connect(Button1, &QPushButton::clicked, this, nlOptions);
    connect(Button2, &QPushButton::clicked, this, nlOptions);
    // textChanged also reports setText, so values put in by SetValues are marked as well as typed
    // ones.
    for (QLineEdit* e : {LabeledEdit1, Edit7, Edit5, Edit6, Edit4, Edit3})
        connect(e, &QLineEdit::textChanged, this, [e] { MarkNumber(e); });
}

// Makes an empty label; FormActivate fills in its text by this name, so the name needs an entry in
// Captions.
QLabel* TForm19::Caption(const char* name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

AnalysisDialogValues TForm19::Values() const {
    AnalysisDialogValues v;
    v.Kind = Kind();
    v.NonlinearSteps = SpinEdit11->value();
    v.NonlinearPrint = SpinEdit6->value();
    v.DynamicSteps = SpinEdit8->value();
    v.DynamicPrint = SpinEdit9->value();
    // May be -1 when nothing is checked, which the method labels treat as modal analysis. The mass
    // matrix below falls back to item 0 in that case.
    v.Algorithm = RadioGroup2->ItemIndex();
    v.MassMatrix = std::max(0, RadioGroup3->ItemIndex());
    v.TimeStep = LabeledEdit1->text();
    v.StartTime = Edit7->text();
    v.Coefficient1 = Edit5->text();
    v.Coefficient2 = Edit6->text();
    v.ModalVectors = SpinEdit10->value();
    v.ModalIterations = SpinEdit12->value();
    v.Frequencies = SpinEdit7->value();
    v.EigenPrecision = Edit4->text();
    v.EigenMassMatrix = std::max(0, RadioGroup4->ItemIndex());
    v.EigenIterations = SpinEdit13->value();
    v.PeriodFrom = SpinEditT[0]->value();
    v.PeriodTo = SpinEditT[1]->value();
    v.PeriodStep = SpinEditT[2]->value();
    v.Damping = SpinEditT[3]->value();
    v.Samples = SpinEdit5->value();
    v.Multiplier = Edit3->text();
    v.Input = Edit1->text();
    v.Output = Edit2->text();
    return v;
}

void TForm19::SetValues(const AnalysisDialogValues& v) {
    // Comes first, because it may replace the algorithm items and the file names that are set from
    // v further down.
    PressKind(v.Kind);
    SpinEdit11->setValue(v.NonlinearSteps);
    SpinEdit6->setValue(v.NonlinearPrint);
    SpinEdit8->setValue(v.DynamicSteps);
    SpinEdit9->setValue(v.DynamicPrint);
    RadioGroup2->SetItemIndex(v.Algorithm);
    // Set directly and not through ChooseAlgorithm, which on a change of meaning would put its
    // defaults in the coefficient fields.
    coefficientsModal_ = ModalAlgorithm(v);
    RadioGroup3->SetItemIndex(v.MassMatrix);
    LabeledEdit1->setText(v.TimeStep);
    Edit7->setText(v.StartTime);
    Edit5->setText(v.Coefficient1);
    Edit6->setText(v.Coefficient2);
    SpinEdit10->setValue(v.ModalVectors);
    SpinEdit12->setValue(v.ModalIterations);
    SpinEdit7->setValue(v.Frequencies);
    Edit4->setText(v.EigenPrecision);
    RadioGroup4->SetItemIndex(v.EigenMassMatrix);
    SpinEdit13->setValue(v.EigenIterations);
    const int t[4] = {v.PeriodFrom, v.PeriodTo, v.PeriodStep, v.Damping};
    for (int k = 0; k < 4; ++k)
        SpinEditT[size_t(k)]->setValue(t[k]);
    SpinEdit5->setValue(v.Samples);
    Edit3->setText(v.Multiplier);
    Edit1->setText(v.Input);
    Edit2->setText(v.Output);
}

// Gives the pressed button's kind, or -1 when none is down; callers treat -1 as a possible answer.
int TForm19::Kind() const {
    for (int k = 0; k < 6; ++k)
        if (KindButtons[size_t(k)]->isChecked()) return k;
    return -1;
}

// Brings the whole window to a kind without telling KindChanged; SpeedButtonClick does that. A
// kind outside 0 to 5 changes nothing.
void TForm19::PressKind(int kind) {
    if (kind < 0 || kind > 5) return;
    // Must precede the rest: ShowInputNames and ShowPanel read the kind from the buttons.
    KindButtons[size_t(kind)]->setChecked(true);
    // The names are swapped only on the way into or out of spectral analysis. Between the other
    // kinds the fields stay as they are.
    if ((kind == Spectral) != namesSpectral_) ShowInputNames(true);
    // Linear dynamics offers the reduced (modal) method as a third item.
    const QStringList items = IntegrationAlgorithmItems(uint8_t(store_.Language), kind);
    if (kind == LinearDynamics || kind == NonlinearDynamics) {
        // The lists are compared by text, so the buttons are rebuilt when the kind or the language
        // calls for other items and not at every press.
        if (RadioGroup2->Items() != items) {
            RadioGroup2->SetItems(items);
            if (RadioGroup2->ItemIndex() < 0) RadioGroup2->SetItemIndex(0);
        }
    }
    ShowPanel();
}

void TForm19::SetMethodItems(const QStringList& items) {
    // The list is given again each time the kind list changes (also while
    // results are shown and when they close): a Newmark chosen before stays.
    const int chosen = RadioGroup2->ItemIndex();
    RadioGroup2->SetItems(items);
    // The index was read before SetItems, which would have moved a lost choice to the last item.
    // Here item 2 of a list cut to two items goes back to item 0 instead.
    ChooseAlgorithm(chosen >= 0 && chosen < int(items.size()) ? chosen : 0);
}

void TForm19::ChooseAlgorithm(int item) {
    RadioGroup2->SetItemIndex(item);
    // The meaning of the coefficients follows the algorithm asked for, also
    // while the list shown lacks its item (the modal analysis outside linear
    // dynamics).
    const bool modal = item < 0 || item >= 2;
    // The fields are reset only when their meaning changes. Going from item 0 to item 1 keeps the
    // damping typed in; going from 1 to 2 turns the second field from stiffness damping into
    // iteration precision, so it gets 0,00001.
    if (modal != coefficientsModal_) {
        Edit5->setText(QStringLiteral("0,0"));
        Edit6->setText(modal ? QStringLiteral("0,00001") : QStringLiteral("0,0"));
        coefficientsModal_ = modal;
    }
    MethodLabels();
}

void TForm19::ShowPanel() {
    // Both dynamics kinds share page 2. With no kind pressed, page 0 and the linear statics texts
    // are shown.
    static const int panelOfKind[6] = {0, 1, 2, 2, 3, 4};
    const int kind = Kind();
    Panels->setCurrentIndex(kind < 0 ? 0 : panelOfKind[kind]);
    const int lang = store_.Language;
    if (kind <= LinearStatics) {
        Label2->setText(Tr(lang, "LINIOWE ROZWIAZANIE STATYCZNE", "LINEAR STATIC SOLUTION"));
        Label7->setText(Tr(lang, "Metoda Cholesky'ego-Banachiewicza - rozklad LLT",
                           "Cholesky-Banachiewicz method - LLT factorisation"));
    } else {
        // The heading copies the button's caption, so the captions must already be in the current
        // language; FormActivate sets them before it calls this method.
        Label2->setText(KindButtons[size_t(kind)]->text());
        if (kind != LinearDynamics && kind != NonlinearDynamics)
            Label7->clear();
        else
            MethodLabels();
    }
}

// Opens the window for a kind asked for from outside, without reporting a kind change.
void TForm19::ObliczeniaClick(int kind) {
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, BitBtn1, BitBtn2, BitBtn4})
        w->setVisible(true);
    PressKind(kind);
    // PressKind refreshes the names only when spectral analysis is entered or left. This call also
    // catches a model opened since the last showing.
    ShowInputNames(false);
    show();
    raise();
    activateWindow();
}

// The user's path to a kind: the same change as PressKind, then KindChanged is told. BitBtn1Click
// uses it too when it puts back a choice.
void TForm19::SpeedButtonClick(int kind) {
    PressKind(kind);
    if (KindChanged) KindChanged(kind);
}

void TForm19::RadioGroup2Click() {
    ChooseAlgorithm(RadioGroup2->ItemIndex());
}

void TForm19::MethodLabels() {
    const int lang = store_.Language;
    // No checked item counts as modal, the same rule as in ChooseAlgorithm.
    const bool modal = RadioGroup2->ItemIndex() < 0 || RadioGroup2->ItemIndex() >= 2;
    const int kind = Kind();
    const bool dynamics = kind == LinearDynamics || kind == NonlinearDynamics;
    if (modal) {
        // Label7 belongs to all kinds, so it is touched only for dynamics. The damping label and
        // the modal fields lie on the dynamics page and can be set at any time.
        if (dynamics) Label7->setText(Tr(lang, "Analiza modalna", "Modal analysis"));
        DampingLabel->setText(Tr(lang, "Dekrement tłumienia  Dokładność iteracji",
                                 "Decrement of damping  Iteration precision"));
    } else {
        if (dynamics)
            Label7->setText(RadioGroup2->ItemIndex() == 0
                                ? Tr(lang, "Metoda Różnic Centralnych", "Central Difference Method")
                                : Tr(lang, "Metoda Newmarka", "Newmark method"));
        DampingLabel->setText(
            Tr(lang, "Wsp. tłum. masowego i sztywnościowego", "Coef. of mass and stiffness damping"));
    }
    for (QWidget* w :
         std::initializer_list<QWidget*>{SpinEdit10, SpinEdit12, SpinEdit10Label, SpinEdit12Label})
        w->setVisible(modal);
}

void TForm19::Zbior_danych() {
    const QString name = AskInputFile ? AskInputFile() : QString();
    const bool spectral = Kind() == Spectral;
    if (!name.isEmpty()) {
        Edit1->setText(name);
        if (spectral)
            accelerogram_ = name;
        else
            inputPicked_ = true;
    }
    // A cancelled question does not end the method: the name already in the field is read again. A
    // name of one character or none is ignored.
    const QString input = Edit1->text();
    if (input.size() <= 1) return;
    const QString folder = QFileInfo(input).absolutePath();
    if (FolderChosen) FolderChosen(folder);
    // The results name follows the input each time, replacing what the field held: most.ast gives
    // most.WYN.
    Edit2->setText(ReplaceExtension(input, QStringLiteral(".WYN")));
    if (spectral) accelerogramOutput_ = Edit2->text();
    // The file may still be held by its writer: a few tries, then the values
    // stay as they were.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // No wait before the first try, then 100 ms before each of the other two, so the window is
        // held for at most 200 ms by the waiting.
        if (attempt) QThread::msleep(100);
        if (Kind() == Spectral) {
            const Accelerogram a = ReadAccelerogram(input, store_.Language);
            // An error is tried again only while the file cannot be read. A readable file with an
            // error is a matter of its contents: waiting would not help, and the sample count
            // stays.
            if (!a.Error.isEmpty() && !QFileInfo(input).isReadable()) continue;
            // Capped before the conversion to int, at the spin box's own limit: 12000 samples give
            // 10000.
            if (a.Error.isEmpty()) SpinEdit5->setValue(int(std::min<size_t>(a.Samples.size(), 10000)));
            return;
        }
        if (const auto head = ReadInputHead(input)) {
            // Only the format: a SAP IV file's counts would disagree with
            // the mesh in memory.
            store_.Settings.SolverFormatFlag = uint8_t(head->Format);
            return;
        }
        // Readable, but with no head that could be understood: another try would give the same, so
        // the format flag is left alone.
        if (QFileInfo(input).isReadable()) return;
    }
}

void TForm19::Zbior_wynikowy() {
    const QString name = AskOutputFile ? AskOutputFile() : QString();
    if (name.isEmpty()) return;
    Edit2->setText(name);
    if (Kind() == Spectral) accelerogramOutput_ = name;
}

// Runs the input named in the fields, without exporting the model. The steps are: refuse a second
// run, check the kind, read the format, prepare, hide the window, launch.
void TForm19::Uruchom_analizer() {
    const int lang = store_.Language;
    auto inform = [this](const QString& text) {
        if (Information) Information(text);
    };
    if (ModuleBusy && ModuleBusy()) {
        inform(QString::fromUtf8(lang == 1 ? "The computation module is already running."
                                           : "Moduł obliczeniowy już pracuje."));
        return;
    }
    // From here on the run works with this snapshot, not with the fields.
    AnalysisDialogValues v = Values();
    // The model's own input computes only the kind it was written for: its
    // loads and supports were prepared for that kind.
    if (v.Kind != Spectral && IsModelInput(v.Input)) {
        const int written = ReadResultsRecord(store_.ModelFileName).RunKind;
        // A negative kind means that none is recorded, and then there is nothing to object to.
        if (written >= 0 && written != v.Kind) {
            const QStringList kinds = AnalysisKindItems(lang);
            // All three texts go into one arg call, so a percent sign with a digit in the path is
            // not taken for a place marker.
            inform(AnalysisDialogText("otherKind", lang)
                       .arg(v.Input, kinds.value(written), kinds.value(v.Kind)));
            return;
        }
    }
    if (StatusText) StatusText(AnalysisDialogText("inProgress", lang));
    // The status says a run is under way only while one is.
    auto notStarted = [this] {
        if (StatusText) StatusText(QString());
    };
    // The input may have been typed in or rewritten since it was picked: its
    // first number says again whether our module reads it.
    if (v.Kind != Spectral)
        if (const auto head = ReadInputHead(v.Input))
            store_.Settings.SolverFormatFlag = uint8_t(head->Format);
    const RunPreparation r = PrepareRun(v, store_.Options, store_.Settings.SolverFormatFlag, lang,
                                        store_.ModelFileName, ParameterFilePath());
    if (!r.Ready) {
        notStarted();
        inform(r.Message);
        // The window stays on top, so it is hidden on this path as well as before a launch.
        Anuluj();
        return;
    }
    // A spectral run computes the input written from the accelerogram; the
    // field keeps the accelerogram for the next run.
    if (v.Kind != Spectral) Edit1->setText(v.Input);
    SpinEdit5->setValue(v.Samples);
    Anuluj();
    // Launch answers false when the run did not start; the status text set above is then taken
    // back.
    if (Launch && !Launch(v.Input, v.Output, r.Parameters)) notStarted();
}

void TForm19::BitBtn1Click() {
    // A reference, not a copy: the checks after ComputeModel() below must see what that call did
    // to the model.
    const ModelStore& s = store_;
    // A model on screen is computed by the model's own road whatever made
    // it: read from a file, made new, or imported from a batch file (which
    // never counts as a model read).
    const bool modelOpen = !s.ResultsLoaded && s.Header.N >= 1;
    const QString modelInput = ReplaceExtension(s.ModelFileName, QStringLiteral(".ZIV"));
    // The input counts as the model's own when no other was picked, when the field is blank, or
    // when the picked path is the model's .ZIV file itself.
    const bool ofModel =
        !inputPicked_ || Edit1->text().trimmed().isEmpty() || SameFilePath(Edit1->text(), modelInput);
    const bool computeModel = Kind() != Spectral && ofModel && ComputeModel;
    if (modelOpen && computeModel) {
        // The dialog stays on top: it must not hide the save question.
        Anuluj();
        ComputeModel();
        return;
    }
    // The results of the model on screen, and a kind chosen other than the
    // one its input was written for: the model's road goes back to the model
    // (as the ribbon's "Oblicz" does over results) and computes it with the
    // kind chosen here, in place of refusing the input.
    if (s.ResultsLoaded && s.Header.N >= 1 && computeModel && IsModelInput(modelInput)) {
        const int written = ReadResultsRecord(s.ModelFileName).RunKind;
        const int chosen = Kind();
        if (written >= 0 && written != chosen) {
            Anuluj();
            // This first call only leads back from the results to the model; the second one,
            // below, computes.
            ComputeModel();
            // Results still shown, or no model left, means that the way back did not succeed, so
            // nothing is computed.
            if (s.ResultsLoaded || s.Header.N < 1) return;
            // The model read again starts with its own kind: the user's
            // choice is put back before it computes.
            SpeedButtonClick(chosen);
            ComputeModel();
            return;
        }
    }
    // What remains: spectral analysis, a file picked by the user, no model open, or results whose
    // recorded kind is absent or equals the chosen one.
    Uruchom_analizer();
}

// Takes over the names of an input just written. It replaces an earlier picked file, since the
// newest export is the one to compute.
void TForm19::SetWrittenInput(const QString& input, const QString& output) {
    writtenInput_ = input;
    writtenOutput_ = output;
    // Marks the names as belonging to this model; otherwise ShowInputNames would see another model
    // and derive the names anew.
    namesModel_ = store_.ModelFileName;
    inputPicked_ = false;
    // In spectral analysis the fields hold an accelerogram, so they are left alone. The written
    // names appear when another kind is pressed.
    if (Kind() != Spectral) {
        Edit1->setText(input);
        Edit2->setText(output);
    }
}

// True when the path is the open model's name with the .ZIV extension. A model without a name has
// no such input.
bool TForm19::IsModelInput(const QString& path) const {
    const QString model = store_.ModelFileName;
    return !model.isEmpty() && SameFilePath(path, ReplaceExtension(model, QStringLiteral(".ZIV")));
}

// Decides which pair of names the fields show. kindChanged says that spectral analysis was just
// entered or left, which forces the swap even for the same model.
void TForm19::ShowInputNames(bool kindChanged) {
    const QString model = store_.ModelFileName;
    const bool otherModel = model != namesModel_;
    // Another model cancels the user's pick and gives names derived from its own: most with any
    // extension becomes most.ZIV and most.WYN. Without a model name both are empty, and the fields
    // outside spectral analysis then keep their text.
    if (otherModel) {
        namesModel_ = model;
        inputPicked_ = false;
        writtenInput_ = model.isEmpty() ? QString() : ReplaceExtension(model, QStringLiteral(".ZIV"));
        writtenOutput_ = model.isEmpty() ? QString() : ReplaceExtension(model, QStringLiteral(".WYN"));
    }
    namesSpectral_ = Kind() == Spectral;
    if (namesSpectral_) {
        // A solver input is no accelerogram: the field holds the last one
        // given, or nothing.
        if (kindChanged || IsModelInput(Edit1->text()) || SameFilePath(Edit1->text(), writtenInput_)) {
            Edit1->setText(accelerogram_);
            Edit2->setText(accelerogramOutput_);
        }
        return;
    }
    // A picked input outlasts a change of kind but not a change of model, which has cleared
    // inputPicked_ above.
    if ((otherModel || kindChanged) && !inputPicked_ && !writtenInput_.isEmpty()) {
        Edit1->setText(writtenInput_);
        Edit2->setText(writtenOutput_);
    }
}

// Hides the window without resetting anything, so the fields hold their values at the next
// showing.
void TForm19::Anuluj() {
    hide();
}

// Puts texts, lists and colours in line with the current language and settings. It can be
// repeated: SetItems keeps the checked item, and numbers and file names are not touched.
void TForm19::FormActivate() {
    const int lang = store_.Language;
    for (const auto& c : Captions) {
        const QString text = Tr(lang, c.Pl, c.En);
        const QString name = QString::fromLatin1(c.Name);
        if (name == QLatin1String("Form19")) {
            setWindowTitle(text);
            continue;
        }
        // Buttons are looked for first, then labels; a name that matches neither is passed over.
        if (auto* b = findChild<QAbstractButton*>(name))
            b->setText(text);
        else if (auto* l = findChild<QLabel*>(name))
            l->setText(text);
    }
    SpinEdit6->setToolTip(Tr(lang, "0 - bez wydruku", "0 - no print"));
    SpinEdit9->setToolTip(Tr(lang, "0 - bez wydruku", "0 - no print"));
    RadioGroup2->SetTitle(Tr(lang, "Algorytm calkowania", "Integration algorithm"));
    RadioGroup3->SetTitle(Tr(lang, "Macierz mas", "Mass matrix"));
    RadioGroup4->SetTitle(Tr(lang, "Macierz mas", "Mass matrix"));
    RadioGroup3->SetItems({QStringLiteral("Diag."), Tr(lang, "Pelna", "Full")});
    RadioGroup4->SetItems({QStringLiteral("Diag"), Tr(lang, "Pelna", "Full")});
    const int kind = Kind();
    // For other kinds the list may keep the old language while its page is hidden; PressKind
    // notices the different texts when dynamics is chosen.
    if (kind == LinearDynamics || kind == NonlinearDynamics) {
        RadioGroup2->SetItems(IntegrationAlgorithmItems(uint8_t(lang), kind));
    }
    // After the captions, because the heading is copied from a kind button.
    ShowPanel();
    ApplyColours();
}

void TForm19::ApplyColours() {
    const QColor panel(store_.Appearance.Colours[ColourSlot::Panel]);
    const QColor font(PlatformToRgb(store_.Appearance.Fonts[0].Colour));
    // Starts from the present palette, so the roles not set here keep their colours.
    QPalette box = KindBox->palette();
    box.setColor(QPalette::Window, panel);
    box.setColor(QPalette::WindowText, font);
    box.setColor(QPalette::ButtonText, font);
    KindBox->setPalette(box);
    // A plain child widget does not paint its own background, so without this the Window colour
    // would not show.
    KindBox->setAutoFillBackground(true);
    for (int k = 0; k < Panels->count(); ++k) {
        QWidget* page = Panels->widget(k);
        QPalette pal = page->palette();
        pal.setColor(QPalette::Window, panel);
        page->setPalette(pal);
        page->setAutoFillBackground(true);
    }
}

void TForm19::showEvent(QShowEvent* event) {
    // Done before the base class handles the event, so a language or colour changed while the
    // window was hidden is in place when it appears.
    FormActivate();
    QDialog::showEvent(event);
}

} // namespace kelta
