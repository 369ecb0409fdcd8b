#pragma once
// TFiszka: the hint window ("Podpowiedzi    (możesz wyłączyć poleceniem
// POMOC)"), up to four lines of advice. The main window fills it
// (UstawFiszka) only while the model window's "Podpowiedzi" switch is on.
//
// The window opens by itself while the user works in another: it takes no
// input. It has no frame of the window manager's (a frame would take the
// presses), is never activated, and a press where it stands goes to the
// window under it; its caption heads its text. It sits in the lower left
// corner of the drawing, off the ribbon and the side panel, unless it
// describes a window it stands beside. It closes with the other windows and
// with the "Podpowiedzi" switch.

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <array>
#include <functional>

class QLabel;

namespace kelta {

class ModelStore;

class TFiszka : public QWidget {
    Q_OBJECT
  public:
    explicit TFiszka(ModelStore& store, QWidget* parent = nullptr);

    // Captions the window in the current language, puts each given line into
    // the label of its number (an empty line stays hidden), sizes it to its
    // text, places it and shows it: in the lower left corner of the home
    // area when one is given, else at (10, 40) on the screen.
    void Fill(const std::array<QString, 4>& lines);
    // The area the window sits in when it describes no window beside it:
    // the drawing area on the screen (global coordinates); empty for none.
    std::function<QRect()> HomeArea;
    // Hides the window when it is shown.
    void HideHints();

    // The window's caption in a language (0 Polish, 1 English).
    static QString Caption(int language);

    // Where the window of the given size goes beside the window it describes
    // (anchor), covering none of it: to its right, else to its left, else
    // below it, else above it, kept on the screen.
    static QPoint PlaceBeside(const QRect& anchor, const QSize& size, const QRect& screen);
    // Moves the shown window beside the window it describes, and again when
    // that window moves or its frame comes later (it keeps to that window
    // until the next Fill, and goes to the home area when it closes).
    void MoveBeside(const QWidget* anchor);

    QLabel* CaptionLabel = nullptr; // the caption, over the lines
    std::array<QLabel*, 4> Lines{}; // Label1 .. Label4

    // Where the window of the given frame size sits in the home area: its
    // lower left corner, inset by a small margin.
    static QPoint PlaceInHome(const QRect& home, const QSize& size);

  protected:
    // The window described closing: back to the home area.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void PlaceBesideAnchor();
    ModelStore& store_;
    QPointer<const QWidget> anchor_;
};

} // namespace kelta
