/*
 * Shows a title and up to six value lines, and lets the user pull a line out as an annotation.
 * FormActivate sets the look and hides the lines, SetTitle and SetLine fill them, and PokazDymek
 * shows the window. A left press goes through eventFilter to LineMouseDown, which starts the
 * annotation and a mouse capture that feeds LineMouseMove and LineMouseUp. These handlers share
 * the picked item, button state and last positions in PointerState, and the release closes the
 * window through ZamknijDymek.
 */
#include "entry/ui/value_window.h"
#include "core/language.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/model_store.h"
#include "core/modes.h"
#include "core/neighbours.h"
#include "core/ui/captions.h"
#include "entry/annotations.h"
#include "entry/ui/dimension_bar.h"
#include "entry/ui/floating_label.h"
#include "view/drawing_colours.h"
#include "view/view_state.h"

namespace kelta {

namespace {

constexpr int LineWidth = 59, LineHeight = 20;

} // namespace

TForm16::TForm16(AnnotationContext& context, QWidget* host) : QFrame(host), c_(context) {
    setObjectName(QStringLiteral("Form16"));
    MarkAsWindow(this);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetFixedSize); // fits the shown lines
    Label33 = new QLabel(this);
    Label33->setObjectName(QStringLiteral("Label33"));
    column->addWidget(Label33);
    for (int k = 0; k < 6; ++k) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Label%1").arg(26 + k));
        l->setMinimumSize(LineWidth, LineHeight);
        l->setCursor(Qt::PointingHandCursor);
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
        l->installEventFilter(this);
        l->hide();
        column->addWidget(l);
        Lines[size_t(k)] = l;
    }
    hide();
}

void TForm16::FormActivate() {
    const ModelStore& s = c_.Store;
    setWindowTitle(Tr(s, "Właściwości", "Properties"));
    const QFont font = FontOf(s.Appearance.Fonts[0]);
    Label33->setFont(font);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgb(s.Appearance.Colours[ColourSlot::Panel]));
    setPalette(p);
    const QColor ink = QColor::fromRgb(PlatformToRgb(s.Appearance.Fonts[1].Colour));
    for (QLabel* l : Lines) {
        QFont f = font;
        f.setUnderline(true);
        l->setFont(f);
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, ink);
        // This role is painted just while Enter has the fill turned on, which makes the paler ink
        // the hover highlight.
        lp.setColor(QPalette::Window, ink.lighter(180));
        l->setPalette(lp);
        l->setAutoFillBackground(false);
        l->setToolTip(Tr(s, "Chwyć i przesuń lub kliknij", "Take & move or click"));
        l->hide();
    }
}

void TForm16::SetTitle(const QString& title) {
    Label33->setText(title);
}

void TForm16::SetLine(int line, const QString& text) {
    if (line >= 1 && line <= 6) Lines[size_t(line - 1)]->setText(text);
}

QRect TForm16::PokazDymek(QPoint topLeft, int lines) {
    for (int k = 0; k < 6; ++k)
        Lines[size_t(k)]->setVisible(k < lines);
    adjustSize();
    move(topLeft);
    Tag = 1;
    show();
    raise();
    return geometry();
}

void TForm16::ZamknijDymek() {
    Label33->clear();
    for (QLabel* l : Lines) {
        l->hide();
        l->clear();
    }
    adjustSize();
    Tag = 0;
    hide();
}

// In the mesh view the gate stays shut even while the copy window measures, and a press then pins
// an annotation as usual.
bool TForm16::CopyGate() const {
    return c_.Links.CopyMeasuring && c_.Links.CopyMeasuring() && !c_.Store.Settings.MeshView;
}

QPoint TForm16::Raised(QPoint host) const {
    return host - QPoint(0, c_.Label ? c_.Label->LabelHeight() : 0);
}

void TForm16::LineMouseDown(int line, QPoint global) {
    PointerState::MouseState& m = c_.Nb.Get<PointerState>().Mouse;
    // The item held in ContextItem becomes the picked one and is used up. This precedes the return
    // below because LineMouseUp needs PickedItem for the copy window's click too.
    if (m.ContextItem != 0) {
        m.PickedItem = m.ContextItem;
        m.ContextItem = 0;
    }
    const auto kind = ValueLineKind(uint8_t(c_.Mode()), line);
    // Returning here leaves ButtonDown untouched and starts no capture, so the release comes back
    // through eventFilter.
    if (CopyGate() || !kind) return;
    const QString caption = Lines[size_t(line - 1)]->text();
    ViewAnnotation& a = StartValueLabel(c_.Store, *kind, caption, m.AnchorItem, m.PickedItem);
    c_.Label->SetText(caption);
    hide();
    m.ButtonDown = 1;
    QPoint p = Raised(c_.HostAt(global));
    m.PressPoint = m.LastPoint = c_.ToArea(p); // a release without a move drops it here
    a.LabelX = m.PressPoint.x();
    a.LabelY = m.PressPoint.y();
    // In the distance mode, kinds from 2 up get a dimension line. If the view can project its
    // middle, the cursor and the label go there; otherwise p stays at the raised cursor.
    if (c_.Mode() == PokazOdl && *kind >= 2) {
        const TPoint3D middle = SetDimensionLine(c_.Store);
        QPoint px;
        const ViewState* view = c_.Links.View ? c_.Links.View() : nullptr;
        if (view && view->XYZ(middle, px)) {
            // Placing goes on from the line's middle, whether or not the
            // platform lets the cursor follow.
            c_.MoveCursorTo(c_.ToHost(px));
            p = Raised(c_.ToHost(px));
        }
        m.PressPoint = m.LastPoint = c_.ToArea(p);
        if (c_.Links.DrawNewest) c_.Links.DrawNewest();
    }
    OverlayLabels::FloatingLabel f;
    f.Text = caption;
    f.TopLeft = p;
    c_.Label->Show(f);
    dragLine_ = line;
    // The lambda holds just this, so the line number is kept in dragLine_. The left button alone
    // ends the drag.
    capture_.Start([this](QMouseEvent& e) {
        if (e.type() == QEvent::MouseMove)
            LineMouseMove(dragLine_, e.globalPosition().toPoint(), e.modifiers() & Qt::ControlModifier);
        else if (e.button() == Qt::LeftButton)
            LineMouseUp(dragLine_, e.globalPosition().toPoint());
    });
}

