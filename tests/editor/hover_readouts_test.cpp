#include <gtest/gtest.h>

#include <cmath>

#include "core/model_store.h"
#include "editor/hover_readouts.h"
#include "pointer_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// Value c of point p of an element's result block.
void SetR(ModelStore& s, int e, int p, int c, float v) {
    s.Mesh(e).ElementResults()[size_t(18 * (p - 1) + c - 1)] = v;
}

ReadoutSettings Units(bool global = false, bool general = false, uint8_t language = 0) {
    ReadoutSettings r;
    r.GlobalAxes = global;
    r.GeneralUnits = general;
    r.Language = language;
    return r;
}

struct Mesh {
    ModelStore s;
    Mesh() {
        MeshNode(s, 1, {0, 0, 0});
        MeshNode(s, 2, {4, 0, 0});
        MeshNode(s, 3, {4, 3, 0});
        MeshNode(s, 4, {0, 3, 0});
    }
};

QStringList Tip(const Readout& r) {
    QStringList out;
    for (int k = 0; k < r.Tip.LineCount; ++k)
        out << r.Tip.Lines[size_t(k)];
    return out;
}

TEST(ElementReadout, BarsShowTheirEndForcesAndPrepareTheCentreValues) {
    Mesh m;
    const int e = MeshElement(m.s, 1, 1, {1, 2}); // TRUS-3D
    SetR(m.s, e, 1, 1, -12);
    SetR(m.s, e, 2, 1, 12);
    Readout r = ElementReadout(m.s, e, Units());
    EXPECT_EQ(r.Panel.At(7), "Element (NODE)");
    EXPECT_EQ(r.Panel.At(8), "1");
    EXPECT_EQ(r.Panel.At(9), "Nxi=-12 kN");
    EXPECT_EQ(r.Panel.At(10), "Nxj=12 kN");
    EXPECT_EQ(Tip(r), QStringList{"Nx=12 kN"});
    // Its centre as stored, with the options' decimals.
    EXPECT_EQ(r.Panel.At(1), " X=2,000");

    r = ElementReadout(m.s, e, Units(true));
    EXPECT_EQ(r.Panel.At(9), "NXi=-12 kN");
    EXPECT_EQ(r.Panel.At(12), "NXj=12 kN");
    EXPECT_EQ(Tip(r), (QStringList{"NX=12 kN", "NY=0 kN", "NZ=0 kN"}));

    // A beam: moments in qL² with general units, and the j-end moments of the
    // global axes shown as stored while the i-end goes through the threshold.
    const int b = MeshElement(m.s, 2, 2, {1, 2, 3}); // BEAM-3D
    SetR(m.s, b, 1, 6, 1e-9f);
    SetR(m.s, b, 2, 6, 1e-9f);
    SetR(m.s, b, 1, 5, 2.5f);
    r = ElementReadout(m.s, b, Units(false, true));
    EXPECT_EQ(r.Panel.At(13), "Myi=2,5 qL²");
    EXPECT_EQ(r.Panel.At(10), "Tyi=0 kN");
    EXPECT_EQ(r.Tip.LineCount, 6);
    EXPECT_EQ(r.Tip.Lines[3], "Ms=0 qL²");
    r = ElementReadout(m.s, b, Units(true, true));
    EXPECT_EQ(Tip(r), (QStringList{"Nx=0 kN", "Ny=0 kN", "Nz=0 kN", "Mx=0 qL²", "My=-1,25 qL²", "Mz=0 qL²"}));
    EXPECT_EQ(r.Panel.At(14), "Mzi=0 qL²");
    EXPECT_EQ(r.Panel.At(25), "Mzj=1E-09 qL²");
    // Without general units a moment takes the force and the length unit.
    r = ElementReadout(m.s, b, Units());
    EXPECT_EQ(r.Panel.At(13), "Myi=2,5 kNm ");
}

TEST(ElementReadout, BoundaryElementsByKind) {
    Mesh m;
    struct Row {
        int word;
        bool global;
        QString panel, tip;
    };
    // C(1) = (R(2,1) - R(1,1)) / 2 = 5.
    const Row rows[] = {
        {0x0100, false, "R=-5 kN", "R= -5 kN"},   // support reaction, a force
        {0x0101, false, "M=5 kNm ", "M=5 kNm "},  // support reaction, a moment
        {0x0200, false, "N=5 kN", "N=5 kN"},      // elastic support, a force
        {0x0201, false, "M=-5 kNm ", "M=-5 kNm "}, // elastic support, a moment
        {0x0200, true, "Rx=5 kN", "Rx=5 kN"},
    };
    const int e = MeshElement(m.s, 1, 19, {1, 2});
    SetR(m.s, e, 1, 1, -5);
    SetR(m.s, e, 2, 1, 5);
    for (const Row& row : rows) {
        m.s.Mesh(e).MaterialWord = row.word;
        const Readout r = ElementReadout(m.s, e, Units(row.global));
        EXPECT_EQ(r.Panel.At(9), row.panel) << row.word;
        EXPECT_EQ(r.Tip.Lines[0], row.tip) << row.word;
        EXPECT_EQ(r.Tip.LineCount, row.global ? 3 : 1);
        EXPECT_EQ(r.Panel.At(7), "Element (CEN)");
    }
    m.s.Mesh(e).MaterialWord = 0x0200;
    EXPECT_EQ(ElementReadout(m.s, e, Units(true)).Panel.At(10), "Ry= 0 kN");
    // Another kind shows nothing and prepares no tip.
    m.s.Mesh(e).MaterialWord = 0x0300;
    const Readout r = ElementReadout(m.s, e, Units());
    EXPECT_EQ(r.Panel.At(9), "");
    EXPECT_FALSE(r.Tip.Prepared);
}

