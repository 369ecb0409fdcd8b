// "Edytuj", "Copy" and "Edytuj wpis" of the context menu, and the
// quick-access "Cofnij": what they fill or copy is decided in
// editor/object_edit.

#include <QAction>
#include <QToolButton>

#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/ui/main_window.h"
#include "core/view_annotation.h"
#include "editor/object_edit.h"
#include "editor/ui/model_window.h"
#include "platform/clipboard.h"
#include "platform/cursor.h"

namespace kelta {

void TForm2::Edytuj1Click() {
    const ObjectEditFields fields = EditFieldsOf(store_, EditTarget(store_, Mouse.ContextItem));
    if (fields.Window != 0) {
        // The window slides in without repainting the view at every step.
        Gate.Tag = 1;
        nb_.Get<ObjectWindowFields>().EditObject(fields);
        Gate.Tag = 0;
    }
    Repaint();
}

void TForm2::CofnijExecute() {
    // The quick-access item follows the button: nothing while it is off.
    if (modelCommands_.Undo && modelCommands_.Undo->isEnabled()) Undelete2();
}

void TForm2::Copy1Click() {
    if (const ViewAnnotation* label = LabelOfItem(store_, Mouse.ContextItem))
        platform::CopyTextToClipboard(label->Text.left(80));
}

void TForm2::Edytujwpis1Click() {
    if (!LabelOfItem(store_, Mouse.ContextItem)) return;
    if (const std::optional<QPoint> box = nb_.Get<DimensionControls>().EditAnnotationText(Mouse.ContextItem))
        platform::MoveCursor(*box + QPoint(5, 5));
    Repaint();
}

} // namespace kelta
