#pragma once
// TForm8: the line window ("L I N E S"), which adds straight lines, arcs and
// multilines between points with their group, element type, material,
// section, rotation and division, and edits those of an existing line.

#include <array>

#include "core/neighbours.h"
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

class TForm8 : public PickingToolWindow {
    Q_OBJECT
  public:
    TForm8(ModelStore& store, Services nb, ToolWindowLinks& links, QWidget* host);

    void BitBtn1Click();      // "Dodaj": add, or apply to the line edited
    void SpeedButton2Click() override; // "Wyczysc": also every point field back to 1
    void SpeedButton3Click(); // "+" of the materials
    void SpeedButton4Click(); // "+" of the sections, prefilled from the chosen one
    void ComboBox2Change();   // the element type changed
    void SpeedButton5Click(); // truss
    void SpeedButton6Click(); // beam
    void RadioGroup1Click();  // "Typ linii"
    void RadioGroup2Click();  // "Podział"
    void FormActivate() override;
    // "Typ linii" (group 1): 0 straight, 1 arc.
    int PickWindowChoice(int group) const override;
    // "Edytuj" on a line: opened when closed, Tag = the line + 1, the
    // fields as the editor filled them.
    void Edit(const ObjectEditFields& fields);

    QSpinBox* SpinEdit1 = nullptr; // first point
    QSpinBox* SpinEdit2 = nullptr; // second point
    QSpinBox* SpinEdit3 = nullptr; // manual division count
    QSpinBox* SpinEdit4 = nullptr; // arc centre
    QSpinBox* SpinEdit5 = nullptr; // section rotation
    QListWidget* ListBox1 = nullptr; // inner points of a multiline
    QRadioButton* Straight = nullptr; // "Prosta"
    QRadioButton* ArcButton = nullptr; // "Łuk"
    QRadioButton* Automat = nullptr;
    QRadioButton* Manual = nullptr; // "Ręczny"
    QLabel* Label6 = nullptr;       // its length unit
    QComboBox* ComboBox3 = nullptr; // material
    QComboBox* ComboBox4 = nullptr; // section
    QToolButton* SpeedButton2 = nullptr; // "Wyczysc"
    QToolButton* SpeedButton3 = nullptr; // "+" material
    QToolButton* SpeedButton4 = nullptr; // "+" section
    QToolButton* SpeedButton5 = nullptr; // truss
    QToolButton* SpeedButton6 = nullptr; // beam
    QPushButton* BitBtn1 = nullptr;      // "Dodaj"
    std::array<QLabel*, 16> Labels{};    // captions by their design number

  protected:
    void Prepare() override;
    // The arc centre SpinEdit4 is the third field picked; every Shift pick
    // goes to the list under the end point (the inner points of a multiline).
    int PickPosition(int field) const override { return field == 4 ? 3 : field; }
    int ShiftListField(int /*field*/) const override { return 2; }
    void DefaultAction() override { BitBtn1Click(); }
    QString HelpText() const override;
    QString NarrowHint() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FillChoices();
    bool AskForMaterial();
    bool AskForSection();
    void SectionCreation(const QString& definition);
    void RenameGeneralEntries(bool truss);
};

} // namespace kelta
