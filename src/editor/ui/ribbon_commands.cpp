/*
 * Builds the ribbon and its application menu from constant tables, and rewrites their captions
 * when the language changes. BuildRibbon walks the tables in order (pages, groups, controls,
 * menus, quick items) and records the objects it makes by object name in the RibbonControls it
 * returns. The other functions take that registry and find widgets by the names the tables give
 * them, so a row's name is the link between building, captioning and binding. BuildRibbon must run
 * first, and CaptionRibbon after it, because buttons, check boxes and field labels are created
 * without text. Actions created elsewhere join later through BindRibbonAction and AdoptMenuAction,
 * which match them by object name.
 */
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
#include <vector>

#include <QAbstractButton>

#include "core/language.h"
#include "editor/ui/ribbon_bar.h"

namespace kelta {

namespace {

using K = RibbonKind;
// Short form for the last column of kCommands. BuildRibbon compares a row's size with this one
// value, and only a match makes AddControl give the control a column of its own; other rows stack.
constexpr RibbonSize Large = RibbonSize::Large;

// The columns are object name, Polish caption, English caption, and the row order is the tab
// order. The name is a key that stays the same in both languages: the first column of kGroups must
// repeat it exactly, or AddGroup finds no page. Names are read as Latin-1 and captions as UTF-8,
// so Polish letters belong in the captions only, as with "Zdjecie" and "Zdjęcie" among the groups.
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
    {"Model.Plik", Ribbon::SpeedButton17, K::Button, "Nowy", "New", Large},
    {"Model.Plik", Ribbon::SpeedButton62, K::Button, "Otwórz", "Open", Large},
    {"Model.Plik", Ribbon::SpeedButton19, K::Toggle, "Z&apisz model", "&Save model"},
    {"Model.Plik", Ribbon::SpeedButton46, K::Button, "Zapisz &jako...", "Save &as..."},
    {"Model.Plik", Ribbon::SpeedButton61, K::Button, "Zamknij", "Close"},
    {"Model.Plik", Ribbon::SpeedButton42, K::Action, nullptr, nullptr},
    {"Model.Plik", Ribbon::MonitorModel, K::Button, "Monitor", "Monitor"},
    // --- Model / Oblicz
    {"Model.Oblicz", Ribbon::SpeedButton12, K::Button, "Opis &projektu", "File &history"},
    {"Model.Oblicz", Ribbon::SpeedButton20, K::Button, "&Jednostki", "&Units"},
    {"Model.Oblicz", Ribbon::SpinEdit5, K::Spin, "Precyzja liczb", "Precision"},
    {"Model.Oblicz", Ribbon::ComboBox4, K::Combo, "Analiza", "Analysis"},
    {"Model.Oblicz", Ribbon::SpeedButton6, K::Toggle, "Gen. MES", "Gen. FEM", Large},
    {"Model.Oblicz", Ribbon::SpeedButton11, K::Button, "Oblicz", "Run", Large},
    {"Model.Oblicz", Ribbon::SpeedButton45, K::Button, "Wyniki", "Results", Large},
    // --- Model / Numerowanie: the label switches read the same in both languages
    {"Model.Numerowanie", Ribbon::CheckBox1, K::Check, "Punktów", "Points"},
    {"Model.Numerowanie", Ribbon::CheckBox3, K::Check, "Linii", "Lines"},
    {"Model.Numerowanie", Ribbon::CheckBox10, K::Check, "Podziału linii", "Line divisions"},
    {"Model.Numerowanie", Ribbon::CheckBox6, K::Check, "Multilinii", "Multilines"},
    {"Model.Numerowanie", Ribbon::CheckBox7, K::Check, "Powierzchni", "Surfaces"},
    {"Model.Numerowanie", Ribbon::CheckBox9, K::Check, "Brył", "Solids"},
    {"Model.Numerowanie", Ribbon::CheckBox11, K::Check, "Typ obiektu", "Object type"},
    {"Model.Numerowanie", Ribbon::CheckBox12, K::Check, "Orientacja", "Orientation"},
    {"Model.Numerowanie", Ribbon::CheckBox13, K::Check, "Materiał", "Material"},
    {"Model.Numerowanie", Ribbon::CheckBox14, K::Check, "Materiał kolor", "Material colour"},
    {"Model.Numerowanie", Ribbon::CheckBox15, K::Check, "Parametry", "Parameters"},
    {"Model.Numerowanie", Ribbon::CheckBox16, K::Check, "Parametry NL", "NL parameters"},
    {"Model.Numerowanie", Ribbon::CheckBox21, K::Check, "Węzły", "Nodes"},
    {"Model.Numerowanie", Ribbon::CheckBox20, K::Check, "Elementy", "Elements"},
    {"Model.Numerowanie", Ribbon::SpeedButton13, K::Button, "Odznacz", "Unselect"},
    // --- Model / Zdjęcie
    {"Model.Zdjecie", Ribbon::SpeedButton44, K::Button, "Zdjęcie", "Snapshot", Large},
    {"Model.Zdjecie", Ribbon::CheckBox2, K::Check, "Bez tła", "No background"},
    // --- Edycja / Dodaj
    {"Edycja.Dodaj", Ribbon::DodajPunkt, K::Button, "Dodaj punkt", "Add point"},
    {"Edycja.Dodaj", Ribbon::DodajLinie, K::Button, "Dodaj linię", "Add line"},
    {"Edycja.Dodaj", Ribbon::DodajPowierzchnie, K::Button, "Dodaj powierzchnię", "Add surface"},
    {"Edycja.Dodaj", Ribbon::DodajBryle, K::Button, "Dodaj bryłę", "Add solid"},
    // --- Edycja / Tryby edycji
    {"Edycja.TrybyEdycji", Ribbon::SpeedButton25, K::Toggle, "Zaznacz", "Select"},
    {"Edycja.TrybyEdycji", Ribbon::SpeedButton26, K::Toggle, "Zoom", "Zoom"},
    {"Edycja.TrybyEdycji", Ribbon::SpeedButton27, K::Toggle, "Przesuń", "Move"},
    {"Edycja.TrybyEdycji", Ribbon::SpeedButton28, K::Toggle, "Obróć", "Rotate"},
    {"Edycja.TrybyEdycji", Ribbon::SpeedButton7, K::Button, "Odznacz", "Unselect"},
    {"Edycja.TrybyEdycji", Ribbon::RadioGroup1, K::Combo, "Typ obiektów", "Object type"},
    // --- Edycja / Polecenia
    {"Edycja.Polecenia", Ribbon::SpeedButton2, K::Button, "&Kopiuj/Przesuń", "&Copy/Move"},
    {"Edycja.Polecenia", Ribbon::SpeedButton69, K::Button, "&Przydziel", "A&ttach"},
    {"Edycja.Polecenia", Ribbon::SpeedButton9, K::Button, "Usuń obiekty", "Delete objects"},
    {"Edycja.Polecenia", Ribbon::Grupuj2, K::Button, "Grupuj", "Group"},
    {"Edycja.Polecenia", Ribbon::Odgrupuj1, K::Button, "Odgrupuj", "Ungroup"},
    {"Edycja.Polecenia", Ribbon::EdytujGrupe, K::Button, "Edytuj grupę", "Edit group"},
    {"Edycja.Polecenia", Ribbon::Flip1, K::Button, "Odwróć", "Flip"},
    {"Edycja.Polecenia", Ribbon::SpeedButton18, K::Button, "&Szukaj", "&Find"},
    {"Edycja.Polecenia", Ribbon::SpeedButton33, K::Button, "W&ymiary", "&Dimensions"},
    {"Edycja.Polecenia", Ribbon::Scalaj1, K::Button, "Scal model", "Merge model"},
    {"Edycja.Polecenia", Ribbon::SpeedButton14, K::Button, "&Rejestr", "&Registry"},
    {"Edycja.Polecenia", Ribbon::SpeedButton16, K::Button, "Cofnij", "Back"},
    {"Edycja.Polecenia", Ribbon::SpeedButton23, K::Button, "Ponów", "Next"},
    // --- Edycja / Modyfikuj: the line commands of the command window
    {"Edycja.Modyfikuj", Ribbon::PodzialLinii1, K::Button, "Dyskretyzacja przez liczbę",
     "Discretization by number"},
    {"Edycja.Modyfikuj", Ribbon::przezRozmiar2, K::Button, "Dyskretyzacja przez rozmiar",
     "Discretization by size"},
    {"Edycja.Modyfikuj", Ribbon::Dziellinie1, K::Button, "Dziel linię współczynnikiem",
     "Divide line by coefficient"},
    {"Edycja.Modyfikuj", Ribbon::NaCzesci1, K::Button, "Dziel linię na części", "Divide line on parts"},
    // --- Edycja / Widok
    {"Edycja.Widok", Ribbon::SpeedButton53, K::Button, "+", "+"},
    {"Edycja.Widok", Ribbon::SpeedButton52, K::Button, "−", "−"},
    {"Edycja.Widok", Ribbon::SpeedButton65, K::Button, "Centruj", "Fit"},
    {"Edycja.Widok", Ribbon::SpeedButton76, K::Rotation, "+X", "+X"},
    {"Edycja.Widok", Ribbon::SpeedButton56, K::Rotation, "−X", "−X"},
    {"Edycja.Widok", Ribbon::SpeedButton59, K::Rotation, "+Y", "+Y"},
    {"Edycja.Widok", Ribbon::SpeedButton78, K::Rotation, "−Y", "−Y"},
    {"Edycja.Widok", Ribbon::SpeedButton55, K::Rotation, "+Z", "+Z"},
    {"Edycja.Widok", Ribbon::SpeedButton58, K::Rotation, "−Z", "−Z"},
    {"Edycja.Widok", Ribbon::SpeedButton64, K::Button, "   Home", "   Home"},
    {"Edycja.Widok", Ribbon::SpeedButton54, K::Button, "Perspektywa", "Perspective"},
    {"Edycja.Widok", Ribbon::SpeedButton24, K::Button, "Odśwież", "Refresh"},
    {"Edycja.Widok", Ribbon::SpeedButton15, K::Button, "Przerysuj", "Redraw"},
    {"Edycja.Widok", Ribbon::SpeedButton29, K::Toggle, "Widok 3D", "3D view"},
    {"Edycja.Widok", Ribbon::CheckBox4, K::Check, "Widok CEN", "View CEN"},
    {"Edycja.Widok", Ribbon::Edit9, K::Edit, "Fx", "Fx"},
    {"Edycja.Widok", Ribbon::Edit10, K::Edit, "Fy", "Fy"},
    {"Edycja.Widok", Ribbon::Edit11, K::Edit, "Fz", "Fz"},
    // --- Edycja / Obciążenia i podpory
    {"Edycja.Obciazenia", Ribbon::SpeedButton50, K::Toggle, "Pokaż obciążenia", "Show loads"},
    {"Edycja.Obciazenia", Ribbon::SpeedButton51, K::Toggle, "Pokaż podpory", "Show supports"},
    {"Edycja.Obciazenia", Ribbon::CheckBox8, K::Check, "Wartości", "Values"},
    {"Edycja.Obciazenia", Ribbon::CheckBox5, K::Check, "Wartości", "Values"},
    {"Edycja.Obciazenia", Ribbon::SpeedButton4, K::Button, "Skaluj +", "Scale +"},
    {"Edycja.Obciazenia", Ribbon::SpeedButton5, K::Button, "Skaluj −", "Scale −"},
    // --- Parametry / Statyka nieliniowa
    {"Parametry.StatykaNieliniowa", Ribbon::SpinEdit11, K::Spin, "Liczba kroków", "Step number"},
    {"Parametry.StatykaNieliniowa", Ribbon::SpinEdit6, K::Spin, "Wydruk co...", "Printing by..."},
    {"Parametry.StatykaNieliniowa", Ribbon::Button2, K::Button, "Parametry NL", "Parameters NL"},
    {"Parametry.StatykaNieliniowa", Ribbon::SpeedButton43, K::Button, "▤", "▤"},
    // --- Parametry / Dynamika liniowa
    {"Parametry.DynamikaLiniowa", Ribbon::SpeedButton68, K::Toggle, "RÓŻNIC CENTRALNYCH", "C. DIFFERENCES"},
    {"Parametry.DynamikaLiniowa", Ribbon::SpeedButton71, K::Toggle, "METODA NEWMARKA", "NEWMARK'S METHOD"},
    {"Parametry.DynamikaLiniowa", Ribbon::SpeedButton70, K::Toggle, "ANALIZA MODALNA", "MODAL ANALYSIS"},
    {"Parametry.DynamikaLiniowa", Ribbon::SpinEdit10, K::Spin, "Liczba kroków", "Step number"},
    {"Parametry.DynamikaLiniowa", Ribbon::SpinEdit12, K::Spin, "Wydruk co...", "Printing by..."},
    {"Parametry.DynamikaLiniowa", Ribbon::Edit5, K::Edit, "Krok całkowania", "Step integration"},
    {"Parametry.DynamikaLiniowa", Ribbon::Edit8, K::Edit, "Od chwili", "From time"},
    {"Parametry.DynamikaLiniowa", Ribbon::Label55, K::Label, "Tłumienie masa-sztywność",
     "Mass & stiffness damping"},
    {"Parametry.DynamikaLiniowa", Ribbon::Edit6, K::Edit, "Masa", "Mass"},
    {"Parametry.DynamikaLiniowa", Ribbon::Edit7, K::Edit, "Sztywność", "Stiffness"},
    {"Parametry.DynamikaLiniowa", Ribbon::SpinEdit15, K::Spin, "Licz. wektrów", "Nr. of eigenvectors"},
    {"Parametry.DynamikaLiniowa", Ribbon::SpinEdit14, K::Spin, "Ogr. iteracji", "Limit of iter. number"},
    {"Parametry.DynamikaLiniowa", Ribbon::SpeedButton73, K::Toggle, "Diag", "Diag"},
    {"Parametry.DynamikaLiniowa", Ribbon::SpeedButton72, K::Toggle, "Pełna", "Full"},
    {"Parametry.DynamikaLiniowa", Ribbon::Button2Dynamika, K::Button, "Parametry NL", "Parameters NL"},
    {"Parametry.DynamikaLiniowa", Ribbon::SpeedButton74, K::Button, "▤", "▤"},
    // --- Parametry / Zagadnienie własne
    {"Parametry.ZagadnienieWlasne", Ribbon::SpinEdit13, K::Spin, "Ile częstości ", "Nr. of eigenfrequencies"},
    {"Parametry.ZagadnienieWlasne", Ribbon::SpinEdit2, K::Spin, "Ogr. liczby iteracji",
     "Limit of iter. number"},
    {"Parametry.ZagadnienieWlasne", Ribbon::Edit2, K::Edit, "Dokładność iteracji", "Accuracy of iteration"},
    {"Parametry.ZagadnienieWlasne", Ribbon::SpeedButton67, K::Toggle, "Diag", "Diag"},
    {"Parametry.ZagadnienieWlasne", Ribbon::SpeedButton66, K::Toggle, "Pełna", "Full"},
    {"Parametry.ZagadnienieWlasne", Ribbon::SpeedButton75, K::Button, "▤", "▤"},
    // --- Parametry / Analiza spektralna
    {"Parametry.AnalizaSpektralna", Ribbon::SpinEdit3, K::Spin, "od [ms]", "from [ms]"},
    {"Parametry.AnalizaSpektralna", Ribbon::SpinEdit7, K::Spin, "do [ms]", "to [ms]"},
    {"Parametry.AnalizaSpektralna", Ribbon::SpinEdit8, K::Spin, "co [ms]", "by [ms]"},
    {"Parametry.AnalizaSpektralna", Ribbon::SpinEdit4, K::Spin, "tłum. [‰]", "damp. [‰]"},
    {"Parametry.AnalizaSpektralna", Ribbon::SpinEdit9, K::Spin, "Liczba pomiarów ", "Samples number"},
    {"Parametry.AnalizaSpektralna", Ribbon::Edit3, K::Edit, "Mnożnik", "Multiplier"},
    // --- Parametry / Siatka
    {"Parametry.Siatka", Ribbon::Edit1, K::Edit, "Max. rozmiar elementu", "Max. element size"},
    {"Parametry.Siatka", Ribbon::Edit4, K::Edit, "Dokładność scalania", "Merge precision"},
    // --- Widok / Plik
    {"Widok.Plik", Ribbon::SpeedButton100, K::Button, "Model", "Model", Large},
    {"Widok.Plik", Ribbon::SpeedButton85, K::Button, "Zamknij", "Close"},
    {"Widok.Plik", Ribbon::SpeedButton34, K::Action, nullptr, nullptr},
    {"Widok.Plik", Ribbon::MonitorWidok, K::Button, "Monitor", "Monitor"},
    // --- Widok / Tryby edycji: the twins of the page "Edycja"
    {"Widok.TrybyEdycji", Ribbon::SpeedButton25Widok, K::Toggle, "Zaznacz", "Select"},
    {"Widok.TrybyEdycji", Ribbon::SpeedButton26Widok, K::Toggle, "Zoom", "Zoom"},
    {"Widok.TrybyEdycji", Ribbon::SpeedButton27Widok, K::Toggle, "Przesuń", "Move"},
    {"Widok.TrybyEdycji", Ribbon::SpeedButton28Widok, K::Toggle, "Obróć", "Rotate"},
    {"Widok.TrybyEdycji", Ribbon::SpeedButton7Widok, K::Button, "Odznacz", "Unselect"},
    // --- Widok / Polecenia
    {"Widok.Polecenia", Ribbon::Grupuj2Widok, K::Button, "Grupuj", "Group"},
    {"Widok.Polecenia", Ribbon::EdytujGrupeWidok, K::Button, "Edytuj grupę", "Edit group"},
    {"Widok.Polecenia", Ribbon::Flip1Widok, K::Button, "Odwróć", "Flip"},
    {"Widok.Polecenia", Ribbon::SpeedButton18Widok, K::Button, "&Szukaj", "&Find"},
    {"Widok.Polecenia", Ribbon::SpeedButton33Widok, K::Button, "W&ymiary", "&Dimensions"},
    {"Widok.Polecenia", Ribbon::SpeedButton14Widok, K::Button, "&Rejestr", "&Registry"},
    // --- Widok / Widok
    {"Widok.Widok", Ribbon::SpeedButton80, K::Button, "+", "+"},
    {"Widok.Widok", Ribbon::SpeedButton79, K::Button, "−", "−"},
    {"Widok.Widok", Ribbon::SpeedButton89, K::Button, "Centruj", "Fit"},
    {"Widok.Widok", Ribbon::SpeedButton92, K::Rotation, "+X", "+X"},
    {"Widok.Widok", Ribbon::SpeedButton82, K::Rotation, "−X", "−X"},
    {"Widok.Widok", Ribbon::SpeedButton93, K::Rotation, "+Y", "+Y"},
    {"Widok.Widok", Ribbon::SpeedButton94, K::Rotation, "−Y", "−Y"},
    {"Widok.Widok", Ribbon::SpeedButton95, K::Rotation, "+Z", "+Z"},
    {"Widok.Widok", Ribbon::SpeedButton96, K::Rotation, "−Z", "−Z"},
    {"Widok.Widok", Ribbon::SpeedButton88, K::Button, "   Home", "   Home"},
    {"Widok.Widok", Ribbon::SpeedButton97, K::Button, "Perspektywa", "Perspective"},
    {"Widok.Widok", Ribbon::SpeedButton86, K::Button, "Przerysuj", "Redraw"},
    {"Widok.Widok", Ribbon::SpeedButton83, K::Toggle, "Widok 3D", "3D view"},
    {"Widok.Widok", Ribbon::CheckBox23, K::Check, "Elementy", "Elements"},
    {"Widok.Widok", Ribbon::CheckBox24, K::Check, "Węzły", "Nodes"},
    {"Widok.Widok", Ribbon::Edit12, K::Edit, "Fx", "Fx"},
    {"Widok.Widok", Ribbon::Edit13, K::Edit, "Fy", "Fy"},
    {"Widok.Widok", Ribbon::Edit14, K::Edit, "Fz", "Fz"},
    // --- Widok / Wyniki: the node result families, each a menu of its commands
    {"Widok.Wyniki", Ribbon::NodeResultsMenu1, K::Button, "Przemieszczenia", "Displacements"},
    {"Widok.Wyniki", Ribbon::NodeResultsMenu2, K::Button, "Prędkości", "Velocities"},
    {"Widok.Wyniki", Ribbon::NodeResultsMenu3, K::Button, "Przyspieszenia", "Accelerations"},
    // --- Widok / Obciążenia i podpory
    {"Widok.Obciazenia", Ribbon::SpeedButton106, K::Toggle, "Pokaż obciążenia", "Show loads"},
    {"Widok.Obciazenia", Ribbon::SpeedButton109, K::Toggle, "Pokaż podpory", "Show supports"},
    {"Widok.Obciazenia", Ribbon::CheckBox19, K::Check, "Wartości", "Values"},
    {"Widok.Obciazenia", Ribbon::CheckBox22, K::Check, "Wartości", "Values"},
    {"Widok.Obciazenia", Ribbon::CheckBox17, K::Check, "Tryb widoku", "View mode"},
    {"Widok.Obciazenia", Ribbon::SpeedButton108, K::Button, "Skaluj +", "Scale +"},
    {"Widok.Obciazenia", Ribbon::SpeedButton107, K::Button, "Skaluj −", "Scale −"},
    // --- Widok / Zdjęcie
    {"Widok.Zdjecie", Ribbon::SpeedButton36, K::Button, "Zdjęcie", "Snapshot", Large},
    {"Widok.Zdjecie", Ribbon::CheckBox18, K::Check, "Bez tła", "No background"},
    // --- Ustaw / Wykres
    {"Ustaw.Wykres", Ribbon::SpeedButton110, K::Button, "&Zgrubny", "&Approximate"},
    {"Ustaw.Wykres", Ribbon::SpeedButton120, K::Button, "Po&wierzchniowy", "O&n surfaces  "},
    {"Ustaw.Wykres", Ribbon::SpeedButton118, K::Button, "&Przekrój", "&Section"},
    {"Ustaw.Wykres", Ribbon::SpeedButton113, K::Button, "P&owtórz", "&Repeat"},
    {"Ustaw.Wykres", Ribbon::SpeedButton119, K::Button, "Po &schematach", "by &Schemes"},
    {"Ustaw.Wykres", Ribbon::Spektrum1, K::Button, "Spektrum", "Spectrum"},
    // --- Ustaw / Schematy obciążeń
    {"Ustaw.Schematy", Ribbon::SpeedButton121, K::Button, "&Superpozycja", "&Superposition"},
    {"Ustaw.Schematy", Ribbon::SpeedButton112, K::Button, "&Ekstremalne", "&Extremes"},
    {"Ustaw.Schematy", Ribbon::SpeedButton123, K::Button, "&Kombinacje", "&Combination"},
    {"Ustaw.Schematy", Ribbon::SpeedButton122, K::Button, "&Obwiednia", "&Envelope"},
    // --- Ustaw / Oblicz naprężenia
    {"Ustaw.Naprezenia", Ribbon::SpeedButton131, K::Button, "&Główne 2-D", "&Principal 2-D"},
    {"Ustaw.Naprezenia", Ribbon::SpeedButton130, K::Button, "Von Mises", "Von Mises"},
};

// The submenus in the order they stand in the application menu. The action column is empty because
// a row here stands for the menu itself. BuildRibbon creates them all before any item, so each
// menu named in kMenuItems needs its row here.
const RibbonMenuRow kSubmenus[] = {
    {Ribbon::MenuModel, {}, "Model", "Model"},
    {Ribbon::MenuImportExport, {}, "Import/Eksport", "Import/Export"},
    {Ribbon::MenuDrukuj, {}, "Drukuj", "Print"},
    {Ribbon::MenuZaawansowane, {}, "Zaawansowane", "Advanced"},
    {Ribbon::MenuUstawPulpit, {}, "Ustaw pulpit", "Set desktop"},
    {Ribbon::MenuPomoc, {}, "Pomoc", "Help"},
};

// Row order is menu order, also for items that arrive later. A row ending in false makes no action
// here: it holds a place for one created elsewhere, which AdoptMenuAction inserts by looking at
// the rows that follow it. The menu MenuDrukuj has only such rows, so BuildRibbon leaves it empty.
const RibbonMenuRow kMenuItems[] = {
    {Ribbon::MenuModel, Ribbon::Nowy, "Nowy model", "New model"},
    {Ribbon::MenuModel, Ribbon::Otworz, "Otwórz model", "Open model"},
    {Ribbon::MenuModel, Ribbon::Zapisz1, "Zapisz model", "Save model"},
    {Ribbon::MenuModel, Ribbon::ZapiszJako1, "Zapisz jako...", "Save as..."},
    {Ribbon::MenuModel, Ribbon::Zamknijall, "Zamknij program", "Close program"},
    {Ribbon::MenuImportExport, Ribbon::Wklejmodel, "Wklej model", "Paste model"},
    {Ribbon::MenuImportExport, Ribbon::Dodajpunkty, "Dodaj punkty", "Add points"},
    {Ribbon::MenuImportExport, Ribbon::ExporttoKelta, "Export do KELTa", "Export to KELTA"},
    {Ribbon::MenuImportExport, Ribbon::ExporttoSAP4, "Export do SAP4", "Export to SAP4"},
    {Ribbon::MenuDrukuj, Ribbon::Drukuj_obraz, nullptr, nullptr, false},
    {Ribbon::MenuDrukuj, Ribbon::Ustaw_druk, nullptr, nullptr, false},
    {Ribbon::MenuDrukuj, Ribbon::ZrzucObrazy, nullptr, nullptr, false},
    {Ribbon::MenuZaawansowane, Ribbon::Scalaj, "S&calaj", "M&erge"},
    {Ribbon::MenuZaawansowane, Ribbon::RedukujPolpasmo, "&Redukuj półpasmo macierzy",
     "&Halfband matrix reduction"},
    {Ribbon::MenuZaawansowane, Ribbon::Ustawienia, "Ustawienia", "Settings"},
    {Ribbon::MenuUstawPulpit, Ribbon::Wyglad1, "Wygląd - styl LUNA", "Look - LUNA style"},
    {Ribbon::MenuUstawPulpit, Ribbon::Wyglad2, "Wygląd - styl OBSIDIAN", "Look - OBSIDIAN style"},
    {Ribbon::MenuUstawPulpit, Ribbon::Wyglad3, "Wygląd - styl SILVER", "Look - SILVER style"},
    {Ribbon::MenuUstawPulpit, Ribbon::FontWymiar, "Ustaw font linii wymiarowych",
     "Set font of dimension lines"},
    {Ribbon::MenuUstawPulpit, Ribbon::Panelboczny1, "Ustaw font panelu bocznego", "Set font of side panel"},
    {Ribbon::MenuUstawPulpit, Ribbon::FontKanwy, nullptr, nullptr, false},
    {Ribbon::MenuUstawPulpit, Ribbon::Zapiszswjprofil1, "Zapisz swój profil", "Save your profile"},
    {Ribbon::MenuUstawPulpit, Ribbon::Ladujprofil1, "Ładuj swój profil", "Load your profile"},
    {Ribbon::MenuUstawPulpit, Ribbon::Podpowiedzi, "&Podpowiedzi", "&Tips"},
    {Ribbon::MenuPomoc, Ribbon::OProgramie, "&O programie...", "&About..."},
    {Ribbon::MenuPomoc, Ribbon::Help, "&Help OnLine", "&Help OnLine"},
    {Ribbon::MenuPomoc, Ribbon::Info, "Info", "Info"},
    {Ribbon::MenuPomoc, Ribbon::Historia, "Historia", "History"},
};

// The quick-access bar: undo and save come and go; the options and the
// monitor are the same actions as the application menu's and the ribbon's.
// The main window, with the analysis dialog and the results files of its
// menus, lies under the model window, which fills the screen: the bar brings
// it to the front.
const RibbonMenuRow kQuickItems[] = {
    {{}, Ribbon::QuickUndo, "Cofnij", "Undo"},
    {{}, Ribbon::QuickSave, "Zapisz", "Save"},
    {{}, Ribbon::Ustawienia, "Ustawienia", "Settings", false},
    {{}, Ribbon::Monitor, "Monitor", "Monitor"},
    {{}, Ribbon::QuickMainWindow, "Okno główne", "Main window"},
};

// The application menu's items and the quick-access items.
std::array<std::span<const RibbonMenuRow>, 2> MenuTables() {
    // Two views of the tables, with no rows copied. kSubmenus is not among them, as its rows
    // describe menus rather than actions; CaptionRibbon goes through it separately.
    return {std::span<const RibbonMenuRow>(kMenuItems), std::span<const RibbonMenuRow>(kQuickItems)};
}

// The caption beside a field is a label named after it.
QString FieldCaptionName(const QString& control) {
    // The one place where this name is formed. MakeControl registers the label under it, and
    // CaptionRibbon and RibbonControlCaption look the label up by it, so the suffix can change
    // here without breaking the link.
    return control + QStringLiteral("Caption");
}

// Creates the widget for one table row, with its object name but without text, which CaptionRibbon
// supplies. Buttons, check boxes and plain labels come back under the row's own name and are left
// for the caller to register. Spins, edits and combos come back inside a holder with another name,
// so they are registered here, together with their caption label.
QWidget* MakeControl(const RibbonCommand& row, QWidget* parent, RibbonControls& made) {
    const QString name = row.Control.Name();
    // Shared set-up for the kinds that are tool buttons. They show text only, and auto-raise keeps
    // them flat until the pointer is over them. Only toggles are checkable; the others keep no
    // pressed state after a click.
    auto button = [&](QToolButton* b, bool checkable) {
        b->setObjectName(name);
        b->setCheckable(checkable);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
        return b;
    };
    // Wraps an input widget that was created without a parent. The holder is what goes into the
    // group, while the registry gets the input itself and its label, so code that looks up the
    // row's name reaches the spin box, edit or combo directly.
    auto field = [&](QWidget* f) {
        // A field and its caption side by side; hiding the field leaves its
        // caption, as the design's separate labels do.
        auto* holder = new QWidget(parent);
        // The suffix keeps the holder's name different from the row's name. BuildRibbon relies on
        // that difference to tell that the control inside is already registered.
        holder->setObjectName(name + QStringLiteral("Holder"));
        // From here to the end of the lambda, row means this layout and hides the table row of the
        // enclosing function. Read the table row's fields outside the lambda or before this line.
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(3);
        auto* caption = new QLabel(holder);
        caption->setObjectName(FieldCaptionName(name));
        // Gives the field its owner: it was made with no parent, and from here on it is deleted
        // together with the holder.
        f->setParent(holder);
        f->setObjectName(name);
        // The caller sees only the holder, so this is the one chance to register the field and its
        // label under their own names. Without it, later lookups of either would find nothing.
        made.Add(name, f);
        made.Add(caption->objectName(), caption);
        row->addWidget(caption);
        // The stretch of 1 hands spare width to the field, while the caption, added without
        // stretch, keeps to the size of its text.
        row->addWidget(f, 1);
        return holder;
    };
    switch (row.Kind) {
    case K::Button:
    case K::Action:
        // An Action row starts as an ordinary empty button. BindRibbonAction later gives it the
        // action whose object name equals the row's, and with it the text and the click behaviour.
        return button(new QToolButton(parent), false);
    case K::Toggle:
        return button(new QToolButton(parent), true);
    case K::Rotation:
        // Made as a RotationButton so that its DoubleClicked and Released callbacks can be set
        // afterwards through the registry; both are still empty here.
        return button(new RotationButton(parent), false);
    case K::Check: {
        auto* box = new QCheckBox(parent);
        box->setObjectName(name);
        return box;
    }
    case K::Spin: {
        auto* spin = new QSpinBox;
        // A new QSpinBox accepts 0 to 99 and clamps anything beyond, so a value such as 500 would
        // silently become 99. The wide range lets larger numbers through; negative ones are still
        // raised to 0.
        spin->setRange(0, 1000000);
        return field(spin);
    }
    case K::Edit: {
        auto* edit = new QLineEdit;
        // Limits the edit to 90 pixels, since the stretch given in the holder's layout would
        // otherwise let it grow with the group.
        edit->setMaximumWidth(90);
        return field(edit);
    }
    case K::Combo:
        return field(new RibbonCombo);
    case K::Label: {
        // A label that stands alone in its group. It is registered under the row's own name,
        // without the caption suffix, which is why CaptionRibbon and RibbonControlCaption each
        // have a separate branch for it.
        auto* label = new QLabel(parent);
        label->setObjectName(name);
        return label;
    }
    }
    // Reached only by a kind that has no case above. BuildRibbon uses the result without testing
    // it, so a new RibbonKind needs its case here before a row of kCommands may use it.
    return nullptr;
}

// Finds the row of kMenuItems for an action's object name, or null when no row has it; kSubmenus
// and kQuickItems are not searched. The result points into the table itself, and AdoptMenuAction
// depends on that to step on to the rows after it.
const RibbonMenuRow* MenuRow(const QString& action) {
    for (const RibbonMenuRow& r : kMenuItems)
        if (r.Action.Name() == action) return &r;
    return nullptr;
}

} // namespace

