/*
 * Builds the floating annotation bar and turns its buttons into work on the annotations kept in
 * the model store. Deleting and text changes go to free functions such as DeleteNewestAnnotation
 * and CommitAnnotationText, while mode switches and repaints go out through optional callbacks in
 * the context's Links, tested before they are called. The bar can be left in two ways: FormClose
 * erases the annotations, EscapeClose keeps them, and both hide the bar through
 * SpeedButton30Click2. Editing a text takes two steps: EditText loads the editor and stores the
 * annotation's number, and SpeedButton1Click later commits to that number.
 */
#include "entry/ui/dimension_bar.h"
#include "core/language.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/model_store.h"
#include "core/modes.h"
#include "core/neighbours.h"
#include "core/ui/captions.h"
#include "entry/annotations.h"
#include "entry/entry_texts.h"
#include "entry/ui/floating_label.h"

namespace kelta {

namespace {

QToolButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setAutoRaise(true);
    return b;
}

// The box starts checked, so Switch reports its group as shown from the start. This happens before
// any signal is connected and therefore triggers no repaint.
QCheckBox* CheckBoxOf(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QCheckBox(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setChecked(true);
    return b;
}

} // namespace

TUnitWymiary::TUnitWymiary(AnnotationContext& context, QWidget* host) : QFrame(host), c_(context) {
    setObjectName(QStringLiteral("UnitWymiary"));
    MarkAsWindow(this);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(3, 2, 3, 3);
    column->setSpacing(2);
    column->setSizeConstraint(QLayout::SetFixedSize); // auto-sized

    auto* title = new QHBoxLayout;
    Caption = new QLabel(QStringLiteral("Odległość"), this);
    Caption->setObjectName(QStringLiteral("Caption"));
    QFont bold = Caption->font();
    bold.setBold(true);
    Caption->setFont(bold);
    CloseButton = Button(this, "CloseButton", QStringLiteral("×"));
    title->addWidget(Caption, 1);
    title->addWidget(CloseButton);
    column->addLayout(title);

    auto* tools = new QHBoxLayout;
    SpeedButton31 = Button(this, "SpeedButton31", QStringLiteral("|↔|"));
    SpeedButton38 = Button(this, "SpeedButton38", QStringLiteral("T+"));
    SpeedButton42 = Button(this, "SpeedButton42", QStringLiteral("F"));
    SpeedButton37 = Button(this, "SpeedButton37", QStringLiteral("⌫"));
    SpeedButton34 = Button(this, "SpeedButton34", QStringLiteral("T−"));
    SpeedButton35 = Button(this, "SpeedButton35", QStringLiteral("↻"));
    SpeedButton30 = Button(this, "SpeedButton30", QStringLiteral("✕"));
    for (QToolButton* b : {SpeedButton31, SpeedButton38, SpeedButton42, SpeedButton37, SpeedButton34,
                           SpeedButton35, SpeedButton30})
        tools->addWidget(b);
    CheckBox1 = CheckBoxOf(this, "CheckBox1", QStringLiteral("|—|"));
    CheckBox2 = CheckBoxOf(this, "CheckBox2", QStringLiteral("T"));
    CheckBox3 = CheckBoxOf(this, "CheckBox3", QStringLiteral("N"));
    for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox3})
        tools->addWidget(b);
    column->addLayout(tools);

    auto* edit = new QHBoxLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    SpeedButton1 = Button(this, "SpeedButton1", QStringLiteral("OK"));
    edit->addWidget(Edit1, 1);
    edit->addWidget(SpeedButton1);
    column->addLayout(edit);
    // The editor and its OK button stay hidden until EditText shows them. The layout leaves hidden
    // widgets out, so the fixed-size bar is one row lower without them.
    Edit1->hide();
    SpeedButton1->hide();

    connect(CloseButton, &QToolButton::clicked, this, [this] { FormClose(); });
    connect(SpeedButton30, &QToolButton::clicked, this, [this] { SpeedButton30Click(); });
    // The callbacks are looked up at the click, through the context reference, so a link may be
    // filled in after the bar has been built. An empty link makes the button do nothing.
    connect(SpeedButton31, &QToolButton::clicked, this, [this] {
        if (c_.Links.DistanceMode) c_.Links.DistanceMode();
    });
    connect(SpeedButton34, &QToolButton::clicked, this, [this] { SpeedButton34Click(); });
    connect(SpeedButton35, &QToolButton::clicked, this, [this] {
        if (c_.Links.Repaint) c_.Links.Repaint();
    });
    connect(SpeedButton37, &QToolButton::clicked, this, [this] { SpeedButton37Click(); });
    connect(SpeedButton38, &QToolButton::clicked, this, [this] { Tekst1Click(); });
    connect(SpeedButton42, &QToolButton::clicked, this, [this] {
        if (c_.Links.OpenLabelFont) c_.Links.OpenLabelFont();
    });
    // Connected to clicked, which Qt does not emit for setChecked: a box changed from code causes
    // no repaint by itself.
    for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox3})
        connect(b, &QCheckBox::clicked, this, [this] {
            if (c_.Links.Repaint) c_.Links.Repaint();
        });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    // Escape anywhere in the model window puts the bar away while it is up.
    qApp->installEventFilter(this);
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { SpeedButton1Click(); });
    FormActivate();
    // Without this explicit hide Qt would show the bar together with its host, before ShowBar has
    // given it a place.
    hide();
}

