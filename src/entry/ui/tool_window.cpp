/*
 * Gives the entry windows their common frame: a strip of letters and buttons beside a body,
 * sliding in from the right edge of the host. Panel3Click toggles a window; Rozwin opens it and
 * Zwin closes it, each building a list of rectangles that Slide plays. Tag is 0 while closed and
 * above 0 while open, and it decides whether clicks may set the window's mode. PickingToolWindow
 * adds numbered pick fields on top, held in PickFields, which marks the spin boxes and sizes the
 * lists below them. Derived windows build their controls in Body and join in through hooks such as
 * Prepare, ResetPickFields and DefaultAction.
 */
#include "entry/ui/tool_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <utility>

#include "core/element_types.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "core/ui/captions.h"
#include "entry/entry_groups.h"

namespace kelta {

// Length of a whole slide in milliseconds, shared by the tool windows. At 0 or less Slide jumps
// straight to the last rectangle.
int ToolWindow::SlideMs = 150;

namespace {

// Sized in pixels, not points, because FitStrip compares line heights with a window height in
// pixels.
QFont PixelFont(int pixels, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

constexpr QRgb MoneyGreen = qRgb(0xC0, 0xDC, 0xC0);
constexpr QRgb Purple = qRgb(0x80, 0x00, 0x80);
constexpr QRgb SkyBlue = qRgb(0xA6, 0xCA, 0xF0);

QLabel* StripLabel(QWidget* parent, const QString& text, int pixels, QRgb colour, const char* name) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(PixelFont(pixels, true));
    l->setAlignment(Qt::AlignCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(colour));
    l->setPalette(p);
    return l;
}

} // namespace

// Only the base colour and the weight change; the rest of the palette and font is copied from the
// field. The background is passed in so that an unfilled field blends with the current colours.
void MarkPickField(QWidget* field, bool filled, QRgb background) {
    QPalette p = field->palette();
    p.setColor(QPalette::Base, filled ? QColor(Qt::green) : QColor::fromRgb(background));
    field->setPalette(p);
    QFont f = field->font();
    f.setBold(filled);
    field->setFont(f);
}

// Row 0 is "NONE" in either language, so callers can test for an index below 1 to see that nothing
// is chosen. An empty or unknown name to keep ends on that row; the search is exact and minds
// upper and lower case.
void RefillChoices(QComboBox* box, const QStringList& names, const QString& keep) {
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(QStringLiteral("NONE"));
    box->addItems(names);
    const int k = keep.isEmpty() ? 0 : box->findText(keep, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(std::max(0, k));
}

// Unlike RefillChoices this adds no "NONE" row: the items are taken as given. An index outside
// them falls back to 0; with no items at all the box has no selection.
void SetChoices(QComboBox* box, const QStringList& items, int chosen) {
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(chosen >= 0 && chosen < items.size() ? chosen : 0);
}

// Button ids are the item numbers from 0. The count must be at least 1, since item 0 is checked
// without a test. Captions are left to the caller.
QButtonGroup* RadioItems(QWidget* box, int count, const QString& namePrefix) {
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* group = new QButtonGroup(box);
    for (int k = 0; k < count; ++k) {
        auto* b = new QRadioButton(box);
        if (!namePrefix.isEmpty()) b->setObjectName(QStringLiteral("%1Item%2").arg(namePrefix).arg(k));
        layout->addWidget(b);
        group->addButton(b, k);
    }
    group->button(0)->setChecked(true);
    return group;
}

// Field numbers start at 1, so field 3 is Fields[2]; numbers outside the range are ignored.
// Signals are held back so that a picked value is not taken for one typed by the user.
void PickFields::Set(int field, int object, QRgb background) {
    if (field < 1 || field > int(Fields.size())) return;
    QSpinBox* s = Fields[size_t(field - 1)];
    const QSignalBlocker block(s);
    s->setValue(object);
    MarkPickField(s, true, background);
}

// Lists may be fewer than the fields or hold null entries, and both cases are skipped. The same
// object added twice gives two items.
void PickFields::Append(int field, int object, bool narrowed) {
    if (field < 1 || field > int(Lists.size()) || !Lists[size_t(field - 1)]) return;
    Lists[size_t(field - 1)]->addItem(QString::number(object));
    Place(narrowed);
}

// Clears the marks, the lists and the index, but leaves the numbers standing in the spin boxes.
void PickFields::Reset(QRgb background) {
    index_ = 0;
    for (QSpinBox* s : Fields)
        MarkPickField(s, false, background);
    for (QListWidget* l : Lists)
        if (l) l->clear();
    Place(false);
}

// Leaves index_ alone, unlike Reset, so the picking position does not change when one field is
// cleared.
void PickFields::ResetOne(int field, QRgb background, bool narrowed) {
    if (field < 1 || field > int(Fields.size())) return;
    MarkPickField(Fields[size_t(field - 1)], false, background);
    if (field <= int(Lists.size()) && Lists[size_t(field - 1)]) Lists[size_t(field - 1)]->clear();
    Place(narrowed);
}

// Marks everything up to the clicked field as filled and the rest as open: a click on field 3 of 4
// marks 1 to 3, unmarks 4 and sets the index to 3. The field is used unchecked as the new index.
void PickFields::Click(int field, QRgb background) {
    index_ = uint8_t(field);
    for (int k = 1; k <= int(Fields.size()); ++k)
        MarkPickField(Fields[size_t(k - 1)], k <= field, background);
}

// Makes each list exactly as high as its items at 17 pixels a row, so 3 items take 51. An empty
// list is hidden at height 0, and a narrowed window shows none.
void PickFields::Place(bool narrowed) {
    for (QListWidget* l : Lists)
        if (l) {
            l->setFixedHeight(l->count() * 17);
            l->setVisible(l->count() > 0 && !narrowed);
        }
}

// Changes visibility only; the heights are those Place set last.
void PickFields::ShowLists(bool shown) {
    for (QListWidget* l : Lists)
        if (l) l->setVisible(shown && l->count() > 0);
}

// A press on the digits goes to the line edit inside the spin box and not to the box itself, so
// both are compared. 0 means the object is no pick field, which matches field numbers starting at
// 1.
int PickFields::FieldOf(QObject* watched) const {
    for (size_t k = 0; k < Fields.size(); ++k)
        if (watched == Fields[k] || watched == Fields[k]->findChild<QLineEdit*>()) return int(k) + 1;
    return 0;
}

// Installs the filter on both objects FieldOf compares; with the spin box alone, clicks on its
// text would go unseen.
void PickFields::Watch(QObject* filter) {
    for (QSpinBox* s : Fields) {
        s->installEventFilter(filter);
        if (auto* edit = s->findChild<QLineEdit*>()) edit->installEventFilter(filter);
    }
}

// Builds the strip and an empty body, then parks the window hidden. Derived constructors can rely
// on Body, BodyLayout and ComboBox1, while ComboBox2, CheckBox1 and Edit1 exist only after their
// own Add or Make calls.
ToolWindow::ToolWindow(ToolWindowId id, const QString& letters, uint8_t mode, int numberingLayer,
                       const SlideGeometry& geometry, ModelStore& store, Services nb, ToolWindowLinks& links,
                       QWidget* host)
    : QFrame(host), store_(store), nb_(nb), links_(links), mode_(mode), id_(id),
      numberingLayer_(numberingLayer), g_(geometry) {
    // Each tool window captions itself; the model window's tables, which
    // reuse its control names, never reach it.
    MarkAsWindow(this);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    // The frame has to take focus for keyPressEvent to receive Escape and Return.
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedWidth(30);
    Panel3->setAutoFillBackground(true);
    QPalette strip = Panel3->palette();
    strip.setColor(QPalette::Window, QColor::fromRgb(MoneyGreen));
    Panel3->setPalette(strip);
    auto* column = new QVBoxLayout(Panel3);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
    letters_ = new QVBoxLayout;
    letters_->setSpacing(0);
    column->addLayout(letters_);
    column->addStretch(1);
    HelpLabel = StripLabel(Panel3, QStringLiteral("?"), 28, SkyBlue, "HelpLabel");
    NarrowLabel = StripLabel(Panel3, QStringLiteral(">"), 28, SkyBlue, "NarrowLabel");
    CloseLabel = StripLabel(Panel3, QStringLiteral("X"), 28, SkyBlue, "CloseLabel");
    // Labels have no clicked signal, so their mouse releases are caught in eventFilter.
    for (QLabel* l : {HelpLabel, NarrowLabel, CloseLabel}) {
        column->addWidget(l);
        l->installEventFilter(this);
    }
    EscButton = new QPushButton(QStringLiteral("ESC"), Panel3);
    EscButton->setObjectName(QStringLiteral("EscButton"));
    EscButton->setFont(PixelFont(9, false));
    EscButton->setFixedSize(28, 16);
    // Keeps the keyboard focus where it was when the button is pressed.
    EscButton->setFocusPolicy(Qt::NoFocus);
    column->addWidget(EscButton);
    connect(EscButton, &QPushButton::clicked, this, [this] { Panel3Click(); });
    row->addWidget(Panel3);

    Body = new QWidget(this);
    Body->setObjectName(QStringLiteral("Body"));
    BodyLayout = new QVBoxLayout(Body);
    BodyLayout->setContentsMargins(2, 4, 4, 4);
    BodyLayout->setSpacing(2);
    row->addWidget(Body, 1);

    // Made here but not put into the layout; the derived window adds it where its own order of
    // controls wants it.
    ComboBox1 = new QComboBox(Body);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // A typed name is not inserted into the list; it appears there once the group exists and
    // FillGroupList reads it from the store.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // Two signals are needed: activated for a row picked from the list, editingFinished for a
    // typed name.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(ComboBox1->lineEdit(), &QLineEdit::editingFinished, this, [this] { ComboBox1Change(); });

    // Comes after the foot labels and EscButton, whose fonts and height FitStrip uses.
    SetLetters(letters);
    hide();
    Park();
}

void ToolWindow::SetLetters(const QString& letters) {
    // takeAt hands over the layout item but not its widget, so both are deleted here.
    // letterLabels_ is then cleared before anything can use the dead pointers.
    while (QLayoutItem* item = letters_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    letterLabels_.clear();
    // Splits at spaces, so "S U R F A C E S" gives eight labels; doubled spaces make no empty
    // ones.
    for (const QString& letter : letters.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        letterLabels_.push_back(StripLabel(Panel3, letter, 19, Purple, "StripLetter"));
        letters_->addWidget(letterLabels_.back());
    }
    FitStrip();
}

void ToolWindow::FitStrip() {
    // The letters stand at 19 pixels and the foot labels at 28 while they
    // fit the window's height; a lower window (the command window with a long
    // name) scales both down alike, every label as high as its line, so no
    // two overlap and each stays whole.
    const QMargins m = Panel3->layout()->contentsMargins();
    // What is left for the letters and the three foot labels once the frame, the strip's margins
    // and the ESC button are taken off.
    const int room = g_.Height - 2 * frameWidth() - m.top() - m.bottom() - EscButton->height();
    const int letters = int(letterLabels_.size());
    auto line = [](int pixels) { return QFontMetrics(PixelFont(pixels, true)).height(); };
    int letter = 19, foot = 28;
    // Tries full size first and goes down by 2 percent until all lines fit. At step 90 the fonts
    // are 17 and 25 pixels, the fractions being cut off. If nothing fits, the sizes of step 30
    // remain, 5 and 8 pixels.
    for (int step = 100; step >= 30; step -= 2) {
        letter = 19 * step / 100;
        foot = 28 * step / 100;
        if (letters * line(letter) + 3 * line(foot) <= room) break;
    }
    for (QLabel* l : letterLabels_) {
        l->setFont(PixelFont(letter, true));
        l->setFixedHeight(line(letter));
    }
    for (QLabel* l : {HelpLabel, NarrowLabel, CloseLabel}) {
        l->setFont(PixelFont(foot, true));
        l->setFixedHeight(line(foot));
    }
}

// The resting place has no width and lies 10 pixels inside the host's right edge. It is worked out
// anew on each call, so a resized host is taken into account.
QRect ToolWindow::ParkedRect() const {
    const int w = parentWidget() ? parentWidget()->width() : 0;
    return {w - 10, g_.ParkedTop, 0, g_.Height};
}

// The nominal open place: on a host 1200 wide a window of width 300 has its left edge at 1190 -
// 300 = 890. Rozwin may go further left for long captions or higher on a short host, which this
// does not include.
QRect ToolWindow::OpenRect() const {
    const QRect p = ParkedRect();
    const int width = g_.Width();
    return {p.left() - width, p.top() - g_.RiseSteps * g_.RiseStep, width, g_.Height};
}

// Heights of 0 or less and an unchanged height do nothing. The top edge stays, so the window grows
// or shrinks at its foot.
void ToolWindow::SetOpenHeight(int height) {
    if (height <= 0 || height == g_.Height) return;
    g_.Height = height;
    FitStrip();
    // A slide under way ends at the new height too.
    for (QRect& r : path_)
        r.setHeight(height);
    QRect r = geometry();
    r.setHeight(height);
    setGeometry(r);
}

void ToolWindow::Park() {
    if (slide_) slide_->stop();
    setGeometry(ParkedRect());
}

// Plays the rectangles by animating an index from 0 to the last one; slow ticks may skip some, but
// the last is reached unless the slide is interrupted. With no animation to run, done is called at
// once, before Slide returns.
void ToolWindow::Slide(QList<QRect> path, const std::function<void()>& done) {
    path_ = path;
    if (!slide_) {
        slide_ = new QVariantAnimation(this);
        connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            const int k = v.toInt();
            if (k >= 0 && k < path_.size()) setGeometry(path_[k]);
        });
    }
    // Stopping a slide midway does not emit finished, and its connection is then removed, so the
    // done step of an interrupted slide never runs late.
    slide_->stop();
    disconnect(slide_, &QVariantAnimation::finished, this, nullptr);
    if (SlideMs <= 0 || path.size() < 2) {
        if (!path.isEmpty()) setGeometry(path.back());
        if (done) done();
        return;
    }
    slide_->setStartValue(0);
    slide_->setEndValue(int(path.size()) - 1);
    slide_->setDuration(SlideMs);
    if (done) connect(slide_, &QVariantAnimation::finished, this, done);
    slide_->start();
}

// Signals are blocked so that the refill does not look like a choice by the user. A remembered
// index that no longer fits gives row 0.
void ToolWindow::FillGroupList() {
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(GroupNames(store_));
    const int remembered = store_.Settings.RememberedGroupIndex[0];
    ComboBox1->setCurrentIndex(remembered >= 0 && remembered < ComboBox1->count() ? remembered : 0);
}

// The list is filled first because the group may have been created just now. An index outside it
// leaves the remembered group as it was.
void ToolWindow::SelectGroup(int group) {
    FillGroupList();
    const QSignalBlocker block(ComboBox1);
    if (group >= 0 && group < ComboBox1->count()) {
        ComboBox1->setCurrentIndex(group);
        store_.Settings.RememberedGroupIndex[0] = group;
    }
}

// Both opens and closes, so Escape, the ESC button and the X label share it. The group list is
// filled before opening so that it shows the groups as they are now.
void ToolWindow::Panel3Click() {
    if (Tag > 0) {
        Zwin();
        return;
    }
    const bool hides = id_ == PointToolWindow || id_ == LineToolWindow || id_ == SurfaceToolWindow;
    if (hides && links_.HideHints) links_.HideHints();
    FillGroupList();
    Rozwin();
}

// Does nothing unless closed. The window is shown and parked first because the path starts from
// its current rectangle, and Prepare comes before the measuring because it can change what the
// body holds.
void ToolWindow::Rozwin() {
    if (Tag != 0) return;
    if (ClearsSelectionOnOpen()) {
        for (int i = 1; i <= store_.Header.N; ++i)
            store_.Obj(i).Selected = 0;
        if (links_.SetMode) links_.SetMode(Zoom);
    }
    show();
    raise();
    if (links_.CollapseOthers) links_.CollapseOthers();
    Park();
    Prepare();
    if (numberingLayer_ >= 0 && !OwnNumberingOff() && links_.Numbering)
        links_.Numbering(numberingLayer_, true);
    QList<QRect> path;
    QRect r = geometry();
    // The left edge moves out as the width grows, so the right edge stays put: from left 1190 with
    // a step of 20 come 1170 with width 20, then 1150 with width 40.
    for (int k = 0; k < g_.WidenSteps; ++k)
        path << (r = QRect(r.left() - g_.WidenStep, r.top(), r.width() + g_.WidenStep, r.height()));
    // Wider than its steps make it where its controls need more room to
    // show their captions whole (longer words of a language, a larger font).
    if (const int extra = minimumSizeHint().width() - r.width(); extra > 0 && g_.WidenSteps > 0)
        path << (r = QRect(r.left() - extra, r.top(), r.width() + extra, r.height()));
    for (int k = 0; k < g_.RiseSteps; ++k)
        path << (r = r.translated(0, -g_.RiseStep));
    // On a model window too short for the window at its place, it rises
    // further, so that it ends wholly within the model window.
    if (const QWidget* host = parentWidget(); host && !path.isEmpty()) {
        // The overhang is limited by the window's own top, so it is never pushed above the host.
        // With a host 600 high, a bottom at 640 and a top at 100, it is min(41, 100) = 41 pixels;
        // with a top at 30 it would be 30.
        const int over = std::min(path.back().bottom() - (host->height() - 1), path.back().top());
        if (over > 0)
            for (QRect& step : path)
                step.translate(0, -std::min(over, step.top()));
    }
    // From here the window counts as open: FormClick passes its mode on and Panel3Click closes it.
    // It starts unnarrowed, whatever state it was left in.
    Tag = 1;
    narrowed_ = false;
    NarrowLabel->setText(QStringLiteral(">"));
    Slide(path);
    if (links_.SetMode) links_.SetMode(mode_);
    ResetPickFields();
    if (links_.WindowsChanged) links_.WindowsChanged();
}

// ClosesAt decides whether this call really closes the window. If not, the slide and the return to
// Zoom are skipped, but the hover mark, the ribbon and AfterClose are still dealt with, the last
// being told which case it was.
void ToolWindow::Zwin() {
    const bool acted = ClosesAt(Tag);
    if (acted) {
        // Set before the mode changes, so that a leave event during the slide cannot bring the
        // window's own mode back through FormClick.
        Tag = 0;
        if (numberingLayer_ >= 0 && links_.Numbering) links_.Numbering(numberingLayer_, false);
        QList<QRect> path;
        QRect r = geometry();
        for (int k = 0; k < g_.FallSteps; ++k)
            path << (r = r.translated(0, g_.FallStep));
        // A narrowed window has less width to lose and uses its own number of steps; an open one
        // goes 10 pixels at a time, 33 steps for a width of 330. The loop also ends once the width
        // is 0.
        const int steps = narrowed_ ? g_.NarrowedCloseSteps : g_.Width() / 10;
        for (int k = 0; k < steps && r.width() > 0; ++k)
            path << (r = QRect(r.left() + 10, r.top(), std::max(0, r.width() - 10), r.height()));
        // Ends exactly at the parked place, whatever the steps left over.
        path << ParkedRect();
        narrowed_ = false;
        NarrowLabel->setText(QStringLiteral(">"));
        ResetPickFields();
        Slide(path, [this] {
            // The window may have been opened again before the slide ended, so it is hidden only
            // if still closed.
            if (Tag == 0) hide();
        });
        if (links_.SetMode) links_.SetMode(Zoom);
        if (links_.ModelWindowBack) links_.ModelWindowBack();
        if (links_.WindowsChanged) links_.WindowsChanged();
    }
    if (id_ == LineToolWindow || id_ == SurfaceToolWindow || id_ == SolidToolWindow)
        if (links_.ClearHover) links_.ClearHover();
    if (links_.EnableRibbon) links_.EnableRibbon();
    AfterClose(acted);
}

// Narrows an open window to its strip, or widens it back. The right edge stays and the left moves
// by 10 pixels a step: a width of 330 gives (330 - 30) / 10 = 30 steps and leaves the 30 pixels of
// Panel3.
void ToolWindow::Label12Click() {
    if (Tag == 0) return;
    const int narrow = g_.Width() - 30;
    QList<QRect> path;
    QRect r = geometry();
    const int steps = narrow / 10;
    if (!narrowed_) {
        for (int k = 0; k < steps; ++k)
            path << (r = QRect(r.left() + 10, r.top(), r.width() - 10, r.height()));
        narrowed_ = true;
        NarrowLabel->setText(QStringLiteral("<"));
        // The lists disappear before narrowing but return only after the widening has finished,
        // when there is room for them.
        ShowPickLists(false);
        Slide(path);
        if (links_.ModelWindowBack) links_.ModelWindowBack();
    } else {
        for (int k = 0; k < steps; ++k)
            path << (r = QRect(r.left() - 10, r.top(), r.width() + 10, r.height()));
        narrowed_ = false;
        NarrowLabel->setText(QStringLiteral(">"));
        Slide(path, [this] { ShowPickLists(true); });
    }
}

// Runs on a press in the window and when the mouse leaves it, so an open window takes its mode
// back before work in the model goes on. A closed one must not, hence the Tag test.
void ToolWindow::FormClick() {
    if (Tag > 0 && links_.SetMode) links_.SetMode(mode_);
}

void ToolWindow::ComboBox1Change() {
    const QString text = NormaliseGroupText(ComboBox1->currentText());
    if (text != ComboBox1->currentText()) {
        const QSignalBlocker block(ComboBox1);
        // Changing the row replaces the edit text, so the normalised name has to be put in
        // afterwards.
        ComboBox1->setCurrentIndex(0);
        ComboBox1->setEditText(text);
    }
    const int index =
        ComboBox1->findText(ComboBox1->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Only an existing group is remembered here. A new name has no row yet; EndAdd remembers it
    // through SelectGroup once the group is there.
    if (index >= 0) store_.Settings.RememberedGroupIndex[0] = index;
}

void ToolWindow::FormActivate() {
    ApplyColours();
    HelpLabel->setToolTip(HelpText());
    NarrowLabel->setToolTip(NarrowHint());
    CloseLabel->setToolTip(store_.Language == 1 ? QStringLiteral("Close panel - return to ZOOM mode")
                                                : QStringLiteral("Zamknij tackę - wracasz do trybu ZOOM"));
    Panel3->setToolTip(store_.Language == 1 ? QStringLiteral("Close") : QStringLiteral("Zamknij"));
}

// The drawing colours are used as they are, while the font colours go through PlatformToRgb first.
// Panel3 keeps the strip colour it was given in the constructor.
void ToolWindow::ApplyColours() {
    const DrawingColours& c = store_.Appearance.Colours;
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgb(c[ColourSlot::Panel]));
    p.setColor(QPalette::Base, QColor::fromRgb(c[ColourSlot::Background]));
    p.setColor(QPalette::WindowText, QColor::fromRgb(PlatformToRgb(store_.Appearance.Fonts[1].Colour)));
    p.setColor(QPalette::Text, QColor::fromRgb(PlatformToRgb(store_.Appearance.Fonts[0].Colour)));
    Body->setPalette(p);
    setPalette(p);
}

void ToolWindow::mousePressEvent(QMouseEvent* e) {
    FormClick();
    QFrame::mousePressEvent(e);
}

void ToolWindow::leaveEvent(QEvent* e) {
    FormClick();
    QFrame::leaveEvent(e);
}

// Keys a child control has used up do not come here. The handled ones return without calling the
// base class, so they stay accepted and do not go on to the host.
void ToolWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        Panel3Click();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        DefaultAction();
        return;
    }
    QFrame::keyPressEvent(e);
}

