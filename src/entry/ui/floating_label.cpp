/*
 * Shows one piece of text in a small frame over the host window and lets the user drag it to place
 * an annotation. A press on the text goes through eventFilter to Label31MouseDown, which has
 * StartLabelDrag prepare the annotation and then starts the mouse capture. From then on the
 * capture feeds Label31MouseMove and finally Label31MouseUp. These steps share the program's mouse
 * state (ButtonDown, PressPoint, LastPoint) and the front entry of Store.Annotations, which is the
 * one being placed. The model window is disabled at the press and enabled again at the release.
 */
#include "entry/ui/floating_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include "core/model_store.h"
#include "core/modes.h"
#include "core/ui/captions.h"
#include "entry/annotations.h"
#include "entry/ui/dimension_bar.h"
#include "platform/clipboard.h"
#include "view/view_state.h"

namespace kelta {

namespace {

constexpr int LabelPixels = 40; // the label's own font: a narrow sans of 40 pixels

// True when WithGreekPrefix puts a '$' in front of a text that has none yet. A text already
// starting with '$' gives false, so its prefix is not added twice.
bool BeginsGreek(const QString& text) {
    return WithGreekPrefix(text).startsWith(QLatin1Char('$')) && !text.startsWith(QLatin1Char('$'));
}

} // namespace

TLabelUnit::TLabelUnit(AnnotationContext& context, QWidget* host) : QFrame(host), c_(context) {
    setObjectName(QStringLiteral("LabelUnit"));
    MarkAsWindow(this);
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSizeConstraint(QLayout::SetFixedSize); // sized to its text
    Label31 = new QLabel(this);
    Label31->setObjectName(QStringLiteral("Label31"));
    Label31->setCursor(Qt::PointingHandCursor);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(LabelPixels);
    Label31->setFont(f);
    // The label fills the frame, whose margins are zero, so the mouse events land on the label and
    // the frame sees them through this filter.
    Label31->installEventFilter(this);
    row->addWidget(Label31);
    hide();
}

// The constructor sets no tooltip, so the label has none until this runs. Language 1 gives the
// English text, any other value the Polish one.
void TLabelUnit::FormActivate() {
    Label31->setToolTip(
        c_.Store.Language == 1
            ? QStringLiteral("Take, move, drop. Right click to copy text to clipboard")
            : QStringLiteral("Chwyć, przesuń, puść. Aby kopiować do schowka użyj prawego klawisza myszy"));
}

// The sign of the height is dropped: -24 and 24 both give 24 pixels. A new height stays in force
// for later texts that pass 0.
void TLabelUnit::SetText(const QString& text, int fontHeight) {
    if (fontHeight != 0) {
        QFont f = Label31->font();
        f.setPixelSize(std::abs(fontHeight));
        Label31->setFont(f);
    }
    Label31->setText(text);
    adjustSize();
}

// Without SetColours the colours of the previous showing stay. The text is set first so that the
// returned rectangle, in the parent's coordinates, is already fitted to it.
QRect TLabelUnit::Show(const OverlayLabels::FloatingLabel& label) {
    SetText(label.Text, label.FontHeight);
    if (label.SetColours) {
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor::fromRgb(label.WindowColour));
        setPalette(p);
        QPalette lp = Label31->palette();
        lp.setColor(QPalette::WindowText, QColor::fromRgb(label.FontColour));
        Label31->setPalette(lp);
    }
    move(label.TopLeft);
    show();
    raise();
    return geometry();
}

int TLabelUnit::LabelHeight() const {
    return Label31->height();
}

