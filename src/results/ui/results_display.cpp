/*
 * Paints the result picture into the model pane and switches the shown load scheme. GrafikaWynikow
 * wraps the pane's painter and raster in a result canvas, bundles state, buffers and pane
 * callbacks into a PictureContext and hands it to the free function of the same name. The
 * picture's points stay in Buffers, where ResultPoint looks them up until the store is reset.
 */
#include "results/ui/results_display.h"

#include <algorithm>

#include <QPainter>

#include "core/coincidence_grid.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "results/scheme_switch.h"
#include "view/glyphs.h"
#include "view/mesh_drawing.h"
#include "view/raster.h"
#include "view/result_canvas.h"
#include "view/scene_canvas.h"

namespace kelta {

// The buffers describe the elements of the current model, so a reset of the store drops them. The
// hook captures this object, which must therefore still exist when the store is reset.
ResultsDisplay::ResultsDisplay(ModelViewPane& pane, ResultViewState& state, ResultsFile& file)
    : pane_(pane), state_(state), file_(file) {
    pane.Store.ResetHooks.push_back([this](ModelStore& s) {
        Buffers.Cache.Free(s);
        Buffers.Averages.Free();
        Buffers.Places = {};
    });
}

// The results switch goes first. If it declines, nodal loads are shown only when no results are
// loaded and the model has at least one scheme.
void ResultsDisplay::ZmianaSchematuSilent() {
    if (SchemeSwitch && SchemeSwitch(true)) return;
    ModelStore& s = pane_.Store;
    if (!s.ResultsLoaded && s.Counters.NLS > 0)
        ShowSchemeLoads(s, pane_.Neighbour.Get<SchemeListControls>().CurrentScheme());
}

// Each step is tried only if the one before did not handle the change: the results switch, the
// results view's own loading, then the plain mesh followed by the pane's redraw.
void ResultsDisplay::ZmianaSchematu() {
    if (SchemeSwitch && SchemeSwitch(false)) return;
    if (pane_.Store.ResultsLoaded && ResultsScheme) {
        ResultsScheme();
        return;
    }
    ZmianaSchematuSilent();
    pane_.SpeedButton24OK();
}

// Elements count from 1. For a number outside the cache it returns false and leaves x and y
// unchanged.
bool ResultsDisplay::ResultPoint(int e, int& x, int& y) const {
    if (e < 1 || e > Buffers.Cache.Count()) return false;
    x = Buffers.Cache.Record(e).X;
    y = Buffers.Cache.Record(e).Y;
    return true;
}

void ResultsDisplay::GrafikaWynikow() {
    ModelStore& s = pane_.Store;
    pane_.PaintResultsScene([&](SceneCanvas& sc, RasterTarget& raster) {
        raster.MapQuality = state_.Palettes.Element.MapQuality;
        GlyphContext glyphs(pane_.View, s.Appearance.Colours, sc.Painter, nullptr);
        BitmapResultCanvas canvas(raster, sc.Painter, sc.LabelFont(), &glyphs);
        MeshDrawing mesh(sc, s.Options.ElementDisplacements);
        // The hook refers to the local mesh, so the canvas must not be used after this lambda
        // returns.
        canvas.MeshOutlineHook = [&mesh](int element) { mesh.RysujSiatke(element, element, 0); };
        // One list of taken boxes for the values, marks and legend written
        // here and the loads, supports and numbers the pane writes.
        canvas.LabelBoxes = sc.LabelBoxes;
        PictureContext pc(s, pane_.View, state_, canvas, Buffers, pane_.Neighbour.Get<SolidViewServices>());
        // Switches() replaces the whole structure, so the font colour and the legend's top must be
        // set after it.
        if (Switches) pc.Switches = Switches();
        pc.Switches.LabelFontColour = PlatformToRgb(s.Appearance.LabelFont().Colour);
        // The legend starts below the lowest kept-free rectangle. QRect::bottom() is the last row
        // inside, hence the + 1: bottoms 39 and 59 give 60, unless LegendTop was already larger.
        if (pane_.KeptFree)
            for (const QRect& r : pane_.KeptFree()) pc.Switches.LegendTop = std::max(pc.Switches.LegendTop, r.bottom() + 1);
        PictureHooks& h = pc.Hooks;
        h.GlobalAxes = [this] { pane_.RysujOsieGlobalne(); };
        h.Cursor = Cursor;
        h.ReserveLeft = [this](int columns) { pane_.View.SetLeftReserve(columns); };
        h.MeshLoads = [this] { pane_.ObciazeniaPokaz(0); };
        h.ObjectLoads = [this] { pane_.PaintLoadLabels(); };
        h.ObjectSupports = [this, &s] { pane_.PaintSupportLabels(0, 1, s.Header.N); };
        h.MeshSupports = [this] { pane_.PaintSupportStrokes(); };
        // The layers are painted in this fixed order, so a later one is drawn over an earlier one.
        h.LabelLayers = [this] {
            for (LabelLayer l :
                 {LabelLayer::ObjectTypes, LabelLayer::Orientation, LabelLayer::Materials,
                  LabelLayer::MaterialColours, LabelLayer::Parameters, LabelLayer::NonlinearParameters})
                if (pane_.LabelLayerChecked(l)) pane_.PaintLabelLayer(l);
        };
        h.MeshNumbers = [this, &sc](int kind) {
            if (pane_.MeshNumbersChecked && pane_.MeshNumbersChecked(kind)) DrawMeshNumbers(sc, kind);
        };
        // The prefix picks the free function, which takes the scheme as an argument; the member of
        // the same name would ask the scheme switch instead.
        h.LoadScheme = [this, &s](int scheme) {
            return kelta::ZmianaSchematuSilent(s, file_, state_, scheme, pane_.Neighbour);
        };
        kelta::GrafikaWynikow(pc);
    });
}

} // namespace kelta
