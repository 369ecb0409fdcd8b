#pragma once
// The pointer on the model window's drawing area (PaintBox1): the press
// (TForm2.PaintBox1MouseDown), the move with its cursor tracking, grid snap,
// drags and hover search (PaintBox1MouseMove), and the release with its
// clicks by mode and the zoom box (PaintBox1MouseUp). The state they share is
// PointerState::Mouse; what each does depends on the store's MouseMode.
// These are the handlers' decisions; the model window passes its events in
// and supplies the few things on screen they touch through PointerHost.

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <functional>
#include <span>
#include <vector>

#include "core/neighbours.h"
#include "editor/hover_index.h"
#include "editor/hover_readouts.h"
#include "editor/item_preview.h"
#include "register/units.h"
#include "view/selection.h"

namespace kelta {

class ModelStore;
class ResultPointCache;
class ViewState;
struct ResultViewState;
struct Inspection;

// One pointer event: the pixel of the drawing area, the button that went
// down or up (press and release), and the keys and middle button held.
struct PointerEvent {
    enum Button { None, Left, Right, Middle };
    QPoint At;
    Button Pressed = None;
    bool MiddleHeld = false;
    bool Shift = false, Alt = false, Ctrl = false;
};

// What the handlers touch on screen.
class PointerHost {
  public:
    virtual ~PointerHost() = default;
    // The drawing area is locked while the load-scheme toolbar takes a typed
    // scheme name (its Tag is 1).
    virtual bool AreaLocked() const { return false; }
    virtual QSize AreaSize() const = 0;
    // The off-screen bitmap, whose pixels the searches compare with the
    // background colour.
    virtual const QImage& Bitmap() const = 0;
    virtual QRgb Background() const = 0;
    // Counts the pictures shown; marks drawn belong to the picture of their
    // number.
    virtual quint64 PictureSerial() const { return 0; }
    // Figures drawn with the inverting pen (not-xor) on the picture on the
    // screen: drawn twice, they are gone.
    virtual void DrawInverted(std::span<const OverlayFigure> /*figures*/) {}
    // The size of a text in the drawing area's canvas font (text annotations
    // are hit inside their text box).
    virtual QSize TextExtent(const QString& /*text*/) const { return {}; }
    virtual void Repaint() {}           // SpeedButton24OK
    virtual void RepaintModelScene() {} // WyczyscImage1, RysujBudynek, FormPaint
    virtual void Podswietl(int /*item*/) {}
    virtual void PodporyPrzegubySily2D() {}
    virtual void UstawTryb(uint8_t /*mode*/) {}
    // "Typ obiektów" (0 All, 1 Punkty, 2 Linie, 3 Powierzch, 4 Bryły).
    virtual int ObjectTypeIndex() const { return 0; }
    virtual void SetObjectTypeIndex(int /*index*/) {}
    virtual void SetWheelTarget(int /*target*/) {}
    // The side panel: Label n's text, and the preview box under "Element".
    virtual void SetPanelText(int /*label*/, const QString& /*text*/) {}
    virtual QString PanelText(int /*label*/) const { return {}; }
    virtual void ShowPreview(const PreviewSketch& /*sketch*/) {}
    virtual QSize PreviewSize() const { return {100, 100}; }
    // A drawing-area pixel in the model window, a point of the model window
    // on the screen, and the system cursor moved there.
    virtual QPoint AreaToWindow(QPoint p) const { return p; }
    virtual QPoint WindowToGlobal(QPoint p) const { return p; }
    virtual void MoveCursor(QPoint /*global*/) {}
};

// Where later commands take over from the release: the end of a section
// line and every release in the scheme-chart mode (charts picked on the
// view), and a click in the copy-attributes mode.
struct PointerHooks {
    std::function<void(const PointerEvent&)> SectionLineFinished;
    std::function<void(const PointerEvent&)> SchemeChartRelease;
    std::function<void(const PointerEvent&)> KopiujZClick;
};

class PointerHandlers {
  public:
    // What it uses of the other windows.
    using Services = Uses<ModelViewControls, StatusControls, PointerState, GroupWindowControls,
                          QuickSupportControls, DimensionControls, OverlayLabels, DrawingAreaPicks,
                          ResultPaletteWindows, ResultCharts, SolidViewServices>;

    PointerHandlers(ModelStore& store, Services nb, ViewState& view, PointerHost& host);

    // The results view's switches (the palettes' "Coor" and "s", the node
    // mode) and the result points of the last picture; none until results
    // exist.
    const ResultViewState* Results = nullptr;
    const ResultPointCache* Points = nullptr;
    // The units window's derived labels (the stress unit).
    std::function<DerivedUnitLabels()> UnitLabels;
    PointerHooks Hooks;

