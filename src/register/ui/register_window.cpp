#include "register/ui/register_window.h"
#include "core/language.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "core/language.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/ui/file_dialogs.h"
#include "core/undo_history.h"
#include "register/entry_acceptance.h"
#include "register/register_close.h"
#include "register/register_kinds.h"
#include "register/register_ops.h"
#include "register/ui/material_window.h"
#include "register/ui/section_window.h"

namespace kelta {

namespace {

constexpr int GroupRole = Qt::UserRole;
constexpr int KindRole = Qt::UserRole + 1;
constexpr int DefSection = 2, DefMaterial = 3;
constexpr int TimeFunctionErrorMessage = 27;

// A cell's pick list: only its items. It drops down on its arrow and on
// Alt+Down, F4 or the space bar; the arrow keys and typed first letters
// step through the items without ending the edit. An item chosen from the
// dropped list ends the edit at once.
class PickListBox : public QComboBox {
  public:
    using QComboBox::QComboBox;
    // Whether the item activated now was chosen from the dropped list: the
    // list closes itself just before it reports the choice.
    bool ChosenFromList() const { return listClosed_; }
    void Consume() { listClosed_ = false; }

    void showPopup() override {
        listClosed_ = false;
        QComboBox::showPopup();
    }
    void hidePopup() override {
        listClosed_ = view()->isVisible();
        QComboBox::hidePopup();
    }

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        listClosed_ = false;
        QComboBox::keyPressEvent(e);
    }
    void wheelEvent(QWheelEvent* e) override {
        listClosed_ = false;
        QComboBox::wheelEvent(e);
    }

  private:
    bool listClosed_ = false;
};

// The in-cell editors: a pick list where the kind's column has one, a line
// editor of at most a cell's 80 characters elsewhere.
class CellDelegate : public QStyledItemDelegate {
  public:
    CellDelegate(std::function<QStringList(int column)> pickList, QObject* parent)
        : QStyledItemDelegate(parent), pickList_(std::move(pickList)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* view = parent ? qobject_cast<QAbstractItemView*>(parent->parentWidget()) : nullptr;
        const QStringList items = pickList_(index.column());
        if (items.isEmpty()) {
            auto* edit = new QLineEdit(parent);
            edit->setMaxLength(RegisterCellLength);
            return edit;
        }
        auto* combo = new PickListBox(parent);
        combo->addItems(items);
        // An item chosen from the dropped list is written into the cell at
        // once. Qt may also report the item current when the list loses the
        // focus (a click on another cell or a button), after the view has
        // committed and closed this editor itself: then the view holds it no
        // longer and nothing is sent.
        const QPersistentModelIndex cell(index);
        connect(combo, &QComboBox::activated, combo, [this, combo, view, cell](int) {
            if (!combo->ChosenFromList()) return;
            combo->Consume();
            if (view && (!cell.isValid() || view->indexWidget(cell) != combo)) return;
            auto* self = const_cast<CellDelegate*>(this);
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            // A text that is none of the items (a scheme category in the
            // other language) shows no item and stays as it is.
            combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(text);
    }
    // A pick list opens at least as wide as its longest item, so no item is
    // shown cut ("no…-F") in a narrow column.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            QRect r = combo->geometry();
            r.setWidth(std::max(r.width(), combo->sizeHint().width()));
            combo->setGeometry(r);
        }
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (combo->currentIndex() >= 0) model->setData(index, combo->currentText(), Qt::EditRole);
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            model->setData(index, edit->text(), Qt::EditRole);
        }
    }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* combo = qobject_cast<QComboBox*>(object);
        // Enter in a pick list ends the edit here, at once: the base class
        // would queue its own commit and close behind the list's
        // "activated", which has closed the editor by then, so the grid
        // would be handed an editor it no longer holds.
        if (combo && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                emit commitData(combo);
                emit closeEditor(combo, QAbstractItemDelegate::SubmitModelCache);
                return true;
            }
        }
        // The focus the pick list's own dropped list takes is not the end
        // of the edit: on a window system the list is a window of its own,
        // and the base class would close the editor as the list opens.
        if (combo && event->type() == QEvent::FocusOut &&
            (combo->view()->isVisible() ||
             static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason))
            return false;
        return QStyledItemDelegate::eventFilter(object, event);
    }

  private:
    std::function<QStringList(int)> pickList_;
};

