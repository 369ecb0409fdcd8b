/*
 * Builds the window that copies, moves and mirrors the selected objects, and turns its fields into
 * commands on the model store. Clicks on the two buttons and the three pictures gather the fields
 * into one CopyRequest, run a command and end in AfterOperation, which marks bad increments and
 * puts mode, lists and drawing back in step. Points can also be picked in the drawing area: the
 * window sets the mouse mode through its links, and EndMeasuring and SetPickField bring the
 * results back into the fields. The store keeps the remembered group indices and the option ticks,
 * so both are read from there when the window is set up.
 */
#include "entry/ui/copy_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "core/model_store.h"
#include "core/modes.h"
#include "core/numbers.h"
#include "core/tool_window_setups.h"
#include "entry/entry_groups.h"
#include "entry/entry_texts.h"

namespace kelta {

namespace {

constexpr QRgb Silver = qRgb(0xC0, 0xC0, 0xC0);
constexpr QRgb Yellow = qRgb(0xFF, 0xFF, 0x00);
constexpr QRgb Magenta = qRgb(0xFF, 0x00, 0xFF);

// The Base role is the background of a text field, so this colours the field itself and not the
// area around it.
void PaintBase(QWidget* w, QRgb colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor::fromRgb(colour));
    w->setPalette(p);
}

// The Window role shows only on a frame that fills its own background, which the constructor turns
// on for the mirror panels. repaint draws at once, without waiting for the event loop, so a colour
// set just before a long command is still seen.
void PaintPanel(QFrame* f, QRgb colour) {
    QPalette p = f->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(colour));
    f->setPalette(p);
    f->repaint();
}

// The group comes back through the reference because RadioItems makes it together with the
// buttons. The ids run from 0 to count - 1, and the rest of the window relies on that, both in
// button(k) and in comparing checkedId. RadioItems must have given the box a layout before the
// spacing is set.
QGroupBox* Choice(QWidget* parent, const char* name, int count, QButtonGroup*& group) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    group = RadioItems(box, count, QString::fromLatin1(name));
    box->layout()->setSpacing(0);
    return box;
}

} // namespace

