#include "core/ui/options_dialog_texts.h"

namespace kelta {

namespace {
const OptionsText kTexts[] = {
    {"", "KELTA - opcje...", "KELTA - options..."},
    {"OKBtn", "OK", "OK"},
    {"HelpBtn", "&Pomoc", "&Help"},
    {"page:0", "Model", "Model"},
    {"page:1", "Grafika", "Graphics"},
    {"page:2", "Widok", "View"},
    {"page:3", "Rozwiązywacz", "Solver"},
    {"page:4", "Nieliniowość", "Nonlinearity"},
    // Model page.
    {"Label4", "Dokładność scalania", "Accuracy of merging"},
    {"Label1", "Max. rozmiar elementu", "Max. element size"},
    {"Button3", "Rebuild ALL", "Rebuild ALL"},
    {"Label2", "Podaj jako zero wyników", "As zero in the results"},
    {"CheckBox2", "Dołącz parametry obiektu", "Append parameters"},
    {"CheckBox4", "Dołącz obciążenia", "Append loads"},
    {"CheckBox5", "Dołącz warunki brzegowe", "Append boundary cond."},
    {"CheckBox1", "Zachowaj przynależność grupową", "Keep groups"},
    {"CheckBox3", "Scal obiekty jeśli się pokrywają", "Merge objects if overlapped"},
    {"CheckBox7", "Modyfikuj siatkę dyskretyzacji", "Modify the mesh"},
    // Graphics page.
    {"CheckBox77", "Wykres wielokrotny", "Multigraph"},
    {"WartosciObciazen1", "Podawaj wartości obciążeń", "View of loads value"},
    {"WartosciWB", "Podawaj stopnie swobody warunków brzegowych", "View of supports degrees of freedom"},
    {"PrzemEl1", "Przemieszczenia elementowe", "Element's displacements"},
    {"slad", "Ślad", "Trace"},
    {"CheckBox8", "Siatka na mapach", "Mesh on maps"},
    {"CheckBox9", "Wspólna skala", "Common scale"},
    {"CheckBox11", "Grawitacja dla całej konstrukcji", "Gravity for the whole structure"},
    {"CheckBox12", "Ogranicz skalę rysowania obciążeń", "Limit the drawing scale of loads"},
    {"Label5", "Precyzja liczb", "Digits precision"},
    {"Label6", "Siły wewnętrzne w węźle (0 - w środku elementu)",
     "Internal forces in node (0 - center of element)"},
    // View page.
    {"Label7", "Powtórz         razy animację z opóźnieniem         ms",
     "Repeat             times with delay                 ms"},
    {"Label8", "Obrót o kąt            stopni", "Angle rotation         degrees"},
    {"CheckBox10", "Animacja \"idź i wróć\"", "Animation \"go and back\""},
    {"RadioGroup8", "Pokaż naprężenia na powierzchni", "Show stresses on surface"},
    {"RadioGroup8:0", "Środkowej", "Middle"},
    {"RadioGroup8:1", "Dolnej", "Bottom"},
    {"RadioGroup8:2", "Górnej", "Top"},
    // Solver page.
    {"RadioGroup1", "Rozwiązanie", "Solving"},
    {"RadioGroup1:0", "Dokładne", "Precise"},
    {"RadioGroup1:1", "Iteracyjne", "Iteration"},
    {"RadioGroup3", "Metodą", "Method"},
    {"RadioGroup3:0", "Cholesky'ego LLT", "Cholesky LLT"},
    {"RadioGroup3:1", "Blokową", "Block"},
    {"RadioGroup2", "Metodą", "Method"},
    {"RadioGroup2:0", "Gradientów sprzężonych", "Conjugate gradient"},
    {"RadioGroup2:1", "Minimalnych residuów", "Minimal residuum"},
    {"Label3", "Liczba iteracji", "No. of iteration"},
    {"LabeledEdit2Label", "Norma błędu", "Stop norm"},
    {"RadioGroup4", "Buduj macierz", "Make matrix"},
    {"RadioGroup4:0", "Tak", "Yes"},
    {"RadioGroup4:1", "Nie", "No"},
    {"RadioGroup9", "Optymalizacja", "Optimization"},
    {"RadioGroup9:0", "Wydajności", "Performance"},
    {"RadioGroup9:1", "Pamięci", "Memory"},
    {"LabelBlocks", "Bloki", "Blocks"},
    {"LabelGroups", "Grupy", "Groups"},
    {"Button1", "<<=", "<<="},
    {"Button2", "=>>", "=>>"},
    // Nonlinearity page.
    {"RadioGroup6", "Macierz sztywności", "Stiffness matrix"},
    {"RadioGroup6:0", "Styczna", "Tangent"},
    {"RadioGroup6:1", "Sieczna", "Secant"},
    {"RadioGroup7", "Iteracje nieliniowe", "Nonlinear iterations"},
    {"RadioGroup7:0", "Newton-Raphson", "Newton-Raphson"},
    {"RadioGroup7:1", "Zmodyfikowany Newton-Raphson", "Modified Newton-Raphson"},
    {"RadioGroup7:2", "Zmodyfikowany Newton-Raphson 2", "Modified Newton-Raphson 2"},
    {"Label9", "Ograniczenie liczby iteracji", "Limit of iterations"},
    {"CheckBox6", " STOP jeżeli przekroczone", " STOP if exceeded"},
    {"Label10", "Norma błędu", "Stop norm"},
    {"RadioGroup5", "Buduj macierz sprężystą", "Build the elastic matrix"},
    {"RadioGroup5:0", "Nie", "No"},
    {"RadioGroup5:1", "Tak", "Yes"},
};
} // namespace

std::span<const OptionsText> OptionsDialogTexts() {
    return kTexts;
}

} // namespace kelta
