#include "core/ui/appearance_targets.h"

#include "core/model_store.h"
#include "core/startup.h"
#include "core/ui/main_window.h"

namespace kelta {

void MainWindowAppearance::GatherAppearance(AppearanceProfile& p) const {
    p.WorkingFolder = store_.WorkingFolder;
    p.RecentCaptions = form1_.RecentCaptions();
}

void MainWindowAppearance::ApplyAppearance(const AppearanceProfile& p, bool fileRead) {
    if (!fileRead) return;
    store_.SetWorkingFolder(p.WorkingFolder);
    RecentEntries entries;
    for (int k = 0; k < 4; ++k)
        entries[size_t(k)] = RecentPath(p.RecentCaptions[size_t(k)]);
    form1_.SetRecent(entries);
}

} // namespace kelta