// Widgets are created first and filled last: the calls at the end touch labels, radio buttons and
// spin boxes by pointer, so a new widget that they use has to be made above them.
TForm6::TForm6(ModelStore& store, Services nb, ToolWindowLinks& links, QWidget* host)
    : ToolWindow(CopyMoveToolWindow, QStringLiteral("C O P Y"), Select, -1,
                 SlideGeometry{43, 10, 8, 10, 8, 10, 4, 210, 560}, store, nb, links, host) {
    setObjectName(QStringLiteral("Form6"));
    auto* groups = new QGridLayout;
    SourceLabel = new QLabel(Body);
    TargetLabel = new QLabel(Body);
    TargetBox = new QComboBox(Body);
    TargetBox->setObjectName(QStringLiteral("ComboBox2"));
    TargetBox->setEditable(true);
    TargetBox->setInsertPolicy(QComboBox::NoInsert);
    ComboBox2 = TargetBox; // this window has no element type list
    groups->addWidget(SourceLabel, 0, 0);
    groups->addWidget(ComboBox1, 1, 0);
    groups->addWidget(TargetLabel, 0, 1);
    groups->addWidget(TargetBox, 1, 1);
    BodyLayout->addLayout(groups);
    // The base's group handling is replaced by this window's two lists.
    disconnect(ComboBox1, nullptr, this, nullptr);
    // The line edit inside the combo box is a sender of its own, so disconnecting the box alone
    // would leave the base's handler on typed text.
    disconnect(ComboBox1->lineEdit(), nullptr, this, nullptr);
    // The argument tells the lists apart: 0 is the source, 1 the target. Picking an item and
    // finishing typed text both end in the same handler.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBoxChange(0); });
    connect(ComboBox1->lineEdit(), &QLineEdit::editingFinished, this, [this] { ComboBoxChange(0); });
    connect(TargetBox, &QComboBox::activated, this, [this] { ComboBoxChange(1); });
    connect(TargetBox->lineEdit(), &QLineEdit::editingFinished, this, [this] { ComboBoxChange(1); });

    auto* choices = new QHBoxLayout;
    RadioGroup2Box = Choice(Body, "RadioGroup2", 5, RadioGroup2);
    RadioGroup1Box = Choice(Body, "RadioGroup1", 3, RadioGroup1);
    choices->addWidget(RadioGroup2Box);
    choices->addWidget(RadioGroup1Box);
    BodyLayout->addLayout(choices);
    // idClicked comes from the user's clicks only. SetTypeChoice can therefore check a button in
    // code without running RadioGroup2Click and writing the filter back.
    connect(RadioGroup2, &QButtonGroup::idClicked, this, [this] { RadioGroup2Click(); });
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this] { Wybierzwspolrzedne(); });

    auto* increments = new QGridLayout;
    for (int k = 0; k < 3; ++k) {
        IncrementLabel[size_t(k)] = new QLabel(Body);
        IncrementLabel[size_t(k)]->setObjectName(QStringLiteral("Label%1").arg(7 + k));
        QLineEdit* e = Edit[size_t(k)] = new QLineEdit(QStringLiteral("0,0"), Body);
        e->setObjectName(QStringLiteral("Edit%1").arg(k + 1));
        increments->addWidget(IncrementLabel[size_t(k)], k, 0);
        increments->addWidget(e, k, 1);
        // An increment painted silver after a failed command gets the background colour back as
        // soon as its text changes, whether by typing or by setText.
        connect(e, &QLineEdit::textChanged, this,
                [this, e] { PaintBase(e, store_.Appearance.Colours[ColourSlot::Background]); });
    }
    SpeedButton3 = new QToolButton(Body);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setText(QStringLiteral("C"));
    increments->addWidget(SpeedButton3, 0, 2);
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    BodyLayout->addLayout(increments);

    auto* counts = new QGridLayout;
    RepeatLabel = new QLabel(Body);
    SpinEdit1 = new QSpinBox(Body);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // At least one repetition is enforced here, so Request never passes zero or a negative count.
    SpinEdit1->setRange(1, 10000);
    TimesLabel = new QLabel(Body);
    counts->addWidget(RepeatLabel, 0, 0);
    counts->addWidget(SpinEdit1, 0, 1);
    counts->addWidget(TimesLabel, 0, 2);
    SpinEdit2 = new QSpinBox(Body);
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    SpinEdit2->setRange(0, 1000000);
    // The rotation point can be written only while rotation is the chosen system;
    // Wybierzwspolrzedne switches this on and off.
    SpinEdit2->setEnabled(false);
    // A press on the digits goes to the inner line edit and a press on the arrows to the spin box.
    // Both need the filter for either one to start picking the rotation point.
    SpinEdit2->installEventFilter(this);
    if (auto* edit = SpinEdit2->findChild<QLineEdit*>()) edit->installEventFilter(this);
    counts->addWidget(SpinEdit2, 1, 1);
    MirrorLabel = new QLabel(Body);
    SpinEdit3 = new QSpinBox(Body);
    SpinEdit3->setObjectName(QStringLiteral("SpinEdit3"));
    SpinEdit3->setRange(1, 100000000);
    counts->addWidget(MirrorLabel, 2, 0);
    counts->addWidget(SpinEdit3, 2, 1);
    BodyLayout->addLayout(counts);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(Body);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(Body);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    BodyLayout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    auto* measure = new QHBoxLayout;
    MeasureBox = new QCheckBox(Body);
    MeasureBox->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1 = MeasureBox; // the measuring box; this window numbers nothing
    Button1 = new QPushButton(QStringLiteral("M"), Body);
    Button1->setObjectName(QStringLiteral("Button1"));
    measure->addWidget(MeasureBox, 1);
    measure->addWidget(Button1);
    BodyLayout->addLayout(measure);
    connect(MeasureBox, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    // Position k ties together this table, the twins below, the captions in FormActivate and the
    // array taken by SetOptions. The names are not in numeric order, so an option must be moved in
    // all of these places at once.
    static const char* optionNames[] = {"CheckBox3", "CheckBox5", "CheckBox6", "CheckBox7", "CheckBox4", "CheckBox2"};
    for (size_t k = 0; k < 6; ++k) {
        QCheckBox* box = Options[k] = new QCheckBox(Body);
        box->setObjectName(QString::fromLatin1(optionNames[k]));
        BodyLayout->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, k](bool on) {
            // The options dialog's twin takes the same state.
            OptionsSettings& o = store_.Options;
            // The table is rebuilt on every click from the store's Options, in the order of
            // optionNames: k = 3 is CheckBox6 and writes KeepGroups.
            bool* twins[] = {&o.AppendParameters, &o.AppendLoads, &o.AppendSupports,
                             &o.KeepGroups,       &o.MergeOverlapping, &o.ModifyMesh};
            *twins[k] = on;
        });
    }
    // The ticks start from the stored options, which can happen only once all six boxes exist.
    bool boxes[6];
    store_.Options.CopyBoxes(boxes);
    SetOptions(boxes);

    auto* mirrors = new QHBoxLayout;
    for (int k = 0; k < 3; ++k) {
        QFrame* panel = Draw3D[size_t(k)] = new QFrame(Body);
        panel->setObjectName(QStringLiteral("Draw3D%1").arg(k + 1));
        panel->setFrameShape(QFrame::Panel);
        // Without this the panel would not draw its Window colour, and neither the yellow nor the
        // magenta would show.
        panel->setAutoFillBackground(true);
        PaintPanel(panel, Yellow);
        auto* inner = new QVBoxLayout(panel);
        inner->setContentsMargins(2, 2, 2, 2);
        QLabel* picture = Image[size_t(k)] = new QLabel(panel);
        picture->setObjectName(QStringLiteral("Image%1").arg(k + 1));
        picture->setAlignment(Qt::AlignCenter);
        picture->setMinimumSize(36, 30);
        QFont f = picture->font();
        f.setBold(true);
        f.setPixelSize(16);
        picture->setFont(f);
        picture->setText(QStringLiteral("%1 ⇄").arg(QLatin1Char("XYZ"[k])));
        // A QLabel has no clicked signal, so the release of the mouse is caught in eventFilter.
        picture->installEventFilter(this);
        inner->addWidget(picture);
        mirrors->addWidget(panel);
    }
    BodyLayout->addLayout(mirrors);
    BodyLayout->addStretch(1);
    // Sets the increment captions and the state of the rotation point for the system checked at
    // the start; FormActivate then writes the remaining texts.
    Wybierzwspolrzedne();
    FormActivate();
}

