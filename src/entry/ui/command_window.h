#pragma once
// TForm7: the command window, a slide-in tool window that serves the model
// window's commands told apart by the code of its command button (the
// GroupCommand codes): group, ungroup, delete objects and mesh elements, the
// divisions and splits, the flip, the searches and the attaching of register
// entries.

#include <array>
#include <functional>

#include "core/neighbours.h"
#include "entry/attach.h"
#include "entry/command_run.h"
#include "entry/ui/tool_window.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kelta {

class TForm7 : public ToolWindow {
    Q_OBJECT
  public:
    TForm7(ModelStore& store, Services nb, ToolWindowLinks& links, QWidget* host);

    // An opening command's set-up applied: code, height and width, captions
    // in the current language, the strip and which fields show. The opener
    // collapses the other windows before and slides this one in after.
    void SetUp(const GroupWindowSetup& setup);
    int Command() const { return command_; }

    void BitBtn1Click();    // the command button: the dispatcher
    void Button1Click();    // "M": the selection drawn
    void RadioGroup1Click(); // the object-type filter
    void Edit1MouseUp(Qt::KeyboardModifiers modifiers);
    void FormActivate() override;

    QPushButton* BitBtn1 = nullptr;
    QButtonGroup* RadioGroup1 = nullptr; // "TYP OBIEKTU"
    QButtonGroup* RadioGroup2 = nullptr; // nodes or elements
    QWidget* RadioGroup1Box = nullptr;
    QWidget* RadioGroup2Box = nullptr;
    QLabel* Label3 = nullptr; // "GRUPA"
    QLabel* Label6 = nullptr; // the count's caption
    QLabel* Label7 = nullptr; // the fraction's caption
    QSpinBox* SpinEdit1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr; // "M"

    // The attach command (9): the column of group buttons, and under the
    // window the panel with the register entries of the group pressed last.
    void PrzydzielMaterialGrupy();   // "&Materiały"
    void UstawParametryGrupy();      // "&Parametry"
    void PrzydzielObciazeniaGrupy(); // "&Obciążenia"
    void PrzydzielWarunkiBrzegowe(); // "&War. Brzeg."
    void PrzydzielNieliniowosc();    // "&NL"
    void PrzydzielTypyGrupy();       // "&Typy elem.": the element type window
    void ustawComboBoxForm13();      // the entry list of AttachGroup
    void PrzydzielMaterObcPar();     // "&Przydziel"
    void KasujMaterial();            // "&Kasuj"
    void BitBtn10Click();            // "&Anuluj": the panel folded
    bool PanelUnfolded() const;
    int AttachGroup = AttachMaterials;
    QWidget* AttachButtons = nullptr;
    QPushButton* BitBtn3 = nullptr; // materials
    QPushButton* BitBtn4 = nullptr; // element types
    QPushButton* BitBtn5 = nullptr; // nonlinear parameters
    QPushButton* BitBtn6 = nullptr; // loads
    QPushButton* BitBtn7 = nullptr; // parameters
    QPushButton* BitBtn8 = nullptr; // boundary conditions
    QWidget* AttachPanel = nullptr;
    QLabel* Label8 = nullptr; // the panel's titles
    QLabel* Label9 = nullptr;
    QComboBox* EntryList = nullptr; // "ALL" and the group's entries
    QPushButton* BitBtn2 = nullptr; // attach
    QPushButton* BitBtn9 = nullptr; // detach
    QPushButton* BitBtn10 = nullptr; // fold

    // What the window needs of the model window.
    std::function<int()> ModelFilter;              // its "Typ obiektów"
    std::function<void(int item)> SetModelFilter;
    std::function<void()> SelectMode;              // its Select button
    std::function<void()> DrawSelection;           // PokazZaznaczenie(0, True)
    std::function<void(bool on)> DivisionMarks;    // "Podziału linii"
    std::function<bool()> DivisionMarksOn;
    std::function<void()> Orientation;             // Orientacja1Click
    // "Wartości" of the loads ticked and "Pokaż obciążenia" down with its
    // handler run; "Pokaż podpory" down with its handler run.
    std::function<void()> ShowLoads;
    std::function<void()> ShowSupports;
    CommandHooks Hooks;

  protected:
    void Prepare() override;
    bool ClearsSelectionOnOpen() const override { return false; }
    bool ClosesAt(int tag) const override { return tag == 1; }
    void DefaultAction() override { BitBtn1Click(); }
    QString NarrowHint() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void AfterClose(bool acted) override;

  private:
    void ApplyCaptions();
    void OpenAttachPanel(int group);
    void ShowAttachGroup(bool afterChange);
    void FoldPanel();
    AttachRequest Request() const;
    std::vector<int> attachPositions_;
    bool Searching() const;
    void SelectUnlessSearching();
    int command_ = 0;
    GroupWindowSetup setup_; // the last set-up, captioned again on a language switch
};

} // namespace kelta
