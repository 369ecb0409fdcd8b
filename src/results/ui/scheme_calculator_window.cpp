/*
 * Builds the dialog that computes new result schemes from the loaded ones, with four pages: sum,
 * extremes, combination and envelope. Opening a page rebuilds its lists with one row per scheme
 * and carries over the ticks and factors still held in the widgets. A run button copies the page
 * into an input structure, calls the calculator and passes the outcome to Report, which returns
 * true only if schemes were appended. Then the hooks are told and the dialog closes; otherwise it
 * stays open with the input intact. In the scheme lists and editors, row r belongs to scheme r +
 * 1.
 */
#include "results/ui/scheme_calculator_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/binary_results.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/ui/captions.h"
#include "results/scheme_calculator.h"
#include "results/scheme_switch.h"

namespace kelta {

namespace {

// Shared by the check lists, the value editors and the exclusion grids. Rows of neighbouring lists
// line up only because they all use this height.
constexpr int RowHeight = 20;
// Ticks of rows beyond this count are not carried over when a list is rebuilt.
constexpr int RememberedRows = 256;
// A text and not a number: it is put into the value cell as typed input would be.
const QString DefaultFactor = QStringLiteral("1,00");

// Captions and hints of the pages, by object name.
struct PageText {
    const char* Name;
    const char* Pl;
    const char* En;
    // True makes the text a tooltip; otherwise it becomes the widget's caption.
    bool Hint = false;
};
// Recaption finds the widgets by these object names, so renaming an object without its row here
// leaves it without a translated text.
const PageText PageTexts[] = {
    {"TabSheet1", "Superpozycja schematów", "Sum of schemes"},
    {"TabSheet2", "Wartości ekstremalne", "Extreme values"},
    {"TabSheet3", "Kombinacje obciążeń", "Loads combination"},
    {"TabSheet4", "Obwiednia", "Envelope"},
    {"Edit4", "Nadaj nazwę temu schematowi", "Name of scheme", true},
    {"Edit5", "Nadaj nazwę temu schematowi", "Name of scheme", true},
    {"Edit6", "Nadaj nazwę temu schematowi", "Name of scheme", true},
    {"Label13", "Schemat", "Scheme"},
    {"Label1", "Schemat", "Scheme"},
    {"Label6", " Fix", " Fix"},
    {"Label11", "Fix", "Fix"},
    {"Label4", "Zaznacz", "Zaznacz"},
    {"Label7", "Wykluczające się", "Exlusive schemes"},
    {"Label10", "Wykluczające się", "Exlusive schemes"},
    {"ValueListEditor1", "Wsp. obliczeniowy", "Load calculation factor", true},
    {"ValueListEditor5", "Wsp. jednoczesności obciążeń", "Load coincidence factor", true},
    {"ValueListEditor3", "Wsp. obliczeniowy", "Load calculation factor", true},
    {"ValueListEditor4", "Wsp. obliczeniowy", "Load calculation factor", true},
    {"SpeedButton1", "Wyczyść tablicę wykluczeń", "Clear exclusive table", true},
    {"SpeedButton2", "Wyczyść tablicę wykluczeń", "Clear exclusive table", true},
    {"BitBtn1", "&Wybierz wszystkie", "Select &ALL"},
    {"BitBtn3", "&Wybierz wszystkie", "Select &ALL"},
    {"BitBtn7", "&Wybierz wszystkie", "Select &ALL"},
    {"BitBtn11", "&Wybierz wszystkie", "Select &ALL"},
    {"BitBtn2", "O&dznacz wszystkie", "&Deselect ALL"},
    {"BitBtn5", "O&dznacz wszystkie", "&Deselect ALL"},
    {"BitBtn6", "O&dznacz wszystkie", "&Deselect ALL"},
    {"BitBtn10", "O&dznacz wszystkie", "&Unselect ALL"},
    {"BitBtn4", "&Oblicz", "&RUN"},
    {"BitBtn8", "&Oblicz", "&RUN"},
    {"BitBtn9", "&Oblicz", "&RUN"},
    {"BitBtn12", "&Oblicz", "&RUN"},
    {"RadioGroup1", "Oblicz", "Value"},
    {"RadioGroup2", "Oblicz", "Value"},
    {"RadioGroup3", "Siły wewnętrzne", "Internal forces"},
    {"RadioGroup4", "Siły wewnętrzne", "Internal forces"},
    {"RadioGroup6", "Siły wewnętrzne", "Internal forces"},
    {"RadioGroup5", "Stan Graniczny", "State Limit of"},
    {"LabelRule", "EN 1990: 6.10a/6.10b, ψ0 z tablicy A1.1", "EN 1990: 6.10a/6.10b, ψ0 from Table A1.1"},
    {"HelpBtn", "&Help", "&Help"},
};

// Components count from 1 and items from 0, so the run buttons add 1 to the selected index. With
// withAll the list goes on to AllComponents, whose item has the index AllComponents - 1.
QStringList ComponentItems(bool withAll) {
    QStringList items;
    for (int k = 1; k <= (withAll ? AllComponents : ResultComponentCount); ++k)
        items << ComponentName(k);
    return items;
}

// Its own scroll bars are off because FillList makes the list as tall as its rows; the surrounding
// ScrollBox scrolls all columns together.
QListWidget* CheckList(const char* name, QWidget* parent) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setUniformItemSizes(true);
    l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return l;
}

// A value-list editor: a key column and an editable value column, one title row.
QTableWidget* ValueList(const char* name, QWidget* parent) {
    auto* t = new QTableWidget(0, 2, parent);
    t->setObjectName(QString::fromLatin1(name));
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(RowHeight);
    // The header is as high as the title labels in ScrollBox, 24 pixels, so that the first rows of
    // lists and editors stand level.
    t->horizontalHeader()->setFixedHeight(RowHeight + 4);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both columns always in view, the value column taking the room left:
    // a scroll bar would cover the last row and move the values away from
    // the schemes they stand beside.
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    t->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    return t;
}

// The exclusion grid: 10 columns by 32 rows of 20-pixel cells, no titles.
QTableWidget* ExclusionTable(const char* name, QWidget* parent) {
    auto* t = new QTableWidget(32, 10, parent);
    t->setObjectName(QString::fromLatin1(name));
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->horizontalHeader()->setDefaultSectionSize(RowHeight);
    t->verticalHeader()->setDefaultSectionSize(RowHeight);
    // Ten columns take 200 pixels; the fixed width of 222 leaves 22 beyond them.
    t->setFixedWidth(10 * RowHeight + 22);
    return t;
}

QPushButton* Button(const char* name, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel* NumberLabel(const char* name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setPixelSize(27);
    l->setFont(f);
    return l;
}

QCheckBox* Central(const char* name, QWidget* parent) {
    auto* c = new QCheckBox(QStringLiteral("CENTRAL"), parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEnabled(false);
    return c;
}

// The ticks of a list by row, to keep across a rebuild.
std::vector<Qt::CheckState> Ticks(const QListWidget* l) {
    // Must be read before FillList clears the list, or the user's ticks are lost.
    std::vector<Qt::CheckState> t;
    for (int i = 0; i < l->count() && i < RememberedRows; ++i)
        t.push_back(l->item(i)->checkState());
    return t;
}

// Unlike Ticks this has no row limit, as it feeds the calculation. Entry i stands for scheme i +
// 1, and only a full tick counts.
std::vector<uint8_t> Ticked(const QListWidget* l) {
    std::vector<uint8_t> t;
    for (int i = 0; i < l->count(); ++i)
        t.push_back(l->item(i)->checkState() == Qt::Checked);
    return t;
}

// The list rebuilt with one checkable row per text; rows beyond those
// remembered are unticked.
void FillList(QListWidget* l, const QStringList& texts, const std::vector<Qt::CheckState>& kept) {
    // Filling would otherwise emit itemChanged for rows being set up, and the handlers would copy
    // ticks to the neighbouring list or show the message about schemes without a category. Only
    // the widget's own signals are blocked; its model still informs the view.
    const QSignalBlocker quiet(l);
    l->clear();
    for (int i = 0; i < texts.size(); ++i) {
        // Constructing the item with the list as parent appends it, so no addItem call is needed.
        auto* item = new QListWidgetItem(texts[i], l);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(size_t(i) < kept.size() ? kept[size_t(i)] : Qt::Unchecked);
        // Rows of the editors' height, so that each row stands beside its
        // factors and type whatever the list's font. A new item has no size
        // of its own (-1 × -1): a height with such a width is no size at
        // all, and the list would take its font's height instead.
        item->setSizeHint(QSize(l->fontMetrics().horizontalAdvance(texts[i]) + 32, RowHeight));
    }
    // All rows are visible at once: five schemes give 100 pixels plus the frame.
    l->setFixedHeight(2 * l->frameWidth() + RowHeight * int(texts.size()));
    // Every name whole, beside its check box.
    int widest = 0;
    for (const QString& t : texts)
        widest = std::max(widest, l->fontMetrics().horizontalAdvance(t));
    // The 32 pixels leave room for the check box, as in the size hint above.
    l->setMinimumWidth(widest + 32 + 2 * l->frameWidth());
}

// Rows whose state changes emit itemChanged, so a caller that does not want the connected handler
// to run must block the list's signals first.
void SetTicks(QListWidget* l, bool on) {
    for (int i = 0; i < l->count(); ++i)
        l->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// A cell without an item yields an empty string, so the index in the result stays the row number.
QStringList Values(const QTableWidget* t) {
    QStringList v;
    for (int r = 0; r < t->rowCount(); ++r)
        v << (t->item(r, 1) ? t->item(r, 1)->text() : QString());
    return v;
}

// The editor rebuilt with a row per key; values beyond those given are the
// default factor.
void FillEditor(QTableWidget* t, const QStringList& keys, const QStringList& values,
                bool keysEditable = false) {
    // Keeps the rebuild from reaching ValueListEditor4StringsChange, which is meant for the user's
    // edits and would copy half-filled rows to the combination page.
    const QSignalBlocker quiet(t);
    t->setRowCount(0);
    t->setRowCount(int(keys.size()));
    for (int r = 0; r < keys.size(); ++r) {
        auto* key = new QTableWidgetItem(keys[r]);
        if (!keysEditable) key->setFlags(key->flags() & ~Qt::ItemIsEditable);
        t->setItem(r, 0, key);
        // A scheme added since the last opening has no value yet. With values 1,35 and 1,50 and
        // three keys, the third row gets 1,00.
        t->setItem(r, 1, new QTableWidgetItem(r < values.size() ? values[r] : DefaultFactor));
    }
    // Every row in view, so that an edit never scrolls the rows away from
    // the scheme list beside them; wide enough for the longest value.
    t->setFixedHeight(RowHeight + 4 + RowHeight * int(keys.size()) + 2 * t->frameWidth());
    int widest = t->fontMetrics().horizontalAdvance(
        t->horizontalHeaderItem(1) ? t->horizontalHeaderItem(1)->text() : QString());
    for (int r = 0; r < t->rowCount(); ++r)
        widest = std::max(widest, t->fontMetrics().horizontalAdvance(t->item(r, 1)->text()));
    // Done explicitly so that columnWidth(0), read on the next line, already fits the new keys.
    t->resizeColumnToContents(0);
    t->setMinimumWidth(t->columnWidth(0) + widest + 16 + 2 * t->frameWidth());
}

// Cells never typed in have no item and keep the grid's default value. The bounds hold the reading
// to the 32 by 10 cells of ExclusionTable.
ExclusionGrid GridOf(const QTableWidget* t) {
    ExclusionGrid g;
    for (int r = 0; r < 32 && r < t->rowCount(); ++r)
        for (int c = 0; c < 10 && c < t->columnCount(); ++c)
            if (const QTableWidgetItem* item = t->item(r, c)) g[size_t(r)][size_t(c)] = item->text();
    return g;
}

// A scroll box that scrolls its rows up and down only: it is never
// narrower than the lists in it, so that no name, factor or type is cut at
// its right edge and no scroll bar lies over its last row. The lists widen
// as they are filled; the box follows.
class RowsBox : public QScrollArea {
  public:
    using QScrollArea::QScrollArea;
    // setWidget hands the inner widget over to the scroll area. The event filter is what tells the
    // box that the lists inside have changed their width.
    void Hold(QWidget* inner) {
        setWidget(inner);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        inner->installEventFilter(this);
    }
    // The width of the vertical scroll bar is reserved even while it is hidden, so its appearance
    // cuts nothing off. An inner width of 300 with a frame of 1 and a bar of 16 gives 318.
    QSize minimumSizeHint() const override {
        const QSize base = QScrollArea::minimumSizeHint();
        // Before Hold there is no inner widget to measure.
        if (!widget()) return base;
        return {widget()->minimumSizeHint().width() + 2 * frameWidth() +
                    style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this),
                base.height()};
    }

  protected:
    // Qt sends LayoutRequest to the inner widget when the size needs of its children change;
    // updateGeometry then makes the outer layout ask for minimumSizeHint again. The event is
    // passed on because QScrollArea watches its widget through this same filter.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

// The lists of a page side by side in one scroll box, so their rows line
// up: a check list under a title row, an editor with its own.
QScrollArea* ScrollBox(QWidget* parent, const std::vector<std::pair<QLabel*, QWidget*>>& columns) {
    auto* area = new RowsBox(parent);
    auto* inner = new QWidget(area);
    auto* row = new QHBoxLayout(inner);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    for (const auto& [title, widget] : columns) {
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        if (title) {
            // The same height as the header of a value editor, so a titled check list starts its
            // rows level with an untitled editor.
            title->setFixedHeight(RowHeight + 4);
            column->addWidget(title);
        }
        column->addWidget(widget);
        // Holds a short column at the top; without it spare height could shift its rows against
        // the others.
        column->addStretch();
        // Check lists take three times the spare width of an editor. They are recognised by their
        // object name, so the name must be set before the widget is passed in.
        row->addLayout(column, widget->objectName().startsWith(QLatin1String("CheckListBox")) ? 3 : 1);
    }
    area->Hold(inner);
    return area;
}

} // namespace

// --- the radio groups ------------------------------------------------------------

RadioGroupBox::RadioGroupBox(const char* name, int columns, QWidget* parent)
    : QGroupBox(parent), group_(new QButtonGroup(this)), columns_(std::max(columns, 1)) {
    setObjectName(QString::fromLatin1(name));
    // SetItems casts layout() to this grid type, so no other layout may be installed. The
    // constructor also keeps columns_ at 1 or more, which the division in SetItems relies on.
    new QGridLayout(this);
    // idClicked follows clicks and not setChecked, so SetItemIndex can mirror a choice into
    // another group without setting off its handler.
    connect(group_, &QButtonGroup::idClicked, this, [this] {
        if (Clicked) Clicked();
    });
}

// Replaces the buttons but keeps the selected index, so the items can be rebuilt in another
// language without losing the user's choice. If the old index no longer exists, or nothing was
// selected, the first item is taken.
void RadioGroupBox::SetItems(const QStringList& items) {
    const int kept = ItemIndex();
    auto* grid = static_cast<QGridLayout*>(layout());
    // A copy of the list, since removeButton changes the group while the loop runs.
    const QList<QAbstractButton*> old = group_->buttons();
    for (QAbstractButton* b : old) {
        group_->removeButton(b);
        delete b;
    }
    // Rounds up, then the items fill column by column: 18 items in 6 columns give (18 + 5) / 6 = 3
    // rows, and item 4 lands in row 1, column 1, both counted from 0.
    const int rows = (int(items.size()) + columns_ - 1) / columns_;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        group_->addButton(b, i);
        grid->addWidget(b, i % std::max(rows, 1), i / std::max(rows, 1));
    }
    SetItemIndex(kept >= 0 && kept < items.size() ? kept : 0);
}

// Is -1 when nothing is selected; that is why the run buttons clamp it to 0 where they derive a
// mode or a component.
int RadioGroupBox::ItemIndex() const {
    return group_->checkedId();
}

// An index without a button is ignored and the selection stays.
void RadioGroupBox::SetItemIndex(int index) {
    if (QAbstractButton* b = group_->button(index)) b->setChecked(true);
}

// --- the window ----------------------------------------------------------------------

TOblicz::TOblicz(ModelStore& store, ResultsFile& file, ResultViewState& state, Services links,
                 QWidget* parent)
    : QDialog(parent), store_(store), file_(file), state_(state), links_(links) {
    setObjectName(QStringLiteral("Oblicz"));
    MarkAsWindow(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Obliczenia..."));
    resize(523, 435);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    OKBtn = Button("OKBtn", this);
    HelpBtn = Button("HelpBtn", this);
    auto* strip = new QHBoxLayout;
    strip->addStretch();
    strip->addWidget(OKBtn);
    strip->addWidget(HelpBtn);
    auto* main = new QVBoxLayout(this);
    main->addWidget(PageControl1, 1);
    main->addLayout(strip);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    // The pages come before Recaption, which uses widgets of several of them without testing for
    // null. It also gives RadioGroup5 its items.
    BuildSuperpositionPage();
    BuildExtremesPage();
    BuildCombinationPage();
    BuildEnvelopePage();
    Recaption(true);
}

// Lays out the tick list and the two factor columns in one scroll box, so a scheme's name, γ and Ψ
// share a row. The rows themselves are filled when the page is opened.
void TOblicz::BuildSuperpositionPage() {
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addWidget(TabSheet1);
    Label2 = NumberLabel("Label2", TabSheet1);
    Edit4 = new QLineEdit(TabSheet1);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Label13 = new QLabel(TabSheet1);
    Label13->setObjectName(QStringLiteral("Label13"));
    {
        // The larger font does not change the row height, which FillList sets through the size
        // hints; it only widens the list.
        QFont f(QStringLiteral("Tahoma"));
        f.setPixelSize(16);
        f.setUnderline(true);
        CheckListBox7 = CheckList("CheckListBox7", TabSheet1);
        CheckListBox7->setFont(f);
    }
    ValueListEditor1 = ValueList("ValueListEditor1", TabSheet1);
    ValueListEditor5 = ValueList("ValueListEditor5", TabSheet1);
    // These titles are symbols and the same in both languages, so Recaption leaves them alone.
    ValueListEditor1->setHorizontalHeaderLabels({QStringLiteral("*"), QStringLiteral("γ")});
    ValueListEditor5->setHorizontalHeaderLabels({QStringLiteral("*"), QStringLiteral("Ψ")});
    BitBtn1 = Button("BitBtn1", TabSheet1);
    BitBtn2 = Button("BitBtn2", TabSheet1);
    BitBtn4 = Button("BitBtn4", TabSheet1);
    auto* grid = new QGridLayout(TabSheet1);
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(Edit4, 0, 1);
    grid->addWidget(
        ScrollBox(TabSheet1,
                  {{Label13, CheckListBox7}, {nullptr, ValueListEditor1}, {nullptr, ValueListEditor5}}),
        1, 0, 1, 2);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn4})
        side->addWidget(b);
    side->addStretch();
    grid->addLayout(side, 1, 2);
    grid->setColumnStretch(1, 1);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { ObliczBitBtn4Click(); });
}

