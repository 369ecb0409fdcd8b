#pragma once
// TForm4: the point window ("P O I N T S"), which adds point objects typed as
// X, Y, Z or as cylindrical R, angle and Z, or picked on the drawing area.

#include <array>

#include "core/neighbours.h"
#include "entry/ui/tool_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace kelta {

class TForm4 : public ToolWindow {
    Q_OBJECT
  public:
    TForm4(ModelStore& store, Services nb, ToolWindowLinks& links, QWidget* host);

    void DodajWezly();           // "Dodaj"
    void Wybierzwspolrzedne();   // the coordinate system changed
    void SpeedButton2Click();    // "Wyczysc"
    void CheckBox1MouseUp() { CheckBox1Click(); } // "Nie pokazuj numerów"
    void FormActivate() override;
    // The editor's opener: the Z field is disabled in a 2D model.
    void OpenFromModel() { Panel3Click(); }

    std::array<QLineEdit*, 3> Edit{}; // Edit1 .. Edit3
    std::array<QLabel*, 3> Label{};   // "X", "Y", "Z" or "R", "Alpha", "Z"
    QRadioButton* Xyz = nullptr;      // RadioGroup1 item 0
    QRadioButton* Cylinder = nullptr; // RadioGroup1 item 1
    int RadioGroup1Tag = 0;           // 1: a change made by the program, no conversion
    QToolButton* SpeedButton2 = nullptr;
    QCheckBox* CheckBox2 = nullptr; // "Nie centruj modelu"
    QPushButton* BitBtn1 = nullptr; // "Dodaj"
    QLabel* Label7 = nullptr;       // "GRUPA"
    QLabel* Label14 = nullptr;      // "TYP ELEMENTU"

  protected:
    void Prepare() override;
    bool ClosesAt(int tag) const override { return tag == 1; }
    void DefaultAction() override { DodajWezly(); }
    QString HelpText() const override;
    QString NarrowHint() const override;

  private:
    void SetSystem(bool cylindrical);
};

} // namespace kelta
