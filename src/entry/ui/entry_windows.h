#pragma once
// The entry tool windows as the rest of the program reaches them: the host
// that owns the six slide-in windows (points, lines, surfaces, solids,
// commands, copy and move), keeps at most one open, parks them at their
// offsets, and the snap tray beside them; and the services of the entry
// windows (core/entry_services.h) that the core, the register and the
// editor call.

#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/neighbours.h"
#include "entry/ui/tool_window.h"

class QPainter;

namespace kelta {

class AnnotationWindows;
class ModelStore;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TForm9;
class TForm10;
class TForm11;
class TTacka1;
class ViewState;

class EntryWindows : public ToolWindowControls,
                     public ObjectWindowFields,
                     public GroupWindowControls,
                     public QuickSupportControls,
                     public DimensionControls,
                     public OverlayLabels,
                     public DrawingAreaPicks {
  public:
    // What it uses of the other windows.
    using Services =
        Uses<ModelFileControls, ModelViewControls, SchemeListControls, LabelSwitches, StatusControls,
             UndoControls, RegisterWindowLink, PointerState, ObjectWindowFields, GroupWindowControls,
             MonitorLog, ResultsFileCommands, SolidViewServices, MeshServices, MessagePresenter>;

    // The windows are child overlays of host (the model window).
    EntryWindows(ModelStore& store, Services nb, QWidget* host);
    ~EntryWindows() override;

    ToolWindowLinks Links;
    TForm4* Form4 = nullptr;
    TForm5* Form5 = nullptr; // the group list window
    TForm6* Form6 = nullptr; // the copy and move window
    TForm8* Form8 = nullptr;
    TForm9* Form9 = nullptr;
    TForm11* Form11 = nullptr;
    TForm7* Form7 = nullptr;
    TForm10* Form10 = nullptr;
    TTacka1* Tacka1 = nullptr;
    // The value window, the floating label, the dimensions bar and the quick
    // 2D supports window (their services are defined beside them).
    std::unique_ptr<AnnotationWindows> Annot;

    // A tool window of a later kind joins the host (surfaces, solids, the
    // command window, the copy window).
    void Plug(ToolWindow* window);
    ToolWindow* Window(ToolWindowId id) const;

    // The model window's openers ("Dodaj punkt", "Dodaj linię"): only while
    // the model (not the mesh or results) is shown and the window is closed.
    void DodajPunkt();
    void DodajLinie();
    void DodajPowierzchnie();
    void DodajBryle();
    // The flip of the line under the context menu ("Flip line"): its
    // selection set, the flip, one undo step.
    void FlipLine(int item);
    // The element type window for a requester (1..4 the tool windows).
    bool ShowTypeWindow(int requester);

    // Where the drawing area lies in the host: the snap tray sits at its
    // lower left while the point or line window is open in a 2D model.
    std::function<QRect()> DrawingAreaRect;
    void PlaceSnapTray();
    // The grid crosses over the view while snapping is on.
    void DrawSnapMarks(QPainter& p, const ViewState& view, const QSize& area) const;

    // The services of the entry windows.
    void CollapseToolWindows() override;
    int OpenToolWindow() const override;
    void ReopenToolWindow(int which) override;
    void ActivateWindows() override;
    void ActivateLabelWindows() override;
    void RefillGroupList(const ModelStore& store) override;
    void SetMaxElementSizeEdits(const QString& text) override;
    void Form4Zwin();
    void Form8Zwin();
    void Form9Zwin();
    void Form11Zwin();
    void Form7Zwin();
    void Form8Panel3Click() override;
    void Form9Panel3Click() override;
    void SetSurfaceWindowMaterial(int material) override;
    int SurfaceWindowMaterial() const override;
    void ZamknijForm10() override;
    void Form5Activate() override;
    void AnulujZamknijWyborGrup();
    void ListBox1KasujGrupy(ModelStore& store);
    bool CloseGroupListWindow() override;
    void SetObjectTypeChoice(int item) override;
    bool GroupWindowSearching() const override;
    void SetLineWindowLists(int material, int section) override;
    int LineWindowMaterial() const override;
    int LineWindowSection() const override;
    bool LineElementsEA() const override;
    void ShowToolWindows() override;
    void ParkToolWindows(const QRect& modelWindowFrame) override;
    void SetPickField(PickWindow w, int field, const QString& text) override;
    void ResetPickField(PickWindow w, int field) override;
    void AddShiftListItem(PickWindow w, int field, int number) override;
    int PickWindowChoice(PickWindow w, int group) const override;
    void SetPointTexts(const QString& x, const QString& y, const QString& z) override;
    void DodajWezly(ModelStore& store) override;
    void AddLineFromFields(ModelStore& store) override;
    bool SnapToGrid() const override;
    QString GridStepX() const override;
    QString GridStepY() const override;
    // What the model window's commands open and set up.
    int ToolWindowTag(int form) const override;
    void ToolWindowPanel3Click(int form) override;
    void ActivateToolWindow(int form) override;
    void BringToolWindowToFront(int form) override;
    void SetNoNumbering(int form, bool on) override;
    int GroupWindowCommand() const override;
    int GroupWindowSpinValue() const override;
    void SetUpGroupWindow(const GroupWindowSetup& setup) override;
    void ShowGroupWindow() override;
    void SetGroupWindowSpinValue(int value) override;
    void Flip(ModelStore& store) override;
    void UsunGrupe(ModelStore& store, int kindFilter, const QString& group) override;
    // The group list window opened at a point of the model window with its
    // items (group k + 1 at item k) ticked as given; "Wszystkie": every
    // group shown and the list closed.
    void ShowGroupList(const QStringList& names, const std::vector<bool>& checked, const QPoint& at) override;
    void Wybierzwszystkiegrupy(ModelStore& store) override;

    // The copy and move window's services (copy_window_services.cpp).
    void SetUpCopyWindow(const CopyWindowSetup& setup) override;
    void FocusMoveButton() override;
    void Form6Zwin();
    void SetCopyOptions(const bool (&boxes)[6]) override;

    // The annotation and quick 2D windows' services (annotation_windows.cpp).
    void Kasuj2Typ(ModelStore& store, const SetofByte& kinds) override;
    void SpeedButton30Click2() override;
    bool DimensionBarVisible() const override;
    void ShowDimensionTool() override;
    bool DimensionSwitch(int which) const override;
    bool DimensionWindowVisible() const override;
    void ResetSupport2DCounters(int button) override;
    void CloseSupport2D() override;
    int Support2DTag() const override;
    bool Support2DVisible() const override;
    void SetSupport2DTag(int object) override;
    QSize Support2DSize() const override;
    void PlaceSupport2D(const QPoint& topLeft) override;
    void ShowDimensionBar(const QString& caption) override;
    void ShowSupport2D() override;
    QRect Support2DFrame() const override;
    void FocusSupport2D() override;
    void SetSupport2DGravity(bool down) override;
    void EnableSupport2DButton(const QString& name, bool enabled) override;
    void Support2DBitBtn10Click() override;
    void Support2DBitBtn11Click() override;
    void Support2DBitBtn12Click() override;
    void SetValueLabelsTitle(const QString& title) override;
    void SetValueLabelsLine(int line, const QString& text) override;
    QRect ShowValueLabels(const QPoint& topLeft, int lines) override;
    void HideValueLabels() override;
    int ValueLabelsTag() const override;
    QRect ShowFloatingLabel(const FloatingLabel& label) override;
    void HideFloatingLabel() override;
    bool FloatingLabelVisible() const override;
    // The context menu's "Edytuj" on an object, "Edytuj wpis" on a label and
    // "Dodaj tekst" (the last two in annotation_windows.cpp).
    void EditObject(const ObjectEditFields& fields) override;
    std::optional<QPoint> EditAnnotationText(int number) override;
    void AddFreeText() override;

  private:
    ModelStore& store_;
    Services nb_;
    QWidget* host_;
    std::array<QPointer<ToolWindow>, 12> windows_{}; // by ToolWindowId
};

} // namespace kelta
