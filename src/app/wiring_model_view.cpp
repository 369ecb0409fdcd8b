// The model window's view: its drawing area, axis box and drawing commands,
// the hooks of the model window that drive them, and the main window kept
// clear of the drawing area.

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include "app/application.h"
#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "core/ui/screen_fit.h"
#include "editor/ui/model_window.h"
#include "editor/ui/ribbon_bar.h"
#include "editor/ui/ribbon_commands.h"
#include "register/ui/units_window.h"
#include "results/ui/chart_window.h"
#include "results/ui/report_window.h"
#include "results/ui/scheme_calculator_window.h"
#include "results/ui/scheme_chooser_window.h"
#include "view/ui/drawing_area.h"
#include "view/ui/drawing_commands.h"
#include "view/ui/model_view.h"
#include "view/ui/view_buttons.h"

namespace kelta {

namespace {

// Runs a call after each time the watched window is shown, once the window
// system has placed it.
class ShownWatch : public QObject {
  public:
    ShownWatch(QObject* parent, std::function<void()> call) : QObject(parent), call_(std::move(call)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // A window shown maximized or resized gets its final size after the
        // show: both call, once the events in hand are done.
        if (event->type() == QEvent::Show || event->type() == QEvent::Resize)
            QTimer::singleShot(0, this, [this] { call_(); });
        return false;
    }

