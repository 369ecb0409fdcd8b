#pragma once
// TOblicz, the calculator of load schemes ("Obliczenia..."): four pages of
// which a command shows exactly one (superposition, extremes, combinations,
// envelopes; their tabs are never visible). A page's "&Oblicz" runs its
// computation (results/scheme_calculator.h), which appends the new scheme to
// the open results file; the window then has the model window list and show
// it. Ticks, Fix marks and factor texts are remembered by row across
// openings.

#include <QDialog>
#include <QGroupBox>
#include <functional>
#include <vector>

#include "core/neighbours.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;

namespace kelta {

class ModelStore;
class ResultsFile;
struct ResultViewState;
struct CalculatorOutcome;

// A radio group: a titled box of items in columns, one of them chosen.
class RadioGroupBox : public QGroupBox {
    Q_OBJECT
  public:
    RadioGroupBox(const char* name, int columns, QWidget* parent);
    // Rewrites the items, keeping the chosen index (0 when it is beyond them).
    void SetItems(const QStringList& items);
    int ItemIndex() const;
    void SetItemIndex(int index);
    std::function<void()> Clicked; // a click on an item

  private:
    QButtonGroup* group_;
    int columns_;
};

// What the model window does with a new scheme.
struct CalculatorWindowHooks {
    // The append step's part in the model window: the names added to the
    // scheme list (ComboBox1), the spin's maximum and value set to the new
    // count S (which shows the last scheme); fullName, when not empty, goes to
    // the spin's hint and the scheme label (Label44).
    std::function<void(const QStringList& names, const QString& fullName, int S)> Appended;
    // The caption of the axes label (Label19), a part of an envelope's name.
    std::function<QString()> AxesCaption;
    // Both envelopes shown in multi-graph mode with component k (the
    // chooser ticks the last two schemes); the window is closed after.
    std::function<void(int k)> ShowEnvelopes;
};

class TOblicz : public QDialog {
    Q_OBJECT
  public:
    // What it uses of the other windows.
    using Services = Uses<ModelViewControls, SolidViewServices, MessagePresenter>;

    TOblicz(ModelStore& store, ResultsFile& file, ResultViewState& state, Services links,
            QWidget* parent = nullptr);

    CalculatorWindowHooks Hooks;
    // Every page's rows, ticks and factors dropped and the window closed: a
    // closed model's factors are not the next model's.
    void Forget();

    // The openers: each shows its page with the schemes 1..S.
    void Zestawienieschematow1Click();
    void Ekstremalne1Click();
    void Kombinacjaobcie1Click();
    void Obwiednia1Click();
    // "&Zamknij": closes the window.
    void OKBtnClick();

    // Superposition.
    void ObliczBitBtn4Click();
    void BitBtn1Click();
    void BitBtn2Click();
    // Extremes.
    void ObliczBitBtn8Click();
    void BitBtn3Click();
    void BitBtn5Click();
    // Combinations.
    void BitBtn12Click();
    void SpeedButton2Click();
    void BitBtn7Click();
    void BitBtn6Click();
    void CheckListBox3ClickCheck(int row);
    // Envelopes.
    void BitBtn9Click();
    void SpeedButton1Click();
    void BitBtn10Click();
    void BitBtn11Click();
    void CheckListBox4Click(int row);
    void CheckListBox5ClickCheck(int row);
    void ValueListEditor4StringsChange(int row);
    void RadioGroup6Click();

    QStackedWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet4 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

    // Superposition page.
    QLabel* Label2 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLabel* Label13 = nullptr;
    QListWidget* CheckListBox7 = nullptr;
    QTableWidget* ValueListEditor1 = nullptr; // γ
    QTableWidget* ValueListEditor5 = nullptr; // ψ
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    // Extremes page.
    QLabel* Label3 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QTableWidget* ValueListEditor2 = nullptr;
    QLabel* Label4 = nullptr;
    QListWidget* CheckListBox2 = nullptr;
    RadioGroupBox* RadioGroup1 = nullptr;
    RadioGroupBox* RadioGroup4 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn8 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    // Combination page.
    QLabel* Label5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label6 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QListWidget* CheckListBox3 = nullptr; // Fix
    QTableWidget* ValueListEditor3 = nullptr;
    QTableWidget* StringGrid2 = nullptr;
    QLabel* Label7 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* BitBtn12 = nullptr;
    RadioGroupBox* RadioGroup2 = nullptr;
    RadioGroupBox* RadioGroup3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    // Envelope page.
    QLabel* Label9 = nullptr;
    QListWidget* CheckListBox4 = nullptr;
    QListWidget* CheckListBox5 = nullptr; // Fix
    QLabel* Label11 = nullptr;
    QTableWidget* ValueListEditor4 = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* LabelRule = nullptr; // the combination rule the envelope follows
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* BitBtn11 = nullptr;
    QPushButton* BitBtn10 = nullptr;
    QPushButton* BitBtn9 = nullptr;
    RadioGroupBox* RadioGroup6 = nullptr;
    RadioGroupBox* RadioGroup5 = nullptr;
    QCheckBox* CheckBox1 = nullptr;

  protected:
    // Captioned again each time it is shown: the language may have changed
    // since it was last open.
    void showEvent(QShowEvent* event) override;

  private:
    void BuildSuperpositionPage();
    void BuildExtremesPage();
    void BuildCombinationPage();
    void BuildEnvelopePage();
    // Opening steps shared by the four openers: the window closed first, the
    // captions, the page shown with the new scheme's number, its lists
    // rebuilt for schemes 1..S keeping what the rows held.
    int OpenPage(QWidget* page, QLabel* number, bool superposition);
    void Recaption(bool superposition);
    // The count S and the row texts of the lists.
    int SchemeCount() const;
    QString SchemeRow(int n) const;
    QString CategoryName(int n) const;
    // A finished run: a refusal shown (the cell selected), or the new schemes
    // handed to the model window. True when schemes were appended.
    bool Report(const CalculatorOutcome& o, QTableWidget* first, QTableWidget* second);
    // A page's run reported; appended schemes go to the model window, which
    // shows the last, and the window closes.
    void Finish(const CalculatorOutcome& o, QTableWidget* first, QTableWidget* second);
    void ShowError(const QString& text);

    ModelStore& store_;
    ResultsFile& file_;
    ResultViewState& state_;
    Services links_;
    bool superpositionOpenedLast_ = false;
};

} // namespace kelta
