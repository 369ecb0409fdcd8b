#include "entry/copy_move.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <utility>

#include "core/batch_import.h"
#include "core/geometry_division.h"
#include "core/geometry_vectors.h"
#include "core/messages.h"
#include "core/model_cleaning.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "core/options.h"
#include "core/undo_history.h"
#include "entry/command_scope.h"
#include "entry/entry_command.h"
#include "entry/entry_groups.h"
#include "entry/entry_texts.h"
#include "entry/line_index.h"

namespace kelta {

namespace {

namespace texts {
constexpr EntryText NothingSelected{"Nie zaznaczyłeś obiektów do kopiowania !", "You did not check objects to copy !"};
constexpr EntryText CopiedGroup{"Nazwa grupy, którą chcesz skopiować, jest niepoprawna!",
                                "Name of copied group is incorrect!"};
constexpr EntryText MovedGroup{"Nazwa grupy, którą chcesz przesunąć, jest niepoprawna!",
                               "Name of moved group is incorrect!"};
constexpr EntryText Conversion{"Błąd konwersji przyrostów współrzędnych grupy!",
                               "Conversion error of coordinates increments!"};
constexpr EntryText NegativeRadius{"Przyrost promienia daje ujemny promień punktu nr ",
                                   "The radius increment gives a negative radius at point no. "};
constexpr EntryText IncrementOutOfRange{
    "Przyrost %1 = %2 leży poza zakresem ±1e18: nic nie zmieniono.",
    "The increment %1 = %2 is out of the range ±1e18: nothing was changed."};
constexpr EntryText ResultOutOfRange{
    "%1 przenosi punkt nr %2 poza zakres współrzędnych ±1e18 (%3 = %4): nic nie zmieniono.",
    "%1 takes point no. %2 beyond the coordinate range ±1e18 (%3 = %4): nothing was changed."};
constexpr EntryText Increment{"Przyrost %1", "The increment %1"};
constexpr EntryText MirrorPoint{"Punkt rzutu", "The point of mirror"};
} // namespace texts

// The increments' names by transformation, as the window labels them.
constexpr const char* IncrementFields[3][3] = {
    {"dX", "dY", "dZ"}, {"dR", "dAlpha", "dZ"}, {"dfiX", "dfiY", "dfiZ"}};

constexpr uint8_t InputWrongMessage = 9;
constexpr double DegreesPerRadian = 180.0 / std::numbers::pi;

const QString All = QStringLiteral("ALL");

// Turns (u, v) about (cu, cv) by the angle (degrees): v measured from u.
void Turn(double& u, double& v, double cu, double cv, double degrees) {
    const double du = u - cu, dv = v - cv;
    const double r = std::hypot(du, dv);
    if (!(r > 0)) return;
    const double a = std::atan2(dv, du) + degrees / DegreesPerRadian;
    u = cu + r * std::cos(a);
    v = cv + r * std::sin(a);
}

// The source group: "ALL" is 0; otherwise the first group of that exact name.
std::optional<int> SourceGroup(const ModelStore& s, const QString& text) {
    if (text == All) return 0;
    for (int g = 1; g <= s.Counters.GroupCount && g <= MaxGroups; ++g)
        if (s.Register.GroupName(g) == text) return g;
    return std::nullopt;
}

bool ExistingObject(const ModelStore& s, int i) {
    return i >= 1 && i <= s.Header.N && std::as_const(s).Obj(i).Kind != KindDeleted;
}

// The points a source object brings: its own point, or the points of each of
// its lines (a multiline's chain and its segments' own points, so an arc
// segment's centre too).
void SourcePoints(const ModelStore& s, int e, std::vector<int>& out) {
    out.clear();
    const ModelObject& o = std::as_const(s).Obj(e);
    auto lineFor = [&](int l) {
              if (!ExistingObject(s, l)) return;
              const ModelObject& lo = std::as_const(s).Obj(l);
              for (int k = 1; k <= std::min<int>(lo.Len(1), ObjectListSize); ++k)
                  out.push_back(lo.Ref(1, k));
              if (lo.Len(2) >= 2)
                  for (int k = 1; k <= std::min<int>(lo.Len(2), ObjectListSize); ++k) {
                      const int seg = lo.Ref(2, k);
                      if (!ExistingObject(s, seg) || seg == l) continue;
                      const ModelObject& so = std::as_const(s).Obj(seg);
                      for (int j = 1; j <= std::min<int>(so.Len(1), ObjectListSize); ++j)
                          out.push_back(so.Ref(1, j));
                  }
          };
    if (o.Kind == KindPoint) {
        out.push_back(e);
    } else if (o.Kind == KindLine) {
        lineFor(e);
    } else {
        for (int k = 1; k <= std::min<int>(o.Len(2), ObjectListSize); ++k)
            lineFor(o.Ref(2, k));
    }
}

struct Increments {
    std::array<double, 3> Values{};
    bool Ok = true;
};

Increments ReadIncrements(const CopyRequest& rq, CopyOutcome& out) {
    Increments inc;
    for (size_t k = 0; k < 3; ++k) {
        const auto v = num::ParseComma(rq.Increments[k]);
        out.BadIncrement[k] = !v;
        if (v)
            inc.Values[k] = *v;
        else
            inc.Ok = false;
    }
    return inc;
}

QString IncrementName(int transformation, int k) {
    return QString::fromLatin1(IncrementFields[std::clamp(transformation, 0, 2)][std::clamp(k, 0, 2)]);
}

// The first increment beyond the coordinate range the model file keeps
// (the batch import's bound; an angle that large means nothing either),
// marked bad, after its message; false when every increment is in range.
bool RefuseIncrementOutOfRange(const ModelStore& s, Uses<MessagePresenter> nb, const CopyRequest& rq,
                               int transformation, const Increments& inc, CopyOutcome& out) {
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(inc.Values[size_t(k)]) <= MaxModelCoordinate) continue;
        out.BadIncrement[size_t(k)] = true;
        ShowEntryMessage(s, nb, MessageKind::Error,
                         Tr(s, texts::IncrementOutOfRange)
                             .arg(IncrementName(transformation, k), rq.Increments[size_t(k)].trimmed()));
        return true;
    }
    return false;
}

