// Result pictures painted by the bitmap canvas, compared pixel for pixel with
// the stored ones, each backed by probes computed here.

#include <gtest/gtest.h>

#include <QPainter>
#include <cstdlib>

#include "core/element_types.h"
#include "core/numbers.h"
#include "picture_fixture.h"
#include "results/bar_sign.h"
#include "view/golden.h"
#include "view/raster.h"
#include "view/result_canvas.h"

using namespace kelta;
using namespace kelta::test;

namespace {

constexpr int Beam = 2;

// Forwards every call to the bitmap canvas and keeps the texts.
struct TeeCanvas : RecordingCanvas {
    BitmapResultCanvas& Real;
    explicit TeeCanvas(BitmapResultCanvas& real) : Real(real) {}
    void ClearDepth() override { Real.ClearDepth(); }
    void Line(QPoint a, QPoint b, QRgb c, int w) override { Real.Line(a, b, c, w); }
    void Polygon(std::span<const QPoint> p, QRgb pen, FillStyle f, QRgb brush) override {
        RecordingCanvas::Polygon(p, pen, f, brush);
        Real.Polygon(p, pen, f, brush);
    }
    void Polyline(std::span<const QPoint> p, QRgb c) override { Real.Polyline(p, c); }
    void ClearBox(const QRect& b, QRgb c) override {
        RecordingCanvas::ClearBox(b, c);
        Real.ClearBox(b, c);
    }
    void Dot(QPoint p, int r, QRgb c) override {
        RecordingCanvas::Dot(p, r, c);
        Real.Dot(p, r, c);
    }
    void Text(int x, int y, const QString& s, TextFont f, QRgb c, std::optional<QRgb> bg) override {
        RecordingCanvas::Text(x, y, s, f, c, bg);
        Real.Text(x, y, s, f, c, bg);
    }
    QSize TextSize(const QString& s, TextFont f) const override { return Real.TextSize(s, f); }
    void ValueLine(QPointF a, QPointF b, double va, double vb, int m, double mx, double mn) override {
        Real.ValueLine(a, b, va, vb, m, mx, mn);
    }
    void ValueFace(int count, std::span<const TPoint2D> screen, std::span<const TPoint3D> model, int e10, int m,
                   double mx, double mn, std::span<const float> values, std::span<const float> depths) override {
        Real.ValueFace(count, screen, model, e10, m, mx, mn, values, depths);
    }
    void MeshOutline(int e) override { Real.MeshOutline(e); }
};

// A picture painted into the fixture's bitmap through the bitmap canvas.
struct GoldenPicture : PictureFixture {
    using PictureFixture::PictureFixture;

