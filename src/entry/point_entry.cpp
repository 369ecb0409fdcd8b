#include "entry/point_entry.h"

#include <cmath>
#include <utility>

#include "core/batch_import.h"
#include "core/coincidence_grid.h"
#include "core/geometry_lines.h"
#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "entry/entry_command.h"
#include "entry/entry_groups.h"
#include "entry/entry_texts.h"
#include "entry/line_splitter.h"
#include "entry/nearby_objects.h"

namespace kelta {

TPoint3D CylindricalToXYZ(double R, double a, double z) {
    return {float(R * std::cos(a / DegreesPerRadian)), float(R * std::sin(a / DegreesPerRadian)), float(z)};
}

std::array<double, 2> XYZToCylindrical(double x, double y) {
    const double R = std::sqrt(x * x + y * y);
    if (R == 0) return {0, 0};
    if (x == 0) return {R, y > 0 ? 90.0 : 270.0};
    const double g = std::atan(y / x) * DegreesPerRadian;
    if (x < 0) return {R, g + 180};
    return {R, g >= 0 ? g : g + 360};
}

QString CoordinateText(double v) {
    return num::FormatFixedComma(v, 4, 14);
}

namespace {

// The field names of the two systems, as the window's labels show them.
constexpr const char* XyzFields[3] = {"X", "Y", "Z"};
constexpr const char* CylinderFields[3] = {"R", "Alpha", "Z"};

QString OutOfRangeText(const ModelStore& s, const char* field, const QString& typed) {
    return Tr(s, "Współrzędna %1 = %2 leży poza zakresem ±1e18: punktu nie dodano.",
              "The coordinate %1 = %2 is out of the range ±1e18: the point was not added.")
        .arg(QString::fromLatin1(field), typed.trimmed());
}

// The first field that holds a number beyond the coordinate range the
// model file keeps (the same bound as the batch import); -1 none. Every
// such field is marked in bad. Fields that hold no number are left to the
// conversion message.
int OutOfRangeField(const std::array<QString, 3>& fields, std::array<bool, 3>& bad) {
    int first = -1;
    for (size_t k = 0; k < 3; ++k) {
        const auto n = num::ParseComma(fields[k]);
        if (!n || !std::isfinite(*n) || std::fabs(*n) <= MaxModelCoordinate) continue;
        bad[k] = true;
        if (first < 0) first = int(k);
    }
    return first;
}

// The three fields as numbers; bad marks those that are none.
std::optional<std::array<double, 3>> ReadFields(const std::array<QString, 3>& fields, std::array<bool, 3>& bad) {
    std::array<double, 3> v{};
    bool ok = true;
    for (size_t k = 0; k < 3; ++k) {
        const auto n = num::ParseComma(fields[k]);
        bad[k] = !n || !std::isfinite(*n);
        if (bad[k])
            ok = false;
        else
            v[k] = *n;
    }
    if (!ok) return std::nullopt;
    return v;
}

QString MergeText(const ModelStore& s, int line) {
    return s.Language == 1 ? QStringLiteral("Point is located on line no. %1. Merge them?").arg(line)
                           : QStringLiteral("Punkt leży na linii nr %1. Czy scalić punkt z linią?").arg(line);
}

// The straight two-point line j with its end points, when it is one.
bool StraightTwoPointLine(const ModelStore& s, int j, TPoint3D& A, TPoint3D& B) {
    const ModelObject& o = std::as_const(s).Obj(j);
    if (o.Kind != KindLine || o.Len(2) != 1 || o.Len(1) != 2) return false;
    const int a = o.Ref(1, 1), b = o.Ref(1, 2);
    if (a < 1 || a > s.Header.N || b < 1 || b > s.Header.N) return false;
    A = std::as_const(s).Obj(a).Point;
    B = std::as_const(s).Obj(b).Point;
    return true;
}

} // namespace

std::optional<std::array<QString, 3>> ConvertCoordinates(const std::array<QString, 3>& fields, bool toCylindrical) {
    std::array<bool, 3> bad{};
    const auto v = ReadFields(fields, bad);
    if (!v) return std::nullopt;
    const auto [a, b, z] = *v;
    if (toCylindrical) {
        const auto [R, angle] = XYZToCylindrical(a, b);
        return std::array<QString, 3>{CoordinateText(R), CoordinateText(angle), CoordinateText(z)};
    }
    return std::array<QString, 3>{CoordinateText(a * std::cos(b / DegreesPerRadian)),
                                  CoordinateText(a * std::sin(b / DegreesPerRadian)), CoordinateText(z)};
}

PointResult DodajWezly(ModelStore& store, PointEntryUses nb, const PointRequest& request) {
    PointResult r;
    // A coordinate the model file could not keep is refused before the
    // group is made: the model stays exactly as it was.
    if (const int k = OutOfRangeField(request.Fields, r.BadFields); k >= 0) {
        r.Outcome = PointOutcome::OutOfRange;
        const char* field = (request.Cylindrical ? CylinderFields : XyzFields)[k];
        ShowEntryMessage(store, nb, MessageKind::Error,
                         OutOfRangeText(store, field, request.Fields[size_t(k)]));
        nb.Get<ModelViewControls>().Repaint();
        return r;
    }
    EntryCommand command(store, nb);
    const int type = ElementTypeByName(request.ElementType);
    const auto group = GroupForAdd(store, nb, request.Group);
    if (!group) {
        r.Outcome = PointOutcome::GroupRefused;
        return r;
    }
    r.Group = *group;

    auto finish = [&] {
        if (request.FitView)
            nb.Get<ModelViewControls>().FitAndRepaint();
        else
            nb.Get<ModelViewControls>().Repaint();
        command.Finish();
        return r;
    };

    const auto v = ReadFields(request.Fields, r.BadFields);
    if (!v) {
        r.Outcome = PointOutcome::BadNumber;
        ShowEntryError(store, nb, entry_text::PointConversion);
        return finish();
    }
    const TPoint3D p = request.Cylindrical ? CylindricalToXYZ((*v)[0], (*v)[1], (*v)[2])
                                           : TPoint3D(float((*v)[0]), float((*v)[1]), float((*v)[2]));
    // The add reaches only what lies within the merge precision of the point:
    // the points and lines there are gathered once and searched alone.
    NearbyObjects near(store, p, p);
    if (near.PointAt(store, p) != 0) {
        r.Outcome = PointOutcome::Exists;
        ShowEntryMessage(store, nb, MessageKind::Information, Tr(store, entry_text::PointExists));
        return finish();
    }

    const int N = store.AddObject(KindPoint);
    ModelObject& o = store.Obj(N);
    o.Ref(1, 1) = N;
    o.Len(1) = 1;
    o.Groups = SetofByte{0};
    o.Groups.Include(r.Group);
    o.ElementType = uint8_t(type);
    o.Section = o.Material = 0;
    o.Point = p;
    IfMinMaxData(store, p);
    r.Point = N;

    // A point lying inside a straight line may become a node of it: the line
    // is divided there (it stays one object of two parts).
    const float t = store.Settings.MergePrecision;
    OfferMemory memory = 0;
    for (int j : near.Lines(store, N + 1)) {
        TPoint3D A, B;
        if (!StraightTwoPointLine(store, j, A, B)) continue;
        const float L = OdlRec(A, B);
        float x, y, z, off;
        const float d = Rzut_Punktu_na_Prosta(store.Settings, A, B, p, x, y, z, off);
        if (!(d <= t && L > 0 && off > 0 && off < L)) continue;
        const OfferAnswer answer = AskOffer(store, nb, MergeText(store, j), memory);
        if (answer == OfferAnswer::Cancel) {
            command.RollBack();
            nb.Get<ModelViewControls>().Repaint();
            r.Outcome = PointOutcome::Cancelled;
            r.Point = 0;
            return r;
        }
        if (answer == OfferAnswer::Refuse) continue;
        SplitOptions split;
        split.Remesh = false;
        split.Lookup = &near;
        if (DzielLinie(store, nb, j, double(off) / L, true, split)) {
            r.MergedLine = j;
            nb.Get<MeshServices>().GenerujSiatke(store);
            nb.Get<SolidViewServices>().UstawKolejnoscElementow(store);
        }
        break;
    }
    return finish();
}

} // namespace kelta