// The objects that take part, in number order.
std::vector<int> Participants(const ModelStore& s, int group, int filter) {
    const CommandScope scope{group, filter};
    std::vector<int> v;
    for (int i = 1; i <= s.Header.N; ++i)
        if (scope.TakesPart(s, i)) v.push_back(i);
    return v;
}

// A point whose radius a cylindrical step of dR over n repetitions would
// turn negative; 0 none.
int NegativeRadiusPoint(const ModelStore& s, const std::vector<int>& objects, double dR, int n) {
    if (!(dR < 0)) return 0;
    std::vector<int> points;
    for (int e : objects) {
        SourcePoints(s, e, points);
        for (int p : points) {
            if (!ExistingObject(s, p)) continue;
            const TPoint3D& q = std::as_const(s).Obj(p).Point;
            const double r = std::hypot(double(q.X), double(q.Y));
            if (r > 0 && r + n * dR < 0) return p;
        }
    }
    return 0;
}

// Point p after repetition k, in double precision (TransformPoint narrows it).
std::array<double, 3> Transformed(const TPoint3D& p, int transformation, const std::array<double, 3>& inc,
                                  int k, const TPoint3D& centre) {
    double x = p.X, y = p.Y, z = p.Z;
    switch (transformation) {
    case CopyXYZ:
        x += k * inc[0];
        y += k * inc[1];
        z += k * inc[2];
        break;
    case CopyCylinder: {
        const double r = std::hypot(x, y);
        const double r2 = r + k * inc[0];
        if (r > 0 && r2 >= 0) {
            Turn(x, y, 0, 0, k * inc[1]);
            x *= r2 / r;
            y *= r2 / r;
        }
        z += k * inc[2];
        break;
    }
    case CopyRotation:
        if (inc[0] != 0) Turn(y, z, centre.Y, centre.Z, k * inc[0]);
        if (inc[1] != 0) Turn(z, x, centre.Z, centre.X, k * inc[1]);
        if (inc[2] != 0) Turn(x, y, centre.X, centre.Y, k * inc[2]);
        break;
    case CopyMirrorZ:
        z = 2.0 * centre.Z - z;
        break;
    default:
        break;
    }
    return {x, y, z};
}

