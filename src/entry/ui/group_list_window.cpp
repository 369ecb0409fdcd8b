/*
 * Runs the checkable list of groups and carries its ticks over to the model store. Row k stands
 * for group k + 1 throughout, so the list has to be refilled whenever the groups change. A user's
 * tick, a double click or a button first changes the store and then has the view repainted, with
 * the element order set anew if the solid view is on. Changes the code itself makes to the check
 * boxes are kept from coming back as user ticks, by filling_ or by a signal blocker. Deleting
 * groups with results loaded also rewrites the results file, and the groups are put back if that
 * fails.
 */
#include "entry/ui/group_list_window.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <utility>

#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/ui/captions.h"
#include "core/undo_history.h"
#include "entry/entry_texts.h"
#include "entry/group_list.h"

namespace kelta {

namespace {

// A copy of the group data, stored from index 0: element i is at Sets[i - 1] and group k at
// Names[k - 1].
struct GroupState {
    std::vector<SetofByte> Sets;
    std::vector<QString> Names;
    int32_t Count = 0;
};

// What a deletion with results loaded changes, to put back when the results
// file cannot follow.
GroupState SaveGroups(const ModelStore& s) {
    GroupState g;
    g.Count = s.Counters.GroupCount;
    // An element without a mesh record still gets an empty set, so that the later ones keep their
    // index.
    for (int i = 1; i <= s.Counters.NE; ++i)
        g.Sets.push_back(s.HasMeshRecord(i) ? s.Mesh(i).ElementGroups : SetofByte{});
    for (int k = 1; k <= 255; ++k)
        g.Names.push_back(s.Register.GroupName(k));
    return g;
}

// Needs a state filled by SaveGroups: all 255 names are read without a check, and a default
// GroupState has none. Elements beyond the saved sets or without a mesh record are left alone.
void RestoreGroups(ModelStore& s, const GroupState& g) {
    s.Counters.GroupCount = g.Count;
    for (int i = 1; i <= s.Counters.NE && size_t(i) <= g.Sets.size(); ++i)
        if (s.HasMeshRecord(i)) s.Mesh(i).ElementGroups = g.Sets[size_t(i - 1)];
    for (int k = 1; k <= 255; ++k)
        s.Register.GroupName(k) = g.Names[size_t(k - 1)];
}

} // namespace

TForm5::TForm5(ModelStore& store, Services nb, QWidget* host) : QFrame(host), store_(store), nb_(nb) {
    setObjectName(QStringLiteral("Form5"));
    MarkAsWindow(this);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setFixedSize(163, 525);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    // Each call appends its button to the column, so the order of the calls is the order on
    // screen, with the list between Button2 and Button3.
    auto button = [this, column](const char* name, void (TForm5::*handler)()) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, handler);
        column->addWidget(b);
        return b;
    };
    Button1 = button("Button1", &TForm5::AnulujZamknijWyborGrup);
    Button2 = button("Button2", &TForm5::Wybierzwszystkiegrupy);
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    column->addWidget(CheckListBox1, 1);
    // itemChanged is also emitted when code sets a check state, so filling_ keeps Fill from
    // ticking groups in the store.
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!filling_) CheckListBox1ClickCheck(CheckListBox1->row(item));
    });
    connect(CheckListBox1, &QListWidget::itemClicked, this, [this] { CheckListBox1Click(); });
    // The row is passed on, not the item, because the handler refills the list and clear() deletes
    // the items.
    connect(CheckListBox1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { CheckListBox1DblClick(CheckListBox1->row(item)); });
    Button3 = button("Button3", &TForm5::Button3Click);
    Button4 = button("Button4", &TForm5::Button4Click);
    Button5 = button("Button5", &TForm5::Button5Click);
    hide();
    FormActivate();
}

// Captions and colours are read from the store at the call, so a change of language or colours
// shows here only after another call.
void TForm5::FormActivate() {
    Button1->setText(Tr(store_, "Zamknij", "Close"));
    Button2->setText(Tr(store_, "Wszystkie", "All"));
    Button3->setText(Tr(store_, "Wybierz wszystko", "Select ALL"));
    Button4->setText(Tr(store_, "Odznacz wszystko", "Unselect ALL"));
    Button5->setText(Tr(store_, "Kasuj", "Delete"));
    CheckListBox1->setToolTip(Tr(store_, "DBL Click - wybór grupy lub CHECK - tryb nakładania się grup",
                                 "DBL Click to show or select to overlay"));
    setWindowTitle(Tr(store_, "Pokaż grupę", "Show the group"));
    const auto& c = store_.Appearance.Colours;
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgb(c[ColourSlot::Panel]));
    setPalette(p);
    QPalette list = CheckListBox1->palette();
    list.setColor(QPalette::Base, QColor::fromRgb(c[ColourSlot::Background]));
    CheckListBox1->setPalette(list);
}