// The caption is also data: Tekst1Click takes CaptionText as the first text of a new label, so
// changing the title there changes what is written.
void TUnitWymiary::SetCaption(const QString& caption) {
    Caption->setText(caption);
    setWindowTitle(caption);
}

QString TUnitWymiary::CaptionText() const {
    return Caption->text();
}

// The place is worked out only when the bar is hidden. A call while it already shows, as from
// EditText, just raises it where it stands.
void TUnitWymiary::ShowBar() {
    if (isHidden()) {
        // At the drawing area's top right, below the load-scheme toolbar
        // that floats there, so that none of its buttons is covered, clear
        // of the results legend written from the area's left and of the
        // result palettes parked at its right edge.
        const QRect area = c_.Links.DrawingAreaRect ? c_.Links.DrawingAreaRect() : QRect();
        // A missing toolbar gives an empty rectangle, and the drawing area's top then counts
        // alone. With the area's top at 0 and the toolbar's bottom at 40, top is 41 and the bar
        // lands at y 51.
        const QRect toolbar = c_.Links.SchemeToolbarRect ? c_.Links.SchemeToolbarRect() : QRect();
        const int top = toolbar.isEmpty() ? area.top() : std::max(area.top(), toolbar.bottom() + 1);
        // The width is read just below, so the layout must be brought up to date first; EditText
        // may have shown the editor row a moment ago.
        adjustSize();
        const int frame = frameGeometry().width() - width();
        // With an area from 0 to 999 and a bar 300 wide without a frame, x is 999 - 50 - 300 =
        // 649. In an area ending at 299 the sum is -51, and the left limit of 10 is taken instead.
        move(std::max(area.left() + 10, area.right() - 50 - width() - frame), top + 10);
    }
    show();
    raise();
}

