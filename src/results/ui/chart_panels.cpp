#include "results/ui/chart_panels.h"

#include <QEvent>
#include <algorithm>
#include <cmath>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLine>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

namespace kelta {

ChartFonts DefaultChartFonts() {
    auto font = [](const char* family, int pixels, bool bold) {
        QFont f(QString::fromLatin1(family));
        f.setPixelSize(pixels);
        f.setBold(bold);
        f.setStyleStrategy(QFont::NoAntialias);
        return f;
    };
    // Axis labels and values in the sans-serif face of 11 pixels, the axis
    // titles in Liberation Sans bold of 21 and the main title of 32 pixels.
    return {font("DejaVu Sans", 11, false), font("DejaVu Sans", 11, false), font("Liberation Sans", 21, true),
            font("Liberation Sans", 32, true)};
}

int ChartTextWidthOf(const ChartFonts& fonts, const QString& text, ChartFont font) {
    return QFontMetrics(fonts[size_t(font)]).horizontalAdvance(text);
}

int ChartTextHeightOf(const ChartFonts& fonts, ChartFont font) {
    return QFontMetrics(fonts[size_t(font)]).height();
}

QFont ChartFigureFont(const ChartFonts& fonts, const ChartFigure& f) {
    QFont font = fonts[size_t(f.Font)];
    if (f.Scale != 1) {
        if (font.pixelSize() > 0)
            font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * f.Scale))));
        else if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * f.Scale);
    }
    return font;
}

namespace {

// The segments of a polyline drawn segment by segment, with each run of
// segments on one pixel column (a merged column's walk) drawn as the one
// vertical line from its lowest to its highest point: the run's segments
// join into that span, so the pixels are the same with half the lines.
void ColumnSegments(const std::vector<QPoint>& pts, std::vector<QLine>& lines) {
    lines.clear();
    const size_t n = pts.size();
    for (size_t i = 0; i + 1 < n;) {
        if (pts[i + 1].x() != pts[i].x()) {
            lines.emplace_back(pts[i], pts[i + 1]);
            ++i;
            continue;
        }
        size_t j = i + 1;
        int lo = std::min(pts[i].y(), pts[j].y()), hi = std::max(pts[i].y(), pts[j].y());
        while (j + 1 < n && pts[j + 1].x() == pts[i].x()) {
            ++j;
            lo = std::min(lo, pts[j].y());
            hi = std::max(hi, pts[j].y());
        }
        lines.emplace_back(QPoint(pts[i].x(), lo), QPoint(pts[i].x(), hi));
        i = j;
    }
}

} // namespace

void PaintChartFigures(QPainter& p, const std::vector<ChartFigure>& figures, const ChartFonts& fonts) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    std::vector<QLine> lines;
    for (const ChartFigure& f : figures) {
        QPen pen{QColor::fromRgb(f.Pen)};
        pen.setWidth(f.Width);
        pen.setStyle(f.Dashed ? Qt::DashLine : Qt::SolidLine);
        switch (f.What) {
        case ChartFigure::Kind::Line:
            p.setPen(pen);
            p.drawLine(f.A, f.B);
            break;
        case ChartFigure::Kind::Polyline:
            p.setPen(pen);
            if (f.Points.size() == 1) {
                p.drawPoint(f.Points[0]);
            } else if (f.Segments) {
                // Segment by segment, as a pen moved from point to point
                // draws it: stroked as one outline, the walk of a million
                // points, whose columns overlap themselves, costs seconds.
                ColumnSegments(f.Points, lines);
                p.drawLines(lines.data(), int(lines.size()));
            } else {
                p.drawPolyline(f.Points.data(), int(f.Points.size()));
            }
            break;
        case ChartFigure::Kind::Rectangle: {
            const QRect r = QRect(f.A, f.B).normalized();
            if (f.Filled) p.fillRect(r, QColor::fromRgb(f.Pen));
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            break;
        }
        case ChartFigure::Kind::Ellipse:
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRect(f.A, f.B));
            break;
        case ChartFigure::Kind::Text: {
            const QFont font = ChartFigureFont(fonts, f);
            p.setFont(font);
            p.setPen(QColor::fromRgb(f.Pen));
            const int ascent = QFontMetrics(font).ascent();
            if (f.Rotation == 0) {
                p.drawText(QPoint(f.A.x(), f.A.y() + ascent), f.Text);
            } else {
                p.save();
                p.translate(f.A);
                p.rotate(-f.Rotation);
                p.drawText(QPoint(0, ascent), f.Text);
                p.restore();
            }
            break;
        }
        }
    }
}

