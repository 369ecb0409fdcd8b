#pragma once
// The slide-in tool windows of model entry share one way of appearing,
// taking input and leaving. Each is a child overlay of the model window,
// placed in its coordinates: parked zero pixels wide at its right edge while
// closed, slid in over the drawing area when opened, at most one open at a
// time. On its left a money-green strip carries the window's name, one
// capital letter a row, and three labels at its foot: "?" (help), ">" (narrow
// to the strip or widen again) and "X" (close); Escape closes too.

#include <QFrame>
#include <QList>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

#include "core/neighbours.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QToolButton;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QLabel;
class QVariantAnimation;
class QPushButton;
class QVBoxLayout;
class QButtonGroup;

namespace kelta {

class ModelStore;

// What the tool windows need of the main and the model window.
struct ToolWindowLinks {
    std::function<void(uint8_t mode)> SetMode;         // the main window's UstawTryb
    std::function<void()> CollapseOthers;              // WsunInneOkna: close and park them all
    std::function<void(int layer, bool on)> Numbering; // a numbering box of the model window (a LabelLayer)
    std::function<void()> HideHints;                   // the hint window
    std::function<void()> ModelWindowBack;             // the model window enabled again, with the focus
    std::function<void()> EnableRibbon;
    std::function<void()> Repaint;
    std::function<void()> ClearHover; // the hovered item 0, its highlight off
    std::function<void()> FitAndRepaint;
    std::function<void(int layer)> DrawNumbers; // the numbers of a kind drawn on the view now
    std::function<void()> RefillModelGroups;    // the model window's group list
    // The material catalogue and the section window for a pending entry:
    // true when they filled it (a definition text prefills the section).
    std::function<bool(int entry)> MaterialCatalogue;
    std::function<bool(int entry, const QString& definition)> SectionWindow;
    // The element size typed in a tool window: the options dialog takes it.
    std::function<void(const QString& text)> MaxElementSizeTyped;
    // The register window opened from a tool window's list (its opening
    // context: 21 line materials, 22 line sections, 31 surface materials).
    std::function<void(int opening)> OpenRegister;
    // A window opened or closed (the snap tray follows).
    std::function<void()> WindowsChanged;
    // The element type window for a requester (1 points, 2 lines, 3
    // surfaces, 4 solids); returns when it hides, true when a type was
    // handed over.
    std::function<bool(int requester)> TypeWindow;
    // The model window enabled or disabled (while the type window is shown).
    std::function<void(bool on)> EnableModelWindow;
};

// A pick field filled (lime, bold) or reset (the background colour).
void MarkPickField(QWidget* field, bool filled, QRgb background);

// A choice list of "NONE" and the names, with the text kept chosen while it
// is still offered ("NONE" otherwise).
void RefillChoices(QComboBox* box, const QStringList& names, const QString& keep = {});
// A choice list of exactly these items with one chosen (an index beyond
// them: the first).
void SetChoices(QComboBox* box, const QStringList& items, int chosen);
// count radio buttons in a column inside box, grouped by their index, the
// first checked; named <namePrefix>Item<k> when a prefix is given.
QButtonGroup* RadioItems(QWidget* box, int count, const QString& namePrefix = {});

// The pick fields of a window: number fields that picks fill, turning them
// lime and bold, and the Shift lists under them, 17 pixels a row. The index
// is the window's byte of the model header that counts the picks.
class PickFields {
  public:
    explicit PickFields(uint8_t& index) : index_(index) {}
    std::vector<QSpinBox*> Fields;   // field k at [k - 1]
    std::vector<QListWidget*> Lists; // the list under field k at [k - 1], or nullptr

    void Set(int field, int object, QRgb background);
    void Append(int field, int object, bool narrowed);
    // The index 0, every field back to the background, the lists emptied.
    void Reset(QRgb background);
    // One field back to the background and its list emptied; the index
    // stays (the pointer counts its picks itself).
    void ResetOne(int field, QRgb background, bool narrowed);
    // Clicking into field k: the index k, fields 1..k filled, the others not.
    void Click(int field, QRgb background);
    void Place(bool narrowed);
    void ShowLists(bool shown);
    // The field (1-based) a widget is or belongs to; 0 none.
    int FieldOf(QObject* watched) const;
    // The fields' presses go to the filter.
    void Watch(QObject* filter);

