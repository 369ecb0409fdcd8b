#pragma once
// TForm7: the command window, a slide-in tool window that serves the model
// window's commands told apart by the number of its command button: here
// the division count (4), the division by element size (10), the split at
// a fraction (5) and into parts (13), the flip (8) and the searches (6, 7).

#include <array>
#include <functional>

#include "entry/command_run.h"
#include "entry/ui/tool_window.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kelta {

class TForm7 : public ToolWindow {
    Q_OBJECT
  public:
    TForm7(ModelStore& store, Neighbours& nb, ToolWindowLinks& links, QWidget* host);

    // The opening commands' set-up: closes the tool windows, applies it and
    // opens the window (nothing when it is set up for that command already,
    // unless the set-up reopens).
    void SetUp(const CommandWindowSetup& setup);
    int Command() const { return command_; }

    void BitBtn1Click();    // the command button: the dispatcher
    void Button1Click();    // "M": the selection drawn
    void RadioGroup1Click(); // the object-type filter
    void Edit1MouseUp(Qt::KeyboardModifiers modifiers);
    void FormActivate() override;

    QPushButton* BitBtn1 = nullptr;
    QButtonGroup* RadioGroup1 = nullptr; // "TYP OBIEKTU"
    QButtonGroup* RadioGroup2 = nullptr; // nodes or elements
    QWidget* RadioGroup1Box = nullptr;
    QWidget* RadioGroup2Box = nullptr;
    QLabel* Label3 = nullptr; // "GRUPA"
    QLabel* Label6 = nullptr; // the count's caption
    QLabel* Label7 = nullptr; // the fraction's caption
    QSpinBox* SpinEdit1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr; // "M"

    // What the window needs of the model window.
    std::function<int()> ModelFilter;              // its "Typ obiektów"
    std::function<void(int item)> SetModelFilter;
    std::function<void()> SelectMode;              // its Select button
    std::function<void()> DrawSelection;           // PokazZaznaczenie(0, True)
    std::function<void(bool on)> DivisionMarks;    // "Podziału linii"
    std::function<bool()> DivisionMarksOn;
    std::function<void()> Orientation;             // Orientacja1Click
    CommandHooks Hooks;

  protected:
    void Prepare() override;
    bool ClearsSelectionOnOpen() const override { return false; }
    bool ClosesAt(int tag) const override { return tag == 1; }
    void DefaultAction() override { BitBtn1Click(); }
    QString NarrowHint() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void AfterClose(bool acted) override;

  private:
    bool Searching() const;
    void SelectUnlessSearching();
    int command_ = 0;
};

} // namespace kelta
