#pragma once
// What the model window's commands tell the group tool window, the copy and
// move window and the windows that edit an object before they slide in:
// plain descriptions that the editor's set-up functions build and the tool
// windows apply. Nothing here touches a widget, so the set-ups are checked
// without a display.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace kelta {

// A text in both languages, chosen when it is shown.
struct Bilingual {
    QString Polish;
    QString English;
    const QString& In(int language) const { return language == 1 ? English : Polish; }
    bool operator==(const Bilingual&) const = default;
};

// Command codes of the group tool window (the tag of its main button).
enum GroupCommand : int {
    NoGroupCommand = 0,
    GroupObjects = 2,
    DeleteObjects = 3,
    DivideByCount = 4,
    DivideByCoefficient = 5,
    SearchObject = 6,
    SearchNodeOrElement = 7,
    FlipObjects = 8,
    AttachEntries = 9,
    DivideBySize = 10,
    DeleteElements = 11,
    UngroupObjects = 12,
    DivideIntoParts = 13,
};

// The group window's count spin edit with its caption (Label6).
struct GroupSpinSetup {
    Bilingual Caption;
    Bilingual Hint;
    int Value = 1;
    int Minimum = 1;
    int Maximum = 1000000;
    bool operator==(const GroupSpinSetup&) const = default;
};

// The group window's value edit with its caption (Label7); no Text keeps
// the text the edit holds.
struct GroupEditSetup {
    Bilingual Caption;
    Bilingual Hint;
    std::optional<QString> Text;
    bool operator==(const GroupEditSetup&) const = default;
};

// One set-up of the group tool window (TForm7).
struct GroupWindowSetup {
    int Code = NoGroupCommand;
    int Height = 168;
    int WidthSteps = 23; // slide-in steps of 10 pixels
    Bilingual MainCaption;
    bool MainEnabled = true;
    // The letter strip, top to bottom (Label51, Label52, Label53, Label5,
    // Label4, Label1), and the narrow/widen arrow Label2.
    std::array<QString, 6> Strip;
    QString Arrow = QStringLiteral(">");
    bool KindChoiceShown = true;         // RadioGroup1, object kinds
    bool NodeElementChoiceShown = false; // RadioGroup2, nodes or elements
    std::optional<GroupSpinSetup> Spin;  // SpinEdit1 with Label6, hidden when absent
    std::optional<GroupEditSetup> Edit;  // Edit1 with Label7, hidden when absent
    // Captions of the window's own buttons by object name (the attach
    // buttons), and of the element type window's two buttons.
    std::vector<std::pair<QString, Bilingual>> ButtonCaptions;
    std::vector<std::pair<QString, Bilingual>> ElementTypeCaptions;

    // What the model window does around applying it.
    std::optional<int> ObjectFilter; // its object-kind filter takes this item
    bool ClearPickedItem = false;
    bool ShownBeforeOpen = false;     // the window made visible before it slides in
    bool TickOrientation = false;     // "Orientacja" ticked (the orientation marks drawn)
    bool DrawDivisions = false;       // the division counts drawn, then the bitmap shown
    std::optional<int> SpinAfterOpen; // the spin edit's value once the window is open
};

// One set-up of the copy and move window (TForm6).
struct CopyWindowSetup {
    bool Move = false;
    bool CollapseToolWindows = false; // WsunInneOkna first
    bool StopIdleHint = false;
    // The hint window's four lines; absent: no hint.
    std::optional<std::array<Bilingual, 4>> Hints;
    std::array<QString, 4> Strip; // Label51, Label52, Label53, Label5
    // False when the window is open already (the move set-up of an empty
    // model, which collapses nothing): only the strip is written.
    bool FillAndOpen = true;
    QStringList Groups;   // "ALL" and the group names, for both boxes
    int SourceIndex = 0;  // ComboBox1 ("Z GRUPY")
    int TargetIndex = 0;  // ComboBox2 ("DO GRUPY")
    bool Repaint = false; // the view repainted before the window opens
};

// What "Edytuj" fills into the lines (8), surfaces (9) or solids (11)
// tool window before it edits object n: the window's Tag becomes n + 1.
// Lists hold "NONE" first; a selected index of 0 is "NONE".
struct ObjectEditFields {
    int Window = 0; // 0: nothing opens (a point, or no object)
    int Object = 0;
    std::array<int, 4> Points{}; // "PUNKT 1" .. "PUNKT 4" (lines use 1, 2 and, for an arc, 3)
    QString ElementTypeName;     // the type list's item of that name; empty: its first item
    QStringList Materials;       // "MATERIAŁ"
    int MaterialIndex = 0;
    QStringList Parameters; // "PARAMETRY" of lines
    int ParameterIndex = 0;
    std::optional<int> Rotate;        // "ROTATE" of lines, from the attached section
    int Divisions = 0;                // lines: the division count
    QString ElementSize;              // lines: the element size, with the decimal comma
    bool Arc = false;                 // lines: "Łuk" and the third point shown
    std::optional<QString> Thickness; // surfaces: "GRUBOŚĆ" (unset: left as it is)
    bool Quadrilateral = false;       // surfaces: "Czworokątna" and "PUNKT 4" shown
    bool operator==(const ObjectEditFields&) const = default;
};

} // namespace kelta
