#pragma once
// The parts of the model window that the wiring reaches, each named by its
// purpose: typed pointers to the window's own controls, set once where the
// window is built. A control that no part names stays the window's own.

#include <array>
#include <vector>

class QAction;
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

} // namespace kelta
