/*
 * Drives one command window that serves many group commands. SetUp takes a command's description,
 * shows the fields it needs and stores it in setup_ for the captions; Prepare then draws what the
 * command shows on the view, BitBtn1Click gathers the fields for RunCommand, and AfterClose clears
 * up. The attach command has a second panel: a group button sets AttachGroup and unfolds it, and
 * its assign and delete buttons both work from Request. The view is reached through optional hooks
 * and links, each tested before it is called.
 */
#include "entry/ui/command_window.h"

#include <QButtonGroup>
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
#include <algorithm>

#include "core/model_store.h"
#include "core/modes.h"
#include "core/ui/edit_checks.h"
#include "entry/line_division.h"
#include "entry/entry_texts.h"
#include "entry/type_assignment.h"
#include "view/model_drawing.h"

namespace kelta {

namespace {

// The difference, 70, is the extra height the window gets while the attach panel is unfolded.
constexpr int FoldedHeight = 168;   // the attach panel folded
constexpr int UnfoldedHeight = 238; // and unfolded

} // namespace

// Builds the widgets for all commands at once; SetUp later shows those that the current command
// uses.
TForm7::TForm7(ModelStore& store, Services nb, ToolWindowLinks& links, QWidget* host)
    : ToolWindow(CommandToolWindow, QString(), Select, -1, SlideGeometry{23, 10, 20, 2, 4, 10, 4, 170, 168},
                 store, nb, links, host) {
    setObjectName(QStringLiteral("Form7"));
    auto* grid = new QGridLayout;
    RadioGroup1Box = new QGroupBox(Body);
    RadioGroup1Box->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1 = RadioItems(RadioGroup1Box, 5);
    RadioGroup2Box = new QGroupBox(Body);
    RadioGroup2Box->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup2 = RadioItems(RadioGroup2Box, 2);
    RadioGroup2Box->hide();
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    // Both radio boxes take the same grid cells, so a setup should show one of them at a time.
    grid->addWidget(RadioGroup1Box, 0, 0, 4, 1);
    grid->addWidget(RadioGroup2Box, 0, 0, 4, 1);
    Label3 = new QLabel(Body);
    grid->addWidget(Label3, 0, 1);
    grid->addWidget(ComboBox1, 1, 1);
    Label6 = new QLabel(Body);
    SpinEdit1 = new QSpinBox(Body);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(1, 1000000);
    SpinEdit1->setValue(4);
    Label7 = new QLabel(Body);
    Edit1 = new QLineEdit(QStringLiteral("0,50"), Body);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->installEventFilter(this);
    // textEdited reports typing but not setText, so values placed by SetUp or by the Shift click
    // do not come through here. When dividing by size, the text goes to the link as the maximum
    // element size; under the other commands it is checked as a number instead.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (command_ == DivideBySize) {
            if (links_.MaxElementSizeTyped) links_.MaxElementSizeTyped(text);
        } else {
            SprawdzEditFloat(Edit1, 0, 1);
        }
    });
    // The spin box and the edit field, with their labels, share these cells too; they start hidden
    // and SetUp turns them on.
    grid->addWidget(Label6, 2, 1);
    grid->addWidget(SpinEdit1, 3, 1);
    grid->addWidget(Label7, 2, 1);
    grid->addWidget(Edit1, 3, 1);
    for (QWidget* w : {static_cast<QWidget*>(Label6), static_cast<QWidget*>(SpinEdit1),
                       static_cast<QWidget*>(Label7), static_cast<QWidget*>(Edit1)})
        w->hide();
    auto makeButton = [](QWidget* parent, const char* name) {
        auto* b = new QPushButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    // The attach command's group buttons, a column beside the fields.
    AttachButtons = new QWidget(Body);
    auto* column = new QVBoxLayout(AttachButtons);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    BitBtn4 = makeButton(AttachButtons, "BitBtn4");
    BitBtn3 = makeButton(AttachButtons, "BitBtn3");
    BitBtn8 = makeButton(AttachButtons, "BitBtn8");
    BitBtn6 = makeButton(AttachButtons, "BitBtn6");
    BitBtn7 = makeButton(AttachButtons, "BitBtn7");
    BitBtn5 = makeButton(AttachButtons, "BitBtn5");
    for (QPushButton* b : {BitBtn4, BitBtn3, BitBtn8, BitBtn6, BitBtn7, BitBtn5})
        column->addWidget(b);
    AttachButtons->hide();
    grid->addWidget(AttachButtons, 0, 2, 4, 1);
    BodyLayout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = makeButton(Body, "BitBtn1");
    Button1 = new QPushButton(QStringLiteral("M"), Body);
    Button1->setObjectName(QStringLiteral("Button1"));
    buttons->addWidget(BitBtn1, 1);
    buttons->addWidget(Button1);
    BodyLayout->addLayout(buttons);
    // The attach panel, under the window while unfolded.
    AttachPanel = new QWidget(Body);
    auto* panel = new QGridLayout(AttachPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    Label8 = new QLabel(AttachPanel);
    Label9 = new QLabel(AttachPanel);
    EntryList = new QComboBox(AttachPanel);
    EntryList->setObjectName(QStringLiteral("ComboBox2"));
    // Its popup shows each entry whole, however narrow the field.
    EntryList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    EntryList->setMinimumContentsLength(4);
    BitBtn2 = makeButton(AttachPanel, "BitBtn2");
    BitBtn9 = makeButton(AttachPanel, "BitBtn9");
    BitBtn10 = makeButton(AttachPanel, "BitBtn10");
    // The title's two lines take the width of two buttons, so that the
    // longest ("CONSTRUCTION", "PARAMETERS") shows whole in the window's
    // fixed width; the list beside them gives way.
    panel->addWidget(Label8, 0, 0, 1, 2);
    panel->addWidget(Label9, 1, 0, 1, 2);
    panel->addWidget(EntryList, 0, 2, 2, 1);
    panel->addWidget(BitBtn2, 2, 0);
    panel->addWidget(BitBtn9, 2, 1);
    panel->addWidget(BitBtn10, 2, 2);
    panel->setColumnStretch(2, 1);
    AttachPanel->hide();
    BodyLayout->addWidget(AttachPanel);
    // The six column buttons choose what to attach. On the panel, BitBtn2 assigns the chosen
    // entry, BitBtn9 deletes and BitBtn10 folds the panel without a change.
    connect(BitBtn3, &QPushButton::clicked, this, [this] { PrzydzielMaterialGrupy(); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { UstawParametryGrupy(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { PrzydzielObciazeniaGrupy(); });
    connect(BitBtn8, &QPushButton::clicked, this, [this] { PrzydzielWarunkiBrzegowe(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { PrzydzielNieliniowosc(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { PrzydzielTypyGrupy(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { PrzydzielMaterObcPar(); });
    connect(BitBtn9, &QPushButton::clicked, this, [this] { KasujMaterial(); });
    connect(BitBtn10, &QPushButton::clicked, this, [this] { BitBtn10Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // activated is sent when the user picks an item, not when the program changes the list, so
    // filling the list does not switch the mouse mode.
    connect(ComboBox1, &QComboBox::activated, this, [this] { SelectUnlessSearching(); });
    // Comes last because it writes captions on the widgets created above.
    FormActivate();
}

bool TForm7::Searching() const {
    return command_ == SearchObject || command_ == SearchNodeOrElement;
}

// Returns the mouse to selecting, through the SelectMode hook when there is one, else through the
// main link. A search keeps its own mouse mode, so it is left alone.
void TForm7::SelectUnlessSearching() {
    if (Searching() || store_.MouseMode == Select) return;
    if (SelectMode)
        SelectMode();
    else if (links_.SetMode)
        links_.SetMode(Select);
}

void TForm7::SetUp(const GroupWindowSetup& s) {
    setup_ = s;
    command_ = s.Code;
    // A search keeps the mouse mode that is current at this moment, so that mode must be set
    // before SetUp runs.
    mode_ = Searching() ? store_.MouseMode : uint8_t(Select);
    SetOpenHeight(s.Height);
    SetWidenSteps(s.WidthSteps);
    BitBtn1->setEnabled(s.MainEnabled);
    QString letters;
    // An empty entry becomes a dot so that the other letters keep their places: "A", "", "B" gives
    // "A · B ".
    for (const QString& l : s.Strip)
        letters += (l.isEmpty() ? QStringLiteral("·") : l) + QLatin1Char(' ');
    SetLetters(letters);
    Label6->setVisible(bool(s.Spin));
    SpinEdit1->setVisible(bool(s.Spin));
    Label7->setVisible(bool(s.Edit));
    Edit1->setVisible(bool(s.Edit));
    if (s.Spin) {
        // The range goes first, because a spin box cuts a value to the range it has: setting 50
        // under an old range of 1 to 10 would leave 10.
        SpinEdit1->setRange(s.Spin->Minimum, s.Spin->Maximum);
        SpinEdit1->setValue(s.Spin->Value);
    }
    // A setup without a text leaves what the field held before.
    if (s.Edit && s.Edit->Text) Edit1->setText(*s.Edit->Text);
    RadioGroup1Box->setVisible(s.KindChoiceShown);
    RadioGroup2Box->setVisible(s.NodeElementChoiceShown);
    AttachButtons->setVisible(s.Code == AttachEntries);
    AttachPanel->hide();
    // Needs setup_ already stored, and comes after the panel is hidden so that no attach titles
    // are written.
    ApplyCaptions();
}

// Can be run again at any time, since it takes the texts from setup_ and the store's language;
// FormActivate uses it to change the language of an open command.
void TForm7::ApplyCaptions() {
    const int l = store_.Language;
    const GroupWindowSetup& s = setup_;
    BitBtn1->setText(s.MainCaption.In(l));
    Label6->setText(s.Spin ? s.Spin->Caption.In(l) : QString());
    Label7->setText(s.Edit ? s.Edit->Caption.In(l) : QString());
    SpinEdit1->setToolTip(s.Spin ? s.Spin->Hint.In(l) : QString());
    if (s.Edit) Edit1->setToolTip(s.Edit->Hint.In(l));
    // Buttons are found by object name, so the names set in the constructor must match those in
    // the setups; a name with no button is passed over.
    for (const auto& [name, caption] : s.ButtonCaptions)
        if (auto* b = findChild<QAbstractButton*>(name)) b->setText(caption.In(l));
    if (PanelUnfolded()) {
        static const EntryText titles[][2] = {
            {{"MATERIAŁ", "MATERIAL"}, {"ELEMENTU", "OF ELEMENT"}},
            {{"PARAMETRY", "PARAMETERS"}, {"ELEMENTU", "OF ELEMENT"}},
            {{"OBCIĄŻENIA", "LOADS OF"}, {"KONSTRUKCJI", "CONSTRUCTION"}},
            {{"WARUNKI", "BOUNDARY"}, {"BRZEGOWE", "CONDITIONS"}},
            {{"PARAMETRY", "NONLINEAR"}, {"NIELINIOWE", "PARAMETERS"}},
        };
        // Groups count from 1 and rows from 0: group 3 takes row 2, the loads. A number outside 1
        // to 5 takes the nearest row.
        const int g = std::clamp(AttachGroup, 1, 5) - 1;
        Label8->setText(Tr(store_, titles[g][0]));
        Label9->setText(Tr(store_, titles[g][1]));
    }
}

// --- the attach command ---------------------------------------------------------

bool TForm7::PanelUnfolded() const {
    // isHidden asks about the panel's own flag. isVisible would also be false while the whole
    // window is closed, and the titles would then not be updated.
    return !AttachPanel->isHidden();
}

void TForm7::FoldPanel() {
    AttachPanel->hide();
    SetOpenHeight(FoldedHeight);
}

void TForm7::OpenAttachPanel(int group) {
    // Set first, because the titles, the view and the entry list below all depend on it. The panel
    // is shown before ApplyCaptions for a similar reason: titles are written just while it is
    // unfolded.
    AttachGroup = group;
    AttachPanel->show();
    ApplyCaptions();
    ShowAttachGroup(false);
    ustawComboBoxForm13();
    SetOpenHeight(UnfoldedHeight);
}

void TForm7::ShowAttachGroup(bool afterChange) {
    // What the group shows on the view: numbers, or the loads or supports.
    auto numbers = [this, afterChange](LabelLayer layer) {
        // On opening, the selection is drawn and the layer's numbering is switched on. After a
        // change the numbers are just drawn again, since the callers have already repainted the
        // view for these groups.
        if (afterChange) {
            if (links_.DrawNumbers) links_.DrawNumbers(int(layer));
            return;
        }
        if (DrawSelection) DrawSelection();
        if (links_.Numbering) links_.Numbering(int(layer), true);
    };
    switch (AttachGroup) {
    case AttachMaterials:
        numbers(LabelLayer::Materials);
        break;
    case AttachParameters:
        numbers(LabelLayer::Parameters);
        break;
    case AttachLoads:
        if (ShowLoads) ShowLoads();
        if (!afterChange && links_.Repaint) links_.Repaint();
        break;
    case AttachBoundary:
        if (ShowSupports) ShowSupports();
        if (!afterChange && links_.Repaint) links_.Repaint();
        break;
    case AttachNonlinear:
        numbers(LabelLayer::NonlinearParameters);
        break;
    default:
        break;
    }
}

void TForm7::PrzydzielMaterialGrupy() {
    OpenAttachPanel(AttachMaterials);
}

void TForm7::UstawParametryGrupy() {
    OpenAttachPanel(AttachParameters);
}

void TForm7::PrzydzielObciazeniaGrupy() {
    OpenAttachPanel(AttachLoads);
}

void TForm7::PrzydzielWarunkiBrzegowe() {
    OpenAttachPanel(AttachBoundary);
}

void TForm7::PrzydzielNieliniowosc() {
    OpenAttachPanel(AttachNonlinear);
}

void TForm7::PrzydzielTypyGrupy() {
    if (DrawSelection) DrawSelection();
    if (links_.Numbering) links_.Numbering(int(LabelLayer::ObjectTypes), true);
    // Types have no entry list, so an unfolded panel is closed and the type window takes over. It
    // is told that the command window asked, a requester for which the type is not limited to one
    // family.
    FoldPanel();
    if (links_.TypeWindow) links_.TypeWindow(int(TypeRequester::CommandWindow));
}

void TForm7::ustawComboBoxForm13() {
    nb_.Get<ObjectWindowFields>().ZamknijForm10();
    const AttachList list = UstawComboBoxForm13(store_, AttachGroup);
    // The positions belong to this filling of the list and are replaced together with its items,
    // so that Request never pairs a new item with old positions.
    attachPositions_ = list.Positions;
    const QSignalBlocker block(EntryList);
    EntryList->clear();
    EntryList->addItems(list.Items);
    EntryList->setCurrentIndex(0);
}

AttachRequest TForm7::Request() const {
    AttachRequest r;
    r.Group = AttachGroup;
    // An empty list has current index -1, which is sent as 0.
    r.Item = std::max(0, EntryList->currentIndex());
    r.Positions = attachPositions_;
    r.GroupText = ComboBox1->currentText();
    // The id is the item's place in the list: 0 all, 1 points, 2 lines, 3 surfaces, 4 solids.
    r.Filter = RadioGroup1->checkedId();
    r.Scheme = nb_.Get<SchemeListControls>().CurrentScheme();
    return r;
}

void TForm7::PrzydzielMaterObcPar() {
    // With nothing taking part the panel stays open for the selection.
    if (kelta::PrzydzielMaterObcPar(store_, nb_, Request()) == AttachOutcome::NoObjects) return;
    // These groups show numbers, so the view is repainted before ShowAttachGroup draws the new
    // ones. Loads and supports are shown through their own hooks instead.
    if (AttachGroup == AttachMaterials || AttachGroup == AttachParameters || AttachGroup == AttachNonlinear)
        if (links_.Repaint) links_.Repaint();
    // If the window is no longer open after the assignment, the panel and the view marks are left
    // as they are.
    if (!IsOpen()) return;
    FoldPanel();
    ShowAttachGroup(true);
}

void TForm7::KasujMaterial() {
    // When nothing was deleted, the panel stays unfolded with its choice.
    if (!kelta::KasujMaterial(store_, nb_, Request())) return;
    FoldPanel();
    if (links_.Repaint) links_.Repaint();
    ShowAttachGroup(true);
}

void TForm7::BitBtn10Click() {
    FoldPanel();
}

void TForm7::Prepare() {
    if (ModelFilter) {
        const QSignalBlocker block(RadioGroup1);
        // The radio follows the filter kept outside the window; a number with no button leaves the
        // choice as it was.
        if (QAbstractButton* b = RadioGroup1->button(ModelFilter())) b->setChecked(true);
    }
    if (command_ == DivideByCount || command_ == DivideBySize) {
        // Both division commands show the division marks before the selection is drawn.
        if (DivisionMarks) DivisionMarks(true);
        if (DrawSelection) DrawSelection();
    }
    if (command_ == FlipObjects) {
        if (DrawSelection) DrawSelection();
        if (Orientation) Orientation();
    }
}

void TForm7::AfterClose(bool acted) {
    // The view is repainted after a division command when its marks are still on.
    if (acted && (command_ == DivideByCount || command_ == DivideBySize) && DivisionMarksOn &&
        DivisionMarksOn() && links_.Repaint)
        links_.Repaint();
    // Cleared last, because the test above still reads it. After a close without action the
    // command is kept.
    if (acted) command_ = 0;
}

void TForm7::BitBtn1Click() {
    CommandInput in;
    in.Command = command_;
    // Hidden fields are read as well, so a command that does not show the spin box or the edit
    // still receives their last contents.
    in.GroupText = ComboBox1->currentText();
    in.Filter = RadioGroup1->checkedId();
    in.Spin = SpinEdit1->value();
    in.Edit = Edit1->text();
    // Item 1 is elements; nodes, or no choice at all, give false.
    in.Elements = RadioGroup2->checkedId() == 1;
    RunCommand(store_, nb_, in, Hooks);
}

void TForm7::Button1Click() {
    // SelectUnlessSearching makes this test too, but the drawing of the selection must also be
    // skipped during a search.
    if (Searching()) return;
    SelectUnlessSearching();
    if (DrawSelection) DrawSelection();
}

void TForm7::RadioGroup1Click() {
    const int item = RadioGroup1->checkedId();
    // Written back just when it differs, so clicking the item already in force does not set the
    // filter again.
    if (ModelFilter && SetModelFilter && ModelFilter() != item) SetModelFilter(item);
    SelectUnlessSearching();
}

void TForm7::Edit1MouseUp(Qt::KeyboardModifiers modifiers) {
    if (!(modifiers & Qt::ShiftModifier)) return;
    // An empty result leaves the text as it is. The new text is set by the program, so the check
    // on typing does not run for it.
    if (const auto turned = ComplementFraction(store_, nb_, Edit1->text())) Edit1->setText(*turned);
}

bool TForm7::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::MouseButtonRelease)
        Edit1MouseUp(static_cast<QMouseEvent*>(event)->modifiers());
    // The release is passed on after the Shift handling, so it is not swallowed here and the base
    // class decides what happens to it.
    return ToolWindow::eventFilter(watched, event);
}

QString TForm7::NarrowHint() const {
    return Tr(store_, "Odsuń tackę - pozostajesz nadal w oknie", "Move away panel - you don't leave the window");
}

void TForm7::FormActivate() {
    ToolWindow::FormActivate();
    static const char* itemsPl[] = {"All", "Punkty", "Linie", "Powierzchnie", "Bryły"};
    static const char* itemsEn[] = {"All", "Points", "Lines", "Surfaces", "Bodies"};
    for (int k = 0; k < 5; ++k)
        RadioGroup1->button(k)->setText(Tr(store_, itemsPl[k], itemsEn[k]));
    RadioGroup2->button(0)->setText(Tr(store_, "Węzły", "Nodes"));
    RadioGroup2->button(1)->setText(Tr(store_, "Elementy", "Elements"));
    for (QGroupBox* box : {static_cast<QGroupBox*>(RadioGroup1Box), static_cast<QGroupBox*>(RadioGroup2Box)}) {
        box->setTitle(Tr(store_, "TYP OBIEKTU", "TYPE OF OBJECT"));
        box->setToolTip(Tr(store_, "Wybierz typy obiektów do transformacji", "Choose types of objects to transformation"));
    }
    Label3->setText(Tr(store_, "GRUPA", "GROUP"));
    ComboBox1->setToolTip(Tr(store_, "Wybierz lub nadaj nazwę grupy", "Choose or create name of group"));
    Edit1->setToolTip(Tr(store_, "Podaj współczynnik podziału. Kliknij z SHIFT aby zmienić współczynnik",
                        "Write dividing coefficient. Click with SHIFT to change coefficient"));
    Button1->setToolTip(Tr(store_, "Pokaż zaznaczenie", "View selected"));
    // Comes after the general hint for Edit1 is set, so that a command with its own hint for the
    // field replaces it.
    ApplyCaptions();
}

} // namespace kelta
