// The entry tool windows in the running program: the point and line windows
// and the snap tray as child overlays of the model window, the services the
// rest of the program calls, and the openers "Dodaj punkt" and "Dodaj linię"
// on the ribbon page "Edycja".

#include <QCheckBox>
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
#include "entry/ui/entry_windows.h"
#include "entry/ui/line_window.h"
#include "entry/ui/point_window.h"
#include "entry/ui/snap_tray.h"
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
        QObject::connect(point, &QToolButton::clicked, Form2.get(), [this] { Entry->DodajPunkt(); });
        QObject::connect(line, &QToolButton::clicked, Form2.get(), [this] { Entry->DodajLinie(); });
        auto captions = [group, point, line, &store] {
            const bool en = store.Language == 1;
            group->setTitle(en ? QStringLiteral("Add") : QStringLiteral("Dodaj"));
            point->setText(en ? QStringLiteral("Add point") : QStringLiteral("Dodaj punkt"));
            line->setText(en ? QStringLiteral("Add line") : QStringLiteral("Dodaj linię"));
        };
        captions();
        Form2->CaptionsHook = [before = Form2->CaptionsHook, captions] {
            if (before) before();
            captions();
        };
    }
}

} // namespace kelta