// Acts on the release and takes it, so it does not travel further. A release on HelpLabel passes
// through to the base class.
bool ToolWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == NarrowLabel) {
            Label12Click();
            return true;
        }
        if (watched == CloseLabel) {
            Panel3Click();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// The box exists only in windows that called AddNumberingBox; without it the numbering is never
// held back.
bool ToolWindow::OwnNumberingOff() const {
    return CheckBox1 && CheckBox1->isChecked();
}

void ToolWindow::CheckBox1Click() {
    // The box is worded as "do not number", so its state is reversed: checked switches the layer
    // off.
    if (links_.Numbering) links_.Numbering(numberingLayer_, !CheckBox1->isChecked());
    if (links_.SetMode) links_.SetMode(mode_);
    if (links_.Repaint) links_.Repaint();
}

// Must run before anything uses ComboBox2, which is null until then. The requester is kept by
// value in the handler and tells the type window who asks; its result is not used here.
QHBoxLayout* ToolWindow::AddTypeRow(int requester) {
    auto* row = new QHBoxLayout;
    ComboBox2 = new QComboBox(Body);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    SpeedButton1 = new QToolButton(Body);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("…"));
    connect(SpeedButton1, &QToolButton::clicked, this, [this, requester] {
        if (links_.SetMode) links_.SetMode(mode_);
        if (links_.TypeWindow) links_.TypeWindow(requester);
    });
    row->addWidget(ComboBox2, 1);
    row->addWidget(SpeedButton1);
    BodyLayout->addLayout(row);
    return row;
}

