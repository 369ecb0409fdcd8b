// The services of EntryWindows that reach the copy and move window.

#include <QPushButton>

#include "core/tool_window_setups.h"
#include "entry/ui/copy_window.h"
#include "entry/ui/entry_windows.h"

namespace kelta {

void EntryWindows::SetUpCopyWindow(const CopyWindowSetup& setup) {
    Form6->SetUp(setup);
}

void EntryWindows::FocusMoveButton() {
    Form6->raise();
    Form6->BitBtn2->setFocus();
}

void EntryWindows::Form6Zwin() {
    Form6->Zwin();
}

void EntryWindows::SetCopyOptions(const bool (&boxes)[6]) {
    Form6->SetOptions(boxes);
}

} // namespace kelta