void TForm16::LineMouseMove(int line, QPoint global, bool ctrl) {
    PointerState::MouseState& m = c_.Nb.Get<PointerState>().Mouse;
    if (m.ButtonDown != 1 || c_.Store.Annotations.empty()) return;
    const bool distance = c_.Mode() == PokazOdl;
    if (distance && line == 1) return;
    const bool dimension = distance && line >= 2 && line <= 4;
    // PressPoint takes the previous position before LastPoint gets the new one. For a dimension,
    // DrawNewest runs here with the old place still stored and again at the end with the new one,
    // so the changes must stay between the two calls.
    m.PressPoint = m.LastPoint;
    if (dimension && c_.Links.DrawNewest) c_.Links.DrawNewest();
    const QPoint p = Raised(c_.HostAt(global));
    m.LastPoint = c_.ToArea(p);
    c_.Label->move(p);
    ViewAnnotation& head = c_.Store.Annotations.front();
    head.LabelX = m.LastPoint.x() - (line == 3 ? 8 : 0);
    head.LabelY = m.LastPoint.y();
    if (!dimension) return;
    const ViewState* view = c_.Links.View ? c_.Links.View() : nullptr;
    // Holding Ctrl turns snapping off. The snap must come after the head has its new place and
    // before the last DrawNewest.
    if (!ctrl && view)
        if (const auto hit = SnapDimensionEnds(c_.Store, *view); hit && c_.Links.DrawSnapMarker)
            c_.Links.DrawSnapMarker(*hit);
    if (c_.Links.DrawNewest) c_.Links.DrawNewest();
}

// With the copy gate open, the measured increment goes to the copy window; otherwise the
// annotation gets its final place and the mode is set to Zoom. Without a picked item neither
// happens, but the front annotation still stops following and the window closes.
void TForm16::LineMouseUp(int line, QPoint /*global*/) {
    capture_.Stop();
    PointerState::MouseState& m = c_.Nb.Get<PointerState>().Mouse;
    auto& list = c_.Store.Annotations;
    if (m.PickedItem != 0) {
        m.ButtonDown = 0;
        c_.Label->hide();
        const bool distance = c_.Mode() == PokazOdl;
        if (CopyGate()) {
            const auto inc = MeasuredIncrement(c_.Store, m.AnchorItem, m.PickedItem);
            // The pointer refers to the local inc, so it is valid just during the call; null tells
            // that there is no increment.
            if (c_.Links.EndCopyMeasuring) c_.Links.EndCopyMeasuring(inc ? &*inc : nullptr);
        } else {
            if (!(distance && line == 1) && !list.empty()) {
                list.front().LabelX = m.LastPoint.x() - (line >= 4 ? 8 : 0);
                list.front().LabelY = m.LastPoint.y();
            }
            if (distance) {
                if (c_.Links.Repaint) c_.Links.Repaint();
                m.HoverMarkShown = 0;
            } else if (c_.Links.DrawAll) {
                c_.Links.DrawAll();
            }
            if (c_.Links.SetMode) c_.Links.SetMode(Zoom);
            if (c_.Bar && c_.Bar->isVisible()) c_.Bar->setFocus();
        }
    }
    if (!list.empty()) list.front().Follow = 0;
    ZamknijDymek();
    m.PickedItem = 0;
    dragLine_ = 0;
}

bool TForm16::eventFilter(QObject* watched, QEvent* event) {
    for (int k = 0; k < 6; ++k) {
        QLabel* l = Lines[size_t(k)];
        if (watched != l) continue;
        switch (event->type()) {
        case QEvent::Enter:
            l->setAutoFillBackground(true); // opaque: the line shows highlighted
            break;
        case QEvent::Leave:
            l->setAutoFillBackground(false);
            // Leaving a line forgets the picked item, except during a drag, whose release still
            // needs it.
            if (c_.Nb.Get<PointerState>().Mouse.ButtonDown != 1)
                c_.Nb.Get<PointerState>().Mouse.PickedItem = 0;
            break;
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) LineMouseDown(k + 1, e->globalPosition().toPoint());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            // A press that started nothing (the copy window's click) ends here.
            auto* e = static_cast<QMouseEvent*>(event);
            if (!capture_.Active() && e->button() == Qt::LeftButton)
                LineMouseUp(k + 1, e->globalPosition().toPoint());
            return true;
        }
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace kelta
