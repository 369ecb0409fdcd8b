/*
 * Records widgets together with their values in one list and writes the values back on request. An
 * entry fills only the member that suits its kind of widget, and Restore tests the kind again to
 * choose the setter. Widgets of other kinds are passed over, and a field kept twice is restored
 * twice, the later entry winning.
 */
#include "entry/ui/start_values.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace kelta {

void StartValues::Keep(QWidget* window) {
    if (!window) return;
    for (QWidget* w : window->findChildren<QWidget*>())
        KeepField(w);
}

void StartValues::KeepField(QWidget* w) {
    // The editors inside spin boxes and lists follow their owners.
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (!qobject_cast<QAbstractSpinBox*>(e->parentWidget()) &&
            !qobject_cast<QComboBox*>(e->parentWidget()))
            fields_.push_back({w, e->text()});
    } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
        fields_.push_back({w, {}, s->value()});
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        fields_.push_back({w, {}, c->currentIndex()});
    } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
        // Plain push buttons have no state to keep, so only checkable ones are taken.
        fields_.push_back({w, {}, 0, b->isChecked()});
    }
}

void StartValues::KeepLabel(QWidget* label) {
    if (auto* l = qobject_cast<QLabel*>(label)) fields_.push_back({label, l->text(), 0, false, true});
}

void StartValues::Restore() {
    // Every field quiet until all are back: a radio button set back unticks
    // its neighbours, whose handlers must not run either.
    std::vector<QSignalBlocker> quiet;
    quiet.reserve(fields_.size());
    // A widget deleted since it was kept leaves a null pointer; it is skipped here, and the casts
    // below then match nothing.
    for (const Field& f : fields_)
        if (f.Widget) quiet.emplace_back(f.Widget.data());
    for (const Field& f : fields_) {
        QWidget* w = f.Widget.data();
        if (f.Label) {
            if (auto* l = qobject_cast<QLabel*>(w)) l->setText(f.Text);
        } else if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(f.Text);
        else if (auto* s = qobject_cast<QSpinBox*>(w))
            s->setValue(f.Number);
        else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // A list may have become shorter: a kept index of 5 with 3 entries left changes
            // nothing.
            if (f.Number < c->count()) c->setCurrentIndex(f.Number);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setChecked(f.On);
    }
}

} // namespace kelta
