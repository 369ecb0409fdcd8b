// The support reactions of the result picture: the glyph and the value of
// each boundary spring, checked against the statics of the beams whose
// reactions the records hold.

#include <gtest/gtest.h>

#include "picture_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

constexpr int Beam = 2;
constexpr int Spring = 19; // BRZEG-3D
// As the solver input's writer marks a support's reaction spring: byte 1 the
// boundary kind 1 (a reaction), byte 2 raised to 1; byte 0: 0 a force, 1 a
// moment.
constexpr int32_t ForceWord = 0x00010100;
constexpr int32_t MomentWord = 0x00010101;

// A simply supported beam of span L = 6 from (2, 5) to (8, 5) with a load
// P = 10 at a = 2 from the left support. Statics: R1 = P (L - a) / L and
// R2 = P a / L. The springs run from the supported nodes to nodes 1 below.
struct SupportedBeam : PictureFixture {
    static constexpr double P = 10, L = 6, a = 2;
    SupportedBeam() {
        MeshNode(store, 1, {2, 5, 0});
        MeshNode(store, 2, {4, 5, 0});
        MeshNode(store, 3, {8, 5, 0});
        MeshNode(store, 4, {2, 6, 0});
        MeshNode(store, 5, {2, 4, 0});
        MeshNode(store, 6, {8, 4, 0});
        MeshElement(store, 10, Beam, {1, 2, 4});
        MeshElement(store, 11, Beam, {2, 3, 4});
        MeshElement(store, 12, Spring, {1, 5});
        MeshElement(store, 13, Spring, {3, 6});
        store.Mesh(12).MaterialWord = ForceWord;
        store.Mesh(13).MaterialWord = ForceWord;
        R(12, 1, 1) = float(P * (L - a) / L);
        R(13, 1, 1) = float(P * a / L);
        state.NodeMode = true; // the deformed shape, no node component
        pc.Switches.ShowSupports = true;
        pc.Switches.ReactionValues = true;
    }
};

// The number of a reaction text "R=6,66667 kN" or "M=60 kNm".
double TextValue(const QString& t) {
    const int eq = t.indexOf('='), blank = t.indexOf(' ', eq);
    bool ok = false;
    const double v = t.mid(eq + 1, blank - eq - 1).replace(',', '.').toDouble(&ok);
    EXPECT_TRUE(ok) << t.toStdString();
    return v;
}

QPoint Middle(QPoint a, QPoint b) {
    return {(a.x() + b.x()) / 2, (a.y() + b.y()) / 2};
}

TEST(Reactions, ForceValuesSatisfyTheStaticsOfTheBeam) {
    SupportedBeam f;
    f.Draw();
    const auto glyphs = f.canvas.Of(CanvasCall::ArrowGlyph);
    ASSERT_EQ(glyphs.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        // A positive reaction runs from the spring's far node to the support.
        const int supported = k == 0 ? 1 : 3, far = k == 0 ? 5 : 6;
        EXPECT_EQ(glyphs[k]->Mode, 8);
        EXPECT_FLOAT_EQ(float(glyphs[k]->Max), 5.0f / f.store.Header.Scale);
        EXPECT_EQ(glyphs[k]->Model[0], f.store.Mesh(far).Coordinates);
        EXPECT_EQ(glyphs[k]->Model[1], f.store.Mesh(supported).Coordinates);
    }
    std::vector<const CanvasCall*> texts;
    for (const CanvasCall* t : f.canvas.Of(CanvasCall::Text))
        if (t->Str.startsWith(QStringLiteral("R="))) texts.push_back(t);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->Str, QStringLiteral("R=6,66667 kN"));
    EXPECT_EQ(texts[1]->Str, QStringLiteral("R=3,33333 kN"));
    const QPoint left = Middle(f.Pixel({2, 5, 0}), f.Pixel({2, 4, 0})) + QPoint(3, 2);
    const QPoint right = Middle(f.Pixel({8, 5, 0}), f.Pixel({8, 4, 0})) + QPoint(3, 2);
    EXPECT_EQ(texts[0]->Points[0], left);
    EXPECT_EQ(texts[1]->Points[0], right);
    // The shown reactions balance the load and its moment about the left
    // support, to the 6 digits written.
    const double R1 = TextValue(texts[0]->Str), R2 = TextValue(texts[1]->Str);
    EXPECT_NEAR(R1 + R2, SupportedBeam::P, 1e-4);
    EXPECT_NEAR(R2 * SupportedBeam::L, SupportedBeam::P * SupportedBeam::a, 1e-4);
}