// This and the five functions below hand out views of the constant tables. Nothing is copied, and
// the spans stay valid for as long as the program runs.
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

// Collects the Polish and English text of the controls and menu actions that carry their own
// caption. The list is built on the first call and kept, so the returned span stays valid and
// later calls cost nothing. Captions of pages, groups and submenus are not included.
std::span<const CaptionText> RibbonCaptionRows() {
    static const std::vector<CaptionText> rows = [] {
        std::vector<CaptionText> r;
        // Spins, edits and combos are left out because their text sits on a separate label and not
        // on the control the row names. Action rows drop out through their null caption, since
        // their text comes from the bound action.
        for (const RibbonCommand& c : kCommands)
            if (c.Polish && c.Kind != K::Spin && c.Kind != K::Edit && c.Kind != K::Combo)
                r.push_back({c.Control.Text(), c.Polish, c.English});
        // Rows that are not Own are passed over, so the action Ustawienia, which is listed in both
        // tables, enters once, from the menu items.
        for (std::span<const RibbonMenuRow> table : MenuTables())
            for (const RibbonMenuRow& m : table)
                if (m.Own && m.Polish) r.push_back({m.Action.Text(), m.Polish, m.English});
        return r;
    }();
    return rows;
}

// Fills an empty bar and returns the registry that the functions below need. The order of the
// steps matters: groups look up their page, controls their group, menu items their submenu, and
// shared quick items an action made for the menu. Pages, groups and menu entries start with their
// Polish text, while the controls stay blank until CaptionRibbon runs.
RibbonControls BuildRibbon(RibbonBar& bar) {
    RibbonControls made;
    for (const RibbonPageRow& p : kPages)
        bar.AddPage(QString::fromLatin1(p.Name), QString::fromUtf8(p.Polish));
    for (const RibbonGroupRow& g : kGroups)
        bar.AddGroup(QString::fromLatin1(g.Page), QString::fromLatin1(g.Name), QString::fromUtf8(g.Polish));
    // Controls are added in table order, and that order decides how they stack in the group: with
    // three to a column, a fourth small control starts the next one. A row whose group is unknown
    // is skipped, and its control is neither created nor registered.
    for (const RibbonCommand& c : kCommands) {
        RibbonGroup* group = bar.Group(QString::fromLatin1(c.Group));
        if (!group) continue;
        QWidget* control = MakeControl(c, group, made);
        // True for buttons, check boxes and labels, which come back under the row's own name. For
        // a spin, edit or combo the name ends in "Holder", the test fails, and the holder stays
        // out of the registry; MakeControl has already added the field.
        if (control->objectName() == c.Control.Name()) made.Add(control->objectName(), control);
        // For a field this puts the holder into the group, so the caption and its input take one
        // cell together.
        group->AddControl(control, c.Size == RibbonSize::Large);
    }

    QMenu* menu = bar.ApplicationMenu();
    // Four actions named F1 to F4 at the top of the menu, above the separator. They are created
    // with empty text and no table row gives them any, so they can only be filled in by looking
    // them up by name.
    for (int k = 1; k <= 4; ++k) {
        QAction* recent = menu->addAction(QString());
        recent->setObjectName(QStringLiteral("F%1").arg(k));
        made.Add(recent->objectName(), recent);
    }
    menu->addSeparator();
    // The submenus are registered as they are made, because the next loop finds them through the
    // registry and not through the menu.
    for (const RibbonMenuRow& s : kSubmenus) {
        QMenu* sub = menu->addMenu(QString::fromUtf8(s.Polish));
        sub->setObjectName(s.Menu.Name());
        made.Add(sub->objectName(), sub);
    }
    for (const RibbonMenuRow& m : kMenuItems) {
        // The row only marks a place for an action from elsewhere. Creating one here as well would
        // leave two entries of the same name once AdoptMenuAction inserts the other.
        if (!m.Own) continue;
        // The pointer is used without a test, so the menu of each Own row must be listed in
        // kSubmenus, as it is for all rows now. A row for a new menu needs its submenu row added
        // too.
        auto* sub = made.Get<QMenu>(m.Menu);
        QAction* a = sub->addAction(QString::fromUtf8(m.Polish));
        a->setObjectName(m.Action.Name());
        made.Add(a->objectName(), a);
    }
    for (const RibbonMenuRow& q : kQuickItems) {
        if (!q.Own) {
            // Puts the menu's own action on the quick-access bar, so its text, enabled state and
            // trigger are the same in both places. This works only because the menu items were
            // made above; if the action is not registered, the bar simply goes without that item.
            if (auto* shared = made.Get<QAction>(q.Action)) bar.AddQuickItem(shared);
            continue;
        }
        // Parented to the bar, which deletes it. The actions of the submenus belong to their menus
        // instead.
        auto* a = new QAction(QString::fromUtf8(q.Polish), &bar);
        a->setObjectName(q.Action.Name());
        made.Add(a->objectName(), a);
        bar.AddQuickItem(a);
    }
    return made;
}

