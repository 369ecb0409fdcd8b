#pragma once
// TForm9: the surface window ("S U R F A C E S"), which adds triangles and
// quadrangles spanned on corner points or on side lines, with their group,
// plate or shell type, material and thickness, and edits those of a surface.

#include <array>
#include <functional>

#include "core/neighbours.h"
#include "entry/line_entry.h"
#include "entry/ui/tool_window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace kelta {

class TForm9 : public PickingToolWindow {
    Q_OBJECT
  public:
    TForm9(ModelStore& store, Services nb, ToolWindowLinks& links, QWidget* host);

    void BitBtn1Click();      // "Dodaj": add, or apply to the surface edited
    void SpeedButton3Click(); // "+" of the materials
    void ComboBox2Change();
    void RadioGroup1Click(); // on points or on lines
    void RadioGroup2Click(); // triangle or quadrangle
    void RadioGroup3Click(); // division
    void FormActivate() override;
    // "Rozpięta" (group 1): 0 on points, 1 on lines; "Powierzchnia" (2): 0
    // triangle, 1 quadrangle.
    int PickWindowChoice(int group) const override;
    // "Edytuj" on a surface: opened when closed, Tag = the surface + 1, the
    // fields as the editor filled them.
    void Edit(const ObjectEditFields& fields);
    // The corners of the shape chosen (3 or 4), and the division setting the
    // solids' edges take.
    int Corners() const;
    LineShape DivisionShape() const;
    // Selects type t in the type list when it fits the shape; false otherwise.
    bool ChooseType(int t);

    std::array<QSpinBox*, 4> SpinEdit{};    // corners 1..4
    std::array<QListWidget*, 4> ListBox{};  // inner objects of sides 1..4
    std::array<QLabel*, 4> CornerLabel{};
    QRadioButton* OnPoints = nullptr;
    QRadioButton* OnLines = nullptr;
    QRadioButton* Triangle = nullptr;
    QRadioButton* Quadrangle = nullptr;
    QRadioButton* Automat = nullptr;
    QRadioButton* Manual = nullptr;
    QComboBox* ComboBox3 = nullptr; // material
    QLineEdit* Edit2 = nullptr;     // thickness
    QSpinBox* SpinEdit5 = nullptr;  // manual count
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr; // shell picture
    QToolButton* SpeedButton5 = nullptr; // membrane picture
    QPushButton* BitBtn1 = nullptr;
    std::array<QLabel*, 4> Captions{}; // "GRUPA", "TYP ELEMENTU", "MATERIAŁ", "GRUBOŚĆ"

    // How the sides spanned on points are divided: the line window's choice.
    std::function<LineShape()> SideShape;

  protected:
    void Prepare() override;
    void DefaultAction() override { BitBtn1Click(); }
    QString NarrowHint() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FillTypes();
};

} // namespace kelta
