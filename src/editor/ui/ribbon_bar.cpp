#include "editor/ui/ribbon_bar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/ui/captions.h"

namespace kelta {

namespace {
// The caption a group or page was given in the program's first language;
// moving a group by caption finds it by this one too, whatever language is on.
constexpr char DesignCaption[] = "designCaption";
} // namespace

RibbonGroup::RibbonGroup(const QString& name, QWidget* parent) : QFrame(parent) {
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(3, 2, 3, 1);
    column->setSpacing(1);
    body_ = new QWidget(this);
    body_->setObjectName(name + QStringLiteral("Body"));
    box_ = new QGridLayout(body_);
    box_->setContentsMargins(0, 0, 0, 0);
    box_->setHorizontalSpacing(3);
    box_->setVerticalSpacing(1);
    column->addWidget(body_, 1);
    drop_ = new QToolButton(this);
    drop_->setObjectName(name + QStringLiteral("Drop"));
    drop_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    drop_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    drop_->hide();
    connect(drop_, &QToolButton::clicked, this, [this] { DropDown(); });
    column->addWidget(drop_, 1);
    caption_ = new QLabel(this);
    caption_->setObjectName(name + QStringLiteral("Caption"));
    caption_->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    column->addWidget(caption_);
    // The drop-down panel is part of the model window: its tables caption
    // the controls in it as where they stood.
    panel_ = new QFrame(this, Qt::Popup);
    panel_->setObjectName(name + QStringLiteral("Panel"));
    panel_->setFrameShape(QFrame::StyledPanel);
    MarkAsPartOfWindow(panel_);
    auto* panelColumn = new QVBoxLayout(panel_);
    panelColumn->setContentsMargins(3, 3, 3, 3);
}

void RibbonGroup::SetFit(Fit fit) {
    if (fit == fit_) return;
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (fit_ == Dropped) {
        panel_->hide();
        panel_->layout()->removeWidget(body_);
        body_->setParent(this);
        column->insertWidget(0, body_, 1);
        body_->show();
    }
    fit_ = fit;
    QFont smaller = font();
    if (smaller.pixelSize() > 0)
        smaller.setPixelSize(std::max(8, smaller.pixelSize() * 85 / 100));
    else
        smaller.setPointSizeF(std::max(6.0, smaller.pointSizeF() * 0.85));
    body_->setFont(fit == Compact ? smaller : QFont());
    if (fit == Dropped) {
        column->removeWidget(body_);
        body_->setParent(panel_);
        panel_->layout()->addWidget(body_);
        body_->show();
    }
    drop_->setVisible(fit == Dropped);
    caption_->setVisible(fit != Dropped);
    body_->updateGeometry();
}

int RibbonGroup::NeededWidth() const {
    // The least width at the group's fit: every control and caption whole.
    const QMargins m = layout()->contentsMargins();
    int width = fit_ == Dropped ? drop_->sizeHint().width() : body_->minimumSizeHint().width();
    if (fit_ != Dropped) width = std::max(width, caption_->minimumSizeHint().width());
    return width + m.left() + m.right() + 2 * frameWidth();
}

RibbonCombo::RibbonCombo(QWidget* parent) : QComboBox(parent) {
    // The size follows the items whenever they change (a language switch
    // writes them anew), not only when first shown.
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

QSize RibbonCombo::minimumSizeHint() const {
    // QComboBox keeps the least size it first worked out (with the items
    // still empty, only the arrow's width); its size hint is worked out
    // again from the items and the font as they change.
    return sizeHint();
}

void RibbonCombo::showPopup() {
    // A long kind ("Dynamika nieliniowa", "Zagadnienie własne") is shown
    // whole, never shortened in its middle, whatever the combo's own width
    // in a compact ribbon.
    QAbstractItemView* list = view();
    list->setTextElideMode(Qt::ElideNone);
    const QFontMetrics fm(list->font());
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(itemText(i)));
    const int margins = 2 * list->frameWidth() + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) +
                        list->verticalScrollBar()->sizeHint().width() + 16;
    list->setMinimumWidth(widest + margins);
    QComboBox::showPopup();
}

ElidingLabel::ElidingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setProperty("keltaElides", true);
}

QSize ElidingLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidingLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = contentsRect();
    p.setPen(palette().color(foregroundRole()));
    p.drawText(r, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideMiddle, r.width()));
}