// Called by the constructor and again after a language switch. It rewrites the hints from the
// store's language and keeps no state of its own, so it can be repeated freely.
void TUnitWymiary::FormActivate() {
    const ModelStore& s = c_.Store;
    SpeedButton30->setToolTip(Tr(s, "Zamknięcie paska etykiet spowoduje ich bezpowrotne skasowanie",
                                 "Window closing provide to labels erasing ultimately"));
    const QStringList distance =
        s.Language == 1
            ? QStringList{"Introduce dimension line",
                          "Move mouse and click on beginning point - appears black square",
                          "Next move mouse over end point - appears window with dimensions",
                          "Grab mouse the choose dimension i move- appears dimension line",
                          "Label of dimension you can edit or move in any time letter - move mouse over "
                          "label"}
            : QStringList{
                  "Wprowadź linię wymiarową",
                  "Najedź myszką i kliknij na punkt początkowy - pojawi się czarny kwadracik",
                  "Teraz najedź na punkt końcowy - pojawi się okienko z wymiarami",
                  "Chwyć myszką dowolny wybrany wymiar i przeciągnij - pojawi się linia wymiarowa",
                  "Wpis możesz później edytować lub przesunąć najeżdżając na etykietę linii wymiarowej"};
    SpeedButton31->setToolTip(distance.join(QLatin1Char('\r')));
    SpeedButton34->setToolTip(
        Tr(s, "Wyczyść tylko etykiety, zostaw linie wymiarowe", "Clear only labels without dimensions"));
    SpeedButton35->setToolTip(Tr(s, "Odśwież", "Redraw"));
    SpeedButton37->setToolTip(Tr(s, "Kasuj ostatni wpis", "Clear last label"));
    SpeedButton38->setToolTip(Tr(s, "Dodaj tekst", "Add text"));
    CheckBox1->setToolTip(Tr(s, "Pokaż/ukryj linie wymiarowe", "Show/Hide dimension lines"));
    CheckBox2->setToolTip(Tr(s, "Pokaż/ukryj etykiety", "Show/Hide labels"));
    CheckBox3->setToolTip(
        Tr(s, "Pokaż/ukryj wartości sił wewnętrznych", "Show/Hide values of internal forces"));
    // The bar's own captions follow a switch of the language while it shows
    // one of them.
    static const char* const captions[][2] = {{"Odległość", "Distance"}, {"Wpisz Tytuł", "Write a Title"}};
    // The caption is compared with both languages because it may still stand in the previous one:
    // "Distance" becomes "Odległość" under Polish. A caption that a command set to some other text
    // matches neither pair and stays.
    for (const auto& c : captions)
        if (Caption->text() == QString::fromUtf8(c[0]) || Caption->text() == QString::fromUtf8(c[1]))
            SetCaption(Tr(s, c[0], c[1]));
}

void TUnitWymiary::SpeedButton30Click() {
    const int32_t answer =
        ShowEntryMessage(c_.Store, c_.Nb, MessageKind::Information,
                         Tr(c_.Store, "Wpisy zostaną usunięte bezpowrotnie. Czy kontynuować?",
                            "The labels and dimensions will be erased ultimately. Continue?"),
                         mbYes | mbNo);
    if (answer == mrYes) FormClose();
}

// Closes without asking; the question belongs to SpeedButton30Click, while the title bar's button
// comes straight here. Only four plain modes are returned to. Any other previous mode, such as an
// annotation mode, is replaced by Zoom. The annotations are cleared before the repaint, so the new
// picture is drawn without them.
void TUnitWymiary::FormClose() {
    const uint8_t previous = c_.Store.PreviousMouseMode;
    const bool plain = previous == Zoom || previous == Select || previous == Move || previous == Rotate;
    if (c_.Links.SetMode) c_.Links.SetMode(plain ? previous : uint8_t(Zoom));
    SpeedButton30Click2();
    ClearAnnotations(c_.Store);
    if (c_.Links.Repaint) c_.Links.Repaint();
}