TEST(ElementReadout, SurfacesSampleAPointOrTheirCornersAndTheChosenFace) {
    Mesh m;
    const int shell = MeshElement(m.s, 1, 6, {1, 2, 3, 4}); // QU-SHELL
    for (int p = 1; p <= 4; ++p)
        for (int c = 1; c <= 18; ++c)
            SetR(m.s, shell, p, c, float(100 * p + c));
    ReadoutSettings s = Units(true);
    s.SamplingPoint = 2;
    Readout r = ElementReadout(m.s, shell, s);
    EXPECT_EQ(r.Panel.At(7), "Element (nod2)");
    EXPECT_EQ(r.Panel.At(9), "SigX= 207");
    EXPECT_EQ(r.Panel.At(30), "Środkowej");
    // The second column of a shell in global axes.
    const QStringList second = {"mxx= 216", "myy= 217", "mzz= 218", "nxx= 213", "nyy= 214", "nzz= 215"};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(r.Panel.At(20 + k), second[k]);
    EXPECT_FALSE(r.Tip.Prepared);
    // The bottom face reads σx from component 4; the English face name.
    s.Face = 1;
    s.Language = 1;
    r = ElementReadout(m.s, shell, s);
    EXPECT_EQ(r.Panel.At(9), "SigX= 204");
    EXPECT_EQ(r.Panel.At(30), "Bottom");
    // The centre: the mean over the corners of a triangle.
    const int tri = MeshElement(m.s, 2, 5, {1, 2, 3}); // TR-SHELL
    for (int p = 1; p <= 3; ++p)
        SetR(m.s, tri, p, 8, float(p));
    s = Units(true);
    r = ElementReadout(m.s, tri, s);
    EXPECT_EQ(r.Panel.At(7), "Element (CEN)");
    EXPECT_EQ(r.Panel.At(10), "SigY= 2");
    // Local axes: σ..τ, then mxx, myy and mxy, which the module's results
    // keep in the slot of mzz (18) of the same point.
    s = Units();
    s.SamplingPoint = 1;
    r = ElementReadout(m.s, shell, s);
    EXPECT_EQ(r.Panel.At(12), "TauXY= 110");
    EXPECT_EQ(r.Panel.At(20), "mxy= 118");
    // Point 8 is the block's last: its own values, here none.
    s.SamplingPoint = 8;
    r = ElementReadout(m.s, shell, s);
    EXPECT_EQ(r.Panel.At(20), "mxy= 0");
    EXPECT_EQ(r.Panel.At(13), "mxx= 0");
    // A plate in global axes: the normal moments from the turned block, the
    // twisting and transverse ones from beside it.
    const int plate = MeshElement(m.s, 3, 13, {1, 2, 3, 4}); // PL-4wP
    SetR(m.s, plate, 8, 18, 5);
    auto& shears = m.s.Mesh(plate).GlobalMomentShears();
    shears[21] = 7, shears[22] = 8, shears[23] = 9;
    s.GlobalAxes = true;
    r = ElementReadout(m.s, plate, s);
    const QStringList plateGlobal = {"mxx= 0", "myy= 0", "mzz= 5", "mxy= 7", "myz= 8", "mxz= 9"};
    for (int l = 9; l <= 14; ++l)
        EXPECT_EQ(r.Panel.At(l), plateGlobal[l - 9]) << l;
}

TEST(ElementReadout, PlaneElementsInLocalAxes) {
    Mesh m;
    const int e = MeshElement(m.s, 1, 4, {1, 2, 3, 4}); // QU-PSN
    for (int p = 1; p <= 4; ++p)
        SetR(m.s, e, p, 7, 3);
    Readout r = ElementReadout(m.s, e, Units());
    EXPECT_EQ(r.Panel.At(9), "σx=3 kPa");
    EXPECT_EQ(Tip(r), (QStringList{"σx=3 kPa", "σy=0 kPa", "σz=0 kPa", "τxy=0 kPa"}));
    ReadoutSettings strains = Units();
    strains.Stresses = false;
    EXPECT_EQ(ElementReadout(m.s, e, strains).Panel.At(12), "φxy=0");
    // General units: no values, four empty tip lines.
    r = ElementReadout(m.s, e, Units(false, true));
    EXPECT_EQ(r.Panel.At(9), "");
    EXPECT_EQ(Tip(r), (QStringList{"", "", "", ""}));
}