void RibbonGroup::DropDown() {
    if (fit_ != Dropped) return;
    panel_->adjustSize();
    // Under its button, moved left where it would run past the screen's
    // right edge, so that every control of the group can be reached.
    QRect r(drop_->mapToGlobal(QPoint(0, drop_->height())), panel_->size());
    if (const QScreen* screen = drop_->screen()) {
        const QRect area = screen->availableGeometry();
        if (r.right() > area.right()) r.moveRight(area.right());
        if (r.left() < area.left()) r.moveLeft(area.left());
        if (r.bottom() > area.bottom()) r.moveBottom(drop_->mapToGlobal(QPoint(0, 0)).y() - 1);
    }
    panel_->move(r.topLeft());
    panel_->show();
}

void RibbonGroup::AddControl(QWidget* control, bool large) {
    // A command run from the dropped panel closes it, as a menu closes.
    if (auto* b = qobject_cast<QAbstractButton*>(control))
        connect(b, &QAbstractButton::clicked, this, [this] {
            if (panel_->isVisible()) panel_->hide();
        });
    if (large) {
        if (row_ > 0) ++column_;
        box_->addWidget(control, 0, column_, RibbonBar::RowsPerColumn, 1);
        ++column_;
        row_ = 0;
        return;
    }
    box_->addWidget(control, row_, column_);
    if (++row_ == RibbonBar::RowsPerColumn) {
        row_ = 0;
        ++column_;
    }
}

void RibbonGroup::SetCaption(const QString& caption) {
    if (!property(DesignCaption).isValid()) setProperty(DesignCaption, caption);
    caption_->setText(caption);
    drop_->setText(caption + QStringLiteral(" ▾"));
}

QString RibbonGroup::Caption() const {
    return caption_->text();
}

void RotationButton::mouseDoubleClickEvent(QMouseEvent* event) {
    QToolButton::mouseDoubleClickEvent(event); // held down as by a press
    if (event->button() == Qt::LeftButton && DoubleClicked) DoubleClicked();
}

void RotationButton::mouseReleaseEvent(QMouseEvent* event) {
    QToolButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && Released) Released();
}

QuickAccessBar::QuickAccessBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RibbonQuickAccessToolbar1"));
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

QToolButton* QuickAccessBar::widgetForAction(QAction* action) const {
    for (const auto& [a, button] : buttons_)
        if (a == action) return button;
    return nullptr;
}

void QuickAccessBar::actionEvent(QActionEvent* event) {
    QAction* action = event->action();
    const auto it = std::find_if(buttons_.begin(), buttons_.end(),
                                 [action](const auto& item) { return item.first == action; });
    switch (event->type()) {
    case QEvent::ActionAdded: {
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        // In the order of the items: before the one it was inserted before.
        int index = int(buttons_.size());
        for (int i = 0; i < int(buttons_.size()); ++i)
            if (buttons_[size_t(i)].first == event->before()) index = i;
        row_->insertWidget(index, button);
        buttons_.insert(buttons_.begin() + index, {action, button});
        button->setVisible(action->isVisible());
        break;
    }
    case QEvent::ActionChanged:
        if (it != buttons_.end()) it->second->setVisible(action->isVisible());
        break;
    case QEvent::ActionRemoved:
        if (it != buttons_.end()) {
            delete it->second;
            buttons_.erase(it);
        }
        break;
    default:
        break;
    }
    QWidget::actionEvent(event);
}

RibbonBar::RibbonBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Ribbon1"));
    setAttribute(Qt::WA_StyledBackground); // the look's style sheet paints it
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setSpacing(2);
    layout->addLayout(top);
    appButton_ = new QToolButton(this);
    appButton_->setObjectName(QStringLiteral("RibbonApplicationMenuButton"));
    appButton_->setText(QStringLiteral("☰"));
    appButton_->setPopupMode(QToolButton::InstantPopup);
    appMenu_ = new QMenu(appButton_);
    appMenu_->setObjectName(QStringLiteral("RibbonApplicationMenuBar1"));
    appButton_->setMenu(appMenu_);
    top->addWidget(appButton_);
    quick_ = new QuickAccessBar(this);
    top->addWidget(quick_);
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("RibbonTabs"));
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    // Every tab shows its whole caption: the bar never scrolls its tabs or
    // elides them; the caption beside them gives way instead.
    tabs_->setUsesScrollButtons(false);
    tabs_->setElideMode(Qt::ElideNone);
    top->addWidget(tabs_);
    caption_ = new ElidingLabel(QStringLiteral("BLOK EDYCJI"), this);
    caption_->setObjectName(QStringLiteral("RibbonCaption"));
    caption_->setAlignment(Qt::AlignCenter);
    top->addWidget(caption_, 1);

    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("RibbonPages"));
    // The groups of a page never make the window wider than the screen: on a
    // narrow screen the groups past the right edge are cut off, as the model
    // window is kept within the available area.
    pages_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(pages_, 1);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0 && i < pages_->count()) pages_->setCurrentIndex(i);
    });
}

