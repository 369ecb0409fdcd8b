// Captions and hints of the model window's editing commands, shortcuts,
// openers and option buttons, and of the ribbon groups that hold them.

#include "editor/ui/model_window_texts.h"

namespace kelta {

namespace {

const CaptionText kCaptions[] = {
    // groups
    {"GroupGrupy", "Grupy", "Groups"},
    {"GroupGrupyWidok", "Grupy", "Groups"},
    {"GroupModyfikuj", "Modyfikuj", "Change"},
    {"GroupModyfikujWidok", "Modyfikuj", "Change"},
    {"GroupDodaj", "Dodaj", "Add"},
    {"GroupWidokEdycja", "Widok", "View"},
    {"GroupSiatka", "Siatka", "Mesh"},
    {"GroupKaty", "Kąty widoku", "View angles"},
    {"GroupMonitor", "Narzędzia", "Tools"},
    {"GroupMonitorWidok", "Narzędzia", "Tools"},
    {"GroupPlik", "Plik", "File"},
    {"GroupPlikWidok", "Plik", "File"},
    {"GroupStatykaNieliniowa", "Statyka nieliniowa", "Nonlinear statics"},
    {"GroupDynamikaLiniowa", "Dynamika liniowa", "Linear dynamics"},
    {"GroupZagadnienieWlasne", "Zagadnienie własne", "Eigenproblem"},
    {"GroupAnalizaSpektralna", "Analiza spektralna", "Spectral analysis"},
    // group, delete, copy and move, division, flip, search, merge, distance
    {"GrupujEdycja", "&Grupuj", "&Group"},
    {"GrupujWidok", "&Grupuj", "&Group"},
    {"Odgrupuj", "&Odgrupuj", "&Ungroup"},
    {"EdytujGrupeEdycja", "&Edytuj grupę", "&Edit group"},
    {"EdytujGrupeWidok", "&Edytuj grupę", "&Edit group"},
    {"SpeedButton9", "&Usuń obiekty", "&Delete objects"},
    {"FlipEdycja", "&Flip", "&Flip"},
    {"FlipWidok", "&Flip", "&Flip"},
    {"SzukajWidok", "&Szukaj", "&Find"},
    {"WymiaryWidok", "W&ymiary", "&Dimensions"},
    {"ScalModel", "Scal &model", "&Merge model"},
    // shortcuts
    {"MonitorModel", "&Monitor", "&Monitor"},
    {"MonitorWidok", "&Monitor", "&Monitor"},
    {"QuickMonitor", "Monitor", "Monitor"},
    {"RejestrWidok", "&Rejestr", "&Registry"},
    {"Ustawienia", "Ustawienia", "Settings"},
    // openers and option buttons
    {"DodajPunkt1", "Dodaj punkt", "Add point"},
    {"DodajLinie1", "Dodaj linię", "Add line"},
    {"DodajPowierzchnie1", "Dodaj powierzchnię", "Add surface"},
    {"DodajBryle1", "Dodaj bryłę", "Add body"},
    {"SpeedButton61", "Zamknij", "Close"},
    {"ZamknijWidok", "Zamknij", "Close"},
    {"Button2", "Parametry NL", "NL parameters"},
    {"Button2Dynamika", "Parametry NL", "NL parameters"},
    {"Label56", "Licz. wektrów", "Vectors"},
    {"Label57", "Ogr. iteracji", "Iteration limit"},
    {"Submenu_Model", "Model", "Model"},
    {"Submenu_Import/Export", "Import/Export", "Import/Export"},
    {"Submenu_Drukuj", "Drukuj", "Print"},
    {"Submenu_Zaawansowane", "Zaawansowane", "Advanced"},
    {"Submenu_Ustaw pulpit", "Ustaw pulpit", "Set desktop"},
    {"Submenu_Pomoc", "Pomoc", "Help"},
};

const CaptionText kHints[] = {
    {"Ustawienia", "Option", "Option"},
    {"Edit2", "Dokładność iteracji zagadnienia własnego", "Iteration accuracy of the eigenproblem"},
    {"Edit3", "Mnożnik analizy spektralnej", "Multiplier of the spectral analysis"},
    {"Edit4", "Dokładność scalania", "Merge precision"},
    {"Edit5", "Krok całkowania", "Integration step"},
    {"Edit8", "Od chwili", "Start time"},
};

} // namespace

std::span<const CaptionText> CommandCaptions() {
    return kCaptions;
}

std::span<const CaptionText> CommandHints() {
    return kHints;
}

} // namespace kelta
