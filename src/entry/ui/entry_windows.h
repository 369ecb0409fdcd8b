#pragma once
// The entry tool windows as the rest of the program reaches them: the host
// that owns the six slide-in windows (points, lines, surfaces, solids,
// commands, copy and move), keeps at most one open, parks them at their
// offsets, and the snap tray beside them; and the EntryServices the core,
// the register and the editor call.

#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "core/neighbours.h"
#include "entry/ui/tool_window.h"

class QPainter;

namespace kelta {

class ModelStore;
class TForm4;
class TForm7;
class TForm8;
class TForm9;
class TForm10;
class TForm11;
class TTacka1;
class ViewState;

class EntryWindows : public EntryServices {
  public:
    // The windows are child overlays of host (the model window).
    EntryWindows(ModelStore& store, Neighbours& nb, QWidget* host);
    ~EntryWindows() override;

    ToolWindowLinks Links;
    TForm4* Form4 = nullptr;
    TForm8* Form8 = nullptr;
    TForm9* Form9 = nullptr;
    TForm11* Form11 = nullptr;
    TForm7* Form7 = nullptr;
    TForm10* Form10 = nullptr;
    TTacka1* Tacka1 = nullptr;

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
    // The command window's openers of the division, split, flip and search
    // commands (their set-ups), and the flip of the line under the context
    // menu ("Flip line"): its selection set, the flip, one undo step.
    void OpenCommand(int command, int lineCount = 0);
    void FlipLine(int item);
    // The element type window for a requester (1..4 the tool windows).
    bool ShowTypeWindow(int requester);

    // Where the drawing area lies in the host: the snap tray sits at its
    // lower left while the point or line window is open in a 2D model.
    std::function<QRect()> DrawingAreaRect;
    void PlaceSnapTray();
    // The grid crosses over the view while snapping is on.
    void DrawSnapMarks(QPainter& p, const ViewState& view, const QSize& area) const;

    // EntryServices.
    void CollapseToolWindows() override;
    int OpenToolWindow() const override;
    void ReopenToolWindow(int which) override;
    void ActivateWindows() override;
    void ActivateLabelWindows() override;
    void RefillGroupList(const ModelStore& store) override;
    void SetMaxElementSizeEdits(const QString& text) override;
    void Form4Zwin() override;
    void Form8Zwin() override;
    void Form9Zwin() override;
    void Form11Zwin() override;
    void Form7Zwin() override;
    void Form8Panel3Click() override;
    void Form9Panel3Click() override;
    void SetSurfaceWindowMaterial(int material) override;
    int SurfaceWindowMaterial() const override;
    void ZamknijForm10() override;
    void SetObjectTypeChoice(int item) override;
    bool GroupWindowSearching() const override;
    void SetUpCommandWindow(const CommandWindowSetup& setup) override;
    int CommandWindowCommand() const override;
    void SetLineWindowLists(int material, int section) override;
    int LineWindowMaterial() const override;
    int LineWindowSection() const override;
    bool LineElementsEA() const override;
    void ShowToolWindows() override;
    void ParkToolWindows(const QRect& modelWindowFrame) override;
    void SetPointFields(const QString& x, const QString& y, const QString& z) override;
    void AddPointFromFields() override;
    void SetPickField(int window, int field, int object) override;
    void ResetPickFields(int window) override;
    void AppendShiftPick(int window, int field, int object) override;
    void AddLineFromFields() override;
    int LineKindChoice() const override;
    SnapGrid SnapSettings() const override;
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

  private:
    ModelStore& store_;
    Neighbours& nb_;
    QWidget* host_;
    std::array<QPointer<ToolWindow>, 12> windows_{}; // by ToolWindowId
};

} // namespace kelta
