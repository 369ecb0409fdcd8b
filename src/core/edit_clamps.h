#pragma once
// Keeping the text of an edit box within numeric limits: a number below the
// lower limit becomes the lower limit, above the upper one the upper limit;
// text that is no number loses its last character, so a wrongly typed
// character disappears. The windows apply the result to their edit boxes
// (core/ui/edit_checks.h).

#include <QString>

namespace kelta {

struct EditClamp {
    QString Text;         // the edit's new text
    bool Changed = false; // Text differs from the text given
    bool Select = false;  // the edit's text is to be selected
};

// Integer limits: "25" with limits 1 and 10 becomes "10", "0" becomes "1",
// "1a" becomes "1".
EditClamp ClampIntText(const QString& text, int L1, int L2);

// Real limits, decimal comma: a value out of the limits becomes the limit in
// exponent form with 3 significant digits ("0,0001" with limits 0,001 and
// 1000 becomes "1,00E-03") and is selected; text that is no number loses its
// last character and is selected, except a lone "-" while L1 is negative.
EditClamp ClampFloatText(const QString& text, float L1, float L2);

} // namespace kelta
