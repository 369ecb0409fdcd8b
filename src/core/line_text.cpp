#include "core/line_text.h"

namespace kelta {

namespace {

bool LineControl(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
}

template <class Replace> QString Replaced(const QString& text, Replace replace) {
    if (!HoldsLineControl(text)) return text;
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        out += LineControl(c) ? replace(c.unicode()) : c;
    return out;
}

} // namespace

bool HoldsLineControl(const QString& text) {
    for (QChar c : text)
        if (LineControl(c)) return true;
    return false;
}

QString LineControlsShown(const QString& text) {
    return Replaced(text, [](char16_t u) {
        if (u < 0x20) return QChar(char16_t(0x2400 + u));
        return QChar(u == 0x7F ? char16_t(0x2421) : char16_t(QChar::ReplacementCharacter));
    });
}

QString LineControlsBlanked(const QString& text) {
    return Replaced(text, [](char16_t) { return QChar(u' '); });
}

} // namespace kelta
