#pragma once
// The model window's part of the appearance profile: the hints switch, the
// ribbon look, the drawing colours, its two panel sizes and its four fonts.

#include "core/ui/appearance_keeper.h"

namespace kelta {

class ModelStore;
class TForm2;

class ModelWindowAppearance : public AppearanceTarget {
  public:
    ModelWindowAppearance(TForm2& form2, ModelStore& store) : form2_(form2), store_(store) {}
    void GatherAppearance(AppearanceProfile& p) const override;
    void ApplyAppearance(const AppearanceProfile& p, bool fileRead) override;

  private:
    void PaintPanels();

    TForm2& form2_;
    ModelStore& store_;
};

} // namespace kelta
