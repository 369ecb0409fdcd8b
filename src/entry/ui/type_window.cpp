/*
 * Offers seven panels of element types and turns the chosen panel and its radio buttons into a
 * type number kept in Tag. ShowFor resets the choices, limits the panels to those the requester
 * may use and blocks in a local event loop. Clicks arrive through eventFilter or a button group at
 * PanelClick, which marks the panel and recomputes Tag. Przydzieltypy hands Tag over, while
 * ZamknijForm10 puts the tool windows' list indexes back; both end in Close, whose hide makes
 * hideEvent quit the loop so that ShowFor can return.
 */
#include "entry/ui/type_window.h"

#include <QButtonGroup>
#include <QEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/ui/captions.h"
#include "entry/entry_texts.h"

namespace kelta {

namespace {

QLabel* Text(QWidget* parent, const char* text, int pixels, bool bold) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

// Button ids count from 0 in list order and Choice relies on them, so reordering the items changes
// what is chosen. Cells fill row by row from column 1: with row 1 and 4 columns, id 5 lands in row
// 2, column 2. checked must be an existing id, since button() gives null for any other.
QButtonGroup* Choices(QWidget* parent, QGridLayout* grid, int row, std::initializer_list<const char*> items,
                      int checked, int columns = 1) {
    auto* group = new QButtonGroup(parent);
    int k = 0;
    for (const char* item : items) {
        auto* b = new QRadioButton(QString::fromUtf8(item), parent);
        group->addButton(b, k);
        grid->addWidget(b, row + k / columns, 1 + k % columns);
        ++k;
    }
    group->button(checked)->setChecked(true);
    return group;
}

} // namespace

TForm10::TForm10(ModelStore& store, Uses<ModelFileControls, UndoControls> nb, QWidget* host)
    : QFrame(host), store_(store), nb_(nb) {
    setObjectName(QStringLiteral("Form10"));
    MarkAsWindow(this);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::gray);
    setPalette(p);
    resize(440, 601);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(2);
    caption_ = Text(this, "", 13, true);
    column->addWidget(caption_);

    // The panels in their order on the window; their texts exist in Polish only.
    struct Design {
        int panel;
        const char* big;
        const char* line1;
        const char* line2;
    };
    const Design designs[] = {
        {1, "BRAK", "Usuwa typ elementu dla wskazanych obiektów", "oraz usuwa  związane z nim parametry"},
        {2, "TRUSS", "Element kratownicowy 3D", "Należy przydzielić materiał i przekrój"},
        {3, "BEAM", "Element belkowy, ramowy 3D", "Należy przydzielić materiał, przekrój i bezwładność"},
        {4, "PSN, PSO", "Element płaski membranowy", "Należy przydzielić materiał i grubość"},
        {5, "SHELL", "Element płaski płytowo - tarczowy", "Należy przydzielić materiał i grubość"},
        {7, "BODY", "Element bryłowy 3-D", "Należy przydzielić materiał"},
        {6, "S", "", ""},
    };
    for (const Design& d : designs) {
        auto* panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(d.panel));
        panel->setAutoFillBackground(true);
        auto* grid = new QGridLayout(panel);
        grid->setContentsMargins(4, 2, 4, 2);
        grid->addWidget(Text(panel, d.big, 16, true), 0, 0);
        if (*d.line1) grid->addWidget(Text(panel, d.line1, 10, false), 0, 1, 1, 4);
        if (*d.line2) grid->addWidget(Text(panel, d.line2, 10, false), 1, 1, 1, 4);
        if (d.panel == 4) {
            RadioGroup1 = Choices(panel, grid, 2, {"Płaski Stan Naprężenia", "Płaski Stan Odkształcenia"}, 0);
            RadioGroup2 = Choices(panel, grid, 4, {"Trójkątne", "Czterowęzłowe"}, 1);
        } else if (d.panel == 5) {
            RadioGroup4 = Choices(panel, grid, 2, {"Trójkątne", "Czterowęzłowe"}, 1);
        } else if (d.panel == 7) {
            RadioGroup3 = Choices(panel, grid, 2, {"Czterościan", "Sześciościan"}, 1);
            for (QAbstractButton* b : RadioGroup3->buttons())
                b->setEnabled(false);
        } else if (d.panel == 6) {
            RadioGroup6 = Choices(panel, grid, 1,
                                  {"PSN_4wP", "PSO_4wP", "PLYT_4wP", "POWL_4wP", "BRYL_8wC", "MZLA3D", "MPASM",
                                   "SPRING", "BRZEG", "TARCIE", "CONTACT", "PSN_4wPO"},
                                  0, 4);
        }
        // A click anywhere on the panel chooses it.
        panel->installEventFilter(this);
        // Labels and radio buttons get their own presses, so they need the filter too. The loop
        // reaches just the children that exist by now, hence its place after they are made.
        for (QWidget* child : panel->findChildren<QWidget*>())
            child->installEventFilter(this);
        // Indexed by the design's number, not by the place on the window, where 7 stands above 6.
        Panel[size_t(d.panel)] = panel;
        column->addWidget(panel);
    }
    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    column->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Przydzieltypy(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { ZamknijForm10(); });
    // The press has already reached PanelClick through the event filter, but with the old radio
    // state. idClicked comes after the button has changed, so this second call brings Tag in line
    // with it.
    for (QButtonGroup* g : {RadioGroup1, RadioGroup2, RadioGroup4, RadioGroup6})
        connect(g, &QButtonGroup::idClicked, this, [this, g] {
            PanelClick(g == RadioGroup6 ? 6 : g == RadioGroup4 ? 5 : 4);
        });
    hide();
    Captions();
}

