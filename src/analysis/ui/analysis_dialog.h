#pragma once
// TForm19: the analysis dialog. Its controls keep the analysis kind, the
// kind's parameters and the two files of a run until they are changed; its
// "Oblicz" gathers the run's parameters and hands the run to the launch.

#include <QDialog>
#include <array>
#include <functional>

#include "analysis/run_parameters.h"

class QButtonGroup;
class QDoubleSpinBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

namespace kelta {

class ModelStore;

// A titled group of radio buttons whose items can be replaced, with the
// index of the checked one (-1 none).
class RadioGroup : public QWidget {
    Q_OBJECT
  public:
    explicit RadioGroup(QWidget* parent = nullptr);
    void SetTitle(const QString& title);
    void SetItems(const QStringList& items);
    QStringList Items() const;
    int ItemIndex() const;
    // An index beyond the items falls on the last, as the platform's group does.
    void SetItemIndex(int index);
  signals:
    void Clicked();

  private:
    QGroupBox* box_;
    QButtonGroup* group_;
};

class TForm19 : public QDialog {
    Q_OBJECT
  public:
    TForm19(ModelStore& store, QWidget* parent = nullptr);

    // The values the controls hold, and back.
    AnalysisDialogValues Values() const;
    void SetValues(const AnalysisDialogValues& v);

    int Kind() const;
    // Presses the kind's button (0..5) without running any handler.
    void PressKind(int kind);
    // The integration method list given by the model window's analysis
    // kind; the method chosen stays when the list still holds it, else the
    // first is chosen (the method labels follow).
    void SetMethodItems(const QStringList& items);
    // An integration algorithm chosen (here or on the ribbon): the two
    // coefficient fields keep what was typed while they keep their meaning
    // (damping for central differences and Newmark, decrement and precision
    // for the modal analysis) and get that meaning's defaults when it
    // changes.
    void ChooseAlgorithm(int item);

    // "&Analiza" > "Oblic&zenia": shows the dialog with the files and the
    // run buttons, the kind button of the model window's kind list pressed.
    void ObliczeniaClick(int kind);
    // A kind button clicked: the model window's kind list follows.
    void SpeedButtonClick(int kind);
    // The integration algorithm changed: the labels and fields of the modal
    // algorithm or of the time integration.
    void RadioGroup2Click();
    // "Zbiór danych": picks the input and pre-reads it.
    void Zbior_danych();
    // "Zbiór wynikowy": picks the output.
    void Zbior_wynikowy();
    // "Oblicz": gathers the run and hands it to Launch; the dialog closes.
    // The compute command's launch calls it with the input it has just written.
    void Uruchom_analizer();
    // "Oblicz" clicked. With a model open in the model window the run is of
    // that model as it is now: the compute command asks the save question,
    // makes the mesh and loads anew when they are out of date, writes the
    // input and then calls Uruchom_analizer. An input the user picked or
    // typed, a spectral run (its input is an accelerogram) and a run with
    // results on screen take the input as it stands.
    void BitBtn1Click();
    // The input the program has just written, with its output beside it;
    // no longer an input of the user's choice.
    void SetWrittenInput(const QString& input, const QString& output);
    // "Zamknij".
    void Anuluj();
    // Captions in the current language and the colours of the appearance.
    void FormActivate();
    // The kind box and the panels take the panel colour of the appearance
    // profile, the kind box's captions the colour of the model window's
    // first font.
    void ApplyColours();

    // What the windows around the dialog give it; set by the application.
    std::function<void(int kind)> KindChanged;               // the model window's kind list
    std::function<void()> ShowNonlinearOptions;              // "Parametry NL"
    std::function<bool()> ModuleBusy;                        // one run at a time
    std::function<void(const QString&)> StatusText;          // the main window's status bar
    std::function<void(const QString&)> Information;         // an information dialog with OK
    std::function<void(const QString& folder)> FolderChosen; // WorkingFolder and the file dialogs
    // Starts the module: input, output and parameters; false when refused.
    std::function<bool(const QString&, const QString&, const RunParameters&)> Launch;
    // The ribbon's "Oblicz" on the model open in the model window.
    std::function<void()> ComputeModel;
    // File dialogs; empty when cancelled. Replaced by tests.
    std::function<QString()> AskInputFile;
    std::function<QString()> AskOutputFile;

    // Controls others read or set.
    QGroupBox* KindBox = nullptr;
    std::array<QToolButton*, 6> KindButtons{}; // SpeedButton1, 2, 3, 6, 7, 8
    QLabel* Label2 = nullptr;
    QLabel* Label7 = nullptr;
    QStackedWidget* Panels = nullptr;
    QSpinBox* SpinEdit11 = nullptr;
    QSpinBox* SpinEdit6 = nullptr;
    QSpinBox* SpinEdit8 = nullptr;
    QSpinBox* SpinEdit9 = nullptr;
    RadioGroup* RadioGroup2 = nullptr;
    RadioGroup* RadioGroup3 = nullptr;
    QLineEdit* LabeledEdit1 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLabel* DampingLabel = nullptr;
    QSpinBox* SpinEdit10 = nullptr;
    QSpinBox* SpinEdit12 = nullptr;
    QLabel* SpinEdit10Label = nullptr;
    QLabel* SpinEdit12Label = nullptr;
    QSpinBox* SpinEdit7 = nullptr;
    QLineEdit* Edit4 = nullptr;
    RadioGroup* RadioGroup4 = nullptr;
    QSpinBox* SpinEdit13 = nullptr;
    std::array<QSpinBox*, 4> SpinEditT{}; // SpinEdit1..SpinEdit4
    QSpinBox* SpinEdit5 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Oblicz"
    QPushButton* BitBtn2 = nullptr; // "Zbiór danych"
    QPushButton* BitBtn4 = nullptr; // "Zbiór wynikowy"
    QPushButton* BitBtn5 = nullptr; // "Zamknij"
    QPushButton* Button1 = nullptr; // "Parametry NL"
    QPushButton* Button2 = nullptr; // "Parametry NL"

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ShowPanel();
    void MethodLabels(); // the method and damping labels of the chosen algorithm
    QLabel* Caption(const char* name, QWidget* parent);
    // The constructor's steps: the kind buttons, the four panels of options,
    // the file rows, the button row and the controls' connections.
    QGroupBox* KindButtonBox();
    QWidget* NonlinearPanel();
    QWidget* DynamicsPanel();
    QWidget* EigenPanel();
    QWidget* SpectrumPanel();
    QGridLayout* FileRows();
    QHBoxLayout* ButtonRow();
    void ConnectControls();
    // The file fields name what "Oblicz" computes with the kind shown: the
    // accelerogram last given for a spectral analysis, never a solver input;
    // the input and results of the model open otherwise, unless another input
    // was given for it. Another model (new, opened or saved under another
    // name) takes its own names.
    void ShowInputNames(bool kindChanged);
    bool IsModelInput(const QString& path) const;
    ModelStore& store_;
    bool inputPicked_ = false; // Edit1 was picked or typed by the user, not for a spectral analysis
    QString namesModel_;       // the model whose names the fields hold
    QString writtenInput_, writtenOutput_; // the names the model's input was last written under
    QString accelerogram_, accelerogramOutput_;
    bool namesSpectral_ = false; // the fields hold the spectral analysis's files
    // The coefficient fields hold the modal analysis's decrement and
    // precision, not the damping of a time integration.
    bool coefficientsModal_ = false;
};

} // namespace kelta
