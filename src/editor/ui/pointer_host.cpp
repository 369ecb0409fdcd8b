/*
 * Joins the pointer handlers to the model window. Mouse events go from the drawing area's signals
 * to the window's PaintBox1 methods, which reach the handlers through the window's Pointer; the
 * handlers call back here for the picture, the side panel, the mode and the cursor. Most calls are
 * passed on to the window, its view pane or the main window, all held by reference, so those must
 * outlive this object.
 */
#include "editor/ui/pointer_host.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QMouseEvent>

#include "core/model_store.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "editor/ui/preview_box.h"
#include "platform/cursor.h"
#include "view/scene_canvas.h"
#include "view/support_symbols.h"
#include "view/ui/drawing_area.h"
#include "view/ui/model_view.h"

namespace kelta {

// Handlers is the first member, so it is built before store_, form2_ and pane_ are bound. Its
// constructor is handed this host and must not call it yet.
ModelWindowPointer::ModelWindowPointer(ModelStore& store, Services nb, TForm1& form1, TForm2& form2,
                                       ModelViewPane& pane)
    : Handlers(store, nb, pane.View, *this), store_(store), nb_(nb), form1_(form1), form2_(form2),
      pane_(pane) {
    form2.Pointer = &Handlers;
    DrawingArea* area = pane.Area;
    QObject::connect(area, &DrawingArea::MousePressed, &form2, [&form2](QMouseEvent* e) { form2.PaintBox1MouseDown(e); });
    QObject::connect(area, &DrawingArea::MouseMoved, &form2, [&form2](QMouseEvent* e) { form2.PaintBox1MouseMove(e); });
    QObject::connect(area, &DrawingArea::MouseReleased, &form2, [&form2](QMouseEvent* e) { form2.PaintBox1MouseUp(e); });
    // Once the repaint that made the picture is over, the side panel is read
    // again for it: no value stays under the name of another scheme.
    QObject::connect(
        area, &DrawingArea::PicturePresented, &form2,
        [&form2] {
            // The call is queued and may arrive after this object is gone, hence the test of
            // Pointer, which the destructor clears.
            if (form2.Pointer) form2.Pointer->ReadoutAgain();
        },
        Qt::QueuedConnection);
}

ModelWindowPointer::~ModelWindowPointer() {
    // Cleared along with the connections, so the window keeps no pointer to Handlers, which dies
    // with this object.
    form2_.Pointer = nullptr;
    QObject::disconnect(pane_.Area, &DrawingArea::MousePressed, &form2_, nullptr);
    QObject::disconnect(pane_.Area, &DrawingArea::MouseMoved, &form2_, nullptr);
    QObject::disconnect(pane_.Area, &DrawingArea::MouseReleased, &form2_, nullptr);
    QObject::disconnect(pane_.Area, &DrawingArea::PicturePresented, &form2_, nullptr);
}

bool ModelWindowPointer::AreaLocked() const {
    return form2_.DrawingAreaTag == 1;
}

QSize ModelWindowPointer::AreaSize() const {
    return pane_.Area->size();
}

const QImage& ModelWindowPointer::Bitmap() const {
    return pane_.Area->Bitmap().Image();
}

QRgb ModelWindowPointer::Background() const {
    return pane_.Area->Background();
}

quint64 ModelWindowPointer::PictureSerial() const {
    return pane_.Area->PictureSerial();
}

void ModelWindowPointer::DrawInverted(std::span<const OverlayFigure> figures) {
    pane_.DrawInvertedFigures(figures);
}

// The height is the font's, whatever the text: an empty string measures 0 wide but a full line
// high.
QSize ModelWindowPointer::TextExtent(const QString& text) const {
    const QFontMetrics fm(LabelFontOf(store_.Appearance.LabelFont()));
    return {fm.horizontalAdvance(text), fm.height()};
}

void ModelWindowPointer::Repaint() {
    pane_.SpeedButton24OK();
}

void ModelWindowPointer::RepaintModelScene() {
    // Clearing has to come before the drawing, or it would wipe the new picture.
    pane_.ClearBitmap();
    pane_.PaintModel();
    pane_.FormPaint();
}

void ModelWindowPointer::Podswietl(int item) {
    // The highlight of a picked object; nothing outside the model view.
    if (store_.Settings.ModelView) pane_.Podswietl(item);
}

void ModelWindowPointer::PodporyPrzegubySily2D() {
    // The kelta:: is needed, since the bare name would find this method itself. The area's corner
    // is passed in window coordinates.
    kelta::PodporyPrzegubySily2D(store_, pane_.View, nb_.Get<QuickSupportControls>(),
                                 pane_.Area->mapTo(&form2_, QPoint(0, 0)), form2_.size());
}

void ModelWindowPointer::UstawTryb(uint8_t mode) {
    form1_.UstawTryb(mode);
}

// A combo with nothing chosen has index -1, which is given as 0, as is a missing combo.
int ModelWindowPointer::ObjectTypeIndex() const {
    return form2_.EditCommands().ObjectType ? std::max(form2_.EditCommands().ObjectType->currentIndex(), 0)
                                            : 0;
}

void ModelWindowPointer::SetObjectTypeIndex(int index) {
    if (form2_.EditCommands().ObjectType && index >= 0 && index < form2_.EditCommands().ObjectType->count())
        form2_.EditCommands().ObjectType->setCurrentIndex(index);
}

void ModelWindowPointer::SetWheelTarget(int target) {
    // Narrowed to a byte, so the target has to lie within 0 to 255; 256 would become 0.
    form1_.WheelTarget = uint8_t(target);
}

void ModelWindowPointer::SetPanelText(int label, const QString& text) {
    form2_.SetPanelText(label, text);
}

void ModelWindowPointer::ShowPreview(const PreviewSketch& sketch) {
    if (form2_.Side().ElementPreview) form2_.Side().ElementPreview->Show(sketch);
}

QSize ModelWindowPointer::PreviewSize() const {
    // With no box the size is 100 by 100, the same that PreviewBox starts with.
    return form2_.Side().ElementPreview ? form2_.Side().ElementPreview->size() : QSize(100, 100);
}

QString ModelWindowPointer::PanelText(int label) const {
    return form2_.PanelText(label);
}

QPoint ModelWindowPointer::AreaToWindow(QPoint p) const {
    return pane_.Area->mapTo(&form2_, p);
}

QPoint ModelWindowPointer::WindowToGlobal(QPoint p) const {
    return form2_.mapToGlobal(p);
}

void ModelWindowPointer::MoveCursor(QPoint global) {
    platform::MoveCursor(global);
}

} // namespace kelta
