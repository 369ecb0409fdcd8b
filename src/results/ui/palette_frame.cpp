/*
 * Carries what the result palettes share: the strip and body layout, the slide in and out, the
 * round between sticky buttons and their flags, and small helpers for buttons. Mouse events on the
 * strip reach the callbacks StripHovered and StripClicked, through which a derived palette calls
 * Rozwin or Zwin; these compute a new frame and SetFrame applies it. Clicks on controls go through
 * Run, which ends in the derived class's Sync. A derived constructor must call MakeSharedControls
 * before anything that uses SyncShared or RecaptionShared, as both reach the shared controls
 * without a null test.
 */
#include "results/ui/palette_frame.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "core/model_store.h"
#include "core/modes.h"
#include "core/ui/captions.h"

namespace kelta {

// The store, the view state and the hooks are kept by reference and must outlive the palette.
ResultPaletteFrame::ResultPaletteFrame(const char* name, const QStringList& letters, int letterPixels,
                                       int height, ModelStore& store, ResultViewState& state,
                                       const PaletteHooks& hooks, QWidget* parent)
    : QFrame(parent), store_(store), state_(state), hooks_(hooks) {
    setObjectName(QString::fromLatin1(name));
    // The palettes reuse control names of the model window they lie in.
    MarkAsWindow(this);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    setMouseTracking(true);
    // The palette starts as wide as its tab, with Tag 0, which is the closed state.
    resize(PaletteTabWidth, height);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto line = [this](const char* n) {
        auto* w = new QWidget(this);
        w->setObjectName(QString::fromLatin1(n));
        w->setFixedHeight(3);
        w->setAutoFillBackground(true);
        // A colour set on the widget's own palette is not replaced when RecaptionShared later
        // gives the frame a new window colour, so the lines stay lime.
        QPalette p = w->palette();
        p.setColor(QPalette::Window, QColor(0, 255, 0));
        w->setPalette(p);
        return w;
    };
    Panel1 = line("Panel1");
    outer->addWidget(Panel1);
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedWidth(PaletteTabWidth);
    // Without tracking, Qt sends mouse moves only while a button is held, and hovering would not
    // open the palette. The letters need it as well, since they cover the strip and get the events
    // first.
    Panel3->setMouseTracking(true);
    Panel3->installEventFilter(this);
    auto* strip = new QVBoxLayout(Panel3);
    strip->setContentsMargins(0, 4, 0, 4);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(letterPixels);
    f.setBold(true);
    static const char* const labelNames[] = {"Label51", "Label52", "Label53", "Label5", "Label6"};
    for (int i = 0; i < letters.size(); ++i) {
        auto* l = new QLabel(letters[i], Panel3);
        // The names repeat after five letters: a sixth would be Label51 again.
        l->setObjectName(QString::fromLatin1(labelNames[i % 5]));
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: purple"));
        l->setMouseTracking(true);
        l->installEventFilter(this);
        strip->addWidget(l);
        Letters.push_back(l);
    }
    middle->addWidget(Panel3);
    Body = new QWidget(this);
    Body->setObjectName(QStringLiteral("Body"));
    Body->setMouseTracking(true);
    middle->addWidget(Body, 1);
    outer->addLayout(middle, 1);
    Panel2 = line("Panel2");
    outer->addWidget(Panel2);
    // The hook is looked up at each turn, not copied here, and an empty one is passed over.
    Wheel = [this](bool up) {
        const std::function<void()>& turn = up ? hooks_.WheelUp : hooks_.WheelDown;
        if (turn) turn();
    };
}

void ResultPaletteFrame::MakeSharedControls(std::function<void(int position)> upDown,
                                            std::function<void(bool rgb, int item)> colours,
                                            std::function<void()> clear) {
    RadioGroup2 = new ColourCountGroup("RadioGroup2", QStringLiteral("RGB"), Body);
    RadioGroup1 = new ColourCountGroup("RadioGroup1", QStringLiteral("B-W"), Body);
    // Capturing by reference is enough for the inner lambda because Run calls it before returning;
    // colours itself is copied into Clicked, which lives on after this method.
    RadioGroup2->Clicked = [this, colours](int item) { Run([&] { colours(true, item); }); };
    RadioGroup1->Clicked = [this, colours](int item) { Run([&] { colours(false, item); }); };
    UpDownUp = new QToolButton(Body);
    UpDownUp->setObjectName(QStringLiteral("UpDown1Up"));
    UpDownUp->setArrowType(Qt::UpArrow);
    UpDownDown = new QToolButton(Body);
    UpDownDown->setObjectName(QStringLiteral("UpDown1Down"));
    UpDownDown->setArrowType(Qt::DownArrow);
    // The arrows stand for the ends of the 0..2 position, 2 up and 0 down. They call the handler
    // without Run, so flags are not read before it and controls are not shown again after it.
    connect(UpDownUp, &QToolButton::released, this, [upDown] { upDown(2); });
    connect(UpDownDown, &QToolButton::released, this, [upDown] { upDown(0); });
    BitBtn2 = new QPushButton(QStringLiteral("&Wyczyść"), Body);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn2, &QPushButton::clicked, this, [this, clear] { Run(clear); });
}

