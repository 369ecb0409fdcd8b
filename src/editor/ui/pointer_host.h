#pragma once
// The pointer handlers installed on the model window: its drawing area's
// press, move and release reach them, and they reach the model window's
// view, side panel and mode through this host.

#include <memory>

#include "core/neighbours.h"
#include "editor/pointer.h"

namespace kelta {

class ModelStore;
class ModelViewPane;
class TForm1;
class TForm2;

class ModelWindowPointer : public PointerHost {
  public:
    // What it uses of the other windows.
    using Services = Uses<ModelViewControls, StatusControls, PointerState, GroupWindowControls,
                          QuickSupportControls, DimensionControls, OverlayLabels, DrawingAreaPicks,
                          ResultPaletteWindows, ResultCharts, SolidViewServices>;

    // Connects the drawing area's mouse signals to the model window's
    // handlers, which pass them on to Handlers.
    ModelWindowPointer(ModelStore& store, Services nb, TForm1& form1, TForm2& form2, ModelViewPane& pane);
    ~ModelWindowPointer() override;

    PointerHandlers Handlers;

    bool AreaLocked() const override;
    QSize AreaSize() const override;
    const QImage& Bitmap() const override;
    QRgb Background() const override;
    quint64 PictureSerial() const override;
    void DrawInverted(std::span<const OverlayFigure> figures) override;
    QSize TextExtent(const QString& text) const override;
    void Repaint() override;
    void RepaintModelScene() override;
    void Podswietl(int item) override;
    void PodporyPrzegubySily2D() override;
    void UstawTryb(uint8_t mode) override;
    int ObjectTypeIndex() const override;
    void SetObjectTypeIndex(int index) override;
    void SetWheelTarget(int target) override;
    void SetPanelText(int label, const QString& text) override;
    QString PanelText(int label) const override;
    void ShowPreview(const PreviewSketch& sketch) override;
    QSize PreviewSize() const override;
    QPoint AreaToWindow(QPoint p) const override;
    QPoint WindowToGlobal(QPoint p) const override;
    void MoveCursor(QPoint global) override;

  private:
    ModelStore& store_;
    Services nb_;
    TForm1& form1_;
    TForm2& form2_;
    ModelViewPane& pane_;
};

} // namespace kelta