void ToolWindow::AddNumberingBox() {
    CheckBox1 = new QCheckBox(Body);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    BodyLayout->addWidget(CheckBox1);
}

PickingToolWindow::PickingToolWindow(ToolWindowId id, const QString& letters, uint8_t mode,
                                     int numberingLayer, const SlideGeometry& geometry, ModelStore& store,
                                     Services nb, ToolWindowLinks& links, QWidget* host, uint8_t& pickIndex)
    : ToolWindow(id, letters, mode, numberingLayer, geometry, store, nb, links, host), picks_(pickIndex) {}

QRgb PickingToolWindow::Background() const {
    return store_.Appearance.Colours[ColourSlot::Background];
}

// The field number is first turned into a position by PickPosition; positions out of range are
// dropped in PickFields.
void PickingToolWindow::SetPickField(int field, int object) {
    picks_.Set(PickPosition(field), object, Background());
}

void PickingToolWindow::ResetPickField(int field) {
    picks_.ResetOne(PickPosition(field), Background(), Narrowed());
}

// Goes through two mappings, from the side to its list field and from there to a position.
// Narrowed() keeps the list hidden while the window shows only its strip.
void PickingToolWindow::AddShiftListItem(int field, int object) {
    picks_.Append(PickPosition(ShiftListField(field)), object, Narrowed());
}