// Here the scheme names are the keys of the factor editor on the left, and the tick list beside it
// carries only the numbers.
void TOblicz::BuildExtremesPage() {
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addWidget(TabSheet2);
    Label3 = NumberLabel("Label3", TabSheet2);
    Edit5 = new QLineEdit(TabSheet2);
    Edit5->setObjectName(QStringLiteral("Edit5"));
    ValueListEditor2 = ValueList("ValueListEditor2", TabSheet2);
    Label4 = new QLabel(TabSheet2);
    Label4->setObjectName(QStringLiteral("Label4"));
    CheckListBox2 = CheckList("CheckListBox2", TabSheet2);
    RadioGroup1 = new RadioGroupBox("RadioGroup1", 1, TabSheet2);
    RadioGroup4 = new RadioGroupBox("RadioGroup4", 6, TabSheet2);
    RadioGroup1->SetItems(
        {QStringLiteral("MAX"), QStringLiteral("MIN"), QStringLiteral("Abs MAX"), QStringLiteral("Abs MIN")});
    RadioGroup4->SetItems(ComponentItems(false));
    BitBtn3 = Button("BitBtn3", TabSheet2);
    BitBtn5 = Button("BitBtn5", TabSheet2);
    BitBtn8 = Button("BitBtn8", TabSheet2);
    CheckBox3 = Central("CheckBox3", TabSheet2);
    auto* grid = new QGridLayout(TabSheet2);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(Edit5, 0, 1);
    grid->addWidget(ScrollBox(TabSheet2, {{nullptr, ValueListEditor2}, {Label4, CheckListBox2}}), 1, 0, 1, 2);
    auto* side = new QVBoxLayout;
    side->addWidget(RadioGroup1);
    // The type of the list is spelled out because it mixes buttons and a check box, from which the
    // compiler cannot deduce a common pointer type.
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn3, BitBtn5, BitBtn8, CheckBox3})
        side->addWidget(w);
    side->addStretch();
    grid->addLayout(side, 1, 2);
    grid->addWidget(RadioGroup4, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(BitBtn8, &QPushButton::clicked, this, [this] { ObliczBitBtn8Click(); });
}

