#pragma once
// What the earlier subsystems ask of the entry tool windows, in groups by
// purpose: each caller names the groups it uses (Uses in neighbours.h). The
// entry windows implement them all; core/quiet_services.h holds the
// do-nothing implementations that stand in until they are installed.

#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "core/set_of_byte.h"
#include "core/tool_window_setups.h"

namespace kelta {

class ModelStore;

// The six slide-in tool windows, numbered as their forms: what
// OpenToolWindow reports and ReopenToolWindow takes.
enum ToolWindowId : int {
    NoToolWindow = 0,
    PointToolWindow = 4,
    CopyMoveToolWindow = 6,
    CommandToolWindow = 7,
    LineToolWindow = 8,
    SurfaceToolWindow = 9,
    SolidToolWindow = 11,
};

// The six slide-in tool windows as a whole: opening, closing, parking and
// captions.
class ToolWindowControls {
  public:
    virtual ~ToolWindowControls() = default;
    // Closes (slides out) every open tool window.
    virtual void CollapseToolWindows() = 0;
    // Index of the tool window that is open (0 none), and reopening it.
    virtual int OpenToolWindow() const = 0;
    virtual void ReopenToolWindow(int which) = 0;
    virtual void ActivateWindows() = 0; // re-caption the entry windows
    // Toggles the add-lines and add-surfaces windows.
    virtual void Form8Panel3Click() = 0;
    virtual void Form9Panel3Click() = 0;
    // Makes the points, lines, surfaces, solids, copy/move and group windows
    // visible again (after a model was opened).
    virtual void ShowToolWindows() = 0;
    // Parks the six tool windows as strips of width 0 at the model window's
    // right edge - 10 (group 170, copy/move 210, points 250, lines 290,
    // surfaces 330, solids 370 pixels below its top).
    virtual void ParkToolWindows(const QRect& modelWindowFrame) = 0;
    // The tag of a tool window by its form number: 4 points, 6 copy and
    // move, 7 groups, 8 lines, 9 surfaces, 11 solids; 0 closed, 1 open (for
    // adding), n + 1 editing object n.
    virtual int ToolWindowTag(int form) const = 0;
    // Its open-or-close toggle (Panel3Click), its captions in the current
    // language (FormActivate) and bringing it to the front.
    virtual void ToolWindowPanel3Click(int form) = 0;
    virtual void ActivateToolWindow(int form) = 0;
    virtual void BringToolWindowToFront(int form) = 0;
};

// The fields and lists of the points, lines, surfaces, copy and element type
// windows that other windows set or read.
class ObjectWindowFields {
  public:
    virtual ~ObjectWindowFields() = default;
    virtual void SetMaxElementSizeEdits(const QString& text) = 0;
    // Sets the item indexes of the line window's material and section lists
    // and of the surface window's material list.
    virtual void SetLineWindowLists(int material, int section) = 0;
    virtual void SetSurfaceWindowMaterial(int material) = 0;
    // The item indexes those lists hold now.
    virtual int LineWindowMaterial() const = 0;
    virtual int LineWindowSection() const = 0;
    virtual int SurfaceWindowMaterial() const = 0;
    // True while the line window's "EA" element button is down.
    virtual bool LineElementsEA() const = 0;
    // The six check boxes of the copy and move window, mirrored by the options.
    virtual void SetCopyOptions(const bool (&boxes)[6]) = 0;
    // Closes the element type window.
    virtual void ZamknijForm10() = 0;
    // The "Nie numeruj" box of the points (4), lines (8) or surfaces (9) window.
    virtual void SetNoNumbering(int form, bool on) = 0;
    // The copy and move window: a set-up applied (strip; unless only the
    // strip is written, both group boxes, their remembered positions and the
    // unchecked pick box), and the focus on its move button.
    virtual void SetUpCopyWindow(const CopyWindowSetup& setup) = 0;
    virtual void FocusMoveButton() = 0;
    // "Edytuj": the lines, surfaces or solids window opened for editing the
    // object (its Tag the object + 1) with the fields filled; Window 0 opens
    // nothing.
    virtual void EditObject(const ObjectEditFields& fields) = 0;
};

// The group tool window, the group list window and the group commands.
class GroupWindowControls {
  public:
    virtual ~GroupWindowControls() = default;
    virtual void RefillGroupList(const ModelStore&) = 0;
    // Closes the group list window when it is open; true when it was.
    virtual bool CloseGroupListWindow() = 0;
    // The group list window.
    virtual void Form5Activate() = 0;
    // The object-type choice ("TYP OBIEKTU") of the group window and of the
    // copy window: each takes item (0 all .. 4 solids) when it shows another.
    virtual void SetObjectTypeChoice(int item) = 0;
    // The group window is set up for a search (command 6 or 7).
    virtual bool GroupWindowSearching() const = 0;
    // The group tool window: its command code (the tag of its main button)
    // and its spin edit's value; a set-up applied (height, captions, strip,
    // controls, code); made visible before it slides in; the spin value set.
    virtual int GroupWindowSpinValue() const = 0;
    virtual void SetUpGroupWindow(const GroupWindowSetup& setup) = 0;
    virtual void ShowGroupWindow() = 0;
    virtual void SetGroupWindowSpinValue(int value) = 0;
    // Deletes every selected object whose kind passes kindFilter (0 all) and
    // that lies in the named group ("ALL" or no group name: any), asking
    // about objects that register entries name; what was built on a deleted
    // object goes too. Objects go as deleted records (kind 0) until the
    // cleaning.
    virtual void UsunGrupe(ModelStore& store, int kindFilter, const QString& group) = 0;
    // Reverses the selected lines and surfaces, regenerates the mesh,
    // repaints and draws the orientation marks.
    virtual void Flip(ModelStore& store) = 0;
    // The group list window at a place with its items (group i + 1 at item i)
    // checked as given, shown; and "ALL": every group visible, the list closed.
    virtual void ShowGroupList(const QStringList& names, const std::vector<bool>& checked,
                               const QPoint& at) = 0;
    virtual void Wybierzwszystkiegrupy(ModelStore& store) = 0;
    // The group window's command code (the Tag of its main button; 2 group).
    virtual int GroupWindowCommand() const = 0;
};

// The quick 2D supports window.
class QuickSupportControls {
  public:
    virtual ~QuickSupportControls() = default;
    virtual void ResetSupport2DCounters(int button) = 0;
    // Closes the window.
    virtual void CloseSupport2D() = 0;
    // The quick 2D supports window (TSupport2D, a child overlay of the model
    // window): its tag (the object it works on), its size, placing its
    // top-left corner in the model window's coordinates, enabling one of its
    // buttons by name, and its three delete buttons "Kasuj podporę",
    // "Kasuj przegub" and "Kasuj obciążenie".
    virtual int Support2DTag() const = 0;
    virtual bool Support2DVisible() const = 0;
    virtual void SetSupport2DTag(int object) = 0;
    virtual QSize Support2DSize() const = 0;
    virtual void PlaceSupport2D(const QPoint& topLeft) = 0;
    virtual void EnableSupport2DButton(const QString& name, bool enabled) = 0;
    virtual void Support2DBitBtn10Click() = 0;
    virtual void Support2DBitBtn11Click() = 0;
    virtual void Support2DBitBtn12Click() = 0;
    // The quick 2D window's gravity button "GRAW" takes the state of the load
    // scheme toolbar's "+GRAV".
    virtual void SetSupport2DGravity(bool down) = 0;
    // The quick 2D window shown, its frame on the screen, and the focus.
    virtual void ShowSupport2D() = 0;
    virtual QRect Support2DFrame() const = 0;
    virtual void FocusSupport2D() = 0;
};

// The dimensions and labels bar, the dimension window and the view
// annotations they make.
class DimensionControls {
  public:
    virtual ~DimensionControls() = default;
    // View annotations: deletes every record whose kind is in the set, and
    // every annotation made outside the model view.
    virtual void Kasuj2Typ(ModelStore& store, const SetofByte& kinds) = 0;
    // Hides the dimensions and labels bar and finishes a pending pick.
    virtual void SpeedButton30Click2() = 0;
    virtual bool DimensionBarVisible() const = 0;
    // Shows the dimension tool window (while results are loaded).
    virtual void ShowDimensionTool() = 0;
    // Re-caption of the floating label, the dimensions window, the value-labels
    // window and the snap tray.
    virtual void ActivateLabelWindows() = 0;
    // The dimension window's three show switches (1 dimension lines, 2 free
    // and pinned labels of kinds 5 and 6, 3 labels of kinds 0 and 7), checked
    // at start, and whether the window is shown (ShowDimensionTool shows it).
    virtual bool DimensionSwitch(int which) const = 0;
    virtual bool DimensionWindowVisible() const = 0;
    // The dimensions and labels bar with its caption as a title, shown.
    virtual void ShowDimensionBar(const QString& caption) = 0;
    // "Edytuj wpis": the annotation's text in the dimensions bar's edit with
    // its commit button, whose Tag is the annotation number; the edit's top
    // left on the screen, none when nothing was shown.
    virtual std::optional<QPoint> EditAnnotationText(int number) = 0;
    // The bar's "Dodaj tekst" (its Tekst1Click): a free text floats at the
    // pointer in the label font of height 24.
    virtual void AddFreeText() = 0;
};

// The value labels and the floating label over the drawing area.
class OverlayLabels {
  public:
    virtual ~OverlayLabels() = default;
    // The value-labels window (TForm16, a child overlay of the model window):
    // its title, value lines 1..6, shown with its first `lines` lines and its
    // top-left corner at a point of the model window (it returns its frame
    // in the model window, empty when it was not shown; its Tag becomes 1),
    // hidden with its title and lines emptied (Tag 0), and its Tag.
    virtual void SetValueLabelsTitle(const QString& title) = 0;
    virtual void SetValueLabelsLine(int line, const QString& text) = 0;
    virtual QRect ShowValueLabels(const QPoint& topLeft, int lines) = 0;
    virtual void HideValueLabels() = 0;
    virtual int ValueLabelsTag() const = 0;
    // The floating label (TLabelUnit, a child overlay of the model window):
    // shown with its text and top-left corner in the model window, fitted to
    // the text (its frame returned, empty when not shown), and hidden.
    struct FloatingLabel {
        QString Text;
        int FontHeight = 0;  // 0 keeps the label's font height
        QRgb FontColour = 0; // used when SetColours is true
        QRgb WindowColour = 0;
        bool SetColours = false;
        QPoint TopLeft;
    };
    virtual QRect ShowFloatingLabel(const FloatingLabel& label) = 0;
    virtual void HideFloatingLabel() = 0;
    virtual bool FloatingLabelVisible() const = 0;
};

// What a click on the drawing area fills in the tool windows.
class DrawingAreaPicks {
  public:
    virtual ~DrawingAreaPicks() = default;
    // The pick fields that the drawing area's clicks fill, numbered as the
    // windows' own fields (the points window's Edit1..Edit3, the SpinEditN
    // fields of the lines, surfaces and solids windows, the copy window's
    // SpinEdit2): a field set from a number's text and shown filled (lime,
    // bold), a field reset (the background colour, normal font, the Shift
    // list under it emptied), and a number appended to the Shift list under
    // a field (shown, 17 pixels a row). A window that is not built takes
    // nothing.
    enum class PickWindow {
        Points = PointToolWindow,
        Copy = CopyMoveToolWindow,
        Lines = LineToolWindow,
        Surfaces = SurfaceToolWindow,
        Solids = SolidToolWindow,
    };
    virtual void SetPickField(PickWindow w, int field, const QString& text) = 0;
    virtual void ResetPickField(PickWindow w, int field) = 0;
    virtual void AddShiftListItem(PickWindow w, int field, int number) = 0;
    // Item index of a radio group of a pick window: the lines window's "Typ
    // linii" (group 1: 0 "Prosta", 1 "Łuk"), the surfaces window's
    // "Rozpięta" (1: 0 "Na punktach", 1 "Na liniach") and "Powierzchnia" (2:
    // 0 "Trójkątna", 1 "Czworokątna"), the solids window's "Rozpięta" (1) and
    // "Bryła" (2: 0 "Czworościan", 1 "Sześcian").
    virtual int PickWindowChoice(PickWindow w, int group) const = 0;
    // The points window's X, Y, Z texts, and its "Dodaj" (DodajWezly: adds
    // the point, refusing a duplicate with its own message).
    virtual void SetPointTexts(const QString& x, const QString& y, const QString& z) = 0;
    virtual void DodajWezly(ModelStore&) = 0;
    // The lines window's "Dodaj" (BitBtn1Click): adds the line of its fields.
    virtual void AddLineFromFields(ModelStore&) = 0;
    // The snap tray: "Przyciągaj do siatki" (ticked while the tray is shown)
    // and the grid steps along X and Y as typed; a step counts only when it
    // is a positive finite number (SnapStep).
    virtual bool SnapToGrid() const = 0;
    virtual QString GridStepX() const = 0;
    virtual QString GridStepY() const = 0;
};

} // namespace kelta
