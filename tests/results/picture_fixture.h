#pragma once
// A results scene for the picture tests: mesh records with result blocks
// written in, the results view state, a recording canvas and the picture's
// context over them.

#include <memory>

#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "results/result_picture.h"
#include "results/scheme_switch.h"
#include "view/mesh_fixture.h"
#include "view/recording_canvas.h"

namespace kelta::test {

// A solid view that records its calls and answers as told.
struct RecordingSolidView : QuietSolidView {
    struct Call {
        int Element = 0;
        std::vector<float> Values;
        int Mode = 0;
        float Min = 0, Max = 0;
        bool Pair = false;
        SolidPlainColours Plain;
    };
    std::vector<Call> Calls;
    bool Answer = true;
    bool Widok3D(ModelStore&, int num, std::span<const float> values, int mode, float min, float max, bool pair,
                 SolidPlainColours plain) override {
        Calls.push_back({num, std::vector<float>(values.begin(), values.end()), mode, min, max, pair, plain});
        return Answer;
    }
};

struct PictureFixture : SceneFixture {
    ResultViewState state;
    RecordingCanvas canvas;
    ResultPictureBuffers buffers;
    RecordingSolidView solid;
    PictureContext pc{store, view, state, canvas, buffers, solid};

    PictureFixture(int w = 800, int h = 600, TPoint3D min = {0, 0, 0}, TPoint3D max = {10, 10, 0},
                   float scale = 20)
        : SceneFixture(w, h, min, max, scale) {
        canvas.W = w;
        canvas.H = h;
        store.ResultsLoaded = 1;
        store.Settings.ModelView = 0;
        store.Settings.MeshView = 1;
        state.NodeMode = false;
        store.Options.MeshOnMaps = false;
    }

    // Result value of element e at point p, component c (both 1-based).
    float& R(int e, int p, int c) { return store.Mesh(e).ElementResults()[size_t(18 * (p - 1) + c - 1)]; }

    // Shows element component c as a diagram (mode 0) or a map.
    void ShowElement(int c, int mode, float min, float max) {
        state.NodeMode = false;
        store.Counters.ElementComponent = c;
        state.ElementColourMode = mode;
        store.Counters.ElementMinimum = min;
        store.Counters.ElementMaximum = max;
        const double range = double(max) - min;
        store.Counters.DiagramRangeFactor = range != 0 ? float(100 / range) : 0;
    }

    void Draw() {
        store.Settings.ShownElementCount = store.Counters.NE;
        GrafikaWynikow(pc);
    }
};

} // namespace kelta::test
