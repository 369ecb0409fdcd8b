#pragma once
// Where the two result palettes stand in the model window: a 30-pixel tab at
// the window's right edge while closed, the whole palette slid in beside it
// while open, and the animation options window that opens beside the
// palette's picture button. Coordinates are those of the model window's
// client area: the palettes are child panels raised over the drawing area.

#include <QRect>

namespace kelta {

constexpr int PaletteTabWidth = 30;   // Panel3, the strip with the letters
constexpr int PaletteSlideSteps = 25; // of 10 pixels each
constexpr int PaletteSlideStep = 10;

// Parking tops below the model window's top: the slide out of each palette,
// and TForm1.WsunInneOkna's.
constexpr int ElementPaletteParkTop = 115;
constexpr int NodePaletteParkTop = 320;
constexpr int ElementPaletteWindowsParkTop = 180;
constexpr int NodePaletteWindowsParkTop = 380;

// A palette's place and its open state (the window's Tag: 1 open).
struct PaletteFrame {
    int Left = 0, Top = 0, Width = PaletteTabWidth;
    int Tag = 0;
    bool operator==(const PaletteFrame&) const = default;
};

// The left edge of a closed palette: the model window's width less the tab
// and 10 pixels.
int PaletteParkLeft(int windowWidth);

// How far a palette slides: 250 pixels, or more when its controls need
// more room in the current language and fonts (the palette then opens as
// wide as they need, so that no caption is cut).
constexpr int PaletteSlideWidth = PaletteSlideSteps * PaletteSlideStep;

// Form14Rozwin and Form15Rozwin: the slide in, at its end (the 25 steps run
// without showing anything in between). A closed palette widens by slide
// pixels to the left and opens; it never leaves the window on the left.
PaletteFrame SlideIn(PaletteFrame f, int slide = PaletteSlideWidth);

// Form14Zwin and Form15Zwin: the slide out, at its end. An open palette
// narrows by the slide it opened with to the right and closes; when its left
// edge is then not at the parking place it is parked there at parkTop. Every
// palette ends 30 pixels wide.
PaletteFrame SlideOut(PaletteFrame f, int windowWidth, int parkTop, int slide = PaletteSlideWidth);

// TForm1.WsunInneOkna and ZamknijInneOkna while results are loaded: the
// slide out, then the palette parked at windowsParkTop unless it already
// stands at the parking place.
PaletteFrame ParkPalette(PaletteFrame f, int windowWidth, int slideParkTop, int windowsParkTop,
                         int slide = PaletteSlideWidth);

// The animation options window opened from a palette's picture button: its
// right edge lines up with the button's right edge; it opens above the
// palette when it would reach below the model window (growing upwards), and
// 20 pixels below the palette otherwise. button is in the palette's
// coordinates, areaTop the drawing area's top in the window; the window ends
// 180 pixels high.
QRect AnimationOptionsPlace(const QRect& palette, const QRect& button, int windowWidth, int currentHeight,
                            int modelWindowHeight, int areaTop);

} // namespace kelta
