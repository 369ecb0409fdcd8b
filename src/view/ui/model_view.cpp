#include "view/ui/model_view.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/geometry_division.h"
#include "core/model_store.h"
#include "view/drawing_colours.h"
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

ModelViewPane::ModelViewPane(ModelStore& store, Neighbours& neighbours, DrawingArea* area, RepaintGate& gate,
                             AxisBox* axisBox)
    : ViewPane(store, neighbours, area, gate), Axes(axisBox) {
    Panel4 = new QWidget(axisBox->parentWidget());
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* layout = new QVBoxLayout(Panel4);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Uklad"), Panel4);
    label->setObjectName(QStringLiteral("Label_Uklad"));
    layout->addWidget(label);
    axisBox->setParent(Panel4);
    layout->addWidget(axisBox, 0, Qt::AlignHCenter);
    axisBox->PaintRequested = [this] { RysujOsieGlobalne(); };

    LinePointsOf = [this](int num, TPoint3R& pts) {
        int dlug = 0;
        Punkty_Wielolinia(Store, num, dlug, false, pts);
        return dlug;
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
}

void ModelViewPane::PaintModel() {
    QImage& image = Area->Bitmap().Image();
    if (image.isNull()) return;
    QPainter bitmap(&image);
    std::unique_ptr<QPainter> axes;
    if (!Axes->Image().isNull()) axes = std::make_unique<QPainter>(&Axes->Image());
    ModelDrawingTarget t = Target2(bitmap, axes.get());
    RysujBudynek(t, *this);
    Axes->update();
}

int ModelViewPane::LinePoints(int num, TPoint3R& pts) {
    if (!LinePointsOf || !Store.HasObjectRecord(num)) return 0;
    return LinePointsOf(num, pts);
}

} // namespace kelta