// The link may be unset, in which case the mouse mode simply stays as it is.
void TForm6::SetMode(uint8_t mode) {
    if (links_.SetMode) links_.SetMode(mode);
}

// Fills both lists with the same names, the first box taking source and the second target. An
// index outside the list, such as the -1 of a failed search or 5 in a list of three, falls back to
// the first entry. Signals are blocked so that refilling does not look like a choice by the user.
void TForm6::FillGroupLists(const QStringList& names, int source, int target) {
    int k = 0;
    for (QComboBox* box : {ComboBox1, TargetBox}) {
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(names);
        const int at = k++ == 0 ? source : target;
        box->setCurrentIndex(at >= 0 && at < box->count() ? at : 0);
    }
}

void TForm6::RefillGroupLists() {
    const QString source = ComboBox1->currentText(), target = TargetBox->currentText();
    FillGroupLists(GroupNames(store_), ComboBox1->findText(source, Qt::MatchExactly | Qt::MatchCaseSensitive),
                   TargetBox->findText(target, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The letters are set on every call, each followed by a space, so {"A", "B"} gives "A B ". Lists
// and measuring are touched only when the set-up also opens the window; otherwise the user's
// choices stay.
void TForm6::SetUp(const CopyWindowSetup& s) {
    QString letters;
    for (const QString& l : s.Strip)
        letters += l + QLatin1Char(' ');
    SetLetters(letters);
    if (!s.FillAndOpen) return;
    FillGroupLists(s.Groups, s.SourceIndex, s.TargetIndex);
    MeasureBox->setChecked(false);
    measuring_ = false;
}

// Brings the window in line with the model before it is used. When Model3D is 0 the third
// increment is zeroed, so a value left from earlier work cannot enter the next request. The type
// choice follows the model window's filter, and the lists take the indices that ComboBoxChange
// remembered, 0 for the source and 1 for the target.
void TForm6::Prepare() {
    if (store_.Units.Model3D == 0) Edit[2]->setText(QStringLiteral("0,0"));
    if (ModelFilter) SetTypeChoice(ModelFilter());
    FillGroupLists(GroupNames(store_), store_.Settings.RememberedGroupIndex[0],
                   store_.Settings.RememberedGroupIndex[1]);
}

// Hints and the measuring flag are cleared only if the close really took place, as told by acted.
void TForm6::AfterClose(bool acted) {
    if (acted && links_.HideHints) links_.HideHints();
    if (acted) measuring_ = false;
}

// Takes a snapshot of the fields for all the commands. Increments go as raw text: the command
// reads them and reports the ones it could not use in BadIncrement.
CopyRequest TForm6::Request() const {
    CopyRequest rq;
    rq.SourceGroup = ComboBox1->currentText();
    rq.TargetGroup = TargetBox->currentText();
    rq.Transformation = RadioGroup1->checkedId();
    for (size_t k = 0; k < 3; ++k)
        rq.Increments[k] = Edit[k]->text();
    rq.Repetitions = SpinEdit1->value();
    rq.RotationPoint = SpinEdit2->value();
    rq.MirrorPoint = SpinEdit3->value();
    // The model window's filter has precedence; this window's own radio buttons count only when
    // that hook is not set.
    rq.Filter = ModelFilter ? ModelFilter() : RadioGroup2->checkedId();
    return rq;
}

// The common end of copying, moving and mirroring. Silver marks the increments the command
// rejected and stays until the text of the field changes. The group lists are filled again here
// and in the model window, since a command may have been given a new target name.
void TForm6::AfterOperation(const CopyOutcome& out) {
    for (size_t k = 0; k < 3; ++k)
        if (out.BadIncrement[k]) PaintBase(Edit[k], Silver);
    SetMode(Select);
    RefillGroupLists();
    if (RefillModelGroups) RefillModelGroups();
    if (DrawSelection) DrawSelection();
}

void TForm6::BitBtn1Click() {
    AfterOperation(CopyCommand(store_, nb_, Request()));
}

void TForm6::BitBtn2Click() {
    AfterOperation(MoveCommand(store_, nb_, Request(), LineDivision));
}

// Runs one mirror for axis 0, 1 or 2, meaning X, Y or Z. The panel is magenta while the command
// runs and yellow again before the lists and the drawing are renewed. X and Y are expressed as an
// ordinary copy with a request altered by MirrorRequest, while Z has a command of its own.
void TForm6::Mirror(int axis) {
    QFrame* panel = Draw3D[size_t(axis)];
    PaintPanel(panel, Magenta);
    const CopyRequest rq = Request();
    const CopyOutcome out = axis == 2 ? MirrorZCommand(store_, nb_, rq) : CopyCommand(store_, nb_, MirrorRequest(rq, axis));
    PaintPanel(panel, Yellow);
    AfterOperation(out);
}

void TForm6::Image1Click() {
    Mirror(0);
}

void TForm6::Image2Click() {
    Mirror(1);
}

void TForm6::Image3Click() {
    Mirror(2);
}

// Adapts the window to the checked coordinate system: captions, the rotation point field and the
// mouse mode. checkedId is -1 when nothing is checked, and the clamp turns that into row 0, dX, dY
// and dZ, instead of reading outside the table.
void TForm6::Wybierzwspolrzedne() {
    const int system = RadioGroup1->checkedId();
    static const char* names[3][3] = {{"dX", "dY", "dZ"}, {"dR", "dAlpha", "dZ"}, {"dfiX", "dfiY", "dfiZ"}};
    for (int k = 0; k < 3; ++k)
        IncrementLabel[size_t(k)]->setText(QString::fromLatin1(names[std::clamp(system, 0, 2)][k]));
    SpinEdit2->setEnabled(system == CopyRotation);
    // Rotation turns on the mode in which its centre is clicked in the model, and the other
    // systems return to selecting. With Tag at 0 or below the mouse mode is left alone.
    if (Tag > 0) SetMode(system == CopyRotation ? uint8_t(Obrot) : uint8_t(Select));
}

// Passes the type choice on to the model window. The comparison avoids setting a filter that is
// already in force, which would only send the same value round again.
void TForm6::RadioGroup2Click() {
    const int item = RadioGroup2->checkedId();
    if (SetModelFilter && ModelFilter && ModelFilter() != item) SetModelFilter(item);
    // A search running in the group window keeps its own mouse mode; switching to Select here
    // would break into it.
    if (!nb_.Get<GroupWindowControls>().GroupWindowSearching()) SetMode(Select);
}

// button returns null for an id that has no button, for example 7 in a group of five, and the
// choice then stays unchanged.
void TForm6::SetTypeChoice(int item) {
    if (QAbstractButton* b = RadioGroup2->button(item); b && !b->isChecked()) b->setChecked(true);
}

// Handles both lists: puts the text into its normal form, then remembers the positions.
void TForm6::ComboBoxChange(int which) {
    QComboBox* box = which == 0 ? ComboBox1 : TargetBox;
    const QString text = NormaliseGroupText(box->currentText());
    if (text != box->currentText()) {
        const QSignalBlocker block(box);
        // The index is set first because setCurrentIndex also replaces the edit text; in the
        // reverse order the normalised name would be lost.
        box->setCurrentIndex(0);
        box->setEditText(text);
    }
    int k = 0;
    for (QComboBox* b : {ComboBox1, TargetBox}) {
        const int index = b->findText(b->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A name not yet in the list gives -1, and the index remembered before is kept. Both boxes
        // are looked up on each call, whichever of them changed.
        if (index >= 0) store_.Settings.RememberedGroupIndex[k] = index;
        ++k;
    }
    SetMode(Select);
}

// Ticking starts the picking of two points whose distance becomes the increments; unticking gives
// the picking up and returns to selection.
void TForm6::CheckBox1Click() {
    measuring_ = MeasureBox->isChecked();
    if (measuring_) {
        SetMode(PokazOdl);
        store_.Header.PickFieldIndexLine = 0; // the first point is picked anew
    } else {
        SetMode(Select);
    }
}

// Ends the measuring in both cases: with a result, X, Y and Z go into the three increment fields;
// with null, the fields keep what they had. The box is unticked in code, which emits no clicked
// signal, so CheckBox1Click does not run and the mode is set here instead.
void TForm6::EndMeasuring(const TPoint3D* increment) {
    if (increment) {
        const float d[3] = {increment->X, increment->Y, increment->Z};
        for (size_t k = 0; k < 3; ++k)
            Edit[k]->setText(num::FormatGeneralComma(d[k], 7));
    }
    measuring_ = false;
    MeasureBox->setChecked(false);
    SetMode(Select);
}

void TForm6::Button1Click() {
    SetMode(Select);
    if (DrawSelection) DrawSelection();
}

void TForm6::SpeedButton3Click() {
    for (QLineEdit* e : Edit)
        e->setText(QStringLiteral("0,0"));
}

// Shows the given ticks without writing them to the store: the twins are updated on clicked, which
// setChecked does not emit. The array follows the order of optionNames in the constructor.
void TForm6::SetOptions(const bool (&boxes)[6]) {
    for (size_t k = 0; k < 6; ++k) {
        const QSignalBlocker block(Options[k]);
        Options[k]->setChecked(boxes[k]);
    }
}

// Only field 2, the rotation point, is taken here and other fields are ignored. The spin box
// limits the number to its range of 0 to 1000000.
void TForm6::SetPickField(int field, int object) {
    if (field == 2) SpinEdit2->setValue(object);
}

void TForm6::leaveEvent(QEvent* e) {
    // Leaving for the drawing area keeps a pick that is under way: the
    // measured increment and the rotation point are clicked there.
    const uint8_t mode = store_.MouseMode;
    if (Tag > 0 && mode != Select && mode != PokazOdl && mode != Obrot) SetMode(Select);
    QFrame::leaveEvent(e);
}

// Gives clicks to widgets that have none of their own. A release on a picture is used up here,
// while a press on the rotation point only sets the mode and goes on to the base, so the caret and
// the arrows still work.
bool TForm6::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int k = 0; k < 3; ++k)
            if (watched == Image[size_t(k)]) {
                Mirror(k);
                return true;
            }
    }
    // The inner line edit is compared as well, since it receives the presses made on the number
    // itself.
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == SpinEdit2 || watched == SpinEdit2->findChild<QLineEdit*>()) && SpinEdit2->isEnabled())
        SetMode(Obrot);
    return ToolWindow::eventFilter(watched, event);
}