ChartArea::ChartArea(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaintBox1"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage ChartArea::Shown() const {
    QImage out = Picture;
    if (out.isNull()) return out;
    QPainter p(&out);
    p.setPen(QColor::fromRgb(MarkerColour));
    for (int k = 0; k < 2; ++k)
        if (MarkerShown[size_t(k)]) p.drawLine(MarkerX[size_t(k)], 100, MarkerX[size_t(k)], out.height() - 100);
    return out;
}

void ChartArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (Picture.isNull()) {
        p.fillRect(rect(), palette().window());
        return;
    }
    p.drawImage(0, 0, Picture);
    p.setPen(QColor::fromRgb(MarkerColour));
    for (int k = 0; k < 2; ++k)
        if (MarkerShown[size_t(k)]) p.drawLine(MarkerX[size_t(k)], 100, MarkerX[size_t(k)], height() - 100);
}

void ChartArea::mouseMoveEvent(QMouseEvent* e) {
    if (MouseMoved) MouseMoved(e->position().toPoint());
}

void ChartArea::resizeEvent(QResizeEvent*) {
    if (Resized) Resized();
}

FloatingPanel::FloatingPanel(QWidget* parent, const QString& gripName) : QFrame(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    Grip = new QToolButton(this);
    Grip->setObjectName(gripName);
    Grip->setFixedSize(14, 14);
    Grip->setCursor(Qt::SizeAllCursor);
    Grip->installEventFilter(this);
    Dragged = [this](int dx, int dy) { move(pos() + QPoint(dx, dy)); };
}

bool FloatingPanel::eventFilter(QObject* o, QEvent* e) {
    if (o != Grip) return QFrame::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton) break;
        last_ = m->globalPosition().toPoint();
        dragging_ = true;
        return true;
    }
    case QEvent::MouseMove: {
        if (!dragging_) break;
        const QPoint at = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        const QPoint d = at - last_;
        last_ = at;
        if (Dragged) Dragged(d.x(), d.y());
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!dragging_) break;
        dragging_ = false;
        if (Released) Released();
        return true;
    default:
        break;
    }
    return QFrame::eventFilter(o, e);
}

MarkerPanel::MarkerPanel(QWidget* parent, const QString& gripName, const QString& fieldName)
    : FloatingPanel(parent, gripName) {
    Field = new QLineEdit(this);
    Field->setObjectName(fieldName);
    Field->setFixedWidth(60);
    Field->installEventFilter(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(1);
    row->addWidget(Grip);
    row->addWidget(Field);
    adjustSize();
}

bool MarkerPanel::eventFilter(QObject* o, QEvent* e) {
    if (o == Field && e->type() == QEvent::MouseButtonDblClick) {
        if (FieldDoubleClicked) FieldDoubleClicked();
        return true;
    }
    return FloatingPanel::eventFilter(o, e);
}

LegendPanel::LegendPanel(QWidget* parent) : FloatingPanel(parent, QStringLiteral("SpeedButton8")) {
    setObjectName(QStringLiteral("Panel2"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Grip->move(2, 2);
    Label2->move(20, 2);
    Fonts = DefaultChartFonts();
}

void LegendPanel::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgb(Background));
    PaintChartFigures(p, Figures, Fonts);
    p.end();
    QFrame::paintEvent(e);
}

StripPanel::StripPanel(QWidget* parent) : FloatingPanel(parent, QStringLiteral("SpeedButton11")) {
    setObjectName(QStringLiteral("Panel3"));
    Label4 = new QLabel(QStringLiteral("M="), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label5 = new QLabel(QStringLiteral("N="), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setWordWrap(true);
    Label6->setFixedWidth(260);
    BitBtn5 = new QPushButton(this);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(Grip);
    column->addWidget(Label4);
    column->addWidget(Label5);
    column->addWidget(Label6);
    column->addWidget(BitBtn5);
}

} // namespace kelta
