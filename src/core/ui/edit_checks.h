#pragma once
// Keeping edit boxes within numeric limits (core/edit_clamps.h applied to a
// QLineEdit).

class QLineEdit;

namespace kelta {

void SprawdzZakresEditInt(QLineEdit* Edit, int L1, int L2);
void SprawdzEditFloat(QLineEdit* Edit, float L1, float L2);

} // namespace kelta
