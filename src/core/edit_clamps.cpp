/*
 * Both clamps parse the text, then keep, trim or replace it; Replaced sets Changed by comparing
 * strings, so an empty text with nothing left to trim counts as unchanged.
 */
#include "core/edit_clamps.h"

#include "core/numbers.h"

namespace kelta {

namespace {

EditClamp Replaced(const QString& old, const QString& text, bool select) {
    return {text, text != old, select};
}

} // namespace

EditClamp ClampIntText(const QString& text, int L1, int L2) {
    const auto v = num::ParseInt(text);
    if (!v) return Replaced(text, text.left(std::max<qsizetype>(0, text.size() - 1)), false);
    if (*v < L1) return Replaced(text, QString::number(L1), false);
    if (*v > L2) return Replaced(text, QString::number(L2), false);
    return {text, false, false};
}

EditClamp ClampFloatText(const QString& text, float L1, float L2) {
    const auto v = num::ParseComma(text);
    if (!v) {
        // A lone minus is no number yet, but trimming it would stop a negative value from being
        // typed character by character.
        if (text == QLatin1String("-") && L1 < 0) return {text, false, false};
        return Replaced(text, text.left(std::max<qsizetype>(0, text.size() - 1)), true);
    }
    if (*v < double(L1)) return Replaced(text, num::FormatExpComma(L1, 3, 2), true);
    if (*v > double(L2)) return Replaced(text, num::FormatExpComma(L2, 3, 2), true);
    return {text, false, false};
}

} // namespace kelta
