#pragma once
// TForm8: the line window ("L I N E S"), which adds straight lines, arcs and
// multilines between points with their group, element type, material,
// section, rotation and division, and edits those of an existing line.

#include <array>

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

class TForm8 : public ToolWindow {
    Q_OBJECT
  public:
    TForm8(ModelStore& store, Neighbours& nb, ToolWindowLinks& links, QWidget* host);

    void BitBtn1Click();      // "Dodaj": add, or apply to the line edited
    void SpeedButton2Click(); // "Wyczysc"
    void SpeedButton3Click(); // "+" of the materials
    void SpeedButton4Click(); // "+" of the sections, prefilled from the chosen one
    void ComboBox2Change();   // the element type changed
    void SpeedButton5Click(); // truss
    void SpeedButton6Click(); // beam
    void RadioGroup1Click();  // "Typ linii"
    void RadioGroup2Click();  // "Podział"
    void CheckBox1Click();    // "Nie numeruj linii"
    void FormActivate() override;
    // Clicking into pick field i (1..3) makes it the one filled next.
    void PickFieldClick(int field);

    // The picks of the drawing area.
    void SetPickField(int field, int object) override;
    void AppendShiftPick(int field, int object) override;
    void ResetPickFields() override;
    // The editor's Edit command on line k: open, then Tag = k + 1 and the
    // fields filled from the line.
    void EditLine(int k);
    void SetMaxElementSizeText(const QString& text);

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
    QLineEdit* Edit1 = nullptr;     // element size
    QLabel* Label6 = nullptr;       // its length unit
    QComboBox* ComboBox2 = nullptr; // element type
    QComboBox* ComboBox3 = nullptr; // material
    QComboBox* ComboBox4 = nullptr; // section
    QToolButton* SpeedButton1 = nullptr; // element type window
    QToolButton* SpeedButton2 = nullptr; // "Wyczysc"
    QToolButton* SpeedButton3 = nullptr; // "+" material
    QToolButton* SpeedButton4 = nullptr; // "+" section
    QToolButton* SpeedButton5 = nullptr; // truss
    QToolButton* SpeedButton6 = nullptr; // beam
    QCheckBox* CheckBox1 = nullptr;      // "Nie numeruj linii"
    QPushButton* BitBtn1 = nullptr;      // "Dodaj"
    std::array<QLabel*, 16> Labels{};    // captions by their design number

  protected:
    void Prepare() override;
    void ShowPickLists(bool shown) override;
    bool OwnNumberingOff() const override;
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
    QRgb Background() const;
    PickFields picks_;
};

} // namespace kelta
