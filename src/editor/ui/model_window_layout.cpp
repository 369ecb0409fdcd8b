// The model window's side panel and its layout: the read-out panel with its
// six lines, the three labels under it, the scheme block, the element preview
// box and the axis box; what a resize or a move of the window puts back in
// place, and the recent items of the application menu.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QMoveEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QSplitterHandle>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "core/model_store.h"
#include "core/numbers.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "editor/ui/preview_box.h"
#include "editor/window_layout.h"
#include "view/drawing_colours.h"

namespace kelta {

namespace {

// Hints stay up while the pointer rests on their control: every hint of the
// program is shown for 1,000,000 ms.
class LongHints : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (w->toolTip().isEmpty()) return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), w->toolTip(), w, QRect(), HintShowMs);
        return true;
    }
    static constexpr int HintShowMs = 1000000;
};

// Design sizes, before the appearance profile applies its own.
constexpr int SidePanelWidth = 128;
constexpr int Panel2Height = 184;
constexpr int Panel5Height = 64;
constexpr int Panel6Height = 107;
constexpr int Panel4Height = 105;
constexpr int SchemeBarHeight = 40;
constexpr int SchemeBarWidth = 1005;

QLabel* NamedLabel(QWidget* parent, const QString& name, const QString& text = QString()) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QFrame* SidePanelPart(const char* name) {
    auto* f = new QFrame;
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setAutoFillBackground(true);
    return f;
}

} // namespace

void TForm2::BuildSidePanel() {
    Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMinimumWidth(60);
    // The parts of the side panel keep the least heights their lines take
    // (KeepSidePanelWhole) where the screen has the room; on a screen too
    // short for them they share what there is, and the window is never made
    // taller than the screen for them.
    Panel1->setMinimumHeight(1);
    Panel1->resize(DefaultSidePanelWidth(), Panel1->height());
    auto* column = new QVBoxLayout(Panel1);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Panel2, Panel5 and Panel3 share the height above the two boxes at the
    // foot; the splitter's two handles are Splitter2 and Splitter3.
    SidePanelSplitter = new QSplitter(Qt::Vertical, Panel1);
    SidePanelSplitter->setObjectName(QStringLiteral("SidePanelSplitter"));
    SidePanelSplitter->setChildrenCollapsible(false);
    SidePanelSplitter->setHandleWidth(1);
    column->addWidget(SidePanelSplitter, 1);

    Panel2 = SidePanelPart("Panel2");
    for (int i = 0; i < 6; ++i)
        ReadoutLabels[size_t(i)] = NamedLabel(Panel2, QStringLiteral("Label%1").arg(i + 1));
    for (int i = 0; i < 3; ++i)
        AngleLabels[size_t(i)] = ReadoutLabels[size_t(i + 3)];
    const auto& a = store_.Header.ViewAngles;
    ShowViewAngles(QStringLiteral(" Fx=") + num::FormatFixedComma(a[0], 1, 4),
                   QStringLiteral(" Fy=") + num::FormatFixedComma(a[1], 1, 4),
                   QStringLiteral(" Fz=") + num::FormatFixedComma(a[2], 1, 4));

    Panel5 = SidePanelPart("Panel5");
    auto* panel5Lines = new QVBoxLayout(Panel5);
    panel5Lines->setContentsMargins(2, 1, 2, 1);
    panel5Lines->setSpacing(0);
    Label7 = NamedLabel(Panel5, QStringLiteral("Label7"));
    Label8 = NamedLabel(Panel5, QStringLiteral("Label8"));
    Label30 = NamedLabel(Panel5, QStringLiteral("Label30"));
    for (QLabel* l : {Label7, Label8, Label30})
        panel5Lines->addWidget(l);

    // The scheme block: its caption, the scheme spin edit with the highest
    // scheme beside it, the scheme's name, twelve read-out lines and the two
    // captions of the axes the element results are given in.
    Panel3 = SidePanelPart("Panel3");
    Label15 = NamedLabel(Panel3, QStringLiteral("Label15"));
    SpinEdit1 = new QSpinBox(Panel3);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(0, 1);
    Label16 = NamedLabel(Panel3, QStringLiteral("Label16"), QStringLiteral("0"));
    Label44 = NamedLabel(Panel3, QStringLiteral("Label44"));
    Label44->setWordWrap(true);
    Label44->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (int i = 0; i < 12; ++i)
        SchemeLines[size_t(i)] = NamedLabel(Panel3, QStringLiteral("Label%1").arg(i < 6 ? 9 + i : 14 + i));
    Label34 = NamedLabel(Panel3, QStringLiteral("Label34"));
    Label19 = NamedLabel(Panel3, QStringLiteral("Label19"));

    SidePanelSplitter->addWidget(Panel2);
    SidePanelSplitter->addWidget(Panel5);
    SidePanelSplitter->addWidget(Panel3);
    SidePanelSplitter->setStretchFactor(2, 1);
    SidePanelSplitter->handle(1)->setObjectName(QStringLiteral("Splitter2"));
    SidePanelSplitter->handle(2)->setObjectName(QStringLiteral("Splitter3"));
    SidePanelSplitter->setSizes({Panel2Height, Panel5Height, 300});

    // The element preview box above the axis box.
    Panel6 = SidePanelPart("Panel6");
    Panel6->setFixedHeight(Panel6Height);
    auto* preview = new QVBoxLayout(Panel6);
    preview->setContentsMargins(1, 1, 1, 1);
    preview->setSpacing(0);
    Label18 = NamedLabel(Panel6, QStringLiteral("Label18"), QStringLiteral("Element"));
    preview->addWidget(Label18);
    PaintBox3 = new PreviewBox(Panel6);
    preview->addWidget(PaintBox3, 1);
    column->addWidget(Panel6);
    BindReadoutLabels();
    side_ = {Panel1,  Panel2,    Panel5,      Panel3,  SidePanelSplitter, ReadoutLabels, AngleLabels, Label7,
             Label8,  Label30,   SchemeLines, Label15, SpinEdit1,         Label16,       Label44,     Label34,
             Label19, PaintBox3, Label18};

    for (QWidget* w :
         {static_cast<QWidget*>(Panel1), Panel2, Panel3, Panel5, Panel6, static_cast<QWidget*>(PaintBox3)})
        WatchWheelTarget(w);
}

