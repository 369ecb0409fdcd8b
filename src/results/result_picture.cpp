#include "results/result_picture.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/element_types.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "results/bar_sign.h"
#include "results/element_values.h"
#include "results/result_extremes.h"
#include "results/result_legend.h"
#include "results/scheme_switch.h"
#include "results/surface_drawing.h"
#include "view/raster.h"
#include "view/result_canvas.h"
#include "view/view_state.h"

namespace kelta {

PictureContext::PictureContext(ModelStore& store, const ViewState& view, ResultViewState& state,
                               ResultCanvas& canvas, ResultPictureBuffers& buffers, SolidViewServices& solid)
    : Store(store), View(view), State(state), Canvas(canvas), Buffers(buffers), Solid(solid),
      Colours(store.Appearance.Colours) {}

QRgb PictureContext::Colour(int slot) const {
    return Colours[ColourSlot(slot)];
}

QString FormatValue(const PictureContext& pc, double v) {
    return num::FormatGeneralComma(v, std::clamp(pc.Store.Options.DigitsPrecision, 1, 8));
}

QString FormatValue6(const PictureContext& pc, double v) {
    return num::FormatGeneralComma(v, 6, -4, std::max(2, pc.Store.Options.DigitsPrecision));
}

double DiagramFactor(const PictureContext& pc) {
    return double(pc.Store.Counters.DiagramZoom) * pc.State.DiagramScale * pc.Store.Counters.DiagramRangeFactor;
}

void AddResultPoint(PictureContext& pc, QPoint at, float value, const ElementFigure& e, int node) {
    ResultPoint r;
    r.X = at.x();
    r.Y = at.y();
    r.Value = value;
    r.Groups = pc.Store.Mesh(e.F).ElementGroups;
    r.Node = node;
    r.Scheme = pc.Scheme;
    pc.Buffers.Cache.Append(pc.Store, r);
}

QRgb SchemeColour(int l) {
    const int i = ((l - 1) % 16 + 16) % 16;
    return ResultColours16[i];
}

void FillElementValues(PictureContext& pc, ElementFigure& e) {
    Podaj_wartosci_sil(pc.Store, pc.State, pc.Buffers.Averages, e.F, e.Family, std::span(e.Values),
                       std::span(e.Nodes));
}

namespace {

bool Visible(const ModelStore& s, const SetofByte& groups) {
    return !(groups * s.Settings.VisibleGroups).Empty();
}

// The element counters of the objects (the solid view's "View CEN").
void CountObjectElements(ModelStore& s) {
    for (int i = 1; i <= s.Header.N; ++i)
        if (s.HasObjectRecord(i)) s.Obj(i).ElementCount = 0;
    for (int i = 1; i <= s.Counters.NE; ++i) {
        if (!s.HasMeshRecord(i)) continue;
        const int o = s.Mesh(i).SourceObject;
        if (o >= 1 && o <= s.Header.N && s.HasObjectRecord(o)) ++s.Obj(o).ElementCount;
    }
}

// Sets the points of element F; false when one of them cannot be drawn.
// Each node is read and projected once per scheme; an element's own
// displacements place its points apart from the nodes.
bool PlaceElement(PictureContext& pc, NodePlaces& places, ElementFigure& e, bool depths) {
    ModelStore& s = pc.Store;
    const MeshRecord& r = s.Mesh(e.F);
    const float scale = s.Counters.DeformationScale;
    const int nc = s.Counters.NodeComponent;
    const bool rotations = nc >= 4 && nc <= 6 ? true : nc == 8;
    const bool own = s.Options.ElementDisplacements;
    bool ok = true;
    for (int k = 1; k <= e.Count; ++k) {
        const int n = r.Nodes[size_t(k - 1)];
        e.Nodes[size_t(k)] = n;
        if (n == 0) continue;
        e.Values[size_t(k)] = float(n);
        if (n < 1 || n > s.Counters.NN || !s.HasMeshRecord(n)) {
            ok = false;
            continue;
        }
        uint8_t& st = places.State[size_t(n)];
        NodePlaces::Place& place = places.Nodes[size_t(n)];
        if ((st & 3) == 0) {
            const MeshRecord& node = s.Mesh(n);
            const auto& u = node.ShownResults;
            const size_t at = rotations ? 3 : 0;
            const TPoint3D d{u[at], u[at + 1], u[at + 2]};
            place.Undeformed = node.Coordinates;
            place.Rotation = {u[3], u[4], u[5]};
            place.Deformed = node.Coordinates + d * double(scale);
            st |= pc.View.XYZ(place.Deformed, place.Pixel) ? 1 : 2;
        }
        if (depths && !(st & 16)) {
            place.Depth = pc.View.EyeDistance(place.Undeformed);
            st |= 16;
        }
        e.Undeformed[size_t(k)] = place.Undeformed;
        e.Rotations[size_t(k)] = place.Rotation;
        e.Depths[size_t(k)] = place.Depth;
        if (own) {
            const auto& pd = r.PointDisplacements();
            const size_t at = size_t(6 * (k - 1) + (rotations ? 3 : 0));
            const TPoint3D d{pd[at], pd[at + 1], pd[at + 2]};
            e.Deformed[size_t(k)] = place.Undeformed + d * double(scale);
            if (!pc.View.XYZ(e.Deformed[size_t(k)], e.Screen[size_t(k)])) ok = false;
            continue;
        }
        if ((st & 3) == 2) ok = false;
        e.Deformed[size_t(k)] = place.Deformed;
        e.Screen[size_t(k)] = place.Pixel;
    }
    return ok;
}

void DrawElements(PictureContext& pc, NodePlaces& places) {
    ModelStore& s = pc.Store;
    const int NE = s.Counters.NE;
    const int c = s.Counters.ElementComponent;
    const bool solid = pc.Switches.SolidView;
    const float near = s.Counters.DepthNear, far = s.Counters.DepthFar;
    const double span = double(far) - near > s.Settings.MergePrecision ? double(far) - near
                                                                       : double(s.Settings.MergePrecision);
    const bool global = pc.State.Palettes.Element.Coor;
    ElementFigure e;
    for (int j = 1; j <= NE; ++j) {
        int F = j;
        if (solid) {
            const int slot = pc.Switches.Widok3D ? NE - j + 1 : j;
            F = s.HasMeshRecord(slot) ? s.Mesh(slot).DrawOrder : 0;
            if (F < 1 || F > NE) continue;
        }
        if (!s.HasMeshRecord(F)) continue;
        const MeshRecord& r = s.Mesh(F);
        if (!IsElementType(r.Type) || r.Type == EmptyElementType) continue;
        if (!Visible(s, r.ElementGroups)) continue;
        const ElementTypeRow& row = ElementType(r.Type);
        if (row.Family < 2 || row.Family > 4) continue;
        e.F = F;
        e.Type = r.Type;
        e.Family = row.Family;
        e.Corners = std::min(row.Corners, MaxElementPoints);
        e.Count = ElementNodeCount(r.Type, std::max<int>(r.Order, 1));
        // Only the element's own points are read: the value array is cleared
        // for them alone, not all of its 80 entries for every element.
        std::fill_n(e.Values.begin(), MaxElementPoints + 1, 0.0f);
        e.Nodes.fill(0);
        e.Override.reset();
        e.Shade = solid ? int(num::Round((double(far) - r.EyeDistance) / span * 200)) + 24 : 0;
        e.GlobalSet = global;
        e.ComponentInSet = c >= 1 && c <= 18 && (global ? HasGlobalComponent(r.Type, c) : HasLocalComponent(r.Type, c));
        // An element whose points cannot be projected is left out whole:
        // nothing of it reaches a pixel.
        if (!PlaceElement(pc, places, e, e.Family == 3)) continue;
        switch (e.Family) {
        case 2:
            DrawBarElement(pc, e);
            break;
        case 3:
            DrawSurfaceElement(pc, e);
            break;
        case 4:
            DrawSolidElement(pc, e);
            break;
        default:
            break;
        }
    }
}

// Which legend the picture shows: its colour mode and the extremes it
// names; none without the legend switch or a component chosen. drawn: the
// extremes of the diagram's elements and schemes drawn, when known.
struct LegendChoice {
    int Mode = 0;
    float Max = 0, Min = 0;
};

std::optional<LegendChoice> ShownLegend(const PictureContext& pc, bool elementDiagram,
                                        const ExtremesFound* drawn) {
    const ModelStore& s = pc.Store;
    if (!pc.State.Palettes.Element.Legend) return std::nullopt;
    if (pc.State.NodeMode) {
        if (s.Counters.NodeComponent <= 0) return std::nullopt;
        return LegendChoice{pc.State.NodeColourMode, s.Counters.NodeMaximum, s.Counters.NodeMinimum};
    }
    if (s.Counters.ElementComponent <= 0) return std::nullopt;
    // A diagram's legend names the largest and the smallest value shown (all
    // bars compressed: a negative maximum), not the diagram's range widened
    // to zero; a map's levels span the map's range. With a common scale over
    // all schemes it names that scale's extremes, as the search over them
    // found them.
    LegendChoice l{pc.State.ElementColourMode, s.Counters.ElementMaximum, s.Counters.ElementMinimum};
    const bool common = s.Options.CommonScale && !pc.MultiScheme;
    const float found[2] = {pc.State.ElementFoundMaximum, pc.State.ElementFoundMinimum};
    if (elementDiagram && common && !std::isnan(found[0]) && !std::isnan(found[1])) {
        l.Max = found[0];
        l.Min = found[1];
    } else if (elementDiagram && !common && drawn) {
        // Nothing visible holds the component: no values (min above max).
        l.Max = drawn->Maximum;
        l.Min = drawn->Minimum;
    }
    return l;
}

} // namespace

void GrafikaWynikow(PictureContext& pc) {
    ModelStore& s = pc.Store;
    if (s.Settings.ShownElementCount == 0) return;
    if (pc.Hooks.Cursor) pc.Hooks.Cursor(true);
    pc.Buffers.Cache.Clear(s);
    pc.Buffers.Labels.Clear();
    pc.Buffers.LegendBox = {};
    pc.Buffers.LegendTitle.clear();
    if (pc.Hooks.GlobalAxes) pc.Hooks.GlobalAxes();

    const SchemeChooserList& chooser = pc.State.Chooser;
    const bool multigraph = s.Options.Multigraph;
    pc.MultiScheme = multigraph && !chooser.Empty();
    const int passes = pc.MultiScheme ? chooser.Count() : 1;
    pc.SchemeOrdinal = 0;
    pc.Canvas.ClearDepth();

    const int c = s.Counters.ElementComponent;
    const ElementPaletteState& ep = pc.State.Palettes.Element;
    const bool averaging = !pc.State.NodeMode && ep.Node && ep.Ave && c >= 1 && c <= 18;
    if (pc.Switches.SolidView && pc.Switches.ViewCen && s.Settings.ModelView) CountObjectElements(s);

    NodePlaces& places = pc.Buffers.Places;
    bool loadedOther = false;
    // A diagram's legend names the extremes of what is drawn: the visible
    // elements of the schemes drawn, searched again here, since a group
    // hidden or a scheme loaded since the last search changes them.
    const bool elementDiagram = ep.Legend && !pc.State.NodeMode && c > 0 && pc.State.ElementColourMode == 0;
    ExtremesFound drawn;
    // The structure is drawn beside the legend: its columns at the left are
    // reserved before the first element is placed.
    if (pc.Hooks.ReserveLeft) {
        const std::optional<LegendChoice> planned = ShownLegend(pc, elementDiagram, nullptr);
        const QRect box = planned ? ResultsLegendBox(pc, planned->Mode, planned->Max, planned->Min) : QRect();
        pc.Hooks.ReserveLeft(box.isEmpty() ? 0 : box.right() + 1);
    }
    for (int k = 1; k <= passes; ++k) {
        const int scheme = pc.MultiScheme ? k : pc.State.Scheme;
        if (multigraph) {
            if (pc.MultiScheme && !chooser.Checked(k)) continue;
            ++pc.SchemeOrdinal;
            if (pc.Hooks.LoadScheme) pc.Hooks.LoadScheme(pc.MultiScheme ? chooser.Rows[size_t(k - 1)].Scheme : scheme);
            loadedOther = true;
        }
        pc.Scheme = pc.MultiScheme ? chooser.Rows[size_t(k - 1)].Scheme : scheme;
        // The averages belong to the scheme being drawn.
        if (averaging) AverageElementComponent(s, pc.Buffers.Averages, c);
        if (elementDiagram) {
            const ExtremesFound own = ShownElementExtremes(s, pc.State, pc.Buffers.Averages);
            if (own.Minimum <= own.Maximum) {
                drawn.Take(own.Minimum, 0);
                drawn.Take(own.Maximum, 0);
            }
        }
        places.Reset(s.Counters.NN);
        DrawElements(pc, places);
    }
    // A multi-scheme picture leaves the shown scheme loaded again, so that
    // the read-outs, values and charts that follow name the spin edit's.
    if (pc.MultiScheme && loadedOther && pc.Hooks.LoadScheme) pc.Hooks.LoadScheme(pc.State.Scheme);
    pc.Scheme = pc.State.Scheme;
    // Every label keeps clear of the legend, which is written last, over all
    // else: nothing drawn after it (loads, supports, numbers) lies in its box.
    const std::optional<LegendChoice> legend = ShownLegend(pc, elementDiagram, &drawn);
    QRect& legendBox = pc.Buffers.LegendBox;
    legendBox = legend ? ResultsLegendBox(pc, legend->Mode, legend->Max, legend->Min) : QRect();
    if (!legendBox.isEmpty()) pc.Canvas.Take(legendBox);
    pc.Buffers.Labels.Write(pc.Canvas, pc.Switches.LabelFontColour, pc.Colour(int(ColourSlot::Background)));

    if (pc.Switches.ShowLoads) {
        const bool results = s.ResultsLoaded != 0;
        if (results || !s.Settings.ModelView) {
            s.Counters.LoadFilter = results && pc.Switches.ViewMode ? SetofByte{0} : SetofByte{7, 8};
            if (pc.Hooks.MeshLoads) pc.Hooks.MeshLoads();
        } else if (pc.Hooks.ObjectLoads) {
            pc.Hooks.ObjectLoads();
        }
    }
    if (pc.Switches.ShowSupports) {
        if (s.Settings.ModelView || s.ResultsLoaded) {
            if (pc.Hooks.ObjectSupports) pc.Hooks.ObjectSupports();
        } else if (pc.Hooks.MeshSupports) {
            pc.Hooks.MeshSupports();
        }
    }
    if (pc.Hooks.LabelLayers) pc.Hooks.LabelLayers();
    if (pc.Hooks.MeshNumbers) {
        pc.Hooks.MeshNumbers(1);
        pc.Hooks.MeshNumbers(2);
    }
    if (legend) DrawResultsLegend(pc, legend->Mode, legend->Max, legend->Min);
    if (pc.Hooks.Cursor) pc.Hooks.Cursor(false);
}

} // namespace kelta