QString TForm6::HelpText() const {
    return Tr(store_,
              "Zaznacz obiekty, wybierz układ współrzędnych, wpisz przyrosty i liczbę powtórzeń, kliknij KOPIUJ "
              "lub PRZESUŃ. Obrazki odbijają zaznaczone obiekty względem punktu rzutu.",
              "Select objects, choose the coordinate system, write the increments and the repetitions, click COPY "
              "or MOVE. The pictures mirror the selected objects about the point of mirror.");
}

QString TForm6::NarrowHint() const {
    return Tr(store_, "Odsuń tackę - pozostajesz nadal w oknie", "Move away panel - you don't leave the window");
}

// Writes every caption and tooltip in the current language, so running it again is enough after a
// language switch. The base goes first, which lets the texts set here stand over any it sets on
// shared widgets such as ComboBox1.
void TForm6::FormActivate() {
    ToolWindow::FormActivate();
    SourceLabel->setText(Tr(store_, "Z GRUPY", "FROM GROUP"));
    TargetLabel->setText(Tr(store_, "DO GRUPY", "TO GROUP"));
    ComboBox1->setToolTip(Tr(store_, "Wybierz grupę, której elementy chcesz skopiować (przesunąć)",
                             "Choose a group, which elements are copied or moved"));
    TargetBox->setToolTip(Tr(store_, "Wybierz lub nadaj nazwę grupy dla elementów skopiowanych",
                             "Choose or create name of group for copied elements"));
    RadioGroup2Box->setTitle(Tr(store_, "TYP OBIEKTU", "TYPE OF OBJECT"));
    RadioGroup2Box->setToolTip(
        Tr(store_, "Wybierz typy obiektów do transformacji", "Choose types of objects to transformation"));
    static const char* typesPl[] = {"All", "Punkty", "Linie", "Powierzchnie", "Bryły"};
    static const char* typesEn[] = {"All", "Points", "Lines", "Surfaces", "Bodies"};
    // The position in the tables is the button's id, and the same number goes to the model window
    // as the filter, so the order here must not change on its own.
    for (int k = 0; k < 5; ++k)
        RadioGroup2->button(k)->setText(Tr(store_, typesPl[k], typesEn[k]));
    RadioGroup1Box->setTitle(QStringLiteral("COORD"));
    RadioGroup1Box->setToolTip(Tr(store_,
                                  "Wybierz współrzędne: XYZ - układ kartezjański, walcowy lub obrót wokół punktu",
                                  "Choose coordinate system: XYZ-Cartesian, Cylinder System or Rotating around a point"));
    static const char* systemsPl[] = {"XYZ", "Walcowy", "Obrót"};
    static const char* systemsEn[] = {"XYZ", "Cylinder", "Rot"};
    for (int k = 0; k < 3; ++k)
        RadioGroup1->button(k)->setText(Tr(store_, systemsPl[k], systemsEn[k]));
    const bool english = store_.Language == 1;
    for (int k = 0; k < 3; ++k) {
        const QString axis = QString(QLatin1Char("XYZ"[k]));
        // The text is chosen before arg is applied, and a single arg fills both places marked %1:
        // for k = 0 the tooltip speaks of the X coordinate and of the X-axis.
        Edit[size_t(k)]->setToolTip(
            english ? QStringLiteral("Increment of %1 coordinate or of radius in cylinder system or of turning angle "
                                     "around %1-axis in degrees")
                          .arg(axis)
                    : QStringLiteral("Przyrost współrzędnej %1 punktu lub promień w układzie walcowym lub kąt obrotu "
                                     "wokół osi %1 w stopniach")
                          .arg(axis));
    }
    RepeatLabel->setText(Tr(store_, "POWTÓRZ", "REPEAT"));
    TimesLabel->setText(Tr(store_, "razy", "times"));
    SpinEdit1->setToolTip(Tr(store_, "Ile razy powtórzyć kopiowanie (przesuwanie)", "How many times you want to copy (move)"));
    SpinEdit2->setToolTip(Tr(store_, "Podaj punkt obrotu lub kliknij na punkt w oknie modelu",
                             "Write rotary point or click on point in model window"));
    MirrorLabel->setText(Tr(store_, "Punkt rzutu", "Point of mirror"));
    SpeedButton3->setToolTip(Tr(store_, "Wyczyść wprowadzone dane", "Clear data"));
    BitBtn1->setText(Tr(store_, "&Kopiuj", "&Copy"));
    BitBtn2->setText(Tr(store_, "&Przesuń", "&Move"));
    MeasureBox->setToolTip(Tr(store_, "Pokaż przesunięcie na ekranie - kliknij początkowy i końcowy punkt",
                              "Show movement on screen - click start and finish point"));
    Button1->setToolTip(Tr(store_, "Pokaż/wyłącz zaznaczenie", "View/close selection"));
    static const EntryText options[] = {
        {"Dołącz materiały i parametry obiektu", "Append materials and parameters"},
        {"Dołącz obciążenia", "Append loads"},
        {"Dołącz warunki brzegowe", "Append boundary cond."},
        {"Zachowaj przynależność grupową", "Keep groups"},
        {"Scal obiekty jeżeli się pokrywają", "Merge objects if overlapped"},
        {"Dostosuj siatkę dyskretyzacji", "Modify the mesh discretization"},
    };
    // The captions must stand in the order of the option boxes; a swapped pair would make a box
    // change a different setting from the one it names.
    for (size_t k = 0; k < 6; ++k)
        Options[k]->setText(Tr(store_, options[k]));
    static const EntryText mirrors[] = {{"Odbij w osi X", "X mirror"}, {"Odbij w osi Y", "Y mirror"},
                                        {"Odbij w osi Z", "Z mirror"}};
    for (size_t k = 0; k < 3; ++k)
        Image[k]->setToolTip(Tr(store_, mirrors[k]));
}

} // namespace kelta