// A point an operation would take beyond the coordinate range: which, in
// which coordinate (0..2) and to what value.
struct RangeFault {
    int Point = 0;
    int Coordinate = 0;
    double Value = 0;
};

// The first point of the objects taking part that a copy (every repetition
// k = 1..n from the point's place) or a move (n steps, each from the last,
// as the move narrows them) would take beyond the range the model file
// keeps; nothing when all stay within it.
std::optional<RangeFault> LeavesRange(const ModelStore& s, const std::vector<int>& objects,
                                      int transformation, const std::array<double, 3>& inc, int n,
                                      const TPoint3D& centre, bool move) {
    std::vector<uint8_t> seen(size_t(s.Header.N) + 1);
    std::vector<int> points;
    for (int e : objects) {
        SourcePoints(s, e, points);
        for (int p : points) {
            if (!ExistingObject(s, p) || std::as_const(s).Obj(p).Kind != KindPoint || seen[size_t(p)]) continue;
            seen[size_t(p)] = 1;
            TPoint3D q = std::as_const(s).Obj(p).Point;
            for (int k = 1; k <= n; ++k) {
                const std::array<double, 3> v = move ? Transformed(q, transformation, inc, 1, centre)
                                                     : Transformed(q, transformation, inc, k, centre);
                for (int c = 0; c < 3; ++c)
                    if (!(std::fabs(v[size_t(c)]) <= MaxModelCoordinate))
                        return RangeFault{p, c, v[size_t(c)]};
                if (move) q = TPoint3D{float(v[0]), float(v[1]), float(v[2])};
            }
        }
    }
    return std::nullopt;
}

// The increment that took a coordinate out of range: the coordinate's own
// in a translation; the radius, or the angle when the result is no number,
// in the cylinder system (Z its own); the last turn that moves that
// coordinate in a rotation.
int FieldOfFault(int transformation, const RangeFault& f, const std::array<double, 3>& inc) {
    if (transformation == CopyCylinder) return f.Coordinate == 2 ? 2 : std::isnan(f.Value) ? 1 : 0;
    if (transformation != CopyRotation) return f.Coordinate;
    // A turn about X moves Y and Z, about Y moves Z and X, about Z X and Y.
    constexpr int moved[3][2] = {{1, 2}, {2, 0}, {0, 1}};
    int field = f.Coordinate;
    for (int a = 0; a < 3; ++a)
        if (inc[size_t(a)] != 0 && (moved[a][0] == f.Coordinate || moved[a][1] == f.Coordinate)) field = a;
    return field;
}

// Refuses, with its message, an operation that would take a point beyond
// the coordinate range; false when every result stays within it.
bool RefuseResultOutOfRange(const ModelStore& s, Uses<MessagePresenter> nb, const std::vector<int>& objects,
                            int transformation, const Increments& inc, int n, const TPoint3D& centre,
                            bool move, CopyOutcome& out) {
    const auto fault = LeavesRange(s, objects, transformation, inc.Values, n, centre, move);
    if (!fault) return false;
    QString who = Tr(s, texts::MirrorPoint);
    if (transformation != CopyMirrorZ) {
        const int field = FieldOfFault(transformation, *fault, inc.Values);
        out.BadIncrement[size_t(field)] = true;
        who = Tr(s, texts::Increment).arg(IncrementName(transformation, field));
    }
    static const char* const axes[3] = {"X", "Y", "Z"};
    ShowEntryMessage(
        s, nb, MessageKind::Error,
        Tr(s, texts::ResultOutOfRange)
            .arg(who)
            .arg(fault->Point)
            .arg(QString::fromLatin1(axes[fault->Coordinate]), num::FormatGeneralComma(fault->Value, 7)));
    return true;
}

