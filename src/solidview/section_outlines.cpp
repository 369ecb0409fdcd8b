/*
 * Turns a section definition text into corners, side faces and end caps. The outline tables are
 * parsed once, on first use, into linear forms of their dimensions, with corner names resolved to
 * indexes, so evaluating an outline needs no text work. OutlineOfSection reads the definition,
 * puts its dimensions in the table's order, scales those of rolled profiles, calls EvaluateOutline
 * and then shifts channels by their pair spacing. A table that names an unknown dimension or
 * corner throws std::logic_error, while unusable texts or dimensions give an empty optional.
 */
#include "solidview/section_outlines.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "register/section_definition.h"
#include "register/unit_factors.h"
#include "solidview/section_outline_tables.h"

namespace kelta {

namespace {

// A table may name at most this many dimensions: their position in its list indexes Linear::C and
// the dims buffer of OutlineOfSection.
constexpr int MaxDimensions = 6;

// A linear form in the dimensions of one table.
struct Linear {
    // C[i] is the factor of the i-th dimension; one the text does not mention stays 0.
    std::array<float, MaxDimensions> C{};
    // Sums in double and rounds once at the end, so terms that nearly cancel lose less precision.
    float Of(const float* d, int count) const {
        double v = 0;
        for (int i = 0; i < count; ++i)
            v += double(C[size_t(i)]) * d[i];
        return float(v);
    }
};

// Ring decides which half is read: U and N for a plain corner, or Radius times (Du, Dn) for a ring
// corner.
struct CompiledCorner {
    Linear U, N;          // plain corners
    Linear Radius;        // ring corners
    float Du = 0, Dn = 0; // unit direction of a ring corner
    bool Ring = false;
};

// Faces and Caps hold positions in Corners, where the plain corners come first and the rings
// follow in table order.
struct CompiledOutline {
    int DimensionCount = 0;
    std::vector<CompiledCorner> Corners;
    std::vector<OutlineFace> Faces;
    std::vector<std::array<uint8_t, 4>> Caps;
};

// Reads "-h/2+1.5t", "s-t-g", "2a/3", "b1/2", "-b/2+ts" into a linear form:
// each term is an optional number, a dimension name and an optional "/n".
Linear ParseLinear(const std::string& text, const std::vector<std::string>& names) {
    Linear out;
    size_t i = 0;
    // Leaves v untouched when no digits follow, which is how "t" keeps the factor 1 and a missing
    // "/n" the divisor 1.
    auto number = [&](double& v) {
        const size_t start = i;
        while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'))
            ++i;
        if (i == start) return false;
        v = std::stod(text.substr(start, i - start));
        return true;
    };
    while (i < text.size()) {
        double sign = 1;
        if (text[i] == '+' || text[i] == '-') {
            sign = text[i] == '-' ? -1 : 1;
            ++i;
        }
        double coef = 1;
        const bool hasNumber = number(coef);
        int which = -1;
        // The longest matching name wins, so with both "t" and "ts" among the dimensions, "ts" is
        // not read as "t" followed by a stray "s".
        size_t longest = 0;
        for (size_t k = 0; k < names.size(); ++k)
            if (names[k].size() > longest && text.compare(i, names[k].size(), names[k]) == 0) {
                which = int(k);
                longest = names[k].size();
            }
        // A linear form has no slot for a constant, so a bare "0" is accepted and a bare "5"
        // throws.
        if (which < 0) {
            if (!hasNumber || coef != 0) throw std::logic_error("outline table: bad term in " + text);
            continue; // the constant 0
        }
        i += longest;
        double divisor = 1;
        if (i < text.size() && text[i] == '/') {
            ++i;
            if (!number(divisor)) throw std::logic_error("outline table: bad divisor in " + text);
        }
        // Adding lets a name occur in several terms. "-h/2+1.5t" gives -0.5 for h and 1.5 for t.
        out.C[size_t(which)] += float(sign * coef / divisor);
    }
    return out;
}

CompiledOutline Compile(const OutlineTable& t) {
    CompiledOutline c;
    std::vector<std::string> dims;
    for (const QString& s : QString::fromLatin1(t.Dimensions).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        dims.push_back(s.toStdString());
    c.DimensionCount = int(dims.size());
    std::vector<std::string> names;
    // Tables written along the height axis are negated here, for plain and ring corners alike, so
    // later code sees N along n only.
    const double second = t.AlongHeight ? -1 : 1;
    for (const CornerRow& r : t.Corners) {
        CompiledCorner k;
        k.U = ParseLinear(r.U, dims);
        k.N = ParseLinear(r.N, dims);
        for (float& v : k.N.C)
            v = float(v * second);
        c.Corners.push_back(k);
        names.push_back(r.Name);
    }
    for (const RingRow& ring : t.Rings)
        for (const RingDirection& d : RingDirections()) {
            CompiledCorner k;
            k.Ring = true;
            k.Radius = ParseLinear(ring.Radius, dims);
            // Ring directions are whole numbers of differing length; dividing by it puts each
            // corner exactly at Radius. Direction (1,1) becomes about (0.707, 0.707).
            const double len = std::sqrt(double(d.P) * d.P + double(d.Q) * d.Q);
            k.Du = float(d.P / len);
            k.Dn = float(second * d.Q / len);
            c.Corners.push_back(k);
            names.push_back(std::string(ring.Prefix) + std::to_string(d.P) + "," + std::to_string(d.Q));
        }
    // names runs parallel to c.Corners, so a position found in one is valid in the other. With
    // duplicate names the first wins.
    auto index = [&](const char* name) {
        for (size_t k = 0; k < names.size(); ++k)
            if (names[k] == name) return uint8_t(k);
        throw std::logic_error(std::string("outline table: no corner ") + name);
    };
    for (const FaceRow& f : t.Faces)
        c.Faces.push_back({index(f.From), index(f.To), f.Reversed});
    for (const CapRow& q : t.Caps)
        c.Caps.push_back({index(q.A), index(q.B), index(q.C), index(q.D)});
    return c;
}

const CompiledOutline& Compiled(OutlineKind kind) {
    // Built on the first call and kept for the life of the program, so the returned references
    // stay valid. Entries keep the order of OutlineTables(), which the lookup below relies on.
    static const std::vector<CompiledOutline> all = [] {
        std::vector<CompiledOutline> v;
        for (const OutlineTable& t : OutlineTables())
            v.push_back(Compile(t));
        return v;
    }();
    const auto tables = OutlineTables();
    for (size_t k = 0; k < tables.size(); ++k)
        if (tables[k].Kind == kind) return all[k];
    throw std::logic_error("outline table missing");
}

OutlineKind ProfileKind(int family) {
    switch (family) {
    case 0:
    case 1:
        return OutlineKind::Angle;
    case 2:
        return OutlineKind::Channel;
    case 3:
        return OutlineKind::ChannelUpe;
    case 4:
        return OutlineKind::TSection;
    case 5:
        return OutlineKind::ZSection;
    case 6:
        return OutlineKind::Ipn;
    case 11:
        return OutlineKind::Tube;
    default:
        return OutlineKind::ISection; // 7 to 10
    }
}

// The symbols a family's outline reads, in the table's order.
std::vector<QString> ProfileSymbols(int family) {
    // The order must match the dimension list of the table ProfileKind picks. Family 0 gives "a"
    // twice because the angle table wants two legs and this family has one length for both.
    switch (family) {
    case 0:
        return {"a", "a", "g"};
    case 1:
        return {"b", "a", "g"};
    case 2:
    case 3:
        return {"h", "s", "t", "g"};
    case 11:
        return {"D", "g"};
    default:
        return {"h", "s", "t"};
    }
}

std::optional<SectionDefinition> ReadDefinition(const QString& text) {
    if (auto d = ReadSectionDefinition(text)) return d;
    if (!text.startsWith(QStringLiteral("Prof"))) return std::nullopt;
    // A channel written without its pair suffix is one channel; the T, Z,
    // IPN and I sections draw from h, s and t alone, so a text that stops
    // before the web thickness "g" draws as well.
    if (!text.contains(QStringLiteral("xd"))) {
        auto d = ReadSectionDefinition(text + QStringLiteral("xd0 = "));
        if (d && (d->Family == 2 || d->Family == 3)) return d;
    }
    // The zero thickness only makes the text readable. The family check keeps it away from angles,
    // channels and tubes, whose outlines do read "g".
    auto d = ReadSectionDefinition(text + QStringLiteral("xg = 0 mm"));
    if (d && d->Family >= 4 && d->Family <= 10) return d;
    return std::nullopt;
}

} // namespace

std::optional<SectionOutline> EvaluateOutline(OutlineKind kind, const float* dims, int count) {
    const CompiledOutline& c = Compiled(kind);
    // Surplus values are ignored; too few would leave corners undefined.
    if (count < c.DimensionCount) return std::nullopt;
    for (int i = 0; i < c.DimensionCount; ++i)
        if (!std::isfinite(dims[i])) return std::nullopt;
    // A ring of no diameter has no directions to lay its corners in.
    if ((kind == OutlineKind::Circle || kind == OutlineKind::Pipe || kind == OutlineKind::Tube) &&
        dims[0] == 0)
        return std::nullopt;
    SectionOutline o;
    o.CornerCount = int(c.Corners.size());
    for (size_t k = 0; k < c.Corners.size(); ++k) {
        const CompiledCorner& cc = c.Corners[k];
        OutlinePoint& p = o.Corners[k];
        if (cc.Ring) {
            const float r = cc.Radius.Of(dims, c.DimensionCount);
            p = {r * cc.Du, r * cc.Dn};
        } else {
            p = {cc.U.Of(dims, c.DimensionCount), cc.N.Of(dims, c.DimensionCount)};
        }
    }
    o.FaceCount = int(c.Faces.size());
    std::copy(c.Faces.begin(), c.Faces.end(), o.Faces.begin());
    o.CapCount = int(c.Caps.size());
    std::copy(c.Caps.begin(), c.Caps.end(), o.Caps.begin());
    o.TubeAxes = kind == OutlineKind::Tube;
    return o;
}

std::optional<SectionOutline> OutlineOfSection(const QString& text, int lengthUnit) {
    const auto d = ReadDefinition(text);
    if (!d) return std::nullopt;
    float dims[MaxDimensions] = {};
    if (d->Shape != SectionShape::Profile) {
        // Indexed by the numeric value of SectionShape, so both orders must agree. The values of
        // these shapes are used as they stand, without the millimetre factor.
        static constexpr OutlineKind kinds[] = {OutlineKind::Rectangle, OutlineKind::Box,
                                                OutlineKind::Flanged, OutlineKind::Circle, OutlineKind::Pipe};
        const int n = std::min<int>(int(d->Values.size()), MaxDimensions);
        for (int i = 0; i < n; ++i)
            dims[i] = float(d->Values[size_t(i)]);
        return EvaluateOutline(kinds[int(d->Shape)], dims, n);
    }
    const auto f = MillimetreFactor(lengthUnit);
    if (!f) return std::nullopt;
    const std::vector<QString> symbols = ProfileSymbols(d->Family);
    for (size_t i = 0; i < symbols.size(); ++i) {
        const auto v = d->Dimension(symbols[i]);
        if (!v) return std::nullopt;
        dims[i] = float(*v * *f);
    }
    auto o = EvaluateOutline(ProfileKind(d->Family), dims, int(symbols.size()));
    if (!o) return std::nullopt;
    // Set here and not in EvaluateOutline, so an outline evaluated directly from dimensions does
    // not count as a profile.
    o->Profile = true;
    if (d->Family == 2 || d->Family == 3) {
        // The pair: digit 1 puts the flange tips d apart facing the axis,
        // digit 2 the backs of the webs; the spacing is in model units.
        const float s = dims[1], g = dims[3], e = float(d->SpacingValue);
        // Moves a point at U = s - g to -e/2, or one at U = -g to e/2. With s = 50, g = 5 and e =
        // 10 the offsets are -50 and 10. Other arrangements keep 0.
        if (d->Pair == PairArrangement::FlangesInward) o->PairOffset = -e / 2 - (s - g);
        if (d->Pair == PairArrangement::BackToBack) o->PairOffset = e / 2 + g;
        // The spacing did not pass through EvaluateOutline's finiteness check, so its effect is
        // tested here before it reaches the corners.
        if (!std::isfinite(o->PairOffset)) return std::nullopt;
        // The corners already contain the offset afterwards; PairOffset only records how far they
        // moved.
        for (int k = 0; k < o->CornerCount; ++k)
            o->Corners[size_t(k)].U += o->PairOffset;
    }
    return o;
}

// Measures from the origin of section coordinates, so a channel's pair offset counts towards the
// result. It returns the value without storing it in Radius, and gives 0 for an outline without
// corners.
float SectionRadius(const SectionOutline& outline) {
    float r = 0;
    for (int k = 0; k < outline.CornerCount; ++k) {
        const OutlinePoint c = outline.Corners[size_t(k)];
        r = std::max(r, std::hypot(c.U, c.N));
    }
    return r;
}

} // namespace kelta
