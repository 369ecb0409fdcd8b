#pragma once
// The model window's command table: every page, group and control of the
// ribbon, the submenus of its application menu and the items of its
// quick-access bar, one row per control, with the captions in both
// languages. The window builds its ribbon from these tables; the builder
// hands back what it made, and the commands that own a control take it from
// there while the window is built and connect to it.
//
// To add a control: add its name to ribbon_names.h and one row to
// RibbonCommands() in ribbon_commands.cpp under its group, then take it from the RibbonControls that
// BuildRibbon hands back, where the model window is built, and connect.

#include <QObject>
#include <QString>
#include <cstdint>
#include <map>
#include <span>

#include "core/ui/captions.h"
#include "editor/ui/ribbon_names.h"

class QAction;
class QWidget;

namespace kelta {

class RibbonBar;

// What kind of control a row makes.
enum class RibbonKind {
    Button,   // a push button
    Toggle,   // a button that stays down until pressed again
    Rotation, // a push button that also reports a double click and every release
    Check,    // a check box
    Spin,     // an integer box with its caption beside it
    Edit,     // a text box with its caption beside it
    Combo,    // a list with its caption beside it
    Label,    // a caption alone
    Action,   // a button for an action its owner hands in later (BindRibbonAction)
};

enum class RibbonSize { Small, Large };

struct RibbonPageRow {
    const char* Name; // object name of the page
    const char* Polish;
    const char* English;
};

struct RibbonGroupRow {
    const char* Page; // object name of the page that holds it at start
    const char* Name; // object name of the group
    const char* Polish;
    const char* English;
};

struct RibbonCommand {
    const char* Group;   // object name of the group
    RibbonName Control;  // object name of the control
    RibbonKind Kind;
    const char* Polish; // caption; nullptr for an Action row (the action's own text)
    const char* English;
    RibbonSize Size = RibbonSize::Small;
};

// An item of one of the application menu's submenus. Own items are made
// with the ribbon (their commands connect to them by name); the others are
// actions made elsewhere and handed in with AdoptMenuAction, which puts
// them in their row's place.
struct RibbonMenuRow {
    RibbonName Menu;   // object name of the submenu (empty on the quick-access bar)
    RibbonName Action; // object name of the item (empty on a submenu's own row)
    const char* Polish;
    const char* English;
    bool Own = true;
};

std::span<const RibbonPageRow> RibbonPages();
std::span<const RibbonGroupRow> RibbonGroups();
std::span<const RibbonCommand> RibbonCommands();
// The submenus in their order, as rows whose Action is empty.
std::span<const RibbonMenuRow> RibbonSubmenus();
std::span<const RibbonMenuRow> RibbonMenuItems();
// The quick-access items in order ("Cofnij", "Zapisz", "Ustawienia", "Monitor").
std::span<const RibbonMenuRow> RibbonQuickItems();

// The captions of every table as rows of a caption table (controls and
// items; pages and groups are captioned by CaptionRibbon).
std::span<const CaptionText> RibbonCaptionRows();

// What BuildRibbon made, by the names of the tables' rows: each control
// (a field, not the holder with its caption), the caption beside a field
// (its name with "Caption" after), each submenu and own menu item, the
// recent items "F1" .. "F4" and the own quick-access items. The window
// takes what its commands use from it once, while it is built.
class RibbonControls {
  public:
    void Add(const QString& name, QObject* made) { made_.emplace(name, made); }
    // The control of that name and type; nullptr when none was made.
    template <class T> T* Get(RibbonName name) const { return Get<T>(name.Name()); }
    // The same by a name made from a row of another table or counted
    // ("Edit%1", "F%1", a field's caption), for the window's own construction.
    template <class T> T* Get(const QString& name) const {
        auto [first, last] = made_.equal_range(name);
        for (auto it = first; it != last; ++it)
            if (auto* t = dynamic_cast<T*>(it->second)) return t;
        return nullptr;
    }

  private:
    std::multimap<QString, QObject*> made_;
};

// Makes every page, group, control, submenu and own menu item of the
// tables in the bar; the four recent items come first in the menu.
RibbonControls BuildRibbon(RibbonBar& bar);
// Captions pages, groups, and the controls and own items BuildRibbon made
// in the language.
void CaptionRibbon(RibbonBar& bar, const RibbonControls& made, uint8_t language);
// Gives an Action row's button (one BuildRibbon made) its action.
bool BindRibbonAction(const RibbonControls& made, QAction* action);
// Puts an action made elsewhere into its submenu: at its row's place when
// the menu table lists it, else at the end of menu.
void AdoptMenuAction(const RibbonControls& made, QAction* action, RibbonName menu = {});

// The caption a control shows (a button's text, a check box's text, the
// caption beside a field); empty when the builder made no such control.
QString RibbonControlCaption(const RibbonControls& made, RibbonName control);

} // namespace kelta