// The register's grid. F4, Alt+Down and Alt+Up on a selected cell that
// has a pick list open its editor with the list dropped down, as the space
// bar does, also while a click on the selected cell still waits to open it;
// the arrows with Alt do not move the cursor. Once the editor is open the
// list itself takes these keys.
class PickListGrid : public QTableWidget {
  public:
    PickListGrid(int columns, std::function<QStringList(int column)> pickList, QWidget* parent)
        : QTableWidget(0, columns, parent), pickList_(std::move(pickList)) {}

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool drop = (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier) ||
                          ((event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) &&
                           event->modifiers() == Qt::AltModifier);
        const QModelIndex cell = currentIndex();
        if (!drop || !cell.isValid() || !(cell.flags() & Qt::ItemIsEditable) ||
            pickList_(cell.column()).isEmpty()) {
            QTableWidget::keyPressEvent(event);
            return;
        }
        // Opened as a double click opens it, which also ends the wait of a
        // click on the selected cell.
        edit(cell, DoubleClicked, nullptr);
        if (auto* list = qobject_cast<QComboBox*>(indexWidget(cell))) {
            list->setFocus();
            list->showPopup();
        }
        event->accept();
    }

  private:
    std::function<QStringList(int)> pickList_;
};

} // namespace

TForm12::TForm12(ModelStore& store, Services nb, TPrzekroj& section, TBeton& material, QWidget* parent)
    : QDialog(parent), store_(store), nb_(nb), section_(section), material_(material), home_(parent) {
    setObjectName(QStringLiteral("Form12"));
    // No border icons: the window closes through "Zamknij".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Build();
    FormActivate();
    AskTimeFunctionFile = [this] {
        return AskOpenFileName(this, TimeFunctionDialogCaption(store_.Language), QStringLiteral("."),
                               QStringLiteral("*.txt (*.txt);;*.* (*)"));
    };
}