int TForm2::DefaultSidePanelWidth() const {
    // The design width, widened where the font needs it for the widest line
    // a node or element read-out writes: six significant digits with an
    // exponent and the longest unit. A narrower panel cuts numbers off.
    const QFontMetrics fm(Panel3 ? Panel3->font() : font());
    const int line = fm.horizontalAdvance(QStringLiteral("δx=-1.23457e-05  qL⁴/EJ"));
    constexpr int Frames = 12; // the panel's frame and the lines' margins, both sides
    return std::max(SidePanelWidth, line + Frames);
}

void TForm2::KeepHintsUp() {
    // One filter for the application, however many model windows are made;
    // it goes with the application, and a later application gets its own.
    static QPointer<LongHints> hints;
    if (!qApp || hints) return;
    hints = new LongHints(qApp);
    qApp->installEventFilter(hints);
}

void TForm2::SetAxisPanel(QWidget* panel4) {
    if (!panel4) return;
    Panel4 = panel4;
    Panel4->setFixedHeight(Panel4Height);
    WatchWheelTarget(Panel4);
    if (auto* column = qobject_cast<QVBoxLayout*>(Panel1->layout())) column->addWidget(Panel4);
}

void TForm2::SetSidePanelSizes(int width, int panel2Height) {
    QList<int> across = Splitter1->sizes();
    if (across.size() == 2 && width > 0) {
        across[1] += across[0] - width;
        across[0] = width;
        Splitter1->setSizes(across);
        // Read back at once, before the splitter lays the window out.
        Panel1->resize(width, Panel1->height());
    }
    QList<int> down = SidePanelSplitter->sizes();
    if (down.size() == 3 && panel2Height > 0) {
        down[2] += down[0] - panel2Height;
        down[0] = panel2Height;
        SidePanelSplitter->setSizes(down);
    }
    Panel2Resize();
}

