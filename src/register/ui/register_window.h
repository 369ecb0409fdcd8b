#pragma once
// TForm12: the register window ("Kelta - parametry"): the property register
// one kind at a time, a tree of the groups and kinds, a grid of the entries
// of the chosen kind, and the commands to add, accept, cancel, delete, purge
// and close. Values are typed into the grid's cells; cells with a fixed
// vocabulary get a pick list. "DEF" opens the cross-section window or the
// material catalogue for the edited entry.
//
// The window is a dialog owned by the model window and shown window-modal.
// The handlers are public and named as the design names them, so that tests
// drive them as the user would.

#include <QDialog>
#include <array>
#include <functional>
#include <vector>

#include "core/model_records.h"
#include "core/neighbours.h"
#include "register/ui/edited_row.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelta {

class ModelStore;
class TPrzekroj;
class TBeton;

class TForm12 : public QDialog {
    Q_OBJECT
  public:
    // What it uses of the other windows.
    using Services = Uses<ModelFileControls, ModelViewControls, SchemeListControls, MeshDisplayControls,
                          UndoControls, RegisterWindowLink, ToolWindowControls, ObjectWindowFields,
                          SolidViewServices, MeshServices, MessagePresenter>;

    TForm12(ModelStore& store, Services nb, TPrzekroj& section, TBeton& material, QWidget* parent = nullptr);

    // What the model window's "Rejestr" does (and the line and surface tool
    // windows with their opening context 21, 22 or 31): captions in the
    // current language, the category list, and the window shown over owner.
    void DodajMaterial(QWidget* owner, int opening = 0);

    // --- handlers ------------------------------------------------------------
    void TreeViewClick();
    void TreeViewChange(int group, int kind);
    void TreeViewExpanding(QTreeWidgetItem* item);
    void DodajClick();                        // "Dodaj"
    void BitBtn2Click();                      // "Zastosuj"
    void AkceptujMaterial(int group, int kind);
    void MaterialyDodajAnuluj();              // "Anuluj"
    void BitBtn3Click();                      // "Usuń"
    void BitBtn6Click();                      // "CLEAR"
    // Double click on a row: editing starts in the cell clicked (column), and
    // its editor opens there; the name cell when called without one.
    void EdytujMaterial(int column = -1);
    void StringGrid1Click();                  // the cursor moved in the grid
    void DEFClick();                          // "DEF"
    void ZamknijMaterial();                   // "Zamknij"
    void FormActivate();                      // captions in the current language
    // The window in the colours of the appearance profile: the panel colour
    // behind the controls, the background colour in the kind tree, the grid
    // and its pick lists, written in the drawing font's colour.
    void ApplyColours();

    // Chooses the tree node of kind group.kind (a group node for kind 0).
    void SelectKind(int group, int kind);
    // The refresh that register changes elsewhere ask for, and the reset of
    // a new or cleaned model.
    void Refresh();
    void Reset();

    // Questions tests answer: the time-function file of a new 3.10 entry
    // (empty when cancelled).
    std::function<QString()> AskTimeFunctionFile;

    // State, as the design keeps it.
    bool Editing() const { return editFlag_; }
    bool NewEntryPending() const { return newEntryMark_; }
    int EditedEntry() const { return editedEntry_; }
    int EditedGridRow() const { return editedRow_; }
    int Opening() const { return opening_; }
    // The entry number a grid row shows (0 for none).
    int RowEntry(int row) const;

    // Controls, named as the window's design names them.
    QTreeWidget* TreeView = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Dodaj"
    QPushButton* BitBtn2 = nullptr; // "Zastosuj"
    QPushButton* BitBtn5 = nullptr; // "Anuluj"
    QPushButton* BitBtn3 = nullptr; // "Usuń"
    QPushButton* DEF = nullptr;
    QPushButton* BitBtn4 = nullptr; // "Zamknij"
    QPushButton* BitBtn6 = nullptr; // "CLEAR"
    // The tag of "Zamknij": the tool window its close brings back (4 points,
    // 6 copy and move, 7 groups, 8 lines, 9 surfaces, 11 solids).
    int ToolWindowTag = 0;
    QStringList ComboBox9;          // the scheme categories offered for kind 3.9
    int CategoryChoice = 0;         // the category chosen in that list

  protected:
    void reject() override;
    void done(int result) override;

  private:
    // Every column widened to its longest value.
    void FitColumnsToValues();
    void Build();
    void BuildTree();
    std::pair<int, int> SelectedKind() const;
    void ListEntries(int group, int kind);
    void SetRowEditable(int row, bool editable);
    void EnterEditing(int column = 0);
    void LeaveEditing();
    std::array<QString, RegisterCells> RowTexts(int row) const;
    EditedRow RowAccess();
    bool EntryInUse(int entry) const;
    void ShowText(const QString& text);
    void FormClose();

    ModelStore& store_;
    Services nb_;
    TPrzekroj& section_;
    TBeton& material_;
    QWidget* home_ = nullptr;
    std::vector<int> rowEntries_; // entry number shown in each grid row
    bool editFlag_ = false;
    bool newEntryMark_ = false;
    int editedEntry_ = 0;
    int editedRow_ = -1;
    int editGroup_ = 0, editKind_ = 0;
    int opening_ = 0;
    int defMode_ = 0; // 2 cross-section window, 3 material catalogue
    bool moving_ = false;
};

} // namespace kelta
