/*
 * Turns one hovered object, node, element or result label into ready texts and touches no window.
 * The read-outs check the item number, fill the numbered panel texts and, for some element
 * families, prepare tip lines. An element goes through a block reader that hides how its result
 * values are laid out, then through the writer of its family, which picks slots, labels, units and
 * signs. Nothing is kept between calls: the settings are gathered once from the store and the
 * results view and passed along, and each read-out starts from an empty result.
 */
#include "editor/hover_readouts.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/element_types.h"
#include "core/geometry_vectors.h"
#include "core/language.h"
#include "core/model_store.h"
#include "core/numbers.h"
#include "core/unit_names.h"
#include "register/units.h"
#include "results/element_values.h"
#include "results/node_values.h"
#include "results/result_commands.h"
#include "results/scheme_switch.h"

namespace kelta {

namespace {

// Numbers start at 1. Nodes and elements are both read through Mesh(n), so node 5 and element 5
// share one record; checking against NN here and NE below decides which half of it may be used.
bool IsNode(const ModelStore& s, int n) {
    return n >= 1 && n <= s.Counters.NN && s.HasMeshRecord(n);
}

bool IsElement(const ModelStore& s, int e) {
    return e >= 1 && e <= s.Counters.NE && s.HasMeshRecord(e);
}

// The families of the element read-out.
enum class Family { None, Axial, Boundary, Beam, Plane, Solid, Plate, Shell, Mpasm };

// Types not listed get None, which leaves an element read-out with its number and centre but no
// values. The family also decides in Block whether the chosen face applies.
Family FamilyOf(int type) {
    switch (type) {
    case 1: case 18: return Family::Axial;
    case 19: return Family::Boundary;
    case 2: case 20: return Family::Beam;
    case 3: case 4: case 7: case 8: case 11: case 12: case 22: return Family::Plane;
    case 10: case 15: case 16: return Family::Solid;
    case 13: return Family::Plate;
    case 5: case 6: case 14: return Family::Shell;
    case 17: return Family::Mpasm;
    default: return Family::None;
    }
}

// Reads an element's result block: R(p, c) is value 18 (p - 1) + c. A plate
// or shell keeps its twisting moment mxy in the slot of mzz (18) in local
// axes; turned to global axes, the slot holds the normal moment mzz and the
// moment tensor's other components (mxy, myz, mxz) stand beside the block.
class Block {
  public:
    // Holds references into the record and the settings, so a Block must not outlive either. An
    // unknown type gets 0 corners, which makes the mean over the corners come out empty instead of
    // dividing by zero.
    Block(const MeshRecord& e, const ReadoutSettings& s)
        : v_(e.ElementResults()), shears_(e.GlobalMomentShears()), s_(s),
          corners_(IsElementType(e.Type) ? ElementType(e.Type).Corners : 0),
          shifted_(FamilyOf(e.Type) == Family::Plane || FamilyOf(e.Type) == Family::Shell) {}

    // Both numbers count from 1: R(3, 2) is index 18 * 2 + 2 - 1 = 37. The block's 144 values
    // cover points 1..8, and point 9 gives an empty value. The check on c is needed besides the
    // one on k, since c = 19 would otherwise slip into the next point's first value.
    std::optional<double> R(int p, int c) const {
        const int k = 18 * (p - 1) + c - 1;
        if (c < 1 || c > 18 || k < 0 || k >= int(v_.size())) return std::nullopt;
        return double(v_[size_t(k)]);
    }
    // The mean of the two ends when end i carries the opposite sign: -10 at point 1 and 10 at
    // point 2 give 10. The results are dereferenced unchecked, so c must stay within 1..18; the
    // callers here use 1..6.
    double C(int c) const { return (*R(2, c) - *R(1, c)) / 2; }
    // The sampled value of a surface or solid family: point k, or the mean
    // over the corners for k = 0; σx..σz read from the chosen face.
    std::optional<double> S(int c) const {
        // Only planes and shells go through the face choice; solids and plates read component c as
        // it is.
        const int cc = shifted_ ? SurfaceComponent(c, s_.Face) : c;
        return Sampled([&](int p) { return R(p, cc); });
    }
    // The sampled global mxy (j = 0), myz (1) or mxz (2) of a plate or shell.
    std::optional<double> Shear(int j) const {
        // Three values a point: myz at point 3 is index 3 * 2 + 1 = 7. The 24 values end at point
        // 8, hence the range check; j is not checked and must be 0..2.
        return Sampled([&](int p) -> std::optional<double> {
            if (p < 1 || p > 8) return std::nullopt;
            return double(shears_[size_t(3 * (p - 1) + j)]);
        });
    }