// Only a left press that StartLabelDrag accepts goes on to a drag. The other ways out put
// ButtonDown back to 0 and start no capture, and the model window stays disabled until eventFilter
// sees the release.
void TLabelUnit::Label31MouseDown(Qt::MouseButton button) {
    PointerState::MouseState& m = c_.Nb.Get<PointerState>().Mouse;
    if (c_.Links.EnableModelWindow) c_.Links.EnableModelWindow(false);
    m.ButtonDown = 1;
    if (button == Qt::RightButton) {
        platform::CopyTextToClipboard(Label31->text());
        m.ButtonDown = 0;
        return;
    }
    if (button != Qt::LeftButton) {
        m.ButtonDown = 0;
        return;
    }
    ModelStore& s = c_.Store;
    // The component counts only while results are loaded, so a value left in the counter has no
    // effect without them.
    const bool elementComponent = s.ResultsLoaded && s.Counters.ElementComponent != 0;
    const LabelDragStart start =
        StartLabelDrag(s, uint8_t(c_.Mode()), Label31->text(), m.AnchorItem, m.PickedItem, elementComponent);
    if (!start.Made) { // it names nothing: no annotation is made
        m.ButtonDown = 0;
        return;
    }
    // An existing dimension is drawn once at its old text point, which erases it, then given its
    // new line and drawn again. PressPoint and LastPoint must hold the old point before the first
    // DrawNewest.
    if (start.Made && start.Dimension) {
        m.PressPoint = m.LastPoint = start.OldText;
        if (c_.Links.DrawNewest) c_.Links.DrawNewest(); // erases the old drawing
        const TPoint3D middle = SetDimensionLine(s);
        const ViewState* view = c_.Links.View ? c_.Links.View() : nullptr;
        QPoint px;
        if (view && view->XYZ(middle, px)) {
            c_.MoveCursorTo(c_.ToHost(px));
            // The label hangs above the projected middle, with its lower left corner there: a
            // middle at (200, 150) and a label 40 high give (200, 110).
            const QPoint p = px - QPoint(0, LabelHeight());
            s.Annotations.front().LabelX = p.x();
            s.Annotations.front().LabelY = p.y();
            m.PressPoint = m.LastPoint = p;
        }
        if (c_.Links.DrawNewest) c_.Links.DrawNewest();
    }
    // The drag starts from where the label stands now. Label31MouseUp stores LastPoint, so a
    // release without a move leaves the annotation at this place.
    m.PressPoint = m.LastPoint = c_.ToArea(pos());
    // Whatever the capture passes on that is not a move is taken as the release and ends the drag.
    capture_.Start([this](QMouseEvent& e) {
        if (e.type() == QEvent::MouseMove)
            Label31MouseMove(e.globalPosition().toPoint(), e.modifiers() & Qt::ControlModifier);
        else
            Label31MouseUp(e.button());
    });
}

void TLabelUnit::Label31MouseMove(QPoint global, bool ctrl) {
    PointerState::MouseState& m = c_.Nb.Get<PointerState>().Mouse;
    auto& list = c_.Store.Annotations;
    // Moves are ignored unless an item is picked, the left button drag is on and there is an
    // annotation to move; front() below relies on the last check.
    if (m.PickedItem == 0 || m.ButtonDown != 1 || list.empty()) return;
    const uint8_t kind = list.front().Kind;
    const bool dimension = kind >= 1 && kind <= 4;
    m.PressPoint = m.LastPoint;
    if (dimension && c_.Links.DrawNewest) c_.Links.DrawNewest();
    // The pointer holds the label's lower left corner. The label is moved in host coordinates,
    // while the annotation and LastPoint keep the same point in drawing area coordinates.
    const QPoint p = c_.HostAt(global) - QPoint(0, LabelHeight());
    m.LastPoint = c_.ToArea(p);
    move(p);
    list.front().LabelX = m.LastPoint.x();
    list.front().LabelY = m.LastPoint.y();
    if (kind < 2 || kind > 4) return;
    const ViewState* view = c_.Links.View ? c_.Links.View() : nullptr;
    // Holding Ctrl leaves the ends unsnapped. Snapping has to come before the DrawNewest below, so
    // that the drawing shows the snapped ends.
    if (!ctrl && view)
        if (const auto hit = SnapDimensionEnds(c_.Store, *view); hit && c_.Links.DrawSnapMarker)
            c_.Links.DrawSnapMarker(*hit);
    if (c_.Links.DrawNewest) c_.Links.DrawNewest();
}

// The capture stops and the model window comes back for any button, but only a left release during
// a drag drops the label.
void TLabelUnit::Label31MouseUp(Qt::MouseButton button) {
    capture_.Stop();
    if (c_.Links.EnableModelWindow) c_.Links.EnableModelWindow(true);
    PointerState::MouseState& m = c_.Nb.Get<PointerState>().Mouse;
    auto& list = c_.Store.Annotations;
    if (button == Qt::LeftButton && m.ButtonDown == 1) {
        hide();
        if (!list.empty()) {
            ViewAnnotation& head = list.front();
            // The annotation's text is replaced only when the prefix has to be added; otherwise it
            // keeps the text it has. Text and position are stored before Repaint so that the new
            // picture includes them.
            if (BeginsGreek(Label31->text())) head.Text = WithGreekPrefix(Label31->text());
            head.LabelX = m.LastPoint.x();
            head.LabelY = m.LastPoint.y();
        }
        if (c_.Links.Repaint) c_.Links.Repaint();
        if (c_.Bar) {
            c_.Bar->SetCaption(QStringLiteral("Labels..."));
            c_.Bar->ShowBar();
            c_.Bar->setFocus();
        }
    }
    // Done for a release by another button too, so the annotation no longer follows and no drag is
    // left pending.
    if (!list.empty()) list.front().Follow = 0;
    m.ButtonDown = 0;
}

bool TLabelUnit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label31) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(event);
            Label31MouseDown(e->button());
            return true;
        }
        // This also covers a left press that made no annotation, since no capture was started for
        // it either. While a capture runs, enabling the window is left to Label31MouseUp.
        if (event->type() == QEvent::MouseButtonRelease && !capture_.Active()) {
            // A right or middle click: the model window back.
            if (c_.Links.EnableModelWindow) c_.Links.EnableModelWindow(true);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace kelta
