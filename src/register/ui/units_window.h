#pragma once
// TJednostki: the units window ("Jednostki miary"): force, length and time
// units, the 2D or 3D model switch, the resolution and the general units.

#include <QDialog>
#include <functional>

#include "core/model_records.h"
#include "core/neighbours.h"
#include "register/units.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kelta {

class ModelStore;

class TJednostki : public QDialog {
    Q_OBJECT
  public:
    // What it uses of the other windows.
    using Services = Uses<ModelFileControls, ModelViewControls, StatusControls, ToolWindowControls,
                          ObjectWindowFields, SolidViewServices, MessagePresenter>;

    TJednostki(ModelStore& store, Services nb, QWidget* parent = nullptr);

    // The model window's "Jednostki": clears the changed mark and shows the
    // window, or hides it when it is shown.
    void Toggle();
    // A new model: the user chooses its units and 2D or 3D before editing;
    // returns when the window is closed.
    void ShowForNewModel();
    // Called each time the window has been shown (the hint window that
    // describes it moves beside it).
    std::function<void()> Shown;

    // Labels, eye offset and resolution caption from the committed units.
    void UstawJednostki();
    const DerivedUnitLabels& Labels() const { return labels_; }
    bool Changed() const { return changed_; }

    // The handlers, public so that the tests drive them as the user would.
    void FormActivate();
    void ComboBoxChange(); // any of the three unit lists
    void Model3DClick();
    void Model2DClick();
    void CheckBox1Click(bool on);
    void OKBtnClick();
    void CancelBtnClick();

  protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

  private:
    void GeneralUnitsOn();
    void Inform(const QString& text);
    void RefillControls();

    ModelStore& store_;
    Services nb_;
    DerivedUnitLabels labels_;
    bool changed_ = false;
    bool closingByButton_ = false;

    // The state when the window opened, which Cancel puts back.
    UnitSettings openUnits_;
    float openMaxElementSize_ = 0;
    PropertyRegister openRegister_;

    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QRadioButton* Model2D = nullptr;
    QRadioButton* Model3D = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* derived_[10] = {};
};

} // namespace kelta
