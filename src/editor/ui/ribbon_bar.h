#pragma once
// RibbonBar: the model window's ribbon. A row of tabs with the
// application-menu button at its left and the quick-access bar beside it,
// over a stack of pages; each page holds group frames side by side, and a
// group is a box of controls with its caption underneath. Pages and groups
// carry stable object names; the analysis-kind list moves groups between
// pages by their captions.

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <functional>
#include <utility>
#include <vector>

class QAction;
class QGridLayout;
class QHBoxLayout;
class QMenu;
class QStackedWidget;
class QTabBar;
class QMouseEvent;
class QResizeEvent;
class QActionEvent;

namespace kelta {

// A caption that gives way to its neighbours: where it has less room than
// its text needs, the middle of the text gives way to "…".
class ElidingLabel : public QLabel {
  public:
    ElidingLabel(const QString& text, QWidget* parent);
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A drop-down list of the ribbon: never narrower than its longest item, in
// the language and the font it has now, so that a crowded page collapses
// its groups (RibbonBar::FitGroups) before it squeezes a list's field.
class RibbonCombo : public QComboBox {
  public:
    explicit RibbonCombo(QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;
    // The list as wide as its widest item in the list's own font.
    void showPopup() override;
};

// One group of a ribbon page: its controls in a box, its caption under it.
// Small controls stack three to a column; a large one takes a column alone.
// A group that does not fit its page collapses as ribbons do: first its
// controls get a smaller font (Compact), then the group becomes one button
// bearing its caption that drops its controls down beneath it (Dropped).
class RibbonGroup : public QFrame {
    Q_OBJECT
  public:
    enum Fit { Full, Compact, Dropped };

    RibbonGroup(const QString& name, QWidget* parent);
    void AddControl(QWidget* control, bool large);
    void SetCaption(const QString& caption);
    QString Caption() const;
    QLabel* CaptionLabel() const { return caption_; }

    void SetFit(Fit fit);
    Fit CurrentFit() const { return fit_; }
    // The least width the group takes at its fit.
    int NeededWidth() const;
    // The button of a dropped group and the panel it drops down.
    QToolButton* DropButton() const { return drop_; }
    QFrame* DropPanel() const { return panel_; }

  private:
    void DropDown();

    QWidget* body_ = nullptr;
    QGridLayout* box_ = nullptr;
    QLabel* caption_ = nullptr;
    QToolButton* drop_ = nullptr;
    QFrame* panel_ = nullptr;
    Fit fit_ = Full;
    int column_ = 0;
    int row_ = 0;
};

// A ribbon button that also reports a double click (the button is then held
// down) and every release of the mouse button that pressed it, over the
// button or beside it: the rotation buttons turn the view while held.
class RotationButton : public QToolButton {
  public:
    using QToolButton::QToolButton;
    std::function<void()> DoubleClicked;
    std::function<void()> Released;

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The quick-access row beside the ribbon's tabs: a button for each of its
// items, shown while its item is visible. The row is as wide as its shown
// buttons and never folds one away behind an overflow button (the caption
// beside it gives way instead), so it reads the same however often its items
// were shown and hidden.
class QuickAccessBar : public QWidget {
  public:
    explicit QuickAccessBar(QWidget* parent);
    // The button that stands for action; null when it is not an item here.
    QToolButton* widgetForAction(QAction* action) const;

  protected:
    void actionEvent(QActionEvent* event) override;

  private:
    QHBoxLayout* row_ = nullptr;
    std::vector<std::pair<QAction*, QToolButton*>> buttons_;
};

class RibbonBar : public QWidget {
  public:
    static constexpr int RowsPerColumn = 3;

    explicit RibbonBar(QWidget* parent);

    QToolButton* ApplicationButton() const { return appButton_; }
    QMenu* ApplicationMenu() const { return appMenu_; }
    QuickAccessBar* QuickAccess() const { return quick_; }
    QLabel* CaptionLabel() const { return caption_; }
    QTabBar* Tabs() const { return tabs_; }
    QStackedWidget* Pages() const { return pages_; }

    // A page at the end of the tab row; its object name is name.
    QWidget* AddPage(const QString& name, const QString& caption);
    // A group at the right end of a page; nullptr when the page is unknown.
    RibbonGroup* AddGroup(const QString& page, const QString& name, const QString& caption);
    // Puts a control into a group; false when the group is unknown.
    bool Place(const QString& group, QWidget* control, bool large = false);

    QWidget* Page(const QString& name) const;
    RibbonGroup* Group(const QString& name) const;
    // The page that holds the group now (empty when unknown).
    QString PageOf(const QString& group) const;
    QStringList PageNames() const;
    void SetPageCaption(const QString& page, const QString& caption);
    QString PageCaption(const QString& page) const;

    // Shown and hidden pages keep their place in the tab row.
    void SetPageVisible(const QString& page, bool visible);
    bool PageVisible(const QString& page) const;
    void SetActivePage(const QString& page);
    QString ActivePage() const;

    // The quick-access bar's items, found by their object names.
    void AddQuickItem(QAction* action);
    void SetQuickItemVisible(const QString& name, bool visible);
    bool QuickItemVisible(const QString& name) const;

    // Moves the group whose caption is groupCaption to the end of the page
    // whose caption is pageCaption; false when either is not found (the
    // group then stays where it is).
    bool MoveGroup(const QString& groupCaption, const QString& pageCaption);

    // The look of the bar as a style sheet.
    void SetStyle(const QString& styleSheet);

    // Collapses the groups of every page that do not fit the bar's width,
    // from the right, so that no caption is ever cut; a wider bar expands
    // them again. Runs by itself on resizes and as groups come and go.
    // With a kept control (the one in use: under the pointer or with the
    // keys), the groups after it collapse first, so the control stays where
    // it is; then those before it, and its own group last, so the control
    // stays on the page while any other group can make the room.
    void FitGroups(const QWidget* kept = nullptr);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A fit after the events now pending (groups shown or hidden, captions
    // changed), once however many ask for it.
    void FitLater();
    // The bar's control now in use: the one with the keys, else the one
    // under the pointer; none when neither is on the bar.
    const QWidget* ControlInUse() const;
    bool fitPending_ = false;
    bool fitting_ = false;
    int PageIndex(const QString& name) const;
    void ShowTab(int index);

    QToolButton* appButton_ = nullptr;
    QMenu* appMenu_ = nullptr;
    QuickAccessBar* quick_ = nullptr;
    QLabel* caption_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    std::vector<QWidget*> pageList_;
    std::vector<RibbonGroup*> groups_;
};

} // namespace kelta
