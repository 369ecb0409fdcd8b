#include <gtest/gtest.h>

#include "analysis/ui/analysis_bridge.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/quiet_services.h"

namespace kelta {
namespace {

class RecordingMessages : public SilentMessagePresenter {
  public:
    int32_t ShowMessage(MessageKind, const QString&, const QString& text, MessageButtons, int) override {
        shown << text;
        return mrOk;
    }
    QStringList shown;
};

// One run at a time: while the module runs, "Oblicz" is refused before the
// mesh, the input or the model are touched.
TEST(AnalysisBridgeRun, ObliczIsRefusedWhileTheModuleRuns) {
    ModelStore store;
    store.AddObject(KindPoint);
    Neighbours nb = Neighbours::Defaults();
    RecordingMessages messages;
    nb.Install(messages);
    AnalysisBridge bridge(store, nb, nullptr);
    int calls = 0;
    bridge.Hooks.Launch = [&] { ++calls; };
    bridge.Hooks.GenMes = [&] { ++calls; };
    bridge.Hooks.Geometria = [&] { ++calls; };
    bridge.ModuleBusy = [] { return true; };
    bridge.Obliczenia19(store);
    EXPECT_EQ(messages.shown, QStringList{"Moduł obliczeniowy już pracuje."});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(store.Header.N, 1);
}

} // namespace
} // namespace kelta
