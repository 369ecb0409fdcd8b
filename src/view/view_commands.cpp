#include "view/view_commands.h"

#include <cmath>
#include <optional>
#include <utility>

#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "view/view_state.h"

namespace kelta {

namespace {

constexpr float ZoomStep = 1.1f;
constexpr float ZoomLimit = 100; // zoom-in stops at this multiple of the fitted scale
// The box being fitted, widened by the core's extent rule in a header of its
// own so that the model's extent changes only when something was found.
struct Box {
    ModelHeader H;
    bool Widened = false;
    Box() { ResetExtent(H); }
    void Add(const TPoint3D& a, float t) {
        Widened = true;
        IfMinMaxData(H, t, a);
    }
    double Diagonal() const {
        const TPoint3D& mn = H.ExtentMin;
        const TPoint3D& mx = H.ExtentMax;
        const double dx = double(mx.X) - mn.X, dy = double(mx.Y) - mn.Y, dz = double(mx.Z) - mn.Z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
};

} // namespace

ViewCommands::ViewCommands(ViewState& view, Uses<ResultCharts> neighbours, ViewCommandHost& host)
    : view_(view), store_(view.Store()), neighbours_(neighbours), host_(host) {}

void ViewCommands::PowiekszRysujBudynek() {
    ModelHeader& h = store_.Header;
    if (h.Scale / h.FittedScale < ZoomLimit) h.Scale *= ZoomStep;
    if (neighbours_.Get<ResultCharts>().RepeatDiagramEnabled())
        neighbours_.Get<ResultCharts>().PowiekszWykresPoProstej(ZoomStep);
    host_.Repaint();
}

void ViewCommands::PomniejszRysujBudynek() {
    store_.Header.Scale /= ZoomStep;
    if (neighbours_.Get<ResultCharts>().RepeatDiagramEnabled())
        neighbours_.Get<ResultCharts>().PowiekszWykresPoProstej(1 / ZoomStep);
    host_.Repaint();
}

void ViewCommands::CentrujRysujBudynek() {
    neighbours_.Get<ResultCharts>().Czysc_PowtorzWykres();
    const float t = store_.Settings.MergePrecision;
    const SetofByte& visible = store_.Settings.VisibleGroups;
    Box box;
    const bool results = store_.ResultsLoaded != 0;
    if (results) {
        for (int i = 1; i <= store_.Counters.NN; ++i)
            if (store_.HasMeshRecord(i) && InAny(store_.Mesh(i).NodeGroups, visible))
                box.Add(store_.Mesh(i).Coordinates, t);
    } else {
        const int n = store_.Header.N;
        for (int i = 1; i <= n && store_.HasObjectRecord(i); ++i) {
            const ModelObject& o = std::as_const(store_).Obj(i);
            if (o.Kind != KindDeleted && InAny(o.Groups, visible)) box.Add(o.Point, t);
        }
        // Arcs bulge beyond their end points: every arc widens the box by all
        // its points, shown or not.
        for (int i = 1; i <= n && store_.HasObjectRecord(i); ++i) {
            const ModelObject& o = std::as_const(store_).Obj(i);
            if (o.Kind != KindLine || o.Len(1) <= 2 || o.Len(2) != 1) continue;
            for (int k = 1; k <= o.Len(1) && k <= ObjectListSize; ++k) {
                const int p = o.Ref(1, k);
                if (p >= 1 && p <= n && store_.HasObjectRecord(p)) box.Add(std::as_const(store_).Obj(p).Point, t);
            }
        }
        if (box.Widened && box.Diagonal() < t) {
            box.H.ExtentMin = {-3, -3, -3};
            box.H.ExtentMax = {3, 3, 3};
        }
    }
    // With nothing visible there is nothing to fit: the previous view and
    // extent stay, so the picture does not vanish into a tiny scale.
    if (box.Widened) {
        ModelHeader& h = store_.Header;
        h.PanX = h.PanY = 0;
        h.ExtentMin = box.H.ExtentMin;
        h.ExtentMax = box.H.ExtentMax;
        // The area beside the results legend: the structure is fitted there.
        const double w = view_.FreeWidth(), hp = view_.Height();
        const float scale = float(0.4 * std::sqrt(w * w + hp * hp) / box.Diagonal());
        h.Scale = scale;
        if (results)
            store_.Counters.DiagramZoom = 1.0f;
        else
            h.FittedScale = scale;
    }
    if (host_.WindowShowing())
        host_.Repaint();
    else
        host_.ShowWindow();
}

void ViewCommands::Turn(int axis, int sense) {
    TurnBy(axis, float(sense * host_.RotationStep()));
}

void ViewCommands::TypedAngle(int axis, const QString& text) {
    if (axis < 1 || axis > 3 || text.trimmed() == view_.AngleBox(axis)) return;
    const std::optional<double> angle = num::ParseComma(text);
    if (!angle || !std::isfinite(*angle)) return;
    // The turn that brings the angle there; whole turns beyond it change
    // nothing of the view.
    const double fi = std::fmod(*angle - double(store_.Header.ViewAngles[axis - 1]), 360.0);
    TurnBy(axis, float(fi));
}

void ViewCommands::TurnBy(int axis, float fi) {
    view_.MatrixRotateWokolOsi(axis == 1, axis == 2, axis == 3, fi);
    ShowLabels();
    host_.RecomputeCentres();
    host_.Repaint();
    neighbours_.Get<ResultCharts>().Czysc_PowtorzWykres();
    host_.ShowAngleBox(axis, view_.AngleBox(axis));
}

void ViewCommands::ShowLabels() {
    host_.ShowAngleLabels(view_.AngleLabel(1), view_.AngleLabel(2), view_.AngleLabel(3));
}

void ViewCommands::Pocztkowy1Click() {
    view_.ResetRotation();
    for (int a = 1; a <= 3; ++a)
        host_.ShowAngleBox(a, QStringLiteral("0"));
    host_.RecomputeCentres();
    host_.Repaint();
    ShowLabels();
    neighbours_.Get<ResultCharts>().Czysc_PowtorzWykres();
}

void ViewCommands::SpeedButton54Click() {
    host_.ClearPickedItem();
    view_.ResetRotation();
    if (host_.Model2D()) {
        view_.MatrixRotateWokolOsi(false, true, false, 30);
        view_.MatrixRotateWokolOsi(true, false, false, 15);
    } else {
        view_.MatrixRotateWokolOsi(false, false, true, 15);
        view_.MatrixRotateWokolOsi(true, false, false, -75);
    }
    ShowLabels();
    for (int a = 1; a <= 3; ++a)
        host_.ShowAngleBox(a, view_.AngleBox(a));
    host_.RecomputeCentres();
    host_.Repaint();
    host_.DrawSelection();
    neighbours_.Get<ResultCharts>().Czysc_PowtorzWykres();
}

} // namespace kelta