// Sets all the captions that the tables hold to one language, then refits the groups. It changes
// text only and creates nothing, so it can run again at each change of language. Objects missing
// from the registry are passed over.
void CaptionRibbon(RibbonBar& bar, const RibbonControls& made, uint8_t language) {
    for (const RibbonPageRow& p : kPages)
        bar.SetPageCaption(QString::fromLatin1(p.Name), Tr(language, p.Polish, p.English));
    for (const RibbonGroupRow& g : kGroups)
        if (RibbonGroup* group = bar.Group(QString::fromLatin1(g.Name)))
            group->SetCaption(Tr(language, g.Polish, g.English));
    for (const RibbonCommand& c : kCommands) {
        // Rows without a caption are the Action buttons. They show the text of the action bound to
        // them, and writing here would replace it.
        if (!c.Polish) continue;
        const QString text = Tr(language, c.Polish, c.English);
        // The text of a field goes to the label beside it. Setting it on the field itself would be
        // wrong, since the text of an edit is the user's value.
        if (c.Kind == K::Spin || c.Kind == K::Edit || c.Kind == K::Combo) {
            if (auto* l = made.Get<QLabel>(FieldCaptionName(c.Control.Name()))) l->setText(text);
        } else if (auto* b = made.Get<QAbstractButton>(c.Control)) {
            // QAbstractButton is the common base of QToolButton and QCheckBox, so this one branch
            // serves buttons, toggles, rotation buttons and check boxes.
            b->setText(text);
        } else if (auto* l = made.Get<QLabel>(c.Control)) {
            l->setText(text);
        }
    }
    // Submenus take their own loop because MenuTables leaves them out and because a QMenu has a
    // title rather than a text.
    for (const RibbonMenuRow& s : kSubmenus)
        if (auto* sub = made.Get<QMenu>(s.Menu)) sub->setTitle(Tr(language, s.Polish, s.English));
    // An action shared by the menu and the quick-access bar is captioned once, through its row in
    // kMenuItems; its row in kQuickItems is not Own and is skipped.
    for (std::span<const RibbonMenuRow> table : MenuTables())
        for (const RibbonMenuRow& m : table)
            if (m.Own)
                if (auto* a = made.Get<QAction>(m.Action)) a->setText(Tr(language, m.Polish, m.English));
    // Captions of another length: the groups are fitted to the bar again.
    bar.FitGroups();
}