// What a copy carries from a source object to its copy.
struct Carrying {
    int Target = 0;
    bool KeepGroups = true;
    bool Materials = true;
    std::array<bool, 6> RegisterGroups{}; // by register group 1..5
};

Carrying CarryingOf(const ModelStore& s, int target) {
    Carrying c;
    c.Target = target;
    const OptionsSettings& o = s.Options;
    c.KeepGroups = o.KeepGroups;
    c.Materials = o.AppendParameters;
    if (o.AppendParameters) c.RegisterGroups[1] = c.RegisterGroups[2] = c.RegisterGroups[5] = true;
    if (o.AppendLoads) c.RegisterGroups[3] = true;
    if (o.AppendSupports) c.RegisterGroups[4] = true;
    return c;
}

// Up to one object list of numbers, kept on the stack: a copy asks for
// several per object.
struct Items {
    std::array<int32_t, ObjectListSize> Values{};
    size_t Count = 0;
    std::span<const int32_t> Span() const { return {Values.data(), Count}; }
};

Items ListOf(const ModelObject& o, int l) {
    Items v;
    v.Count = size_t(std::min<int>(o.Len(l), ObjectListSize));
    std::copy_n(o.Lists[size_t(l - 1)].begin(), v.Count, v.Values.begin());
    return v;
}

// One copy run: the index of the model, the remap table of a repetition and
// the carrying of attributes.
class CopyRun {
  public:
    CopyRun(ModelStore& s, const Carrying& c, int transformation, const std::array<double, 3>& inc,
            const TPoint3D& centre)
        : s_(s), c_(c), transformation_(transformation), inc_(inc), centre_(centre), index_(s),
          n0_(s.Header.N), remap_(size_t(n0_) + 1), mapped_(size_t(n0_) + 1), pointAt_(size_t(n0_) + 1) {
        // The register entries a copy drops (materials and sections, when
        // its own are carried) and those it carries, by the entries' groups.
        for (int n = 1; n <= s.Register.Count; ++n) {
            const int g = s.Register.Entry(n).Group;
            if (c.Materials && (g == 1 || g == 2)) dropped_.Include(n - 1);
            if (g >= 1 && g <= 5 && c.RegisterGroups[size_t(g)]) carried_.Include(n - 1);
        }
    }

    void StartRepetition(int k) {
        k_ = k;
        for (int i = 0; i <= n0_; ++i)
            remap_[size_t(i)] = i;
        std::fill(mapped_.begin(), mapped_.end(), uint8_t(0));
    }

    // The four phases for source object e; false when a part does not map.
    bool CopyObject(int e) {
        SourcePoints(s_, e, points_);
        for (int p : points_)
            if (!CopyPoint(p)) return false;
        const ModelObject& o = std::as_const(s_).Obj(e);
        const uint8_t kind = o.Kind;
        if (kind == KindPoint) return true;
        if (kind == KindLine) return CopyLine(e);
        const Items lines = ListOf(o, 2);
        const Items surfaces = kind == KindSolid ? ListOf(o, 3) : Items{};
        for (int32_t l : lines.Span())
            if (!CopyLine(l)) return false;
        if (kind == KindSurface) return CopyShape(e, KindSurface);
        for (int32_t f : surfaces.Span())
            if (!CopyShape(f, KindSurface)) return false;
        return kind != KindSolid || CopyShape(e, KindSolid);
    }

  private:
    // List l of o holds the items.
    static void SetList(ModelObject& o, int l, std::span<const int32_t> items) {
        std::copy(items.begin(), items.end(), o.Lists[size_t(l - 1)].begin());
        o.Len(l) = uint8_t(items.size());
    }
    // List l of o holds count times the one number.
    static void SetListOf(ModelObject& o, int l, size_t count, int32_t number) {
        std::fill_n(o.Lists[size_t(l - 1)].begin(), count, number);
        o.Len(l) = uint8_t(count);
    }

