#pragma once
// TBeton: the material catalogue window ("Wybierz zdefiniowany materiał"):
// standard classes of concrete, reinforcing steel, structural steel and
// timber in ten lists; OK turns the chosen class into the model's units and
// writes it into an isotropic material entry with its definition code.
//
// Register mode writes into the register window's edited row; direct-entry
// mode writes into the pending entry that a tool window has appended.

#include <QDialog>
#include <array>
#include <vector>

#include "core/neighbours.h"
#include "register/ui/edited_row.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kelta {

class ModelStore;
class MaterialCatalogue;

class TBeton : public QDialog {
    Q_OBJECT
  public:
    TBeton(ModelStore& store, Uses<MessagePresenter> nb, const MaterialCatalogue& catalogue,
           QWidget* parent = nullptr);

    // Register mode: shows the window over owner on the class the row's
    // cell 9 names (none when it names none). Returns at once.
    void ShowForRow(QWidget* owner, EditedRow row);
    // Direct-entry mode: shows the window for the pending entry and returns
    // when it closes: true when OK wrote it, false when Cancel dropped it.
    bool ShowForEntry(QWidget* owner, int entry);
    bool DirectEntry() const { return entry_ > 0; }

    // The handlers, public so that tests drive them as the user would.
    void ComboBoxChange(int section); // ComboBox1Change .. ComboBox10Change
    void BitBtn2Click();              // OK
    void BitBtn1Click();              // Cancel
    void FormActivate();

    std::array<QComboBox*, 11> ComboBox{};        // ComboBox[1] .. ComboBox[10]
    std::array<QLabel*, 11> ListTitles{};         // beside ComboBox[1] .. ComboBox[10]
    QPushButton* BitBtn2 = nullptr;               // OK
    QPushButton* BitBtn1 = nullptr;               // Cancel
    int ChosenSection() const { return chosen_; } // 0..9

  protected:
    void reject() override;
    // Closed, the window goes back to the parent it was created with, so
    // that its owner of the moment never deletes it.
    void done(int result) override;

  private:
    bool CatalogueReady();
    void ShowMessage(const QString& text);
    QString CurrentCode() const;
    void Show(QWidget* owner);

    std::vector<QGroupBox*> headings_;
    std::vector<QLabel*> subtitles_;
    QWidget* home_ = nullptr;
    ModelStore& store_;
    Uses<MessagePresenter> nb_;
    const MaterialCatalogue& catalogue_;
    EditedRow row_;
    int entry_ = 0;
    int chosen_ = 0;
    bool accepted_ = false;
};

} // namespace kelta
