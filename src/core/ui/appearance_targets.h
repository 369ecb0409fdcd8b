#pragma once
// The main window's part of the appearance profile: the working folder (also
// where the open dialogs start) and the four recent-file entries.

#include "core/ui/appearance_keeper.h"

namespace kelta {

class ModelStore;
class TForm1;

class MainWindowAppearance : public AppearanceTarget {
  public:
    MainWindowAppearance(TForm1& form1, ModelStore& store) : form1_(form1), store_(store) {}
    void GatherAppearance(AppearanceProfile& p) const override;
    void ApplyAppearance(const AppearanceProfile& p, bool fileRead) override;

  private:
    TForm1& form1_;
    ModelStore& store_;
};

} // namespace kelta