    bool Maps(int i) const { return i >= 1 && i <= n0_ && mapped_[size_t(i)]; }
    void Map(int from, int to) {
        if (from < 1 || from > n0_) return;
        remap_[size_t(from)] = to;
        mapped_[size_t(from)] = 1;
    }
    // The mapped numbers of list l of o; false when one does not map.
    bool Mapped(const ModelObject& o, int l, Items& out) const {
        out.Count = 0;
        for (int k = 1; k <= std::min<int>(o.Len(l), ObjectListSize); ++k) {
            const int i = o.Ref(l, k);
            if (!Maps(i)) return false;
            out.Values[out.Count++] = remap_[size_t(i)];
        }
        return true;
    }

    int NewObject(uint8_t kind, const ModelObject& like) {
        const int h = s_.AddObject(kind);
        ModelObject& o = s_.Obj(h);
        // The record is empty but for the section and material a reused
        // record keeps.
        o.Section = o.Material = 0;
        o.Groups = c_.KeepGroups ? like.Groups : SetofByte{0};
        return h;
    }

    void Carry(int from, int to, bool divisions) {
        // The source's fields first: the copy may be the source itself.
        const ModelObject& f = std::as_const(s_).Obj(from);
        const SetofByte groups = f.Groups, registers = f.Registers;
        const uint8_t type = f.ElementType, section = f.Section, material = f.Material;
        const int16_t count = f.Divisions;
        ModelObject& h = s_.Obj(to);
        h.Groups.Include(c_.Target);
        if (c_.KeepGroups) h.Groups = h.Groups + groups;
        if (c_.Materials) {
            h.ElementType = type;
            h.Section = section;
            h.Material = material;
            h.Registers = h.Registers - dropped_;
        }
        h.Registers = h.Registers + registers * carried_;
        if (divisions) h.Divisions = count;
    }

    bool CopyPoint(int p) {
        // A point shared by several parts is met again and again: once its
        // copy is made in this repetition, nothing is read.
        if (p >= 1 && p <= n0_ && pointAt_[size_t(p)] != 0 && Maps(pointAt_[size_t(p)])) return true;
        if (!ExistingObject(s_, p) || p > n0_) return false;
        const TPoint3D at = std::as_const(s_).Obj(p).Point;
        // The point standing at a source point is the same in every
        // repetition (later points have higher numbers), and a point shared
        // by several parts is copied once in a repetition.
        int& j = pointAt_[size_t(p)];
        if (j == 0) j = index_.PointAt(s_, at);
        if (j == 0) return false;
        if (Maps(j)) return true;
        const TPoint3D t = TransformPoint(at, transformation_, inc_, k_, centre_);
        int h = index_.PointAt(s_, t);
        if (h == 0) {
            h = NewObject(KindPoint, std::as_const(s_).Obj(j));
            ModelObject& o = s_.Obj(h);
            o.Ref(1, 1) = h;
            o.Len(1) = 1;
            o.Point = t;
            IfMinMaxData(s_, t);
            index_.Changed(s_, h);
        }
        Carry(j, h, false);
        Map(j, h);
        return true;
    }