// Replaces all the rows; ticked is asked with the row number from 0. The flag has to cover the
// whole loop, since setting the flags and the check state of an inserted item reports a change.
void TForm5::Fill(const QStringList& names, const std::function<bool(int)>& ticked) {
    filling_ = true;
    CheckListBox1->clear();
    for (int k = 0; k < names.size(); ++k) {
        auto* item = new QListWidgetItem(names[k], CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ticked(k) ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
}

void TForm5::Show(const QStringList& names, const std::vector<bool>& checked, const QPoint& at) {
    move(at);
    // Names beyond the end of checked are unticked: with three names and two flags the third row
    // starts clear.
    Fill(names, [&checked](int k) { return size_t(k) < checked.size() && checked[size_t(k)]; });
    show();
    raise();
}

// The element order for the solid view is set before the repaint that uses it.
void TForm5::Redraw() {
    if (nb_.Get<ModelViewControls>().SolidViewOn())
        nb_.Get<SolidViewServices>().UstawKolejnoscElementow(store_);
    nb_.Get<ModelViewControls>().Repaint();
}

void TForm5::AnulujZamknijWyborGrup() {
    nb_.Get<SchemeListControls>().UstawComboBox3();
    hide();
}

// The check boxes are not updated here; the window is hidden and Show fills them anew.
void TForm5::Wybierzwszystkiegrupy() {
    ShowAllGroups(store_);
    AnulujZamknijWyborGrup();
    Redraw();
}

// The box already has its new state when this runs, so that state is what goes to the store:
// ticking row 0 switches group 1 on.
void TForm5::CheckListBox1ClickCheck(int item) {
    if (item < 0 || item >= CheckListBox1->count()) return;
    TickGroup(store_, item + 1, CheckListBox1->item(item)->checkState() == Qt::Checked);
    if (nb_.Get<ModelViewControls>().SolidViewOn())
        nb_.Get<SolidViewServices>().UstawKolejnoscElementow(store_);
    // With results loaded and an ElementComponent above 0, GenerujSiatke is not called. Otherwise,
    // in the solid view, it runs after the tick has reached the store, and the element order is
    // set again after it.
    if (!(store_.Counters.ElementComponent > 0 && store_.ResultsLoaded) &&
        nb_.Get<ModelViewControls>().SolidViewOn()) {
        nb_.Get<MeshServices>().GenerujSiatke(store_);
        nb_.Get<SolidViewServices>().UstawKolejnoscElementow(store_);
    }
    nb_.Get<ModelViewControls>().Repaint();
}

// Leaves one group shown: a double click on row 2 ticks that row alone and calls ShowGroupAlone
// with group 3. Fill only changes the boxes, so the store needs its own call.
void TForm5::CheckListBox1DblClick(int item) {
    if (item < 0 || item >= CheckListBox1->count()) return;
    Fill(GroupListNames(store_), [item](int k) { return k == item; });
    ShowGroupAlone(store_, item + 1);
    Redraw();
}

// A click on a row drops the selection of all objects, numbered 1 to N.
void TForm5::CheckListBox1Click() {
    for (int i = 1; i <= store_.Header.N; ++i)
        store_.Obj(i).Selected = 0;
}

void TForm5::TickEveryItem(bool ticked) {
    {
        // Without the blocker each changed box would run CheckListBox1ClickCheck, with a repaint
        // for every row. The store is instead changed by one call after the loop and redrawn once.
        const QSignalBlocker block(CheckListBox1);
        for (int k = 0; k < CheckListBox1->count(); ++k)
            CheckListBox1->item(k)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    ticked ? TickAllGroups(store_) : UntickAllGroups(store_);
    Redraw();
}

void TForm5::Button3Click() {
    TickEveryItem(true);
}

void TForm5::Button4Click() {
    TickEveryItem(false);
}

void TForm5::Button5Click() {
    // The group numbers are gathered before anything is deleted: ticks in rows 0 and 2 give 1 and
    // 3.
    std::vector<int> ticked;
    for (int k = 0; k < CheckListBox1->count(); ++k)
        if (CheckListBox1->item(k)->checkState() == Qt::Checked) ticked.push_back(k + 1);
    const bool results = store_.ResultsLoaded != 0;
    // The copy has to be taken before DeleteGroups changes the store. Without results it stays
    // empty, and the condition below then never reaches RestoreGroups.
    const GroupState before = results ? SaveGroups(store_) : GroupState{};
    // With results loaded the stored mesh records carry the groups: the file
    // is rewritten once, and when that fails the store keeps what it holds.
    if (DeleteGroups(store_, ticked) && results &&
        !nb_.Get<ResultsFileCommands>().DopiszSchematDoBin(store_, 0))
        RestoreGroups(store_, before);
    // Comes after a possible put-back, so the undo step is taken from the settled groups. No step
    // is made in the mesh view.
    if (!store_.Settings.MeshView) KopiaDanych(store_, nb_);
    // The names are read again so that the rows match the groups now in the store, with no box
    // ticked.
    Fill(GroupListNames(store_), [](int) { return false; });
    Redraw();
}

// Changes the store only; the rows and the view stay as they are until they are refilled and
// repainted.
void TForm5::ListBox1KasujGrupy() {
    ResetGroups(store_);
}

} // namespace kelta