  private:
    std::function<void()> call_;
};

} // namespace

void ApplicationWindows::InstallModelView(ModelStore& store) {
    DrawingArea* area = View->Area;
    Form2->SetDrawingArea(area);
    // The model window fits and draws the view once after its own resize.
    View->FitOnResize = false;
    // No label is written under the load-scheme toolbar over the drawing.
    View->KeptFree = [this, area]() -> std::vector<QRect> {
        QWidget* bar = Form2->SchemeBar().Bar;
        if (!bar || !bar->isVisible() || !area->isVisible()) return {};
        return {QRect(area->mapFromGlobal(bar->mapToGlobal(QPoint(0, 0))), bar->size())};
    };
    Form1->RebuildViewMatrix = [this] { View->View.MatrixRotate(); };
    Form2->SetAxisPanel(View->Panel4);
    DrawingCommands& cmd = *View->Commands2;
    Form2->RepaintHook = [this] {
        View->Commands2->ApplyCaptions();
        View->SpeedButton24OK();
    };
    Form2->CaptionsHook = [this, &store] {
        View->Commands2->ApplyCaptions();
        View->AxesCaption->setText(store.Language == 1 ? QStringLiteral("Axes") : QStringLiteral("Uklad"));
    };
    // A turned view shows its angles in the model window's side panel.
    View->AngleLabelsShown = [this](const QString& fx, const QString& fy, const QString& fz) {
        Form2->ShowViewAngles(fx, fy, fz);
    };
    View->AngleBoxShown = [this](int axis, const QString& text) { Form2->ShowAngleBox(axis, text); };
    Form2->FitHook = [this] { View->Commands.CentrujRysujBudynek(); };
    // The rotation timer's steps, the wheel's zoom and the selection that
    // "Select" shows.
    Form2->RotateHook = [this](int direction) {
        using Step = void (ViewCommands::*)();
        static constexpr Step steps[6] = {
            &ViewCommands::RotPlusXRysujBudynek, &ViewCommands::RotMinusXRysujBudynek,
            &ViewCommands::RotPlusYRysujBudynek, &ViewCommands::RotMinusYRysujBudynek,
            &ViewCommands::RotPlusZRysujBudynek, &ViewCommands::RotMinusZRysujBudynek};
        if (direction >= 1 && direction <= 6) (View->Commands.*steps[direction - 1])();
    };
    Form2->ZoomHook = [this](bool in) {
        if (in)
            View->Commands.PowiekszRysujBudynek();
        else
            View->Commands.PomniejszRysujBudynek();
    };
    Form2->SelectionOverlayHook = [this] { View->PokazZaznaczenie(0, 1); };
    // "Zdjęcie": the picture painted again while its flag is up, then taken
    // from the drawing area and the axis box.
    View->SnapshotInProgress = [this] { return Form2->SnapshotInProgress(); };
    View->ViewModeChecked = [this] { return Form2->Charts().ViewMode->isChecked(); };
    Form2->SnapshotRepaint = [this] { View->SpeedButton24OK(); };
    Form2->SnapshotScreen = [this] { return View->ScreenPicture(); };
    Form2->SnapshotAxes = [this] { return View->Axes->Image(); };
    Form2->ClearDrawingHook = [this] {
        View->ClearBitmap();
        View->FormPaint();
    };
    // The switches of the model window that the drawing reads, and the
    // drawing its handlers ask for.
    View->LayerChecked = [this](LabelLayer l) { return Form2->LabelLayerChecked(l); };
    View->MeshNumbersChecked = [this](int kind) { return Form2->MeshNumbersChecked(kind); };
    View->UnitLabels = [this] { return Jednostki->Labels(); };
    Form2->MeshNumbersHook = [this](int kind) { View->DrawMeshNumbersOnScreen(kind); };
    Form2->ShownView = [this] { return &View->View; };
    Form2->ShownBitmap = [this] { return &View->Area->Bitmap(); };
    Form2->SupportValuesHook = [this] { View->RedrawSupportsOverPicture(); };
    Form2->LoadArrowsHook = [this](int element) {
        View->ObciazeniaPokaz(element);
        View->FormPaint();
    };
    Form2->SupportStrokesHook = [this](int) {
        View->PaintSupportStrokes();
        View->FormPaint();
    };
    // "    Zapisz" of the groups "Plik" on the pages "Model" (SpeedButton42)
    // and "Widok" (SpeedButton34), the printing commands in the application
    // menu's "Drukuj", the colour and font commands in its "Ustaw pulpit".
    ConnectViewButtons(Form2->ViewGroup(), View->Commands);
    Form2->BindRibbonAction(cmd.SpeedButton42);
    Form2->BindRibbonAction(cmd.SpeedButton34);
    for (QAction* a : {cmd.Drukuj_obraz, cmd.Ustaw_druk, cmd.ZrzucObrazy, cmd.FontKanwy})
        Form2->AdoptMenuAction(a);
    for (QAction* a : cmd.ColourActions)
        Form2->AdoptMenuAction(a, Ribbon::MenuUstawPulpit);
    Form2->ApplyCaptions(); // hints of the buttons just connected
    QObject::connect(Form2->Frame().ApplicationMenu, &QMenu::aboutToShow, &cmd,
                     [this] { View->Commands2->ApplyCaptions(); });
    // The main window stays clear of the model window's drawing area each
    // time the model window opens.
    Form2->installEventFilter(new ShownWatch(Form2.get(), [this] { KeepMainWindowClear(); }));
    // The windows a user works beside the results with (the scheme
    // calculator, its envelope chooser, the design report, the chart) open
    // below the model window's ribbon where the screen has room for them
    // there: over the ribbon they would put the commands the user goes on
    // with (another page, another component, another scheme) out of reach.
    SetKeptClear([this](const QWidget* w) {
        const QWidget* ribbon = Form2->Frame().Bar;
        const bool besideResults =
            w == Oblicz.get() || w == Obwiednia.get() || w == Pdf.get() || w == Form3.get();
        if (!besideResults || !ribbon || !ribbon->isVisible()) return QRect();
        return QRect(ribbon->mapToGlobal(QPoint(0, 0)), ribbon->size());
    });
    if (QWidget* area = Form2->DrawingArea())
        area->installEventFilter(new ShownWatch(area, [this] { KeepMainWindowClear(); }));
}

void ApplicationWindows::KeepMainWindowClear() {
    QWidget* area = Form2->DrawingArea();
    if (!area || !Form2->isVisible() || !Form1->isVisible()) return;
    // A place the user chose stays.
    if (mainWindowPlaced_ && Form1->frameGeometry().topLeft() != mainWindowPlace_) return;
    QScreen* screen = Form1->screen() ? Form1->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect clear(area->mapToGlobal(QPoint(0, 0)), area->size());
    const QRect frame = Form1->frameGeometry();
    const QRect placed = PlaceClearOf(frame, clear, screen->availableGeometry());
    if (placed.topLeft() != frame.topLeft()) Form1->move(placed.topLeft());
    mainWindowPlaced_ = true;
    // The place asked for: the frame reports it only once the window system
    // has moved the window, and a stale report would read as a user's move.
    mainWindowPlace_ = placed.topLeft();
}

} // namespace kelta