void TForm2::PlaceSchemeBar() {
    if (!Panel9 || !work_) return;
    // Five pixels right of the left edge of the splitter, in the drawing
    // area's own coordinates; never left of the area.
    int left = 5;
    if (Splitter1 && Splitter1->count() > 1) {
        const QSplitterHandle* handle = Splitter1->handle(1);
        left = handle->mapTo(this, QPoint(0, 0)).x() + 5 - work_->mapTo(this, QPoint(0, 0)).x();
    }
    Panel9->move(std::max(left, 0), 0);
    // Its design width, or what its row needs when a list holds longer
    // names; never wider than the drawing area.
    const int need = Panel9->layout() ? Panel9->layout()->sizeHint().width() : 0;
    Panel9->resize(std::min(std::max(SchemeBarWidth, need), std::max(work_->width() - Panel9->x(), 1)),
                   Panel9->height() > 0 ? Panel9->height() : SchemeBarHeight);
    Panel9->raise();
}

QRect TForm2::DrawingAreaBelowSchemeBar() const {
    if (!isVisible() || !PaintBox1) return {};
    QRect area(PaintBox1->mapToGlobal(QPoint(0, 0)), PaintBox1->size());
    if (Panel9 && Panel9->isVisible()) {
        const QRect bar(Panel9->mapToGlobal(QPoint(0, 0)), Panel9->size());
        if (bar.intersects(area)) area.setTop(std::max(area.top(), bar.bottom() + 1));
    }
    return area;
}

void TForm2::FormResize() {
    if (isVisible()) {
        // The scheme toolbar first: the run tray stands below it, 10 pixels
        // in from the drawing area's left edge.
        PlaceSchemeBar();
        if (PlaceRunTrayHook) PlaceRunTrayHook(PaintBox1->mapToGlobal(QPoint(10, 10)));
        form1_.WsunInneOkna();
        // The drawing area has remade its bitmap and depth buffer for its new
        // size already; the view is fitted and drawn once.
        FitAndRepaint();
    }
    ShowRecentItems();
    RebuildQuickAccess();
}

void TForm2::FormMoved() {
    const bool chartShown = ChartWindowVisibleHook && ChartWindowVisibleHook();
    if (isVisible() && !chartShown) FormResize();
}

void TForm2::Panel2Resize() {
    if (laying_) return;
    const int h = ReadoutLabels[0]->sizeHint().height();
    const ReadoutLayout l = Panel2Layout(Panel2->height(), h);
    for (int i = 0; i < 6; ++i)
        ReadoutLabels[size_t(i)]->setGeometry(2, l.Tops[size_t(i)], std::max(Panel2->width() - 4, 1), h);
    if (l.PanelHeight == Panel2->height()) return;
    // The new height comes back as a resize of Panel2, which then finds
    // nothing to change.
    laying_ = true;
    QList<int> sizes = SidePanelSplitter->sizes();
    if (sizes.size() == 3) {
        sizes[2] += sizes[0] - l.PanelHeight;
        sizes[0] = l.PanelHeight;
        SidePanelSplitter->setSizes(sizes);
    }
    Panel2->resize(Panel2->width(), l.PanelHeight);
    laying_ = false;
}

void TForm2::Panel3Resize() {
    const FontSetting& side = store_.Appearance.Fonts[1];
    QFont font = FontOf(side);
    QPalette palette = Panel3->palette();
    palette.setColor(QPalette::WindowText, QColor(PlatformToRgb(side.Colour)));
    for (QLabel* l : ReadoutLabels) {
        l->setFont(font);
        l->setPalette(palette);
    }
    KeepSidePanelWhole();
    Panel2Resize();

    for (QLabel* l : SchemeLines) {
        l->setFont(font);
        l->setPalette(palette);
    }
    for (QLabel* l : {Label15, Label16, Label19, Label34, Label44})
        if (l) l->setPalette(palette);
    PlaceSchemeBlock();
}