  private:
    uint8_t& index_;
};

// How a window slides: steps of so many pixels. Opening widens it (its left
// edge moving left), then raises it; closing lowers it by the fall steps,
// then narrows it to nothing in steps of 10 pixels (fewer when it was
// narrowed to its strip).
struct SlideGeometry {
    int WidenSteps = 0, WidenStep = 10;
    int RiseSteps = 0, RiseStep = 10;
    int FallSteps = 0, FallStep = 10;
    int NarrowedCloseSteps = 3;
    int ParkedTop = 0; // offset below the model window's top while parked
    int Height = 0;
    int Width() const { return WidenSteps * WidenStep; }
};

class ToolWindow : public QFrame {
    Q_OBJECT
  public:
    // What it uses of the other windows.
    using Services =
        Uses<ModelFileControls, ModelViewControls, SchemeListControls, LabelSwitches, StatusControls,
             UndoControls, RegisterWindowLink, PointerState, ObjectWindowFields, GroupWindowControls,
             MonitorLog, ResultsFileCommands, SolidViewServices, MeshServices, MessagePresenter>;

    ToolWindow(ToolWindowId id, const QString& letters, uint8_t mode, int numberingLayer,
               const SlideGeometry& geometry, ModelStore& store, Services nb, ToolWindowLinks& links,
               QWidget* host);

    // 0 closed; 1 open for adding; k + 1 open for editing object k.
    int Tag = 0;
    ToolWindowId Id() const { return id_; }
    bool IsOpen() const { return Tag > 0; }
    bool Narrowed() const { return narrowed_; }

    // Panel3Click: the "X" label, "ESC" and the model window's opener.
    void Panel3Click();
    // The open routine (Rozwin) and the close routine (Zwin).
    void Rozwin();
    void Zwin();
    // ">" / "<": narrow to the strip, or widen back.
    void Label12Click();
    // Clicks and the pointer leaving: the window's mode again.
    void FormClick();
    // The group list's text normalised, its index remembered.
    void ComboBox1Change();
    // Captions, hints, lists and colours in the current language.
    virtual void FormActivate();

    // Width 0 at the host's right edge - 10, its parked offset from the top.
    void Park();
    // The group list filled with the groups' names, the remembered one chosen.
    void FillGroupList();

    // The picks of the drawing area, fields numbered as the window's own
    // (SpinEditN): a field takes an object and turns lime and bold; a field
    // goes back to the background colour with the Shift list under it
    // emptied; a Shift pick goes to the list under a field; every field
    // back with the pick count 0; the item of a radio group the picks
    // depend on (1 "Typ linii" or "Rozpięta", 2 the shape).
    virtual void SetPickField(int /*field*/, int /*object*/) {}
    virtual void ResetPickField(int /*field*/) {}
    virtual void AddShiftListItem(int /*field*/, int /*object*/) {}
    virtual void ResetPickFields() {}
    virtual int PickWindowChoice(int /*group*/) const { return 0; }

    // The slide lasts this many milliseconds (0: at once, as tests want).
    static int SlideMs;

    // The strip and its labels, the group list, the body for the window's
    // own controls.
    QFrame* Panel3 = nullptr;
    QLabel* HelpLabel = nullptr;   // "?"
    QLabel* NarrowLabel = nullptr; // ">" / "<"
    QLabel* CloseLabel = nullptr;  // "X"
    QPushButton* EscButton = nullptr;
    QComboBox* ComboBox1 = nullptr; // group
    // The entry windows' element type list with its "…" button (the element
    // type window), and their numbering box ("Nie numeruj ..."), which
    // switches the model window's numbers of the window's kind; the command
    // window has none of them.
    QComboBox* ComboBox2 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    void CheckBox1Click();
    QWidget* Body = nullptr;
    QVBoxLayout* BodyLayout = nullptr;

    // The strip's letters (they change with the command window's command).
    void SetLetters(const QString& letters);
    // The geometry while open (wide, not narrowed), and while parked.
    QRect OpenRect() const;
    QRect ParkedRect() const;
    // The rectangles of the last slide, one a step, its end last.
    const QList<QRect>& LastSlide() const { return path_; }
    // The slide's geometry; the command window widens by its command.
    void SetWidenSteps(int steps) { g_.WidenSteps = steps; }
    // Its height (the command window folds and unfolds its attach panel):
    // the window keeps its top and place.
    void SetOpenHeight(int height);

