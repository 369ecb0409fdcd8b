// The entry tool windows in the running program: the point and line windows
// and the snap tray as child overlays of the model window, the services the
// rest of the program calls, and the openers "Dodaj punkt" and "Dodaj linię"
// on the ribbon page "Edycja".

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "app/application.h"
#include "core/model_store.h"
#include "core/options.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "analysis/binary_results.h"
#include "analysis/results_view_controls.h"
#include "entry/command_setups.h"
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
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

namespace kelta {

namespace {

QToolButton* Opener(QGroupBox* group, const char* name) {
    auto* b = new QToolButton(group);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    group->layout()->addWidget(b);
    return b;
}

} // namespace

void ApplicationWindows::InstallEntry(ModelStore& store) {
    Entry = std::make_unique<EntryWindows>(store, Links, Form2.get());
    Links.Entry = Entry.get();
    ToolWindowLinks& l = Entry->Links;
    l.SetMode = [this](uint8_t mode) { Form1->UstawTryb(mode); };
    l.CollapseOthers = [this] { Form1->WsunInneOkna(); };
    l.Numbering = [this](int layer, bool on) {
        if (layer >= 0 && layer < int(Form2->LabelCheckBoxes.size()) && Form2->LabelCheckBoxes[size_t(layer)])
            Form2->LabelCheckBoxes[size_t(layer)]->setChecked(on);
    };
    l.HideHints = [this] { Form1->HideHints(); };
    l.ModelWindowBack = [this] {
        if (!Form2->isVisible()) return;
        Form2->setEnabled(true);
        View->Area->setFocus();
    };
    l.EnableRibbon = [this] { Form2->Ribbon1->setEnabled(true); };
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
    l.MaxElementSizeTyped = [this, &store](const QString& text) {
        // The size is the options dialog's, which shows it when opened next;
        // a text that is no size yet (typing goes on) changes nothing.
        ApplyMaxElementSize(store, Links, text);
    };
    l.OpenRegister = [this](int opening) { Form12->DodajMaterial(Form2.get(), opening); };
    l.EnableModelWindow = [this](bool on) { Form2->centralWidget()->setEnabled(on); };

    // The command window works on the model window's filter, selection and marks.
    TForm7& commands = *Entry->Form7;
    commands.ModelFilter = [this] { return Form2->ObjectTypeChoice->currentIndex(); };
    commands.SetModelFilter = [this](int item) { Form2->ObjectTypeChoice->setCurrentIndex(item); };
    commands.SelectMode = [this] { Form1->UstawTryb(Select); };
    commands.DrawSelection = [this] { View->PokazZaznaczenie(0, 1); };
    auto divisions = [this] { return Form2->LabelCheckBoxes[size_t(LabelLayer::LineDivisions)]; };
    commands.DivisionMarks = [divisions](bool on) {
        if (QCheckBox* box = divisions()) box->setChecked(on);
    };
    commands.DivisionMarksOn = [divisions] { return divisions() && divisions()->isChecked(); };
    commands.Orientation = [this] { Form2->Orientacja1Click(); };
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
    commands.Hooks.RewriteFlippedResults = [this, &store](const std::vector<int>& elements) {
        ElementRecordChange change;
        change.Elements = elements;
        change.Change = [&store](int e, std::span<float> values) { FlipElementResults(values, ElementCorners(store, e)); };
        return RewriteResults(store, *OpenResults, false, *Links.Messages, change);
    };
    commands.Hooks.ReloadScheme = [this] { Links.Results->ZmianaSchematu(); };
    commands.Hooks.ShowOrientation = [this] { Form2->Orientacja1Click(); };
    // A type written into the objects: the solid view off, the names shown.
    Entry->Form10->Assigned = [this, &store] {
        if (Form2->SolidViewOn()) Links.SolidView->ReleaseSolidView(store);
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

    // "Dodaj punkt" and "Dodaj linię" in the group "Dodaj" of "Edycja".
    if (auto* page = qobject_cast<QToolBar*>(Form2->RibbonTabs->widget(1))) {
        auto* group = new QGroupBox(page);
        group->setObjectName(QStringLiteral("GroupDodaj"));
        auto* row = new QHBoxLayout(group);
        row->setContentsMargins(2, 2, 2, 2);
        page->addWidget(group);
        QToolButton* point = Opener(group, "DodajPunkt");
        QToolButton* line = Opener(group, "DodajLinie");
        QToolButton* surface = Opener(group, "DodajPowierzchnie");
        QToolButton* solid = Opener(group, "DodajBryle");
        QObject::connect(point, &QToolButton::clicked, Form2.get(), [this] { Entry->DodajPunkt(); });
        QObject::connect(line, &QToolButton::clicked, Form2.get(), [this] { Entry->DodajLinie(); });
        QObject::connect(surface, &QToolButton::clicked, Form2.get(), [this] { Entry->DodajPowierzchnie(); });
        QObject::connect(solid, &QToolButton::clicked, Form2.get(), [this] { Entry->DodajBryle(); });
        // The division, split, flip and search commands of the command window.
        auto* modify = new QGroupBox(page);
        modify->setObjectName(QStringLiteral("GroupModyfikuj"));
        auto* modifyRow = new QHBoxLayout(modify);
        modifyRow->setContentsMargins(2, 2, 2, 2);
        page->addWidget(modify);
        struct CommandButton {
            const char* name;
            int command;
            const char* polish;
            const char* english;
        };
        static const CommandButton commandButtons[] = {
            {"PodzialLinii1", DivisionCountCommand, "Dyskretyzacja przez liczbę", "Divide by count"},
            {"przezRozmiar2", DivisionSizeCommand, "Dyskretyzacja przez rozmiar", "Divide by size"},
            {"Dziellinie1", SplitCommand, "Dziel linię współczynnikiem", "Divide line by coefficient"},
            {"NaCzesci1", PartsCommand, "Dziel linię na części", "Divide line into parts"},
            {"Flip1", FlipCommand, "Flip", "Flip"},
            {"Wyszukaj1", FindObjectCommand, "Szukaj", "Search"},
        };
        std::vector<std::pair<QToolButton*, const CommandButton*>> made;
        for (const CommandButton& c : commandButtons) {
            QToolButton* b = Opener(modify, c.name);
            QObject::connect(b, &QToolButton::clicked, Form2.get(), [this, command = c.command] {
                // "Flip" shows the orientation marks it works on.
                if (command == FlipCommand)
                    if (QCheckBox* box = Form2->LabelCheckBoxes[size_t(LabelLayer::Orientation)]) box->setChecked(true);
                Entry->OpenCommand(command);
            });
            made.emplace_back(b, &c);
        }
        auto captions = [group, point, line, surface, solid, modify, made, &store] {
            const bool en = store.Language == 1;
            group->setTitle(en ? QStringLiteral("Add") : QStringLiteral("Dodaj"));
            point->setText(en ? QStringLiteral("Add point") : QStringLiteral("Dodaj punkt"));
            line->setText(en ? QStringLiteral("Add line") : QStringLiteral("Dodaj linię"));
            surface->setText(en ? QStringLiteral("Add surface") : QStringLiteral("Dodaj powierzchnię"));
            solid->setText(en ? QStringLiteral("Add body") : QStringLiteral("Dodaj bryłę"));
            modify->setTitle(en ? QStringLiteral("Modify") : QStringLiteral("Modyfikuj"));
            for (const auto& [b, c] : made)
                b->setText(QString::fromUtf8(en ? c->english : c->polish));
        };
        captions();
        Form2->CaptionsHook = [before = Form2->CaptionsHook, captions] {
            if (before) before();
            captions();
        };
    }
}

} // namespace kelta
