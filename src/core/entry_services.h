#pragma once
// What the earlier subsystems ask of the entry tool windows, in groups by
// purpose: each caller takes the group it uses. The entry windows implement
// them all (EntryServices in neighbours.h); the do-nothing defaults stand in
// until they are installed.

#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "core/point3d.h"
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

// Centres the entry windows compute for surfaces and solids.
class ObjectCentres {
  public:
    virtual ~ObjectCentres() = default;
    // Centre of a surface and of a solid from their boundary objects; by
    // default the core's SurfaceCentre and SolidCentre.
    virtual TPoint3D SrodekMultiPowierzchni(const ModelStore&, int num);
    virtual TPoint3D SrodekMultiBryly(const ModelStore&, int num);
};

// The six slide-in tool windows as a whole: opening, closing, parking and
// captions.
class ToolWindowControls {
  public:
    virtual ~ToolWindowControls() = default;
    // Closes (slides out) every open tool window.
    virtual void CollapseToolWindows() {}
    // Index of the tool window that is open (0 none), and reopening it.
    virtual int OpenToolWindow() const { return 0; }
    virtual void ReopenToolWindow(int /*which*/) {}
    virtual void ActivateWindows() {} // re-caption the entry windows
    // Toggles the add-lines and add-surfaces windows.
    virtual void Form8Panel3Click() {}
    virtual void Form9Panel3Click() {}
    // Makes the points, lines, surfaces, solids, copy/move and group windows
    // visible again (after a model was opened).
    virtual void ShowToolWindows() {}
    // Parks the six tool windows as strips of width 0 at the model window's
    // right edge - 10 (group 170, copy/move 210, points 250, lines 290,
    // surfaces 330, solids 370 pixels below its top).
    virtual void ParkToolWindows(const QRect& /*modelWindowFrame*/) {}
    // The tag of a tool window by its form number: 4 points, 6 copy and
    // move, 7 groups, 8 lines, 9 surfaces, 11 solids; 0 closed, 1 open (for
    // adding), n + 1 editing object n.
    virtual int ToolWindowTag(int /*form*/) const { return 0; }
    // Its open-or-close toggle (Panel3Click), its captions in the current
    // language (FormActivate) and bringing it to the front.
    virtual void ToolWindowPanel3Click(int /*form*/) {}
    virtual void ActivateToolWindow(int /*form*/) {}
    virtual void BringToolWindowToFront(int /*form*/) {}
};

// The fields and lists of the points, lines, surfaces, copy and element type
// windows that other windows set or read.
class ObjectWindowFields {
  public:
    virtual ~ObjectWindowFields() = default;
    virtual void SetMaxElementSizeEdits(const QString& /*text*/) {}
    // Sets the item indexes of the line window's material and section lists
    // and of the surface window's material list.
    virtual void SetLineWindowLists(int /*material*/, int /*section*/) {}
    virtual void SetSurfaceWindowMaterial(int /*material*/) {}
    // The item indexes those lists hold now.
    virtual int LineWindowMaterial() const { return 0; }
    virtual int LineWindowSection() const { return 0; }
    virtual int SurfaceWindowMaterial() const { return 0; }
    // True while the line window's "EA" element button is down.
    virtual bool LineElementsEA() const { return false; }
    // The six check boxes of the copy and move window, mirrored by the options.
    virtual void SetCopyOptions(const bool (&/*boxes*/)[6]) {}
    // Closes the element type window.
    virtual void ZamknijForm10() {}
    // The "Nie numeruj" box of the points (4), lines (8) or surfaces (9) window.
    virtual void SetNoNumbering(int /*form*/, bool /*on*/) {}
    // The copy and move window: a set-up applied (strip; unless only the
    // strip is written, both group boxes, their remembered positions and the
    // unchecked pick box), and the focus on its move button.
    virtual void SetUpCopyWindow(const CopyWindowSetup& /*setup*/) {}
    virtual void FocusMoveButton() {}
    // "Edytuj": the lines, surfaces or solids window opened for editing the
    // object (its Tag the object + 1) with the fields filled; Window 0 opens
    // nothing.
    virtual void EditObject(const ObjectEditFields& /*fields*/) {}
};

