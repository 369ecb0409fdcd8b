#pragma once
// The displacement animation wired to the model window: the palettes' "Anim"
// and "AnimS" start it, the options window sits beside a palette's picture
// button, the stop tray floats over the model window, and the frames are
// drawn by the model view into its off-screen bitmap.

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <vector>

#include "core/neighbours.h"
#include "results/animation.h"
#include "results/result_windows.h"

namespace kelta {

class ApplicationWindows;
class ModelStore;
class TForm17;
class TUnitStop;

class AnimationWiring : public AnimationWindow, public AnimationHost, public AnimationOptionsWindow {
  public:
    // What the frames and the run's messages use of the other windows.
    using Services = Uses<ResultScene, SolidViewServices, MessagePresenter>;
    AnimationWiring(ApplicationWindows& w, ModelStore& store, Services links);
    ~AnimationWiring() override;

    // The palettes' calls.
    void SpeedButton45Click() override { Run.SpeedButton45Click(); }
    void SpeedButton46Click() override { Run.SpeedButton46Click(); }
    bool OptionsVisible() const override;
    void HideOptions() override;
    QSize OptionsSize() const override;
    void ShowOptions(const QRect& place) override;

    // The options window as the options dialog and the language switch
    // reach it: the common scale and the delay, and its captions.
    void SetAnimationOptions(bool commonScale, int delay) override;
    void ActivateForm17() override;

    // The host of the run.
    void RaisePaletteButtons() override;
    int SchemeCount() override;
    void EnableWindows(bool on) override;
    bool Extremes(bool allSchemes, int scheme) override;
    bool ExtremesBySchemes(int scheme, SchemeExtremesTable& perScheme) override;
    bool LoadScheme(int n) override;
    void ReloadShownScheme() override;
    void Repaint() override;
    QImage& Bitmap() override;
    void ShowFrame(int number, const QImage& frame) override;
    void PresentBitmap() override;
    void ShowTray(bool on) override;
    AnimationSettings Settings() override;
    void UntickCommonScale() override;
    int64_t AvailableMemory() override;
    void Message(const QString& text) override;
    void Schedule(int ms) override;
    void Cancel() override;

    std::unique_ptr<TForm17> Form17;
    std::unique_ptr<TUnitStop> UnitStop;
    DisplacementAnimation Run;
    QTimer Timer;

  private:
    ApplicationWindows& w_;
    ModelStore& store_;
    Services links_;
    // The model window's parts disabled by the run, enabled again at its end.
    std::vector<QPointer<QWidget>> disabled_;
    bool windowsDisabled_ = false;
};

} // namespace kelta
