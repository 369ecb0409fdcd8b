#pragma once
// Messages of the model window that tell the user why a command did nothing
// and where to go on, in both languages.

#include "core/tool_window_setups.h"

namespace kelta {

// EDIT, USUŃ or +GRAV while the model has no load scheme.
Bilingual NoSchemeYetMessage();
// "Dodaj podporę/obc/przegub" while the model has no load scheme: the
// question whether the first scheme is to be made at once.
Bilingual FirstSchemeQuestion();
// The name of the scheme made by that question.
Bilingual FirstSchemeName();

} // namespace kelta