// The group tool window, the group list window and the group commands.
class GroupWindowControls {
  public:
    virtual ~GroupWindowControls() = default;
    virtual void RefillGroupList(const ModelStore&) {}
    // Closes the group list window when it is open; true when it was.
    virtual bool CloseGroupListWindow() { return false; }
    // The group list window.
    virtual void Form5Activate() {}
    // The object-type choice ("TYP OBIEKTU") of the group window and of the
    // copy window: each takes item (0 all .. 4 solids) when it shows another.
    virtual void SetObjectTypeChoice(int /*item*/) {}
    // The group window is set up for a search (command 6 or 7).
    virtual bool GroupWindowSearching() const { return false; }
    // The group tool window: its command code (the tag of its main button)
    // and its spin edit's value; a set-up applied (height, captions, strip,
    // controls, code); made visible before it slides in; the spin value set.
    virtual int GroupWindowSpinValue() const { return 1; }
    virtual void SetUpGroupWindow(const GroupWindowSetup& /*setup*/) {}
    virtual void ShowGroupWindow() {}
    virtual void SetGroupWindowSpinValue(int /*value*/) {}
    // Deletes every selected object whose kind passes kindFilter (0 all) and
    // that lies in the named group ("ALL" or no group name: any), asking
    // about objects that register entries name; what was built on a deleted
    // object goes too. Objects go as deleted records (kind 0) until the
    // cleaning.
    virtual void UsunGrupe(ModelStore& /*store*/, int /*kindFilter*/, const QString& /*group*/) {}
    // Reverses the selected lines and surfaces, regenerates the mesh,
    // repaints and draws the orientation marks.
    virtual void Flip(ModelStore& /*store*/) {}
    // The group list window at a place with its items (group i + 1 at item i)
    // checked as given, shown; and "ALL": every group visible, the list closed.
    virtual void ShowGroupList(const QStringList& /*names*/, const std::vector<bool>& /*checked*/,
                               const QPoint& /*at*/) {}
    virtual void Wybierzwszystkiegrupy(ModelStore& /*store*/) {}
    // The group window's command code (the Tag of its main button; 2 group).
    virtual int GroupWindowCommand() const { return 0; }
};

// The quick 2D supports window.
class QuickSupportControls {
  public:
    virtual ~QuickSupportControls() = default;
    virtual void ResetSupport2DCounters(int /*button*/) {}
    // Closes the window.
    virtual void CloseSupport2D() {}
    // The quick 2D supports window (TSupport2D, a child overlay of the model
    // window): its tag (the object it works on), its size, placing its
    // top-left corner in the model window's coordinates, enabling one of its
    // buttons by name, and its three delete buttons "Kasuj podporę",
    // "Kasuj przegub" and "Kasuj obciążenie".
    virtual int Support2DTag() const { return 0; }
    virtual bool Support2DVisible() const { return false; }
    virtual void SetSupport2DTag(int /*object*/) {}
    virtual QSize Support2DSize() const { return {}; }
    virtual void PlaceSupport2D(const QPoint& /*topLeft*/) {}
    virtual void EnableSupport2DButton(const QString& /*name*/, bool /*enabled*/) {}
    virtual void Support2DBitBtn10Click() {}
    virtual void Support2DBitBtn11Click() {}
    virtual void Support2DBitBtn12Click() {}
    // The quick 2D window's gravity button "GRAW" takes the state of the load
    // scheme toolbar's "+GRAV".
    virtual void SetSupport2DGravity(bool /*down*/) {}
    // The quick 2D window shown, its frame on the screen, and the focus.
    virtual void ShowSupport2D() {}
    virtual QRect Support2DFrame() const { return {}; }
    virtual void FocusSupport2D() {}
};

