#include "elements/nonlinear_model.h"

#include "base/messages.h"
#include "base/text_format.h"
#include "elements/bar_elements.h"
#include "elements/continuum.h"
#include "elements/element_table.h"
#include "elements/nonlinear_elements.h"
#include "elements/plastic_bars.h"
#include "materials/continuum_plasticity.h"

#include <cmath>
#include <map>

namespace modul {

namespace {

std::string Num(int v) {
    return std::to_string(v);
}

// "na 1 elemencie", "na 3 elementach".
std::string OnElements(int n) {
    return PolishCount(n, "elemencie", "elementach", "elementach");
}

// The entries an element's word names, by kind (the first of each kind).
struct Named {
    int ordinal[9] = {};
    bool Has(int kind) const { return ordinal[kind] != 0; }
};

Named NamedBy(const Model& m, int number) {
    Named n;
    const int count = static_cast<int>(m.nonlinear.size());
    for (const int o : NonlinearOrdinals(m.Elem(number))) {
        if (o == 0) continue;
        if (o > count)
            throw ModuleError(CodeInputDamaged,
                              "Element nr " + Num(number) + " wskazuje wpis nieliniowy nr " + Num(o) +
                                  ", a sekcja 10 ma ich " + Num(count),
                              "Element no. " + Num(number) + " names nonlinear entry no. " + Num(o) +
                                  ", and section 10 holds " + Num(count));
        const int kind = m.nonlinear[static_cast<size_t>(o - 1)].kind;
        if (kind < 1 || kind > 8)
            throw ModuleError(CodeInputDamaged,
                              "Wpis nieliniowy nr " + Num(o) + " ma nieznany rodzaj " + Num(kind),
                              "Nonlinear entry no. " + Num(o) + " has the unknown kind " + Num(kind));
        if (!n.ordinal[kind]) n.ordinal[kind] = o;
    }
    return n;
}

const NonlinearEntry& Entry(const Model& m, int ordinal) {
    return m.nonlinear[static_cast<size_t>(ordinal - 1)];
}

// The element and its type, as the refusals name them.
std::string ElementNamed(const Model& m, int number, bool polish) {
    return (polish ? "element nr " : "element no. ") + Num(number) + " (" +
           TypeRowOf(m.Elem(number).type)->name + ")";
}

[[noreturn]] void RefuseMaterialNonlinearity(const Model& m, int number, int entry, int kind) {
    // A characteristic is a physical entry's curve: the physical entry
    // names it in its cell 3, an element never names it itself.
    if (kind == KindCharacteristic)
        throw ModuleError(CodeAnalysisKind,
                          "Wpis nieliniowy nr " + Num(entry) + " (charakterystyka) wskazuje sam element (" +
                              ElementNamed(m, number, true) +
                              "): charakterystykę wskazuje wpis „Fizyczna” w komórce 3, a element wskazuje "
                              "ten wpis",
                          "Nonlinear entry no. " + Num(entry) +
                              " (characteristic) is named by an element itself (" +
                              ElementNamed(m, number, false) +
                              "): a \"Physical\" entry names a characteristic in its cell 3, and the element "
                              "names that entry");
    throw ModuleError(CodeAnalysisKind,
                      "Wpis nieliniowy nr " + Num(entry) + " (fizyczna), " + ElementNamed(m, number, true) +
                          ": ten typ elementu nie jest liczony z nieliniowością materiałową",
                      "Nonlinear entry no. " + Num(entry) + " (physical), " + ElementNamed(m, number, false) +
                          ": this element type is not computed with material nonlinearity");
}

} // namespace

namespace {

// The curve of a spring entry and its continuations: Ko up to eps1, then
// k_i from eps_i to eps_(i+1); a strain of 0 ends the curve (its slope
// goes on); cell 10 names the entry that continues it (its k and eps pairs
// go on from the last strain).
SpringCurve CurveOf(const Model& m, int ordinal) {
    SpringCurve c;
    std::vector<char> seen(m.nonlinear.size() + 1, 0);
    int o = ordinal;
    bool first = true;
    while (o != 0) {
        if (seen[static_cast<size_t>(o)])
            RefuseEntry(CodeModelData, o, "kontynuacja charakterystyki tworzy pętlę",
                        "the characteristic's continuation loops");
        seen[static_cast<size_t>(o)] = 1;
        const NonlinearEntry& e = Entry(m, o);
        if (e.kind != KindSpring)
            RefuseEntry(CodeModelData, o,
                        "kontynuacja charakterystyki sprężyny nie jest charakterystyką sprężyny",
                        "the continuation of a spring characteristic is not a spring characteristic");
        if (first) c.slope.push_back(e.cell[0]);
        bool ended = false;
        for (int i = 0; i < 4 && !ended; ++i) {
            const double k = e.cell[static_cast<size_t>(1 + 2 * i)],
                         eps = e.cell[static_cast<size_t>(2 + 2 * i)];
            if (eps == 0) {
                ended = true;
                break;
            }
            if (!(eps > (c.eps.empty() ? 0.0 : c.eps.back())))
                RefuseEntry(CodeModelData, o, "odkształcenia charakterystyki nie rosną",
                            "the characteristic's strains do not increase");
            c.eps.push_back(eps);
            c.slope.push_back(k);
        }
        for (double s : c.slope)
            if (s < 0)
                RefuseEntry(CodeModelData, o, "ujemna sztywność charakterystyki",
                            "a negative stiffness in the characteristic");
        first = false;
        const int next = ContinuationOf(m, o, e.cell[9]);
        o = ended ? 0 : next;
    }
    return c;
}

// The sense of a spring from a physical entry's direction (cell 1, the
// position in the pick list "Compression", "Extension", "Symmetry"). A
// value off the list is refused as on a bar (a mistyped "Extension" must
// not make a tension-only brace carry compression), and so is a criterion
// (cell 2) off its list, though a spring does not use it.
SpringCurve::Sense SenseOf(const NonlinearEntry& e, int ordinal) {
    const double d = e.cell[0], k = e.cell[1];
    if (d != -1 && d != -2 && d != -3)
        RefuseEntry(CodeModelData, ordinal,
                    "kierunek (komórka 1 =" + CommaE(d, 12) +
                        ") nie jest żadnym z „Compression”, „Extension”, „Symmetry”",
                    "the direction (cell 1 =" + FormatE(d, 12) +
                        ") is none of \"Compression\", \"Extension\", \"Symmetry\"");
    if (!(k <= -1 && k >= -11 && k == std::floor(k)))
        RefuseEntry(CodeModelData, ordinal,
                    "kryterium (komórka 2 =" + CommaE(k, 12) + ") nie jest żadnym z listy (SigmaX … Rankine)",
                    "the criterion (cell 2 =" + FormatE(k, 12) + ") is none of the list (SigmaX … Rankine)");
    if (d == -1) return SpringCurve::CompressionOnly;
    if (d == -2) return SpringCurve::TensionOnly;
    return SpringCurve::Both;
}

std::unique_ptr<Element> Spring(const ElementContext& c, int number, const Named& n, BarKinematics kind) {
    const Model& m = c.model;
    const ElementRecord& el = m.Elem(number);
    if (el.type == BRZEG3D) {
        // The word holds the entry the support's stiffness names; the mesher
        // wrote V1 = factor × cell 2 of it, so the factor is V1 / cell 2.
        const int o = n.ordinal[KindSpring];
        SpringCurve curve = CurveOf(m, o);
        const double cell2 = Entry(m, o).cell[1];
        if (cell2 == 0) {
            if (el.value[0] != 0 || curve.slope[0] != 0)
                throw ModuleError(
                    CodeInputDamaged,
                    "Element nr " + Num(number) +
                        ": współczynnik sprężyny podporowej nie jest zapisany w danych (komórka 2 wpisu nr " +
                        Num(o) + " jest zerem)",
                    "Element no. " + Num(number) +
                        ": the support spring's factor is not in the input (cell 2 of entry no. " + Num(o) +
                        " is zero)");
            curve.scale = 0;
        } else {
            curve.scale = el.value[0] / cell2;
        }
        return MakeCurveSpring(c, number, curve, BarKinematics::Linear);
    }
    // The spring's own curve, or the one its physical entry names.
    const int named =
        n.Has(KindSpring) ? n.ordinal[KindSpring] : SpringCurveNamed(m, n.ordinal[KindPhysical]);
    SpringCurve curve = CurveOf(m, named);
    if (n.Has(KindPhysical))
        curve.sense = SenseOf(Entry(m, n.ordinal[KindPhysical]), n.ordinal[KindPhysical]);
    return MakeCurveSpring(c, number, curve, kind);
}

struct Zones {
    std::map<int, std::shared_ptr<ContactZone>> byGroup;
};

std::unique_ptr<Element> Contact(const ElementContext& c, int number, const Named& n, Zones& zones) {
    const Model& m = c.model;
    if (!n.Has(KindContact))
        throw ModuleError(CodeModelData, "Element nr " + Num(number) + " (CONTACT) nie ma wpisu „Kontakt”",
                          "Element no. " + Num(number) + " (CONTACT) has no \"Contact\" entry");
    const int o = n.ordinal[KindContact];
    const NonlinearEntry& e = Entry(m, o);
    const double g = e.cell[0];
    if (!(g >= 1 && g <= m.groupCount && g == std::floor(g)))
        throw ModuleError(
            CodeInputDamaged,
            "Wpis nieliniowy nr " + Num(o) +
                ": strefa kontaktu nie jest numerem grupy w danych (nazwę grupy zapisano jako 0); podaj w "
                "komórce 1 numer grupy",
            "Nonlinear entry no. " + Num(o) +
                ": the zone of contact is not a group number in the input (a group name is written as 0); "
                "give the group's number in cell 1");
    if (!(e.cell[1] > 0))
        RefuseEntry(CodeModelData, o, "sztywność kontaktu nie jest dodatnia",
                    "the contact stiffness is not positive");
    auto& zone = zones.byGroup[static_cast<int>(g)];
    if (!zone) zone = MakeContactZone(m, static_cast<int>(g));
    if (!ZoneHasFaces(*zone))
        throw ModuleError(CodeModelData,
                          "Element nr " + Num(number) + ": strefa kontaktu (grupa " +
                              Num(static_cast<int>(g)) + ") nie ma powierzchni",
                          "Element no. " + Num(number) + ": the zone of contact (group " +
                              Num(static_cast<int>(g)) + ") has no faces");
    // A node of the zone itself would be pushed out of its own faces.
    const int node = m.Nodes(m.Elem(number))[0];
    if (ZoneHasNode(*zone, node))
        throw ModuleError(CodeModelData,
                          "Element nr " + Num(number) + " (CONTACT): jego węzeł nr " + Num(node) +
                              " należy do jego strefy kontaktu (grupa " + Num(static_cast<int>(g)) + ")",
                          "Element no. " + Num(number) + " (CONTACT): its node no. " + Num(node) +
                              " belongs to its own zone of contact (group " + Num(static_cast<int>(g)) + ")");
    return MakeContact(c, number, zone, e.cell[1]);
}

// What an element is built from: its number, type and entries, the
// geometry and the response its entries ask for, and what the build keeps
// across elements (the contact zones, the counts of what the log names).
enum class Geometry { Small, PDelta, Large };
enum class Response { Elastic, Physical, Curve, Friction };

struct Build {
    const ElementContext& c;
    int number, type;
    const Named& n;
    Geometry geometry;
    Zones& zones;
    std::map<std::string, int>& notes;
    BarKinematics Kinematics() const {
        return KinematicsOf(geometry == Geometry::Large, geometry == Geometry::PDelta);
    }
};

using Maker = std::unique_ptr<Element> (*)(const Build&);

std::unique_ptr<Element> Linear(const Build& b) {
    return MakeLinearElement(b.c, b.number);
}

// A contact works in the nodes' current places whatever the geometry its
// entries ask for; P-Delta, which acts on bars only, is left out (the log
// counts it).
std::unique_ptr<Element> ContactNode(const Build& b) {
    if (b.geometry == Geometry::PDelta) ++b.notes["pdelta-ignored"];
    return Contact(b.c, b.number, b.n, b.zones);
}

// A spring of a curve in its geometry; a support spring (BRZEG-3D) works
// along its fixed line in small displacements (the log counts those whose
// entries ask for more).
std::unique_ptr<Element> CurveSpring(const Build& b) {
    if (b.type == BRZEG3D && b.geometry != Geometry::Small)
        ++b.notes[b.geometry == Geometry::PDelta ? "pdelta-ignored" : "support-small"];
    return Spring(b.c, b.number, b.n, b.Kinematics());
}

// FRICT with friction, in its geometry.
std::unique_ptr<Element> Friction(const Build& b) {
    return MakeFrictionBar(b.c, b.number, Entry(b.c.model, b.n.ordinal[KindFriction]).cell[0],
                           b.Kinematics());
}

// A truss, spring or beam of a physical entry, in the geometry its entries
// ask for.
std::unique_ptr<Element> PhysicalBar(const Build& b) {
    if (auto e = MakePhysicalBar(b.c, b.number, b.n.ordinal[KindPhysical], b.Kinematics())) return e;
    RefuseMaterialNonlinearity(b.c.model, b.number, b.n.ordinal[KindPhysical], KindPhysical);
}

// An elastic bar in P-Delta or large displacements: TRUS-3D, SPRING,
// BEAM-3D and FRICT (as BEAM-3D) take the geometry; a support spring has
// no P-Delta (the log counts it) and no large displacements.
std::unique_ptr<Element> ElasticBar(const Build& b) {
    if (b.type != BRZEG3D) return MakeElasticBar(b.c, b.number, b.Kinematics());
    if (b.geometry == Geometry::PDelta) {
        ++b.notes["pdelta-ignored"];
        return Linear(b);
    }
    return nullptr;
}

// P-Delta acts on bars only: any other element is linear (the log counts
// them).
std::unique_ptr<Element> PDeltaIgnored(const Build& b) {
    ++b.notes["pdelta-ignored"];
    return Linear(b);
}

// The 6-node shell triangle has no sound large-displacement form: its
// corotated core fell short of the turn an end moment gives a strip (9 %
// at 0.25 rad on two cells, 40 % at 1 rad, where the 8-node quadrilateral
// is exact) and its iterations stalled under small loads. It is refused,
// naming the element and the combination.
void RefuseLargeQuadraticTriangleShell(const Build& b) {
    if (b.type != TRSHELL || b.c.model.Elem(b.number).Order() != 2) return;
    throw ModuleError(
        CodeElementType,
        "Element nr " + Num(b.number) +
            " (TR-SHELL rzędu 2): duże przemieszczenia sześciowęzłowego trójkąta powłokowego nie są "
            "liczone; użyj TR-SHELL rzędu 1 albo QU-SHELL",
        "Element no. " + Num(b.number) +
            " (TR-SHELL of order 2): large displacements of the 6-node shell triangle are not "
            "computed; use TR-SHELL of order 1 or QU-SHELL");
}

// A plastic shell, plane element or solid: its layers inside the
// corotational shell, its points inside the total Lagrangian element in
// large displacements; P-Delta acts on bars only (the log counts it).
std::unique_ptr<Element> PlasticSurfaceOrSolid(const Build& b) {
    const int physical = b.n.ordinal[KindPhysical];
    const bool large = b.geometry == Geometry::Large;
    if (!ShellType(b.type) && !PlasticContinuumType(b.type))
        RefuseMaterialNonlinearity(b.c.model, b.number, physical, KindPhysical);
    if (b.geometry == Geometry::PDelta) ++b.notes["pdelta-ignored"];
    if (large) RefuseLargeQuadraticTriangleShell(b);
    const PhysicalLaw law =
        PhysicalLawOf(b.c.model, physical, continuum::IsotropicMaterial(b.c, b.number).E());
    if (ShellType(b.type))
        return large ? MakeCorotationalShell(b.c, b.number, MakeLayeredCore(b.c, b.number, law))
                     : MakeLayeredShell(b.c, b.number, law);
    return large ? MakeTotalLagrangian(b.c, b.number, &law) : MakePlasticContinuum(b.c, b.number, law);
}

// Plane elements, solids and shells in large displacements.
std::unique_ptr<Element> LargeSurfaceOrSolid(const Build& b) {
    if (TotalLagrangianType(b.type)) return MakeTotalLagrangian(b.c, b.number);
    if (!ShellType(b.type)) return nullptr;
    RefuseLargeQuadraticTriangleShell(b);
    return MakeCorotationalShell(b.c, b.number);
}

// The choice of an element's formulation: by the family of its type (the
// element table's) and what its entries ask for. A maker may return
// nothing for a type of its family it does not compute; the element is
// then refused.
struct Choice {
    ElementFamily family;
    Geometry geometry;
    Response response;
    Maker make;
};

constexpr Choice Choices[] = {
    // A contact node.
    {FamilyNode, Geometry::Small, Response::Elastic, ContactNode},
    {FamilyNode, Geometry::PDelta, Response::Elastic, ContactNode},
    {FamilyNode, Geometry::Large, Response::Elastic, ContactNode},
    // Bars: geometry × section or material.
    {FamilyBar, Geometry::Small, Response::Elastic, Linear},
    {FamilyBar, Geometry::PDelta, Response::Elastic, ElasticBar},
    {FamilyBar, Geometry::Large, Response::Elastic, ElasticBar},
    {FamilyBar, Geometry::Small, Response::Physical, PhysicalBar},
    {FamilyBar, Geometry::PDelta, Response::Physical, PhysicalBar},
    {FamilyBar, Geometry::Large, Response::Physical, PhysicalBar},
    {FamilyBar, Geometry::Small, Response::Curve, CurveSpring},
    {FamilyBar, Geometry::PDelta, Response::Curve, CurveSpring},
    {FamilyBar, Geometry::Large, Response::Curve, CurveSpring},
    {FamilyBar, Geometry::Small, Response::Friction, Friction},
    {FamilyBar, Geometry::PDelta, Response::Friction, Friction},
    {FamilyBar, Geometry::Large, Response::Friction, Friction},
    // Plane elements and shells.
    {FamilySurface, Geometry::Small, Response::Elastic, Linear},
    {FamilySurface, Geometry::PDelta, Response::Elastic, PDeltaIgnored},
    {FamilySurface, Geometry::Large, Response::Elastic, LargeSurfaceOrSolid},
    {FamilySurface, Geometry::Small, Response::Physical, PlasticSurfaceOrSolid},
    {FamilySurface, Geometry::PDelta, Response::Physical, PlasticSurfaceOrSolid},
    {FamilySurface, Geometry::Large, Response::Physical, PlasticSurfaceOrSolid},
    // Solids.
    {FamilySolid, Geometry::Small, Response::Elastic, Linear},
    {FamilySolid, Geometry::PDelta, Response::Elastic, PDeltaIgnored},
    {FamilySolid, Geometry::Large, Response::Elastic, LargeSurfaceOrSolid},
    {FamilySolid, Geometry::Small, Response::Physical, PlasticSurfaceOrSolid},
    {FamilySolid, Geometry::PDelta, Response::Physical, PlasticSurfaceOrSolid},
    {FamilySolid, Geometry::Large, Response::Physical, PlasticSurfaceOrSolid},
    // The empty type "----".
    {FamilyEmpty, Geometry::Small, Response::Elastic, Linear},
    {FamilyEmpty, Geometry::PDelta, Response::Elastic, PDeltaIgnored},
    {FamilyEmpty, Geometry::Large, Response::Elastic, Linear},
};

std::unique_ptr<Element> Make(const ElementContext& c, int number, Zones& zones,
                              std::map<std::string, int>& notes) {
    const Model& m = c.model;
    const int type = m.Elem(number).type;
    const ElementFamily family = FamilyOf(type);
    const Named n = NamedBy(m, number);
    // What the entries ask for: a spring's characteristic (its own, or the
    // one its physical entry names), a physical law, friction on a FRICT.
    const bool spring = family == FamilyBar && !OrientedBar(type);
    Response response = Response::Elastic;
    if (spring &&
        (n.Has(KindSpring) || (n.Has(KindPhysical) && SpringCurveNamed(m, n.ordinal[KindPhysical]))))
        response = Response::Curve;
    else if (n.Has(KindPhysical))
        response = Response::Physical;
    else if (type == FRICT && n.Has(KindFriction))
        response = Response::Friction;
    const Geometry geometry = n.Has(KindGeometric) || n.Has(KindFreeMotion)
                                  ? Geometry::Large
                                  : (n.Has(KindPDelta) ? Geometry::PDelta : Geometry::Small);
    // A characteristic names itself to a spring through its physical entry,
    // never to an element directly; a bar's physical entry is its law.
    const bool physicalBar = response == Response::Physical && family == FamilyBar;
    if (n.Has(KindCharacteristic) && !physicalBar)
        RefuseMaterialNonlinearity(m, number, n.ordinal[KindCharacteristic], KindCharacteristic);
    if (!physicalBar && n.Has(KindFriction) && Entry(m, n.ordinal[KindFriction]).cell[0] < 0)
        RefuseEntry(CodeModelData, n.ordinal[KindFriction], "Vgr jest ujemne", "Vgr is negative");
    // Entries that act on other types only are left out (the log counts
    // them): friction acts on FRICT, a spring's curve on SPRING and
    // BRZEG-3D, contact on CONTACT.
    if (n.Has(KindFriction) && response != Response::Friction) ++notes["friction-left-out"];
    if (n.Has(KindSpring) && response != Response::Curve) ++notes["curve-left-out"];
    if (n.Has(KindContact) && type != CONTACT) ++notes["contact-left-out"];
    const Build build{c, number, type, n, geometry, zones, notes};
    for (const Choice& choice : Choices)
        if (choice.family == family && choice.geometry == geometry && choice.response == response)
            if (auto e = choice.make(build)) return e;
    if (response == Response::Physical)
        RefuseMaterialNonlinearity(m, number, n.ordinal[KindPhysical], KindPhysical);
    throw ModuleError(CodeElementType,
                      "Element nr " + Num(number) + " (" + TypeRowOf(type)->name +
                          "): duże przemieszczenia tego typu nie są liczone",
                      "Element no. " + Num(number) + " (" + TypeRowOf(type)->name +
                          "): large displacements of this type are not computed");
}

} // namespace

std::vector<std::unique_ptr<Element>> BuildNonlinearElements(const ElementContext& c, const Log& log) {
    const Model& m = c.model;
    std::vector<std::unique_ptr<Element>> list;
    list.reserve(static_cast<size_t>(m.elementCount));
    Zones zones;
    std::map<std::string, int> notes;
    for (int e = 1; e <= m.elementCount; ++e)
        list.push_back(Make(c, e, zones, notes));
    if (notes.count("pdelta-ignored"))
        log.Line("P-Delta działa tylko na pręty: pominięto go na " + OnElements(notes["pdelta-ignored"]),
                 "P-Delta acts on bars only: it was left out on " + Num(notes["pdelta-ignored"]) +
                     " elements");
    if (notes.count("support-small"))
        log.Line("Sprężyny podporowe BRZEG-3D z charakterystyką są liczone w małych przemieszczeniach (" +
                     Num(notes["support-small"]) + ")",
                 "BRZEG-3D support springs of a characteristic are computed in small displacements (" +
                     Num(notes["support-small"]) + ")");
    if (notes.count("friction-left-out"))
        log.Line("Tarcie działa tylko na elementy FRICT: pominięto je na " +
                     OnElements(notes["friction-left-out"]),
                 "Friction acts on FRICT elements only: it was left out on " +
                     Num(notes["friction-left-out"]) + " elements");
    if (notes.count("curve-left-out"))
        log.Line("Sprężystość sprężyny działa tylko na elementy SPRING i BRZEG-3D: pominięto ją na " +
                     OnElements(notes["curve-left-out"]),
                 "A spring stiffness acts on SPRING and BRZEG-3D elements only: it was left out on " +
                     Num(notes["curve-left-out"]) + " elements");
    if (notes.count("contact-left-out"))
        log.Line("Kontakt działa tylko na elementy CONTACT: pominięto go na " +
                     OnElements(notes["contact-left-out"]),
                 "Contact acts on CONTACT elements only: it was left out on " +
                     Num(notes["contact-left-out"]) + " elements");
    return list;
}

void LogLinearStandIns(const Model& m, const Log& log) {
    int contact = 0, frict = 0;
    std::string first[2];
    for (int e = 1; e <= m.elementCount; ++e) {
        const int t = m.Elem(e).type;
        int* count = t == CONTACT ? &contact : (t == FRICT ? &frict : nullptr);
        if (!count) continue;
        std::string& list = first[t == CONTACT ? 0 : 1];
        if (++*count <= 10) list += (list.empty() ? "" : ", ") + Num(e);
    }
    if (contact)
        log.Line("Elementy CONTACT (" + Num(contact) + ": " + first[0] + ") są w analizie liniowej bierne",
                 "CONTACT elements (" + Num(contact) + ": " + first[0] + ") are inert in a linear analysis");
    if (frict)
        log.Line("Elementy FRICT (" + Num(frict) + ": " + first[1] +
                     ") są w analizie liniowej liczone jako BEAM-3D",
                 "FRICT elements (" + Num(frict) + ": " + first[1] +
                     ") are computed as BEAM-3D in a linear analysis");
}

} // namespace modul