void TOblicz::BuildCombinationPage() {
    TabSheet3 = new QWidget(PageControl1);
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addWidget(TabSheet3);
    Label5 = NumberLabel("Label5", TabSheet3);
    Edit6 = new QLineEdit(TabSheet3);
    Edit6->setObjectName(QStringLiteral("Edit6"));
    Label1 = new QLabel(TabSheet3);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label6 = new QLabel(TabSheet3);
    Label6->setObjectName(QStringLiteral("Label6"));
    CheckListBox1 = CheckList("CheckListBox1", TabSheet3);
    CheckListBox3 = CheckList("CheckListBox3", TabSheet3);
    ValueListEditor3 = ValueList("ValueListEditor3", TabSheet3);
    StringGrid2 = ExclusionTable("StringGrid2", TabSheet3);
    Label7 = new QLabel(TabSheet3);
    Label7->setObjectName(QStringLiteral("Label7"));
    SpeedButton2 = new QToolButton(TabSheet3);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("C"));
    BitBtn7 = Button("BitBtn7", TabSheet3);
    BitBtn6 = Button("BitBtn6", TabSheet3);
    BitBtn12 = Button("BitBtn12", TabSheet3);
    RadioGroup2 = new RadioGroupBox("RadioGroup2", 1, TabSheet3);
    RadioGroup3 = new RadioGroupBox("RadioGroup3", 7, TabSheet3);
    RadioGroup2->SetItems({QStringLiteral("MAX +"), QStringLiteral("MAX --"), QStringLiteral("Abs MAX")});
    RadioGroup3->SetItems(ComponentItems(true));
    // The first choice is the last item, the one for all components. Later openings keep what the
    // user has selected.
    RadioGroup3->SetItemIndex(AllComponents - 1);
    CheckBox4 = Central("CheckBox4", TabSheet3);
    auto* grid = new QGridLayout(TabSheet3);
    grid->addWidget(Label5, 0, 0);
    grid->addWidget(Edit6, 0, 1);
    grid->addWidget(
        ScrollBox(TabSheet3, {{Label1, CheckListBox1}, {Label6, CheckListBox3}, {nullptr, ValueListEditor3}}),
        1, 0, 1, 2);
    auto* exclusions = new QVBoxLayout;
    auto* title = new QHBoxLayout;
    title->addWidget(Label7);
    title->addWidget(SpeedButton2);
    exclusions->addLayout(title);
    exclusions->addWidget(StringGrid2);
    grid->addLayout(exclusions, 1, 2);
    auto* side = new QVBoxLayout;
    side->addWidget(RadioGroup2);
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn7, BitBtn6, BitBtn12, CheckBox4})
        side->addWidget(w);
    side->addStretch();
    grid->addLayout(side, 1, 3);
    grid->addWidget(RadioGroup3, 2, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    connect(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    connect(BitBtn12, &QPushButton::clicked, this, [this] { BitBtn12Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    // Connected in one direction only: a change in the "Fix" list is copied to the scheme list,
    // while a tick in the scheme list leaves "Fix" as it is.
    connect(CheckListBox3, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { CheckListBox3ClickCheck(CheckListBox3->row(item)); });
}

void TOblicz::BuildEnvelopePage() {
    TabSheet4 = new QWidget(PageControl1);
    TabSheet4->setObjectName(QStringLiteral("TabSheet4"));
    PageControl1->addWidget(TabSheet4);
    Label9 = NumberLabel("Label9", TabSheet4);
    CheckListBox4 = CheckList("CheckListBox4", TabSheet4);
    CheckListBox5 = CheckList("CheckListBox5", TabSheet4);
    Label11 = new QLabel(TabSheet4);
    Label11->setObjectName(QStringLiteral("Label11"));
    // An empty title that only takes up the 24 pixels, so that the scheme rows start level with
    // those of the "Fix" list and the type column.
    auto* schemesTitle = new QLabel(TabSheet4);
    ValueListEditor4 = ValueList("ValueListEditor4", TabSheet4);
    StringGrid1 = ExclusionTable("StringGrid1", TabSheet4);
    Label10 = new QLabel(TabSheet4);
    Label10->setObjectName(QStringLiteral("Label10"));
    LabelRule = new QLabel(TabSheet4);
    LabelRule->setObjectName(QStringLiteral("LabelRule"));
    SpeedButton1 = new QToolButton(TabSheet4);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("C"));
    BitBtn11 = Button("BitBtn11", TabSheet4);
    BitBtn10 = Button("BitBtn10", TabSheet4);
    BitBtn9 = Button("BitBtn9", TabSheet4);
    RadioGroup6 = new RadioGroupBox("RadioGroup6", 6, TabSheet4);
    RadioGroup5 = new RadioGroupBox("RadioGroup5", 1, TabSheet4);
    RadioGroup6->SetItems(ComponentItems(false));
    CheckBox1 = Central("CheckBox1", TabSheet4);
    auto* grid = new QGridLayout(TabSheet4);
    grid->addWidget(Label9, 0, 0);
    grid->addWidget(LabelRule, 0, 1);
    grid->addWidget(
        ScrollBox(TabSheet4,
                  {{schemesTitle, CheckListBox4}, {Label11, CheckListBox5}, {nullptr, ValueListEditor4}}),
        1, 0, 1, 2);
    auto* exclusions = new QVBoxLayout;
    auto* title = new QHBoxLayout;
    title->addWidget(Label10);
    title->addWidget(SpeedButton1);
    exclusions->addLayout(title);
    exclusions->addWidget(StringGrid1);
    grid->addLayout(exclusions, 1, 2);
    auto* side = new QVBoxLayout;
    side->addWidget(RadioGroup5);
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn11, BitBtn10, BitBtn9, CheckBox1})
        side->addWidget(w);
    side->addStretch();
    grid->addLayout(side, 1, 3);
    grid->addWidget(RadioGroup6, 2, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    connect(BitBtn11, &QPushButton::clicked, this, [this] { BitBtn11Click(); });
    connect(BitBtn10, &QPushButton::clicked, this, [this] { BitBtn10Click(); });
    connect(BitBtn9, &QPushButton::clicked, this, [this] { BitBtn9Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    // itemChanged also follows changes made by code. CheckListBox4Click and the list rebuilds
    // therefore block signals, while BitBtn10 and BitBtn11 let them through.
    connect(CheckListBox4, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { CheckListBox4Click(CheckListBox4->row(item)); });
    connect(CheckListBox5, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { CheckListBox5ClickCheck(CheckListBox5->row(item)); });
    connect(ValueListEditor4, &QTableWidget::cellChanged, this,
            [this](int row) { ValueListEditor4StringsChange(row); });
    RadioGroup6->Clicked = [this] { RadioGroup6Click(); };
    // Both groups lead to the same handler; for a click in this one it merely sets the component
    // that is already mirrored.
    RadioGroup5->Clicked = [this] { RadioGroup6Click(); };
}

// Captions are renewed at each showing, so a language changed while the dialog was hidden takes
// effect.
void TOblicz::showEvent(QShowEvent* event) {
    Recaption(superpositionOpenedLast_);
    QDialog::showEvent(event);
}

// Writes the texts in the store's language. The argument affects only which letter of the English
// Close button is its shortcut.
void TOblicz::Recaption(bool superposition) {
    const int l = store_.Language;
    setWindowTitle(Tr(l, "Obliczenia...", "Calculations..."));
    for (const PageText& t : PageTexts)
        for (QWidget* w : findChildren<QWidget*>(QString::fromLatin1(t.Name))) {
            const QString text = Tr(l, t.Pl, t.En);
            if (t.Hint)
                w->setToolTip(text);
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                b->setText(text);
            else if (auto* label = qobject_cast<QLabel*>(w))
                label->setText(text);
            else if (auto* box = qobject_cast<QGroupBox*>(w))
                box->setTitle(text);
            else
                w->setWindowTitle(text);
        }
    // Comes after the loop because it copies the rule text that the loop has just translated.
    TabSheet4->setToolTip(LabelRule->text());
    OKBtn->setText(l == 1 ? (superposition ? QStringLiteral("&Close") : QStringLiteral("Clo&se"))
                          : QStringLiteral("&Zamknij"));
    ValueListEditor2->setHorizontalHeaderLabels({Tr(l, "Schemat", "Scheme"), Tr(l, "Mnożnik", "Factor")});
    for (QTableWidget* t : {ValueListEditor3, ValueListEditor4})
        t->setHorizontalHeaderLabels({QString(), Tr(l, "Typ", "Type")});
    // SetItems keeps the chosen limit state across the change of language; at the first call it
    // selects the first one.
    RadioGroup5->SetItems({Tr(l, "Nośności", "Capacity"), Tr(l, "Użytkowania", "Deflection")});
}

// Takes the larger of the store's and the file's count, so 4 and 6 give 6. The limits keep scheme
// numbers within 0 to MaxSchemeNumber, as they index the name and category tables.
int TOblicz::SchemeCount() const {
    return std::clamp<int>(std::max(store_.Counters.ResultSetCount, file_.Info().Sets), 0, MaxSchemeNumber);
}

// n is the scheme number itself, from 1, and indexes the name table directly.
QString TOblicz::SchemeRow(int n) const {
    return QString::number(n) + QStringLiteral("  ") + store_.Settings.SchemeNameTable[size_t(n)];
}

// A category beyond the list of names shows the last name instead of reading past the end: with 7
// names, category 9 gives names[6].
QString TOblicz::CategoryName(int n) const {
    const auto names = SchemeCategoryNames(store_.Language);
    return names[std::min<size_t>(store_.Settings.SchemeCategory[size_t(n)], names.size() - 1)];
}

void TOblicz::OKBtnClick() {
    close();
}

// Common start of the four commands. It closes the dialog first, so the later show() raises a
// fresh showEvent even if another page was open. The label shows the number after the last scheme:
// with 4 schemes it reads 5. The count is returned for filling the rows.
int TOblicz::OpenPage(QWidget* page, QLabel* number, bool superposition) {
    OKBtnClick();
    superpositionOpenedLast_ = superposition;
    Recaption(superposition);
    PageControl1->setCurrentWidget(page);
    const int S = SchemeCount();
    number->setText(QString::number(S + 1));
    return S;
}

// The widgets themselves are the memory of ticks and factors, so emptying them is what keeps one
// model's choices out of the next one's.
void TOblicz::Forget() {
    for (QListWidget* l :
         {CheckListBox7, CheckListBox2, CheckListBox1, CheckListBox3, CheckListBox4, CheckListBox5})
        if (l) l->clear();
    for (QTableWidget* t :
         {ValueListEditor1, ValueListEditor5, ValueListEditor2, ValueListEditor3, ValueListEditor4})
        if (t) t->setRowCount(0);
    hide();
}

void TOblicz::Zestawienieschematow1Click() {
    const int S = OpenPage(TabSheet1, Label2, true);
    // With one scheme the factors start again at "1,00".
    if (S == 1) {
        // Must happen before Values reads the editors below; the emptied tables then make
        // FillEditor use the default factor.
        ValueListEditor1->setRowCount(0);
        ValueListEditor5->setRowCount(0);
    }
    Edit4->setText(QStringLiteral("#SUPER"));
    // Ticks and factors are read before the rebuild clears them, then given back by row. Schemes
    // that are new since the last opening come unticked and with the default factor.
    const std::vector<Qt::CheckState> ticks = Ticks(CheckListBox7);
    const QStringList gamma = Values(ValueListEditor1), psi = Values(ValueListEditor5);
    QStringList rows, keys;
    for (int n = 1; n <= S; ++n) {
        rows << SchemeRow(n);
        keys << QStringLiteral("*");
    }
    FillList(CheckListBox7, rows, ticks);
    FillEditor(ValueListEditor1, keys, gamma);
    FillEditor(ValueListEditor5, keys, psi);
    show();
    raise();
    // The proposed name is selected, so typing replaces it at once. This needs the dialog to be
    // shown already, as the focus goes to a visible field.
    Edit4->selectAll();
    Edit4->setFocus();
}

void TOblicz::Ekstremalne1Click() {
    const int S = OpenPage(TabSheet2, Label3, false);
    Edit5->setText(QStringLiteral("#EXTR"));
    // Renews the component names for the current language; the selected component stays.
    RadioGroup4->SetItems(ComponentItems(false));
    const std::vector<Qt::CheckState> ticks = Ticks(CheckListBox2);
    const QStringList multipliers = Values(ValueListEditor2);
    QStringList rows, keys;
    for (int n = 1; n <= S; ++n) {
        rows << QString::number(n);
        // The names go into the editor's read-only key column, so a factor stands directly beside
        // its scheme.
        keys << SchemeRow(n);
    }
    FillList(CheckListBox2, rows, ticks);
    FillEditor(ValueListEditor2, keys, multipliers);
    show();
    raise();
    Edit5->selectAll();
    Edit5->setFocus();
}

void TOblicz::Kombinacjaobcie1Click() {
    const int S = OpenPage(TabSheet3, Label5, false);
    Edit6->setText(QStringLiteral("#KOMB"));
    RadioGroup3->SetItems(ComponentItems(true));
    const std::vector<Qt::CheckState> ticks = Ticks(CheckListBox1), fixes = Ticks(CheckListBox3);
    QStringList rows, fix, blank, categories;
    for (int n = 1; n <= S; ++n) {
        rows << SchemeRow(n);
        fix << QString();
        blank << QString();
        categories << CategoryName(n);
    }
    FillList(CheckListBox1, rows, ticks);
    FillList(CheckListBox3, fix, fixes);
    // The types are taken from the store at each opening, so text typed in this column is not
    // carried over, unlike the ticks.
    FillEditor(ValueListEditor3, blank, categories);
    show();
    raise();
    Edit6->selectAll();
    Edit6->setFocus();
}

void TOblicz::Obwiednia1Click() {
    const int S = OpenPage(TabSheet4, Label9, false);
    RadioGroup6->SetItems(ComponentItems(false));
    // A scheme with a category is always ticked, a combination result only
    // by the user; the permanent ones are fixed.
    std::vector<Qt::CheckState> ticks = Ticks(CheckListBox4), fixes = Ticks(CheckListBox5);
    // Brings both vectors to exactly S entries, so the loop can write at n - 1 even if the list
    // was shorter before.
    ticks.resize(size_t(S), Qt::Unchecked);
    fixes.resize(size_t(S), Qt::Unchecked);
    QStringList rows, fix, blank, categories;
    // The loop only adds ticks. A combination result that the user ticked earlier therefore stays
    // ticked, and a permanent scheme is fixed again even if the user had released it.
    for (int n = 1; n <= S; ++n) {
        const uint8_t category = store_.Settings.SchemeCategory[size_t(n)];
        if (EnvelopeTicksByItself(store_.Settings.SchemeNameTable[size_t(n)], category))
            ticks[size_t(n - 1)] = Qt::Checked;
        if (category == CategoryPermanent) fixes[size_t(n - 1)] = Qt::Checked;
        rows << SchemeRow(n);
        fix << QString();
        blank << QString();
        categories << CategoryName(n);
    }
    // FillList blocks the signals, so setting these ticks does not show the message of
    // CheckListBox4Click.
    FillList(CheckListBox4, rows, ticks);
    FillList(CheckListBox5, fix, fixes);
    FillEditor(ValueListEditor4, blank, categories);
    // Mirrors the component at opening as RadioGroup6Click does later, so the combination page
    // starts from the same one.
    RadioGroup3->SetItemIndex(RadioGroup6->ItemIndex());
    show();
    raise();
}

void TOblicz::ShowError(const QString& text) {
    const int l = store_.Language;
    links_.Get<MessagePresenter>().ShowMessage(MessageKind::Error, MessageTitle(MessageKind::Error, l), text,
                                               mbOK, l);
}

// Used by the three pages that compute a named scheme. After a failure it returns early, so the
// dialog stays open for a correction. value(0) gives an empty string if there are no names, where
// an index would fail.
void TOblicz::Finish(const CalculatorOutcome& o, QTableWidget* first, QTableWidget* second) {
    if (!Report(o, first, second)) return;
    if (Hooks.Appended) Hooks.Appended(o.Names, o.Names.value(0), file_.Info().Sets);
    OKBtnClick();
}

// Shows the user what went wrong and returns whether schemes were appended. For a refused input it
// also moves to the cell concerned, in the first table for column 0 and in the second for other
// columns.
bool TOblicz::Report(const CalculatorOutcome& o, QTableWidget* first, QTableWidget* second) {
    switch (o.What) {
    case CalculatorOutcome::Appended:
        return true;
    case CalculatorOutcome::Message: {
        const int l = store_.Language;
        if (o.Reason == CalculatorOutcome::NoReason)
            MessageOut(store_, links_, uint8_t(o.Code));
        else // the catalogue's words, and why, below them
            links_.Get<MessagePresenter>().ShowMessage(
                MessageKind::Error, MessageTitle(MessageKind::Error, l),
                MessageText(uint8_t(o.Code), l) + QLatin1Char('\n') + o.ReasonText(l), mbOK, l);
        QTableWidget* t = o.Column == 0 ? first : second;
        // Rows in the outcome count from 1: row 3 selects table row 2. A null table or a row
        // outside it leaves the focus where it is.
        if (t && o.Row >= 1 && o.Row <= t->rowCount()) {
            t->setCurrentCell(o.Row - 1, 1);
            t->setFocus();
        }
        return false;
    }
    case CalculatorOutcome::FileFailed:
        // The shown scheme was loaded again: the picture shows it.
        links_.Get<ModelViewControls>().Repaint();
        [[fallthrough]];
    default:
        ShowError(o.Text(store_.Language));
        return false;
    }
}

// --- superposition ---------------------------------------------------------------------

void TOblicz::ObliczBitBtn4Click() {
    // Ticks, γ and Ψ are parallel lists by scheme, so they must all be taken from rows in the same
    // order.
    SuperpositionInput in;
    in.Name = Edit4->text();
    in.Ticked = Ticked(CheckListBox7);
    in.Gamma = Values(ValueListEditor1);
    in.Psi = Values(ValueListEditor5);
    CalculatorRun run{store_, file_, state_, links_, {}};
    // The order of the tables matters: an error in column 0 points to the γ editor, in another
    // column to Ψ.
    Finish(Superpose(run, in), ValueListEditor1, ValueListEditor5);
}

void TOblicz::BitBtn1Click() {
    SetTicks(CheckListBox7, true);
}

void TOblicz::BitBtn2Click() {
    SetTicks(CheckListBox7, false);
}

// --- extremes -------------------------------------------------------------------------------

void TOblicz::ObliczBitBtn8Click() {
    ExtremesInput in;
    in.Name = Edit5->text();
    in.Ticked = Ticked(CheckListBox2);
    in.Multipliers = Values(ValueListEditor2);
    // With no button selected the index is -1, which becomes the first mode; the component below
    // is treated alike and ends as 1.
    in.Mode = std::max(RadioGroup1->ItemIndex(), 0);
    in.Component = std::max(RadioGroup4->ItemIndex(), 0) + 1;
    CalculatorRun run{store_, file_, state_, links_, {}};
    // There is only one factor column, so the same editor serves for both column numbers.
    Finish(SearchExtremes(run, in), ValueListEditor2, ValueListEditor2);
}

void TOblicz::BitBtn3Click() {
    SetTicks(CheckListBox2, true);
}

void TOblicz::BitBtn5Click() {
    SetTicks(CheckListBox2, false);
}

// --- combinations ---------------------------------------------------------------------------

void TOblicz::BitBtn12Click() {
    CombinationInput in;
    in.Name = Edit6->text();
    in.Ticked = Ticked(CheckListBox1);
    in.Fixed = Ticked(CheckListBox3);
    in.Mode = std::max(RadioGroup2->ItemIndex(), 0);
    // Item 0 is component 1, and the last item gives AllComponents, the choice of all components
    // at once.
    in.Component = std::max(RadioGroup3->ItemIndex(), 0) + 1;
    in.Grid = GridOf(StringGrid2);
    CalculatorRun run{store_, file_, state_, links_, {}};
    // The input holds no typed factors, so no table is passed and an error is only shown as a
    // message.
    Finish(CombineSchemes(run, in), nullptr, nullptr);
}

// Deletes the cell items but keeps the 32 by 10 size; GridOf then reads every cell as its default.
void TOblicz::SpeedButton2Click() {
    StringGrid2->clearContents();
}

void TOblicz::BitBtn7Click() {
    SetTicks(CheckListBox1, true);
}

void TOblicz::BitBtn6Click() {
    SetTicks(CheckListBox1, false);
    // The scheme list is already cleared, so copying the "Fix" ticks into it row by row would be
    // needless work.
    const QSignalBlocker quiet(CheckListBox3);
    SetTicks(CheckListBox3, false);
}

// Fixing a scheme also ticks it, and releasing it unticks it again. The row is tested against both
// lists because they are rebuilt one after the other.
void TOblicz::CheckListBox3ClickCheck(int row) {
    if (row < 0 || row >= CheckListBox1->count() || row >= CheckListBox3->count()) return;
    CheckListBox1->item(row)->setCheckState(CheckListBox3->item(row)->checkState());
}

// --- envelopes ------------------------------------------------------------------------------

void TOblicz::BitBtn9Click() {
    EnvelopeInput in;
    in.Ticked = Ticked(CheckListBox4);
    in.Grid = GridOf(StringGrid1);
    in.Component = std::max(RadioGroup6->ItemIndex(), 0) + 1;
    // The second item is the serviceability limit state. No selection (-1) and the first item both
    // mean capacity.
    in.Serviceability = RadioGroup5->ItemIndex() == 1;
    in.AxesCaption = Hooks.AxesCaption ? Hooks.AxesCaption() : QString();
    CalculatorRun run{store_, file_, state_, links_, {}};
    const CalculatorOutcome o = EnvelopeSchemes(run, in);
    // Does not use Finish, since an envelope passes an empty main name and has the envelopes shown
    // for the chosen component before the dialog closes. Appended comes first, so the new schemes
    // are announced before they are displayed.
    if (!Report(o, nullptr, nullptr)) return;
    if (Hooks.Appended) Hooks.Appended(o.Names, QString(), file_.Info().Sets);
    if (Hooks.ShowEnvelopes) Hooks.ShowEnvelopes(in.Component);
    OKBtnClick();
}

void TOblicz::SpeedButton1Click() {
    StringGrid1->clearContents();
}

// Rows that change run CheckListBox4Click, which shows no message for a row left unticked. The
// "Fix" ticks stay as they are.
void TOblicz::BitBtn10Click() {
    SetTicks(CheckListBox4, false);
}

void TOblicz::BitBtn11Click() {
    // The schemes of categories 1 to 4; "Inne" and temperature stay as they
    // are, and so do combination results (a row of its own ticks them).
    for (int i = 0; i < CheckListBox4->count(); ++i) {
        // List row i is scheme i + 1, the number that indexes both tables.
        const uint8_t category = store_.Settings.SchemeCategory[size_t(i + 1)];
        if (category >= CategoryPermanent && category <= CategoryVariable &&
            EnvelopeTicksByItself(store_.Settings.SchemeNameTable[size_t(i + 1)], category))
            CheckListBox4->item(i)->setCheckState(Qt::Checked);
    }
}

void TOblicz::CheckListBox4Click(int row) {
    // A scheme without a category never enters an envelope: the tick is
    // undone and the user told why and where the category is changed.
    if (row < 0 || row >= CheckListBox4->count()) return;
    // Schemes with a category need no further test, whether ticked or unticked.
    if (store_.Settings.SchemeCategory[size_t(row + 1)] != CategoryOther) return;
    const bool ticked = CheckListBox4->item(row)->checkState() != Qt::Unchecked;
    {
        // Without the blocker this change would emit itemChanged and call the handler again from
        // inside itself.
        const QSignalBlocker quiet(CheckListBox4);
        CheckListBox4->item(row)->setCheckState(Qt::Unchecked);
    }
    // The state was read before it was reset, so the message appears only when the user tried to
    // tick the row, not when a tick was taken away.
    if (!ticked) return;
    const int l = store_.Language;
    const int n = row + 1;
    // Name and type are filled in by a single arg call with two values. In separate calls a scheme
    // name containing %3 would itself be taken for the place of the type.
    const QString text =
        Tr(l,
           "Schemat %1 „%2” jest typu „%3”: schematy tego typu nie wchodzą do obwiedni.\n"
           "Typ schematu zmienisz na liście „Typ” obok numeru schematu w oknie modelu lub wyników.",
           "Scheme %1 \"%2\" is of the type \"%3\": schemes of this type never enter an envelope.\n"
           "The scheme's type is changed in the list \"Type\" beside the scheme number in the model or "
           "results "
           "window.")
            .arg(n)
            .arg(store_.Settings.SchemeNameTable[size_t(n)].trimmed(), CategoryName(n));
    links_.Get<MessagePresenter>().ShowMessage(MessageKind::Information,
                                               MessageTitle(MessageKind::Information, l), text, mbOK, l);
}

// Copies the "Fix" tick to the scheme list and marks that row as current. Signals are not blocked
// here, so CheckListBox4Click still refuses a scheme without a category.
void TOblicz::CheckListBox5ClickCheck(int row) {
    if (row < 0 || row >= CheckListBox4->count() || row >= CheckListBox5->count()) return;
    CheckListBox4->setCurrentRow(row);
    CheckListBox4->item(row)->setCheckState(CheckListBox5->item(row)->checkState());
}

// Copies an edited type to the same scheme on the combination page. If that page has never been
// opened, its editor has no rows and nothing is copied; opening it fills the types from the store
// anyway.
void TOblicz::ValueListEditor4StringsChange(int row) {
    if (row < 0 || row >= ValueListEditor3->rowCount() || !ValueListEditor4->item(row, 1)) return;
    if (QTableWidgetItem* item = ValueListEditor3->item(row, 1))
        item->setText(ValueListEditor4->item(row, 1)->text());
}

// The same index means the same component in both groups, as both lists start at component 1 and
// the combination page only adds items at the end. Nothing is copied back from there to the
// envelope page.
void TOblicz::RadioGroup6Click() {
    RadioGroup3->SetItemIndex(RadioGroup6->ItemIndex());
}

} // namespace kelta
