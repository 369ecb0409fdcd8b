/*
 * Builds the options dialog and keeps its controls in step with the options of the model store.
 * Most controls hold a reference to their option and write to it at once, so OK has nothing to
 * copy and closing the dialog another way undoes nothing. The merge precision and the largest
 * element size go another way: a pause timer, then a check that applies them to the store's
 * settings. Captions are not set while the pages are built but looked up by object name
 * afterwards, so those names must match the text table. Some changes are also passed on to other
 * windows by the mirror methods.
 */
#include "core/ui/options_dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "core/ui/options_dialog_texts.h"
#include "core/unit_names.h"

namespace kelta {

namespace {
// The pause after the last key before a typed merge precision or element
// size is checked, so that a message does not interrupt typing.
constexpr int EditPauseMs = 500;

// Small tolerances read better in fixed notation ("0,000001"), as the dialog
// shows them at first.
QString ValueText(double v) {
    return num::FormatGeneralComma(v, 7, -7);
}
} // namespace

// The dialog keeps references to the store and to its options, and the handlers of the controls
// write through them, so the store must outlive the dialog.
TPagesDlg::TPagesDlg(ModelStore& store, Services nb, QWidget* parent)
    : QDialog(parent), store_(store), nb_(nb), opt_(store.Options) {
    setObjectName(QStringLiteral("PagesDlg"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* outer = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    outer->addWidget(PageControl1);
    BuildModelPage();
    BuildGraphicsPage();
    BuildViewPage();
    BuildSolverPage();
    BuildNonlinearPage();
    // Connected only after the pages are in, because adding the first tab already changes the
    // current index and would call the handler during construction.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKBtn"));
    // As the default button it also answers Enter in an edit field, which can come before the
    // pause timer has run; OKBtnClick allows for that.
    ok->setDefault(true);
    auto* help = buttons->addButton(QStringLiteral("&Pomoc"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("HelpBtn"));
    help->setEnabled(false);
    // The button's own click is used, not the accepted signal of the button box, so that the
    // dialog closes only after OKBtnClick has checked the values.
    connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    outer->addWidget(buttons);

    // Both calls need the finished pages: the first shows or hides solver controls through their
    // pointers, the second finds controls by name to give them their texts.
    ApplyLayout();
    FormActivate();
}

// --- building the pages ------------------------------------------------------

QGroupBox* TPagesDlg::Choice(const char* name, int items, int initial, int& field, QWidget* parent) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* lay = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < items; ++i) {
        auto* r = new QRadioButton(box);
        // The name joins the group and the index, such as "RadioGroup7:2" for the third button.
        // FormActivate and ShowNonlinearOptions find the button by it.
        r->setObjectName(QStringLiteral("%1:%2").arg(QString::fromLatin1(name)).arg(i));
        r->setChecked(i == initial);
        group->addButton(r, i);
        lay->addWidget(r);
        // Connected first, so that the page's own click handlers see the choice.
        connect(r, &QRadioButton::clicked, this, [&field, i] { field = i; });
    }
    // The callers here pass the option itself as the initial value, so this leaves it as it was.
    // An initial value outside 0 to items - 1 checks no button.
    field = initial;
    return box;
}

QCheckBox* TPagesDlg::Box(const char* name, bool& field, QWidget* parent, std::function<void()> mirror) {
    auto* c = new QCheckBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(field);
    // Connected after setChecked, so building a page does not run the mirror. On a toggle the
    // field is written first, because the mirrors read the options and not the box.
    connect(c, &QCheckBox::toggled, this, [this, &field, mirror](bool on) {
        field = on;
        try {
            if (mirror) mirror();
        } catch (const std::exception&) {
            // The mirrors only refresh other windows; the setting itself stands.
        }
    });
    return c;
}

QSpinBox* TPagesDlg::Spin(const char* name, int lo, int hi, int& field, QWidget* parent, int step) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(lo, hi);
    s->setSingleStep(step);
    s->setValue(field);
    // Connected after the range and the value are set, since both can move the box's value to the
    // nearest limit and would otherwise write to the field while the page is built.
    connect(s, &QSpinBox::valueChanged, this, [&field](int v) { field = v; });
    return s;
}

QLineEdit* TPagesDlg::NumberEdit(const char* name, double& field, QWidget* parent) {
    auto* e = new QLineEdit(ValueText(field), parent);
    e->setObjectName(QString::fromLatin1(name));
    auto* pause = new QTimer(e);
    pause->setSingleShot(true);
    pause->setInterval(EditPauseMs);
    // Each key restarts the timer: keys at 0, 200 and 400 ms give one check, at 900 ms. textEdited
    // reports only the user's typing, so a setText from code starts no check.
    connect(e, &QLineEdit::textEdited, pause, qOverload<>(&QTimer::start));
    connect(pause, &QTimer::timeout, this, [this, e, &field] {
        const auto v = num::ParseComma(e->text());
        if (v)
            field = *v;
        else
            Message(NotANumber); // the previous value stays in effect
    });
    return e;
}

void TPagesDlg::BuildModelPage() {
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    auto label = [page](const char* name) {
        auto* l = new QLabel(page);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    // These two fields are not made by NumberEdit because their text must pass through
    // ApplyMergePrecision and ApplyMaxElementSize rather than go straight into an option. They
    // stay empty until showEvent fills them.
    Edit4 = new QLineEdit(page);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit1 = new QLineEdit(page);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    unitLabel4_ = new QLabel(page);
    unitLabel1_ = new QLabel(page);
    g->addWidget(label("Label4"), 0, 0);
    g->addWidget(Edit4, 0, 1);
    g->addWidget(unitLabel4_, 0, 2);
    g->addWidget(label("Label1"), 1, 0);
    g->addWidget(Edit1, 1, 1);
    g->addWidget(unitLabel1_, 1, 2);
    auto* rebuild = new QPushButton(page);
    rebuild->setObjectName(QStringLiteral("Button3"));
    g->addWidget(rebuild, 1, 3);
    g->addWidget(label("Label2"), 2, 0);
    g->addWidget(NumberEdit("Edit2", opt_.ZeroThreshold, page), 2, 1);
    int row = 3;
    auto copy = [this] { MirrorCopyBoxes(); };
    // The six boxes take grid rows 3 to 8, which leaves row at 9 for the stretch below them. They
    // share one mirror, so a change to one of them sends the whole set again.
    for (auto [name, field] : {std::pair<const char*, bool*>{"CheckBox2", &opt_.AppendParameters},
                               {"CheckBox4", &opt_.AppendLoads},
                               {"CheckBox5", &opt_.AppendSupports},
                               {"CheckBox1", &opt_.KeepGroups},
                               {"CheckBox3", &opt_.MergeOverlapping},
                               {"CheckBox7", &opt_.ModifyMesh}})
        g->addWidget(Box(name, *field, page, copy), row++, 0, 1, 4);
    g->setRowStretch(row, 1);

    // Kept as members, unlike the timers in NumberEdit, because FlushPendingEdits has to ask
    // whether an edit is still waiting.
    timer4_ = new QTimer(this);
    timer4_->setSingleShot(true);
    timer4_->setInterval(EditPauseMs);
    timer1_ = new QTimer(this);
    timer1_->setSingleShot(true);
    timer1_->setInterval(EditPauseMs);
    connect(Edit4, &QLineEdit::textEdited, timer4_, qOverload<>(&QTimer::start));
    connect(Edit1, &QLineEdit::textEdited, timer1_, qOverload<>(&QTimer::start));
    connect(timer4_, &QTimer::timeout, this, [this] { Edit4Change(); });
    connect(timer1_, &QTimer::timeout, this, [this] { Edit1Change(); });
    connect(rebuild, &QPushButton::clicked, this, [this] { Button3Click(); });
    PageControl1->addTab(page, QString());
}

void TPagesDlg::BuildGraphicsPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto palettes = [this] { MirrorPalettes(); };
    auto editor = [this] { nb_.Get<CaptionsAndLooks>().OptionsChanged(); };
    CheckBox77 = Box("CheckBox77", opt_.Multigraph, page, palettes);
    WartosciObciazen1 = Box("WartosciObciazen1", opt_.LoadValues, page, editor);
    WartosciWB = Box("WartosciWB", opt_.SupportValues, page, editor);
    v->addWidget(CheckBox77);
    v->addWidget(WartosciObciazen1);
    v->addWidget(WartosciWB);
    v->addWidget(Box("PrzemEl1", opt_.ElementDisplacements, page));
    v->addWidget(Box("slad", opt_.Trace, page));
    CheckBox8 = Box("CheckBox8", opt_.MeshOnMaps, page, palettes);
    // The scene is asked to change only when results are loaded; the animation window gets the new
    // scale in either case.
    CheckBox9 = Box("CheckBox9", opt_.CommonScale, page, [this] {
        MirrorAnimation();
        if (store_.ResultsLoaded) nb_.Get<ResultScene>().ZmianaSchematu();
    });
    v->addWidget(CheckBox8);
    v->addWidget(CheckBox9);
    v->addWidget(Box("CheckBox11", opt_.GravityWholeStructure, page));
    v->addWidget(Box("CheckBox12", opt_.LimitLoadScale, page));
    auto* g = new QGridLayout;
    auto* l5 = new QLabel(page);
    l5->setObjectName(QStringLiteral("Label5"));
    auto* l6 = new QLabel(page);
    l6->setObjectName(QStringLiteral("Label6"));
    auto* digits = Spin("SpinEdit5", 1, 8, opt_.DigitsPrecision, page);
    SpinEdit5 = digits;
    // Qt calls handlers in the order of connection, so the one made in Spin has already stored the
    // new number of digits when the other windows are told.
    connect(digits, &QSpinBox::valueChanged, this, [this] { nb_.Get<CaptionsAndLooks>().OptionsChanged(); });
    g->addWidget(l5, 0, 0);
    g->addWidget(digits, 0, 1);
    g->addWidget(l6, 1, 0);
    g->addWidget(Spin("SpinEdit6", 0, 8, opt_.InternalForcesPoint, page), 1, 1);
    v->addLayout(g);
    v->addStretch();
    PageControl1->addTab(page, QString());
}

void TPagesDlg::BuildViewPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    // A caption with gaps and the boxes that go into them, in one row.
    auto gapRow = [&](const char* holderName, std::vector<QWidget*> boxes) {
        auto* row = new QHBoxLayout;
        gapCaptions_.emplace_back(page, holderName, boxes, row);
        v->addLayout(row);
    };
    // The arrows step by 100 ms, but any whole number from 0 to 100000 can be typed.
    SpinEdit2 = Spin("SpinEdit2", 0, 100000, opt_.AnimationDelayMs, page, 100);
    // Runs after the handler made in Spin, so MirrorAnimation sends the new delay and not the
    // previous one.
    connect(SpinEdit2, &QSpinBox::valueChanged, this, [this] { MirrorAnimation(); });
    SpinEdit1 = Spin("SpinEdit1", 1, 1000, opt_.AnimationRepeats, page);
    gapRow("Label7", {SpinEdit1, SpinEdit2});
    gapRow("Label8", {Spin("SpinEdit4", 1, 180, opt_.RotationStep, page)});
    CheckBox10 = Box("CheckBox10", opt_.AnimationBackAndForth, page);
    v->addWidget(CheckBox10);
    v->addWidget(Choice("RadioGroup8", 3, opt_.ShellStressFace, opt_.ShellStressFace, page));
    v->addStretch();
    PageControl1->addTab(page, QString());
}