// A cantilever of length 6 fixed at (2, 5) with a tip load P = 10: the fixed
// end holds R = P and M = P L = 60, the moment spring's value negative.
TEST(Reactions, MomentTextAtTheGlyphsAnchorInBothUnitSystems) {
    for (const bool general : {false, true}) {
        SupportedBeam f;
        f.store.Mesh(13).Type = 0; // no right support
        f.store.Mesh(12).MaterialWord = MomentWord;
        f.R(12, 1, 1) = -60;
        f.pc.Switches.GeneralUnits = general;
        const TPoint3D anchor{3, 3, 0};
        f.canvas.GlyphLabelAnchor = anchor;
        f.Draw();
        const auto glyphs = f.canvas.Of(CanvasCall::ArrowGlyph);
        ASSERT_EQ(glyphs.size(), 1u);
        EXPECT_EQ(glyphs[0]->Mode, 10);
        // A negative moment runs from 2A - B to A.
        const TPoint3D A = f.store.Mesh(1).Coordinates, B = f.store.Mesh(5).Coordinates;
        EXPECT_EQ(glyphs[0]->Model[0], A * 2.0 - B);
        EXPECT_EQ(glyphs[0]->Model[1], A);
        const auto texts = f.canvas.Of(CanvasCall::Text);
        ASSERT_EQ(texts.size(), general ? 2u : 1u);
        const QPoint at = f.Pixel(anchor) + QPoint(3, 2);
        EXPECT_EQ(texts[0]->Points[0], at);
        EXPECT_NEAR(TextValue(texts[0]->Str), 10 * 6, 1e-9);
        if (!general) {
            EXPECT_EQ(texts[0]->Str, QStringLiteral("M=60 kNm"));
            continue;
        }
        EXPECT_EQ(texts[0]->Str, QStringLiteral("M=60 qL"));
        // The superscript 2 right after the text, raised for a negative moment.
        EXPECT_EQ(texts[1]->Str, QStringLiteral("2"));
        const QSize size = f.canvas.TextSize(texts[0]->Str, TextFont::Label);
        EXPECT_EQ(texts[1]->Points[0], QPoint(at.x() + size.width(), at.y() - size.height() / 2 - 3));
    }
}

TEST(Reactions, WhenNothingIsDrawn) {
    struct Case {
        const char* Name;
        void (*Set)(SupportedBeam&);
        bool Glyphs, Texts;
    };
    const Case cases[] = {
        {"supports hidden", [](SupportedBeam& f) { f.pc.Switches.ShowSupports = false; }, false, false},
        {"solid view", [](SupportedBeam& f) { f.pc.Switches.SolidView = true; }, false, false},
        // An elastic support's spring and a prescribed displacement's: no
        // reaction drawn (a spring's order byte 1 does not make one).
        {"not a reaction spring",
         [](SupportedBeam& f) {
             f.store.Mesh(12).MaterialWord = 0x01010200;
             f.store.Mesh(13).MaterialWord = 0x01010300;
         },
         false, false},
        {"zero reactions", [](SupportedBeam& f) { f.R(12, 1, 1) = f.R(13, 1, 1) = 0; }, false, false},
        {"values unchecked", [](SupportedBeam& f) { f.pc.Switches.ReactionValues = false; }, true, false},
        {"no results loaded", [](SupportedBeam& f) { f.store.ResultsLoaded = 0; }, true, false},
        {"element mode", [](SupportedBeam& f) { f.ShowElement(6, 0, -10, 10); }, true, true},
    };
    for (const Case& c : cases) {
        SupportedBeam f;
        c.Set(f);
        f.Draw();
        EXPECT_EQ(f.canvas.Of(CanvasCall::ArrowGlyph).size(), c.Glyphs ? 2u : 0u) << c.Name;
        int reactionTexts = 0;
        for (const QString& t : f.canvas.Texts()) reactionTexts += t.startsWith(QStringLiteral("R="));
        EXPECT_EQ(reactionTexts, c.Texts ? 2 : 0) << c.Name;
        // A boundary spring never draws a line or a marker of its own.
        for (const CanvasCall* l : f.canvas.Of(CanvasCall::Line))
            EXPECT_FALSE(l->Points[0] == f.Pixel({2, 4, 0}) || l->Points[1] == f.Pixel({2, 4, 0})) << c.Name;
    }
}

} // namespace
