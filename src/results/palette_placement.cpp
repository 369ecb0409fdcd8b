#include "results/palette_placement.h"

#include <algorithm>

namespace kelta {

namespace {

constexpr int OptionsStartHeight = 30;
constexpr int OptionsGrowSteps = 5;
constexpr int OptionsGrowStep = 30;
constexpr int OptionsEndHeight = OptionsStartHeight + OptionsGrowSteps * OptionsGrowStep;

} // namespace

int PaletteParkLeft(int windowWidth) {
    return windowWidth - PaletteTabWidth - 10;
}

PaletteFrame SlideIn(PaletteFrame f, int slide) {
    f.Width = 32;
    if (f.Tag == 0) {
        f.Width += slide;
        f.Left = std::max(0, f.Left - slide);
        f.Tag = 1;
    }
    return f;
}

PaletteFrame SlideOut(PaletteFrame f, int windowWidth, int parkTop, int slide) {
    if (f.Tag == 1) {
        f.Tag = 0;
        f.Left += slide;
        const int park = PaletteParkLeft(windowWidth);
        if (f.Left != park) {
            f.Top = parkTop;
            f.Left = park;
        }
    }
    f.Width = PaletteTabWidth;
    return f;
}

PaletteFrame ParkPalette(PaletteFrame f, int windowWidth, int slideParkTop, int windowsParkTop, int slide) {
    f = SlideOut(f, windowWidth, slideParkTop, slide);
    const int park = PaletteParkLeft(windowWidth);
    if (f.Left != park) {
        f.Left = park;
        f.Top = windowsParkTop;
    }
    return f;
}

QRect AnimationOptionsPlace(const QRect& palette, const QRect& button, int windowWidth, int currentHeight,
                            int modelWindowHeight, int areaTop) {
    const int left = palette.left() + button.left() + button.width() - windowWidth;
    int top;
    if (palette.top() + palette.height() + currentHeight > modelWindowHeight)
        top = palette.top() - areaTop - OptionsEndHeight; // grown upwards
    else
        top = palette.top() - areaTop + palette.height() + 20;
    return {left, top, windowWidth, OptionsEndHeight};
}

} // namespace kelta
