/*
 * Holds the window's captions and two messages in Polish and English, which the window looks up by
 * control name or language number.
 */
#include "register/ui/units_window_texts.h"

namespace kelta {

namespace {
// Each first field must equal an objectName set in the window's constructor, or the caption is not
// applied. The resolution caption is absent because it contains the length unit and is built
// elsewhere.
const UnitsText kTexts[] = {
    {"", "Jednostki miary", "Measurement units"},
    {"LabelForce", "Jednostka siły", "Unit of force"},
    {"LabelLength", "Jednostka długości", "Unit of length"},
    {"LabelTime", "Jednostka czasu", "Unit of time"},
    {"Model2D", "Model 2D", "Model 2D"},
    {"Model3D", "Model 3D", "Model 3D"},
    {"CheckBox1", "Jednostki ogólne - Metoda Przemieszczeń", "General units - Displacements Method"},
    {"LabelEdit1", "Moduły sprężystości", "Moduli of stiffness"},
    {"LabelEdit2", "Naprężenia", "Stresses"},
    {"LabelEdit3", "Przekroje", "Cross sections"},
    {"LabelEdit4", "Momenty bezwładności", "Moments of inertia"},
    {"LabelEdit5", "Ciśnienie", "Pressure"},
    {"LabelEdit6", "Prędkość", "Velocity"},
    {"LabelEdit7", "Przyspieszenie", "Acceleration"},
    {"LabelEdit9", "Masa", "Mass"},
    {"LabelEdit10", "Gęstość masy", "Mass density"},
    {"LabelEdit11", "Temperatura", "Temperature"},
    {"OKBtn", "OK", "OK"},
    {"CancelBtn", "&Anuluj", "&Cancel"},
};
} // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const UnitsText> UnitsWindowTexts() {
    return kTexts;
}

// Language 1 is English and any other number gives Polish. The text is UTF-8, so callers convert
// it with fromUtf8.
const char* UnitsNotConvertedText(int language) {
    return language == 1 ? "WARNING!!!  Previously entered data will not be changed."
                         : "UWAGA!!!  Wcześniej wprowadzone dane nie zostaną zmienione.";
}

const char* UnitsRegisterFullText(int language) {
    return language == 1 ? "The register is full: the general units need four free entries."
                         : "Rejestr jest pełny: jednostki ogólne wymagają czterech wolnych wpisów.";
}

} // namespace kelta