    // Line l and, for a multiline, its segments.
    bool CopyLine(int l) {
        if (!ExistingObject(s_, l) || std::as_const(s_).Obj(l).Kind != KindLine) return false;
        const ModelObject& src = std::as_const(s_).Obj(l);
        Items pts;
        if (!Mapped(src, 1, pts)) return false;
        int h = index_.LineWithPoints(s_, pts.Span());
        if (h == l) {
            Map(l, l);
            return true;
        }
        const Items segments = ListOf(src, 2);
        const bool multiline = segments.Count >= 2;
        const bool made = h == 0;
        if (made) {
            h = NewObject(KindLine, src);
            ModelObject& o = s_.Obj(h);
            SetList(o, 1, pts.Span());
            // A multiline's segments follow; a line names itself.
            SetListOf(o, 2, std::max<size_t>(1, segments.Count), h);
            index_.Changed(s_, h);
        }
        Carry(l, h, true);
        Map(l, h);
        if (!multiline) return true;
        for (size_t k = 0; k < segments.Count; ++k) {
            const int seg = segments.Values[k];
            if (!ExistingObject(s_, seg) || std::as_const(s_).Obj(seg).Kind != KindLine) return false;
            const ModelObject& so = std::as_const(s_).Obj(seg);
            Items sp;
            if (!Mapped(so, 1, sp)) return false;
            int hs = index_.LineWithPoints(s_, sp.Span());
            if (hs == 0) {
                hs = NewObject(KindLine, so);
                ModelObject& o = s_.Obj(hs);
                SetList(o, 1, sp.Span());
                SetListOf(o, 2, 1, hs);
                index_.Changed(s_, hs);
            }
            if (hs != seg) Carry(seg, hs, true);
            Map(seg, hs);
            if (made) s_.Obj(h).Ref(2, int(k) + 1) = hs;
        }
        if (made) index_.Changed(s_, h);
        return true;
    }

    // A surface (list 1 its points, 2 its lines, 3 itself) or a solid (lists
    // 1 to 3 its points, lines and faces, 4 itself) on the mapped parts.
    bool CopyShape(int e, uint8_t kind) {
        if (!ExistingObject(s_, e) || std::as_const(s_).Obj(e).Kind != kind) return false;
        const ModelObject& src = std::as_const(s_).Obj(e);
        const int own = kind == KindSurface ? 3 : 4; // the list naming the object itself
        std::array<Items, 3> parts;
        for (int l = 1; l < own; ++l)
            if (!Mapped(src, l, parts[size_t(l - 1)])) return false;
        int h = kind == KindSurface ? index_.SurfaceWith(s_, parts[0].Span(), parts[1].Span())
                                    : index_.SolidWith(s_, parts[0].Span());
        if (h == e) {
            Map(e, e);
            return true;
        }
        if (h == 0) {
            h = NewObject(kind, src);
            ModelObject& o = s_.Obj(h);
            for (int l = 1; l < own; ++l)
                SetList(o, l, parts[size_t(l - 1)].Span());
            SetListOf(o, own, 1, h);
            index_.Changed(s_, h);
        }
        Carry(e, h, kind == KindSurface);
        Map(e, h);
        return true;
    }

    ModelStore& s_;
    Carrying c_;
    int transformation_;
    std::array<double, 3> inc_;
    TPoint3D centre_;
    LineIndex index_;
    int n0_;
    int k_ = 1;
    std::vector<int> remap_;
    std::vector<uint8_t> mapped_;
    std::vector<int> pointAt_; // by source point: the point object standing there (0 not yet asked)
    std::vector<int> points_;
    SetofByte dropped_, carried_; // register entries by index n - 1
};

// The rotation or mirror point: the origin for 0 where allowed, else the
// point of an existing object; nothing (after the message) otherwise.
std::optional<TPoint3D> CentreOf(const ModelStore& s, Uses<MessagePresenter> nb, int number,
                                 bool originAllowed) {
    if (number == 0 && originAllowed) return TPoint3D{};
    if (!ExistingObject(s, number)) {
        ShowEntryError(s, nb, entry_text::NoSuchPoint);
        return std::nullopt;
    }
    return std::as_const(s).Obj(number).Point;
}

} // namespace

TPoint3D TransformPoint(const TPoint3D& p, int transformation, const std::array<double, 3>& inc, int k,
                        const TPoint3D& centre) {
    const std::array<double, 3> v = Transformed(p, transformation, inc, k, centre);
    return TPoint3D{float(v[0]), float(v[1]), float(v[2])};
}

int SelectedObjectCount(const ModelStore& store) {
    int n = 0;
    for (int i = 1; i <= store.Header.N; ++i) {
        const ModelObject& o = std::as_const(store).Obj(i);
        n += o.Kind != KindDeleted && o.Selected;
    }
    return n;
}

