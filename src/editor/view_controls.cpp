#include "editor/view_controls.h"

#include "core/modes.h"

namespace kelta {

bool WheelZooms(uint8_t mode) {
    switch (mode) {
    case Zoom:
    case Select:
    case Move:
    case Rotate:
    case DodajPP:
    case DodajLL:
    case DodajSS:
    case DodajBB:
    case PokazOdl:
    case PokazVol:
        return true;
    default:
        return false;
    }
}

float WheelLoadScale(float scale, bool up) {
    if (up) return scale < 10 ? scale * 1.2f : scale;
    return scale > 0.05f ? scale / 1.2f : scale;
}

int WheelSteps::Add(int delta) {
    // A turn the other way starts the sum anew.
    if ((delta > 0 && rest_ < 0) || (delta < 0 && rest_ > 0)) rest_ = 0;
    rest_ += delta;
    const int steps = rest_ / 120;
    rest_ -= steps * 120;
    return steps;
}

std::array<QString, 4> IdleHint(uint8_t language) {
    if (language == 1)
        return {
            QStringLiteral("I see that you don't know what to do. You may do it this way?."),
            QStringLiteral("Insert points coordinates, such as support points, points where are hinges or "
                           "point forces. Or corners of lines."),
            QStringLiteral("In this purpose click ADD POINTS. Appear window where you write in point "
                           "coordinates. Next click ADD button to accept."),
            QStringLiteral(
                "Follow connect these points by lines ADD LINE, eventually by surfaces ADD SURFACE "
                "or bodies ADD BODY.")};
    return {
        QString::fromUtf8("Widzę, że nie wiesz co dalej robić. A może zrób tak."),
        QString::fromUtf8("Wprowadź współrzędne punktów, np. punktów podporowych, punktów gdzie są przeguby "
                          "lub siły skupione. Albo załamania prętów."),
        QString::fromUtf8("W tym celu kliknij DODAJ PUNKT. Pojawi się okno, gdzie wpiszesz wsprzędne punktu, "
                          "a potem kliknij w tym oknie klawisz DODAJ."),
        QString::fromUtf8("Potem połącz te punkty liniami DODAJ LINIĘ, ewentualnie powierzchnie DODAJ "
                          "POWIERZCHNIĘ i bryły DODAJ BRYŁĘ.")};
}

} // namespace kelta
