#pragma once
// TForm10: the element type window ("Przydziel typ elementów..."), a child
// overlay of the model window. The user picks a type by clicking one of
// seven panels; a tool window gets it selected in its type list, the command
// window has it written into the selected objects at once. While it is
// shown the model window and the tool windows are disabled, and a requester
// waits for it in a local event loop that ends when it hides.

#include <QFrame>
#include <array>
#include <functional>

#include "core/neighbours.h"
#include "entry/type_assignment.h"

class QButtonGroup;
class QEventLoop;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kelta {

class ModelStore;

class TForm10 : public QFrame {
    Q_OBJECT
  public:
    TForm10(ModelStore& store, Uses<ModelFileControls, UndoControls> nb, QWidget* host);

    // Shows the window for a requester with the panels it may choose from
    // (1..7, the design's numbers); returns once the window hides: true when
    // "Przydziel" handed a type over.
    bool ShowFor(TypeRequester requester, const std::array<bool, 8>& enabledPanels);
    // The panels each tool window enables.
    static std::array<bool, 8> PanelsFor(TypeRequester requester);

    void PanelClick(int panel);  // Panel1Click .. Panel7Click
    void Przydzieltypy();        // "Przydziel"
    void ZamknijForm10();        // "Zamknij" (and Esc)

    int Tag = 0; // the chosen type
    TypeRequester Requester = TypeRequester::CommandWindow;
    std::array<QFrame*, 8> Panel{};  // Panel[1] .. Panel[7]
    QPushButton* BitBtn1 = nullptr; // "Przydziel"
    QPushButton* BitBtn2 = nullptr; // "Zamknij"
    QButtonGroup* RadioGroup1 = nullptr; // plane stress or strain
    QButtonGroup* RadioGroup2 = nullptr; // triangles or four-node (plane)
    QButtonGroup* RadioGroup4 = nullptr; // triangles or four-node (shell)
    QButtonGroup* RadioGroup3 = nullptr; // tetrahedron (disabled) or hexahedron
    QButtonGroup* RadioGroup6 = nullptr; // the special elements

    // What the window needs of the others.
    // The type list of a tool window (requesters 1..4): its index now, set
    // it, and select type t in it when it fits (false: nothing changed).
    std::function<int(TypeRequester)> ListIndex;
    std::function<void(TypeRequester, int index)> SetListIndex;
    std::function<bool(TypeRequester, int t)> ChooseType;
    // The command window's group text and object-type filter.
    std::function<CommandScope()> CommandScopeNow;
    // The model window and the tool windows disabled or enabled again.
    std::function<void(bool enabled)> EnableOthers;
    // After an assignment: the solid view off, repaint, the type names drawn.
    std::function<void()> Assigned;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Captions();
    void Close();
    PanelChoice Choice() const;
    ModelStore& store_;
    Uses<ModelFileControls, UndoControls> nb_;
    QLabel* caption_ = nullptr;
    std::array<int, 5> remembered_{}; // the requesters' list indexes when shown
    bool handed_ = false;
    QEventLoop* waiting_ = nullptr;
};

} // namespace kelta
