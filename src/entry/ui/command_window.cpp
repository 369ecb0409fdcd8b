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

#include "core/model_store.h"
#include "core/modes.h"
#include "core/ui/edit_checks.h"
#include "entry/line_division.h"
#include "entry/entry_texts.h"

namespace kelta {

namespace {

QButtonGroup* Items(QWidget* box, int count) {
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* group = new QButtonGroup(box);
    for (int k = 0; k < count; ++k) {
        auto* b = new QRadioButton(box);
        layout->addWidget(b);
        group->addButton(b, k);
    }
    group->button(0)->setChecked(true);
    return group;
}

} // namespace

TForm7::TForm7(ModelStore& store, Neighbours& nb, ToolWindowLinks& links, QWidget* host)
    : ToolWindow(CommandToolWindow, QString(), Select, -1, SlideGeometry{23, 10, 20, 2, 4, 10, 4, 170, 168}, store,
                 nb, links, host) {
    setObjectName(QStringLiteral("Form7"));
    auto* grid = new QGridLayout;
    RadioGroup1Box = new QGroupBox(Body);
    RadioGroup1Box->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1 = Items(RadioGroup1Box, 5);
    RadioGroup2Box = new QGroupBox(Body);
    RadioGroup2Box->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup2 = Items(RadioGroup2Box, 2);
    RadioGroup2Box->hide();
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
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
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (command_ == DivideBySize) {
            if (links_.MaxElementSizeTyped) links_.MaxElementSizeTyped(text);
        } else {
            SprawdzEditFloat(Edit1, 0, 1);
        }
    });
    grid->addWidget(Label6, 2, 1);
    grid->addWidget(SpinEdit1, 3, 1);
    grid->addWidget(Label7, 2, 1);
    grid->addWidget(Edit1, 3, 1);
    for (QWidget* w : {static_cast<QWidget*>(Label6), static_cast<QWidget*>(SpinEdit1),
                       static_cast<QWidget*>(Label7), static_cast<QWidget*>(Edit1)})
        w->hide();
    BodyLayout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(Body);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    Button1 = new QPushButton(QStringLiteral("M"), Body);
    Button1->setObjectName(QStringLiteral("Button1"));
    buttons->addWidget(BitBtn1, 1);
    buttons->addWidget(Button1);
    BodyLayout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ComboBox1, &QComboBox::activated, this, [this] { SelectUnlessSearching(); });
    FormActivate();
}

bool TForm7::Searching() const {
    return command_ == SearchObject || command_ == SearchNodeOrElement;
}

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
    mode_ = Searching() ? store_.MouseMode : uint8_t(Select);
    SetOpenHeight(s.Height);
    SetWidenSteps(s.WidthSteps);
    BitBtn1->setEnabled(s.MainEnabled);
    QString letters;
    for (const QString& l : s.Strip)
        letters += (l.isEmpty() ? QStringLiteral("·") : l) + QLatin1Char(' ');
    SetLetters(letters);
    Label6->setVisible(bool(s.Spin));
    SpinEdit1->setVisible(bool(s.Spin));
    Label7->setVisible(bool(s.Edit));
    Edit1->setVisible(bool(s.Edit));
    if (s.Spin) {
        SpinEdit1->setRange(s.Spin->Minimum, s.Spin->Maximum);
        SpinEdit1->setValue(s.Spin->Value);
    }
    if (s.Edit && s.Edit->Text) Edit1->setText(*s.Edit->Text);
    RadioGroup1Box->setVisible(s.KindChoiceShown);
    RadioGroup2Box->setVisible(s.NodeElementChoiceShown);
    ApplyCaptions();
}

void TForm7::ApplyCaptions() {
    const int l = store_.Language;
    const GroupWindowSetup& s = setup_;
    BitBtn1->setText(s.MainCaption.In(l));
    Label6->setText(s.Spin ? s.Spin->Caption.In(l) : QString());
    Label7->setText(s.Edit ? s.Edit->Caption.In(l) : QString());
    SpinEdit1->setToolTip(s.Spin ? s.Spin->Hint.In(l) : QString());
    if (s.Edit) Edit1->setToolTip(s.Edit->Hint.In(l));
    for (const auto& [name, caption] : s.ButtonCaptions)
        if (auto* b = findChild<QAbstractButton*>(name)) b->setText(caption.In(l));
}

void TForm7::Prepare() {
    if (ModelFilter) {
        const QSignalBlocker block(RadioGroup1);
        if (QAbstractButton* b = RadioGroup1->button(ModelFilter())) b->setChecked(true);
    }
    if (command_ == DivideByCount || command_ == DivideBySize) {
        if (DivisionMarks) DivisionMarks(true);
        if (DrawSelection) DrawSelection();
    }
    if (command_ == FlipObjects) {
        if (DrawSelection) DrawSelection();
        if (Orientation) Orientation();
    }
}

void TForm7::AfterClose(bool acted) {
    if (acted && (command_ == DivideByCount || command_ == DivideBySize) && DivisionMarksOn &&
        DivisionMarksOn() && links_.Repaint)
        links_.Repaint();
    if (acted) command_ = 0;
}

void TForm7::BitBtn1Click() {
    CommandInput in;
    in.Command = command_;
    in.GroupText = ComboBox1->currentText();
    in.Filter = RadioGroup1->checkedId();
    in.Spin = SpinEdit1->value();
    in.Edit = Edit1->text();
    in.Elements = RadioGroup2->checkedId() == 1;
    RunCommand(store_, nb_, in, Hooks);
}

void TForm7::Button1Click() {
    if (Searching()) return;
    SelectUnlessSearching();
    if (DrawSelection) DrawSelection();
}

void TForm7::RadioGroup1Click() {
    const int item = RadioGroup1->checkedId();
    if (ModelFilter && SetModelFilter && ModelFilter() != item) SetModelFilter(item);
    SelectUnlessSearching();
}

void TForm7::Edit1MouseUp(Qt::KeyboardModifiers modifiers) {
    if (!(modifiers & Qt::ShiftModifier)) return;
    if (const auto turned = ComplementFraction(store_, nb_, Edit1->text())) Edit1->setText(*turned);
}

bool TForm7::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::MouseButtonRelease)
        Edit1MouseUp(static_cast<QMouseEvent*>(event)->modifiers());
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
    ApplyCaptions();
}

} // namespace kelta
