#pragma once
// TFiszka: the hint window ("Podpowiedzi    (możesz wyłączyć poleceniem
// POMOC)"), up to four lines of advice at the top left of the screen. The
// main window fills it (UstawFiszka) only while the model window's
// "Podpowiedzi" switch is on.

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <array>

class QLabel;

namespace kelta {

class ModelStore;

class TFiszka : public QWidget {
    Q_OBJECT
  public:
    explicit TFiszka(ModelStore& store, QWidget* parent = nullptr);

    // Captions the window in the current language, puts each given line into
    // the label of its number (an empty line stays hidden), places the window
    // at (10, 40) on the screen, sizes it to its text and shows it.
    void Fill(const std::array<QString, 4>& lines);
    // Hides the window when it is shown.
    void HideHints();

    // The window's caption in a language (0 Polish, 1 English).
    static QString Caption(int language);

    // Where the window of the given size goes beside the window it describes
    // (anchor), covering none of it: to its right, else to its left, else
    // below it, else above it, kept on the screen.
    static QPoint PlaceBeside(const QRect& anchor, const QSize& size, const QRect& screen);
    // Moves the shown window beside the window it describes, and again when
    // its own frame comes later (it keeps to that window until the next
    // Fill).
    void MoveBeside(const QWidget* anchor);

    std::array<QLabel*, 4> Lines{}; // Label1 .. Label4

  private:
    void PlaceBesideAnchor();
    ModelStore& store_;
    QPointer<const QWidget> anchor_;
};

} // namespace kelta