  private:
    template <class Value> std::optional<double> Sampled(const Value& value) const {
        // A chosen point is read directly, even one beyond the element's corners, as long as the
        // reader has a value for it.
        const int k = s_.SamplingPoint;
        if (k >= 1) return value(k);
        if (corners_ < 1) return std::nullopt;
        double sum = 0;
        for (int i = 1; i <= corners_; ++i) {
            const std::optional<double> r = value(i);
            // One missing corner empties the whole mean, so a partial sum is never shown as the
            // centre value.
            if (!r) return std::nullopt;
            sum += *r;
        }
        return sum / corners_;
    }

    const std::array<float, 144>& v_;
    const std::array<float, 24>& shears_;
    const ReadoutSettings& s_;
    int corners_;
    bool shifted_;
};

// Unit tails.
struct Tails {
    // F, FL and ST start with the space that parts them from the number, so the lines add the tail
    // without one of their own. Mb and Mr differ only in how general units spell the square.
    QString F, FL, ST, Mb, Mr;
    explicit Tails(const ReadoutSettings& s) {
        F = QStringLiteral(" ") + s.Force;
        FL = F + s.Length;
        ST = QStringLiteral(" ") + s.Stress;
        Mb = s.GeneralUnits ? QStringLiteral(" qL²") : FL;
        Mr = s.GeneralUnits ? QStringLiteral(" qL2") : FL;
    }
};

// Narrows to float before the threshold is applied, so a limited value carries float precision.
double Lim(double v, const ReadoutSettings& s) {
    return Limit(float(v), float(s.Threshold));
}

// A value line: its text, the number (through the threshold when asked) and
// the tail; empty when the value lies outside the result block.
QString Line(const char* label, std::optional<double> v, bool limited, const QString& tail,
             const ReadoutSettings& s) {
    // The empty text still gets set by the callers, so a missing value clears its label rather
    // than leaving the last item's number there.
    if (!v) return {};
    return QString::fromUtf8(label) + GeneralText(limited ? Lim(*v, s) : *v) + tail;
}

const char* const FaceNames[2][3] = {{"Środkowej", "Dolnej", "Górnej"}, {"Middle", "Bottom", "Top"}};

void SamplingSuffix(const MeshRecord& e, const ReadoutSettings& s, Readout& r) {
    // Appends to label 7, so the element's title must be set before. Point 3 shows the number of
    // the element's third node, Nodes[2]; point 0 shows the centre mark.
    const int k = s.SamplingPoint;
    QString suffix = k >= 1 && k <= MeshNodesPerElement
                         ? QStringLiteral(" (nod") + QString::number(e.Nodes[size_t(k - 1)]) + QStringLiteral(")")
                         : QStringLiteral(" (CEN)");
    r.Panel.Set(7, r.Panel.At(7) + suffix);
    // Clamped again because the settings may come from a caller that did not go through
    // CurrentReadoutSettings, and the face indexes the name table.
    const int face = std::clamp(s.Face, 0, 2);
    r.Panel.Set(30, QString::fromUtf8(FaceNames[s.Language == 1 ? 1 : 0][face]));
}

// The window holds six lines, so a longer list would write past the array. Empty texts count as
// lines too.
void Tip(Readout& r, std::initializer_list<QString> lines) {
    r.Tip.Prepared = true;
    r.Tip.LineCount = int(lines.size());
    int i = 0;
    for (const QString& l : lines)
        r.Tip.Lines[size_t(i++)] = l;
}

// The panel shows both ends as stored, the tip one value for the bar: half the difference of the
// ends.
void AxialBar(const Block& b, const ReadoutSettings& s, Readout& r) {
    const Tails t(s);
    if (!s.GlobalAxes) {
        r.Panel.Set(9, Line("Nxi=", b.R(1, 1), true, t.F, s));
        r.Panel.Set(10, Line("Nxj=", b.R(2, 1), true, t.F, s));
        Tip(r, {Line("Nx=", b.C(1), true, t.F, s)});
        return;
    }
    static const char* const names[6] = {"NXi=", "NYi=", "NZi=", "NXj=", "NYj=", "NZj="};
    // k runs over end and component together: k = 4 reads point 2, component 2, and writes NYj to
    // label 13.
    for (int k = 0; k < 6; ++k)
        r.Panel.Set(9 + k, Line(names[k], b.R(k / 3 + 1, k % 3 + 1), true, t.F, s));
    Tip(r, {Line("NX=", b.C(1), true, t.F, s), Line("NY=", b.C(2), true, t.F, s),
            Line("NZ=", b.C(3), true, t.F, s)});
}

// The material word packs two switches: its second byte is the kind (1 or 2), and a nonzero low
// byte makes the element rotational. 0x0201, for example, is kind 2 and rotational.
void BoundaryElement(const MeshRecord& e, const Block& b, const ReadoutSettings& s, Readout& r) {
    const Tails t(s);
    const int kind = (e.MaterialWord >> 8) & 0xFF;
    const bool rotational = (e.MaterialWord & 0xFF) != 0;
    // Any other kind leaves the value labels as the caller emptied them and prepares no tip, so
    // the tip window keeps its lines.
    if (kind != 1 && kind != 2) return;
    auto v = [&](int c) { return Lim(b.C(c), s); };
    auto text = [&](const char* label, double x, const QString& tail) {
        // Negating a zero value gives -0.0; comparing with 0 and writing a plain 0.0 keeps a minus
        // sign off the screen.
        return QString::fromUtf8(label) + GeneralText(x == 0 ? 0.0 : x) + tail;
    };
    if (!s.GlobalAxes) {
        QString panel, tip;
        // The sign depends on both switches: kind 1 translational and kind 2 rotational are
        // negated, the other two pairs are shown as computed. Swapping one branch would flip the
        // reaction shown.
        if (kind == 1 && !rotational) {
            panel = text("R=", -v(1), t.F);
            tip = text("R= ", -v(1), t.F);
        } else if (kind == 1) {
            panel = tip = text("M=", v(1), t.Mr);
        } else if (!rotational) {
            panel = tip = text("N=", v(1), t.F);
        } else {
            panel = tip = text("M=", -v(1), t.Mr);
        }
        r.Panel.Set(9, panel);
        Tip(r, {tip});
        return;
    }
    static const char* const force[2][3] = {{"Rx=", "Ry= ", "Rz="}, {"Rx=", "Ry=", "Rz="}};
    static const char* const moment[3] = {"Mx=", "My=", "Mz="};
    QString tips[3];
    // In global axes the kind no longer matters: no component is negated, and only the rotational
    // switch chooses between force and moment names and units.
    for (int c = 1; c <= 3; ++c) {
        const QString& tail = rotational ? t.Mr : t.F;
        r.Panel.Set(8 + c, text(rotational ? moment[c - 1] : force[0][c - 1], v(c), tail));
        tips[c - 1] = text(rotational ? moment[c - 1] : force[1][c - 1], v(c), tail);
    }
    Tip(r, {tips[0], tips[1], tips[2]});
}

void Beam(const Block& b, const ReadoutSettings& s, Readout& r) {
    const Tails t(s);
    const bool g = s.GlobalAxes;
    static const char* const local[12] = {"Nxi=", "Tyi=", "Tzi=", "Mxi=", "Myi=", "Mzi=",
                                          "Nxj=", "Tyj=", "Tzj=", "Mxj=", "Myj=", "Mzj="};
    static const char* const global[12] = {"Nxi=", "Nyi=", "Nzi=", "Mxi=", "Myi=", "Mzi=",
                                           "Nxj=", "Nyj=", "Nzj=", "Mxj=", "Myj=", "Mzj="};
    // Labels 15 to 19 are no read-out labels, so end j continues at 20: k = 7 is point 2,
    // component 2, and goes to label 21.
    static const int labels[12] = {9, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24, 25};
    for (int k = 0; k < 12; ++k) {
        const int c = k % 6 + 1;
        // The j-end moments in global axes are shown as stored.
        const bool limited = !(g && k >= 9);
        r.Panel.Set(labels[k], Line((g ? global : local)[k], b.R(k / 6 + 1, c), limited, c <= 3 ? t.F : t.Mb, s));
    }
    static const char* const tipLocal[6] = {"Nx=", "Ty=", "Tz=", "Ms=", "My=", "Mz="};
    static const char* const tipGlobal[6] = {"Nx=", "Ny=", "Nz=", "Mx=", "My=", "Mz="};
    QString tips[6];
    // The tip gives one value per component, the half difference of the ends, and puts all of them
    // through the threshold, also the moments that the panel shows as stored.
    for (int c = 1; c <= 6; ++c)
        tips[c - 1] = Line((g ? tipGlobal : tipLocal)[c - 1], b.C(c), true, c <= 3 ? t.F : t.Mb, s);
    Tip(r, {tips[0], tips[1], tips[2], tips[3], tips[4], tips[5]});
}

// Six components c0..c0+5 of the sampled values into Label9..Label14.
void SixSampled(const Block& b, const ReadoutSettings& s, Readout& r, const char* const names[6], int c0,
                bool limited, int firstLabel = 9) {
    // With c0 = 7 the six rows read components 7..12. The numbers carry no unit.
    for (int k = 0; k < 6; ++k)
        r.Panel.Set(firstLabel + k, Line(names[k], b.S(c0 + k), limited, QString(), s));
}

const char* const SigNames[6] = {"SigX= ", "SigY= ", "SigZ= ", "TauXY= ", "TauYZ= ", "TauXZ= "};
const char* const EpsNames[6] = {"EpsX= ", "EpsY= ", "EpsZ= ", "GamXY= ", "GamYZ= ", "GamXZ= "};

void Plane(const Block& b, const ReadoutSettings& s, Readout& r) {
    // Stresses and strains are read from the same slots, 7 and on; the switch changes only the
    // names and the unit tail.
    if (!s.GlobalAxes) {
        if (!s.GeneralUnits) {
            const Tails t(s);
            static const char* const sig[4] = {"σx=", "σy=", "σz=", "τxy="};
            static const char* const eps[4] = {"εx=", "εy=", "εz=", "φxy="};
            for (int k = 0; k < 4; ++k) {
                // With a sampling point the first two rows are shown as stored.
                const bool limited = !(s.SamplingPoint >= 1 && k < 2);
                r.Panel.Set(9 + k, Line((s.Stresses ? sig : eps)[k], b.S(7 + k), limited,
                                        s.Stresses ? t.ST : QString(), s));
            }
        }
        // Copies the rows just written, so it has to follow them. In general units no rows are
        // written and the tip gets four empty lines.
        Tip(r, {r.Panel.At(9), r.Panel.At(10), r.Panel.At(11), r.Panel.At(12)});
        return;
    }
    SixSampled(b, s, r, s.Stresses ? SigNames : EpsNames, 7, true);
}

// The twisting moment of a plate or shell in local axes: the module's mxy,
// kept in the slot of mzz, which neither has.
constexpr int LocalTwist = 18;

// Moments are shown as stored, without threshold or unit, and no tip is prepared.
void Plate(const Block& b, const ReadoutSettings& s, Readout& r) {
    if (!s.GlobalAxes) {
        r.Panel.Set(9, Line("mxx= ", b.S(16), false, {}, s));
        r.Panel.Set(10, Line("myy= ", b.S(17), false, {}, s));
        r.Panel.Set(11, Line("mxy= ", b.S(LocalTwist), false, {}, s));
        return;
    }
    static const char* const normal[3] = {"mxx= ", "myy= ", "mzz= "};
    static const char* const shear[3] = {"mxy= ", "myz= ", "mxz= "};
    for (int k = 0; k < 3; ++k) {
        // The normal moments come from slots 16..18 of the block, the mixed ones from the values
        // beside it. Slot 18 is mzz here but mxy in the local branch, so the names must follow the
        // axes.
        r.Panel.Set(9 + k, Line(normal[k], b.S(16 + k), false, {}, s));
        r.Panel.Set(12 + k, Line(shear[k], b.Shear(k), false, {}, s));
    }
}

// Four stresses and two moments fill labels 9..14, so the local twist moves on to label 20. In
// global axes six stresses take that first group, and the moments and the n values (slots 13..15)
// share 20..25.
void Shell(const Block& b, const ReadoutSettings& s, Readout& r) {
    if (!s.GlobalAxes) {
        for (int k = 0; k < 4; ++k)
            r.Panel.Set(9 + k, Line(SigNames[k], b.S(7 + k), true, {}, s));
        r.Panel.Set(13, Line("mxx= ", b.S(16), true, {}, s));
        r.Panel.Set(14, Line("myy= ", b.S(17), true, {}, s));
        r.Panel.Set(20, Line("mxy= ", b.S(LocalTwist), true, {}, s));
        return;
    }
    SixSampled(b, s, r, SigNames, 7, true);
    static const char* const m[3] = {"mxx= ", "myy= ", "mzz= "};
    static const char* const n[3] = {"nxx= ", "nyy= ", "nzz= "};
    for (int k = 0; k < 3; ++k) {
        r.Panel.Set(20 + k, Line(m[k], b.S(16 + k), true, {}, s));
        r.Panel.Set(23 + k, Line(n[k], b.S(13 + k), true, {}, s));
    }
}

// End j is read from point 3, not 2, and with its sign turned; the lambda passes a missing value
// through so that its label still comes out empty. Values skip the threshold.
void Mpasm(const Block& b, const ReadoutSettings& s, Readout& r) {
    auto neg = [](std::optional<double> v) { return v ? std::optional<double>(-*v) : v; };
    if (!s.GlobalAxes) {
        r.Panel.Set(9, Line("Nyi= ", b.R(1, 2), false, {}, s));
        r.Panel.Set(10, Line("Mzi= ", b.R(1, 6), false, {}, s));
        r.Panel.Set(11, Line("Nyj= ", neg(b.R(3, 2)), false, {}, s));
        r.Panel.Set(12, Line("Mzj= ", neg(b.R(3, 6)), false, {}, s));
        return;
    }
    static const char* const i[6] = {"Nxi= ", "Nyi= ", "Nzi= ", "Mxi= ", "Myi= ", "Mzi= "};
    static const char* const j[6] = {"Nxj= ", "Nyj= ", "Nzj= ", "Mxj= ", "Myj= ", "Mzj= "};
    // Component 6 goes to label 14 for end i and to label 25 for end j.
    for (int c = 1; c <= 6; ++c) {
        r.Panel.Set(8 + c, Line(i[c - 1], b.R(1, c), false, {}, s));
        r.Panel.Set(19 + c, Line(j[c - 1], neg(b.R(3, c)), false, {}, s));
    }
}

// Fills labels 1..3. Objects pass their coordinates through the zero threshold; nodes and elements
// show them as stored.
void Coordinates(const TPoint3D& p, const ReadoutSettings& s, Readout& r, bool limited) {
    auto v = [&](float x) { return limited ? double(Limit(x, float(s.Threshold))) : double(x); };
    r.Panel.Set(1, QStringLiteral(" X=") + FixedText(v(p.X), s.Digits));
    r.Panel.Set(2, QStringLiteral(" Y=") + FixedText(v(p.Y), s.Digits));
    r.Panel.Set(3, QStringLiteral(" Z=") + FixedText(v(p.Z), s.Digits));
}

} // namespace

ReadoutSettings CurrentReadoutSettings(const ModelStore& store, const ResultViewState* results,
                                       const DerivedUnitLabels& units) {
    ReadoutSettings s;
    s.Language = store.Language;
    // The clamps keep stored options inside what the read-outs can index: points 0..8 match the
    // eight points of a result block, faces 0..2 the face names.
    s.Digits = std::clamp(store.Options.DigitsPrecision, 1, 8);
    s.Threshold = store.Options.ZeroThreshold;
    s.SamplingPoint = std::clamp(store.Options.InternalForcesPoint, 0, 8);
    s.Face = std::clamp(store.Options.ShellStressFace, 0, 2);
    s.ElementDisplacements = store.Options.ElementDisplacements;
    // Without a results view the defaults stand: local axes and stresses.
    if (results) {
        s.GlobalAxes = results->Palettes.Element.Coor;
        s.Stresses = results->Palettes.Element.StrainBlock == 0;
    }
    s.GeneralUnits = store.Units.GeneralUnits != 0;
    s.Force = UnitName(ForceUnitNames, store.Units.ForceUnit);
    s.Length = UnitName(LengthUnitNames, store.Units.LengthUnit);
    s.Stress = units.Stress;
    return s;
}

QString FixedText(double v, int digits) {
    return num::FormatFixedComma(v, digits, 6);
}

QString GeneralText(double v) {
    return num::FormatGeneralComma(v, 6, -5);
}

Readout ObjectReadout(const ModelStore& store, int n, const ReadoutSettings& s) {
    Readout r;
    // A number that names no object gives a read-out with no label set, which leaves the panel as
    // it is rather than clearing it.
    if (n < 1 || n > store.Header.N || !store.HasObjectRecord(n)) return r;
    const ModelObject& o = std::as_const(store).Obj(n);
    static const char* const words[2][5] = {{"", "Punkt", "Linia", "Powierzchnia", "Bryła"},
                                            {"", "Point", "Line", "Surface", "Body"}};
    // Kind indexes the word table directly, so this range check guards the read; an unknown kind
    // leaves label 7 alone.
    if (o.Kind >= KindPoint && o.Kind <= KindSolid)
        r.Panel.Set(7, QString::fromUtf8(words[s.Language == 1 ? 1 : 0][o.Kind]));
    r.Panel.Set(8, QString::number(n));
    Coordinates(o.Point, s, r, true);
    return r;
}

Readout NodeReadout(const ModelStore& store, int n, int family, const ReadoutSettings& s) {
    Readout r;
    if (!IsNode(store, n)) return r;
    const MeshRecord& node = store.Mesh(n);
    r.Panel.Set(8, QString::number(n));
    Coordinates(node.Coordinates, s, r, false);
    r.Panel.Set(7, Tr(s.Language, "Węzeł", "Node"));
    // Another family number sets nothing in label 9, so its former text stays.
    if (family >= 1 && family <= 3) r.Panel.Set(9, NodeFamilyCaption(family, s.Language));
    static const char* const prefixes[6] = {"δx=", "δy=", "δz=", "φx=", "φy=", "φz="};
    static const int labels[6] = {10, 11, 12, 13, 14, 20};
    // Every value is the node's own, whichever component the picture shows.
    const std::array<float, 6> values = NodeValuesOf(store, n);
    // The first three values are translations with a length unit, the last three rotations. The
    // sixth goes to label 20, since 14 ends the first group.
    for (int k = 0; k < 6; ++k) {
        QString tail;
        if (k < 3)
            tail = s.GeneralUnits ? QStringLiteral("  qL⁴/EJ") : QStringLiteral(" ") + s.Length;
        else
            tail = s.GeneralUnits ? QStringLiteral(" qL³/EJ") : QStringLiteral(" tg");
        const QString value = GeneralText(Lim(values[size_t(k)], s));
        r.Panel.Set(labels[k], QString::fromUtf8(prefixes[k]) + value + tail);
    }
    // An element hovered before may have filled these labels; a node has nothing to put there.
    for (int l = 21; l <= 25; ++l)
        r.Panel.Set(l, QString());
    return r;
}

Readout ElementReadout(const ModelStore& store, int e, const ReadoutSettings& s) {
    Readout r;
    if (!IsElement(store, e)) return r;
    const MeshRecord& el = store.Mesh(e);
    r.Panel.Set(7, QStringLiteral("Element"));
    r.Panel.Set(8, QString::number(e));
    // Emptied before the family writes, because families fill different numbers of labels and
    // would otherwise leave another element's values standing.
    for (int l : {9, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24, 25})
        r.Panel.Set(l, QString());
    const Block b(el, s);
    // Each case appends its suffix to the title in label 7: the node mark for values read at the
    // ends, the centre mark for boundary elements, and the chosen point for the sampled families,
    // which also name the face in label 30.
    switch (FamilyOf(el.Type)) {
    case Family::Axial:
        AxialBar(b, s, r);
        r.Panel.Set(7, r.Panel.At(7) + QStringLiteral(" (NODE)"));
        break;
    case Family::Boundary:
        BoundaryElement(el, b, s, r);
        r.Panel.Set(7, r.Panel.At(7) + QStringLiteral(" (CEN)"));
        break;
    case Family::Beam:
        Beam(b, s, r);
        r.Panel.Set(7, r.Panel.At(7) + QStringLiteral(" (NODE)"));
        break;
    case Family::Plane:
        Plane(b, s, r);
        SamplingSuffix(el, s, r);
        break;
    case Family::Solid:
        SixSampled(b, s, r, SigNames, 7, true);
        SamplingSuffix(el, s, r);
        break;
    case Family::Plate:
        Plate(b, s, r);
        SamplingSuffix(el, s, r);
        break;
    case Family::Shell:
        Shell(b, s, r);
        SamplingSuffix(el, s, r);
        break;
    case Family::Mpasm:
        Mpasm(b, s, r);
        r.Panel.Set(7, r.Panel.At(7) + QStringLiteral(" (NODE)"));
        break;
    case Family::None:
        break;
    }
    // Runs for every family, also for None, so an element of unknown type still shows its centre.
    Coordinates(el.Centre, s, r, false);
    return r;
}

// The component numbers are those of the result block: 1..3 forces, 4..6 moments, 7..12 stresses,
// 13..15 forces per length, 16..18 moments per length. Others get no unit. General units change
// the tail of 4..6 only.
QString ResultLabelText(float value, int component, const ReadoutSettings& s) {
    QString unit;
    const QString F = QStringLiteral(" ") + s.Force;
    if (component >= 1 && component <= 3)
        unit = F;
    else if (component >= 4 && component <= 6)
        unit = s.GeneralUnits ? QStringLiteral(" qL2") : F + s.Length;
    else if (component >= 7 && component <= 12)
        unit = QStringLiteral(" ") + s.Stress;
    else if (component >= 13 && component <= 15)
        unit = F + QStringLiteral("/") + s.Length;
    else if (component >= 16 && component <= 18)
        unit = F + s.Length + QStringLiteral("/") + s.Length;
    // The sign is dropped and the zero threshold is not applied: -12.5 is shown as 12.5.
    return FixedText(std::fabs(double(value)), s.Digits) + unit;
}

ValueTipTexts DistanceTip(const TPoint3D& v, const ReadoutSettings& s) {
    ValueTipTexts t;
    t.Prepared = true;
    t.Title = Tr(s.Language, "Odległość", "Distance");
    // The length is taken from the signed components in double, and the components are then shown
    // as absolute values: (3, -4, 0) gives L 5, Lx 3, Ly 4, Lz 0.
    const double len = std::sqrt(double(v.X) * v.X + double(v.Y) * v.Y + double(v.Z) * v.Z);
    const double values[4] = {len, std::fabs(double(v.X)), std::fabs(double(v.Y)), std::fabs(double(v.Z))};
    static const char* const labels[4] = {" L  = ", " Lx = ", " Ly = ", " Lz = "};
    for (int k = 0; k < 4; ++k)
        t.Lines[size_t(k)] = QString::fromLatin1(labels[k]) + FixedText(Lim(values[k], s), s.Digits) +
                             QStringLiteral(" ") + s.Length;
    t.LineCount = 4;
    return t;
}

TPoint3D NodeTranslation(const ModelStore& store, int n) {
    // A number that names no node counts as not displaced, which lets the element mean below add
    // corners without checking them.
    if (!IsNode(store, n)) return {};
    const auto& r = store.Mesh(n).ShownResults;
    return {r[0], r[1], r[2]};
}

TPoint3D ElementMeanTranslation(const ModelStore& store, int e, bool elementDisplacements) {
    if (!IsElement(store, e)) return {};
    const MeshRecord& el = store.Mesh(e);
    if (!IsElementType(el.Type)) return {};
    // Limited to the size of the node list, since the corner number indexes it.
    const int c = std::min(ElementType(el.Type).Corners, MeshNodesPerElement);
    if (c < 1) return {};
    double x = 0, y = 0, z = 0;
    for (int i = 1; i <= c; ++i) {
        TPoint3D d;
        if (elementDisplacements) {
            // Six values a point, of which the first three are translations: corner 3 starts at
            // offset 12.
            const float* p = el.PointDisplacements().data() + size_t(i - 1) * 6;
            d = {p[0], p[1], p[2]};
        } else {
            d = NodeTranslation(store, el.Nodes[size_t(i - 1)]);
        }
        x += d.X;
        y += d.Y;
        z += d.Z;
    }
    // Divides by all corners, so a corner that names no node pulls the mean towards zero. The sums
    // are kept in double and narrowed only here.
    return {float(x / c), float(y / c), float(z / c)};
}

} // namespace kelta
