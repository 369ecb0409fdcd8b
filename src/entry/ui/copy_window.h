#pragma once
// TForm6: the copy and move window ("C O P Y" or "M O V E"), a slide-in tool
// window that copies, moves and mirrors the selected objects. Its six option
// boxes are the options dialog's copy options; its increments can be
// measured between two points picked on the drawing area.

#include <array>
#include <functional>

#include "core/neighbours.h"
#include "core/point3d.h"
#include "entry/copy_move.h"
#include "entry/ui/tool_window.h"

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace kelta {

struct CopyWindowSetup;

class TForm6 : public ToolWindow {
    Q_OBJECT
  public:
    TForm6(ModelStore& store, Services nb, ToolWindowLinks& links, QWidget* host);

    // The copy or move command's set-up: the strip, and unless only the
    // strip is written, both group lists with their remembered positions
    // and the measuring box cleared.
    void SetUp(const CopyWindowSetup& setup);

    void BitBtn1Click(); // "Kopiuj"
    void BitBtn2Click(); // "Przesuń"
    void Image1Click();  // X mirror
    void Image2Click();  // Y mirror
    void Image3Click();  // Z mirror
    void Wybierzwspolrzedne(); // the coordinate system changed
    void RadioGroup2Click();   // the object-type filter
    void ComboBoxChange(int which); // 0 source, 1 target
    void CheckBox1Click();    // measuring the increment on the screen
    void Button1Click();      // "M": the selection drawn
    void SpeedButton3Click(); // the increments cleared
    void FormActivate() override;

    // The option boxes take the options dialog's six values.
    void SetOptions(const bool (&boxes)[6]);
    // The object-type choice follows the model window's filter.
    void SetTypeChoice(int item);
    // Measuring: true from the ticking of the box until a value is taken;
    // the value window hands over the measured increments (or nothing).
    bool Measuring() const { return measuring_; }
    void EndMeasuring(const TPoint3D* increment);
    // A click on a point in the rotation mode names the rotation point.
    void SetPickField(int field, int object) override;

    // Both group lists refilled from the model, each keeping its text.
    void RefillGroupLists();

    // What the window reads from its controls.
    CopyRequest Request() const;

    QComboBox* TargetBox = nullptr;        // ComboBox2 ("DO GRUPY")
    QButtonGroup* RadioGroup1 = nullptr;   // "COORD": XYZ, cylinder, rotation
    QButtonGroup* RadioGroup2 = nullptr;   // "TYP OBIEKTU"
    QGroupBox* RadioGroup1Box = nullptr;
    QGroupBox* RadioGroup2Box = nullptr;
    std::array<QLineEdit*, 3> Edit{};      // Edit1..Edit3
    std::array<QLabel*, 3> IncrementLabel{}; // Label7..Label9
    QLabel* SourceLabel = nullptr;         // "Z GRUPY"
    QLabel* TargetLabel = nullptr;         // "DO GRUPY"
    QLabel* RepeatLabel = nullptr;         // "POWTÓRZ"
    QLabel* TimesLabel = nullptr;          // "razy"
    QLabel* MirrorLabel = nullptr;         // "Punkt rzutu"
    QSpinBox* SpinEdit1 = nullptr;         // repetitions
    QSpinBox* SpinEdit2 = nullptr;         // rotation point
    QSpinBox* SpinEdit3 = nullptr;         // mirror point
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QCheckBox* MeasureBox = nullptr;       // CheckBox1
    QPushButton* Button1 = nullptr;        // "M"
    // The option boxes in the order of the options dialog's six.
    std::array<QCheckBox*, 6> Options{};   // CheckBox3, 5, 6, 7, 4, 2
    std::array<QFrame*, 3> Draw3D{};       // the mirror pictures' panels
    std::array<QLabel*, 3> Image{};        // Image1..Image3

    // What the window needs of the model window.
    std::function<int()> ModelFilter;
    std::function<void(int item)> SetModelFilter;
    std::function<void()> DrawSelection;
    std::function<void()> RefillModelGroups;
    LineDivisionRule LineDivision;

  protected:
    void Prepare() override;
    bool ClearsSelectionOnOpen() const override { return false; }
    bool ClosesAt(int tag) const override { return tag == 1; }
    void AfterClose(bool acted) override;
    void DefaultAction() override { BitBtn1Click(); }
    QString HelpText() const override;
    QString NarrowHint() const override;
    void leaveEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SetMode(uint8_t mode);
    void FillGroupLists(const QStringList& names, int source, int target);
    void AfterOperation(const CopyOutcome& out);
    void Mirror(int axis);
    bool measuring_ = false;
};

} // namespace kelta
