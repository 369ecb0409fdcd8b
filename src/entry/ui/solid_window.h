#pragma once
// TForm11: the solid window ("B O D I E S"), which adds a tetrahedron on 4
// points or 6 lines or a hexahedron on 8 points or 12 lines, and changes the
// element type of a solid opened for editing. The twelve edge lists sit
// under their fields in the window itself.

#include <array>
#include <functional>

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

class TForm11 : public ToolWindow {
    Q_OBJECT
  public:
    TForm11(ModelStore& store, Neighbours& nb, ToolWindowLinks& links, QWidget* host);

    void BitBtn1Click();      // "Dodaj"
    void SpeedButton2Click(); // "Wyczyść"
    void RadioGroup1Click();  // on points or on lines
    void RadioGroup2Click();  // tetrahedron or hexahedron
    void CheckBox1Click();
    void FormActivate() override;
    void SetPickField(int field, int object) override;
    void AppendShiftPick(int field, int object) override;
    void ResetPickFields() override;
    void SetMaxElementSizeText(const QString& text);
    // The number of fields the variant shows (4, 8, 6 or 12).
    int FieldCount() const;
    bool ChooseType(int t);
    int Corners() const;
    void EditSolid(int k);

    std::array<QSpinBox*, 12> SpinEdit{};
    std::array<QLabel*, 12> FieldLabel{};
    std::array<QListWidget*, 12> EdgeList{};
    QRadioButton* OnPoints = nullptr;
    QRadioButton* OnLines = nullptr;
    QRadioButton* Tetrahedron = nullptr;
    QRadioButton* Hexahedron = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr; // "Ręczny"
    QToolButton* SpeedButton4 = nullptr; // "Automat"
    QSpinBox* SpinEdit13 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    std::array<QLabel*, 2> Captions{}; // "GRUPA", "TYP ELEMENTU"

    // The edges take the surface window's division setting.
    std::function<LineShape()> EdgeShape;

  protected:
    void ShowPickLists(bool shown) override;
    bool OwnNumberingOff() const override;
    void DefaultAction() override { BitBtn1Click(); }
    QString NarrowHint() const override;
    void Prepare() override;

  private:
    void FillTypes();
    QRgb Background() const;
    PickFields picks_;
};

} // namespace kelta
