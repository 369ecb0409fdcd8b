#pragma once
// TPrzekroj: the cross-section window ("Definiuj przekrój"): a rectangle,
// box, T-shape, circle or pipe from its dimensions, or a rolled steel profile
// from the catalogue, single or as a channel pair; OK computes the section
// and writes it into a section entry.
//
// Register mode writes into the register window's edited row; direct-entry
// mode writes into the pending entry that a tool window has appended. Bad
// input keeps the window open and writes nothing.

#include <QDialog>
#include <array>
#include <vector>

#include "core/model_records.h"
#include "core/neighbours.h"
#include "register/section_entry.h"
#include "register/ui/edited_row.h"

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace kelta {

class ModelStore;
class ProfileSketch;
class PairPicker;
class SteelProfileCatalogue;

class TPrzekroj : public QDialog {
    Q_OBJECT
  public:
    TPrzekroj(ModelStore& store, Uses<MessagePresenter> nb, const SteelProfileCatalogue& profiles,
              QWidget* parent = nullptr);

    // Register mode: shows the window over owner, filled from the stored
    // definition (cell 9 of the edited entry; "DEF" or any text that is no
    // definition leaves the inputs as they were). Returns at once; OK writes
    // into row.
    void ShowForRow(QWidget* owner, const QString& definition, EditedRow row);
    // Direct-entry mode: shows the window over owner for the pending entry
    // (the register's last) and returns when it closes: true when OK wrote
    // the entry, false when Cancel dropped it.
    bool ShowForEntry(QWidget* owner, int entry);
    bool DirectEntry() const { return entry_ > 0; }

    // Fills the inputs from a definition text (what "DEF" does).
    void FillFromDefinition(const QString& text);
    // Every input, list and choice as at a fresh start: a closed model's
    // profile is not the next model's.
    void Reset();

    // The handlers, public so that tests drive them as the user would.
    void Button2Click();  // OK
    void ClosePrzekroj(); // Cancel
    void FormActivate();  // captions in the current language
    void RadioGroup1Click(int shape);
    void RadioGroup2Click(int family);
    void ComboBoxChange(int family); // ComboBox1Change .. ComboBox12Change
    void Button3Click();             // "<" of a profile picture
    void ImageClick(int picker);     // 0..3: Image15, Image16, Image21, Image22
    void EditChange(int box);        // 1..20, after the user typed

    // Controls, named as the window's design names them.
    QButtonGroup* RadioGroup1 = nullptr;
    QButtonGroup* RadioGroup2 = nullptr;
    std::array<QLineEdit*, 21> Edit{};     // Edit[1] .. Edit[20]
    std::array<QComboBox*, 13> ComboBox{}; // ComboBox[1] .. ComboBox[12]
    std::array<QLabel*, 10> Label{};       // Label[1] .. Label[9], the summary
    std::array<QLabel*, 20> UnitLabels{};  // beside Edit1 .. Edit20
    std::array<PairPicker*, 4> Draw3D{};   // Draw3D1 .. Draw3D4
    QPushButton* BitBtn1 = nullptr;        // OK
    QPushButton* Button1 = nullptr;        // Cancel
    QWidget* Panel1 = nullptr;             // family chooser
    QWidget* Panel2 = nullptr;             // summary
    QGroupBox* PictureBox = nullptr;       // the chosen family's picture with "<"
    ProfileSketch* Picture = nullptr;
    QLabel* Label28 = nullptr; // the tube picture's captions
    QLabel* Label29 = nullptr;
    QWidget* UpnPairs = nullptr; // channel options of family 2
    QWidget* UpePairs = nullptr; // and of family 3
    int Shape() const;
    int Family() const;

  protected:
    void reject() override;
    // Closed, the window goes back to the parent it was created with, so
    // that its owner of the moment never deletes it.
    void done(int result) override;

  private:
    void Build();
    QWidget* BuildShapePage(int shape);
    QWidget* BuildProfilePage();
    void ShowOwnedBy(QWidget* owner);
    bool NeedProfiles();
    void ShowMessage(const QString& text);
    void RefuseAt(QLineEdit* box);
    SectionInput Input() const;
    std::array<QString, RegisterCells> CurrentCells() const;
    void Write(const SectionOutcome& o);

    QWidget* home_ = nullptr;
    ModelStore& store_;
    Uses<MessagePresenter> nb_;
    const SteelProfileCatalogue& profiles_;
    EditedRow row_;
    int entry_ = 0; // the pending entry in direct-entry mode, 0 in register mode
    bool accepted_ = false;
    QStackedWidget* pages_ = nullptr;
    QStackedWidget* profilePages_ = nullptr;
    std::array<QGroupBox*, 5> shapeBoxes_{};
    std::array<QRadioButton*, 6> shapeButtons_{};
    QGroupBox* shapeGroup_ = nullptr;
    int shownShape_ = 0;
    // What the inputs held when the window was built, for Reset.
    struct FreshState {
        std::vector<std::pair<QLineEdit*, QString>> Texts;
        std::vector<std::pair<QLabel*, QString>> Labels;
        std::vector<std::pair<QComboBox*, int>> Lists;
        std::vector<std::pair<QWidget*, bool>> Hidden;
        std::vector<std::pair<QAbstractButton*, bool>> Checks;
        std::vector<std::pair<QStackedWidget*, int>> Pages;
    } fresh_;
    void KeepFreshState();
};

} // namespace kelta
