/*
 * Keeps a grid switch and two step fields in an overlay, turns them into a SnapGrid on request and
 * paints the grid's crosses over the view. Nothing is cached: Settings reads the widgets afresh at
 * each call, and RysujZnaczniki starts from Settings, so the crosses follow the same switch and
 * steps. Changes in the controls leave through the Repaint callback, mouse moves and wheel turns
 * through SetWheelTarget and Wheel. Each callback is tested before its call, so the tray can be
 * built before they are set.
 */
#include "entry/ui/snap_tray.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/model_store.h"
#include "core/ui/captions.h"
#include "entry/snap_grid.h"
#include "view/view_state.h"
#include "entry/entry_texts.h"

namespace kelta {

namespace {

// The size is in pixels, not points, so the text keeps its proportion to the fixed pixel size of
// the tray whatever the screen's resolution.
QFont TrayFont(int pixels) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    return f;
}

// The palette alone is not enough: without the auto fill a plain child widget does not paint its
// Window colour and its parent shows through.
void Fill(QWidget* w, QRgb c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(c));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

TTacka1::TTacka1(ModelStore& store, QWidget* host) : QFrame(host), store_(store) {
    setObjectName(QStringLiteral("Tacka1"));
    MarkAsWindow(this);
    setFont(TrayFont(11));
    // The height is the sum of the two panels, 140 + 136 = 276, which holds because the column has
    // neither margins nor spacing.
    setFixedSize(280, 276);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    Panel7 = new QFrame(this);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel7->setFrameShape(QFrame::Box);
    Panel7->setFixedSize(280, 140);
    Panel18 = new QFrame(this);
    Panel18->setObjectName(QStringLiteral("Panel18"));
    Panel18->setFrameShape(QFrame::Box);
    Panel18->setFixedSize(280, 136);
    column->addWidget(Panel7);
    column->addWidget(Panel18);

    auto* grid = new QGridLayout(Panel18);
    Label8 = new QLabel(Panel18);
    Label8->setObjectName(QStringLiteral("Label8"));
    CheckBox2 = new QCheckBox(Panel18);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setFixedSize(CheckBox2->sizeHint()); // the box alone, as big as its mark
    Label9 = new QLabel(QStringLiteral("X                    Y"), Panel18);
    Label9->setObjectName(QStringLiteral("Label9"));
    Edit4 = new QLineEdit(QStringLiteral("1,0"), Panel18);
    Edit5 = new QLineEdit(QStringLiteral("1,0"), Panel18);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit5->setObjectName(QStringLiteral("Edit5"));
    grid->addWidget(CheckBox2, 0, 0);
    grid->addWidget(Label8, 0, 1);
    grid->addWidget(Label9, 1, 0, 1, 2);
    auto* steps = new QHBoxLayout;
    steps->addWidget(Edit4);
    steps->addWidget(Edit5);
    grid->addLayout(steps, 2, 0, 1, 2);
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
    // textChanged also fires for text set by code, so the field's colour never lags behind its
    // text. The view is repainted only while the switch is ticked, as no crosses are drawn
    // otherwise.
    for (QLineEdit* e : {Edit4, Edit5})
        connect(e, &QLineEdit::textChanged, this, [this, e] {
            CheckStep(e);
            if (CheckBox2->isChecked() && Repaint) Repaint();
        });

    // Without tracking, Qt sends move events only while a button is held. Panel7 receives its own
    // moves, hence the event filter on it.
    setMouseTracking(true);
    Panel7->setMouseTracking(true);
    Panel7->installEventFilter(this);
    hide();
    // Comes last because it writes to the label and both step fields.
    FormActivate();
}

void TTacka1::CheckStep(QLineEdit* edit) {
    // A step that is no positive number shows silver; snapping is off then.
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, SnapStep(edit->text()) ? QColor::fromRgb(store_.Appearance.Colours[ColourSlot::Background])
                                                      : QColor(0xC0, 0xC0, 0xC0));
    edit->setPalette(p);
}

void TTacka1::FormActivate() {
    const DrawingColours& c = store_.Appearance.Colours;
    Fill(this, c[ColourSlot::Panel]);
    Fill(Panel18, c[ColourSlot::Background]);
    Fill(Panel7, c[ColourSlot::Background]);
    Label8->setText(Tr(store_, "Przyciągaj do siatki", "Pull to the grid"));
    Edit4->setToolTip(Tr(store_, "Ustaw rozdzielczość w poziomie", "Set resolution in horizontal axe"));
    Edit5->setToolTip(Tr(store_, "Ustaw rozdzielczość w pionie", "Set resolution in vertical axe"));
    CheckStep(Edit4);
    CheckStep(Edit5);
}

void TTacka1::CheckBox2Click() {
    if (Repaint) Repaint();
}

// isVisible is also false while a parent is hidden, so a ticked switch does not count then.
bool TTacka1::Switched() const {
    return isVisible() && CheckBox2->isChecked();
}

// A step that cannot be used leaves the SnapGrid default for its axis and switches both axes off.
// With X "1,0" and Y "0", StepX is 1, StepY keeps its default and On is false.
SnapGrid TTacka1::Settings() const {
    SnapGrid g;
    const auto sx = SnapStep(Edit4->text()), sy = SnapStep(Edit5->text());
    if (sx) g.StepX = *sx;
    if (sy) g.StepY = *sy;
    g.On = Switched() && sx && sy;
    return g;
}

void TTacka1::RysujZnaczniki(QPainter& p, const ViewState& view, const QSize& area) const {
    const SnapGrid g = Settings();
    if (!g.On) return;
    // Two opposite corners of the area are turned into model coordinates to bound the grid; each
    // mark is then turned back into pixels.
    TPoint3D topLeft, bottomRight;
    view.WSPzEkranunaRzeczywiste(0, 0, topLeft);
    view.WSPzEkranunaRzeczywiste(area.width(), area.height(), bottomRight);
    const std::vector<TPoint3D> marks = GridMarks(topLeft, bottomRight, g.StepX, g.StepY);
    // The painter belongs to the caller, so the pen and the render hint are put back by the
    // restore at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor::fromRgb(store_.Appearance.Colours[ColourSlot::Mesh]), 1));
    for (const TPoint3D& m : marks) {
        QPoint px;
        if (!view.XYZ(m, px)) continue;
        p.drawLine(px.x() - 5, px.y(), px.x() + 5, px.y());
        p.drawLine(px.x(), px.y() - 5, px.x(), px.y() + 5);
    }
    p.restore();
}

void TTacka1::ShowAt(const QRect& drawingArea, bool shown) {
    if (!shown) {
        hide();
        return;
    }
    // QRect::bottom is the last row inside the rectangle, hence the + 1. For an area 600 high from
    // row 0, bottom is 599 and the tray goes to 600 - 276 = 324, its last row on 599.
    move(drawingArea.left(), drawingArea.bottom() + 1 - height());
    show();
    raise();
}

// The move is only noted, not consumed: the base class's answer is returned, so Panel7 still gets
// its event.
bool TTacka1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel7 && event->type() == QEvent::MouseMove && SetWheelTarget) SetWheelTarget(2);
    return QFrame::eventFilter(watched, event);
}

void TTacka1::mouseMoveEvent(QMouseEvent* e) {
    if (SetWheelTarget) SetWheelTarget(2);
    QFrame::mouseMoveEvent(e);
}

void TTacka1::wheelEvent(QWheelEvent* e) {
    if (Wheel) Wheel(e->angleDelta().y() > 0);
    e->accept();
}

} // namespace kelta