// Attaches an action created elsewhere to the ribbon button that was reserved for it. The match
// needs an Action row with exactly the action's object name, so the name must be set before the
// call. Returns false for a null action, for a name without such a row, and when the button is not
// registered.
bool BindRibbonAction(const RibbonControls& made, QAction* action) {
    if (!action) return false;
    for (const RibbonCommand& c : kCommands) {
        // The kind is tested as well as the name, so an action that happens to share its name with
        // an ordinary button does not take that button over.
        if (c.Kind != K::Action || c.Control.Name() != action->objectName()) continue;
        auto* b = made.Get<QToolButton>(c.Control);
        if (!b) return false;
        // The button now shows the action's text, icon and enabled state, follows its later
        // changes, and triggers it when clicked.
        b->setDefaultAction(action);
        return true;
    }
    return false;
}

// Inserts an action created elsewhere into a submenu. If kMenuItems lists its name, the table
// decides both the menu and the place, and the menu argument is ignored; otherwise the action goes
// to the end of the given menu. Nothing happens for a null action or a menu that is not
// registered. The registry is not changed, so the action cannot be found there afterwards.
void AdoptMenuAction(const RibbonControls& made, QAction* action, RibbonName menu) {
    if (!action) return;
    const RibbonMenuRow* row = MenuRow(action->objectName());
    auto* sub = made.Get<QMenu>(row ? row->Menu : menu);
    if (!sub) return;
    // Before the first item listed after it that the menu already holds.
    QAction* before = nullptr;
    // Looks for the nearest later neighbour already present, which gives table order whatever the
    // order of the calls. If ZrzucObrazy arrives first, it is appended. Drukuj_obraz then finds
    // Ustaw_druk absent but ZrzucObrazy present, and goes before it. Ustaw_druk, coming last, also
    // goes before ZrzucObrazy and so ends up between the two.
    if (row) {
        const QList<QAction*> present = sub->actions();
        for (const RibbonMenuRow* r = row + 1; r != std::end(kMenuItems) && !before; ++r) {
            // Rows of other menus are stepped over and do not end the search, so the rows of one
            // menu need not stand together in the table.
            if (!(r->Menu == row->Menu)) continue;
            for (QAction* a : present)
                if (a->objectName() == r->Action.Name()) {
                    // The break leaves only the inner loop; the outer one ends because its
                    // condition tests before. The first match is therefore kept, and it is the
                    // closest one in table order.
                    before = a;
                    break;
                }
        }
    }
    // With before still null, Qt appends the action. That covers unlisted actions and those with
    // no later neighbour in the menu yet. The menu does not take ownership, so the action must be
    // kept alive by whoever made it.
    sub->insertAction(before, action);
}

// Reads the caption a control shows now, in the current language, including any "&" that marks a
// shortcut letter. The field label is tried first, because a spin, edit or combo is neither a
// button nor a label and its text would not be found otherwise. The result is empty when nothing
// suitable is registered, and also for a control not yet captioned.
QString RibbonControlCaption(const RibbonControls& made, RibbonName control) {
    if (auto* l = made.Get<QLabel>(FieldCaptionName(control.Name()))) return l->text();
    if (auto* b = made.Get<QAbstractButton>(control)) return b->text();
    if (auto* l = made.Get<QLabel>(control)) return l->text();
    return {};
}

} // namespace kelta
