#pragma once
// TPagesDlg: the options dialog ("KELTA - opcje..."), five pages of settings
// of the modelling tools, drawing, views, solver and nonlinear analysis.

#include <QDialog>
#include <functional>
#include <vector>

#include "core/neighbours.h"
#include "core/options.h"
#include "core/ui/gap_caption.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace kelta {

class ModelStore;

class TPagesDlg : public QDialog {
    Q_OBJECT
  public:
    // What it uses of the other windows.
    using Services = Uses<ModelFileControls, ModelViewControls, LabelSwitches, UndoControls, CaptionsAndLooks,
                          ObjectWindowFields, ResultScene, ResultPaletteSwitches, AnimationOptionsWindow,
                          MessagePresenter>;

    enum Page { ModelPage = 0, GraphicsPage, ViewPage, SolverPage, NonlinearPage };

    TPagesDlg(ModelStore& store, Services nb, QWidget* parent = nullptr);

    // Shows the dialog at the given page.
    void ShowAtPage(int page);
    // The controls of the page "Nieliniowość" show the options as they are
    // now (after the options were set from elsewhere, e.g. kept settings).
    void ShowNonlinearOptions();

    // The geometry's automatic division of one line, used by "Rebuild ALL".
    LineDivisionFn LineDivision;
    // Shows a numbered message; by default through the message catalogue.
    std::function<void(int code)> MessageOut;

    // The handlers, public so that the other windows and the tests can drive
    // them as the user would.
    void FormActivate();
    void Edit4Change(); // merge precision, after the pause
    void Edit1Change(); // maximum element size, after the pause
    void OKBtnClick();
    void Button3Click(); // "Rebuild ALL"
    // The model window's ribbon edits write the maximum element size and the
    // merge precision here; the field's own handler then runs on the text.
    void SetMaxElementSizeText(const QString& text);
    void SetMergePrecisionText(const QString& text);
    void PageControl1Change();
    void RadioGroup1Click();
    void RadioGroup3Click();
    void Button1Click(); // "<<="
    void Button2Click(); // "=>>"
    void ListBox2DblClick();

    // "Precyzja liczb" (SpinEdit5): the digits of the numbers shown, which
    // the model window's ribbon mirrors.
    QSpinBox* SpinEdit5 = nullptr;
    // The boxes that other windows set to follow an option changed there
    // (their handlers write the option and mirror it, as a click does).
    QCheckBox* CheckBox77 = nullptr;        // "Multigraph"
    QCheckBox* WartosciObciazen1 = nullptr; // the loads' values
    QCheckBox* WartosciWB = nullptr;        // the supports' values
    QCheckBox* CheckBox8 = nullptr;         // the mesh on the maps
    QCheckBox* CheckBox9 = nullptr;         // one scale for every animation frame
    QCheckBox* CheckBox10 = nullptr;        // the animation back and forth
    QSpinBox* SpinEdit1 = nullptr;          // the animation's repeats
    QSpinBox* SpinEdit2 = nullptr;          // the animation's delay in milliseconds

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    QGroupBox* Choice(const char* name, int items, int initial, int& field, QWidget* parent);
    QCheckBox* Box(const char* name, bool& field, QWidget* parent, std::function<void()> mirror = {});
    QSpinBox* Spin(const char* name, int lo, int hi, int& field, QWidget* parent, int step = 1);
    QLineEdit* NumberEdit(const char* name, double& field, QWidget* parent);
    void BuildModelPage();
    void BuildGraphicsPage();
    void BuildViewPage();
    void BuildSolverPage();
    void BuildNonlinearPage();
    void ApplyLayout();
    void RefillGroups();
    void FocusField(QLineEdit* edit);
    void Message(int code);
    void FlushPendingEdits();
    void MirrorCopyBoxes();
    void MirrorPalettes();
    void MirrorAnimation();

    ModelStore& store_;
    Services nb_;
    OptionsSettings& opt_;
    QTabWidget* PageControl1 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* unitLabel4_ = nullptr;
    QLabel* unitLabel1_ = nullptr;
    QTimer* timer4_ = nullptr;
    QTimer* timer1_ = nullptr;
    QGroupBox* RadioGroup2 = nullptr;
    QGroupBox* RadioGroup3 = nullptr;
    QWidget* iterationPanel_ = nullptr;
    QWidget* blockPanel_ = nullptr;
    QListWidget* ListBox1 = nullptr;
    QListWidget* ListBox2 = nullptr;
    // The captions that hold gaps for number boxes ("Powtórz __ razy ...").
    std::vector<GapCaption> gapCaptions_;
};

} // namespace kelta
