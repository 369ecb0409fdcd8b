#pragma once
// The parts of the chart window's paint area: the area itself, which keeps
// the chart drawn once in an image and paints the marker lines over it; the
// floating panels that a grip drags over it (the two markers, the legend,
// the strip forces); and the painter of the chart's figures.

#include <QFont>
#include <QFrame>
#include <QImage>
#include <array>
#include <functional>

#include "results/chart_figures.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelta {

// The chart window's four fonts, by ChartFont.
using ChartFonts = std::array<QFont, 4>;
ChartFonts DefaultChartFonts();

// Paints figures with the fonts, without antialiasing.
void PaintChartFigures(QPainter& p, const std::vector<ChartFigure>& figures, const ChartFonts& fonts);
// The width of a text in one of the fonts, and the height of its line.
int ChartTextWidthOf(const ChartFonts& fonts, const QString& text, ChartFont font);
int ChartTextHeightOf(const ChartFonts& fonts, ChartFont font);
// The font a text figure is drawn in: its chart font at the figure's scale.
QFont ChartFigureFont(const ChartFonts& fonts, const ChartFigure& figure);

// The paint area: the cached picture, and the marker lines over it.
class ChartArea : public QWidget {
    Q_OBJECT
  public:
    explicit ChartArea(QWidget* parent = nullptr);
    QImage Picture;                   // the chart as last drawn
    std::array<int, 2> MarkerX{0, 0}; // the marker lines' x while shown
    std::array<bool, 2> MarkerShown{false, false};
    QRgb MarkerColour = 0xFF808080u;
    // The picture as the area shows it: the chart with the marker lines.
    QImage Shown() const;
    std::function<void(QPoint)> MouseMoved;
    std::function<void()> Resized;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};

// A panel that floats over the paint area, moved by dragging its grip.
class FloatingPanel : public QFrame {
    Q_OBJECT
  public:
    FloatingPanel(QWidget* parent, const QString& gripName);
    QToolButton* Grip;
    // Each drag step with the mouse's movement; the default moves the panel.
    std::function<void(int dx, int dy)> Dragged;
    std::function<void()> Released;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    QPoint last_;
    bool dragging_ = false;
};

// A marker panel: the grip and the value field.
class MarkerPanel : public FloatingPanel {
    Q_OBJECT
  public:
    MarkerPanel(QWidget* parent, const QString& gripName, const QString& fieldName);
    QLineEdit* Field;
    std::function<void()> FieldDoubleClicked;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

// The legend panel: its title, grip and the legend's figures.
class LegendPanel : public FloatingPanel {
    Q_OBJECT
  public:
    explicit LegendPanel(QWidget* parent);
    QLabel* Label2;
    std::vector<ChartFigure> Figures;
    ChartFonts Fonts;
    QRgb Background = 0xFFFFFFFFu;

  protected:
    void paintEvent(QPaintEvent* e) override;
};

// The strip-forces panel.
class StripPanel : public FloatingPanel {
    Q_OBJECT
  public:
    explicit StripPanel(QWidget* parent);
    QLabel* Label4; // "M="
    QLabel* Label5; // "N="
    QLabel* Label6; // the note
    QPushButton* BitBtn5;
};

} // namespace kelta
