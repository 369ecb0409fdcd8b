// The entry tool windows in the running program: the point and line windows
// and the snap tray as child overlays of the model window, the services the
// rest of the program calls, and the connections of the ribbon's openers of
// the entry windows and of the command window's commands.

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QToolButton>

#include "analysis/binary_results.h"
#include "analysis/results_view_controls.h"
#include "app/application.h"
#include "core/model_store.h"
#include "core/options.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_bar.h"
#include "entry/flip.h"
#include "entry/ui/command_window.h"
#include "entry/ui/entry_windows.h"
#include "entry/ui/line_window.h"
#include "entry/ui/point_window.h"
#include "entry/ui/snap_tray.h"
#include "entry/ui/type_window.h"
#include "register/ui/material_window.h"
#include "register/ui/register_window.h"
#include "register/ui/section_window.h"
#include "results/scheme_blocks.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

namespace kelta {

void ApplicationWindows::InstallEntry(
    ModelStore& store, Uses<ObjectWindowFields, ResultScene, SolidViewServices, MessagePresenter> links) {
    ToolWindowLinks& l = Entry->Links;
    l.SetMode = [this](uint8_t mode) { Form1->UstawTryb(mode); };
    l.CollapseOthers = [this] { Form1->WsunInneOkna(); };
    l.Numbering = [this](int layer, bool on) {
        if (layer >= 0 && layer < int(Form2->Numbering().Labels.size()) &&
            Form2->Numbering().Labels[size_t(layer)])
            Form2->Numbering().Labels[size_t(layer)]->setChecked(on);
    };
    l.HideHints = [this] { Form1->HideHints(); };
    l.ModelWindowBack = [this] {
        if (!Form2->isVisible()) return;
        Form2->setEnabled(true);
        View->Area->setFocus();
    };
    l.EnableRibbon = [this] { Form2->Frame().Bar->setEnabled(true); };
    l.Repaint = [this] { Form2->Repaint(); };
    l.FitAndRepaint = [this] { Form2->FitAndRepaint(); };
    l.ClearHover = [this] {
        Form2->Mouse.PickedItem = 0;
        Form2->Mouse.HoverMarkShown = 0;
    };
    l.DrawNumbers = [this](int layer) {
        View->DrawLabelLayer(LabelLayer(layer));
        View->FormPaint();
    };
    l.RefillModelGroups = [this] { Form2->UstawComboBox3(); };
    l.MaterialCatalogue = [this](int entry) { return Beton->ShowForEntry(Form2.get(), entry); };
    l.SectionWindow = [this](int entry, const QString& definition) {
        if (!definition.isEmpty()) Przekroj->FillFromDefinition(definition);
        return Przekroj->ShowForEntry(Form2.get(), entry);
    };
    l.MaxElementSizeTyped = [&store, links](const QString& text) {
        // The size is the options dialog's, which shows it when opened next;
        // a text that is no size yet (typing goes on) changes nothing.
        ApplyMaxElementSize(store, links, text);
    };
    l.OpenRegister = [this](int opening) { Form12->DodajMaterial(Form2.get(), opening); };
    l.EnableModelWindow = [this](bool on) { Form2->centralWidget()->setEnabled(on); };

    // The command window works on the model window's filter, selection and marks.
    TForm7& commands = *Entry->Form7;
    commands.ModelFilter = [this] { return Form2->EditCommands().ObjectType->currentIndex(); };
    commands.SetModelFilter = [this](int item) { Form2->EditCommands().ObjectType->setCurrentIndex(item); };
    commands.SelectMode = [this] { Form1->UstawTryb(Select); };
    commands.DrawSelection = [this] { View->PokazZaznaczenie(0, 1); };
    auto divisions = [this] { return Form2->Numbering().Labels[size_t(LabelLayer::LineDivisions)]; };
    commands.DivisionMarks = [divisions](bool on) {
        if (QCheckBox* box = divisions()) box->setChecked(on);
    };
    commands.DivisionMarksOn = [divisions] { return divisions() && divisions()->isChecked(); };
    commands.Orientation = [this] { Form2->Orientacja1Click(); };
    commands.ShowLoads = [this] {
        Form2->Numbering().LoadValues->setChecked(true);
        Form2->Numbering().ShowLoads->setChecked(true);
        Form2->SpeedButton50Click();
    };
    commands.ShowSupports = [this] {
        Form2->Numbering().ShowSupports->setChecked(true);
        Form2->SpeedButton51Click();
    };
    commands.Hooks.Mark = [this, &store](const TPoint3D& where) {
        QPoint px;
        if (!View->View.XYZ(where, px)) return;
        const QColor pen = QColor::fromRgb(store.Appearance.Colours[ColourSlot::Supports]);
        View->Area->DrawOnScreen([px, pen](QPainter& p) {
            p.setPen(pen);
            for (int r : {4, 3, 2})
                p.drawEllipse(QRect(px.x() - r, px.y() - r, 2 * r, 2 * r));
        });
        View->Area->update();
    };
    commands.Hooks.RewriteFlippedResults = [this, &store, links](const std::vector<int>& elements) {
        ElementRecordChange change;
        change.Elements = elements;
        change.Change = [&store](int e, std::span<float> values) { FlipElementResults(values, ElementCorners(store, e)); };
        return RewriteResults(store, *OpenResults, false, links.Get<MessagePresenter>(), change);
    };
    commands.Hooks.ReloadScheme = [links] { links.Get<ResultScene>().ZmianaSchematu(); };
    commands.Hooks.ShowOrientation = [this] { Form2->Orientacja1Click(); };
    // A type written into the objects: the solid view off, the names shown.
    Entry->Form10->Assigned = [this, &store, links] {
        if (Form2->SolidViewOn()) links.Get<SolidViewServices>().ReleaseSolidView(store);
        Form2->Repaint();
        View->DrawLabelLayer(LabelLayer::ObjectTypes);
        View->FormPaint();
    };

    TTacka1& tray = *Entry->Tacka1;
    tray.Repaint = [this] { Form2->Repaint(); };
    tray.SetWheelTarget = [this](uint8_t target) { Form1->WheelTarget = target; };
    tray.Wheel = [this](bool up) {
        if (up)
            Form2->FormMouseWheelUp();
        else
            Form2->FormMouseWheelDown();
    };
    Entry->DrawingAreaRect = [this] {
        return QRect(View->Area->mapTo(Form2.get(), QPoint(0, 0)), View->Area->size());
    };
    // The grid crosses are drawn after every copy of the picture while
    // snapping is on, so a repaint never wipes them.
    View->ScreenOverlays = [this, before = View->ScreenOverlays](QPainter& p) {
        if (before) before(p);
        Entry->DrawSnapMarks(p, View->View, View->Area->size());
    };
    QObject::connect(View->Area, &DrawingArea::AreaResized, Form2.get(), [this] {
        Entry->ParkToolWindows({});
        Entry->PlaceSnapTray();
    });

    InstallAnnotations(store);
    InstallCopyWindow(store);
}

} // namespace kelta
