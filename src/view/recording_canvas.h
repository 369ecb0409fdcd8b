#pragma once
// A canvas that paints nothing and keeps every call, for tests of the result
// picture: which figure, where, in which colour.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRgb>
#include <QString>
#include <optional>
#include <vector>

#include "view/result_canvas.h"

namespace kelta {

struct CanvasCall {
    enum Kind {
        ClearDepth,
        Line,
        Polygon,
        Polyline,
        Dot,
        Text,
        ValueLine,
        ValueFace,
        ShadedQuad,
        ArrowGlyph,
        MeshOutline,
        ClearBox
    };
    Kind What = Line;
    std::vector<QPoint> Points;      // line ends, polygon corners, dot centre, text corner
    std::vector<QPointF> RealPoints; // value line ends, value face corners
    std::vector<TPoint3D> Model;     // model corners, glyph points 1 and 2
    std::vector<float> Values;       // value line ends, face corners
    QRgb Colour = 0;                 // pen or text colour
    QRgb Brush = 0;
    FillStyle Fill = FillStyle::None;
    int Width = 1;                   // line width, dot radius
    QString Str;                     // the text written
    TextFont Font = TextFont::Label;
    std::optional<QRgb> Background;
    int Mode = 0;                    // colour-map mode, glyph kind
    double Max = 0, Min = 0;         // value range; glyph size in Max
    int Element = 0;                 // element of a face, quad or outline
};

class RecordingCanvas : public ResultCanvas {
  public:
    int W = 1600, H = 1200;
    std::vector<CanvasCall> Calls;
    // Text sizes: each character this wide, every line this high.
    int CharWidth = 7, LineHeight = 13;

    int Width() const override { return W; }
    int Height() const override { return H; }
    void ClearDepth() override { Add(CanvasCall::ClearDepth); }
    void Line(QPoint a, QPoint b, QRgb colour, int width = 1) override {
        CanvasCall& c = Add(CanvasCall::Line);
        c.Points = {a, b};
        c.Colour = colour;
        c.Width = width;
    }
    void Polygon(std::span<const QPoint> pts, QRgb pen, FillStyle fill, QRgb brush) override {
        CanvasCall& c = Add(CanvasCall::Polygon);
        c.Points.assign(pts.begin(), pts.end());
        c.Colour = pen;
        c.Fill = fill;
        c.Brush = brush;
    }
    void Polyline(std::span<const QPoint> pts, QRgb colour) override {
        CanvasCall& c = Add(CanvasCall::Polyline);
        c.Points.assign(pts.begin(), pts.end());
        c.Colour = colour;
    }
    void ClearBox(const QRect& box, QRgb colour) override {
        CanvasCall& c = Add(CanvasCall::ClearBox);
        c.Points = {box.topLeft(), box.bottomRight()};
        c.Colour = colour;
    }
    void Dot(QPoint centre, int radius, QRgb colour) override {
        CanvasCall& c = Add(CanvasCall::Dot);
        c.Points = {centre};
        c.Width = radius;
        c.Colour = colour;
    }
    void Text(int x, int y, const QString& s, TextFont font, QRgb colour, std::optional<QRgb> background) override {
        CanvasCall& c = Add(CanvasCall::Text);
        c.Points = {QPoint(x, y)};
        c.Str = s;
        c.Font = font;
        c.Colour = colour;
        c.Background = background;
    }
    QSize TextSize(const QString& s, TextFont) const override { return {CharWidth * int(s.size()), LineHeight}; }
    void ValueLine(QPointF a, QPointF b, double vA, double vB, int mode, double vmax, double vmin) override {
        CanvasCall& c = Add(CanvasCall::ValueLine);
        c.RealPoints = {a, b};
        c.Values = {float(vA), float(vB)};
        c.Mode = mode;
        c.Max = vmax;
        c.Min = vmin;
    }
    void ValueFace(int count, std::span<const TPoint2D> screen, std::span<const TPoint3D> model, int elementTimes10,
                   int mode, double vmax, double vmin, std::span<const float> values,
                   std::span<const float> = {}) override {
        CanvasCall& c = Add(CanvasCall::ValueFace);
        for (int k = 0; k < count && k < int(screen.size()); ++k) c.RealPoints.push_back({screen[k].X, screen[k].Y});
        for (int k = 0; k < count && k < int(model.size()); ++k) c.Model.push_back(model[k]);
        for (int k = 0; k < count && k < int(values.size()); ++k) c.Values.push_back(values[k]);
        c.Element = elementTimes10 / 10;
        c.Mode = mode;
        c.Max = vmax;
        c.Min = vmin;
    }
    void ShadedQuad(int element, std::span<const TPoint3D> corners, int shade, bool forward) override {
        CanvasCall& c = Add(CanvasCall::ShadedQuad);
        c.Element = element;
        c.Model.assign(corners.begin(), corners.end());
        c.Mode = shade;
        c.Width = forward ? 1 : 0;
    }
    // Where the glyph leaves its label anchor (point 13 of the list), as the
    // bitmap's glyph drawing does; none leaves the list as it was.
    std::optional<TPoint3D> GlyphLabelAnchor;
    void ArrowGlyph(TPoint3R& pts, int kind, float size) override {
        CanvasCall& c = Add(CanvasCall::ArrowGlyph);
        c.Model = {pts[1], pts[2]};
        c.Mode = kind;
        c.Max = size;
        if (GlyphLabelAnchor) pts[13] = *GlyphLabelAnchor;
    }
    void MeshOutline(int element) override {
        CanvasCall& c = Add(CanvasCall::MeshOutline);
        c.Element = element;
    }

    // The calls of one kind, in order.
    std::vector<const CanvasCall*> Of(CanvasCall::Kind k) const {
        std::vector<const CanvasCall*> out;
        for (const CanvasCall& c : Calls)
            if (c.What == k) out.push_back(&c);
        return out;
    }
    std::vector<QString> Texts() const {
        std::vector<QString> out;
        for (const CanvasCall& c : Calls)
            if (c.What == CanvasCall::Text) out.push_back(c.Str);
        return out;
    }

  private:
    CanvasCall& Add(CanvasCall::Kind k) {
        Calls.emplace_back();
        Calls.back().What = k;
        return Calls.back();
    }
};

} // namespace kelta