QWidget* RibbonBar::AddPage(const QString& name, const QString& caption) {
    auto* page = new QWidget(pages_);
    page->setObjectName(name);
    page->setProperty(DesignCaption, caption);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(3);
    row->addStretch(1);
    pages_->addWidget(page);
    tabs_->addTab(caption);
    pageList_.push_back(page);
    return page;
}

RibbonGroup* RibbonBar::AddGroup(const QString& page, const QString& name, const QString& caption) {
    QWidget* p = Page(page);
    if (!p) return nullptr;
    auto* group = new RibbonGroup(name, p);
    group->SetCaption(caption);
    group->installEventFilter(this);
    auto* row = static_cast<QHBoxLayout*>(p->layout());
    row->insertWidget(row->count() - 1, group); // before the closing stretch
    groups_.push_back(group);
    return group;
}

bool RibbonBar::Place(const QString& group, QWidget* control, bool large) {
    RibbonGroup* g = Group(group);
    if (!g || !control) return false;
    g->AddControl(control, large);
    return true;
}

QWidget* RibbonBar::Page(const QString& name) const {
    const int i = PageIndex(name);
    return i < 0 ? nullptr : pageList_[size_t(i)];
}

RibbonGroup* RibbonBar::Group(const QString& name) const {
    for (RibbonGroup* g : groups_)
        if (g->objectName() == name) return g;
    return nullptr;
}

QString RibbonBar::PageOf(const QString& group) const {
    RibbonGroup* g = Group(group);
    return g && g->parentWidget() ? g->parentWidget()->objectName() : QString();
}

QStringList RibbonBar::PageNames() const {
    QStringList names;
    for (QWidget* p : pageList_)
        names << p->objectName();
    return names;
}

void RibbonBar::SetPageCaption(const QString& page, const QString& caption) {
    const int i = PageIndex(page);
    if (i >= 0) tabs_->setTabText(i, caption);
}

QString RibbonBar::PageCaption(const QString& page) const {
    const int i = PageIndex(page);
    return i < 0 ? QString() : tabs_->tabText(i);
}

int RibbonBar::PageIndex(const QString& name) const {
    for (size_t i = 0; i < pageList_.size(); ++i)
        if (pageList_[i]->objectName() == name) return int(i);
    return -1;
}

void RibbonBar::SetPageVisible(const QString& page, bool visible) {
    const int i = PageIndex(page);
    if (i < 0) return;
    tabs_->setTabVisible(i, visible);
    // The stack shows the page of the tab the bar chose after hiding.
    ShowTab(tabs_->currentIndex());
}

bool RibbonBar::PageVisible(const QString& page) const {
    const int i = PageIndex(page);
    return i >= 0 && tabs_->isTabVisible(i);
}

void RibbonBar::SetActivePage(const QString& page) {
    const int i = PageIndex(page);
    if (i < 0) return;
    tabs_->setCurrentIndex(i);
    ShowTab(i);
}

QString RibbonBar::ActivePage() const {
    const int i = pages_->currentIndex();
    return i >= 0 && i < int(pageList_.size()) ? pageList_[size_t(i)]->objectName() : QString();
}

void RibbonBar::ShowTab(int index) {
    if (index >= 0 && index < pages_->count()) pages_->setCurrentIndex(index);
    FitLater();
}

void RibbonBar::AddQuickItem(QAction* action) {
    quick_->addAction(action);
}

void RibbonBar::SetQuickItemVisible(const QString& name, bool visible) {
    for (QAction* a : quick_->actions())
        if (a->objectName() == name) a->setVisible(visible);
}

bool RibbonBar::QuickItemVisible(const QString& name) const {
    for (QAction* a : quick_->actions())
        if (a->objectName() == name) return a->isVisible();
    return false;
}