void TForm2::PlaceSchemeBlock() {
    const int width = std::max(Panel3->width() - 4, 1);
    const int h = QFontMetrics(FontOf(store_.Appearance.Fonts[1])).height();
    // The caption, the spin edit with the highest scheme and the scheme's
    // name above the lines; the two axes captions at the foot. On a short
    // screen the lines close up (KeepSidePanelWhole gave the block the
    // height that takes).
    const SchemeBlock block = SchemeBlockLayout(Panel3->height(), SchemeSizes());
    Label15->setGeometry(4, block.CaptionTop, width, Label15->sizeHint().height());
    SpinEdit1->setGeometry(4, block.SpinTop, std::min(70, width), SpinEdit1->sizeHint().height());
    Label16->setGeometry(SpinEdit1->geometry().right() + 6, block.SpinTop, std::max(width - 76, 1),
                         SpinEdit1->height());
    Label44->setGeometry(4, block.NameTop, width, block.NameHeight);
    for (int i = 0; i < 12; ++i)
        SchemeLines[size_t(i)]->setGeometry(2, block.LineTops[size_t(i)], width, h);
    const int lh = Label19->sizeHint().height();
    Label34->setGeometry(2, block.FootTop, width, lh);
    Label19->setGeometry(2, block.FootTop + lh, width, lh);
}

SchemeBlockSizes TForm2::SchemeSizes() const {
    SchemeBlockSizes s;
    s.Caption = Label15->sizeHint().height();
    s.Spin = SpinEdit1->sizeHint().height();
    s.Name = QFontMetrics(Label44->font()).height();
    s.NameWhole = Label44->text().isEmpty() ? 0 : Label44->heightForWidth(std::max(Panel3->width() - 4, 1));
    s.Line = QFontMetrics(FontOf(store_.Appearance.Fonts[1])).height();
    s.Foot = std::max(Label19->sizeHint().height(), Label34->sizeHint().height());
    return s;
}

void TForm2::KeepSidePanelWhole() {
    // Each part of the side panel keeps the height its lines take, so that
    // the splitter never lays one part over another's lines: the six
    // read-out lines, the hovered item's three lines, and the scheme block
    // with its lines closed up.
    const int h = ReadoutLabels[0]->sizeHint().height();
    Panel2->setMinimumHeight(Panel2Layout(0, h).PanelHeight);
    const QMargins m = Panel5->layout()->contentsMargins();
    int lines = 0;
    for (QLabel* l : {Label7, Label8, Label30})
        lines += QFontMetrics(l->font()).height();
    const auto* frame = qobject_cast<QFrame*>(Panel5);
    Panel5->setMinimumHeight(lines + m.top() + m.bottom() + (frame ? 2 * frame->frameWidth() : 0));
    Panel3->setMinimumHeight(SchemeBlockLeast(SchemeSizes()));
}

void TForm2::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TForm2::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The size the window opened with is laid out as any later one.
    if (!event->spontaneous()) FormResize();
}

void TForm2::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    FormMoved();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == Panel2) Panel2Resize();
        if (watched == Panel3) Panel3Resize();
    }
    // A text of the scheme block changed (the scheme's name above all, which
    // may wrap to more lines): the block takes the height the whole name
    // needs and its parts are placed again.
    if ((event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) && watched == Panel3) {
        KeepSidePanelWhole();
        PlaceSchemeBlock();
    }
    // A list of the scheme toolbar refilled with names of another length:
    // the bar takes the width its row needs.
    if (event->type() == QEvent::LayoutRequest && watched == Panel9) PlaceSchemeBar();
    // The pointer over the side panel, the scheme toolbar or the load-scale
    // arrows: the wheel scales the load arrows (Panel1MouseMove,
    // Panel9MouseMove, SpeedButton4MouseMove).
    if (event->type() == QEvent::MouseMove) form1_.WheelTarget = 2;
    // A key in the scheme list (ComboBox1KeyDown): decided when the key
    // comes, run once the list has moved, so the change sees the new item.
    if (event->type() == QEvent::KeyPress && ComboBox1 &&
        (watched == ComboBox1 || watched == ComboBox1->lineEdit()) && !SchemeTyping())
        QMetaObject::invokeMethod(
            this, [this] { ComboBox1Change(); }, Qt::QueuedConnection);
    return QMainWindow::eventFilter(watched, event);
}

} // namespace kelta
