/*
 * Writes the log to standard output; the two-language call picks one text and hands it to the
 * single-text call, which alone checks for silence.
 */
#include "base/messages.h"

#include <cstdio>

namespace modul {

const char* DirectionName(int dof) {
    static const char* names[6] = {"X", "Y", "Z", "fiX", "fiY", "fiZ"};
    return dof >= 0 && dof < 6 ? names[dof] : "?";
}

void Log::Line(const std::string& polish, const std::string& english) const {
    Line(language_ == 1 ? english : polish);
}

void Log::Line(const std::string& both) const {
    if (silent_) return;
    std::fwrite(both.data(), 1, both.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace modul
