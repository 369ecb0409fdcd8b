#pragma once
// The repaint pipeline of the model window: the gate that suspends
// repainting, the choice between the model scene and the mesh or results
// scene, and the order in which a repaint clears the off-screen bitmap,
// paints the scene, copies it to the screen and draws the screen overlays.

#include "core/neighbours.h"

namespace kelta {

class ModelStore;

// The repaint gate: above 0 repainting is suspended, -1 the window waits for
// its first paint, 0 is normal.
class RepaintGate {
  public:
    int Tag = -1;
};

// Suspends repainting for its lifetime. The gate is lowered again when the
// object ends, also when an exception leaves the suspended code, so a failed
// command never freezes the view. A suspension inside another keeps the gate
// raised until the outer one ends.
class RepaintSuspension {
  public:
    explicit RepaintSuspension(RepaintGate& gate) : gate_(gate), previous_(gate.Tag) {
        gate_.Tag = previous_ > 0 ? previous_ + 1 : 1;
    }
    ~RepaintSuspension() { gate_.Tag = previous_ > 0 ? previous_ : 0; }
    RepaintSuspension(const RepaintSuspension&) = delete;
    RepaintSuspension& operator=(const RepaintSuspension&) = delete;

  private:
    RepaintGate& gate_;
    int previous_;
};

enum class RepaintScene { None, Model, MeshOrResults };

// Everything the scene choice reads.
struct RepaintInputs {
    int Tag = 0;
    bool ResultsLoaded = false;
    bool ModelView = false;
    bool MeshView = false;
    bool DepthOrderRefresh = false;
    int ElementComponent = 0; // 1..18, 0 none
    bool GenMesDown = false;  // "Gen. MES"
};

// None when the gate stops the repaint (suspended, or waiting for its first
// paint while results are loaded); otherwise the scene to paint.
RepaintScene ChooseScene(const RepaintInputs& in);

// What a repaint needs of the model window; the window implements it.
class RepaintHost {
  public:
    virtual ~RepaintHost() = default;
    virtual bool WindowEnabled() const { return true; }
    virtual void EnableWindow() {}
    virtual bool GenMesDown() const { return false; }       // "Gen. MES"
    virtual bool ShowLoadsDown() const { return false; }    // "Pokaż obciążenia"
    virtual bool ShowSupportsDown() const { return false; } // "Pokaż podpory"
    virtual void ClearBitmap() {}                           // WyczyscImage1
    virtual void PaintModel() {}                            // RysujBudynek
    virtual void PaintLoadLabels() {}                       // NumerowanieObciazenALL
    // NumerowanieWarunkowBrzegowych(typ, n1, n2): symbols of objects n1..n2.
    virtual void PaintSupportLabels(int /*typ*/, int /*n1*/, int /*n2*/) {}
    virtual void ClearHoverMark() {}    // the editor's hover mark
    virtual void ShowResultWindows() {} // node and element palettes, dimension tool
    // Labels held from the clearing of the bitmap until every figure of the
    // picture is drawn, then placed clear of them all and written.
    virtual void HoldLabels() {}
    virtual void WriteHeldLabels() {}
    virtual void FormPaint() {}         // copy to the screen and draw the screen overlays
    virtual void DrawSelection() {}     // PokazZaznaczenie(0, 1)
};

// SpeedButton24OK: the one repaint of the model window. Returns the scene it
// painted (None when the gate stopped it).
RepaintScene SpeedButton24OK(ModelStore& store, RepaintGate& gate, Uses<ResultScene> neighbours,
                             RepaintHost& host);

} // namespace kelta
