#pragma once
// What the steel member check takes: the element types it checks, and the
// message that tells a user who asked for another element which ones these
// are.

#include <QString>

namespace kelta {

// The message for element e of type `type` that the check does not take:
// the types it checks by name and number, and the element's own type.
// Empty for a type the check takes.
QString SteelCheckScopeText(int element, int type, int language);

} // namespace kelta