// The filter sits on the application and sees events of all its objects. The cast drops watched
// objects that are not widgets, and the window comparison leaves Escape to dialogs and other
// top-level windows. Returning true consumes the key, so the focused widget does not get it as
// well.
bool TUnitWymiary::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        isVisible()) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == window()) {
            EscapeClose();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TUnitWymiary::EscapeClose() {
    // The mode goes back as at a close, but the annotations made stay: a key
    // pressed to leave the tool never erases the user's work (while any is
    // drawn, the bar that holds them comes back with the picture).
    const uint8_t previous = c_.Store.PreviousMouseMode;
    const bool plain = previous == Zoom || previous == Select || previous == Move || previous == Rotate;
    if (c_.Links.SetMode) c_.Links.SetMode(plain ? previous : uint8_t(Zoom));
    SpeedButton30Click2();
    if (c_.Links.Repaint) c_.Links.Repaint();
}

// The part shared by both ways of closing. It leaves the annotations alone; whether they are
// erased is decided by the caller.
void TUnitWymiary::SpeedButton30Click2() {
    hide();
    const int mode = c_.Mode();
    if (mode == PokazOdl) c_.Store.Header.PickFieldIndexLine = 1;
    if ((mode == PokazOdl || mode == PokazVol) && c_.Links.PassLeftRelease) c_.Links.PassLeftRelease();
}

// Deletes by kind, so annotations of kinds outside this set remain. The floating label is hidden
// too, as it could still display a text that has just been deleted.
void TUnitWymiary::SpeedButton34Click() {
    DeleteAnnotationKinds(c_.Store, SetofByte{0, 5, 6, 7});
    if (c_.Label) c_.Label->hide();
    if (c_.Links.Repaint) c_.Links.Repaint();
}

// When the delete call returns false there is no repaint. While repainting is suspended the
// deletion still stands and just the redraw is left out.
void TUnitWymiary::SpeedButton37Click() {
    if (!DeleteNewestAnnotation(c_.Store)) return;
    if (c_.Links.RepaintSuspended && c_.Links.RepaintSuspended()) return;
    if (c_.Links.Repaint) c_.Links.Repaint();
}

// The caption is set first because the new label copies it further down. Mode, bar and font size
// are set even when there is no label or host to go on with.
void TUnitWymiary::Tekst1Click() {
    ModelStore& s = c_.Store;
    SetCaption(Tr(s, "Wpisz Tytuł", "Write a Title"));
    ShowBar();
    if (c_.Links.SetMode) c_.Links.SetMode(PokazVol);
    // The label font takes a height of 24 pixels (18 points).
    s.Appearance.Fonts[2].Size = 18;
    if (!c_.Label || !c_.Host) return;
    OverlayLabels::FloatingLabel f;
    f.Text = CaptionText();
    f.FontHeight = FontHeightOfPoints(s.Appearance.Fonts[2].Size);
    // At the cursor, kept inside the model window.
    const QRect inside = c_.Host->rect().adjusted(0, 0, -40, -40);
    // The test area is 40 pixels short at the right and bottom, so the label does not start at the
    // very edge. In a host 800 wide a cursor at x 770 lies outside, and the label goes to the
    // fixed point (40, 40) converted to host coordinates.
    QPoint at = c_.HostAt(QCursor::pos());
    if (!inside.contains(at)) at = c_.ToHost({40, 40});
    f.TopLeft = at;
    c_.Label->Show(f);
    // The pointer is put just inside the label's corner: for a label at (100, 100) it goes to
    // (105, 105).
    c_.MoveCursorTo(at + QPoint(5, 5));
}

// The annotation may have been deleted since EditText stored its number, so the number is looked
// up again and the commit dropped if it is gone.
void TUnitWymiary::SpeedButton1Click() {
    const int number = SpeedButton1Tag;
    if (!AnnotationIndex(c_.Store, number)) return;
    // A character the model file cannot keep would come back as "?": the
    // text is refused and stays in the editor to be put right.
    if (const QString refusal = CodePageRefusal(c_.Store, Edit1->text()); !refusal.isEmpty()) {
        ShowEntryMessage(c_.Store, c_.Nb, MessageKind::Error, refusal);
        Edit1->setFocus();
        return;
    }
    // Hiding the editor does not clear it, so its text can still be read for the commit. The
    // number was copied to a local before the tag is reset to 0.
    SpeedButton1->hide();
    Edit1->hide();
    SpeedButton1Tag = 0;
    CommitAnnotationText(c_.Store, number, Edit1->text());
    if (c_.Label) c_.Label->hide();
    if (c_.Links.Repaint) c_.Links.Repaint();
}

// A number with no annotation changes nothing. Calling this again before a commit replaces the
// editor's text and the stored number, and the uncommitted text is lost.
void TUnitWymiary::EditText(int number) {
    const auto k = AnnotationIndex(c_.Store, number);
    if (!k) return;
    Edit1->setText(c_.Store.Annotations[*k].Text);
    SpeedButton1Tag = number;
    Edit1->show();
    SpeedButton1->show();
    // Comes after the editor is shown, so that a hidden bar is measured and placed with the editor
    // row included.
    ShowBar();
    if (c_.Label) c_.Label->hide();
}

// A number outside 1 to 3 counts as shown, so an annotation without a switch of its own is not
// hidden by this bar.
bool TUnitWymiary::Switch(int which) const {
    switch (which) {
    case 1:
        return CheckBox1->isChecked();
    case 2:
        return CheckBox2->isChecked();
    case 3:
        return CheckBox3->isChecked();
    default:
        return true;
    }
}

} // namespace kelta