CopyOutcome KopiujGrupyEl(ModelStore& s, KopiujGrupyElUses nb, const CopyRequest& rq, bool mirrorZ) {
    CopyOutcome out;
    const auto source = SourceGroup(s, NormaliseGroupText(rq.SourceGroup));
    if (!source) {
        ShowEntryError(s, nb, texts::CopiedGroup);
        return out;
    }
    const int transformation = mirrorZ ? int(CopyMirrorZ) : rq.Transformation;
    const int n = mirrorZ ? 1 : std::max(1, rq.Repetitions);
    // Everything that can refuse the copy whole is checked before anything
    // is made, but a new target group, as typed, stays made when an
    // increment does not convert.
    const Increments inc = mirrorZ ? Increments{} : ReadIncrements(rq, out);
    if (inc.Ok && RefuseIncrementOutOfRange(s, nb, rq, transformation, inc, out)) return out;
    TPoint3D centre{};
    if (inc.Ok && (mirrorZ || transformation == CopyRotation)) {
        const auto c = mirrorZ ? CentreOf(s, nb, rq.MirrorPoint, false) : CentreOf(s, nb, rq.RotationPoint, true);
        if (!c) return out;
        centre = *c;
    }
    const std::vector<int> objects = Participants(s, *source, rq.Filter);
    if (inc.Ok && transformation == CopyCylinder)
        if (const int p = NegativeRadiusPoint(s, objects, inc.Values[0], n)) {
            ShowEntryMessage(s, nb, MessageKind::Error, Tr(s, texts::NegativeRadius) + QString::number(p));
            return out;
        }
    if (inc.Ok && RefuseResultOutOfRange(s, nb, objects, transformation, inc, n, centre, false, out))
        return out;

    EntryCommand command(s, nb);
    const int groups = s.Counters.GroupCount;
    const auto target = GroupForAdd(s, nb, rq.TargetGroup);
    if (!target) return out;
    out.Changed = s.Counters.GroupCount != groups;
    if (!inc.Ok) {
        ShowEntryError(s, nb, texts::Conversion);
        if (out.Changed) command.Finish();
        return out;
    }

    CopyRun run(s, CarryingOf(s, *target), transformation, inc.Values, centre);
    const int n0 = s.Header.N;
    for (int k = 1; k <= n; ++k) {
        run.StartRepetition(k);
        for (int e : objects)
            if (!run.CopyObject(e)) {
                MessageOut(s, nb, InputWrongMessage);
                command.RollBack();
                out.Changed = false;
                return out;
            }
    }
    SrodkiObjektow(s, nb);
    out.Made = s.Header.N - n0;
    out.Changed = true;
    out.Done = true;
    command.Finish();
    return out;
}

CopyOutcome Przesun(ModelStore& s, PrzesunUses nb, const CopyRequest& rq) {
    CopyOutcome out;
    const auto source = SourceGroup(s, NormaliseGroupText(rq.SourceGroup));
    if (!source) {
        ShowEntryError(s, nb, texts::MovedGroup);
        return out;
    }
    const int n = std::max(1, rq.Repetitions);
    const Increments inc = ReadIncrements(rq, out);
    if (inc.Ok && RefuseIncrementOutOfRange(s, nb, rq, rq.Transformation, inc, out)) return out;
    TPoint3D centre{};
    if (inc.Ok && rq.Transformation == CopyRotation) {
        const auto c = CentreOf(s, nb, rq.RotationPoint, true);
        if (!c) return out;
        centre = *c;
    }
    const std::vector<int> objects = Participants(s, *source, rq.Filter);
    if (inc.Ok && rq.Transformation == CopyCylinder)
        if (const int p = NegativeRadiusPoint(s, objects, inc.Values[0], n)) {
            ShowEntryMessage(s, nb, MessageKind::Error, Tr(s, texts::NegativeRadius) + QString::number(p));
            return out;
        }
    if (inc.Ok && RefuseResultOutOfRange(s, nb, objects, rq.Transformation, inc, n, centre, true, out))
        return out;
    const int groups = s.Counters.GroupCount;
    const auto target = GroupForAdd(s, nb, rq.TargetGroup);
    if (!target) return out;
    out.Changed = s.Counters.GroupCount != groups;
    if (!inc.Ok) {
        ShowEntryError(s, nb, texts::Conversion);
        return out;
    }

    // The points of the objects that take part, each once, selected too.
    std::vector<uint8_t> moving(size_t(s.Header.N) + 1);
    std::vector<int> points;
    for (int e : objects) {
        s.Obj(e).Groups.Include(*target);
        SourcePoints(s, e, points);
        for (int p : points)
            if (ExistingObject(s, p) && s.Obj(p).Kind == KindPoint) moving[size_t(p)] = 1;
    }
    for (int p = 1; p <= s.Header.N; ++p) {
        if (!moving[size_t(p)]) continue;
        ModelObject& o = s.Obj(p);
        o.Selected = 1;
        o.Groups.Include(*target);
        for (int k = 0; k < n; ++k)
            o.Point = TransformPoint(o.Point, rq.Transformation, inc.Values, 1, centre);
        IfMinMaxData(s, o.Point);
    }
    SrodkiObjektow(s, nb);
    out.Changed = true;
    out.Done = true;
    return out;
}