int ResultPaletteFrame::SlideWidth() const {
    // The open palette is the strip and the controls beside it, 32 pixels
    // and the slide wide.
    const int need = PaletteTabWidth + (Body ? Body->sizeHint().width() : 0) - 32;
    // With a 30-pixel tab and a least slide of 250, a Body wanting 310 gives 30 + 310 - 32 = 308,
    // while one wanting 200 gives 198 and so 250.
    return std::max(PaletteSlideWidth, need);
}

void ResultPaletteFrame::Rozwin(uint8_t mode) {
    if (hooks_.SetMode) hooks_.SetMode(mode);
    // Measured only while closed. If the captions change language while the palette is open, Zwin
    // still takes back the slide it came in with.
    if (Tag == 0) openSlide_ = SlideWidth();
    SetFrame(SlideIn(Frame(), openSlide_));
    if (SetWheelTarget) SetWheelTarget();
    raise();
    update();
}

void ResultPaletteFrame::Zwin(int parkTop) {
    // Read before SetFrame, which overwrites Tag. A palette already closed is only placed again,
    // for instance after the window's width changed, and leaves mode and focus alone.
    const bool wasOpen = Tag == 1;
    // Without a WindowWidth callback the parent's width is used, so the palette then needs a
    // parent.
    SetFrame(SlideOut(Frame(), WindowWidth ? WindowWidth() : parentWidget()->width(), parkTop, openSlide_));
    if (wasOpen) {
        if (hooks_.SetMode && SlideOutReturnsToZoom(store_.MouseMode)) hooks_.SetMode(uint8_t(Zoom));
        if (hooks_.Focus) hooks_.Focus();
    }
    if (ResultsLoaded && ResultsLoaded()) raise();
    update();
}

void ResultPaletteFrame::RecaptionShared(const std::vector<QWidget*>& texts, const char* upDownPl,
                                         const char* upDownEn) {
    const int lang = store_.Language;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(store_.Appearance.Colours[ColourSlot::Panel]));
    setPalette(pal);
    const QColor font = QColor::fromRgb(PlatformToRgb(store_.Appearance.Fonts[1].Colour));
    for (QWidget* w : texts) {
        // Each text keeps the rest of its own palette; only the colour of its writing is replaced.
        QPalette wp = w->palette();
        wp.setColor(QPalette::WindowText, font);
        w->setPalette(wp);
    }
    BitBtn2->setText(PaletteText(lang, "&Wyczyść", "&Clear"));
    const QString updown = PaletteText(lang, upDownPl, upDownEn);
    UpDownUp->setToolTip(updown);
    UpDownDown->setToolTip(updown);
}

void ResultPaletteFrame::ReadButtons() {
    for (const auto& [button, flag] : Toggles)
        *flag = button->isChecked();
}

// The opposite way to ReadButtons: flags go to the buttons, through SetDown so that no handler
// runs. An item of -1 leaves a colour group with nothing chosen.
void ResultPaletteFrame::SyncShared(int rgbItem, int bwItem) {
    for (const auto& [button, flag] : Toggles)
        SetDown(button, *flag);
    RadioGroup2->SetItemIndex(rgbItem);
    RadioGroup1->SetItemIndex(bwItem);
}

// The order matters. Reading first lets the handler see the button as the user left it; showing
// last lets the handler overrule the click, because a flag it puts back also puts the button back.
// Sync without the reading would undo every click on a sticky button.
void ResultPaletteFrame::Run(const std::function<void()>& handler) {
    ReadButtons();
    handler();
    Sync();
}

PaletteFrame ResultPaletteFrame::Frame() const {
    return {x(), y(), width(), Tag};
}

