/*
 * Searches a meshed 2D model for two things that do not fit it: a nodal force in a direction the
 * model holds, and a structural node outside the model's plane. FindPlaneModelLeak runs the two
 * searches one after the other on one PlaneModelLeak record, in which a number left at zero means
 * nothing was found. PlaneModelQuestion then turns that record into a Polish or English question.
 * Both searches read nodal loads, coordinates and elements, so the mesh and its load schemes must
 * be in the store beforehand.
 */
#include "analysis/plane_model_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "core/element_types.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/numbers.h"
#include "mesh/nodal_entries.h"
#include "register/register_kinds.h"

namespace kelta {

namespace {

constexpr int LoadGroup = 3;
// The directions a 2D model holds: Z, about X, about Y.
constexpr int FirstHeld = 3, LastHeld = 5;

// Load kinds whose schemes carry forces: point forces, pressures,
// trapezoids, gravity. Schemes of temperatures (3.5), kinematic loads (3.6)
// and masses (3.8) hold other values in their nodal slots.
bool ForceKind(int kind) {
    return kind >= 1 && kind <= 4;
}
bool OtherValuesKind(int kind) {
    return kind == 5 || kind == 6 || kind == 8;
}

// The schemes 1..count that only force kinds claim.
std::vector<char> ForceSchemes(const ModelStore& s, int count) {
    // Indexed by the scheme number itself, so slot 0 stays unused and the size is count + 1.
    std::vector<char> force(size_t(count) + 1, 0), other(size_t(count) + 1, 0);
    for (int n = 1; n <= std::min(s.Register.Count, RegisterSize); ++n) {
        const RegisterEntry& e = s.Register.Entry(n);
        const auto scheme = e.Group == LoadGroup ? SchemeNumber(e) : std::nullopt;
        if (!scheme || *scheme > count) continue;
        if (ForceKind(e.Kind)) force[size_t(*scheme)] = 1;
        if (OtherValuesKind(e.Kind)) other[size_t(*scheme)] = 1;
    }
    // A scheme claimed by both sorts of kinds is dropped: its nodal slots may hold a temperature
    // or a mass, which would be taken for a force.
    for (size_t k = 0; k < force.size(); ++k)
        force[k] = force[k] && !other[k];
    return force;
}

// The node positions of element e that carry the structure: its corners
// and higher-order nodes, without the orientation node of a bar.
template <typename F> void ForEachStructuralNode(const MeshRecord& r, F&& f) {
    // The type is tested before the table row is looked up, so an element with an unknown type
    // visits no nodes.
    if (!IsElementType(r.Type)) return;
    const ElementTypeRow& row = ElementType(r.Type);
    const int all = ElementNodeCount(r.Type, std::max<int>(1, r.Order));
    for (int k = 0; k < std::min<int>(all, MeshNodesPerElement); ++k) {
        // Skips the places between the corners and the end of the basic list. With 2 corners and a
        // list length of 3, k = 2 is left out and the higher-order nodes go on from k = 3.
        if (k >= row.Corners && k < row.ListLength) continue;
        f(r.Nodes[size_t(k)]);
    }
}

// Elements that carry the structure: not the support springs, nor the
// empty type.
bool StructuralElement(const MeshRecord& r) {
    return IsElementType(r.Type) && r.Type != BoundarySpringType && r.Type != EmptyElementType;
}

// The cell of load entry e that holds its direction keyword.
const QString& DirectionCell(const RegisterEntry& e) {
    return e.Cells[size_t(e.Kind == 3 ? 6 : 3)];
}

// The first object (of those given, in their order) that carries a force
// load of the scheme: one whose direction keyword names the direction when
// there is such, else any; with its entry.
std::pair<int, int> CarrierOf(const ModelStore& s, const std::vector<int>& objects, int scheme,
                              int direction) {
    std::pair<int, int> any{0, 0};
    const int count = std::min(s.Register.Count, RegisterSize);
    for (int o : objects) {
        const ModelObject& obj = s.Obj(o);
        if (obj.Kind == KindDeleted) continue;
        for (int n = 1; n <= count; ++n) {
            // The object's set counts entries from 0, the register from 1.
            if (!obj.Registers.Contains(n - 1)) continue;
            const RegisterEntry& e = s.Register.Entry(n);
            // An entry without a scheme number compares unequal to every scheme, so it is passed
            // over here too.
            if (e.Group != LoadGroup || !ForceKind(e.Kind) || SchemeNumber(e) != scheme) continue;
            // Bit direction - 1 of the keyword stands for the direction: along Z (3) tests bit 2,
            // about X (4) bit 3. A match ends the search at once, while the first other carrier is
            // kept as the fallback; {0, 0} means none was found.
            if ((LoadDirectionKeyword(DirectionCell(e)) >> (direction - 1)) & 1) return {o, n};
            if (!any.first) any = {o, n};
        }
    }
    return any;
}

// The objects whose elements use node n, in object order.
std::vector<int> ObjectsAtNode(const ModelStore& s, int n) {
    std::vector<int> objects;
    for (int e = 1; e <= s.Counters.NE; ++e) {
        const MeshRecord& r = s.Mesh(e);
        if (!StructuralElement(r)) continue;
        // The source object may carry a minus sign; its absolute value is the object's number.
        const int o = std::abs(r.SourceObject);
        if (o < 1 || o > s.Header.N) continue;
        ForEachStructuralNode(r, [&](int32_t node) {
            if (node == n) objects.push_back(o);
        });
    }
    std::sort(objects.begin(), objects.end());
    // An object is pushed once for each of its elements at the node, so the sorted list is thinned
    // to one mention each.
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
    return objects;
}

// Records the first load in a held direction: lowest scheme, then lowest node, then Z before the
// turns. Then it looks for the register entry and object behind it, which may both stay 0 though
// the load itself was found.
void FindLoad(const ModelStore& s, PlaneModelLeak& leak) {
    const int schemes = std::min(s.Counters.NLS, MaxSchemeNumber);
    if (schemes < 1) return;
    const std::vector<char> force = ForceSchemes(s, schemes);
    const int nodes = s.Counters.NN;
    float largest = 0;
    for (int n = 1; n <= nodes; ++n)
        for (float v : s.Mesh(n).SchemeLoads)
            if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
    if (largest <= 0) return;
    // Smaller values count as rounding left over from spreading the loads: with a largest value of
    // 1000, anything up to 0.001 is ignored.
    const float noise = largest * 1e-6f;
    for (int scheme = 1; scheme <= schemes && !leak.Scheme; ++scheme) {
        if (!force[size_t(scheme)]) continue;
        for (int n = 1; n <= nodes && !leak.Scheme; ++n) {
            const SchemeLoadStore& loads = s.Mesh(n).SchemeLoads;
            for (int d = FirstHeld; d <= LastHeld; ++d) {
                // Six values per scheme, one after another: scheme 2 along Z gives 1 * 6 + 2 = 8.
                // A node whose list ends before k has no load there, and the negated comparison
                // also skips a NaN.
                const size_t k = size_t(scheme - 1) * 6 + size_t(d - 1);
                if (k >= loads.size() || !(std::fabs(loads[k]) > noise)) continue;
                leak.Scheme = scheme;
                leak.Direction = d;
                leak.LoadNode = n;
                break;
            }
        }
    }
    if (!leak.Scheme) return;
    // The carrier: an object meshed at the node, else any object (a load
    // may reach the node from an object without elements of its own).
    auto [object, entry] = CarrierOf(s, ObjectsAtNode(s, leak.LoadNode), leak.Scheme, leak.Direction);
    if (!object) {
        std::vector<int> all(size_t(std::max(0, s.Header.N)));
        for (size_t k = 0; k < all.size(); ++k)
            all[k] = int(k) + 1;
        std::tie(object, entry) = CarrierOf(s, all, leak.Scheme, leak.Direction);
    }
    leak.LoadObject = object;
    leak.Entry = entry;
}

// The plane is the Z of the first structural node met, not Z = 0, so a flat model at Z = 5 passes.
// With a merge precision of 0.01 and the plane at 2, a node at 2.005 passes and one at 2.02 is
// recorded.
void FindOffPlane(const ModelStore& s, PlaneModelLeak& leak) {
    const float tolerance = s.Settings.MergePrecision;
    bool planeSet = false;
    for (int e = 1; e <= s.Counters.NE && !leak.OffNode; ++e) {
        const MeshRecord& r = s.Mesh(e);
        if (!StructuralElement(r)) continue;
        ForEachStructuralNode(r, [&](int32_t n) {
            // Returning leaves just this one node, so the rest of the element is still visited;
            // testing OffNode keeps the first finding from being overwritten. The range test keeps
            // node numbers outside the mesh from being looked up.
            if (leak.OffNode || n < 1 || n > s.Counters.NN) return;
            const float z = s.Mesh(n).Coordinates.Z;
            if (!planeSet) {
                leak.PlaneZ = z;
                planeSet = true;
            } else if (std::fabs(double(z) - leak.PlaneZ) > tolerance) {
                leak.OffNode = n;
                leak.OffObject = std::abs(r.SourceObject);
                leak.Z = z;
            }
        });
    }
}

QString DirectionName(int direction, bool polish) {
    switch (direction) {
    case 3:
        return polish ? QStringLiteral("wzdłuż osi Z") : QStringLiteral("along Z");
    case 4:
        return polish ? QStringLiteral("wokół osi X") : QStringLiteral("about X");
    default:
        return polish ? QStringLiteral("wokół osi Y") : QStringLiteral("about Y");
    }
}

} // namespace

// A model already set to 3D gives an empty record without a search.
PlaneModelLeak FindPlaneModelLeak(const ModelStore& store) {
    PlaneModelLeak leak;
    if (store.Units.Model3D != 0) return leak;
    FindLoad(store, leak);
    FindOffPlane(store, leak);
    return leak;
}

// Expects a record found on the same store, since the entry number is looked up again here. Lines
// are parted by a carriage return alone.
QString PlaneModelQuestion(const ModelStore& s, const PlaneModelLeak& leak) {
    const bool polish = s.Language != 1;
    const QChar cr(u'\r');
    QString text = polish
                       ? QStringLiteral("Model jest płaski (Model 2D): w każdym węźle zablokowane są "
                                        "przesunięcie wzdłuż osi Z i obroty wokół osi X i Y.")
                       : QStringLiteral("The model is plane (Model 2D): the movement along Z and the turns "
                                        "about X and Y are held at every node.");
    if (leak.Scheme) {
        text += cr;
        QString what;
        if (leak.Entry) {
            const RegisterEntry& e = s.Register.Entry(leak.Entry);
            what = (polish ? QStringLiteral("Obciążenie „%1” (%2) schematu %3")
                           : QStringLiteral("The load \"%1\" (%2) of scheme %3"))
                       .arg(e.Cells[0], RegisterKindCaption(e.Group, e.Kind, s.Language))
                       .arg(leak.Scheme);
            if (leak.LoadObject)
                what += (polish ? QStringLiteral(" na obiekcie nr %1") : QStringLiteral(" on object no. %1"))
                            .arg(leak.LoadObject);
        } else {
            what = (polish ? QStringLiteral("Obciążenie schematu %1") : QStringLiteral("A load of scheme %1"))
                       .arg(leak.Scheme);
        }
        // The direction is filled into the ending before the two are joined, so a percent sign in
        // the load's name cannot take its place.
        text += what + (polish ? QStringLiteral(" działa %1 i zostanie przejęte przez te więzy.")
                               : QStringLiteral(" acts %1 and goes into these holds."))
                           .arg(DirectionName(leak.Direction, polish));
    }
    if (leak.OffNode) {
        text += cr;
        text +=
            (polish ? QStringLiteral("Obiekt nr %1 wychodzi z płaszczyzny modelu: sięga Z = %2, a "
                                     "płaszczyzna leży na Z = %3.")
                    : QStringLiteral("Object no. %1 leaves the model's plane: it reaches Z = %2, the plane "
                                     "lies at Z = %3."))
                .arg(leak.OffObject)
                .arg(num::FormatGeneralComma(leak.Z, 6), num::FormatGeneralComma(leak.PlaneZ, 6));
    }
    text += cr;
    text += cr;
    text += polish
                ? QStringLiteral("[TAK] - przełącz model na Model 3D i oblicz,\r[NIE] - oblicz jako model "
                                 "płaski,\r[ANULUJ] - nie obliczaj.")
                : QStringLiteral("[YES] - switch the model to Model 3D and compute,\r[NO] - compute it as a "
                                 "plane model,\r[CANCEL] - do not compute.");
    return text;
}

} // namespace kelta
