#pragma once
// A small 2D frame built in code for the drawing tests, and a drawing host
// that gives the points of straight lines and arcs.

#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "view/model_drawing.h"
#include "view/view_state.h"

namespace kelta::test {

inline int AddPoint(ModelStore& s, TPoint3D p, int group = 0) {
    const int n = s.AddObject(KindPoint);
    s.Obj(n).Point = p;
    s.Obj(n).Groups.Include(group);
    return n;
}

// A straight line (two points) or an arc (start, end, centre) with its centre
// point kept as the drawing shows it.
inline int AddLine(ModelStore& s, std::vector<int> pts, int group = 0, int divisions = 1) {
    const int n = s.AddObject(KindLine);
    ModelObject& o = s.Obj(n);
    for (std::size_t k = 0; k < pts.size(); ++k)
        o.Ref(1, int(k) + 1) = pts[k];
    o.Len(1) = uint8_t(pts.size());
    o.Ref(2, 1) = n;
    o.Len(2) = 1;
    o.Groups.Include(group);
    o.Divisions = int16_t(divisions);
    o.Point = (s.Obj(pts[0]).Point + s.Obj(pts[1]).Point) * 0.5;
    return n;
}

inline int AddHinge(ModelStore& s, const QString& target, const QString& x, const QString& y,
                    const QString& fiz, const QString& orientation = QString()) {
    const int n = ++s.Register.Count;
    RegisterEntry& e = s.Register.Entry(n);
    e.Group = 2;
    e.Kind = 3;
    e.Cells[0] = QStringLiteral("Hinge%1").arg(n);
    e.Cells[1] = target;
    e.Cells[2] = x;
    e.Cells[3] = y;
    e.Cells[7] = fiz;
    e.Cells[9] = orientation;
    return n;
}

// Points of straight lines and arcs as the drawing asks for them, and a
// record of what was asked.
struct FrameHost : ModelDrawingHost {
    explicit FrameHost(const ModelStore& s) : store(s) {}
    const ModelStore& store;
    std::vector<int> asked;
    std::vector<LabelLayer> checked, painted;

    int LinePoints(int num, TPoint3R& pts) override {
        asked.push_back(num);
        const ModelObject& o = store.Obj(num);
        if (o.Kind != KindLine || o.Len(2) != 1) return 0;
        const TPoint3D a = store.Obj(o.Ref(1, 1)).Point, b = store.Obj(o.Ref(1, 2)).Point;
        const double prec = store.Settings.MergePrecision;
        auto far = [&](TPoint3D p, TPoint3D q) {
            return std::hypot(std::hypot(p.X - q.X, p.Y - q.Y), p.Z - q.Z) >= prec;
        };
        if (o.Len(1) == 2) {
            if (!far(a, b)) return 0;
            Pnts3D_Add(pts, 1, a);
            Pnts3D_Add(pts, 2, b);
            return 2;
        }
        // An arc in the XY plane, the short way round.
        const TPoint3D c = store.Obj(o.Ref(1, 3)).Point;
        const double r = std::hypot(a.X - c.X, a.Y - c.Y);
        const double t0 = std::atan2(a.Y - c.Y, a.X - c.X);
        double dt = std::atan2(b.Y - c.Y, b.X - c.X) - t0;
        if (dt > M_PI) dt -= 2 * M_PI;
        if (dt < -M_PI) dt += 2 * M_PI;
        const int n = std::max<int>(o.Divisions, 1);
        for (int k = 0; k <= n; ++k) {
            const double t = t0 + dt * k / n;
            Pnts3D_Add(pts, k + 1, {float(c.X + r * std::cos(t)), float(c.Y + r * std::sin(t)), c.Z});
        }
        return n + 1;
    }
    bool LabelLayerChecked(LabelLayer l) const override {
        return std::find(checked.begin(), checked.end(), l) != checked.end();
    }
    void PaintLabelLayer(LabelLayer l) override { painted.push_back(l); }
};

// The frame: two columns, a beam, an arc off the right column and hinges of
// every symbol. Objects: 1..6 points, 7..10 lines.
inline void BuildFrame(ModelStore& s) {
    s.Settings.VisibleGroups.Include(0);
    const int p1 = AddPoint(s, {0, 0, 0}), p2 = AddPoint(s, {0, 3, 0}), p3 = AddPoint(s, {4, 3, 0});
    const int p4 = AddPoint(s, {4, 0, 0}), p5 = AddPoint(s, {4, 1, 0});
    const int p6 = AddPoint(s, {6, 1, 0});
    const int left = AddLine(s, {p1, p2}), beam = AddLine(s, {p2, p3}), right = AddLine(s, {p3, p4});
    const int arc = AddLine(s, {p3, p6, p5}, 0, 6);
    s.Obj(arc).Point = {4 + float(std::sqrt(2.0)), 1 + float(std::sqrt(2.0)), 0};
    // The beam is hinged at its left end: small circles on the beam's end.
    const int h1 = AddHinge(s, QString::number(p2), QStringLiteral("Yes"), QString(), QString());
    s.Obj(beam).Registers.Include(h1 - 1);
    // The right column's foot carries a moment hinge alone: the node circle.
    const int h2 = AddHinge(s, QString::number(p4), QString(), QString(), QStringLiteral("Yes"));
    s.Obj(right).Registers.Include(h2 - 1);
    // The left column's foot: horizontal strokes.
    const int h3 =
        AddHinge(s, QString::number(p1), QString(), QStringLiteral("Yes"), QString(), QStringLiteral("1"));
    s.Obj(left).Registers.Include(h3 - 1);
    // The arc itself is hinged: dashed in the supports colour.
    AddHinge(s, QString::number(arc), QString(), QString(), QString());
}

} // namespace kelta::test
