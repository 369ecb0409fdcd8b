/*
 * Keeps the fixed data behind the ribbon's settings and hands it out through small lookup
 * functions. Two static tables describe the edit boxes and the analysis buttons; callers get a
 * view of a table or a pointer into it, so nothing is copied and the results stay valid for the
 * whole run. The remaining functions build their texts afresh on each call, as Polish and English
 * pairs. No function here changes any state: writing the values on to dialogs and windows is left
 * to the caller.
 */
#include "editor/ribbon_settings.h"

#include <algorithm>

namespace kelta {

namespace {

// The literals hold Polish letters, so they are decoded as UTF-8; a Latin-1 conversion would
// garble them. The order is Polish first, English second.
Bilingual Bi(const char* polish, const char* english) {
    return {QString::fromUtf8(polish), QString::fromUtf8(english)};
}

// Stands for "no practical limit" in the table below, so that one clamping routine can serve edits
// with and without a real bound.
constexpr float Big = 1e20f;

// Initial texts use the decimal comma. Edit1 to Edit8 have a minimum of 0, while the three angles
// accept negative values down to -Big. The order of the rows is what RibbonEdits hands out.
const RibbonEdit Edits[] = {
    {"Edit1", "0,2", 0, Big, EditMirror::MaxElementSize},
    {"Edit2", "0,00001", 0, Big, EditMirror::EigenAccuracy},
    {"Edit3", "1,0", 0, Big, EditMirror::SpectralMultiplier},
    {"Edit4", "0,001", 0, Big, EditMirror::MergePrecision},
    {"Edit5", "0,001", 0, Big, EditMirror::IntegrationStep},
    {"Edit6", "0,0", 0, Big, EditMirror::MassDamping},
    {"Edit7", "0,0", 0, Big, EditMirror::StiffnessDamping},
    {"Edit8", "0,000", 0, Big, EditMirror::StartTime},
    {"Edit9", "360", -Big, Big, EditMirror::AngleX},
    {"Edit10", "360", -Big, Big, EditMirror::AngleY},
    {"Edit11", "360", -Big, Big, EditMirror::AngleZ},
};

// Within each DialogChoice the items count from 0 and exactly one row, item 0, starts pressed. A
// new row has to keep both, or a group would start with no button or two buttons down.
const AnalysisOptionButton Buttons[] = {
    {"SpeedButton68", DialogChoice::Algorithm, 0, true},
    {"SpeedButton71", DialogChoice::Algorithm, 1, false},
    {"SpeedButton70", DialogChoice::Algorithm, 2, false},
    {"SpeedButton73", DialogChoice::IntegrationMass, 0, true},
    {"SpeedButton72", DialogChoice::IntegrationMass, 1, false},
    {"SpeedButton67", DialogChoice::EigenMass, 0, true},
    {"SpeedButton66", DialogChoice::EigenMass, 1, false},
};

} // namespace

std::span<const RibbonEdit> RibbonEdits() {
    return Edits;
}

// The match is exact and case-sensitive. An unknown name gives nullptr, so the caller must test
// the result before passing it to RibbonEditChange, which takes a reference.
const RibbonEdit* FindRibbonEdit(const QString& name) {
    for (const RibbonEdit& e : Edits)
        if (name == QLatin1String(e.Name)) return &e;
    return nullptr;
}

EditClamp RibbonEditChange(const RibbonEdit& edit, const QString& text) {
    return ClampFloatText(text, edit.Minimum, edit.Maximum);
}

MethodRow IntegrationMethod(int algorithm) {
    MethodRow r;
    // An out-of-range item is pulled to the nearest valid one: 5 becomes 2 and -3 becomes 0. The
    // result therefore names an existing algorithm, and its Algorithm field may differ from the
    // argument.
    r.Algorithm = std::clamp(algorithm, 0, 2);
    if (r.Algorithm == 2) {
        r.DampingLabel = Bi("Dekrement       Precyzja", "Decrement       Precision");
        r.ModalControlsShown = true;
        r.FirstCoefficient = QStringLiteral("0,0");
        r.SecondCoefficient = QStringLiteral("0,00001");
    } else {
        // Algorithms 0 and 1 share this row; only the number stored in Algorithm tells them apart.
        // ModalControlsShown keeps its default of false.
        r.DampingLabel = Bi("Tłumienie masa-sztywność", "Mass & stiffness damping");
        r.FirstCoefficient = QStringLiteral("0,0");
        r.SecondCoefficient = QStringLiteral("0,0");
    }
    return r;
}

std::span<const AnalysisOptionButton> AnalysisOptionButtons() {
    return Buttons;
}

std::array<Bilingual, 4> QuickSupportHints() {
    return {Bi("Możesz dodać podpory/obciążenia/przeguby klikając ikonkę w otworzonym oknie.",
               "You can add supports/loads/hinges by clicking its icon in opened window."),
            Bi("Jeżeli chcesz obrócić podporę/obciążenie/przegub o 90 stopni to kliknij ikonkę powtórnie.",
               "If you can rotate the support/load/hinge about 90 degrees make click on the icon again."),
            Bi("Podporę/obciążenie/przegub możesz usunąć klikając ikonkę z krzyżykiem.",
               "The support/load/hinge you can delete by clicking on icon with crest."),
            Bi("Jeżeli chcesz zmienić obiekt kliknij go na ekranie (lub DblClick)",
               "If you want change object, click it on working area (or DblClick)")};
}

// The third pair is left empty on purpose, so the reminder stays at index 3, the last line, as in
// the other two hint sets.
std::array<Bilingual, 4> SectionLineHints() {
    return {Bi("Kliknij na dowolny punkt ekranu i przytrzymaj klawisz myszy.",
               "CLICK on any point of the screen and hold left mouse cap."),
            Bi("Przeciągnij i puść klawisz myszki w punkcie końcowym. Pojawi się wykres.",
               "Drag and drop mouse cap in final point and a graph will showing."),
            Bilingual{},
            Bi("Pamiętaj aby najpierw narysować mapę sił wewnętrznych lub przemieszczeń.",
               "Remember, first you must draw a map of internal forces or displacements.")};
}

std::array<Bilingual, 4> SchemeChartHints() {
    return {Bi("Kliknij na węzeł lub środek elementu aby uzyskać wykres.",
               "CLICK on node or centre of element if you want draw a graph."),
            Bi("Jeżeli chcesz wykres z kilku punktów to przytrzymaj SHIFT i klikaj kolejne punkty.",
               "If you want a graph from more nodes you must press SHIFT and clicking follow points."),
            Bi("Ostatni punkt kliknij bez SHIFT, a pojawi sie wykres.",
               "Last point click without SHIFT and a graph will showing."),
            Bi("Pamiętaj aby najpierw wybrać interesujący cię wykres sił wewnętrznych lub przemieszczeń.",
               "Remember, first you must make change internal forces or displacements.")};
}

Bilingual DistanceCaption() {
    return Bi("Odległość", "Distance");
}

} // namespace kelta
