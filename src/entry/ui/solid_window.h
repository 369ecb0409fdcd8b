#pragma once
// TForm11: the solid window ("B O D I E S"), which adds a tetrahedron on 4
// points or 6 lines or a hexahedron on 8 points or 12 lines, and changes the
// element type of a solid opened for editing. The twelve edge lists sit
// under their fields in the window itself.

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

class TForm11 : public PickingToolWindow {
    Q_OBJECT
  public:
    TForm11(ModelStore& store, Services nb, ToolWindowLinks& links, QWidget* host);

    void BitBtn1Click();      // "Dodaj"
    void RadioGroup1Click();  // on points or on lines
    void RadioGroup2Click();  // tetrahedron or hexahedron
    void FormActivate() override;
    // "Rozpięta" (group 1): 0 on points, 1 on lines; "Bryła" (2): 0
    // tetrahedron, 1 hexahedron.
    int PickWindowChoice(int group) const override;
    // The number of fields the variant shows (4, 8, 6 or 12).
    int FieldCount() const;
    bool ChooseType(int t);
    int Corners() const;
    // "Edytuj" on a solid: opened when closed, Tag = the solid + 1, its
    // element type chosen (the only thing its "Dodaj" changes).
    void Edit(const ObjectEditFields& fields);

    std::array<QSpinBox*, 12> SpinEdit{};
    std::array<QLabel*, 12> FieldLabel{};
    std::array<QListWidget*, 12> EdgeList{};
    QRadioButton* OnPoints = nullptr;
    QRadioButton* OnLines = nullptr;
    QRadioButton* Tetrahedron = nullptr;
    QRadioButton* Hexahedron = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr; // "Ręczny"
    QToolButton* SpeedButton4 = nullptr; // "Automat"
    QSpinBox* SpinEdit13 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    std::array<QLabel*, 2> Captions{}; // "GRUPA", "TYP ELEMENTU"

    // The edges take the surface window's division setting.
    std::function<LineShape()> EdgeShape;

  protected:
    void DefaultAction() override { BitBtn1Click(); }
    QString NarrowHint() const override;
    void Prepare() override;

  private:
    void FillTypes();
};

} // namespace kelta