    TeeCanvas* Paint() {
        bitmap.Image().fill(0xFFFFFFFFu);
        QPainter p(&bitmap.Image());
        RasterTarget raster{bitmap, buffer, view};
        raster.MeshOnMaps = store.Options.MeshOnMaps;
        raster.MeshColour = Colour(ColourSlot::Mesh);
        BitmapResultCanvas real(raster, p, LabelFontOf(store.Appearance.LabelFont()));
        tee = std::make_unique<TeeCanvas>(real);
        PictureContext ctx(store, view, state, *tee, buffers, solid);
        ctx.Switches = pc.Switches;
        ctx.Hooks = pc.Hooks;
        // As the model window does: the structure beside the legend.
        ctx.Hooks.ReserveLeft = [this](int columns) { view.SetLeftReserve(columns); };
        store.Settings.ShownElementCount = store.Counters.NE;
        GrafikaWynikow(ctx);
        return tee.get();
    }
    std::unique_ptr<TeeCanvas> tee;
};

// The portal frame of the scene tests on a 400 x 300 bitmap.
struct GoldenPortal : GoldenPicture {
    GoldenPortal() : GoldenPicture(400, 300, {0, 0, 0}, {6, 4, 0}, 30) {
        MeshNode(store, 1, {0, 0, 0});
        MeshNode(store, 2, {0, 4, 0});
        MeshNode(store, 3, {6, 4, 0});
        MeshNode(store, 4, {6, 0, 0});
        MeshNode(store, 5, {3, 0, 0});
        MeshNode(store, 6, {0, 9, 0});
        MeshElement(store, 11, Beam, {1, 2, 5});
        MeshElement(store, 12, Beam, {2, 3, 6});
        MeshElement(store, 13, Beam, {4, 3, 5});
        store.Counters.NN = 6;
        const float M[3][2] = {{0, 20}, {-20, 20}, {0, -20}};
        for (int k = 0; k < 3; ++k) {
            R(11 + k, 1, 6) = BarTrueValue(M[k][0], 1);
            R(11 + k, 2, 6) = BarTrueValue(M[k][1], 2);
        }
    }
};

TEST(ResultPictures, GoldenDeformedShape) {
    GoldenPortal f;
    f.state.NodeMode = true;
    f.store.Counters.NodeComponent = 1;
    f.state.NodeColourMode = 0;
    f.store.Counters.DeformationScale = 10;
    f.store.Mesh(2).ShownResults = {0.05f, 0, 0, 0, 0, -0.01f};
    f.store.Mesh(3).ShownResults = {0.05f, 0, 0, 0, 0, -0.01f};
    f.Paint();
    // The top corners moved 0.5 units to the right: 15 pixels.
    const QRgb mesh = f.Colour(ColourSlot::Mesh);
    const QPoint top = f.Pixel({0.5f, 4, 0});
    EXPECT_EQ(f.bitmap.Pixel(top.x(), top.y()), mesh);
    EXPECT_EQ(top, QPoint(200 - 90 + 15, 150 - 60));
    EXPECT_EQ(f.bitmap.Pixel(f.Pixel({0, 0, 0}).x(), f.Pixel({0, 0, 0}).y()), mesh);
    ExpectGolden(f.bitmap.Image(), QStringLiteral("portal_deformed.png"), QStringLiteral("results"));
}

TEST(ResultPictures, GoldenMomentDiagramWithValues) {
    GoldenPortal f;
    f.ShowElement(6, 0, -20, 20);
    f.state.Palettes.Element.Value = true;
    TeeCanvas* c = f.Paint();
    // Tips at s M / 100 units from the ends along local y (s = 2.5).
    ASSERT_EQ(f.buffers.Cache.Count(), 6);
    const QRgb plus = f.Colour(ColourSlot::DiagramPlus), minus = f.Colour(ColourSlot::DiagramMinus);
    const QPoint leftTop = f.Pixel({0.5f, 4, 0});
    EXPECT_EQ(QPoint(f.buffers.Cache.Record(2).X, f.buffers.Cache.Record(2).Y), leftTop);
    const QRgb tipColour = f.bitmap.Pixel(leftTop.x(), leftTop.y());
    EXPECT_TRUE(tipColour == plus || tipColour == minus);
    // The frame stands in the middle of the area beside the legend.
    const QRect legend = f.buffers.LegendBox;
    ASSERT_FALSE(legend.isEmpty());
    EXPECT_EQ(f.view.LeftReserve(), legend.right() + 1);
    EXPECT_EQ(f.Pixel({3, 2, 0}).x(), legend.right() + 1 + (400 - legend.right() - 1) / 2);
    EXPECT_GT(f.Pixel({0, 0, 0}).x(), legend.right());
    const std::vector<QString> texts = c->Texts();
    for (const char* t : {"  20", "  -20", "  0"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), QString::fromLatin1(t)), texts.end()) << t;
    ExpectGolden(f.bitmap.Image(), QStringLiteral("portal_moments.png"), QStringLiteral("results"));
}

// Every label of the picture takes its box from one list: the loads, written
// after the values, find the values' boxes and the legend's taken; the
// legend comes last, on its cleared box, so that nothing drawn after it lies
// there.
TEST(ResultPictures, LabelsShareOneListOfTakenBoxesAndTheLegendComesLast) {
    GoldenPortal f;
    f.ShowElement(6, 0, -20, 20);
    f.state.Palettes.Element.Value = true;
    f.pc.Switches.ShowLoads = true;
    std::vector<LabelBox> atLoads;
    bool clearedBeforeLoads = true;
    f.pc.Hooks.MeshLoads = [&] {
        atLoads = f.tee->TakenBoxes();
        clearedBeforeLoads = !f.tee->Of(CanvasCall::ClearBox).empty();
    };
    TeeCanvas* c = f.Paint();
    const QRect legend = f.buffers.LegendBox;
    ASSERT_FALSE(legend.isEmpty());
    EXPECT_FALSE(clearedBeforeLoads);
    const auto clears = c->Of(CanvasCall::ClearBox);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(QRect(clears[0]->Points[0], clears[0]->Points[1]), legend);
    QStringList values;
    bool legendTaken = false;
    for (const LabelBox& b : atLoads) {
        if (b.Text.isEmpty())
            legendTaken = legendTaken || b.Box == legend;
        else {
            values << b.Text.trimmed();
            EXPECT_FALSE(b.Box.intersects(legend)) << b.Text.toStdString();
        }
    }
    EXPECT_TRUE(legendTaken);
    for (const char* v : {"20", "-20", "0"})
        EXPECT_TRUE(values.contains(QString::fromLatin1(v))) << v << " " << values.join('|').toStdString();
}