bool RibbonBar::MoveGroup(const QString& groupCaption, const QString& pageCaption) {
    auto named = [](const QObject* o, const QString& shown, const QString& caption) {
        return shown == caption || o->property(DesignCaption).toString() == caption;
    };
    RibbonGroup* group = nullptr;
    for (RibbonGroup* g : groups_)
        if (named(g, g->Caption(), groupCaption)) {
            group = g;
            break;
        }
    QWidget* page = nullptr;
    for (size_t i = 0; i < pageList_.size(); ++i)
        if (named(pageList_[i], tabs_->tabText(int(i)), pageCaption)) {
            page = pageList_[i];
            break;
        }
    if (!group || !page) return false;
    if (group->parentWidget() == page) return true;
    // The group comes at once, by whichever road its command ran (a click,
    // the keys, the wheel): the page then shows what the command uses. The
    // fit that follows keeps the control in use where it is.
    const bool shown = group->isVisibleTo(group->parentWidget());
    if (auto* old = group->parentWidget()) old->layout()->removeWidget(group);
    group->setParent(page);
    // In the order the groups were made: a group back on its own page
    // stands where it stood at the start, before the closing stretch at the
    // latest.
    auto* row = static_cast<QHBoxLayout*>(page->layout());
    int at = row->count() - 1;
    for (auto it = std::find(groups_.begin(), groups_.end(), group); it != groups_.end(); ++it)
        if (const int i = row->indexOf(*it); *it != group && i >= 0) {
            at = i;
            break;
        }
    row->insertWidget(at, group);
    group->setVisible(shown);
    FitLater();
    return true;
}

void RibbonBar::SetStyle(const QString& styleSheet) {
    // A new style sheet repolishes every control of the bar: the same one
    // again (a look's profile naming the look just chosen) changes nothing.
    if (styleSheet == this->styleSheet()) return;
    setStyleSheet(styleSheet);
    FitLater();
}

void RibbonBar::FitGroups(const QWidget* kept) {
    fitPending_ = false;
    // Collapsing a group relays the window out, which resizes the bar.
    if (fitting_) return;
    fitting_ = true;
    // The bar's own width (the stack follows it only once laid out).
    const QMargins bar = layout()->contentsMargins();
    const int room = width() - bar.left() - bar.right();
    for (QWidget* page : pageList_) {
        auto* row = static_cast<QHBoxLayout*>(page->layout());
        std::vector<RibbonGroup*> shown;
        for (int i = 0; i < row->count(); ++i)
            if (auto* g = dynamic_cast<RibbonGroup*>(row->itemAt(i)->widget()); g && g->isVisibleTo(page))
                shown.push_back(g);
        // The kept control's group and those before it stay as they are.
        size_t fixed = 0;
        for (size_t i = 0; kept && i < shown.size(); ++i)
            if (shown[i] == kept || shown[i]->isAncestorOf(kept)) fixed = i + 1;
        for (size_t i = fixed; i < shown.size(); ++i)
            shown[i]->SetFit(RibbonGroup::Full);
        // What the page needs: its margins, the groups at their least
        // width (every caption whole) and the spaces between them.
        auto need = [&] {
            const QMargins m = row->contentsMargins();
            int width = m.left() + m.right() + row->spacing() * std::max(0, int(shown.size()) - 1);
            for (RibbonGroup* g : shown)
                width += g->NeededWidth();
            return width;
        };
        // From the right: the groups after the kept one first, then those
        // before it, its own group last. Its control stays where it is while
        // the groups after it can make the room, and stays on the page (not
        // in a drop-down) while any other group can.
        std::vector<std::pair<size_t, size_t>> ranges; // [from, to)
        if (fixed > 0)
            ranges = {{fixed, shown.size()}, {0, fixed - 1}, {fixed - 1, fixed}};
        else
            ranges = {{0, shown.size()}};
        for (const auto& [from, to] : ranges)
            for (RibbonGroup::Fit fit : {RibbonGroup::Compact, RibbonGroup::Dropped})
                for (size_t i = to; i > from && need() > room; --i)
                    if (shown[i - 1]->CurrentFit() < fit) shown[i - 1]->SetFit(fit);
    }
    // The pages keep the height of their tallest fit: groups collapsing and
    // expanding as the bar's width changes never move the drawing area
    // under the bar up and down (each move would draw it anew).
    if (const int h = pages_->sizeHint().height(); h > pages_->minimumHeight()) pages_->setMinimumHeight(h);
    fitting_ = false;
}

const QWidget* RibbonBar::ControlInUse() const {
    const QWidget* w = QApplication::focusWidget();
    if (!w || !isAncestorOf(w)) w = QApplication::widgetAt(QCursor::pos());
    return w && isAncestorOf(w) ? w : nullptr;
}

void RibbonBar::FitLater() {
    if (fitPending_) return;
    fitPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // The control the user is on (the one whose command changed the
        // page) stays where it is.
        if (fitPending_) FitGroups(ControlInUse());
    });
}

void RibbonBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) FitGroups();
}

bool RibbonBar::eventFilter(QObject* watched, QEvent* event) {
    // A group shown or hidden: the pages are fitted again once the events
    // settle.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) FitLater();
    return QWidget::eventFilter(watched, event);
}

} // namespace kelta
