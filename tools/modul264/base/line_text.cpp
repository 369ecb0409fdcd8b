/*
 * Finds control characters in UTF-8 text and either reports them or replaces them. A single
 * matcher decides what counts and how many bytes it spans, so the test and both rewrites agree on
 * every text. Bytes it does not match, malformed UTF-8 included, are copied unchanged.
 */
#include "base/line_text.h"

#include <cstddef>

namespace modul {

namespace {

// The length of the line control at text[i], 0 when there is none.
size_t LineControlAt(std::string_view text, size_t i) {
    // Past the end a byte reads as 0, which fits no second or third byte, so a sequence cut short
    // there counts as none.
    const auto b = [&](size_t k) {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
    };
    if (i >= text.size()) return 0;
    if (b(0) < 0x20 || b(0) == 0x7F) return 1;
    if (b(0) == 0xC2 && b(1) >= 0x80 && b(1) <= 0x9F) return 2;
    if (b(0) == 0xE2 && b(1) == 0x80 && (b(2) == 0xA8 || b(2) == 0xA9)) return 3;
    return 0;
}

template <class Replace> std::string Replaced(std::string_view text, Replace replace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = LineControlAt(text, i);
        if (n == 0) {
            out += text[i++];
            continue;
        }
        out += replace(text.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace

bool HoldsLineControl(std::string_view text) {
    // Single steps suffice: no continuation byte (0x80 to 0xBF) can start a match.
    for (size_t i = 0; i < text.size(); ++i)
        if (LineControlAt(text, i)) return true;
    return false;
}

std::string LineControlsShown(std::string_view text) {
    return Replaced(text, [](std::string_view c) -> std::string {
        const auto b = static_cast<unsigned char>(c[0]);
        // U+2400 + b in UTF-8: E2 90 80+b; U+2421 for 0x7F.
        if (c.size() == 1 && b < 0x20) return {'\xE2', '\x90', static_cast<char>(0x80 + b)};
        if (c.size() == 1) return "\xE2\x90\xA1";
        return "\xEF\xBF\xBD";
    });
}

std::string LineControlsBlanked(std::string_view text) {
    return Replaced(text, [](std::string_view) { return std::string(" "); });
}

} // namespace modul
