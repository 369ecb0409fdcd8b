#include "view/ui/model_view.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/geometry_division.h"
#include "core/model_store.h"
#include "view/dimensions.h"
#include "view/drawing_colours.h"
#include "view/load_symbols.h"
#include "view/mesh_drawing.h"
#include "view/object_labels.h"
#include "view/scene_canvas.h"
#include "view/selection.h"
#include "view/support_symbols.h"
#include "view/ui/drawing_area.h"
#include "view/ui/drawing_commands.h"

namespace kelta {

AxisBox::AxisBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaintBox2"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(100, 100);
    image_ = QImage(size(), QImage::Format_RGB32);
    image_.fill(Qt::white);
}

void AxisBox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    image_ = QImage(size(), QImage::Format_RGB32);
    image_.fill(Qt::white);
}

void AxisBox::paintEvent(QPaintEvent*) {
    if (image_.size() != size()) {
        image_ = QImage(size(), QImage::Format_RGB32);
        image_.fill(Qt::white);
    }
    try {
        if (PaintRequested) PaintRequested();
    } catch (const std::exception&) {
        // The old picture stays; nothing may leave a paint event.
    }
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

ModelViewPane::ModelViewPane(ModelStore& store, Services neighbours, DrawingArea* area, RepaintGate& gate,
                             AxisBox* axisBox)
    : ViewPane(store, neighbours, area, gate), Axes(axisBox) {
    Panel4 = new QWidget(axisBox->parentWidget());
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* layout = new QVBoxLayout(Panel4);
    layout->setContentsMargins(0, 0, 0, 0);
    // "Uklad" ("Axes"): the axis box's caption, set with the language.
    auto* label = new QLabel(QStringLiteral("Uklad"), Panel4);
    label->setObjectName(QStringLiteral("Label_Uklad"));
    layout->addWidget(label);
    AxesCaption = label;
    axisBox->setParent(Panel4);
    layout->addWidget(axisBox, 0, Qt::AlignHCenter);
    axisBox->PaintRequested = [this] { RysujOsieGlobalne(); };

    LinePointsOf = [this](int num, TPoint3R& pts) {
        int dlug = 0;
        Punkty_Wielolinia(Store, num, dlug, false, pts);
        return dlug;
    };

    // Dimension lines and pinned labels are drawn after every copy.
    ScreenOverlays = [this](QPainter& p) {
        AnnotationCanvas c(Store, View, p);
        c.LabelFont = LabelFontOf(Store.Appearance.LabelFont());
        c.Background = Area->Background();
        c.Snapshot = SnapshotInProgress && SnapshotInProgress();
        for (int k = 0; k < 3; ++k)
            c.Show[k] = Neighbour.Get<DimensionControls>().DimensionSwitch(k + 1);
        const PointerState::MouseState& m = Neighbour.Get<PointerState>().Mouse;
        c.PressPoint = m.PressPoint;
        c.LastPoint = m.LastPoint;
        c.Results = &Neighbour.Get<ResultScene>();
        c.Entry = &Neighbour.Get<DimensionControls>();
        RysujWymiarOdswiez(c, 1);
    };

    Commands2 = std::make_unique<DrawingCommands>(store, area);
    Commands2->ScreenPicture = [this] { return ScreenPicture(); };
    Commands2->Repaint = [this] { SpeedButton24OK(); };
    Commands2->ApplyAppearance = [this] {
        SyncColours();
        Axes->update();
    };
    SyncColours();
}

ModelViewPane::~ModelViewPane() {
    Axes->PaintRequested = nullptr;
}

void ModelViewPane::SyncColours() {
    const DrawingColours& c = Store.Appearance.Colours;
    Area->SetBackground(c[ColourSlot::Background]);
    MeshColour = c[ColourSlot::Mesh];
    LoadsColour = c[ColourSlot::Loads];
}

ModelDrawingTarget ModelViewPane::Target2(QPainter& bitmap, QPainter* axes) {
    ModelDrawingTarget t(View, Store.Appearance.Colours, bitmap);
    t.AxisBox = axes;
    t.AxisBoxSize = Axes->Image().size();
    t.AxisFont = FontOf(Store.Appearance.LabelFont());
    return t;
}

void ModelViewPane::RysujOsieGlobalne() {
    if (Axes->Image().isNull()) return;
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter bitmap(&scratch);
    QPainter axes(&Axes->Image());
    ModelDrawingTarget t = Target2(bitmap, &axes);
    kelta::RysujOsieGlobalne(t);
}

QImage ModelViewPane::ScreenPicture() const {
    return Area->ScreenImage().isNull() ? Area->Bitmap().Image().copy() : Area->ScreenImage().copy();
}

void ModelViewPane::ClearBitmap() {
    SyncColours();
    ViewPane::ClearBitmap();
    // A new picture: its labels keep clear of each other and of the places
    // covered by the window's bars; the columns of a results legend are the
    // results picture's to reserve again.
    View.SetLeftReserve(0);
    labelBoxes_.clear();
    if (KeptFree)
        for (const QRect& r : KeptFree())
            labelBoxes_.push_back({r, QString()});
}

void ModelViewPane::HoldLabels() {
    heldLabels_.clear();
    holdingLabels_ = true;
}

void ModelViewPane::WriteHeldLabels() {
    holdingLabels_ = false;
    if (heldLabels_.empty()) return;
    WithCanvas([&](SceneCanvas& c) { c.WriteHeldLabels(heldLabels_); });
    heldLabels_.clear();
}

void ModelViewPane::PaintModel() {
    QImage& image = Area->Bitmap().Image();
    if (image.isNull()) return;
    QPainter bitmap(&image);
    std::unique_ptr<QPainter> axes;
    if (!Axes->Image().isNull()) axes = std::make_unique<QPainter>(&Axes->Image());
    ModelDrawingTarget t = Target2(bitmap, axes.get());
    // The label layers paint with the scene's painter.
    scenePainter_ = &bitmap;
    try {
        RysujBudynek(t, *this);
    } catch (...) {
        scenePainter_ = nullptr;
        throw;
    }
    scenePainter_ = nullptr;
    Axes->update();
}

void ModelViewPane::WithCanvas(const std::function<void(SceneCanvas&)>& f) {
    QImage& image = Area->Bitmap().Image();
    if (image.isNull()) return;
    std::unique_ptr<QPainter> own;
    QPainter* p = scenePainter_;
    if (!p) {
        own = std::make_unique<QPainter>(&image);
        p = own.get();
    }
    p->save();
    RasterTarget raster = Target();
    SceneCanvas c(View, Store.Appearance.Colours, Area->Bitmap(), *p,
                  LabelFontOf(Store.Appearance.LabelFont()));
    c.Raster = &raster;
    c.Lines = this;
    c.LabelBoxes = &labelBoxes_;
    c.HeldLabels = holdingLabels_ ? &heldLabels_ : nullptr;
    struct Current {
        RasterTarget*& raster;
        QPainter*& painter;
        RasterTarget* oldRaster = raster;
        QPainter* oldPainter = painter;
        ~Current() {
            raster = oldRaster;
            painter = oldPainter;
        }
    } current{canvasRaster_, canvasPainter_};
    canvasRaster_ = &raster;
    canvasPainter_ = p;
    try {
        f(c);
    } catch (...) {
        p->restore();
        throw;
    }
    p->restore();
}

void ModelViewPane::DrawLabelLayer(LabelLayer l) {
    if (l == LabelLayer::Orientation) {
        Neighbour.Get<ModelViewControls>().Orientacja1Click();
        return;
    }
    // The layers of object numbers are the commands of NumerujModel.
    static constexpr std::pair<LabelLayer, ObjectNumbering> Numbering[] = {
        {LabelLayer::Points, NumberPoints},         {LabelLayer::Lines, NumberLines},
        {LabelLayer::Multilines, NumberMultilines}, {LabelLayer::Surfaces, NumberSurfaces},
        {LabelLayer::Solids, NumberSolids},
    };
    for (const auto& [layer, what] : Numbering)
        if (layer == l) {
            WithCanvas([&](SceneCanvas& c) { NumerujModel(c, what); });
            return;
        }
    WithCanvas([&](SceneCanvas& c) {
        switch (l) {
        case LabelLayer::LineDivisions:
            NumerujPodziallinii(c);
            break;
        case LabelLayer::ObjectTypes:
            NumerowanieTypow(c);
            break;
        case LabelLayer::Materials:
            NumerowanieMaterialow(c);
            break;
        case LabelLayer::MaterialColours:
            NumerowanieMaterialowKolor2(c, Store, Neighbour.Get<SolidViewServices>());
            break;
        case LabelLayer::Parameters:
            NumerowanieParametrow(c);
            break;
        case LabelLayer::NonlinearParameters:
            NumerowanieParametrwNL(c);
            break;
        default: // the numbers above, and the orientation
            break;
        }
    });
}

bool ModelViewPane::ShowLoadsDown() const {
    return Neighbour.Get<LabelSwitches>().ShowLoadsDown();
}

bool ModelViewPane::ShowSupportsDown() const {
    return Neighbour.Get<LabelSwitches>().ShowSupportsDown();
}

void ModelViewPane::PaintLoadLabels() {
    LoadLabelSettings s;
    s.Scheme = Neighbour.Get<SchemeListControls>().CurrentScheme();
    s.ShowLoadsDown = ShowLoadsDown();
    if (UnitLabels) s.Units = UnitLabels();
    WithCanvas([&](SceneCanvas& c) { NumerowanieObciazenALL(c, Store, Neighbour, Gate, s); });
}

void ModelViewPane::ObciazeniaPokaz(int NumEl) {
    WithCanvas([&](SceneCanvas& c) { kelta::ObciazeniaPokaz(c, NumEl); });
}

void ModelViewPane::PaintSupportStrokes() {
    WithCanvas([&](SceneCanvas& c) { WarBrzegPokaz(c, 1, Store.Counters.NE); });
}

void ModelViewPane::PaintSupportLabels(int typ, int n1, int n2) {
    WithCanvas(
        [&](SceneCanvas& c) { NumerowanieWarunkowBrzegowych(c, typ, n1, n2, Store.Options.SupportValues); });
}

void ModelViewPane::PaintResultsScene(const std::function<void(SceneCanvas&, RasterTarget&)>& f) {
    Area->Buffer().StressBufClear(Area->Bitmap().Width(), Area->Bitmap().Height());
    QImage& image = Area->Bitmap().Image();
    if (image.isNull()) return;
    QPainter bitmap(&image);
    scenePainter_ = &bitmap;
    struct Release {
        QPainter*& p;
        ~Release() { p = nullptr; }
    } release{scenePainter_};
    WithCanvas([&](SceneCanvas& c) { f(c, *c.Raster); });
}

void ModelViewPane::PokazZaznaczenie(int Num, int Tryb) {
    const OverlayContext c{View, Store.Appearance.Colours, this};
    const std::vector<OverlayFigure> figures = SelectionFigures(c, Num);
    if (!figures.empty()) {
        auto paint = [&](QPainter& p) { PaintOverlay(p, figures); };
        if (SelectionInverted(Store, Tryb))
            Area->DrawInverted(paint);
        else
            Area->DrawOnScreen(paint);
    }
    if (Store.Settings.ModelView && ShowSupportsDown()) PaintSupportLabels(0, 1, Store.Header.N);
}

void ModelViewPane::DrawSelection() {
    PokazZaznaczenie(0, 1);
}

void ModelViewPane::ClearHoverMark() {
    Neighbour.Get<PointerState>().Mouse.HoverMarkShown = 0;
}

void ModelViewPane::DrawInvertedFigures(std::span<const OverlayFigure> figures) {
    if (figures.empty()) return;
    Area->DrawInverted([&](QPainter& p) { PaintOverlay(p, figures); }, FiguresBounds(figures));
}

void ModelViewPane::Podswietl(int a) {
    const OverlayContext c{View, Store.Appearance.Colours, this};
    DrawInvertedFigures(HighlightFigures(c, a));
}

void ModelViewPane::HighlightUnderCursor(int a, std::span<const QPoint> remembered) {
    const OverlayContext c{View, Store.Appearance.Colours, this};
    PointerState::MouseState& m = Neighbour.Get<PointerState>().Mouse;
    DrawInvertedFigures(kelta::HighlightUnderCursor(c, a, m.PickedItem, m.HoverMarkShown, remembered));
}

std::vector<QPoint> ModelViewPane::DrawHoverMark(int a) {
    const OverlayContext c{View, Store.Appearance.Colours, this};
    std::vector<QPoint> points = HoverPoints(c, a);
    DrawInvertedFigures(HoverFigures(c, a, points));
    return points;
}

void ModelViewPane::DrawMeshNumbersOnScreen(int kind) {
    // Written on a copy of the screen picture, which then becomes the screen.
    if (Area->ScreenImage().isNull()) return;
    OffscreenBitmap screen;
    screen.Image() = Area->ScreenImage().copy();
    QPainter p(&screen.Image());
    SceneCanvas c(View, Store.Appearance.Colours, screen, p, LabelFontOf(Store.Appearance.LabelFont()));
    // Clear of the picture's labels; written anew each time, on a copy.
    std::vector<LabelBox> boxes = labelBoxes_;
    c.LabelBoxes = &boxes;
    DrawMeshNumbers(c, kind);
    p.end();
    Area->DrawOnScreen([&](QPainter& q) { q.drawImage(0, 0, screen.Image()); });
}

void ModelViewPane::DrawNewestAnnotation() {
    Area->DrawInverted([&](QPainter& p) {
        AnnotationCanvas c(Store, View, p);
        c.LabelFont = LabelFontOf(Store.Appearance.LabelFont());
        c.Background = Area->Background();
        for (int k = 0; k < 3; ++k)
            c.Show[k] = Neighbour.Get<DimensionControls>().DimensionSwitch(k + 1);
        const PointerState::MouseState& m = Neighbour.Get<PointerState>().Mouse;
        c.PressPoint = m.PressPoint;
        c.LastPoint = m.LastPoint;
        c.Results = &Neighbour.Get<ResultScene>();
        RysujWymiarOdswiez(c, 0);
    });
}

void ModelViewPane::TakeScreenIntoBitmap() {
    if (!Area->ScreenImage().isNull() && Area->ScreenImage().size() == Area->Bitmap().Image().size()) {
        QPainter p(&Area->Bitmap().Image());
        p.drawImage(0, 0, Area->ScreenImage());
    }
}

void ModelViewPane::RedrawSupportsOverPicture() {
    TakeScreenIntoBitmap();
    PaintSupportLabels(0, 1, Store.Header.N);
    FormPaint();
}

void ModelViewPane::RedrawLoadsOverPicture() {
    TakeScreenIntoBitmap();
    if (Store.Settings.ModelView)
        PaintLoadLabels();
    else if (!Store.Counters.LoadFilter.Empty())
        ObciazeniaPokaz(0);
    FormPaint();
}

int ModelViewPane::LinePoints(int num, TPoint3R& pts) {
    if (!LinePointsOf || !Store.HasObjectRecord(num)) return 0;
    return LinePointsOf(num, pts);
}

} // namespace kelta