namespace {

bool RefuseEmptySelection(const ModelStore& s, Uses<MessagePresenter> nb) {
    if (SelectedObjectCount(s) > 0) return false;
    ShowEntryMessage(s, nb, MessageKind::Confirmation, Tr(s, texts::NothingSelected));
    return true;
}

void MeshAndDepthAgain(ModelStore& s, Uses<SolidViewServices, MeshServices> nb) {
    s.Settings.MeshStale = 1;
    nb.Get<MeshServices>().GenerujSiatke(s);
    nb.Get<SolidViewServices>().UstawKolejnoscElementow(s);
}

} // namespace

CopyOutcome CopyCommand(ModelStore& s, CopyCommandUses nb, const CopyRequest& rq) {
    if (RefuseEmptySelection(s, nb)) return {};
    const CopyOutcome out = KopiujGrupyEl(s, nb, rq, false);
    if (out.Done) MeshAndDepthAgain(s, nb);
    nb.Get<ModelViewControls>().Repaint();
    return out;
}

CopyOutcome MirrorZCommand(ModelStore& s, CopyCommandUses nb, const CopyRequest& rq) {
    if (RefuseEmptySelection(s, nb)) return {};
    const CopyOutcome out = KopiujGrupyEl(s, nb, rq, true);
    if (out.Done && nb.Get<ModelViewControls>().SolidViewOn()) MeshAndDepthAgain(s, nb);
    nb.Get<ModelViewControls>().Repaint();
    return out;
}

CopyRequest MirrorRequest(const CopyRequest& rq, int axis) {
    CopyRequest m = rq;
    m.Transformation = CopyRotation;
    m.Repetitions = 1;
    m.RotationPoint = rq.MirrorPoint;
    m.Increments = {QStringLiteral("0,0"), QStringLiteral("0,0"), QStringLiteral("0,0")};
    m.Increments[size_t(axis == 1 ? 1 : 0)] = QStringLiteral("180");
    return m;
}

CopyOutcome MoveCommand(ModelStore& s, MoveCommandUses nb, const CopyRequest& rq,
                        const LineDivisionRule& lineDivision) {
    EntryCommand command(s, nb);
    if (RefuseEmptySelection(s, nb)) return {};
    const CopyOutcome out = Przesun(s, nb, rq);
    if (s.Options.MergeOverlapping) {
        PorzadkujData(s, nb, s.Options, 1, s.Header.N);
        FullCleaning(s, nb);
    }
    // The snapshot of the rebuild waits: the history is off.
    if (s.Options.ModifyMesh && lineDivision) RebuildAll(s, nb, lineDivision);
    command.Finish();
    MeshAndDepthAgain(s, nb);
    nb.Get<ModelViewControls>().Repaint();
    return out;
}

} // namespace kelta