// Lines keep panels 1, 2, 3 and 6, surfaces keep 1, 4, 5 and 6, and other requesters keep all
// seven. Entry 0 is padding, so that panel numbers serve as indexes.
std::array<bool, 8> TForm10::PanelsFor(TypeRequester requester) {
    std::array<bool, 8> on{};
    on.fill(true);
    if (requester == TypeRequester::Lines) on[4] = on[5] = on[7] = false;
    if (requester == TypeRequester::Surfaces) on[2] = on[3] = on[7] = false;
    return on;
}

void TForm10::Captions() {
    caption_->setText(Tr(store_, "Przydziel typ elementów...", "Attach type of element..."));
    BitBtn1->setText(Tr(store_, "&Przydziel", "&Attach"));
    BitBtn2->setText(Tr(store_, "&Zamknij", "&Close"));
}

// Reads the choice back from the widgets: the panel from the property that PanelClick sets, the
// rest from the checked ids.
PanelChoice TForm10::Choice() const {
    PanelChoice c;
    for (int k = 1; k <= 7; ++k)
        if (Panel[size_t(k)]->property("chosen").toBool()) c.Panel = k;
    c.PlaneStrain = RadioGroup1->checkedId() == 1;
    c.FourNodes = (c.Panel == 5 ? RadioGroup4 : RadioGroup2)->checkedId() == 1;
    c.Special = RadioGroup6->checkedId();
    return c;
}

// A number outside 1..7 or a disabled panel is ignored, and the earlier choice and Tag stay.
void TForm10::PanelClick(int panel) {
    if (panel < 1 || panel > 7 || !Panel[size_t(panel)]->isEnabled()) return;
    const DrawingColours& c = store_.Appearance.Colours;
    for (int k = 1; k <= 7; ++k) {
        QFrame* f = Panel[size_t(k)];
        f->setProperty("chosen", k == panel);
        QPalette p = f->palette();
        p.setColor(QPalette::Window, QColor::fromRgb(k == panel ? c[ColourSlot::Panel] : c[ColourSlot::Background]));
        f->setPalette(p);
        f->setFrameShape(k == panel ? QFrame::Box : QFrame::NoFrame);
    }
    // Must follow the loop, because Choice finds the panel by the property set there.
    Tag = PanelType(Choice());
}

bool TForm10::ShowFor(TypeRequester requester, const std::array<bool, 8>& enabledPanels) {
    Requester = requester;
    handed_ = false;
    Captions();
    // The defaults and the enabled states must be in place before PanelClick(1), which computes
    // Tag from the radio buttons and skips a disabled panel.
    RadioGroup1->button(0)->setChecked(true);
    RadioGroup2->button(1)->setChecked(true);
    RadioGroup3->button(1)->setChecked(true);
    RadioGroup4->button(1)->setChecked(true);
    RadioGroup6->button(0)->setChecked(true);
    for (int k = 1; k <= 7; ++k)
        Panel[size_t(k)]->setEnabled(enabledPanels[size_t(k)]);
    PanelClick(1);
    for (int r = 1; r <= 4; ++r)
        remembered_[size_t(r)] = ListIndex ? ListIndex(TypeRequester(r)) : 0;
    if (EnableOthers) EnableOthers(false);
    // The top is held at 0 so that the caption stays in view in a low host: 500 against a height
    // of 601 gives -50, hence 0.
    if (parentWidget()) move((parentWidget()->width() - width()) / 2, std::max(0, (parentWidget()->height() - height()) / 2));
    show();
    raise();
    setFocus();
    // The requester waits here until the window hides, whoever hides it.
    QEventLoop wait;
    // Set just while the loop runs: wait lives in this stack frame, so a later hide must find
    // null.
    waiting_ = &wait;
    wait.exec();
    waiting_ = nullptr;
    return handed_;
}

// The hide only asks the loop to quit. ShowFor resumes once the running handler has returned, so
// the steps below and the rest of the caller still come first.
void TForm10::Close() {
    hide();
    for (int k = 1; k <= 7; ++k)
        Panel[size_t(k)]->setEnabled(true);
    if (EnableOthers) EnableOthers(true);
}

// For the command window the type is written into the model here; handed_ may be set after Close
// because ShowFor has not resumed yet. For a tool window ChooseType decides: when it returns
// false, the window closes all the same and ShowFor returns false.
void TForm10::Przydzieltypy() {
    const int t = Tag;
    if (Requester == TypeRequester::CommandWindow) {
        const CommandScope scope = CommandScopeNow ? CommandScopeNow() : CommandScope{};
        Close();
        AssignElementType(store_, nb_, scope, t);
        handed_ = true;
        if (Assigned) Assigned();
        return;
    }
    if (ChooseType) handed_ = ChooseType(Requester, t);
    Close();
}

void TForm10::ZamknijForm10() {
    Tag = 0;
    for (int r = 1; r <= 4; ++r)
        if (SetListIndex) SetListIndex(TypeRequester(r), remembered_[size_t(r)]);
    Close();
}

void TForm10::hideEvent(QHideEvent* e) {
    QFrame::hideEvent(e);
    if (waiting_) waiting_->quit();
}

void TForm10::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        ZamknijForm10();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Przydzieltypy();
        return;
    }
    QFrame::keyPressEvent(e);
}

bool TForm10::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        for (int k = 1; k <= 7; ++k) {
            QFrame* p = Panel[size_t(k)];
            if (p && (watched == p || p->isAncestorOf(qobject_cast<QWidget*>(watched)))) PanelClick(k);
        }
    // The press is not consumed, so a radio button still receives it and can change its state.
    return QFrame::eventFilter(watched, event);
}

} // namespace kelta
