#pragma once
// TUnitWykres: the section diagram window ("Przekrój"), a small panel over
// the model window that takes the two end points of a section line (typed,
// or from an element's centre or a node), draws the line on the model view
// with its symbol and builds the chart of the shown result by elements.

#include <QFrame>
#include <QImage>
#include <functional>

#include "core/point3d.h"
#include "results/chart_commands.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelta {

class ModelStore;
struct ResultViewState;

// The section line on the picture: the line of width 3 from a to b, and
// "  " + symbol + "  " at both ends on a box of textBackground, turned with
// the line.
void PaintSectionLine(QImage& image, QPoint a, QPoint b, const QString& symbol, QRgb lineColour,
                      QRgb textBackground);

class TUnitWykres : public QFrame {
    Q_OBJECT
  public:
    TUnitWykres(ModelStore& store, ResultViewState& state, QWidget* parent);

    // The model point's pixel on the drawing area (false: not drawable).
    std::function<bool(const TPoint3D&, QPoint&)> Project;
    // The line drawn on the model view with the symbol at both ends.
    std::function<void(QPoint a, QPoint b, const QString& symbol)> DrawSectionLine;
    // The chart by elements of the line held in ChartData; what came of it.
    std::function<SectionChartOutcome()> DrawChart;
    // Closing the window ends element-pair mode.
    std::function<void()> Closed;
    std::function<void(int code)> Message;
    // An information message in the current language.
    std::function<void(const QString& text)> Inform;

    // Re-captions the window in the current language.
    void FormActivate();
    // The fields as at a fresh start: a closed model's line is not the next
    // model's.
    void Reset();
    void BitBtn1Click(); // "Rysuj wykres"
    void BitBtn2Click(); // "Pokaż przekrój"
    void BitBtn3Click(); // "Zamknij"
    // Element and node fields changed: the end point follows.
    void ElementChanged(bool second);
    void NodeChanged(bool second);

    QLabel* Panel1;  // the title "Przekrój", which drags the window
    QLabel* Label1;  // "Wykres po współrzędnych"
    QLineEdit* Edit1; QLineEdit* Edit2; QLineEdit* Edit3; // P1
    QLineEdit* Edit4; QLineEdit* Edit5; QLineEdit* Edit6; // P2
    QLineEdit* Edit7;  // "Elem1"
    QLineEdit* Edit8;  // "Elem2"
    QLineEdit* Edit10; // "Node1"
    QLineEdit* Edit9;  // "Node2"
    QLineEdit* Edit11; // "Symbol"
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    // Both ends read into the chart record (model and screen); false when a
    // field holds no number.
    bool ReadLine();
    void SetPoint(bool second, const TPoint3D& p);

    ModelStore& store_;
    ResultViewState& state_;
    QPoint press_;
    bool dragging_ = false;
};

} // namespace kelta