  protected:
    // What a window does as it opens, after the others were parked.
    virtual void Prepare() {}
    // Whether opening deselects the objects and sets the Zoom mode first.
    virtual bool ClearsSelectionOnOpen() const { return true; }
    // Which Tag values the close routine acts on (points, commands, copy: 1).
    virtual bool ClosesAt(int tag) const { return tag > 0; }
    // Shift lists hidden while narrowed, back when widened.
    virtual void ShowPickLists(bool /*shown*/) {}
    // Help text of "?" and hints of the strip's labels.
    virtual QString HelpText() const { return {}; }
    virtual QString NarrowHint() const { return {}; }
    // The window's own numbering box "Nie numeruj ..." is ticked.
    virtual bool OwnNumberingOff() const;
    // Enter: the window's default button.
    virtual void DefaultAction() {}
    // The end of the close routine; acted: the window was open and closed.
    virtual void AfterClose(bool /*acted*/) {}
    // The group list refilled, the group used selected and remembered.
    void SelectGroup(int group);
    // The element type list and its "…" button as a row of the body; the
    // button opens the element type window for this window (requester 1
    // points, 2 lines, 3 surfaces, 4 solids). Returns the row.
    QHBoxLayout* AddTypeRow(int requester);
    // The numbering box added to the body.
    void AddNumberingBox();
    int NumberingLayer() const { return numberingLayer_; }
    // Colours of the drawing colours for the window, its edits and labels.
    void ApplyColours();
    void mousePressEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    ModelStore& store_;
    Services nb_;
    ToolWindowLinks& links_;
    uint8_t mode_;

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Runs the path, one rectangle a step, over SlideMs; then done.
    void Slide(QList<QRect> path, const std::function<void()>& done = {});
    // The strip's letters and foot labels sized to the window's height.
    void FitStrip();
    ToolWindowId id_;
    int numberingLayer_;
    SlideGeometry g_;
    bool narrowed_ = false;
    QVBoxLayout* letters_ = nullptr;
    std::vector<QLabel*> letterLabels_;
    QVariantAnimation* slide_ = nullptr;
    QList<QRect> path_;
};

// A tool window whose number fields the drawing area's picks fill (lines,
// surfaces, solids): the fields, their Shift lists and the window's pick
// count byte of the model header.
class PickingToolWindow : public ToolWindow {
    Q_OBJECT
  public:
    PickingToolWindow(ToolWindowId id, const QString& letters, uint8_t mode, int numberingLayer,
                      const SlideGeometry& geometry, ModelStore& store, Services nb, ToolWindowLinks& links,
                      QWidget* host, uint8_t& pickIndex);

    void SetPickField(int field, int object) override;
    void ResetPickField(int field) override;
    void AddShiftListItem(int field, int object) override;
    void ResetPickFields() override;
    // Clicking into pick field i (in pick order) makes it the one filled
    // next, and sets the window's mode again.
    void PickFieldClick(int field);
    // "Wyczyść": the fields reset, the view repainted, the mode set again.
    virtual void SpeedButton2Click();

  protected:
    // Where a field numbered as the window's own stands in the pick order
    // (the same number unless a window skips one).
    virtual int PickPosition(int field) const { return field; }
    // The field whose Shift list a Shift pick under `field` goes to.
    virtual int ShiftListField(int field) const { return field; }
    void ShowPickLists(bool shown) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QRgb Background() const;
    PickFields picks_;

  public:
    QLineEdit* Edit1 = nullptr; // the element size of the automatic division
    // The options dialog's element size shown in Edit1.
    void SetMaxElementSizeText(const QString& text);

  protected:
    // Edit1 made in the division group; what is typed goes to the options.
    void MakeElementSizeEdit(QWidget* division);
    // "Automat" (the size edit) or "Ręczny" (the count field) chosen.
    void DivisionClick(bool automat, QSpinBox* count);
    // The common ending of an add: the numbers of the window's kind drawn
    // when a type was chosen (unless its numbering box is ticked), the group
    // used selected, the picks reset, the window's mode set again or, after
    // an edit, the window closed.
    void EndAdd(int group, bool closeWindow);
    // The element type list: `none` and the types of a family (3 surfaces,
    // 4 solids) with so many corners; and a type chosen in it when it is
    // one of them (0 none), false otherwise.
    void FillTypeList(int family, int corners, const QString& none);
    bool ChooseTypeOf(int family, int corners, int type);
};

} // namespace kelta
