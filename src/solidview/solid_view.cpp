#include "solidview/solid_view.h"

#include <QPainter>
#include <cmath>
#include <utility>

#include "core/model_store.h"
#include "view/view_state.h"

namespace kelta {

namespace {

// The corner values of a face of a solid element: an 8-node solid's face
// takes its own four corners, a 4-node solid's its three with the last again.
constexpr std::array<std::array<int, 4>, 6> HexValues{
    {{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}}};
constexpr std::array<std::array<int, 4>, 4> TetValues{
    {{1, 2, 3, 3}, {1, 2, 4, 4}, {2, 3, 4, 4}, {3, 1, 4, 4}}};

double Dot(const TPoint3D& a, const TPoint3D& b) {
    return double(a.X) * b.X + double(a.Y) * b.Y + double(a.Z) * b.Z;
}

TPoint3D Cross(const TPoint3D& a, const TPoint3D& b) {
    return {float(double(a.Y) * b.Z - double(a.Z) * b.Y), float(double(a.Z) * b.X - double(a.X) * b.Z),
            float(double(a.X) * b.Y - double(a.Y) * b.X)};
}

// Shade 0..30 of a face by the cosine of its angle to the view direction;
// 0 for a face without a normal.
int FaceShade(const std::array<TPoint3D, 4>& c, const TPoint3D& v) {
    const TPoint3D n = Cross(c[0] - c[1], c[1] - c[2]);
    const double l = std::sqrt(Dot(n, n)) * std::sqrt(Dot(v, v));
    if (!(l > 0) || !std::isfinite(l)) return 0;
    return int(RoundHalfEven(std::fabs(Dot(v, n) / l) * 30));
}

// The object kind whose faces are shaded: the source object's, or by the
// element's family when the results carry no model objects.
int ShadedKind(const ModelStore& s, const MeshRecord& r, int family) {
    if (!s.Settings.ModelLoaded) return family == 2 ? KindLine : family == 3 ? KindSurface : KindSolid;
    const int o = r.SourceObject;
    if (o < 1 || o > s.Header.N || !s.HasObjectRecord(o)) return -1;
    return std::as_const(s).Obj(o).Kind;
}

// The end of a bar whose cap is drawn: the nearer end, when it lies on the
// first or the second point of the bar's line. 0 none, 1 or 2.
int CappedEnd(const ModelStore& s, const ViewState& view, const MeshRecord& r) {
    if (!s.Settings.ModelLoaded) return 0;
    const TPoint3D n1 = s.Mesh(r.Nodes[0]).Coordinates, n2 = s.Mesh(r.Nodes[1]).Coordinates;
    const int end = view.EyeDistance(n1) > view.EyeDistance(n2) ? 2 : 1;
    const TPoint3D node = end == 1 ? n1 : n2;
    const int o = r.SourceObject;
    if (o < 1 || o > s.Header.N || !s.HasObjectRecord(o)) return 0;
    const ModelObject& line = std::as_const(s).Obj(o);
    const double mp = s.Settings.MergePrecision;
    for (int k = 1; k <= 2; ++k) {
        const int p = line.Ref(1, k);
        if (p < 1 || p > s.Header.N || !s.HasObjectRecord(p)) continue;
        const TPoint3D d = std::as_const(s).Obj(p).Point - node;
        if (std::sqrt(Dot(d, d)) <= mp) return end;
    }
    return 0;
}

// The face (1-based) whose projection on the screen is largest: the largest
// component along the view direction of the face's vector area (half the
// cross product of its diagonals).
int LargestFace(const ViewState& view, const ElementFaces& f) {
    const Matrix3& R = view.R();
    const TPoint3D depth{R(3, 1), R(3, 2), R(3, 3)};
    int best = 1;
    double largest = -1;
    for (int u = 1; u <= f.FaceCount; ++u) {
        const auto& c = f.Faces[size_t(u - 1)].Corners;
        const double a = std::fabs(Dot(Cross(c[2] - c[0], c[3] - c[1]), depth));
        if (a > largest) {
            largest = a;
            best = u;
        }
    }
    return best;
}

} // namespace

std::array<float, 4> SolidFaceValues(int family, int corners, int faceCode, std::span<const float> values) {
    std::array<float, 4> out{};
    if (values.empty()) return out;
    for (int k = 0; k < 4; ++k) {
        int at = k + 1; // a shell's faces all take its first four values
        if (family == 4 && faceCode >= 1)
            at = corners == 8 ? HexValues[size_t(std::min(faceCode, 6) - 1)][size_t(k)]
                              : TetValues[size_t(std::min(faceCode, 4) - 1)][size_t(k)];
        out[size_t(k)] = values[size_t(std::min<int>(at, int(values.size())) - 1)];
    }
    return out;
}

int DrawSolidElement(RasterTarget& t, const ModelStore& s, int num, std::span<const float> values,
                     int colourMode, float minimum, float maximum, bool pair, SolidPlainColours plain,
                     const SolidDrawOptions& options, SectionOutlineCache& sections, ElementFaces& f,
                     QPainter* painter) {
    const ViewState& view = t.View;
    if (!BuildElementFaces(s, view, t.Bitmap.Width(), t.Bitmap.Height(), num, pair, sections, f)) return 0;
    const MeshRecord& r = s.Mesh(num);
    const int kind = ShadedKind(s, r, f.Family);
    if (kind < 0) return 0;
    const bool solidView = s.DepthOrderRefresh != 0;
    // Bars never take values: no caller gives any.
    const bool coloured = f.Family != 2 && int(values.size()) >= f.Corners;
    const TPoint3D v = view.MRotRec({0, 0, 1});
    const bool shaded = kind == KindLine || kind == KindSurface || kind == KindSolid;

    // A bar whose section spans less than about three pixels on screen
    // covers nearly the same pixels with every face: it is drawn with the
    // face that shows most of it (a fitted frame of a hundred thousand bars
    // would otherwise sample each of up to 32 faces along every bar).
    int only = 0;
    if (f.Family == 2 && solidView && f.SectionRadius * view.Store().Header.Scale < 1.5f)
        only = LargestFace(view, f);

    std::array<TPoint2D, 4> screen;
    std::array<float, 4> corner{};
    for (int u = f.FaceCount; u >= 1; --u) {
        if (only && u != only) continue;
        const SolidFace& face = f.Faces[size_t(u - 1)];
        if (coloured) {
            for (int k = 0; k < 4; ++k) {
                const TPoint3D p = view.XYZ_Real(face.Corners[size_t(k)]);
                screen[size_t(k)] = {p.X, p.Y};
            }
            corner = SolidFaceValues(f.Family, f.Corners, face.FaceCode, values);
            FillPolygonWithDepth(t, 4, screen, face.Corners, face.FaceCode + 10 * num, colourMode, minimum,
                                 maximum, corner);
        } else if (solidView && shaded) {
            DrawShadedQuad(t, num, face.Corners, FaceShade(face.Corners, v), false);
        }
    }
    if (f.Family == 2 && f.CapCount > 0) {
        const int end = CappedEnd(s, view, r);
        if (end > 0)
            for (int q = 0; q < f.CapCount; ++q)
                DrawShadedQuad(t, num, f.Caps[size_t(end - 1)][size_t(q)], 0, false);
    }
    if (solidView && options.ViewCen && !options.MeshButtonDown && s.Settings.ModelLoaded) {
        const int o = r.SourceObject;
        QPoint c;
        if (o >= 1 && o <= s.Header.N && s.HasObjectRecord(o) && view.XYZ(std::as_const(s).Obj(o).Point, c)) {
            std::optional<QPainter> own;
            if (!painter) painter = &own.emplace(&t.Bitmap.Image());
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->setPen(QColor::fromRgb(t.MeshColour));
            painter->setBrush(QColor::fromRgba(plain.Brush));
            painter->drawEllipse(QRect(QPoint(c.x() - 3, c.y() - 3), QPoint(c.x() + 3, c.y() + 3)));
            painter->restore();
        }
    }
    return f.FaceCount;
}

void SolidView::UstawPrzeslanianie() {
    SolidSwitchHooks h = Switch;
    if (!h.Order) h.Order = [this] { UstawKolejnoscElementow(store_); };
    kelta::UstawPrzeslanianie(store_, h);
}

void SolidView::ReleaseSolidView(ModelStore& store) {
    SetSolidViewOn(store, false);
}

void SolidView::SetSolidViewOn(ModelStore& store, bool on) {
    SolidViewServices::SetSolidViewOn(store, on);
    // Turned off by a command, the view takes its buttons up with it; turned
    // on for a diagram it leaves them as the user set them.
    if (!on && Switch.SetButtonsDown) Switch.SetButtonsDown(false);
}

void SolidView::UstawKolejnoscElementow(ModelStore& store) {
    const ViewState view(store);
    kelta::UstawKolejnoscElementow(store, view, order_);
}

bool SolidView::Widok3D(ModelStore& store, int num, std::span<const float> values, int colourMode,
                        float minimum, float maximum, bool pair, SolidPlainColours plain) {
    RasterTarget* t = Raster ? Raster() : nullptr;
    if (!t) return false;
    const SolidDrawOptions o = Options ? Options() : SolidDrawOptions{};
    return DrawSolidElement(*t, store, num, values, colourMode, minimum, maximum, pair, plain, o, sections_,
                            faces_, Painter ? Painter() : nullptr) > 0;
}

} // namespace kelta
