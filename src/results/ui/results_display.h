#pragma once
// The results display of the model window: the result picture painted into
// the view pane's bitmap through the bitmap canvas, with the pane's load,
// support, label and number overlays, and the result points of the last
// picture for the hover search. The same picture shows the mesh before
// results are loaded (node results with no component: the elements' lines,
// outlines and dots).

#include <functional>

#include "results/result_picture.h"
#include "view/ui/model_view.h"

namespace kelta {

class ResultsFile;
struct ResultViewState;

class ResultsDisplay : public ResultScene {
  public:
    ResultsDisplay(ModelViewPane& pane, ResultViewState& state, ResultsFile& file);

    // The model window's switches at the time of the picture.
    std::function<PictureSwitches()> Switches;
    // The hourglass while the picture is painted.
    std::function<void(bool)> Cursor;

    ResultPictureBuffers Buffers;

    void GrafikaWynikow() override;
    // With results loaded a scheme change loads the set in the scheme spin
    // box from the open results file and draws it (the application's
    // results view); until then the mesh shows the scheme's nodal loads.
    std::function<void()> ResultsScheme;
    // The results view's switch of the shown scheme, tried first: true when
    // it loaded (and, unless silent, drew) the set of the scheme spin box.
    std::function<bool(bool silent)> SchemeSwitch;
    void ZmianaSchematu() override;
    void ZmianaSchematuSilent() override;
    bool ResultPoint(int e, int& x, int& y) const override;

  private:
    ModelViewPane& pane_;
    ResultViewState& state_;
    ResultsFile& file_;
};

} // namespace kelta