// The dimensions and labels bar, the dimension window and the view
// annotations they make.
class DimensionControls {
  public:
    virtual ~DimensionControls() = default;
    // View annotations: deletes every record whose kind is in the set, and
    // every annotation made outside the model view.
    virtual void Kasuj2Typ(ModelStore& store, const SetofByte& kinds);
    // Hides the dimensions and labels bar and finishes a pending pick.
    virtual void SpeedButton30Click2() {}
    virtual bool DimensionBarVisible() const { return false; }
    // Shows the dimension tool window (while results are loaded).
    virtual void ShowDimensionTool() {}
    // Re-caption of the floating label, the dimensions window, the value-labels
    // window and the snap tray.
    virtual void ActivateLabelWindows() {}
    // The dimension window's three show switches (1 dimension lines, 2 free
    // and pinned labels of kinds 5 and 6, 3 labels of kinds 0 and 7), checked
    // at start, and whether the window is shown (ShowDimensionTool shows it).
    virtual bool DimensionSwitch(int /*which*/) const { return true; }
    virtual bool DimensionWindowVisible() const { return true; }
    // The dimensions and labels bar with its caption as a title, shown.
    virtual void ShowDimensionBar(const QString& /*caption*/) {}
    // "Edytuj wpis": the annotation's text in the dimensions bar's edit with
    // its commit button, whose Tag is the annotation number; the edit's top
    // left on the screen, none when nothing was shown.
    virtual std::optional<QPoint> EditAnnotationText(int /*number*/) { return std::nullopt; }
    // The bar's "Dodaj tekst" (its Tekst1Click): a free text floats at the
    // pointer in the label font of height 24.
    virtual void AddFreeText() {}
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
    virtual void SetValueLabelsTitle(const QString& /*title*/) {}
    virtual void SetValueLabelsLine(int /*line*/, const QString& /*text*/) {}
    virtual QRect ShowValueLabels(const QPoint& /*topLeft*/, int /*lines*/) { return {}; }
    virtual void HideValueLabels() {}
    virtual int ValueLabelsTag() const { return 0; }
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
    virtual QRect ShowFloatingLabel(const FloatingLabel& /*label*/) { return {}; }
    virtual void HideFloatingLabel() {}
    virtual bool FloatingLabelVisible() const { return false; }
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
    virtual void SetPickField(PickWindow /*w*/, int /*field*/, const QString& /*text*/) {}
    virtual void ResetPickField(PickWindow /*w*/, int /*field*/) {}
    virtual void AddShiftListItem(PickWindow /*w*/, int /*field*/, int /*number*/) {}
    // Item index of a radio group of a pick window: the lines window's "Typ
    // linii" (group 1: 0 "Prosta", 1 "Łuk"), the surfaces window's
    // "Rozpięta" (1: 0 "Na punktach", 1 "Na liniach") and "Powierzchnia" (2:
    // 0 "Trójkątna", 1 "Czworokątna"), the solids window's "Rozpięta" (1) and
    // "Bryła" (2: 0 "Czworościan", 1 "Sześcian").
    virtual int PickWindowChoice(PickWindow /*w*/, int /*group*/) const { return 0; }
    // The points window's X, Y, Z texts, and its "Dodaj" (DodajWezly: adds
    // the point, refusing a duplicate with its own message).
    virtual void SetPointTexts(const QString& /*x*/, const QString& /*y*/, const QString& /*z*/) {}
    virtual void DodajWezly(ModelStore&) {}
    // The lines window's "Dodaj" (BitBtn1Click): adds the line of its fields.
    virtual void AddLineFromFields(ModelStore&) {}
    // The snap tray: "Przyciągaj do siatki" (ticked while the tray is shown)
    // and the grid steps along X and Y as typed; a step counts only when it
    // is a positive finite number (SnapStep).
    virtual bool SnapToGrid() const { return false; }
    virtual QString GridStepX() const { return QStringLiteral("1,0"); }
    virtual QString GridStepY() const { return QStringLiteral("1,0"); }
};

} // namespace kelta