void PickingToolWindow::ResetPickFields() {
    picks_.Reset(Background());
}

void PickingToolWindow::ShowPickLists(bool shown) {
    picks_.ShowLists(shown);
}

void PickingToolWindow::PickFieldClick(int field) {
    picks_.Click(field, Background());
    if (links_.SetMode) links_.SetMode(mode_);
}

void PickingToolWindow::SpeedButton2Click() {
    ResetPickFields();
    if (links_.Repaint) links_.Repaint();
    if (links_.SetMode) links_.SetMode(mode_);
}

// Leaves equal text alone, since setText would move the cursor to the end, even in a field being
// typed in. Edit1 must have been made before.
void PickingToolWindow::SetMaxElementSizeText(const QString& text) {
    if (Edit1->text() != text) Edit1->setText(text);
}

void PickingToolWindow::MakeElementSizeEdit(QWidget* division) {
    Edit1 = new QLineEdit(division);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Only typing emits textEdited, so SetMaxElementSizeText can change the field without
    // reporting the change back.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (links_.MaxElementSizeTyped) links_.MaxElementSizeTyped(text);
    });
}

// Exactly one of the two fields is enabled: the element size for automatic division, the count for
// manual.
void PickingToolWindow::DivisionClick(bool automat, QSpinBox* count) {
    count->setEnabled(!automat);
    Edit1->setEnabled(automat);
    if (links_.SetMode) links_.SetMode(mode_);
}