// A cantilever plate strip, 8 long and 2 deep, clamped at x = 0 and loaded
// at its tip: beam theory gives the bending stress sigma x = P (L - x) y / I,
// here with P / I = 1, so -8..8 over the strip. The stresses at the element
// corners are written in; the map interpolates them bilinearly, which is
// exact for this field, so the colour at each element's centre is the
// colour of the beam-theory stress there.
struct GoldenPlate : GoldenPicture {
    static constexpr int Nx = 8, Ny = 2;
    static constexpr double L = 8;
    static double Sigma(double x, double y) { return (L - x) * y; }
    static int Node(int i, int j) { return j * (Nx + 1) + i + 1; }
    static int Element(int i, int j) { return (Nx + 1) * (Ny + 1) + j * Nx + i + 1; }

    GoldenPlate() : GoldenPicture(680, 400, {0, -1, 0}, {8, 1, 0}, 50) {
        for (int j = 0; j <= Ny; ++j)
            for (int i = 0; i <= Nx; ++i) MeshNode(store, Node(i, j), {float(i), float(j - 1), 0});
        for (int j = 0; j < Ny; ++j)
            for (int i = 0; i < Nx; ++i) {
                const int e = MeshElement(store, Element(i, j), QuPsn,
                                          {Node(i, j), Node(i + 1, j), Node(i + 1, j + 1), Node(i, j + 1)});
                const int corner[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
                for (int p = 1; p <= 4; ++p)
                    R(e, p, 7) = float(Sigma(corner[p - 1][0], corner[p - 1][1] - 1));
            }
        ShowElement(7, 16, -8, 8);
        ElementPaletteState& ep = state.Palettes.Element;
        ep.Node = true;
        ep.Ave = false;
        ep.Map = true;
        ep.Legend = true;
        store.Options.MeshOnMaps = true;
        state.ChartData.TytulY1 = QStringLiteral("Naprężenie ");
        state.ChartData.TytulY2 = QStringLiteral("s");
        state.ChartData.TytulY3 = QStringLiteral("x");
    }
    static constexpr int QuPsn = 4; // QU-PSN: sigma x is local component 7
};

// The 16-colour entry of a value by the rule written out: the level
// |round((v - min) / ((max - min) / 32000))| falls in steps of 2001.
QRgb RuleColour16(double v, double min, double max) {
    const long level = std::labs(std::lround((v - min) / ((max - min) / 32000)));
    return ResultColours16[std::min<long>(std::min<long>(level, 32000) / 2001, 15)];
}

TEST(ResultPictures, GoldenPlateColourMapWithLegend) {
    GoldenPlate f;
    ASSERT_TRUE(HasLocalComponent(GoldenPlate::QuPsn, 7));
    TeeCanvas* c = f.Paint();
    // Each element's centre shows the colour of the beam-theory stress there.
    for (int j = 0; j < GoldenPlate::Ny; ++j)
        for (int i = 0; i < GoldenPlate::Nx; ++i) {
            const double x = i + 0.5, y = j - 0.5;
            const QPoint at = f.Pixel({float(x), float(y), 0});
            EXPECT_EQ(f.bitmap.Pixel(at.x(), at.y()), RuleColour16(GoldenPlate::Sigma(x, y), -8, 8))
                << "element at " << x << ", " << y;
        }
    // The clamped end's top and bottom fibres: the extremes of the scale.
    const QPoint top = f.Pixel({0.1f, 0.9f, 0}), bottom = f.Pixel({0.1f, -0.9f, 0});
    EXPECT_EQ(f.bitmap.Pixel(top.x(), top.y()), ResultColours16[15]);
    EXPECT_EQ(f.bitmap.Pixel(bottom.x(), bottom.y()), ResultColours16[0]);
    // The legend: its 17 values from -8 to 8 and the bars in the entries of
    // the values halfway along them.
    const std::vector<QString> texts = c->Texts();
    for (int k = 0; k <= 16; ++k) {
        const QString v = num::FormatExpComma(-8 + k, 3, 2);
        EXPECT_NE(std::find(texts.begin(), texts.end(), v), texts.end()) << v.toStdString();
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("8,00E+00")), texts.end());
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(f.bitmap.Pixel(35, 105 + 15 * i), ResultColours16[i - 1]) << i;
    ExpectGolden(f.bitmap.Image(), QStringLiteral("plate_map.png"), QStringLiteral("results"));
}

} // namespace
