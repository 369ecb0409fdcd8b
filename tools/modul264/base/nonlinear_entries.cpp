/*
 * Unpacks the entry ordinals held in an element's attribute word, finds the one of a wanted kind,
 * and decodes a curve's link to its next entry. An ordinal outside the model is passed over, but a
 * bad link throws.
 */
#include "base/nonlinear_entries.h"

#include "base/messages.h"
#include "base/text_format.h"

#include <cmath>
#include <cstdint>

namespace modul {

[[noreturn]] void RefuseEntry(int code, int entry, const std::string& pl, const std::string& en) {
    throw ModuleError(code, "Wpis nieliniowy nr " + std::to_string(entry) + ": " + pl,
                      "Nonlinear entry no. " + std::to_string(entry) + ": " + en);
}

std::array<int, 4> NonlinearOrdinals(const ElementRecord& e) {
    std::array<int, 4> o{};
    // Shifted as unsigned, so a set top bit does no harm; 0x0302 gives 2, 3, 0, 0.
    for (size_t b = 0; b < o.size(); ++b)
        o[b] = static_cast<int>((static_cast<uint32_t>(e.attribute) >> (8 * b)) & 0xFFu);
    return o;
}

int NonlinearEntryOfKind(const Model& m, const ElementRecord& e, int kind) {
    for (const int o : NonlinearOrdinals(e))
        if (o >= 1 && o <= static_cast<int>(m.nonlinear.size()) &&
            m.nonlinear[static_cast<size_t>(o - 1)].kind == kind)
            return o;
    return 0;
}

int ContinuationOf(const Model& m, int ordinal, double cell) {
    // NaN is refused here too, as it fails cell < 0; -3 passes, 2 and -1.5 do not.
    if (cell != 0 && !(cell < 0 && cell == std::floor(cell)))
        RefuseEntry(CodeInputDamaged, ordinal,
                    "kontynuacja (komórka 10 =" + CommaE(cell, 12) + ") nie jest nazwą wpisu",
                    "the continuation (cell 10 =" + FormatE(cell, 12) + ") is no entry's name");
    // Compared as doubles before the cast, which a huge or infinite value would overflow.
    if (-cell > static_cast<double>(m.nonlinear.size()))
        RefuseEntry(CodeInputDamaged, ordinal, "kontynuacja wskazuje nieistniejący wpis",
                    "the continuation names an entry the input lacks");
    return static_cast<int>(-cell);
}

} // namespace modul
