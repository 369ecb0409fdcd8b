#include "entry/ui/entry_windows.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QComboBox>

#include "core/model_store.h"
#include "entry/ui/line_window.h"
#include "entry/ui/point_window.h"
#include "entry/ui/snap_tray.h"

namespace kelta {

EntryWindows::EntryWindows(ModelStore& store, Neighbours& nb, QWidget* host)
    : store_(store), nb_(nb), host_(host) {
    Form4 = new TForm4(store, nb, Links, host);
    Form8 = new TForm8(store, nb, Links, host);
    Tacka1 = new TTacka1(store, host);
    Plug(Form4);
    Plug(Form8);
    Links.WindowsChanged = [this] { PlaceSnapTray(); };
}

EntryWindows::~EntryWindows() = default;

void EntryWindows::Plug(ToolWindow* window) {
    windows_[size_t(window->Id())] = window;
}

ToolWindow* EntryWindows::Window(ToolWindowId id) const {
    if (int(id) < 0 || int(id) >= int(windows_.size())) return nullptr;
    return windows_[size_t(id)];
}

void EntryWindows::DodajPunkt() {
    if (!store_.Settings.ModelView || store_.ResultsLoaded || Form4->Tag != 0) return;
    Form4->Panel3Click();
    Form4->raise();
}

void EntryWindows::DodajLinie() {
    if (!store_.Settings.ModelView || store_.ResultsLoaded || Form8->Tag != 0) return;
    Form8->FormActivate();
    Form8->Panel3Click();
    Form8->raise();
}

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
}

int EntryWindows::OpenToolWindow() const {
    for (ToolWindow* w : windows_)
        if (w && w->IsOpen()) return int(w->Id());
    return NoToolWindow;
}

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

void EntryWindows::RefillGroupList(const ModelStore&) {
    for (ToolWindow* w : windows_)
        if (w) w->FillGroupList();
}

void EntryWindows::SetMaxElementSizeEdits(const QString& text) {
    Form8->SetMaxElementSizeText(text);
}

void EntryWindows::Form4Zwin() {
    Form4->Zwin();
}

void EntryWindows::Form8Zwin() {
    Form8->Zwin();
}

void EntryWindows::Form8Panel3Click() {
    Form8->Panel3Click();
}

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

void EntryWindows::SetPointFields(const QString& x, const QString& y, const QString& z) {
    Form4->Edit[0]->setText(x);
    Form4->Edit[1]->setText(y);
    Form4->Edit[2]->setText(z);
}

void EntryWindows::AddPointFromFields() {
    Form4->DodajWezly();
}

void EntryWindows::SetPickField(int window, int field, int object) {
    if (ToolWindow* w = Window(ToolWindowId(window))) w->SetPickField(field, object);
}

void EntryWindows::ResetPickFields(int window) {
    if (ToolWindow* w = Window(ToolWindowId(window))) w->ResetPickFields();
}

void EntryWindows::AppendShiftPick(int window, int field, int object) {
    if (ToolWindow* w = Window(ToolWindowId(window))) w->AppendShiftPick(field, object);
}

void EntryWindows::AddLineFromFields() {
    Form8->BitBtn1Click();
}

int EntryWindows::LineKindChoice() const {
    return Form8->ArcButton->isChecked() ? 1 : 0;
}

SnapGrid EntryWindows::SnapSettings() const {
    return Tacka1->Settings();
}

} // namespace kelta