void TPagesDlg::BuildSolverPage() {
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    auto* rg1 = Choice("RadioGroup1", 2, opt_.Solving, opt_.Solving, page);
    RadioGroup3 = Choice("RadioGroup3", 2, opt_.DirectMethod, opt_.DirectMethod, page);
    RadioGroup2 = Choice("RadioGroup2", 2, opt_.IterativeMethod, opt_.IterativeMethod, page);
    auto* rg9 = Choice("RadioGroup9", 2, opt_.Optimisation, opt_.Optimisation, page);
    // A second handler on the same buttons: the one from Choice has stored the index by then, and
    // the layout is worked out from the stored options.
    for (auto* b : rg1->findChildren<QRadioButton*>())
        connect(b, &QRadioButton::clicked, this, [this] { RadioGroup1Click(); });
    for (auto* b : rg9->findChildren<QRadioButton*>())
        connect(b, &QRadioButton::clicked, this, [this] { RadioGroup1Click(); });
    // This group has its own handler because its choice can bring up the block lists, whose groups
    // must then be read afresh.
    for (auto* b : RadioGroup3->findChildren<QRadioButton*>())
        connect(b, &QRadioButton::clicked, this, [this] { RadioGroup3Click(); });

    // The iteration controls share one parent widget, so ApplyLayout can show or hide them in a
    // single step. The block lists below are grouped the same way.
    iterationPanel_ = new QWidget(page);
    auto* ip = new QGridLayout(iterationPanel_);
    auto* l3 = new QLabel(iterationPanel_);
    l3->setObjectName(QStringLiteral("Label3"));
    auto* ln = new QLabel(iterationPanel_);
    ln->setObjectName(QStringLiteral("LabeledEdit2Label"));
    ip->addWidget(l3, 0, 0);
    ip->addWidget(Spin("SpinEdit3", 1, 999999, opt_.IterationLimit, iterationPanel_), 0, 1);
    ip->addWidget(ln, 1, 0);
    ip->addWidget(NumberEdit("LabeledEdit2", opt_.StopNorm, iterationPanel_), 1, 1);
    ip->addWidget(Choice("RadioGroup4", 2, opt_.BuildMatrix, opt_.BuildMatrix, iterationPanel_), 2, 0, 1, 2);

    blockPanel_ = new QWidget(page);
    auto* bp = new QGridLayout(blockPanel_);
    auto* lb = new QLabel(blockPanel_);
    lb->setObjectName(QStringLiteral("LabelBlocks"));
    auto* lg = new QLabel(blockPanel_);
    lg->setObjectName(QStringLiteral("LabelGroups"));
    ListBox1 = new QListWidget(blockPanel_);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // Row n of this list stands for entry n of opt_.Blocks. Button1Click and Button2Click rely on
    // this and change both together.
    ListBox1->addItems(opt_.Blocks);
    ListBox2 = new QListWidget(blockPanel_);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->setToolTip(QStringLiteral("DblClick - Refresh"));
    auto* add = new QPushButton(blockPanel_);
    add->setObjectName(QStringLiteral("Button1"));
    auto* remove = new QPushButton(blockPanel_);
    remove->setObjectName(QStringLiteral("Button2"));
    auto* mid = new QVBoxLayout;
    mid->addStretch();
    mid->addWidget(add);
    mid->addWidget(remove);
    mid->addStretch();
    bp->addWidget(lb, 0, 0);
    bp->addWidget(lg, 0, 2);
    bp->addWidget(ListBox1, 1, 0);
    bp->addLayout(mid, 1, 1);
    bp->addWidget(ListBox2, 1, 2);
    connect(add, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(remove, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(ListBox2, &QListWidget::itemDoubleClicked, this, [this] { ListBox2DblClick(); });

    g->addWidget(rg1, 0, 0);
    // Both method groups lie in the same grid cell and would overlap if shown together, so the
    // layout must show at most one of them.
    g->addWidget(RadioGroup3, 0, 1);
    g->addWidget(RadioGroup2, 0, 1);
    g->addWidget(rg9, 0, 2);
    g->addWidget(iterationPanel_, 1, 0, 1, 3);
    g->addWidget(blockPanel_, 2, 0, 1, 3);
    g->setRowStretch(3, 1);
    PageControl1->addTab(page, QString());
}

void TPagesDlg::BuildNonlinearPage() {
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    auto* rg6 = Choice("RadioGroup6", 2, opt_.StiffnessMatrix, opt_.StiffnessMatrix, page);
    // The group shows the stored choice but cannot be clicked, so the dialog leaves this option
    // unchanged.
    rg6->setEnabled(false);
    g->addWidget(rg6, 0, 0);
    g->addWidget(Choice("RadioGroup7", 3, opt_.NonlinearIteration, opt_.NonlinearIteration, page), 0, 1);
    auto* l9 = new QLabel(page);
    l9->setObjectName(QStringLiteral("Label9"));
    g->addWidget(l9, 1, 0);
    g->addWidget(Spin("SpinEdit7", 1, 999999, opt_.NonlinearIterationLimit, page), 1, 1);
    g->addWidget(Box("CheckBox6", opt_.StopWhenExceeded, page), 2, 0, 1, 2);
    auto* l10 = new QLabel(page);
    l10->setObjectName(QStringLiteral("Label10"));
    g->addWidget(l10, 3, 0);
    g->addWidget(NumberEdit("Edit5", opt_.NonlinearNorm, page), 3, 1);
    g->addWidget(Choice("RadioGroup5", 2, opt_.ElasticMatrix, opt_.ElasticMatrix, page), 4, 0, 1, 2);
    g->setRowStretch(5, 1);
    PageControl1->addTab(page, QString());
}

// --- showing and captions ------------------------------------------------------

void TPagesDlg::ShowAtPage(int page) {
    // With five pages the values 0 to 4 select a tab; others, such as -1 or 5, leave the current
    // tab and still show the dialog.
    if (page >= 0 && page < PageControl1->count()) PageControl1->setCurrentIndex(page);
    show();
    raise();
    activateWindow();
}

// Setting the radio buttons and the text from code raises neither clicked nor textEdited, so those
// options are only read. The spin box and the check box do report a change, and their handlers
// write the value shown back to the option.
void TPagesDlg::ShowNonlinearOptions() {
    auto choose = [this](const char* group, int item) {
        const QString name = QStringLiteral("%1:%2").arg(QString::fromLatin1(group)).arg(item);
        // An index with no matching button finds nothing and leaves the group as it was.
        if (auto* r = findChild<QRadioButton*>(name)) r->setChecked(true);
    };
    choose("RadioGroup7", opt_.NonlinearIteration);
    choose("RadioGroup5", opt_.ElasticMatrix);
    if (auto* s = findChild<QSpinBox*>(QStringLiteral("SpinEdit7")))
        s->setValue(opt_.NonlinearIterationLimit);
    if (auto* c = findChild<QCheckBox*>(QStringLiteral("CheckBox6"))) c->setChecked(opt_.StopWhenExceeded);
    if (auto* e = findChild<QLineEdit*>(QStringLiteral("Edit5"))) e->setText(ValueText(opt_.NonlinearNorm));
}

// Reads both values from the store on each showing, since they may have changed elsewhere
// meanwhile. Filling the fields this way starts no pause timer, so nothing is applied.
void TPagesDlg::showEvent(QShowEvent* e) {
    Edit4->setText(ValueText(store_.Settings.MergePrecision));
    Edit1->setText(ValueText(store_.Settings.MaxElementSize));
    FormActivate();
    QDialog::showEvent(e);
}

// Can be called again at any time, for example after a change of language or unit, because it only
// replaces texts. Language 1 selects English and any other value Polish. Table rows whose control
// is not found are passed over.
void TPagesDlg::FormActivate() {
    const uint8_t lang = store_.Language;
    for (const OptionsText& t : OptionsDialogTexts()) {
        const QString text = QString::fromUtf8(lang == 1 ? t.English : t.Polish);
        const QString name = QString::fromLatin1(t.Control);
        // A row with an empty control name carries the window title.
        if (name.isEmpty()) {
            setWindowTitle(text);
        } else if (name.startsWith(QLatin1String("page:"))) {
            // The prefix is five characters long, so "page:3" gives "3" and names the tab with
            // index 3, the solver page.
            PageControl1->setTabText(name.mid(5).toInt(), text);
        } else if (auto* w = findChild<QWidget*>(name)) {
            // QAbstractButton covers push buttons, check boxes and radio buttons alike.
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                b->setText(text);
            else if (auto* l = qobject_cast<QLabel*>(w))
                l->setText(text);
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                g->setTitle(text);
        }
    }
    for (const GapCaption& c : gapCaptions_)
        c.Update();
    // The unit labels have no object name, so the table cannot reach them; their text depends on
    // the chosen length unit and not on the language.
    const QString unit = UnitName(LengthUnitNames, store_.Units.LengthUnit);
    unitLabel4_->setText(unit);
    unitLabel1_->setText(unit);
}

// --- the merge precision and the maximum element size --------------------------

void TPagesDlg::Message(int code) {
    // Lets callers pass on the result of a check without testing it first.
    if (code == OptionsOk) return;
    if (MessageOut) {
        MessageOut(code);
        return;
    }
    // The qualifier is needed because the member of the same name hides the free function. The
    // cast keeps only eight bits, so codes must lie between 0 and 255.
    kelta::MessageOut(store_, nb_, uint8_t(code));
}

// Called after accepted values as well as refused ones. For a hidden dialog only the tab is
// changed, so an edit made in another window does not lose the keyboard to this one.
void TPagesDlg::FocusField(QLineEdit* edit) {
    PageControl1->setCurrentIndex(ModelPage);
    if (!isVisible()) return;
    // After a message the dialog takes the keyboard back, at the field.
    activateWindow();
    edit->setFocus();
}

void TPagesDlg::Edit4Change() {
    // Stopped first because the method is also called directly, with the pause still running.
    // Otherwise the timer could fire later, even while a message box is open, and apply the same
    // text twice.
    timer4_->stop();
    // Without a loaded model the text is neither checked nor applied, and the pending edit is
    // dropped.
    if (!store_.Settings.ModelLoaded) return;
    Message(ApplyMergePrecision(store_, Edit4->text()));
    FocusField(Edit4);
}

void TPagesDlg::Edit1Change() {
    timer1_->stop();
    if (!store_.Settings.ModelLoaded) return;
    Message(ApplyMaxElementSize(store_, nb_, Edit1->text()));
    FocusField(Edit1);
}

void TPagesDlg::SetMaxElementSizeText(const QString& text) {
    // setText does not raise textEdited, so no pause begins and the handler has to be called here;
    // the value takes effect at once.
    Edit1->setText(text);
    Edit1Change();
}

void TPagesDlg::SetMergePrecisionText(const QString& text) {
    Edit4->setText(text);
    Edit4Change();
}

void TPagesDlg::FlushPendingEdits() {
    // A running timer means typed text that is not yet applied. Fields without one are skipped, so
    // an untouched value is not applied again.
    if (timer4_->isActive()) Edit4Change();
    if (timer1_->isActive()) Edit1Change();
}

void TPagesDlg::OKBtnClick() {
    // Must come before the check, which looks at the stored values and not at the text. If Enter
    // follows the last key by 200 ms, the timer has 300 ms left and the store still holds the old
    // value.
    FlushPendingEdits();
    const OkCheck c = CheckOnOk(store_.Settings.MergePrecision, store_.Settings.MaxElementSize);
    if (c.Message == OptionsOk) {
        accept();
        return;
    }
    Message(c.Message);
    FocusField(c.Focus == OptionsField::MergePrecision ? Edit4 : Edit1);
}

void TPagesDlg::Button3Click() {
    try {
        // Applies a size typed just before the click, so that the rebuild works with it. The
        // dialog closes only if RebuildAll returns true.
        FlushPendingEdits();
        if (RebuildAll(store_, nb_, LineDivision)) accept();
    } catch (const std::exception&) {
        // A failed rebuild leaves the dialog open; the divisions made so far stay.
    }
}

// --- the mirrors -------------------------------------------------------------

void TPagesDlg::MirrorCopyBoxes() {
    // The length must agree with what CopyBoxes fills in and SetCopyOptions reads, as a plain
    // array does not carry its size along.
    bool boxes[6];
    opt_.CopyBoxes(boxes);
    nb_.Get<ObjectWindowFields>().SetCopyOptions(boxes);
}

void TPagesDlg::MirrorPalettes() {
    // The first two switches both follow Multigraph; the third follows the mesh option.
    nb_.Get<ResultPaletteSwitches>().SetMultiButtons(opt_.Multigraph, opt_.Multigraph, opt_.MeshOnMaps);
}

void TPagesDlg::MirrorAnimation() {
    // Scale and delay travel together, so a change to either control sends the current value of
    // both.
    nb_.Get<AnimationOptionsWindow>().SetAnimationOptions(opt_.CommonScale, opt_.AnimationDelayMs);
}

// --- the solver page -----------------------------------------------------------

void TPagesDlg::ApplyLayout() {
    // Worked out afresh from the options on each call, so handlers must store a choice before they
    // call this. The iterative method group and the iteration panel share one flag and appear
    // together.
    const SolverPageLayout l = SolverLayout(opt_);
    RadioGroup3->setVisible(l.DirectMethod);
    RadioGroup2->setVisible(l.IterativePanel);
    iterationPanel_->setVisible(l.IterativePanel);
    blockPanel_->setVisible(l.BlockLists);
}

void TPagesDlg::RadioGroup1Click() {
    ApplyLayout();
}

void TPagesDlg::RadioGroup3Click() {
    ApplyLayout();
    if (SolverLayout(opt_).BlockLists) RefillGroups();
}

void TPagesDlg::PageControl1Change() {
    // The groups may have changed while another page was open, so they are read again on entering
    // the solver page, but only if the lists are in use.
    if (PageControl1->currentIndex() == SolverPage && SolverLayout(opt_).BlockLists) RefillGroups();
}

void TPagesDlg::RefillGroups() {
    // Clearing also drops the selected row, so a group has to be picked again before it can be
    // added.
    ListBox2->clear();
    ListBox2->addItems(BlockGroupChoices(store_));
}

void TPagesDlg::ListBox2DblClick() {
    RefillGroups();
}

void TPagesDlg::Button1Click() {
    const int row = ListBox2->currentRow();
    if (row < 0) return;
    // Rows count from 0 and the number given to BlockLine from 1, so the third group, row 2, is
    // passed as 3. The same group can be added more than once.
    const QString line = BlockLine(row + 1, ListBox2->item(row)->text());
    opt_.Blocks << line;
    ListBox1->addItem(line);
}

void TPagesDlg::Button2Click() {
    const int row = ListBox1->currentRow();
    // Besides the case of no selection, this covers a list that shows more rows than opt_.Blocks
    // now holds, where removeAt would be out of range.
    if (row < 0 || row >= opt_.Blocks.size()) return;
    opt_.Blocks.removeAt(row);
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete ListBox1->takeItem(row);
}

} // namespace kelta
