#pragma once
// The look of the model view that the appearance profile keeps: the thirteen
// drawing colours and the four font settings of the model window. The view
// draws with them, the colour and font commands change them, the profile
// writes and reads them. Colours are kept as the profile stores them: red in
// the low byte, then green, then blue.

#include <QRgb>
#include <QString>
#include <array>
#include <cstdint>

namespace kelta {

// Slots of the drawing colours, 1-based as the profile lists them.
enum class ColourSlot : int {
    Background = 1,
    Points = 2,
    Lines = 3,
    Surfaces = 4,
    Solids = 5,
    Mesh = 6,
    Axes = 7,
    Loads = 8,
    Supports = 9,
    DiagramPlus = 10,
    DiagramMinus = 11,
    Chart = 12,
    Panel = 13,
};
constexpr int ColourSlotCount = 13;

// A profile colour value (red low byte) as an opaque RGB and back. Only the
// low 24 bits carry the colour; anything above them is ignored.
constexpr QRgb PlatformToRgb(int32_t v) {
    const uint32_t u = uint32_t(v);
    return 0xFF000000u | ((u & 0xFFu) << 16) | (u & 0xFF00u) | ((u >> 16) & 0xFFu);
}
constexpr int32_t RgbToPlatform(QRgb c) {
    return int32_t(((c >> 16) & 0xFFu) | (c & 0xFF00u) | ((c & 0xFFu) << 16));
}

struct DrawingColours {
    // Values at start, in slot order.
    static constexpr std::array<QRgb, ColourSlotCount> Defaults{
        0xFFFFFFFFu, // background: white
        0xFFFF0000u, // points: red
        0xFF008000u, // lines: green
        0xFF00FFFFu, // surfaces: cyan
        0xFF800080u, // solids: purple
        0xFF008000u, // mesh: green
        0xFF000000u, // axes: black
        0xFFFF0000u, // loads: red
        0xFF0000FFu, // supports: blue
        0xFFFF0000u, // positive diagram: red
        0xFF0000FFu, // negative diagram: blue
        0xFFFF0000u, // chart: red
        0xFF808080u, // panel: grey
    };

    std::array<QRgb, ColourSlotCount> Values = Defaults;

    QRgb operator[](ColourSlot s) const { return Values[std::size_t(int(s) - 1)]; }
    QRgb& operator[](ColourSlot s) { return Values[std::size_t(int(s) - 1)]; }
    // Slot n (1..13) in the profile's form; out-of-range slots read as 0.
    int32_t Platform(int n) const {
        return n >= 1 && n <= ColourSlotCount ? RgbToPlatform(Values[std::size_t(n - 1)]) : 0;
    }
    void SetPlatform(int n, int32_t v) {
        if (n >= 1 && n <= ColourSlotCount) Values[std::size_t(n - 1)] = PlatformToRgb(v);
    }
};

// One font setting of the model window (a font dialog's font): the profile
// keeps its style flags, size, colour and family name. The default family is
// one the program installs on every machine, so pictures look the same.
struct FontSetting {
    // Style flags: bit 0 bold, bit 1 italic, bit 2 underlined, bit 3 struck out.
    enum : int32_t { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
    int32_t StyleFlags = 0;
    int32_t Size = 8;   // points
    int32_t Colour = 0; // profile colour value
    QString Name = QStringLiteral("DejaVu Sans");
    bool operator==(const FontSetting&) const = default;
};

// The model window's look: the drawing colours and its four fonts, those of
// the drawing area (labels and numbers on the view), the side panel, the
// text labels on the view and the dimension lines.
struct ViewAppearance {
    DrawingColours Colours;
    std::array<FontSetting, 4> Fonts{};

    // The label font of every number and label drawn on the view.
    FontSetting& LabelFont() { return Fonts[0]; }
    const FontSetting& LabelFont() const { return Fonts[0]; }
};

} // namespace kelta