// Common ending of an add; it needs ComboBox2 and CheckBox1. Numbers are drawn only for an object
// with an element type and when the window's own box does not forbid it. The group list is
// refilled before the window closes or goes back to its mode.
void PickingToolWindow::EndAdd(int group, bool closeWindow) {
    if (ComboBox2->currentIndex() > 0 && !CheckBox1->isChecked() && links_.DrawNumbers)
        links_.DrawNumbers(NumberingLayer());
    SelectGroup(group);
    ResetPickFields();
    if (closeWindow)
        Zwin();
    else if (links_.SetMode)
        links_.SetMode(mode_);
}

void PickingToolWindow::FillTypeList(int family, int corners, const QString& none) {
    const QSignalBlocker block(ComboBox2);
    ComboBox2->clear();
    ComboBox2->addItem(none);
    // Rows of the type table count from 1. Matches are added in table order below the "none" row,
    // so a window may refer to a type by its place in the list.
    for (int row = 1; row <= ElementTypeCount; ++row)
        if (ElementType(row).Family == family && ElementType(row).Corners == corners)
            ComboBox2->addItem(QString::fromLatin1(ElementType(row).Name));
    ComboBox2->setCurrentIndex(0);
}

// Type 0 chooses the "none" row and counts as success. Other types must exist, match family and
// corners and be in the list; otherwise the selection stays and false is returned. The change
// emits no activated signal, so TForm9::ComboBox2Change does not run from here.
bool PickingToolWindow::ChooseTypeOf(int family, int corners, int type) {
    if (type == 0) {
        ComboBox2->setCurrentIndex(0);
        return true;
    }
    if (!IsElementType(type) || ElementType(type).Family != family || ElementType(type).Corners != corners)
        return false;
    const int k = ComboBox2->findText(QString::fromLatin1(ElementType(type).Name));
    if (k < 0) return false;
    ComboBox2->setCurrentIndex(k);
    return true;
}

// A press on a pick field makes it the current one, and the event still goes on, so the spin box
// places its cursor or steps as usual.
bool PickingToolWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        if (const int f = picks_.FieldOf(watched)) PickFieldClick(f);
    return ToolWindow::eventFilter(watched, event);
}

} // namespace kelta