    void PaintBox1MouseDown(const PointerEvent& e);
    void PaintBox1MouseMove(const PointerEvent& e);
    void PaintBox1MouseUp(const PointerEvent& e);

    // The hover search of one move: the item under the pointer (0 nothing)
    // with the search's own effects (the floating label over a text
    // annotation, ContextItem in the distance mode). Ctrl finds nothing.
    int HoverSearch(QPoint at, bool ctrl);
    // Whether the mesh and results search runs (else the object search).
    bool MeshDomain() const;

    // TForm2.PokazDymek1: the value-labels window shows the prepared lines
    // 1..TipLineCount at a pixel of the drawing area and takes the cursor.
    void PokazDymek1(QPoint at);
    // TForm2.ZamknijDymek1: the window hidden with its texts emptied.
    void ZamknijDymek1();
    // The context menu's inspections of ContextItem: "Info",
    // "Przemieszczenia" and "Siły wewnętrzne" (pointer_inspect.cpp). Each
    // captions and shows the dimensions bar, highlights the item, sets the
    // display mode and shows the value-labels window at the item.
    void Wlasciwoci1Click();
    void Przemieszczenia2Click();
    void Silywewnetrzne1Click();
    // The lines the last read-out prepared for the value-labels window.
    const ValueTipTexts& PreparedTip() const { return tip_; }
    // The read-out settings as they are now.
    ReadoutSettings Settings() const;
    HoverIndex& Index() { return index_; }
    // After a new picture: the side panel's read-out of the node or element
    // under the pointer is read again from the values the store now holds.
    void ReadoutAgain();

  private:
    void ShowInspection(const Inspection& r);
    // --- tracking and drags (pointer_move.cpp)
    void SnapToGrid();
    void Drag(const PointerEvent& e);
    void SectionLineStep(const PointerEvent& e);
    void PanStep(const PointerEvent& e);
    void RotationStep(const PointerEvent& e);
    void RedrawAfterDrag();
    void RubberBoxStep(const PointerEvent& e);
    // --- hover (pointer_hover.cpp)
    void Hover(const PointerEvent& e);
    int FindAnnotation(QPoint at, bool symbols);
    int FindLabel(QPoint at);
    int FindNode(QPoint at);
    int FindElement(QPoint at);
    int FindElementBody(QPoint at);
    int FindObject(QPoint at);
    int FindLineBody(QPoint at);
    void ObjectHover(int found);
    void MeshHover(int found);
    void ObjectReadoutAt(int n);
    void NodeReadoutAt(int n);
    void LabelReadoutAt(int found);
    void ElementReadoutAt(int e);
    void MarkNode(int n);
    void MarkElement(int e, const ReadoutSettings& s);
    void LeaveObjects(int found);
    void LeaveMesh();
    bool ReadOutOnPanel(int item) const;
    void ShowPanel(const PanelTexts& texts);
    void EmptyPanel();
    void PrepareTip(const ValueTipTexts& t);
    // --- release (pointer_release.cpp)
    void ZoomBox(const PointerEvent& e, bool repaint);
    void PickMarker(QPoint at);
    void ClickPoints(const PointerEvent& e);
    void ClickLines(const PointerEvent& e);
    void ClickSurfaces(const PointerEvent& e);
    void ClickSolids(const PointerEvent& e);
    void DrawPickedLine(int line);
    void RubberBandSelection(bool shift);
    void SelectClick(const PointerEvent& e);
    bool Snapped2D() const;

    // The marks on screen that belong to the current picture: the hover
    // mark of PickedItem, the rubber box or line, the section line's snap
    // circle. Each is removed by drawing it again, and only while its
    // picture is on show.
    struct Mark {
        std::vector<OverlayFigure> Figures;
        quint64 Serial = 0;
        bool Shown = false;
    };
    void DrawMark(Mark& m, std::vector<OverlayFigure> figures);
    void EraseMark(Mark& m);
    // The hover mark is removed and the hover state cleared.
    void DropHover();
    // A node's or element's or object's pixel; false when it does not project
    // into the drawing area.
    bool PixelOf(const TPoint3D& p, QPoint& pixel) const;
    bool IsObject(int n) const;
    bool IsNode(int n) const;
    bool IsElement(int e) const;
    bool Visible(int item) const;
    int ObjectKind(int n) const;

    ModelStore& store_;
    Services nb_;
    ViewState& view_;
    PointerHost& host_;
    HoverIndex index_;
    ValueTipTexts tip_;
    Mark hover_, rubber_, snap_;
    // A rotation drag of a large mesh leaves the element centres for the
    // release to recompute (the drag draws only the model scene).
    bool centresDeferred_ = false;
};

} // namespace kelta
