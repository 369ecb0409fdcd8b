#include "core/ui/edit_checks.h"

#include <QLineEdit>

#include "core/edit_clamps.h"

namespace kelta {

namespace {

void Apply(QLineEdit* edit, const EditClamp& c) {
    // Only a changed text is set, so an edit within its limits keeps its cursor.
    if (c.Changed) edit->setText(c.Text);
    if (c.Select) edit->selectAll();
}

} // namespace

void SprawdzZakresEditInt(QLineEdit* Edit, int L1, int L2) {
    if (Edit) Apply(Edit, ClampIntText(Edit->text(), L1, L2));
}

void SprawdzEditFloat(QLineEdit* Edit, float L1, float L2) {
    if (Edit) Apply(Edit, ClampFloatText(Edit->text(), L1, L2));
}

} // namespace kelta
