#pragma once
// The frame both result palettes share: a borderless panel raised over the
// model window's drawing area, with a lime line along its top and bottom and
// the 30-pixel strip of letters on its left that is its tab while it is slid
// out. The mouse over the strip slides the palette in, a click on the strip
// slides it out; the wheel over the palette goes to the model window.

#include <QFrame>
#include <functional>
#include <utility>
#include <vector>

#include "results/palette_handlers.h"
#include "results/palette_placement.h"

class QAbstractButton;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QButtonGroup;

namespace kelta {

class ColourCountGroup;

class ResultPaletteFrame : public QFrame {
    Q_OBJECT
  public:
    ResultPaletteFrame(const char* name, const QStringList& letters, int letterPixels, int height,
                       ModelStore& store, ResultViewState& state, const PaletteHooks& hooks, QWidget* parent);

    QWidget* Panel1 = nullptr; // the lime lines
    QWidget* Panel2 = nullptr;
    QWidget* Panel3 = nullptr; // the strip of letters
    QWidget* Body = nullptr;   // the controls, right of the strip
    std::vector<QLabel*> Letters;

    // Where the palette stands in the model window and its open state.
    PaletteFrame Frame() const;
    void SetFrame(const PaletteFrame& f);
    // How far the palette slides in: far enough for its controls' captions
    // in the current language (at least the 250 pixels of the slide), and
    // back out by the slide it came in with.
    int SlideWidth() const;
    int OpenSlide() const { return openSlide_; }
    int Tag = 0;

    std::function<void()> StripHovered; // Panel3MouseMove
    std::function<void()> StripClicked; // Panel3Click
    std::function<void()> Touched;      // FormClick, FormMouseMove
    std::function<void(bool up)> Wheel; // passed to the model window

    // What the slides need of the model window.
    std::function<int()> WindowWidth;
    std::function<void()> SetWheelTarget; // WheelTarget := 1
    std::function<bool()> ResultsLoaded;

    // The controls both palettes have (each places them in Body): UpDown1,
    // two arrows over a position 0..2 that goes back to 1; "RGB" and "B-W";
    // "&Wyczyść".
    QToolButton* UpDownUp = nullptr;
    QToolButton* UpDownDown = nullptr;
    ColourCountGroup* RadioGroup2 = nullptr; // RGB
    ColourCountGroup* RadioGroup1 = nullptr; // B-W
    QPushButton* BitBtn2 = nullptr;

    // The controls shown again from the state.
    virtual void Sync() = 0;

  protected:
    // Makes the shared controls with their handlers: the up-down released at
    // a position, a colour group's item chosen, "&Wyczyść".
    void MakeSharedControls(std::function<void(int position)> upDown,
                            std::function<void(bool rgb, int item)> colours, std::function<void()> clear);
    // The slide in, the model window put into mode; the slide out, the
    // palette parked parkTop below the window's top, and when it was open
    // the window's focus back and, from the palettes' own modes, Zoom.
    void Rozwin(uint8_t mode);
    void Zwin(int parkTop);
    // The panel colour, the side-panel font's colour on texts, "&Wyczyść"
    // and the up-down's hint in the current language.
    void RecaptionShared(const std::vector<QWidget*>& texts, const char* upDownPl, const char* upDownEn);
    // A handler run between reading the buttons and showing the state again.
    void Run(const std::function<void()>& handler);
    // The sticky buttons that mirror a flag of the palette state or of the
    // palette's own controls: read into their flags before a handler runs,
    // shown from them afterwards.
    std::vector<std::pair<QAbstractButton*, bool*>> Toggles;
    void ReadButtons();
    // The toggles and the two colour groups shown from their state.
    void SyncShared(int rgbItem, int bwItem);

    ModelStore& store_;
    ResultViewState& state_;
    const PaletteHooks& hooks_;
    int openSlide_ = PaletteSlideWidth;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
};

// The Polish or the English text by the language flag (0 Polish).
QString PaletteText(int language, const char* polish, const char* english);

// A sticky button put down or up from code: its handler does not run.
void SetDown(QAbstractButton* button, bool down);

// A checkable speed button (sticky, "Down" while checked).
QToolButton* SpeedButton(QWidget* parent, const char* name, const QString& caption);

// A group of sticky buttons in which at most one is down; may all be up.
// Clicking a button that is down releases it, pressing one releases the
// others. (QButtonGroup's exclusive mode cannot leave all up.)
void MayAllBeUpGroup(const std::vector<QToolButton*>& buttons);

// A group box of three radio buttons "16", "64", "256" that can show no
// item chosen (index -1).
class ColourCountGroup : public QFrame {
    Q_OBJECT
  public:
    ColourCountGroup(const char* name, const QString& title, QWidget* parent);
    int ItemIndex() const;
    void SetItemIndex(int item); // -1 clears, without running the handler
    std::function<void(int item)> Clicked;

  private:
    QButtonGroup* group_;
};

} // namespace kelta
