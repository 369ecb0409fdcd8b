#pragma once
// The parts of the model window that the wiring reaches, each named by its
// purpose: typed pointers to the window's own controls, set once where the
// window is built. A control that no part names stays the window's own.

#include <array>
#include <vector>

class QAction;
class QMenu;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QSplitter;
class QWidget;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace kelta {

class PreviewBox;
class QuickAccessBar;
class RibbonBar;

// The side panel beside the drawing area: the read-out lines, the lines of
// the object under the pointer, the scheme block and the element preview.
struct SidePanel {
    QWidget* Panel = nullptr;               // the whole panel
    QWidget* Readouts = nullptr;            // the six read-out lines
    QWidget* ObjectLines = nullptr;         // the kind, number and face lines
    QWidget* SchemeBlock = nullptr;         // the scheme block
    QSplitter* Splitter = nullptr;          // between the panel's parts
    std::array<QLabel*, 6> ReadoutLabels{}; // Label1 .. Label6
    std::array<QLabel*, 3> AngleLabels{};   // the view angles, Label4 .. Label6
    QLabel* Kind = nullptr;                 // Label7
    QLabel* Number = nullptr;               // Label8
    QLabel* Face = nullptr;                 // Label30
    std::array<QLabel*, 12> SchemeLines{};  // Label9 .. Label14, Label20 .. Label25
    QLabel* SchemeCaption = nullptr;        // "Schemat"
    QSpinBox* Scheme = nullptr;             // the current load scheme
    QLabel* SchemeCount = nullptr;          // the number of schemes
    QLabel* SchemeName = nullptr;           // the current scheme's name
    QLabel* ForcesCaption = nullptr;        // "Siły wewnętrzne"
    QLabel* Axes = nullptr;                 // the axes the element results are shown in
    PreviewBox* ElementPreview = nullptr;
    QLabel* PreviewCaption = nullptr; // Label18, "Element" over the preview
};

// The status line at the foot of the window.
struct StatusLine {
    QLabel* Text = nullptr;
};

// The load-scheme and group toolbar floating over the top of the drawing
// area.
struct SchemeToolbar {
    QFrame* Bar = nullptr;
    QComboBox* Schemes = nullptr;    // the scheme list
    QComboBox* Categories = nullptr; // the category list
    QComboBox* Groups = nullptr;     // the group list
    QToolButton* Add = nullptr;      // "DODAJ"
    QToolButton* Delete = nullptr;   // "USUŃ"
    QToolButton* Edit = nullptr;     // "EDIT"
    QToolButton* Gravity = nullptr;  // "+GRAV"
    QToolButton* Accept = nullptr;   // "AKCEPTUJ"
    QToolButton* Fold = nullptr;     // folds the toolbar to a strip and back
    QToolButton* Group = nullptr;    // "GRUPUJ"
    QToolButton* AllGroups = nullptr; // "ALL": every group in the list
};

// "Widok 3D": the switch on the page "Edycja" and its twin on "Widok".
struct SolidViewButtons {
    QToolButton* Edit = nullptr;
    QToolButton* View = nullptr;
};

// The page "Parametry" as the analysis dialog and its kept settings see it:
// the option buttons in the order of AnalysisOptionButtons(), the numeric
// fields in the order of RibbonEdits(), the spin boxes in the order of
// TForm2::MirroredSpinEdits().
struct AnalysisParameterGroups {
    std::vector<QToolButton*> OptionButtons;
    std::vector<QLineEdit*> Edits;
    std::vector<QSpinBox*> MirroredSpins;
    QComboBox* Kind = nullptr;                  // the analysis kind list ("Wybierz rodzaj analizy")
    QToolButton* NonlinearParameters = nullptr; // "Parametry NL" of "Statyka nieliniowa"
    QLabel* DampingCaption = nullptr;           // the damping captions
    QSpinBox* Eigenvectors = nullptr;           // "Licz. wektrów"
    QSpinBox* IterationLimit = nullptr;         // "Ogr. iteracji"
};

// The results groups of the page "Ustaw": "Spektrum" of "Wykres", and the
// four calculator commands of "Schematy obciążeń".
struct ResultsSetupGroups {
    QToolButton* Spectrum = nullptr;
    QToolButton* Superposition = nullptr; // "Superpozycja"
    QToolButton* Extremes = nullptr;      // "Ekstremalne"
    QToolButton* Combinations = nullptr;  // "Kombinacje"
    QToolButton* Envelope = nullptr;      // "Obwiednia"
};

// The exports of the application menu: "Export do KELTa", "Export do SAP4".
struct ExportMenuItems {
    QAction* Kelta = nullptr;
    QAction* Sap4 = nullptr;
};

// The commands that take the model to its results and keep it: the page
// "Model" with its twins.
struct ModelCommandButtons {
    QToolButton* Save = nullptr;         // "Zapisz model", down while unsaved
    QToolButton* Units = nullptr;        // "Jednostki"
    QToolButton* Description = nullptr;  // "Opis projektu"
    QToolButton* Register = nullptr;     // "Rejestr"
    QToolButton* Mesh = nullptr;         // "Gen. MES"
    QToolButton* Compute = nullptr;      // "Oblicz", shown after a good mesh
    QToolButton* Centre = nullptr;       // "Centruj"
    QToolButton* Undo = nullptr;         // "Cofnij"
    QToolButton* Redo = nullptr;         // "Ponów"
    QToolButton* Snapshot = nullptr;     // "Zdjęcie" on "Model"
    QToolButton* SnapshotView = nullptr; // "Zdjęcie" on "Widok"
};

// The editing commands of the page "Edycja": the object filter and the
// commands that act on the picked objects.
struct EditCommandControls {
    QComboBox* ObjectType = nullptr; // "Typ obiektów"
    QToolButton* Delete = nullptr;   // "Usuń obiekty"
    QToolButton* CopyMove = nullptr; // "Kopiuj/Przesuń"
    QToolButton* Search = nullptr;   // "Szukaj" on "Edycja"
};

// The numbering switches of the group "Numerowanie" and the load and
// support switches of "Obciążenia i podpory".
struct NumberingSwitches {
    std::array<QCheckBox*, 12> Labels{};  // in the order of the label layers
    QCheckBox* MeshElements = nullptr;    // "Elementy"
    QCheckBox* MeshNodes = nullptr;       // "Węzły"
    QToolButton* Unselect = nullptr;      // "Unselect"
    QToolButton* ShowLoads = nullptr;     // "Pokaż obciążenia"
    QToolButton* ShowSupports = nullptr;  // "Pokaż podpory"
    QToolButton* ShowLoadsView = nullptr; // "Pokaż obciążenia" on "Widok"
    QCheckBox* LoadValues = nullptr;      // "Wartości" of the loads on "Edycja"
};

// The results display's switches and the section-graph commands of the
// page "Ustaw".
struct ResultChartControls {
    QCheckBox* NoBackground = nullptr;      // "Bez tła"
    QCheckBox* ViewCen = nullptr;           // "View CEN"
    QCheckBox* ViewMode = nullptr;          // "View mode"
    QToolButton* PrincipalStress = nullptr; // "Główne 2-D"
    QToolButton* VonMises = nullptr;        // "Von Mises"
    QToolButton* Coarse = nullptr;          // "Zgrubny"
    QToolButton* Surface = nullptr;         // "Powierzchniowy"
    QToolButton* Section = nullptr;         // "Przekrój"
    QToolButton* Repeat = nullptr;          // "Powtórz"
    QAction* Straight = nullptr;            // "Po prostej"
    QAction* ToNodes = nullptr;             // "Do węzłów" of the averaging rule
    QAction* Average = nullptr;             // "Uśredniaj"
};

// The ribbon's frame: the bar with its pages, its caption, the application
// menu with its recent models and the quick-access bar, and the actions of
// the menu that other windows switch.
struct RibbonFrame {
    RibbonBar* Bar = nullptr;
    QLabel* Caption = nullptr;
    QuickAccessBar* QuickAccess = nullptr;
    QAction* QuickSave = nullptr; // quick-access item "Zapisz"
    QAction* QuickUndo = nullptr; // quick-access item "Cofnij"
    QMenu* ApplicationMenu = nullptr;
    std::array<QAction*, 4> RecentItems{}; // F1 .. F4
    QAction* Settings = nullptr;           // "Ustawienia"
    QAction* QuickMainWindow = nullptr;    // quick-access "Okno główne"
    QAction* Hints = nullptr;              // "Podpowiedzi"
    QAction* Merge = nullptr;              // "Scalaj"
    QAction* BandwidthReduction = nullptr; // "Redukuj półpasmo macierzy"
};

// The view angle boxes Edit9 .. Edit11 of the page "Edycja".
struct ViewAngleBoxes {
    std::array<QLineEdit*, 3> Edit{};
};

} // namespace kelta
