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
#include "entry/command_setups.h"
#include "entry/line_division.h"

namespace kelta {

namespace {

QString T(const ModelStore& s, const char* polish, const char* english) {
    return QString::fromUtf8(s.Language == 1 ? english : polish);
}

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
        if (command_ == DivisionSizeCommand) {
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
    return command_ == FindObjectCommand || command_ == FindItemCommand;
}

void TForm7::SelectUnlessSearching() {
    if (Searching() || store_.MouseMode == Select) return;
    if (SelectMode)
        SelectMode();
    else if (links_.SetMode)
        links_.SetMode(Select);
}

void TForm7::SetUp(const CommandWindowSetup& c) {
    if (command_ == c.Command && IsOpen() && !c.Reopens) return;
    if (links_.CollapseOthers) links_.CollapseOthers();
    command_ = c.Command;
    mode_ = (c.Command == FindObjectCommand || c.Command == FindItemCommand) ? store_.MouseMode : uint8_t(Select);
    BitBtn1->setText(c.ButtonCaption);
    BitBtn1->setEnabled(c.ButtonEnabled);
    QString letters;
    for (const QString& l : c.Strip)
        letters += (l.isEmpty() ? QStringLiteral("·") : l) + QLatin1Char(' ');
    SetLetters(letters);
    Label6->setVisible(c.ShowSpin);
    SpinEdit1->setVisible(c.ShowSpin);
    Label7->setVisible(c.ShowEdit);
    Edit1->setVisible(c.ShowEdit);
    Label6->setText(c.SpinCaption);
    Label7->setText(c.EditCaption);
    SpinEdit1->setToolTip(c.ShowSpin ? c.Hint : QString());
    Edit1->setToolTip(c.ShowEdit ? c.Hint : QString());
    if (c.SpinMinimum >= 0 && c.SpinMaximum > 0) SpinEdit1->setRange(c.SpinMinimum, c.SpinMaximum);
    if (c.SpinValue >= 0) SpinEdit1->setValue(c.SpinValue);
    if (!c.EditText.isEmpty()) Edit1->setText(c.EditText);
    RadioGroup1Box->setVisible(!c.NodeChoice);
    RadioGroup2Box->setVisible(c.NodeChoice);
    SetWidenSteps(c.Width / 10);
    if (c.Command == DivisionCountCommand || c.Command == DivisionSizeCommand || c.Command == SplitCommand ||
        c.Command == PartsCommand) {
        if (SetModelFilter) SetModelFilter(2);
    }
    if (!IsOpen()) Panel3Click();
    raise();
}

void TForm7::Prepare() {
    if (ModelFilter) {
        const QSignalBlocker block(RadioGroup1);
        if (QAbstractButton* b = RadioGroup1->button(ModelFilter())) b->setChecked(true);
    }
    if (command_ == DivisionCountCommand || command_ == DivisionSizeCommand) {
        if (DivisionMarks) DivisionMarks(true);
        if (DrawSelection) DrawSelection();
    }
    if (command_ == FlipCommand) {
        if (DrawSelection) DrawSelection();
        if (Orientation) Orientation();
    }
}

void TForm7::AfterClose(bool acted) {
    if (acted && (command_ == DivisionCountCommand || command_ == DivisionSizeCommand) && DivisionMarksOn &&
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
    return T(store_, "Odsuń tackę - pozostajesz nadal w oknie", "Move away panel - you don't leave the window");
}

void TForm7::FormActivate() {
    ToolWindow::FormActivate();
    static const char* itemsPl[] = {"All", "Punkty", "Linie", "Powierzchnie", "Bryły"};
    static const char* itemsEn[] = {"All", "Points", "Lines", "Surfaces", "Bodies"};
    for (int k = 0; k < 5; ++k)
        RadioGroup1->button(k)->setText(T(store_, itemsPl[k], itemsEn[k]));
    RadioGroup2->button(0)->setText(T(store_, "Węzły", "Nodes"));
    RadioGroup2->button(1)->setText(T(store_, "Elementy", "Elements"));
    for (QGroupBox* box : {static_cast<QGroupBox*>(RadioGroup1Box), static_cast<QGroupBox*>(RadioGroup2Box)}) {
        box->setTitle(T(store_, "TYP OBIEKTU", "TYPE OF OBJECT"));
        box->setToolTip(T(store_, "Wybierz typy obiektów do transformacji", "Choose types of objects to transformation"));
    }
    Label3->setText(T(store_, "GRUPA", "GROUP"));
    ComboBox1->setToolTip(T(store_, "Wybierz lub nadaj nazwę grupy", "Choose or create name of group"));
    Edit1->setToolTip(T(store_, "Podaj współczynnik podziału. Kliknij z SHIFT aby zmienić współczynnik",
                        "Write dividing coefficient. Click with SHIFT to change coefficient"));
    Button1->setToolTip(T(store_, "Pokaż zaznaczenie", "View selected"));
}

} // namespace kelta