void ResultPaletteFrame::SetFrame(const PaletteFrame& f) {
    Tag = f.Tag;
    // Open or parked, the palette stands whole within the model window: a
    // parking top below a short window's foot is raised.
    int top = f.Top;
    // In a window 600 high, a palette of 192 asked to stand at 500 is raised to 408. If the window
    // is lower than the palette, the difference is negative and the top becomes 0.
    if (const QWidget* window = parentWidget()) top = std::max(0, std::min(top, window->height() - height()));
    setGeometry(f.Left, top, f.Width, height());
}

// The events are only observed: they go on to the base filter and are not swallowed here.
bool ResultPaletteFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel3 || std::find(Letters.begin(), Letters.end(), watched) != Letters.end()) {
        if (event->type() == QEvent::MouseMove && StripHovered) StripHovered();
        if (event->type() == QEvent::MouseButtonRelease && StripClicked) StripClicked();
    }
    return QFrame::eventFilter(watched, event);
}

void ResultPaletteFrame::mousePressEvent(QMouseEvent* e) {
    if (Touched) Touched();
    QFrame::mousePressEvent(e);
}

void ResultPaletteFrame::mouseMoveEvent(QMouseEvent* e) {
    if (Touched) Touched();
    QFrame::mouseMoveEvent(e);
}

// Only the sign of the turn counts, not its size, and a purely sideways turn does nothing. The
// event is accepted in either case, so Qt does not pass it on to the parent as well.
void ResultPaletteFrame::wheelEvent(QWheelEvent* e) {
    const int dy = e->angleDelta().y();
    if (dy != 0 && Wheel) Wheel(dy > 0);
    e->accept();
}

// Any language other than 0 gives the English text. Both are read as UTF-8, which the Polish
// letters need.
QString PaletteText(int language, const char* polish, const char* english) {
    return QString::fromUtf8(language == 0 ? polish : english);
}

// Blocking also silences the toggled signal that MayAllBeUpGroup listens to, so putting one button
// down this way does not release the others; the flags shown must already agree.
void SetDown(QAbstractButton* button, bool down) {
    const QSignalBlocker block(button);
    button->setChecked(down);
}

QToolButton* SpeedButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setCheckable(true);
    b->setAutoRaise(false);
    return b;
}

// Each connection keeps its own copy of the list, so the caller's may go, but the buttons must
// live equally long because they are held as plain pointers.
void MayAllBeUpGroup(const std::vector<QToolButton*>& buttons) {
    for (QToolButton* b : buttons)
        QObject::connect(b, &QToolButton::toggled, b, [b, buttons](bool down) {
            // A button going up asks nothing of the others, which is how all of them can be up.
            if (!down) return;
            for (QToolButton* other : buttons)
                if (other != b && other->isChecked()) {
                    const QSignalBlocker block(other);
                    other->setChecked(false);
                }
        });
}

ColourCountGroup::ColourCountGroup(const char* name, const QString& title, QWidget* parent) : QFrame(parent) {
    setObjectName(QString::fromLatin1(name));
    setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 1, 2, 1);
    v->setSpacing(0);
    auto* t = new QLabel(title, this);
    v->addWidget(t);
    group_ = new QButtonGroup(this);
    int id = 0;
    for (const char* item : {"16", "64", "256"}) {
        auto* r = new QRadioButton(QString::fromLatin1(item), this);
        r->setObjectName(QStringLiteral("%1Item%2").arg(QString::fromLatin1(name)).arg(id));
        // The ids 0, 1 and 2 are the item indexes, so ItemIndex and Clicked need no translation:
        // 64 colours is item 1.
        group_->addButton(r, id++);
        v->addWidget(r);
    }
    // Qt emits idClicked for a click but not for setChecked, so SetItemIndex does not call
    // Clicked.
    connect(group_, &QButtonGroup::idClicked, this, [this](int item) {
        if (Clicked) Clicked(item);
    });
}

// Gives -1 while no item is chosen.
int ColourCountGroup::ItemIndex() const {
    return group_->checkedId();
}

void ColourCountGroup::SetItemIndex(int item) {
    if (item == ItemIndex()) return;
    if (item < 0) {
        // No item chosen: the group lets its checked button go only while
        // it is not exclusive.
        QAbstractButton* b = group_->checkedButton();
        group_->setExclusive(false);
        if (b) b->setChecked(false);
        // Exclusive again, so that the next click leaves one item chosen.
        group_->setExclusive(true);
    } else if (QAbstractButton* b = group_->button(item)) {
        // An index above 2 finds no button and leaves the choice unchanged.
        b->setChecked(true);
    }
}

} // namespace kelta