TEST(ElementReadout, ThresholdAndOddTypes) {
    Mesh m;
    const int e = MeshElement(m.s, 1, 1, {1, 2});
    SetR(m.s, e, 1, 1, 4e-7f); // below the default zero threshold
    EXPECT_EQ(ElementReadout(m.s, e, Units()).Panel.At(9), "Nxi=0 kN");
    // A contact element: only its caption, number and centre.
    const int c = MeshElement(m.s, 2, 21, {3});
    const Readout r = ElementReadout(m.s, c, Units());
    EXPECT_EQ(r.Panel.At(7), "Element");
    EXPECT_EQ(r.Panel.At(8), "2");
    EXPECT_EQ(r.Panel.At(9), "");
    EXPECT_EQ(r.Panel.At(1), " X=4,000");
    EXPECT_FALSE(r.Tip.Prepared);
    // MPASM: the j end is point 3, negated.
    const int mp = MeshElement(m.s, 3, 17, {1, 2, 3});
    SetR(m.s, mp, 3, 2, 7);
    EXPECT_EQ(ElementReadout(m.s, mp, Units()).Panel.At(11), "Nyj= -7");
}

TEST(NodeReadout, ValuesUnitsAndFamilies) {
    Mesh m;
    MeshRecord& n = m.s.Mesh(2);
    n.ShownResults = {0.00123f, 5e-7f, -2, 0.5f, 0, 1234567};
    Readout r = NodeReadout(m.s, 2, 1, Units());
    EXPECT_EQ(r.Panel.At(7), "Węzeł");
    EXPECT_EQ(r.Panel.At(8), "2");
    EXPECT_EQ(r.Panel.At(9), "Przemieszczenia");
    EXPECT_EQ(r.Panel.At(1), " X=4,000");
    EXPECT_EQ(r.Panel.At(10), "δx=0,00123 m ");
    EXPECT_EQ(r.Panel.At(11), "δy=0 m "); // below the zero threshold
    EXPECT_EQ(r.Panel.At(13), "φx=0,5 tg");
    EXPECT_EQ(r.Panel.At(20), "φz=1,23457E06 tg");
    EXPECT_EQ(r.Panel.At(21), "");
    r = NodeReadout(m.s, 2, 3, Units(false, true, 1));
    EXPECT_EQ(r.Panel.At(7), "Node");
    EXPECT_EQ(r.Panel.At(9), "Accelerations");
    EXPECT_EQ(r.Panel.At(12), "δz=-2  qL⁴/EJ");
    EXPECT_EQ(r.Panel.At(13), "φx=0,5 qL³/EJ");
    // Another family leaves its label alone.
    EXPECT_FALSE(NodeReadout(m.s, 2, 0, Units()).Panel.Has(9));
}

TEST(NodeReadout, ResultLabelsAndDistances) {
    ReadoutSettings s = Units();
    EXPECT_EQ(ResultLabelText(-3.5f, 5, s), "3,500 kNm ");
    EXPECT_EQ(ResultLabelText(2, 14, s), "2,000 kN/m ");
    EXPECT_EQ(ResultLabelText(2, 17, s), "2,000 kNm /m ");
    EXPECT_EQ(ResultLabelText(2, 0, s), "2,000");
    s.GeneralUnits = true;
    EXPECT_EQ(ResultLabelText(-3.5f, 5, s), "3,500 qL2");
    // The distance tip against |B - A| computed here.
    const TPoint3D a(1, 2, 3), b(4, -2, 3.5f);
    const ValueTipTexts t = DistanceTip(b - a, Units(false, false, 1));
    const double len = std::sqrt(9.0 + 16.0 + 0.25);
    EXPECT_EQ(t.Title, "Distance");
    EXPECT_EQ(t.LineCount, 4);
    EXPECT_EQ(t.Lines[0], " L  = " + num::FormatFixedComma(len, 3, 6) + " m ");
    EXPECT_EQ(t.Lines[0], " L  = 5,025 m ");
    EXPECT_EQ(t.Lines[2], " Ly = 4,000 m ");
    EXPECT_EQ(DistanceTip(b - a, Units()).Title, "Odległość");
}

TEST(ObjectReadout, KindWordsAndThresholdedCentre) {
    ModelStore s;
    const int p = AddPoint(s, {1.5f, 4e-7f, -2});
    const int q = AddPoint(s, {3, 0, 0});
    const int l = AddLine(s, p, q);
    Readout r = ObjectReadout(s, p, Units());
    EXPECT_EQ(r.Panel.At(7), "Punkt");
    EXPECT_EQ(r.Panel.At(2), " Y=0,000");
    EXPECT_EQ(r.Panel.At(3), " Z=-2,000");
    r = ObjectReadout(s, l, Units(false, false, 1));
    EXPECT_EQ(r.Panel.At(7), "Line");
    EXPECT_EQ(r.Panel.At(8), "3");
    ReadoutSettings d = Units();
    d.Digits = 5;
    EXPECT_EQ(ObjectReadout(s, l, d).Panel.At(1), " X=2,25000");
}

} // namespace
