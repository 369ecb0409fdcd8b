#include "view/drawing_colours.h"

#include <array>

namespace kelta {

namespace {

constexpr std::array<ColourCommand, ColourSlotCount> Commands{{
    {"UstawKolorTla", "KolorTla", ColourSlot::Background, "Ustaw kolor tła", "Set background colour"},
    {"UstawKolorOsi", "Kolorosi", ColourSlot::Axes, "Ustaw kolor osi", "Set axes colour"},
    {"UstawKolorSiatki", "KolorSiatki", ColourSlot::Mesh, "Ustaw kolor siatki", "Set mesh colour"},
    {"UstawKolorBryly", "KolorBryl", ColourSlot::Solids, "Ustaw kolor Brył", "Set solids colour"},
    {"UstawKolorPowierzchni", "KolorPowierzchni", ColourSlot::Surfaces, "Ustaw kolor powierzchni",
     "Set surfaces colour"},
    {"UstawKolorLinii", "KolorLinii", ColourSlot::Lines, "Ustaw kolor linii", "Set lines colour"},
    {"UstawKolorPunktu", "KolorPunktu", ColourSlot::Points, "Ustaw kolor punktów", "Set points colour"},
    {"Panel8Click", "KolorPanelu", ColourSlot::Panel, "Ustaw kolor panelu", "Set panel colour"},
    {"UstawKolorWykresu", "KolorWykresu", ColourSlot::Chart, "Ustaw kolor wykresu", "Set chart colour"},
    {"Diagramminus1Click", "KolorDiagramM", ColourSlot::DiagramMinus, "Ustaw kolor diagramu Minus",
     "Set diagram colour Minus"},
    {"UstawKolorDiagramu", "KolorDiagramP", ColourSlot::DiagramPlus, "Ustaw kolor diagramu Plus",
     "Set diagram colour Plus"},
    {"UstawKolorObciazen", "", ColourSlot::Loads, "Ustaw kolor obciążeń", "Set loads colour"},
    {"UstawKolorWBrzeg", "", ColourSlot::Supports, "Ustaw kolor warunków brzegowych", "Set supports colour"},
}};

struct TextPair {
    const char* Pl;
    const char* En;
};

constexpr TextPair Texts[] = {
    {"Ustaw font kanwy rysunku", "Set drawing canvas font"},
    {"    Zapisz", "    Save"},
    {"Zrzuć serię obrazów", "Save series of pictures"},
    {"Ustaw drukarkę", "Set printer"},
    {"Drukuj Obraz", "Print picture"},
    {"Najpierw wykonaj animację na ekranie !", "First make animation on the screen !"},
    {"Obraz (*.bmp *.png *.jpg);;Wszystkie pliki (*)", "Picture (*.bmp *.png *.jpg);;All files (*)"},
    {"Nie można zapisać pliku obrazu: ", "Cannot write the picture file: "},
    {"Drukarka nie przyjęła strony.", "The printer did not accept the page."},
};

} // namespace

std::span<const ColourCommand> ColourCommands() {
    return Commands;
}

const ColourCommand& ColourCommandFor(ColourSlot slot) {
    for (const ColourCommand& c : Commands)
        if (c.Slot == slot) return c;
    return Commands[0];
}

QString ColourCommandCaption(const ColourCommand& c, int language) {
    return QString::fromUtf8(language == 1 ? c.CaptionEn : c.CaptionPl);
}

QFont FontOf(const FontSetting& f) {
    QFont font(f.Name);
    font.setPointSize(f.Size > 0 ? f.Size : 8);
    font.setBold(f.StyleFlags & FontSetting::Bold);
    font.setItalic(f.StyleFlags & FontSetting::Italic);
    font.setUnderline(f.StyleFlags & FontSetting::Underline);
    font.setStrikeOut(f.StyleFlags & FontSetting::StrikeOut);
    // Pictures must look the same on every machine: no hinting that depends
    // on the screen's settings.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

FontSetting SettingOf(const QFont& font, int32_t colour) {
    FontSetting f;
    f.Name = font.family();
    f.Size = font.pointSize() > 0 ? font.pointSize() : 8;
    f.Colour = colour;
    f.StyleFlags = (font.bold() ? FontSetting::Bold : 0) | (font.italic() ? FontSetting::Italic : 0) |
                   (font.underline() ? FontSetting::Underline : 0) |
                   (font.strikeOut() ? FontSetting::StrikeOut : 0);
    return f;
}

QString DrawingTextOf(DrawingText t, int language) {
    const TextPair& p = Texts[int(t)];
    return QString::fromUtf8(language == 1 ? p.En : p.Pl);
}

} // namespace kelta