void TForm12::Build() {
    auto* top = new QHBoxLayout;
    TreeView = new QTreeWidget(this);
    TreeView->setObjectName(QStringLiteral("TreeView1"));
    TreeView->setHeaderHidden(true);
    TreeView->setFixedWidth(208);
    BuildTree();
    connect(TreeView, &QTreeWidget::itemClicked, this, [this] { TreeViewClick(); });
    // A kind reached with the keys is listed as a clicked one: "Dodaj" adds
    // the kind the tree shows chosen. A press of the mouse is listed by its
    // click.
    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this] {
        if (QApplication::mouseButtons() == Qt::NoButton) TreeViewClick();
    });
    connect(TreeView, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* i) { TreeViewExpanding(i); });
    top->addWidget(TreeView);

    const auto pickList = [this](int column) {
        return RegisterPickList(editGroup_, editKind_, column, store_.Language);
    };
    StringGrid1 = new PickListGrid(RegisterCells, pickList, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setColumnWidth(0, 63);
    for (int c = 1; c < RegisterCells; ++c)
        StringGrid1->setColumnWidth(c, 64);
    StringGrid1->verticalHeader()->hide();
    // Yellow until the model window's opening gives it the profile's colours.
    {
        QPalette p = StringGrid1->palette();
        p.setColor(QPalette::Base, Qt::yellow);
        StringGrid1->setPalette(p);
    }
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setEnabled(false);
    StringGrid1->setItemDelegate(new CellDelegate(pickList, StringGrid1));
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this,
            [this](int, int column) { EdytujMaterial(column); });
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this] { StringGrid1Click(); });
    // The category chosen for a scheme name is offered to the next new one.
    connect(StringGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!editFlag_ || editGroup_ != 3 || editKind_ != 9 || item->column() != 2) return;
        if (const int i = ComboBox9.indexOf(item->text()); i >= 0) CategoryChoice = i;
    });
    connect(StringGrid1, &QTableWidget::itemChanged, this, [this] { FitColumnsToValues(); });
    top->addWidget(StringGrid1, 1);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    BitBtn1 = button("BitBtn1");
    BitBtn2 = button("BitBtn2");
    BitBtn5 = button("BitBtn5");
    BitBtn3 = button("BitBtn3");
    DEF = button("DEF");
    DEF->setText(QStringLiteral("DEF"));
    DEF->hide();
    buttons->addStretch();
    BitBtn6 = button("BitBtn6");
    BitBtn6->setText(QStringLiteral("CLEAR"));
    BitBtn4 = button("BitBtn4");
    BitBtn4->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { DodajClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { MaterialyDodajAnuluj(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(DEF, &QPushButton::clicked, this, [this] { DEFClick(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { ZamknijMaterial(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn5, BitBtn3})
        b->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(935, 377);
}

void TForm12::BuildTree() {
    TreeView->clear();
    for (int g = 1; g <= RegisterGroupCount; ++g) {
        auto* group = new QTreeWidgetItem(TreeView);
        group->setData(0, GroupRole, g);
        group->setData(0, KindRole, 0);
        for (int k = 1; k <= RegisterKindCount(g); ++k) {
            auto* kind = new QTreeWidgetItem(group);
            kind->setData(0, GroupRole, g);
            kind->setData(0, KindRole, k);
        }
    }
}

void TForm12::FormActivate() {
    const int lang = store_.Language;
    for (int i = 0; i < TreeView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = TreeView->topLevelItem(i);
        const int g = group->data(0, GroupRole).toInt();
        group->setText(0, RegisterGroupCaption(g, lang));
        for (int j = 0; j < group->childCount(); ++j)
            group->child(j)->setText(
                0, RegisterKindCaption(g, group->child(j)->data(0, KindRole).toInt(), lang));
    }
    QString caption = Tr(lang, "KELTA - parametry", "KELTA - parameters");
    if (nb_.Get<MeshDisplayControls>().MeshButtonDown())
        caption += Tr(lang, "   (tylko tryb odczytu)", "   (read only)");
    setWindowTitle(caption);
    BitBtn1->setText(Tr(lang, "Dodaj", "Add"));
    BitBtn2->setText(Tr(lang, "Zastosuj", "Apply"));
    BitBtn5->setText(Tr(lang, "Anuluj", "Cancel"));
    BitBtn3->setText(Tr(lang, "Usuń", "Delete"));
    BitBtn4->setText(Tr(lang, "Zamknij", "Close"));
    StringGrid1->setToolTip(Tr(lang, "DBLclick aby edytować rejestr, edycję zakończ klawiszem ZASTOSUJ",
                               "DBLclick to register edit, the edition finish by APPLY button"));
    BitBtn6->setToolTip(Tr(lang, "Wyczyść rejestr - usuwa nieużywane wpisy",
                           "Clear the registry - deletes unusable entries"));
}

void TForm12::DodajMaterial(QWidget* owner, int opening) {
    // The register does not open over the mesh shown without results.
    if (!store_.Settings.ModelView && !store_.ResultsLoaded) return;
    // The close brings back the tool window that is open now: the last open
    // one in this order; with none open the tag keeps what it held.
    for (int form : {4, 6, 7, 8, 9, 11})
        if (nb_.Get<ToolWindowControls>().ToolWindowTag(form) != 0) ToolWindowTag = form;
    nb_.Get<UndoControls>().CloseOtherWindows();
    opening_ = opening;
    ComboBox9 = SchemeCategoryNames(int(store_.Language)); // the register's list, not the array
    CategoryChoice = 0;
    FormActivate();
    if (owner && parentWidget() != owner) setParent(owner, windowFlags());
    setWindowModality(Qt::WindowModal);
    ApplyColours();
    TreeViewClick();
    open();
}

void TForm12::ApplyColours() {
    const DrawingColours& c = store_.Appearance.Colours;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(c[ColourSlot::Panel]));
    setPalette(pal);
    setAutoFillBackground(true);
    // The tree, the grid and the pick lists of its cells (which take the
    // grid's palette) on the background colour, written in the colour of
    // the drawing font.
    const QColor text(PlatformToRgb(store_.Appearance.LabelFont().Colour));
    for (QWidget* w : {static_cast<QWidget*>(TreeView), static_cast<QWidget*>(StringGrid1)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, QColor(c[ColourSlot::Background]));
        p.setColor(QPalette::Text, text);
        w->setPalette(p);
    }
}

std::pair<int, int> TForm12::SelectedKind() const {
    if (const QTreeWidgetItem* item = TreeView->currentItem())
        return {item->data(0, GroupRole).toInt(), item->data(0, KindRole).toInt()};
    switch (opening_) {
    case OpenedFromLineMaterials:
    case OpenedFromSurfaceMaterials:
        return {1, 1};
    case OpenedFromLineSections:
        return {2, 2};
    default:
        return {0, 0};
    }
}

void TForm12::SelectKind(int group, int kind) {
    for (int i = 0; i < TreeView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* g = TreeView->topLevelItem(i);
        if (g->data(0, GroupRole).toInt() != group) continue;
        if (kind == 0) {
            TreeView->setCurrentItem(g);
        } else {
            for (int j = 0; j < g->childCount(); ++j)
                if (g->child(j)->data(0, KindRole).toInt() == kind) {
                    g->setExpanded(true);
                    TreeView->setCurrentItem(g->child(j));
                }
        }
    }
    TreeViewClick();
}

void TForm12::TreeViewClick() {
    const auto [group, kind] = SelectedKind();
    TreeViewChange(group, kind);
}

void TForm12::TreeViewExpanding(QTreeWidgetItem* item) {
    // Only the expanded group stays open.
    for (int i = 0; i < TreeView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* g = TreeView->topLevelItem(i);
        if (g != item && g->isExpanded()) g->setExpanded(false);
    }
}

void TForm12::ListEntries(int group, int kind) {
    const QSignalBlocker quiet(StringGrid1);
    StringGrid1->setRowCount(0);
    rowEntries_.clear();
    const PropertyRegister& reg = store_.Register;
    for (int n = 1; n <= reg.Count; ++n) {
        const RegisterEntry& e = reg.Entry(n);
        if (e.Group != group || e.Kind != kind) continue;
        const int row = StringGrid1->rowCount();
        StringGrid1->insertRow(row);
        for (int c = 0; c < RegisterCells; ++c) {
            // A scheme's category in the current language, whichever
            // language wrote the entry.
            const QString& cell = e.Cells[size_t(c)];
            const bool category = group == 3 && kind == 9 && c == 2;
            StringGrid1->setItem(
                row, c, new QTableWidgetItem(category ? SchemeCategoryShown(cell, store_.Language) : cell));
        }
        SetRowEditable(row, false);
        rowEntries_.push_back(n);
    }
    FitColumnsToValues();
}

void TForm12::FitColumnsToValues() {
    // Each column as wide as its longest value too ("Symmetry", "Permanent"),
    // so that no value shows cut: the rows listed, a new entry's defaults and
    // a value just typed or picked.
    const QFontMetrics fm(StringGrid1->font());
    for (int c = 0; c < RegisterCells; ++c) {
        int need = StringGrid1->columnWidth(c);
        for (int r = 0; r < StringGrid1->rowCount(); ++r)
            if (const QTableWidgetItem* i = StringGrid1->item(r, c))
                need = std::max(need, fm.horizontalAdvance(i->text()) + 10);
        StringGrid1->setColumnWidth(c, need);
    }
}

void TForm12::SetRowEditable(int row, bool editable) {
    for (int c = 0; c < RegisterCells; ++c) {
        QTableWidgetItem* item = StringGrid1->item(row, c);
        if (!item) continue;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // The section definition is edited through "DEF".
        const bool definition = editGroup_ == 2 && editKind_ == 2 && c == 9;
        if (editable && !definition) f |= Qt::ItemIsEditable;
        item->setFlags(f);
    }
}

void TForm12::TreeViewChange(int group, int kind) {
    BitBtn1->setEnabled(false);
    BitBtn3->setEnabled(false);
    BitBtn5->setEnabled(false);
    StringGrid1->setEnabled(false);
    const QSignalBlocker quiet(StringGrid1);
    StringGrid1->setRowCount(0);
    rowEntries_.clear();
    QStringList captions;
    const bool isKind = group >= 1 && group <= RegisterGroupCount && kind != 0;
    for (int c = 0; c < RegisterCells; ++c)
        captions << (isKind ? RegisterColumnCaption(group, kind, c, store_.Language) : QString());
    StringGrid1->setHorizontalHeaderLabels(captions);
    // Each column is as wide as its caption needs, at least a cell's width,
    // so that no caption is cut (the grid scrolls when they are many).
    QHeaderView* header = StringGrid1->horizontalHeader();
    for (int c = 0; c < RegisterCells; ++c)
        StringGrid1->setColumnWidth(c, std::max(c == 0 ? 63 : 64, header->sectionSizeHint(c)));
    if (isKind) BitBtn1->setEnabled(true);
    if (kind == 0) return;
    ListEntries(group, kind);
    if (!rowEntries_.empty()) {
        BitBtn3->setEnabled(true);
        StringGrid1->setEnabled(store_.Settings.ModelView && !store_.ResultsLoaded);
        StringGrid1->setCurrentCell(
            std::min(std::max(StringGrid1->currentRow(), 0), int(rowEntries_.size()) - 1), 0);
    }
}

int TForm12::RowEntry(int row) const {
    return row >= 0 && row < int(rowEntries_.size()) ? rowEntries_[size_t(row)] : 0;
}

void TForm12::EnterEditing(int column) {
    editFlag_ = true;
    for (QWidget* w :
         {static_cast<QWidget*>(TreeView), static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(BitBtn3),
          static_cast<QWidget*>(BitBtn4), static_cast<QWidget*>(BitBtn6)})
        w->setEnabled(false);
    BitBtn2->setEnabled(true);
    BitBtn5->setEnabled(true);
    StringGrid1->setEnabled(true);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                 QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    SetRowEditable(editedRow_, true);
    if (editGroup_ == 1 && editKind_ == 1)
        defMode_ = DefMaterial;
    else if (editGroup_ == 2 && editKind_ == 2)
        defMode_ = DefSection;
    else
        defMode_ = 0;
    DEF->setVisible(defMode_ != 0);
    // The definition of a section is written through "DEF", not in its cell.
    if (editGroup_ == 2 && editKind_ == 2 && column == 9) column = 7;
    StringGrid1->setCurrentCell(editedRow_, std::clamp(column, 0, RegisterCells - 1));
}

void TForm12::LeaveEditing() {
    editFlag_ = false;
    for (QWidget* w :
         {static_cast<QWidget*>(TreeView), static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(BitBtn3),
          static_cast<QWidget*>(BitBtn4), static_cast<QWidget*>(BitBtn6)})
        w->setEnabled(true);
    BitBtn2->setEnabled(false);
    BitBtn5->setEnabled(false);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DEF->hide();
    defMode_ = 0;
}

void TForm12::DodajClick() {
    if (!store_.Settings.ModelView || store_.ResultsLoaded || editFlag_) return;
    const auto [group, kind] = SelectedKind();
    if (!FindRegisterKind(group, kind)) return;
    NewEntryContext context;
    context.Scheme = nb_.Get<SchemeListControls>().CurrentScheme();
    context.Model3D = store_.Units.Model3D != 0;
    context.Category = ComboBox9.value(CategoryChoice);
    if (group == 3 && kind == 10) {
        context.DataFile = AskTimeFunctionFile ? AskTimeFunctionFile() : QString();
        if (context.DataFile.size() > 1) {
            platform::FileFault fault = platform::FileFault::None;
            const auto pairs = ReadTimeFunctionFile(context.DataFile, &fault);
            if (!pairs) {
                // A path that is no regular file or cannot be read is named
                // with the reason; a missing file or a bad line is message 27.
                if (fault != platform::FileFault::None && fault != platform::FileFault::Missing)
                    ShowText(platform::ReadFaultMessage(fault, context.DataFile, store_.Language));
                else
                    MessageOut(store_, nb_, TimeFunctionErrorMessage);
                return;
            }
            context.DataCount = *pairs;
        }
    }
    const NewEntry entry = BeginNewEntry(store_.Register, group, kind, context);
    if (entry.Status == NewEntryStatus::RegisterFull) {
        ShowText(RegisterFullMessage(store_.Language));
        return;
    }
    ListEntries(group, kind);
    const QSignalBlocker quiet(StringGrid1);
    const int row = StringGrid1->rowCount();
    StringGrid1->insertRow(row);
    for (int c = 0; c < RegisterCells; ++c)
        StringGrid1->setItem(row, c, new QTableWidgetItem(entry.Cells[size_t(c)]));
    FitColumnsToValues();
    rowEntries_.push_back(entry.Number);
    newEntryMark_ = true;
    editedEntry_ = entry.Number;
    editedRow_ = row;
    editGroup_ = group;
    editKind_ = kind;
    EnterEditing();
}

void TForm12::EdytujMaterial(int column) {
    if (editFlag_ || store_.ResultsLoaded) return;
    const auto [group, kind] = SelectedKind();
    if (kind == 0) return;
    const int row = StringGrid1->currentRow();
    ListEntries(group, kind);
    const int entry = RowEntry(row);
    if (entry == 0) return;
    editedEntry_ = entry;
    editedRow_ = row;
    editGroup_ = group;
    editKind_ = kind;
    EnterEditing(std::max(column, 0));
    // A double click means this cell: its editor opens at once, so what is
    // typed next goes to the value clicked, never to the name.
    if (column >= 0)
        if (QTableWidgetItem* item = StringGrid1->item(editedRow_, StringGrid1->currentColumn()))
            StringGrid1->editItem(item);
}

std::array<QString, RegisterCells> TForm12::RowTexts(int row) const {
    std::array<QString, RegisterCells> t;
    for (int c = 0; c < RegisterCells; ++c)
        if (const QTableWidgetItem* item = StringGrid1->item(row, c)) t[size_t(c)] = item->text();
    return t;
}

void TForm12::BitBtn2Click() {
    if (!editFlag_) return;
    AkceptujMaterial(editGroup_, editKind_);
}

void TForm12::AkceptujMaterial(int group, int kind) {
    if (!editFlag_) return;
    // An open in-cell editor gives its text to the grid first.
    moving_ = true;
    StringGrid1->setCurrentIndex(QModelIndex());
    moving_ = false;
    const AcceptanceOutcome out = CheckEntry(store_, editedEntry_, group, kind, RowTexts(editedRow_));
    if (!out.Ok) {
        if (out.PathRefused)
            ShowText(TimeFunctionPathMessage(store_.Language));
        else
            MessageOut(store_, nb_, uint8_t(out.Message));
        StringGrid1->setCurrentCell(editedRow_, out.Column);
        return;
    }
    StoreAcceptedEntry(store_, editedEntry_, group, kind, out);
    newEntryMark_ = false;
    LeaveEditing();
    TreeViewClick();
    KopiaDanych(store_, nb_);
}

void TForm12::MaterialyDodajAnuluj() {
    if (newEntryMark_) CancelNewEntry(store_.Register, editedEntry_);
    newEntryMark_ = false;
    LeaveEditing();
    editedEntry_ = store_.Register.Count;
    editedRow_ = -1;
    TreeViewClick();
}

bool TForm12::EntryInUse(int entry) const {
    const int i = entry - 1;
    for (int o = 1; o <= store_.Header.N; ++o)
        if (store_.HasObjectRecord(o) && std::as_const(store_).Obj(o).Registers.Contains(i)) return true;
    const RegisterEntry& e = store_.Register.Entry(entry);
    if (store_.Header.N >= 1 && e.Kind >= 9 && e.Kind <= 13) return true;
    for (int n = 1; n <= store_.Register.Count; ++n) {
        if (n == entry) continue;
        for (int c = 1; c < RegisterCells; ++c)
            if (store_.Register.Entry(n).Cells[size_t(c)] == e.Cells[0]) return true;
    }
    return false;
}

void TForm12::BitBtn3Click() {
    if (!store_.Settings.ModelView || store_.ResultsLoaded || editFlag_) return;
    const int entry = RowEntry(StringGrid1->currentRow());
    if (entry < 1) return;
    if (EntryInUse(entry)) {
        const int lang = store_.Language;
        const auto k = MessageKind::Confirmation;
        const int32_t answer = nb_.Get<MessagePresenter>().ShowMessage(
            k, MessageTitle(k, lang),
            Tr(lang, "Wpis jest używany przez obiekty lub inne wpisy. Usunąć go mimo to?",
               "This entry is used by objects or other entries. Delete it anyway?"),
            mbYes | mbNo, lang);
        if (answer != mrYes) return;
    }
    UsunMaterial(store_, nb_.Get<RegisterWindowLink>(), entry - 1);
    KopiaDanych(store_, nb_);
    TreeViewClick();
}

void TForm12::BitBtn6Click() {
    if (editFlag_) return;
    NotUsedMaterials(store_, nb_, SetofByte{1, 2, 3, 4, 5}, true);
    TreeViewClick();
}

void TForm12::StringGrid1Click() {
    if (moving_) return;
    const int row = StringGrid1->currentRow(), column = StringGrid1->currentColumn();
    if (row < 0) return;
    moving_ = true;
    if (editFlag_) {
        if (row != editedRow_) {
            StringGrid1->setCurrentCell(editedRow_, std::max(column, 0));
        } else if (editGroup_ == 2 && editKind_ == 2 && column == 9) {
            // The definition is written through "DEF".
            StringGrid1->setCurrentCell(editedRow_, 7);
        }
    } else if (row >= int(rowEntries_.size()) && !rowEntries_.empty()) {
        StringGrid1->setCurrentCell(int(rowEntries_.size()) - 1, std::max(column, 0));
    }
    moving_ = false;
}

EditedRow TForm12::RowAccess() {
    const int row = editedRow_;
    return {[this, row](int cell) {
                const QTableWidgetItem* item = StringGrid1->item(row, cell);
                return item ? item->text() : QString();
            },
            [this, row](int cell, const QString& text) {
                if (QTableWidgetItem* item = StringGrid1->item(row, cell)) item->setText(text);
            }};
}

void TForm12::DEFClick() {
    if (!editFlag_ || editedRow_ < 0) return;
    if (defMode_ == DefSection) {
        // Filled from the stored definition, not from the grid.
        section_.ShowForRow(this, store_.Register.Entry(editedEntry_).Cells[9], RowAccess());
    } else if (defMode_ == DefMaterial) {
        material_.ShowForRow(this, RowAccess());
    }
}

void TForm12::ZamknijMaterial() {
    // Closing while an entry is open (another window taking this one's
    // place) gives a new record back first.
    if (editFlag_) MaterialyDodajAnuluj();
    kelta::ZamknijMaterial(store_, nb_, opening_, [this] {
        FormClose();
        done(QDialog::Accepted);
    });
}

void TForm12::FormClose() {
    editFlag_ = false;
    newEntryMark_ = false;
    DEF->hide();
    defMode_ = 0;
    opening_ = 0;
}

void TForm12::Refresh() {
    if (!editFlag_) TreeViewClick();
}

void TForm12::Reset() {
    if (editFlag_) MaterialyDodajAnuluj();
    TreeView->setCurrentItem(nullptr);
    TreeView->collapseAll();
    TreeViewChange(0, 0);
}

void TForm12::ShowText(const QString& text) {
    const auto k = MessageKind::Error;
    nb_.Get<MessagePresenter>().ShowMessage(k, MessageTitle(k, store_.Language), text, mbOK, store_.Language);
}

void TForm12::reject() {
    // Esc is "Anuluj": it ends an add or edit and leaves the window open.
    MaterialyDodajAnuluj();
}

void TForm12::done(int result) {
    QDialog::done(result);
    if (parentWidget() != home_) setParent(home_, windowFlags());
}

} // namespace kelta
