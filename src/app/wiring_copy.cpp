// The copy and move window in the running program: the model window's type
// filter, selection and group list, the line division of the options, and
// the value window that measures the window's increments on the screen.

#include <QComboBox>

#include "app/application.h"
#include "core/geometry_division.h"
#include "core/modes.h"
#include "core/ui/main_window.h"
#include "editor/ui/model_window.h"
#include "entry/ui/annotation_windows.h"
#include "entry/ui/copy_window.h"
#include "entry/ui/entry_windows.h"
#include "view/ui/model_view.h"

namespace kelta {

void ApplicationWindows::InstallCopyWindow(ModelStore&) {
    TForm6& copy = *Entry->Form6;
    copy.ModelFilter = [this] { return Form2->EditCommands().ObjectType->currentIndex(); };
    copy.SetModelFilter = [this](int item) { Form2->EditCommands().ObjectType->setCurrentIndex(item); };
    copy.DrawSelection = [this] { View->PokazZaznaczenie(0, 1); };
    copy.RefillModelGroups = [this] { Form2->UstawComboBox3(); };
    copy.LineDivision = kelta::LineDivision;

    AnnotationLinks& l = Entry->Annot->Context.Links;
    l.CopyMeasuring = [this] { return Entry->Form6->Measuring(); };
    l.EndCopyMeasuring = [this](const TPoint3D* increment) { Entry->Form6->EndMeasuring(increment); };
}

} // namespace kelta
