/*
 * Creates the entry tool windows and is the one object through which commands open, fill, query
 * and close them. Six windows are entered in windows_ under their ids; loops and id-based calls
 * use that table and skip empty slots, while the group list, type window, snap tray and annotation
 * windows are reached by name. The constructor joins the windows with callbacks that read the
 * controls when called. Opening follows a fixed order, FormActivate to reset the window and then
 * Panel3Click. Changes to the model, such as flipping or deleting a group, are passed on to free
 * functions.
 */
#include "entry/ui/entry_windows.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QComboBox>
#include <utility>

#include <QButtonGroup>
#include <QCheckBox>
#include <QSpinBox>

#include "core/element_types.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/undo_history.h"
#include "entry/command_run.h"
#include "entry/flip.h"
#include "entry/object_delete.h"
#include "entry/ui/annotation_windows.h"
#include "entry/ui/command_window.h"
#include "entry/ui/copy_window.h"
#include "entry/ui/group_list_window.h"
#include "entry/ui/line_window.h"
#include "entry/ui/point_window.h"
#include "entry/ui/snap_tray.h"
#include "entry/ui/solid_window.h"
#include "entry/ui/surface_window.h"
#include "entry/ui/type_window.h"

namespace kelta {

EntryWindows::EntryWindows(ModelStore& store, Services nb, QWidget* host)
    : store_(store), nb_(nb), host_(host) {
    Form4 = new TForm4(store, nb, Links, host);
    Form8 = new TForm8(store, nb, Links, host);
    Form9 = new TForm9(store, nb, Links, host);
    Form11 = new TForm11(store, nb, Links, host);
    Form7 = new TForm7(store, nb, Links, host);
    Form6 = new TForm6(store, nb, Links, host);
    Form10 = new TForm10(store, nb, host);
    Form5 = new TForm5(store, nb, host);
    Tacka1 = new TTacka1(store, host);
    Annot = std::make_unique<AnnotationWindows>(store, nb, host);
    // Form10, Form5 and the snap tray are not entered in the table, so calls that loop over
    // windows_ do not reach them and must name them separately.
    for (ToolWindow* w : std::initializer_list<ToolWindow*>{Form4, Form8, Form9, Form11, Form7, Form6})
        Plug(w);
    // Set once the windows exist, because PlaceSnapTray asks Form4 and Form8 whether they are open
    // and then moves the tray.
    Links.WindowsChanged = [this] { PlaceSnapTray(); };
    Links.TypeWindow = [this](int requester) { return ShowTypeWindow(requester); };
    // Surfaces spanned on points take the line window's division; the
    // solids' edges the surface window's.
    Form9->SideShape = [this] {
        LineShape s;
        s.ManualDivision = Form8->Manual->isChecked();
        s.ManualCount = Form8->SpinEdit3->value();
        return s;
    };
    Form11->EdgeShape = [this] { return Form9->DivisionShape(); };

    TForm10& t = *Form10;
    // Maps a requester to the type list of its window. For other requesters it gives null, which
    // the callbacks below turn into index 0, no change, or false.
    auto list = [this](TypeRequester r) -> QComboBox* {
        switch (r) {
        case TypeRequester::Points:
            return Form4->ComboBox2;
        case TypeRequester::Lines:
            return Form8->ComboBox2;
        case TypeRequester::Surfaces:
            return Form9->ComboBox2;
        case TypeRequester::Solids:
            return Form11->ComboBox2;
        default:
            return nullptr;
        }
    };
    // The callbacks hold their own copy of list, which is a local of this constructor; a reference
    // to it would dangle once the constructor returns.
    t.ListIndex = [list](TypeRequester r) { return list(r) ? list(r)->currentIndex() : 0; };
    t.SetListIndex = [list](TypeRequester r, int index) {
        // An index outside the list leaves the current choice. With 5 entries, 0 to 4 are
        // accepted, while -1 and 5 are ignored.
        if (QComboBox* box = list(r); box && index >= 0 && index < box->count()) box->setCurrentIndex(index);
    };
    // Surfaces and solids choose through their own windows. Points and lines are handled here by
    // finding the type's name in the list, and false means that nothing was changed.
    t.ChooseType = [this, list](TypeRequester r, int type) {
        switch (r) {
        case TypeRequester::Surfaces:
            return Form9->ChooseType(type);
        case TypeRequester::Solids:
            return Form11->ChooseType(type);
        default:
            break;
        }
        QComboBox* box = list(r);
        if (!box || !TypeFitsRequester(type, r, 0)) return false;
        // Type 0 is the list's first entry and needs no search. For other types findText gives -1
        // if the name is not in the list, and the choice is refused.
        const int item = type == 0 ? 0 : box->findText(QString::fromLatin1(ElementType(type).Name));
        if (item < 0) return false;
        box->setCurrentIndex(item);
        if (r == TypeRequester::Lines) {
            // The bar pictures follow, and the lists of what a bar needs open.
            Form8->SpeedButton5->setChecked(type == 1);
            // The two buttons stand for types 1 and 2, so other types check neither.
            // LineElementsEA reads the first of them.
            Form8->SpeedButton6->setChecked(type == 2);
            Form8->ComboBox3->setEnabled(true);
            Form8->ComboBox4->setEnabled(true);
        }
        return true;
    };
    // Built anew at each call, so it follows the group text and object type that Form7 shows at
    // that moment.
    t.CommandScopeNow = [this] {
        return CommandScope::Of(store_, Form7->ComboBox1->currentText(), Form7->RadioGroup1->checkedId());
    };
    // Form10 is not in windows_, so this loop blocks the other tool windows without disabling the
    // type window itself. The same callback with true must follow, or they stay disabled.
    t.EnableOthers = [this](bool on) {
        for (ToolWindow* w : windows_)
            if (w) w->setEnabled(on);
        if (Links.EnableModelWindow) Links.EnableModelWindow(on);
    };
}

// Defined here, where AnnotationWindows is a complete type, as destroying Annot requires.
EntryWindows::~EntryWindows() = default;

// The id is used as an index without a range check, so a new window's id must fit the table. A
// second window with the same id would replace the first.
void EntryWindows::Plug(ToolWindow* window) {
    windows_[size_t(window->Id())] = window;
}

// Gives null both for an id outside the table and for an empty slot, so callers test the result
// before using it.
ToolWindow* EntryWindows::Window(ToolWindowId id) const {
    if (int(id) < 0 || int(id) >= int(windows_.size())) return nullptr;
    return windows_[size_t(id)];
}

// Nothing happens outside the model view, with results loaded, or while the window's Tag is not 0;
// the window is then neither reset nor raised. The three methods that follow apply the same
// conditions to their own windows.
void EntryWindows::DodajPunkt() {
    if (!store_.Settings.ModelView || store_.ResultsLoaded || Form4->Tag != 0) return;
    // Shown again, the window is as activated: XYZ and no element type.
    Form4->FormActivate();
    Form4->Panel3Click();
    Form4->raise();
}

void EntryWindows::DodajLinie() {
    if (!store_.Settings.ModelView || store_.ResultsLoaded || Form8->Tag != 0) return;
    Form8->FormActivate();
    Form8->Panel3Click();
    Form8->raise();
}

void EntryWindows::DodajPowierzchnie() {
    if (!store_.Settings.ModelView || store_.ResultsLoaded || Form9->Tag != 0) return;
    Form9->FormActivate();
    Form9->Panel3Click();
    Form9->raise();
}

void EntryWindows::DodajBryle() {
    if (!store_.Settings.ModelView || store_.ResultsLoaded || Form11->Tag != 0) return;
    Form11->FormActivate();
    Form11->Panel3Click();
    Form11->raise();
}

// A positive item is selected first: an object in the model view, a mesh element otherwise. With
// 0, or a number above the count, the flip works on the selection as it stands. An earlier
// selection is not cleared, so it is flipped along with the item.
void EntryWindows::FlipLine(int item) {
    if (item > 0) {
        if (store_.Settings.ModelView && item <= store_.Header.N)
            store_.Obj(item).Selected = 1;
        else if (!store_.Settings.ModelView && item <= store_.Counters.NE)
            store_.Mesh(item).Selected = 1;
    }
    kelta::Flip(store_, nb_, Form7->Hooks);
    // Runs after the flip, so it sees the changed model. The Flip method further down does not
    // make this call.
    KopiaDanych(store_, nb_);
}

bool EntryWindows::ShowTypeWindow(int requester) {
    const auto r = TypeRequester(requester);
    return Form10->ShowFor(r, TForm10::PanelsFor(r));
}

// The tray shows only for a flat model in the model view while the point or line window is open.
// Without a DrawingAreaRect callback there is no place to put it, and it stays hidden.
void EntryWindows::PlaceSnapTray() {
    const bool entering = Form4->IsOpen() || Form8->IsOpen();
    const bool shown = entering && store_.Units.Model3D == 0 && store_.Settings.ModelView;
    Tacka1->ShowAt(DrawingAreaRect ? DrawingAreaRect() : QRect(), shown && DrawingAreaRect);
}

void EntryWindows::DrawSnapMarks(QPainter& p, const ViewState& view, const QSize& area) const {
    Tacka1->RysujZnaczniki(p, view, area);
}

void EntryWindows::CollapseToolWindows() {
    for (ToolWindow* w : windows_)
        if (w && w->IsOpen()) w->Zwin();
    // The group list is not in windows_ and has to be closed on its own.
    if (Form5->isVisible()) Form5->AnulujZamknijWyborGrup();
}

// If several windows are open, the one with the lowest id is reported. The number can be handed to
// ReopenToolWindow later.
int EntryWindows::OpenToolWindow() const {
    for (ToolWindow* w : windows_)
        if (w && w->IsOpen()) return int(w->Id());
    return NoToolWindow;
}

// A number outside the table is ignored, and so is a window already open, which would otherwise be
// reset by FormActivate.
void EntryWindows::ReopenToolWindow(int which) {
    if (which < 0 || which >= int(windows_.size())) return;
    ToolWindow* w = windows_[size_t(which)];
    if (!w || w->IsOpen()) return;
    w->FormActivate();
    w->Panel3Click();
}

void EntryWindows::ActivateWindows() {
    for (ToolWindow* w : windows_)
        if (w) w->FormActivate();
    Tacka1->FormActivate();
}

void EntryWindows::ShowGroupList(const QStringList& names, const std::vector<bool>& checked, const QPoint& at) {
    Form5->Show(names, checked, at);
}

void EntryWindows::Wybierzwszystkiegrupy(ModelStore&) {
    Form5->Wybierzwszystkiegrupy();
}

void EntryWindows::Form5Activate() {
    Form5->FormActivate();
}

void EntryWindows::AnulujZamknijWyborGrup() {
    Form5->AnulujZamknijWyborGrup();
}

void EntryWindows::ListBox1KasujGrupy(ModelStore&) {
    Form5->ListBox1KasujGrupy();
}

// The result tells the caller whether there was a list to close.
bool EntryWindows::CloseGroupListWindow() {
    if (!Form5->isVisible()) return false;
    Form5->AnulujZamknijWyborGrup();
    return true;
}

void EntryWindows::ActivateLabelWindows() {
    Tacka1->FormActivate();
    Annot->Activate();
}

// Form6 is in the loop as well, but it has a source and a target list, and RefillGroupLists
// refills both while keeping their texts.
void EntryWindows::RefillGroupList(const ModelStore&) {
    for (ToolWindow* w : windows_)
        if (w) w->FillGroupList();
    Form6->RefillGroupLists();
}

void EntryWindows::SetMaxElementSizeEdits(const QString& text) {
    Form8->SetMaxElementSizeText(text);
    Form9->SetMaxElementSizeText(text);
    Form11->SetMaxElementSizeText(text);
}

void EntryWindows::Form4Zwin() {
    Form4->Zwin();
}

void EntryWindows::Form8Zwin() {
    Form8->Zwin();
}

void EntryWindows::Form9Zwin() {
    Form9->Zwin();
}

void EntryWindows::Form11Zwin() {
    Form11->Zwin();
}

void EntryWindows::Form7Zwin() {
    Form7->Zwin();
}

void EntryWindows::Form8Panel3Click() {
    Form8->Panel3Click();
}

void EntryWindows::Form9Panel3Click() {
    Form9->Panel3Click();
}

// An index outside the list leaves the present material in place, so a -1 read from an empty list
// does no harm when written back.
void EntryWindows::SetSurfaceWindowMaterial(int material) {
    if (material >= 0 && material < Form9->ComboBox3->count()) Form9->ComboBox3->setCurrentIndex(material);
}

int EntryWindows::SurfaceWindowMaterial() const {
    return Form9->ComboBox3->currentIndex();
}

void EntryWindows::ZamknijForm10() {
    if (Form10->isVisible()) Form10->ZamknijForm10();
}

// If Form7 has no button with this id, its choice stays as it was, but Form6 is told in either
// case.
void EntryWindows::SetObjectTypeChoice(int item) {
    if (QAbstractButton* b = Form7->RadioGroup1->button(item); b && !b->isChecked()) b->setChecked(true);
    Form6->SetTypeChoice(item);
}

bool EntryWindows::GroupWindowSearching() const {
    return Form7->Command() == SearchObject || Form7->Command() == SearchNodeOrElement;
}

// The two indexes are checked separately: with a valid material and a section of -1, the material
// is set and the section kept.
void EntryWindows::SetLineWindowLists(int material, int section) {
    if (material >= 0 && material < Form8->ComboBox3->count()) Form8->ComboBox3->setCurrentIndex(material);
    if (section >= 0 && section < Form8->ComboBox4->count()) Form8->ComboBox4->setCurrentIndex(section);
}

int EntryWindows::LineWindowMaterial() const {
    return Form8->ComboBox3->currentIndex();
}

int EntryWindows::LineWindowSection() const {
    return Form8->ComboBox4->currentIndex();
}

bool EntryWindows::LineElementsEA() const {
    return Form8->SpeedButton5->isChecked();
}

void EntryWindows::ShowToolWindows() {
    for (ToolWindow* w : windows_)
        if (w && w->IsOpen()) w->show();
}

void EntryWindows::ParkToolWindows(const QRect&) {
    // The windows live in the model window's own coordinates: its width
    // places them, wherever the window stands on the screen.
    for (ToolWindow* w : windows_)
        if (w && !w->IsOpen()) w->Park();
}

// PickWindow values are cast straight to ToolWindowId, so the two enumerations must keep matching
// numbers. Text that is not a whole number becomes 0: "12" passes 12, while "12a" passes 0.
void EntryWindows::SetPickField(PickWindow w, int field, const QString& text) {
    if (ToolWindow* t = Window(ToolWindowId(w))) t->SetPickField(field, text.toInt());
}

void EntryWindows::ResetPickField(PickWindow w, int field) {
    if (ToolWindow* t = Window(ToolWindowId(w))) t->ResetPickField(field);
}

void EntryWindows::AddShiftListItem(PickWindow w, int field, int number) {
    if (ToolWindow* t = Window(ToolWindowId(w))) t->AddShiftListItem(field, number);
}

// A missing window answers 0, which the caller cannot tell from a real choice of 0.
int EntryWindows::PickWindowChoice(PickWindow w, int group) const {
    const ToolWindow* t = Window(ToolWindowId(w));
    return t ? t->PickWindowChoice(group) : 0;
}

void EntryWindows::SetPointTexts(const QString& x, const QString& y, const QString& z) {
    Form4->Edit[0]->setText(x);
    Form4->Edit[1]->setText(y);
    Form4->Edit[2]->setText(z);
}

void EntryWindows::DodajWezly(ModelStore&) {
    // The window works on the one store it was made with.
    Form4->DodajWezly();
}

// Goes through the window's own button handler, so a line added by a command takes the same path
// as one added by a click. The store argument is not used.
void EntryWindows::AddLineFromFields(ModelStore&) {
    Form8->BitBtn1Click();
}

bool EntryWindows::SnapToGrid() const {
    return Tacka1->Switched();
}

QString EntryWindows::GridStepX() const {
    return Tacka1->Edit4->text();
}

QString EntryWindows::GridStepY() const {
    return Tacka1->Edit5->text();
}

// --- what the model window's commands open and set up -------------------------

int EntryWindows::ToolWindowTag(int form) const {
    const ToolWindow* w = Window(ToolWindowId(form));
    return w ? w->Tag : 0;
}

void EntryWindows::ToolWindowPanel3Click(int form) {
    if (ToolWindow* w = Window(ToolWindowId(form))) w->Panel3Click();
}

void EntryWindows::ActivateToolWindow(int form) {
    if (ToolWindow* w = Window(ToolWindowId(form))) w->FormActivate();
}

void EntryWindows::BringToolWindowToFront(int form) {
    if (ToolWindow* w = Window(ToolWindowId(form))) w->raise();
}

void EntryWindows::SetNoNumbering(int form, bool on) {
    // The window's own "Nie numeruj" box, set without running its handler.
    if (ToolWindow* w = Window(ToolWindowId(form)))
        if (w->CheckBox1) w->CheckBox1->setChecked(on);
}

int EntryWindows::GroupWindowCommand() const {
    return Form7->Command();
}

int EntryWindows::GroupWindowSpinValue() const {
    return Form7->SpinEdit1->value();
}

// Buttons are found by object name, so renaming one in the type window would silently leave it
// with its old caption. The texts are taken in the store's current language.
void EntryWindows::SetUpGroupWindow(const GroupWindowSetup& s) {
    // The attach command captions the element type window's buttons too.
    for (const auto& [name, caption] : s.ElementTypeCaptions)
        if (auto* b = Form10->findChild<QAbstractButton*>(name)) b->setText(caption.In(store_.Language));
    Form7->SetUp(s);
}

void EntryWindows::ShowGroupWindow() {
    Form7->show();
}

void EntryWindows::SetGroupWindowSpinValue(int value) {
    Form7->SpinEdit1->setValue(value);
}

void EntryWindows::UsunGrupe(ModelStore& store, int kindFilter, const QString& group) {
    kelta::UsunGrupe(store, nb_, kindFilter, group);
}

void EntryWindows::Flip(ModelStore& store) {
    // The qualifier is needed: inside this class a plain Flip would find the member, which hides
    // the free function of the same name.
    kelta::Flip(store, nb_, Form7->Hooks);
}

// The fields name the window that edits them. Values other than line, surface and solid are
// ignored, so a point's fields open nothing here.
void EntryWindows::EditObject(const ObjectEditFields& fields) {
    switch (fields.Window) {
    case LineToolWindow:
        Form8->Edit(fields);
        break;
    case SurfaceToolWindow:
        Form9->Edit(fields);
        break;
    case SolidToolWindow:
        Form11->Edit(fields);
        break;
    default:
        break;
    }
}

} // namespace kelta
