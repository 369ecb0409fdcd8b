#pragma once
// TSupport2D: the quick 2D supports window ("Parametry2D"), a child overlay
// of the model window opened on a picked object. Its picture buttons attach
// rigid supports, hinges and loads with single clicks, turning what they
// made on a repeated click; its delete buttons remove them again.

#include <QFrame>
#include <functional>
#include <map>

#include "core/neighbours.h"
#include "entry/quick_supports.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelta {

class ModelStore;

// What the window needs of the model window.
struct Support2DLinks {
    std::function<LoadChoice()> Choice;        // the scheme spin, its name and category
    std::function<void()> ShowSupports;        // "Pokaż podpory" pressed
    std::function<void()> ShowLoads;           // "Pokaż obciążenia" pressed
    std::function<void(bool down)> SetGravity; // "+GRAV" follows "GRAW"
    std::function<void()> Repaint;
    std::function<void()> ClearHoverMark;
    std::function<void(uint8_t mode)> SetMode;
    std::function<void()> HideHints;
    std::function<void(bool on)> EnableModelWindow;
    std::function<void(int item)> SetTypeFilter; // "Typ obiektów"
    std::function<void()> CollapseToolWindows;
    std::function<void()> OpenRegisterSupports; // the register window at its boundary conditions
    std::function<void(bool up)> Wheel;         // the load symbols' scale
};

class TSupport2D : public QFrame {
  public:
    // What it uses of the other windows.
    using Services = Uses<ModelFileControls, SchemeListControls, UndoControls, RegisterWindowLink,
                          SolidViewServices, MeshServices, MessagePresenter>;

    TSupport2D(ModelStore& store, Services nb, QWidget* host);

    Support2DLinks Links;
    QuickSupportState State; // its tag (the object), the counters
    int& Tag = State.Object;

    std::map<int, QToolButton*> BitBtn;  // BitBtn1 .. BitBtn17 by number
    QToolButton* SpeedButton1 = nullptr; // "GRAW", stays down
    QLineEdit* Edit2 = nullptr;          // the load value
    QLabel* Label2 = nullptr;            // the line-hinge choice
    QToolButton* SpeedButton2 = nullptr; // "Punktach"
    QToolButton* SpeedButton3 = nullptr; // "Liniach"
    QToolButton* CloseButton = nullptr;  // the title bar's close

    void FormShow();
    void FormClose();
    void FormActivate(); // hints and texts by language
    void ZerujLiczniki(int button);
    void EnableButton(const QString& name, bool on);

    void SupportButtonClick(int button);
    void LoadButtonClick(int button);
    void HingeButtonClick(int button);
    void SpeedButton1Click();
    void BitBtn10Click();                    // delete supports
    void BitBtn11Click();                    // delete hinges
    void BitBtn12Click();                    // delete loads
    void ChooseHingeTargets(int targetKind); // "Punktach" 1, "Liniach" 2
    void BitBtn17Click();                    // the choice cancelled

  protected:
    void wheelEvent(QWheelEvent* e) override;
    void enterEvent(QEnterEvent* e) override;

  private:
    void ShowChoice(bool shown);
    // The end of every delete: snapshot, the mesh regenerated, the depth
    // order, the repaint.
    void AfterDelete();
    ModelStore& store_;
    Services nb_;
    bool ownsWheel_ = false;
};

} // namespace kelta
