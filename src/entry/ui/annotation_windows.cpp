/*
 * Creates the value window, the floating label, the dimensions bar and the quick 2D supports
 * window over one host, and forwards the entry services to them. The first three share one
 * Context, through which they find the store, the links and each other; the supports window gets
 * the store and services directly. The EntryWindows methods go through Annot, so it must be set
 * before they are called.
 */
#include "entry/ui/annotation_windows.h"

#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolButton>

#include "core/model_store.h"
#include "entry/annotations.h"
#include "entry/ui/dimension_bar.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/floating_label.h"
#include "entry/ui/support2d_window.h"
#include "entry/ui/value_window.h"

namespace kelta {

AnnotationWindows::AnnotationWindows(ModelStore& store, Services nb, QWidget* host) : Context(store, nb) {
    Context.Host = host;
    Form16 = new TForm16(Context, host);
    LabelUnit = new TLabelUnit(Context, host);
    UnitWymiary = new TUnitWymiary(Context, host);
    Support2D = new TSupport2D(store, nb, host);
    // Filled in after all the windows are built, so a window's constructor cannot yet reach the
    // others through Context. Activate comes after this, once the pointers are in place.
    Context.Values = Form16;
    Context.Label = LabelUnit;
    Context.Bar = UnitWymiary;
    Activate();
    // A closed model's load value is not the next model's.
    store.ResetHooks.push_back([value = QPointer<QLineEdit>(Support2D->Edit2)](ModelStore&) {
        if (value) value->setText(QStringLiteral("10,0"));
    });
}

// The raw window pointers are not deleted here: the windows are children of the host, and Qt
// deletes children with their parent.
AnnotationWindows::~AnnotationWindows() = default;

void AnnotationWindows::Activate() {
    Form16->FormActivate();
    LabelUnit->FormActivate();
    UnitWymiary->FormActivate();
    Support2D->FormActivate();
}

void AnnotationWindows::DeleteKinds(const SetofByte& kinds) {
    DeleteAnnotationKinds(Context.Store, kinds);
    // The label is hidden whichever kinds were deleted.
    LabelUnit->hide();
}

void AnnotationWindows::ShowBar(const QString& caption) {
    UnitWymiary->SetCaption(caption);
    UnitWymiary->ShowBar();
}

void AnnotationWindows::ShowSupport2D() {
    Support2D->FormShow();
}

// --- the entry services, forwarded ------------------------------------------------

void EntryWindows::Kasuj2Typ(ModelStore&, const SetofByte& kinds) {
    // The store argument is not used; the deletion works on the store that Context was built with.
    Annot->DeleteKinds(kinds);
}

void EntryWindows::SpeedButton30Click2() {
    Annot->UnitWymiary->SpeedButton30Click2();
}

bool EntryWindows::DimensionBarVisible() const {
    return Annot->UnitWymiary->isVisible();
}

void EntryWindows::ShowDimensionTool() {
    // Keeps the caption the bar had last; ShowDimensionBar is the call that sets a new one.
    Annot->UnitWymiary->ShowBar();
}

bool EntryWindows::DimensionSwitch(int which) const {
    return Annot->UnitWymiary->Switch(which);
}

bool EntryWindows::DimensionWindowVisible() const {
    return Annot->UnitWymiary->isVisible();
}

void EntryWindows::ResetSupport2DCounters(int button) {
    Annot->Support2D->ZerujLiczniki(button);
}

void EntryWindows::CloseSupport2D() {
    // A window that is not shown does not go through its closing routine again.
    if (Annot->Support2D->isVisible()) Annot->Support2D->FormClose();
}

int EntryWindows::Support2DTag() const {
    return Annot->Support2D->State.Object;
}

bool EntryWindows::Support2DVisible() const {
    return Annot->Support2D->isVisible();
}

void EntryWindows::SetSupport2DTag(int object) {
    Annot->Support2D->State.Object = object;
}

QSize EntryWindows::Support2DSize() const {
    // The hint can be asked for before the window is shown, so a caller can work out a place for
    // it first.
    return Annot->Support2D->sizeHint();
}

void EntryWindows::PlaceSupport2D(const QPoint& topLeft) {
    // A child widget moves in its parent's coordinates, so topLeft is a point of the model window,
    // while Support2DFrame answers in screen coordinates.
    Annot->Support2D->move(topLeft);
}

void EntryWindows::ShowDimensionBar(const QString& caption) {
    Annot->ShowBar(caption);
}

void EntryWindows::ShowSupport2D() {
    Annot->ShowSupport2D();
}

// On the screen, where the model window's opener puts the cursor.
QRect EntryWindows::Support2DFrame() const {
    const TSupport2D* w = Annot->Support2D;
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

void EntryWindows::FocusSupport2D() {
    Annot->Support2D->setFocus();
}

// "GRAW" shows the state of the ribbon's "+GRAV"; its own handler, which
// sets "+GRAV", does not run again.
void EntryWindows::SetSupport2DGravity(bool down) {
    if (QToolButton* b = Annot->Support2D->SpeedButton1) {
        // The blocker ends with this block, so later clicks on the button are reported again.
        const QSignalBlocker quiet(b);
        b->setChecked(down);
    }
}

void EntryWindows::EnableSupport2DButton(const QString& name, bool enabled) {
    Annot->Support2D->EnableButton(name, enabled);
}

void EntryWindows::Support2DBitBtn10Click() {
    Annot->Support2D->BitBtn10Click();
}

void EntryWindows::Support2DBitBtn11Click() {
    Annot->Support2D->BitBtn11Click();
}

void EntryWindows::Support2DBitBtn12Click() {
    Annot->Support2D->BitBtn12Click();
}

void EntryWindows::SetValueLabelsTitle(const QString& title) {
    Annot->Form16->SetTitle(title);
}

void EntryWindows::SetValueLabelsLine(int line, const QString& text) {
    Annot->Form16->SetLine(line, text);
}

QRect EntryWindows::ShowValueLabels(const QPoint& topLeft, int lines) {
    return Annot->Form16->PokazDymek(topLeft, lines);
}

void EntryWindows::HideValueLabels() {
    Annot->Form16->ZamknijDymek();
}

int EntryWindows::ValueLabelsTag() const {
    return Annot->Form16->Tag;
}

QRect EntryWindows::ShowFloatingLabel(const FloatingLabel& label) {
    return Annot->LabelUnit->Show(label);
}

void EntryWindows::HideFloatingLabel() {
    Annot->LabelUnit->hide();
}

bool EntryWindows::FloatingLabelVisible() const {
    return Annot->LabelUnit->isVisible();
}

std::optional<QPoint> EntryWindows::EditAnnotationText(int number) {
    TUnitWymiary& bar = *Annot->UnitWymiary;
    bar.EditText(number);
    // EditText may leave the field closed, and a visible Edit1 is the sign that editing began.
    // Otherwise the caller gets no position; on success it gets the field's top left corner on the
    // screen.
    if (!bar.Edit1->isVisible()) return std::nullopt;
    bar.Edit1->setFocus();
    return bar.Edit1->mapToGlobal(QPoint(0, 0));
}

void EntryWindows::AddFreeText() {
    Annot->UnitWymiary->Tekst1Click();
}

} // namespace kelta
