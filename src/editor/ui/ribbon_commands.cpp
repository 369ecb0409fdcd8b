#include "editor/ui/ribbon_commands.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <array>
#include <string_view>
#include <vector>

#include <QAbstractButton>

#include "core/language.h"
#include "editor/ui/ribbon_bar.h"

namespace kelta {

namespace {

using K = RibbonKind;
constexpr RibbonSize Large = RibbonSize::Large;

const RibbonPageRow kPages[] = {
    {"Model", "Model", "Model"}, {"Edycja", "Edycja", "Edit"}, {"Parametry", "Parametry", "Parameters"},
    {"Widok", "Widok", "View"},  {"Ustaw", "Ustaw", "Setup"},
};

// Groups in their order on each page. Where the program's design leaves a
// command's place open it goes where an engineer looks for it first: the
// editing commands beside the modes, the mesh sizes beside the analyses.
const RibbonGroupRow kGroups[] = {
    {"Model", "Model.Plik", "Plik", "File"},
    {"Model", "Model.Oblicz", "Oblicz", "Compute"},
    {"Model", "Model.Numerowanie", "Numerowanie", "Numbering"},
    {"Model", "Model.Zdjecie", "Zdjęcie", "Snapshot"},
    {"Edycja", "Edycja.Dodaj", "Dodaj", "Add"},
    {"Edycja", "Edycja.TrybyEdycji", "Tryby edycji", "Edit modes"},
    {"Edycja", "Edycja.Polecenia", "Polecenia", "Commands"},
    {"Edycja", "Edycja.Modyfikuj", "Modyfikuj", "Modify"},
    {"Edycja", "Edycja.Widok", "Widok", "View"},
    {"Edycja", "Edycja.Obciazenia", "Obciążenia i podpory", "Loads and supports"},
    {"Parametry", "Parametry.StatykaNieliniowa", "Statyka nieliniowa", "Nonlinear statics"},
    {"Parametry", "Parametry.DynamikaLiniowa", "Dynamika liniowa", "Linear dynamics"},
    {"Parametry", "Parametry.ZagadnienieWlasne", "Zagadnienie własne", "Eigenproblem"},
    {"Parametry", "Parametry.AnalizaSpektralna", "Analiza spektralna", "Spectral analysis"},
    {"Parametry", "Parametry.Siatka", "Siatka", "Mesh"},
    {"Widok", "Widok.Plik", "Plik", "File"},
    {"Widok", "Widok.TrybyEdycji", "Tryby edycji", "Edit modes"},
    {"Widok", "Widok.Polecenia", "Polecenia", "Commands"},
    {"Widok", "Widok.Widok", "Widok", "View"},
    {"Widok", "Widok.Wyniki", "Wyniki", "Results"},
    {"Widok", "Widok.Obciazenia", "Obciążenia i podpory", "Loads and supports"},
    {"Widok", "Widok.Zdjecie", "Zdjęcie", "Snapshot"},
    {"Ustaw", "Ustaw.Wykres", "Wykres", "Graph"},
    {"Ustaw", "Ustaw.Schematy", "Schematy obciążeń", "Load schemes"},
    {"Ustaw", "Ustaw.Naprezenia", "Oblicz naprężenia", "Compute stresses"},
};

// One row per control, in the order the controls stand in their group.
const RibbonCommand kCommands[] = {
    // --- Model / Plik
    {"Model.Plik", "SpeedButton17", K::Button, "Nowy", "New", Large},
    {"Model.Plik", "SpeedButton62", K::Button, "Otwórz", "Open", Large},
    {"Model.Plik", "SpeedButton19", K::Toggle, "Z&apisz model", "&Save model"},
    {"Model.Plik", "SpeedButton46", K::Button, "Zapisz &jako...", "Save &as..."},
    {"Model.Plik", "SpeedButton61", K::Button, "Zamknij", "Close"},
    {"Model.Plik", "SpeedButton42", K::Action, nullptr, nullptr},
    {"Model.Plik", "MonitorModel", K::Button, "Monitor", "Monitor"},
    // --- Model / Oblicz
    {"Model.Oblicz", "SpeedButton12", K::Button, "Opis &projektu", "File &history"},
    {"Model.Oblicz", "SpeedButton20", K::Button, "&Jednostki", "&Units"},
    {"Model.Oblicz", "SpinEdit5", K::Spin, "Precyzja liczb", "Precision"},
    {"Model.Oblicz", "ComboBox4", K::Combo, "Analiza", "Analysis"},
    {"Model.Oblicz", "SpeedButton6", K::Toggle, "Gen. MES", "Gen. FEM", Large},
    {"Model.Oblicz", "SpeedButton11", K::Button, "Oblicz", "Run", Large},
    {"Model.Oblicz", "SpeedButton45", K::Button, "Wyniki", "Results", Large},
    // --- Model / Numerowanie: the label switches read the same in both languages
    {"Model.Numerowanie", "CheckBox1", K::Check, "Punktów", "Points"},
    {"Model.Numerowanie", "CheckBox3", K::Check, "Linii", "Lines"},
    {"Model.Numerowanie", "CheckBox10", K::Check, "Podziału linii", "Line divisions"},
    {"Model.Numerowanie", "CheckBox6", K::Check, "Multilinii", "Multilines"},
    {"Model.Numerowanie", "CheckBox7", K::Check, "Powierzchni", "Surfaces"},
    {"Model.Numerowanie", "CheckBox9", K::Check, "Brył", "Solids"},
    {"Model.Numerowanie", "CheckBox11", K::Check, "Typ obiektu", "Object type"},
    {"Model.Numerowanie", "CheckBox12", K::Check, "Orientacja", "Orientation"},
    {"Model.Numerowanie", "CheckBox13", K::Check, "Materiał", "Material"},
    {"Model.Numerowanie", "CheckBox14", K::Check, "Materiał kolor", "Material colour"},
    {"Model.Numerowanie", "CheckBox15", K::Check, "Parametry", "Parameters"},
    {"Model.Numerowanie", "CheckBox16", K::Check, "Parametry NL", "NL parameters"},
    {"Model.Numerowanie", "CheckBox21", K::Check, "Węzły", "Nodes"},
    {"Model.Numerowanie", "CheckBox20", K::Check, "Elementy", "Elements"},
    {"Model.Numerowanie", "SpeedButton13", K::Button, "Odznacz", "Unselect"},
    // --- Model / Zdjęcie
    {"Model.Zdjecie", "SpeedButton44", K::Button, "Zdjęcie", "Snapshot", Large},
    {"Model.Zdjecie", "CheckBox2", K::Check, "Bez tła", "No background"},
    // --- Edycja / Dodaj
    {"Edycja.Dodaj", "DodajPunkt", K::Button, "Dodaj punkt", "Add point"},
    {"Edycja.Dodaj", "DodajLinie", K::Button, "Dodaj linię", "Add line"},
    {"Edycja.Dodaj", "DodajPowierzchnie", K::Button, "Dodaj powierzchnię", "Add surface"},
    {"Edycja.Dodaj", "DodajBryle", K::Button, "Dodaj bryłę", "Add solid"},
    // --- Edycja / Tryby edycji
    {"Edycja.TrybyEdycji", "SpeedButton25", K::Toggle, "Zaznacz", "Select"},
    {"Edycja.TrybyEdycji", "SpeedButton26", K::Toggle, "Zoom", "Zoom"},
    {"Edycja.TrybyEdycji", "SpeedButton27", K::Toggle, "Przesuń", "Move"},
    {"Edycja.TrybyEdycji", "SpeedButton28", K::Toggle, "Obróć", "Rotate"},
    {"Edycja.TrybyEdycji", "SpeedButton7", K::Button, "Odznacz", "Unselect"},
    {"Edycja.TrybyEdycji", "RadioGroup1", K::Combo, "Typ obiektów", "Object type"},
    // --- Edycja / Polecenia
    {"Edycja.Polecenia", "SpeedButton2", K::Button, "&Kopiuj/Przesuń", "&Copy/Move"},
    {"Edycja.Polecenia", "SpeedButton69", K::Button, "&Przydziel", "A&ttach"},
    {"Edycja.Polecenia", "SpeedButton9", K::Button, "Usuń obiekty", "Delete objects"},
    {"Edycja.Polecenia", "Grupuj2", K::Button, "Grupuj", "Group"},
    {"Edycja.Polecenia", "Odgrupuj1", K::Button, "Odgrupuj", "Ungroup"},
    {"Edycja.Polecenia", "EdytujGrupe", K::Button, "Edytuj grupę", "Edit group"},
    {"Edycja.Polecenia", "Flip1", K::Button, "Odwróć", "Flip"},
    {"Edycja.Polecenia", "SpeedButton18", K::Button, "&Szukaj", "&Find"},
    {"Edycja.Polecenia", "SpeedButton33", K::Button, "W&ymiary", "&Dimensions"},
    {"Edycja.Polecenia", "Scalaj1", K::Button, "Scal model", "Merge model"},
    {"Edycja.Polecenia", "SpeedButton14", K::Button, "&Rejestr", "&Registry"},
    {"Edycja.Polecenia", "SpeedButton16", K::Button, "Cofnij", "Back"},
    {"Edycja.Polecenia", "SpeedButton23", K::Button, "Ponów", "Next"},
    // --- Edycja / Modyfikuj: the line commands of the command window
    {"Edycja.Modyfikuj", "PodzialLinii1", K::Button, "Dyskretyzacja przez liczbę",
     "Discretization by number"},
    {"Edycja.Modyfikuj", "przezRozmiar2", K::Button, "Dyskretyzacja przez rozmiar", "Discretization by size"},
    {"Edycja.Modyfikuj", "Dziellinie1", K::Button, "Dziel linię współczynnikiem",
     "Divide line by coefficient"},
    {"Edycja.Modyfikuj", "NaCzesci1", K::Button, "Dziel linię na części", "Divide line on parts"},
    // --- Edycja / Widok
    {"Edycja.Widok", "SpeedButton53", K::Button, "+", "+"},
    {"Edycja.Widok", "SpeedButton52", K::Button, "−", "−"},
    {"Edycja.Widok", "SpeedButton65", K::Button, "Centruj", "Fit"},
    {"Edycja.Widok", "SpeedButton76", K::Rotation, "+X", "+X"},
    {"Edycja.Widok", "SpeedButton56", K::Rotation, "−X", "−X"},
    {"Edycja.Widok", "SpeedButton59", K::Rotation, "+Y", "+Y"},
    {"Edycja.Widok", "SpeedButton78", K::Rotation, "−Y", "−Y"},
    {"Edycja.Widok", "SpeedButton55", K::Rotation, "+Z", "+Z"},
    {"Edycja.Widok", "SpeedButton58", K::Rotation, "−Z", "−Z"},
    {"Edycja.Widok", "SpeedButton64", K::Button, "   Home", "   Home"},
    {"Edycja.Widok", "SpeedButton54", K::Button, "Perspektywa", "Perspective"},
    {"Edycja.Widok", "SpeedButton24", K::Button, "Odśwież", "Refresh"},
    {"Edycja.Widok", "SpeedButton15", K::Button, "Przerysuj", "Redraw"},
    {"Edycja.Widok", "SpeedButton29", K::Toggle, "Widok 3D", "3D view"},
    {"Edycja.Widok", "CheckBox4", K::Check, "Widok CEN", "View CEN"},
    {"Edycja.Widok", "Edit9", K::Edit, "Fx", "Fx"},
    {"Edycja.Widok", "Edit10", K::Edit, "Fy", "Fy"},
    {"Edycja.Widok", "Edit11", K::Edit, "Fz", "Fz"},
    // --- Edycja / Obciążenia i podpory
    {"Edycja.Obciazenia", "SpeedButton50", K::Toggle, "Pokaż obciążenia", "Show loads"},
    {"Edycja.Obciazenia", "SpeedButton51", K::Toggle, "Pokaż podpory", "Show supports"},
    {"Edycja.Obciazenia", "CheckBox8", K::Check, "Wartości", "Values"},
    {"Edycja.Obciazenia", "CheckBox5", K::Check, "Wartości", "Values"},
    {"Edycja.Obciazenia", "SpeedButton4", K::Button, "Skaluj +", "Scale +"},
    {"Edycja.Obciazenia", "SpeedButton5", K::Button, "Skaluj −", "Scale −"},
    // --- Parametry / Statyka nieliniowa
    {"Parametry.StatykaNieliniowa", "SpinEdit11", K::Spin, "Liczba kroków", "Step number"},
    {"Parametry.StatykaNieliniowa", "SpinEdit6", K::Spin, "Wydruk co...", "Printing by..."},
    {"Parametry.StatykaNieliniowa", "Button2", K::Button, "Parametry NL", "Parameters NL"},
    {"Parametry.StatykaNieliniowa", "SpeedButton43", K::Button, "▤", "▤"},
    // --- Parametry / Dynamika liniowa
    {"Parametry.DynamikaLiniowa", "SpeedButton68", K::Toggle, "RÓŻNIC CENTRALNYCH", "C. DIFFERENCES"},
    {"Parametry.DynamikaLiniowa", "SpeedButton71", K::Toggle, "METODA NEWMARKA", "NEWMARK'S METHOD"},
    {"Parametry.DynamikaLiniowa", "SpeedButton70", K::Toggle, "ANALIZA MODALNA", "MODAL ANALYSIS"},
    {"Parametry.DynamikaLiniowa", "SpinEdit10", K::Spin, "Liczba kroków", "Step number"},
    {"Parametry.DynamikaLiniowa", "SpinEdit12", K::Spin, "Wydruk co...", "Printing by..."},
    {"Parametry.DynamikaLiniowa", "Edit5", K::Edit, "Krok całkowania", "Step integration"},
    {"Parametry.DynamikaLiniowa", "Edit8", K::Edit, "Od chwili", "From time"},
    {"Parametry.DynamikaLiniowa", "Label55", K::Label, "Tłumienie masa-sztywność",
     "Mass & stiffness damping"},
    {"Parametry.DynamikaLiniowa", "Edit6", K::Edit, "Masa", "Mass"},
    {"Parametry.DynamikaLiniowa", "Edit7", K::Edit, "Sztywność", "Stiffness"},
    {"Parametry.DynamikaLiniowa", "SpinEdit15", K::Spin, "Licz. wektrów", "Nr. of eigenvectors"},
    {"Parametry.DynamikaLiniowa", "SpinEdit14", K::Spin, "Ogr. iteracji", "Limit of iter. number"},
    {"Parametry.DynamikaLiniowa", "SpeedButton73", K::Toggle, "Diag", "Diag"},
    {"Parametry.DynamikaLiniowa", "SpeedButton72", K::Toggle, "Pełna", "Full"},
    {"Parametry.DynamikaLiniowa", "Button2Dynamika", K::Button, "Parametry NL", "Parameters NL"},
    {"Parametry.DynamikaLiniowa", "SpeedButton74", K::Button, "▤", "▤"},
    // --- Parametry / Zagadnienie własne
    {"Parametry.ZagadnienieWlasne", "SpinEdit13", K::Spin, "Ile częstości ", "Nr. of eigenfrequencies"},
    {"Parametry.ZagadnienieWlasne", "SpinEdit2", K::Spin, "Ogr. liczby iteracji", "Limit of iter. number"},
    {"Parametry.ZagadnienieWlasne", "Edit2", K::Edit, "Dokładność iteracji", "Accuracy of iteration"},
    {"Parametry.ZagadnienieWlasne", "SpeedButton67", K::Toggle, "Diag", "Diag"},
    {"Parametry.ZagadnienieWlasne", "SpeedButton66", K::Toggle, "Pełna", "Full"},
    {"Parametry.ZagadnienieWlasne", "SpeedButton75", K::Button, "▤", "▤"},
    // --- Parametry / Analiza spektralna
    {"Parametry.AnalizaSpektralna", "SpinEdit3", K::Spin, "od [ms]", "from [ms]"},
    {"Parametry.AnalizaSpektralna", "SpinEdit7", K::Spin, "do [ms]", "to [ms]"},
    {"Parametry.AnalizaSpektralna", "SpinEdit8", K::Spin, "co [ms]", "by [ms]"},
    {"Parametry.AnalizaSpektralna", "SpinEdit4", K::Spin, "tłum. [‰]", "damp. [‰]"},
    {"Parametry.AnalizaSpektralna", "SpinEdit9", K::Spin, "Liczba pomiarów ", "Samples number"},
    {"Parametry.AnalizaSpektralna", "Edit3", K::Edit, "Mnożnik", "Multiplier"},
    // --- Parametry / Siatka
    {"Parametry.Siatka", "Edit1", K::Edit, "Max. rozmiar elementu", "Max. element size"},
    {"Parametry.Siatka", "Edit4", K::Edit, "Dokładność scalania", "Merge precision"},
    // --- Widok / Plik
    {"Widok.Plik", "SpeedButton100", K::Button, "Model", "Model", Large},
    {"Widok.Plik", "SpeedButton85", K::Button, "Zamknij", "Close"},
    {"Widok.Plik", "SpeedButton34", K::Action, nullptr, nullptr},
    {"Widok.Plik", "MonitorWidok", K::Button, "Monitor", "Monitor"},
    // --- Widok / Tryby edycji: the twins of the page "Edycja"
    {"Widok.TrybyEdycji", "SpeedButton25Widok", K::Toggle, "Zaznacz", "Select"},
    {"Widok.TrybyEdycji", "SpeedButton26Widok", K::Toggle, "Zoom", "Zoom"},
    {"Widok.TrybyEdycji", "SpeedButton27Widok", K::Toggle, "Przesuń", "Move"},
    {"Widok.TrybyEdycji", "SpeedButton28Widok", K::Toggle, "Obróć", "Rotate"},
    {"Widok.TrybyEdycji", "SpeedButton7Widok", K::Button, "Odznacz", "Unselect"},
    // --- Widok / Polecenia
    {"Widok.Polecenia", "Grupuj2Widok", K::Button, "Grupuj", "Group"},
    {"Widok.Polecenia", "EdytujGrupeWidok", K::Button, "Edytuj grupę", "Edit group"},
    {"Widok.Polecenia", "Flip1Widok", K::Button, "Odwróć", "Flip"},
    {"Widok.Polecenia", "SpeedButton18Widok", K::Button, "&Szukaj", "&Find"},
    {"Widok.Polecenia", "SpeedButton33Widok", K::Button, "W&ymiary", "&Dimensions"},
    {"Widok.Polecenia", "SpeedButton14Widok", K::Button, "&Rejestr", "&Registry"},
    // --- Widok / Widok
    {"Widok.Widok", "SpeedButton80", K::Button, "+", "+"},
    {"Widok.Widok", "SpeedButton79", K::Button, "−", "−"},
    {"Widok.Widok", "SpeedButton89", K::Button, "Centruj", "Fit"},
    {"Widok.Widok", "SpeedButton92", K::Rotation, "+X", "+X"},
    {"Widok.Widok", "SpeedButton82", K::Rotation, "−X", "−X"},
    {"Widok.Widok", "SpeedButton93", K::Rotation, "+Y", "+Y"},
    {"Widok.Widok", "SpeedButton94", K::Rotation, "−Y", "−Y"},
    {"Widok.Widok", "SpeedButton95", K::Rotation, "+Z", "+Z"},
    {"Widok.Widok", "SpeedButton96", K::Rotation, "−Z", "−Z"},
    {"Widok.Widok", "SpeedButton88", K::Button, "   Home", "   Home"},
    {"Widok.Widok", "SpeedButton97", K::Button, "Perspektywa", "Perspective"},
    {"Widok.Widok", "SpeedButton86", K::Button, "Przerysuj", "Redraw"},
    {"Widok.Widok", "SpeedButton83", K::Toggle, "Widok 3D", "3D view"},
    {"Widok.Widok", "CheckBox23", K::Check, "Elementy", "Elements"},
    {"Widok.Widok", "CheckBox24", K::Check, "Węzły", "Nodes"},
    {"Widok.Widok", "Edit12", K::Edit, "Fx", "Fx"},
    {"Widok.Widok", "Edit13", K::Edit, "Fy", "Fy"},
    {"Widok.Widok", "Edit14", K::Edit, "Fz", "Fz"},
    // --- Widok / Wyniki: the node result families, each a menu of its commands
    {"Widok.Wyniki", "NodeResultsMenu1", K::Button, "Przemieszczenia", "Displacements"},
    {"Widok.Wyniki", "NodeResultsMenu2", K::Button, "Prędkości", "Velocities"},
    {"Widok.Wyniki", "NodeResultsMenu3", K::Button, "Przyspieszenia", "Accelerations"},
    // --- Widok / Obciążenia i podpory
    {"Widok.Obciazenia", "SpeedButton106", K::Toggle, "Pokaż obciążenia", "Show loads"},
    {"Widok.Obciazenia", "SpeedButton109", K::Toggle, "Pokaż podpory", "Show supports"},
    {"Widok.Obciazenia", "CheckBox19", K::Check, "Wartości", "Values"},
    {"Widok.Obciazenia", "CheckBox22", K::Check, "Wartości", "Values"},
    {"Widok.Obciazenia", "CheckBox17", K::Check, "Tryb widoku", "View mode"},
    {"Widok.Obciazenia", "SpeedButton108", K::Button, "Skaluj +", "Scale +"},
    {"Widok.Obciazenia", "SpeedButton107", K::Button, "Skaluj −", "Scale −"},
    // --- Widok / Zdjęcie
    {"Widok.Zdjecie", "SpeedButton36", K::Button, "Zdjęcie", "Snapshot", Large},
    {"Widok.Zdjecie", "CheckBox18", K::Check, "Bez tła", "No background"},
    // --- Ustaw / Wykres
    {"Ustaw.Wykres", "SpeedButton110", K::Button, "&Zgrubny", "&Approximate"},
    {"Ustaw.Wykres", "SpeedButton120", K::Button, "Po&wierzchniowy", "O&n surfaces  "},
    {"Ustaw.Wykres", "SpeedButton118", K::Button, "&Przekrój", "&Section"},
    {"Ustaw.Wykres", "SpeedButton113", K::Button, "P&owtórz", "&Repeat"},
    {"Ustaw.Wykres", "SpeedButton119", K::Button, "Po &schematach", "by &Schemes"},
    {"Ustaw.Wykres", "Spektrum1", K::Button, "Spektrum", "Spectrum"},
    // --- Ustaw / Schematy obciążeń
    {"Ustaw.Schematy", "SpeedButton121", K::Button, "&Superpozycja", "&Superposition"},
    {"Ustaw.Schematy", "SpeedButton112", K::Button, "&Ekstremalne", "&Extremes"},
    {"Ustaw.Schematy", "SpeedButton123", K::Button, "&Kombinacje", "&Combination"},
    {"Ustaw.Schematy", "SpeedButton122", K::Button, "&Obwiednia", "&Envelope"},
    // --- Ustaw / Oblicz naprężenia
    {"Ustaw.Naprezenia", "SpeedButton131", K::Button, "&Główne 2-D", "&Principal 2-D"},
    {"Ustaw.Naprezenia", "SpeedButton130", K::Button, "Von Mises", "Von Mises"},
};

const RibbonMenuRow kSubmenus[] = {
    {"MenuModel", "", "Model", "Model"},
    {"MenuImportExport", "", "Import/Eksport", "Import/Export"},
    {"MenuDrukuj", "", "Drukuj", "Print"},
    {"MenuZaawansowane", "", "Zaawansowane", "Advanced"},
    {"MenuUstawPulpit", "", "Ustaw pulpit", "Set desktop"},
    {"MenuPomoc", "", "Pomoc", "Help"},
};

const RibbonMenuRow kMenuItems[] = {
    {"MenuModel", "Nowy", "Nowy model", "New model"},
    {"MenuModel", "Otworz", "Otwórz model", "Open model"},
    {"MenuModel", "Zapisz1", "Zapisz model", "Save model"},
    {"MenuModel", "ZapiszJako1", "Zapisz jako...", "Save as..."},
    {"MenuModel", "Zamknijall", "Zamknij program", "Close program"},
    {"MenuImportExport", "Wklejmodel", "Wklej model", "Paste model"},
    {"MenuImportExport", "Dodajpunkty", "Dodaj punkty", "Add points"},
    {"MenuImportExport", "ExporttoKelta", "Export do KELTa", "Export to KELTA"},
    {"MenuImportExport", "ExporttoSAP4", "Export do SAP4", "Export to SAP4"},
    {"MenuDrukuj", "Drukuj_obraz", nullptr, nullptr, false},
    {"MenuDrukuj", "Ustaw_druk", nullptr, nullptr, false},
    {"MenuDrukuj", "ZrzucObrazy", nullptr, nullptr, false},
    {"MenuZaawansowane", "Scalaj", "S&calaj", "M&erge"},
    {"MenuZaawansowane", "RedukujPolpasmo", "&Redukuj półpasmo macierzy", "&Halfband matrix reduction"},
    {"MenuZaawansowane", "Ustawienia", "Ustawienia", "Settings"},
    {"MenuUstawPulpit", "Wyglad1", "Wygląd - styl LUNA", "Look - LUNA style"},
    {"MenuUstawPulpit", "Wyglad2", "Wygląd - styl OBSIDIAN", "Look - OBSIDIAN style"},
    {"MenuUstawPulpit", "Wyglad3", "Wygląd - styl SILVER", "Look - SILVER style"},
    {"MenuUstawPulpit", "FontWymiar", "Ustaw font linii wymiarowych", "Set font of dimension lines"},
    {"MenuUstawPulpit", "Panelboczny1", "Ustaw font panelu bocznego", "Set font of side panel"},
    {"MenuUstawPulpit", "FontKanwy", nullptr, nullptr, false},
    {"MenuUstawPulpit", "Zapiszswjprofil1", "Zapisz swój profil", "Save your profile"},
    {"MenuUstawPulpit", "Ladujprofil1", "Ładuj swój profil", "Load your profile"},
    {"MenuUstawPulpit", "Podpowiedzi", "&Podpowiedzi", "&Tips"},
    {"MenuPomoc", "OProgramie", "&O programie...", "&About..."},
    {"MenuPomoc", "Help", "&Help OnLine", "&Help OnLine"},
    {"MenuPomoc", "Info", "Info", "Info"},
    {"MenuPomoc", "Historia", "Historia", "History"},
};

// The quick-access bar: undo and save come and go; the options and the
// monitor are the same actions as the application menu's and the ribbon's.
// The main window, with the analysis dialog and the results files of its
// menus, lies under the model window, which fills the screen: the bar brings
// it to the front.
const RibbonMenuRow kQuickItems[] = {
    {"Quick", "QuickUndo", "Cofnij", "Undo"},
    {"Quick", "QuickSave", "Zapisz", "Save"},
    {"Quick", "Ustawienia", "Ustawienia", "Settings", false},
    {"Quick", "Monitor", "Monitor", "Monitor"},
    {"Quick", "QuickMainWindow", "Okno główne", "Main window"},
};

// The application menu's items and the quick-access items.
std::array<std::span<const RibbonMenuRow>, 2> MenuTables() {
    return {std::span<const RibbonMenuRow>(kMenuItems), std::span<const RibbonMenuRow>(kQuickItems)};
}

// The caption beside a field is a label named after it.
QString FieldCaptionName(const QString& control) {
    return control + QStringLiteral("Caption");
}

QWidget* MakeControl(const RibbonCommand& row, QWidget* parent, RibbonControls& made) {
    const QString name = QString::fromLatin1(row.Control);
    auto button = [&](QToolButton* b, bool checkable) {
        b->setObjectName(name);
        b->setCheckable(checkable);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
        return b;
    };
    auto field = [&](QWidget* f) {
        // A field and its caption side by side; hiding the field leaves its
        // caption, as the design's separate labels do.
        auto* holder = new QWidget(parent);
        holder->setObjectName(name + QStringLiteral("Holder"));
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(3);
        auto* caption = new QLabel(holder);
        caption->setObjectName(FieldCaptionName(name));
        f->setParent(holder);
        f->setObjectName(name);
        made.Add(name, f);
        made.Add(caption->objectName(), caption);
        row->addWidget(caption);
        row->addWidget(f, 1);
        return holder;
    };
    switch (row.Kind) {
    case K::Button:
    case K::Action:
        return button(new QToolButton(parent), false);
    case K::Toggle:
        return button(new QToolButton(parent), true);
    case K::Rotation:
        return button(new RotationButton(parent), false);
    case K::Check: {
        auto* box = new QCheckBox(parent);
        box->setObjectName(name);
        return box;
    }
    case K::Spin: {
        auto* spin = new QSpinBox;
        spin->setRange(0, 1000000);
        return field(spin);
    }
    case K::Edit: {
        auto* edit = new QLineEdit;
        edit->setMaximumWidth(90);
        return field(edit);
    }
    case K::Combo:
        return field(new RibbonCombo);
    case K::Label: {
        auto* label = new QLabel(parent);
        label->setObjectName(name);
        return label;
    }
    }
    return nullptr;
}

const RibbonMenuRow* MenuRow(const QString& action) {
    for (const RibbonMenuRow& r : kMenuItems)
        if (QString::fromLatin1(r.Action) == action) return &r;
    return nullptr;
}

QMenu* Submenu(RibbonBar& bar, const char* name) {
    return bar.ApplicationMenu()->findChild<QMenu*>(QString::fromLatin1(name));
}

} // namespace

std::span<const RibbonPageRow> RibbonPages() {
    return kPages;
}
std::span<const RibbonGroupRow> RibbonGroups() {
    return kGroups;
}
std::span<const RibbonCommand> RibbonCommands() {
    return kCommands;
}
std::span<const RibbonMenuRow> RibbonSubmenus() {
    return kSubmenus;
}
std::span<const RibbonMenuRow> RibbonMenuItems() {
    return kMenuItems;
}
std::span<const RibbonMenuRow> RibbonQuickItems() {
    return kQuickItems;
}

std::span<const CaptionText> RibbonCaptionRows() {
    static const std::vector<CaptionText> rows = [] {
        std::vector<CaptionText> r;
        for (const RibbonCommand& c : kCommands)
            if (c.Polish && c.Kind != K::Spin && c.Kind != K::Edit && c.Kind != K::Combo)
                r.push_back({c.Control, c.Polish, c.English});
        for (std::span<const RibbonMenuRow> table : MenuTables())
            for (const RibbonMenuRow& m : table)
                if (m.Own && m.Polish) r.push_back({m.Action, m.Polish, m.English});
        return r;
    }();
    return rows;
}

RibbonControls BuildRibbon(RibbonBar& bar) {
    RibbonControls made;
    for (const RibbonPageRow& p : kPages)
        bar.AddPage(QString::fromLatin1(p.Name), QString::fromUtf8(p.Polish));
    for (const RibbonGroupRow& g : kGroups)
        bar.AddGroup(QString::fromLatin1(g.Page), QString::fromLatin1(g.Name), QString::fromUtf8(g.Polish));
    for (const RibbonCommand& c : kCommands) {
        RibbonGroup* group = bar.Group(QString::fromLatin1(c.Group));
        if (!group) continue;
        QWidget* control = MakeControl(c, group, made);
        if (control->objectName() == QString::fromLatin1(c.Control)) made.Add(control->objectName(), control);
        group->AddControl(control, c.Size == RibbonSize::Large);
    }

    QMenu* menu = bar.ApplicationMenu();
    for (int k = 1; k <= 4; ++k) {
        QAction* recent = menu->addAction(QString());
        recent->setObjectName(QStringLiteral("F%1").arg(k));
        made.Add(recent->objectName(), recent);
    }
    menu->addSeparator();
    for (const RibbonMenuRow& s : kSubmenus) {
        QMenu* sub = menu->addMenu(QString::fromUtf8(s.Polish));
        sub->setObjectName(QString::fromLatin1(s.Menu));
        made.Add(sub->objectName(), sub);
    }
    for (const RibbonMenuRow& m : kMenuItems) {
        if (!m.Own) continue;
        QMenu* sub = Submenu(bar, m.Menu);
        QAction* a = sub->addAction(QString::fromUtf8(m.Polish));
        a->setObjectName(QString::fromLatin1(m.Action));
        made.Add(a->objectName(), a);
    }
    for (const RibbonMenuRow& q : kQuickItems) {
        if (!q.Own) {
            if (QAction* shared = menu->findChild<QAction*>(QString::fromLatin1(q.Action)))
                bar.AddQuickItem(shared);
            continue;
        }
        auto* a = new QAction(QString::fromUtf8(q.Polish), &bar);
        a->setObjectName(QString::fromLatin1(q.Action));
        made.Add(a->objectName(), a);
        bar.AddQuickItem(a);
    }
    return made;
}

void CaptionRibbon(RibbonBar& bar, uint8_t language) {
    for (const RibbonPageRow& p : kPages)
        bar.SetPageCaption(QString::fromLatin1(p.Name), Tr(language, p.Polish, p.English));
    for (const RibbonGroupRow& g : kGroups)
        if (RibbonGroup* group = bar.Group(QString::fromLatin1(g.Name)))
            group->SetCaption(Tr(language, g.Polish, g.English));
    for (const RibbonCommand& c : kCommands) {
        if (!c.Polish) continue;
        const QString text = Tr(language, c.Polish, c.English);
        const QString name = QString::fromLatin1(c.Control);
        if (c.Kind == K::Spin || c.Kind == K::Edit || c.Kind == K::Combo) {
            if (auto* l = bar.findChild<QLabel*>(FieldCaptionName(name))) l->setText(text);
        } else if (auto* b = bar.findChild<QAbstractButton*>(name)) {
            b->setText(text);
        } else if (auto* l = bar.findChild<QLabel*>(name)) {
            l->setText(text);
        }
    }
    for (const RibbonMenuRow& s : kSubmenus)
        if (QMenu* sub = Submenu(bar, s.Menu)) sub->setTitle(Tr(language, s.Polish, s.English));
    for (std::span<const RibbonMenuRow> table : MenuTables())
        for (const RibbonMenuRow& m : table)
            if (m.Own)
                for (QAction* a : bar.findChildren<QAction*>(QString::fromLatin1(m.Action)))
                    a->setText(Tr(language, m.Polish, m.English));
    // Captions of another length: the groups are fitted to the bar again.
    bar.FitGroups();
}

bool BindRibbonAction(RibbonBar& bar, QAction* action) {
    if (!action) return false;
    for (const RibbonCommand& c : kCommands) {
        if (c.Kind != K::Action || QString::fromLatin1(c.Control) != action->objectName()) continue;
        auto* b = bar.findChild<QToolButton*>(action->objectName());
        if (!b) return false;
        b->setDefaultAction(action);
        return true;
    }
    return false;
}

void AdoptMenuAction(RibbonBar& bar, QAction* action, const char* menu) {
    if (!action) return;
    const RibbonMenuRow* row = MenuRow(action->objectName());
    QMenu* sub = Submenu(bar, row ? row->Menu : menu);
    if (!sub) return;
    // Before the first item listed after it that the menu already holds.
    QAction* before = nullptr;
    if (row) {
        const QList<QAction*> present = sub->actions();
        for (const RibbonMenuRow* r = row + 1; r != std::end(kMenuItems) && !before; ++r) {
            if (std::string_view(r->Menu) != row->Menu) continue;
            for (QAction* a : present)
                if (a->objectName() == QString::fromLatin1(r->Action)) {
                    before = a;
                    break;
                }
        }
    }
    sub->insertAction(before, action);
}

QString RibbonControlCaption(const QWidget* window, const QString& control) {
    if (auto* l = window->findChild<QLabel*>(FieldCaptionName(control))) return l->text();
    if (auto* b = window->findChild<QAbstractButton*>(control)) return b->text();
    if (auto* l = window->findChild<QLabel*>(control)) return l->text();
    return {};
}

} // namespace kelta
