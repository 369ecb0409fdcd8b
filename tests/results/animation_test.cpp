// The displacement animation driven through a fake host and a fake clock:
// the frame order, what each frame shows, the restoration at every way out,
// the delay read before each frame, the memory bound, and the frames as
// bitmap files.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "core/model_store.h"
#include "view/gui_app.h"
#include "results/animation.h"
#include "results/scheme_switch.h"
#include "view/mesh_fixture.h"

namespace kelta {
namespace {

constexpr int QuShell = 6, Sigma = 1, Bar = 2;

// What the fake repaint saw.
struct Seen {
    float factor, scale;
    float value;                   // element 2, point 1, the shown component
    std::array<float, 6> node;     // node 1's shown values
};

struct FakeHost : AnimationHost {
    ModelStore& store;
    ResultViewState& state;
    QImage bitmap{40, 20, QImage::Format_RGB32};
    AnimationSettings settings{1, 100, true, false};
    int schemes = 5;
    int loaded = 0;     // the scheme in the records
    int spin = 2;       // the scheme the spin shows
    bool extremesOk = true;
    int throwAtRepaint = 0;
    int repaints = 0, reloads = 0, commonUnticked = 0, raised = 0;
    std::vector<std::pair<bool, int>> extremes;
    std::vector<Seen> seen;
    std::vector<int> shown;
    std::vector<QRgb> shownColour;
    std::vector<int> delays;
    std::vector<QString> messages;
    bool enabled = true, tray = false, pending = false;
    std::function<int64_t()> memory = [] { return int64_t(-1); };
    std::function<void(int)> onStep;
    std::function<void()> paint, onSchedule;

    FakeHost(ModelStore& s, ResultViewState& st) : store(s), state(st) {}

    void RaisePaletteButtons() override { ++raised; }
    int SchemeCount() override { return schemes; }
    void EnableWindows(bool on) override { enabled = on; }
    void HideOptions() override {}
    bool Extremes(bool all, int scheme) override {
        extremes.emplace_back(all, scheme);
        return extremesOk;
    }
    // Scheme n: node values n * (1..6), element values n * 10.
    bool LoadScheme(int n) override {
        loaded = n;
        for (int i = 1; i <= store.Counters.NN; ++i)
            for (int j = 0; j < 6; ++j) store.Mesh(i).ShownResults[size_t(j)] = float(n * (j + 1));
        for (int e = 1; e <= store.Counters.NE; ++e)
            for (int p = 0; p < 8; ++p) store.Mesh(e).ElementResults()[size_t(18 * p + Sigma - 1)] = float(10 * n);
        return true;
    }
    void ReloadShownScheme() override {
        ++reloads;
        LoadScheme(spin);
    }
    void Repaint() override {
        ++repaints;
        if (repaints == throwAtRepaint) throw std::runtime_error("drawing failed");
        seen.push_back({state.DeformationFactor, store.Counters.DeformationScale,
                        store.Mesh(2).ElementResults()[size_t(Sigma - 1)], store.Mesh(1).ShownResults});
        bitmap.fill(qRgb(repaints, 0, 0));
        if (paint) paint();
    }
    QImage& Bitmap() override { return bitmap; }
    void ShowFrame(int number, const QImage& frame) override {
        shown.push_back(number);
        shownColour.push_back(frame.pixel(0, 10));
    }
    void PresentBitmap() override {}
    void ShowTray(bool on) override { tray = on; }
    AnimationSettings Settings() override { return settings; }
    void UntickCommonScale() override {
        ++commonUnticked;
        settings.CommonScale = false;
    }
    int64_t AvailableMemory() override { return memory(); }
    void Message(const QString& text) override { messages.push_back(text); }
    void Schedule(int ms) override {
        delays.push_back(ms);
        pending = true;
        if (onSchedule) onSchedule();
    }
    void Cancel() override { pending = false; }
};

struct AnimationTest : ::testing::Test {
    bool gui = (test::EnsureGuiApp(), true);
    ModelStore store;
    ResultViewState state;
    FakeHost host{store, state};
    DisplacementAnimation anim{store, state, host};

    AnimationTest() {
        using namespace test;
        MeshNode(store, 1, {0, 0, 0});
        MeshNode(store, 2, {1, 0, 0});
        MeshNode(store, 3, {1, 1, 0});
        MeshNode(store, 4, {0, 1, 0});
        MeshElement(store, 1, Bar, {1, 2});
        MeshElement(store, 2, QuShell, {1, 2, 3, 4});
        for (int e = 1; e <= 2; ++e)
            for (int i = 0; i < 144; ++i) store.Mesh(e).ElementResults()[size_t(i)] = 0.1f * float(i + 1) + 0.3f * e;
        for (int n = 1; n <= 4; ++n)
            for (int j = 0; j < 6; ++j) store.Mesh(n).ShownResults[size_t(j)] = float(j + 1) / 3.0f;
        state.DeformationFactor = 0.7f;
        store.Counters.DeformationBase = 3.3f;
        store.Counters.DeformationScale = 3.3f * 0.7f;
        store.Counters.NodeComponent = 1;
        store.Counters.ElementComponent = Sigma;
        state.NodeMode = false;
        state.Scheme = 2;
    }
    // Runs the clock until nothing is pending, calling onStep with each
    // step's number first.
    void RunClock(int limit = 10000) {
        for (int step = 1; host.pending && step <= limit; ++step) {
            host.pending = false;
            if (host.onStep) host.onStep(step);
            anim.Step(); // after a stop: nothing

        }
    }
    std::vector<float> Blocks() const {
        std::vector<float> v;
        for (int e = 1; e <= 2; ++e) v.insert(v.end(), store.Mesh(e).ElementResults().begin(), store.Mesh(e).ElementResults().end());
        return v;
    }
    std::vector<float> Nodes() const {
        std::vector<float> v;
        for (int n = 1; n <= 4; ++n) v.insert(v.end(), store.Mesh(n).ShownResults.begin(), store.Mesh(n).ShownResults.end());
        return v;
    }
};

std::vector<int> Repeat(std::vector<int> one, int times) {
    std::vector<int> all;
    for (int k = 0; k < times; ++k) all.insert(all.end(), one.begin(), one.end());
    return all;
}

TEST_F(AnimationTest, FrameOrder) {
    struct Case {
        bool bySchemes;
        int schemes, repeats;
        bool backAndForth;
        std::vector<int> order;
    } cases[] = {
        {false, 0, 1, true, {1, 2, 3, 4, 5, 4, 3, 2}},
        {true, 3, 1, true, {1, 2, 3, 2}},
        {true, 3, 2, true, Repeat({1, 2, 3, 2}, 2)},
        {false, 0, 1, false, {1, 2, 3, 4, 5}},
        {true, 4, 1, false, {1, 2, 3, 4}},
        {false, 0, 3, true, Repeat({1, 2, 3, 4, 5, 4, 3, 2}, 3)},
        {true, 2, 2, true, Repeat({1, 2}, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bySchemes << " " << c.schemes << " " << c.repeats << " " << c.backAndForth);
        host.shown.clear();
        host.shownColour.clear();
        host.repaints = 0;
        host.schemes = c.schemes;
        host.settings.Repeats = c.repeats;
        host.settings.BackAndForth = c.backAndForth;
        if (c.bySchemes)
            anim.SpeedButton46Click();
        else
            anim.SpeedButton45Click();
        EXPECT_EQ(anim.RunFlag(), 1);
        RunClock();
        EXPECT_EQ(host.shown, c.order);
        // Each shown frame is the picture captured for it (the k-th repaint).
        for (size_t i = 0; i < host.shown.size(); ++i)
            EXPECT_EQ(qRed(host.shownColour[i]), host.shown[i]);
        EXPECT_FALSE(anim.Running());
    }
}

// Frame k of the simple animation shows k/5 of the shown values and the
// deformation factor k F / 5; at the end the values are back bit for bit.
TEST_F(AnimationTest, SimpleFramesGrowAndEndWhereTheyStarted) {
    const std::vector<float> blocks = Blocks();
    const float value = store.Mesh(2).ElementResults()[size_t(Sigma - 1)];
    anim.SpeedButton45Click();
    RunClock();
    ASSERT_EQ(host.seen.size(), 6u); // five frames and the picture at the end
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(host.seen[size_t(k - 1)].factor, 0.7f * k / 5);
        EXPECT_FLOAT_EQ(host.seen[size_t(k - 1)].scale, 3.3f * (0.7f * k / 5));
        EXPECT_FLOAT_EQ(host.seen[size_t(k - 1)].value, value * k / 5);
    }
    EXPECT_EQ(host.seen.back().factor, 0.7f);
    EXPECT_EQ(Blocks(), blocks);
    EXPECT_EQ(state.DeformationFactor, 0.7f);
    EXPECT_EQ(store.Counters.DeformationScale, 3.3f * 0.7f);
    EXPECT_EQ(host.extremes, (std::vector<std::pair<bool, int>>{{false, 2}}));

    // The node case leaves the element values alone.
    state.NodeMode = true;
    host.seen.clear();
    anim.SpeedButton45Click();
    RunClock();
    for (int k = 1; k <= 5; ++k) EXPECT_FLOAT_EQ(host.seen[size_t(k - 1)].value, value);
    EXPECT_FLOAT_EQ(host.seen[2].factor, 0.7f * 3 / 5);
}

// By schemes with node component X the other five node values are zero in
// every frame; without the common scale each scheme takes its own extremes.
TEST_F(AnimationTest, SchemeFramesShowTheComponentAlone) {
    host.schemes = 3;
    anim.SpeedButton46Click();
    RunClock();
    ASSERT_GE(host.seen.size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(host.seen[size_t(n - 1)].node, (std::array<float, 6>{float(n), 0, 0, 0, 0, 0}));
        EXPECT_EQ(host.seen[size_t(n - 1)].value, 10.0f * n);
    }
    EXPECT_EQ(host.extremes, (std::vector<std::pair<bool, int>>{{true, 2}, {false, 1}, {false, 2}, {false, 3}}));

    // Rotations (8) zero the translations; the total translation (7) keeps all.
    for (auto [component, expected] : {std::pair{8, std::array<float, 6>{0, 0, 0, 4, 5, 6}},
                                       std::pair{7, std::array<float, 6>{1, 2, 3, 4, 5, 6}}}) {
        store.Counters.NodeComponent = component;
        host.seen.clear();
        host.settings.CommonScale = true;
        host.extremes.clear();
        anim.SpeedButton46Click();
        RunClock();
        EXPECT_EQ(host.seen[0].node, expected);
        // The common scale keeps the extremes of all schemes.
        EXPECT_EQ(host.extremes, (std::vector<std::pair<bool, int>>{{true, 2}}));
        EXPECT_FALSE(host.settings.CommonScale); // unticked after the run
    }
}

// Every way out puts back the values, the factor and scale, the scheme of
// the spin, and leaves the windows enabled, the tray hidden, the run flag 0
// and the common scale unticked.
TEST_F(AnimationTest, EveryWayOutRestores) {
    enum Exit { StopAtCapture, StopInPlayback, NormalEnd, NoExtremes, RepaintThrows };
    struct Case {
        Exit exit;
        int at; // capture step or repaint
    } cases[] = {{StopAtCapture, 1}, {StopAtCapture, 2}, {StopAtCapture, 3}, {StopAtCapture, 4},
                 {StopAtCapture, 5}, {StopInPlayback, 8}, {NormalEnd, 0},    {NoExtremes, 0},
                 {RepaintThrows, 1}, {RepaintThrows, 3}};
    for (bool bySchemes : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "schemes " << bySchemes << " exit " << c.exit << " at " << c.at);
            host.LoadScheme(host.spin);
            const std::vector<float> blocks = Blocks(), nodes = Nodes();
            host.settings = {2, 10, true, true};
            host.schemes = 5;
            host.extremesOk = c.exit != NoExtremes;
            host.repaints = 0;
            host.throwAtRepaint = c.exit == RepaintThrows ? c.at : 0;
            host.reloads = 0;
            host.onStep = [&](int step) {
                if ((c.exit == StopAtCapture || c.exit == StopInPlayback) && step == c.at) {
                    anim.Stop();
                    anim.Stop(); // a second press finds nothing to do
                }
            };
            if (bySchemes)
                anim.SpeedButton46Click();
            else
                anim.SpeedButton45Click();
            RunClock();
            EXPECT_FALSE(anim.Running());
            EXPECT_EQ(anim.RunFlag(), 0);
            EXPECT_TRUE(host.enabled);
            EXPECT_FALSE(host.tray);
            EXPECT_FALSE(host.settings.CommonScale);
            EXPECT_EQ(Blocks(), blocks);
            EXPECT_EQ(Nodes(), nodes);
            EXPECT_EQ(state.DeformationFactor, 0.7f);
            EXPECT_EQ(store.Counters.DeformationScale, 3.3f * 0.7f);
            if (bySchemes) {
                EXPECT_EQ(host.reloads, 1);
                EXPECT_EQ(host.loaded, host.spin);
            }
            if (c.exit == StopAtCapture || c.exit == RepaintThrows) {
                EXPECT_TRUE(store.AnimationFrames.empty());
            } else if (c.exit == StopInPlayback) {
                EXPECT_EQ(store.AnimationFrames.size(), 5u);
            } else if (c.exit == NoExtremes) {
                EXPECT_EQ(host.repaints, 0);
            }
        }
    }
}

// The delay is read before every frame: a change during playback sets the
// next wait; delay 0 plays without waiting.
TEST_F(AnimationTest, DelayIsReadBeforeEveryFrame) {
    host.settings = {1, 0, false, false};
    host.onStep = [&](int step) {
        if (step == 8) host.settings.DelayMs = 250; // during playback (frames 1-5 taken in steps 1-5)
    };
    anim.SpeedButton45Click();
    RunClock();
    // Start, five captures (0 each), then the frames: 0, 0, 250, 250, 250.
    EXPECT_EQ(host.delays, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 250, 250, 250}));
}

// Memory for seven frames cuts twenty schemes to seven, told and played;
// memory for none ends the run as if nothing were shown.
TEST_F(AnimationTest, FramesAreBoundedByMemory) {
    const int64_t frame = 40 * 20 * 4 + 54;
    host.schemes = 20;
    host.settings = {1, 0, false, false};
    host.memory = [&] {
        int64_t used = 0;
        for (const QByteArray& f : store.AnimationFrames) used += f.size();
        return 10 * frame - used;
    };
    anim.SpeedButton46Click();
    RunClock();
    EXPECT_EQ(anim.CapturedFrames(), 7);
    EXPECT_EQ(host.shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], QStringLiteral("Animacja skrócona do 7 klatek: brak pamięci."));
    store.Language = 1;
    host.messages.clear();
    host.shown.clear();
    // The earlier frames given back first: the one frame below is all the
    // memory there is (frames held from an earlier run count as free).
    store.FreeMemAnimBuffor();
    host.memory = [&] { return frame; };
    const std::vector<float> blocks = Blocks();
    anim.SpeedButton45Click();
    RunClock();
    EXPECT_TRUE(host.shown.empty());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(store.AnimationFrames.empty());
    EXPECT_EQ(Blocks(), blocks);
    EXPECT_TRUE(host.enabled);
    EXPECT_FALSE(host.tray);
}

// The cut is told with the form its count takes in Polish ("do 1 klatki",
// "do 3 klatek").
TEST_F(AnimationTest, TheCutTellsTheFramesInTheFormTheirCountTakes) {
    const int64_t frame = 40 * 20 * 4 + 54;
    host.schemes = 20;
    host.settings = {1, 0, false, false};
    const struct {
        uint8_t Language;
        int Memory; // in frames
        int Frames;
        const char* Text;
    } cases[] = {
        {0, 2, 1, "Animacja skrócona do 1 klatki: brak pamięci."},
        {0, 4, 3, "Animacja skrócona do 3 klatek: brak pamięci."},
        {1, 4, 3, "Animation cut to 3 frames: not enough memory."},
    };
    for (const auto& c : cases) {
        store.FreeMemAnimBuffor();
        host.messages.clear();
        store.Language = c.Language;
        // A frame is taken while a quarter of the memory at the start is
        // left after it.
        host.memory = [&, c] {
            int64_t used = 0;
            for (const QByteArray& f : store.AnimationFrames) used += f.size();
            return c.Memory * frame - used;
        };
        anim.SpeedButton46Click();
        RunClock();
        EXPECT_EQ(anim.CapturedFrames(), c.Frames);
        ASSERT_EQ(host.messages.size(), 1u) << c.Text;
        EXPECT_EQ(host.messages[0], QString::fromUtf8(c.Text));
    }
}

// Fewer than two schemes, or nothing shown: no run.
TEST_F(AnimationTest, NothingToAnimate) {
    host.schemes = 1;
    anim.SpeedButton46Click();
    EXPECT_EQ(host.raised, 1);
    EXPECT_FALSE(anim.Running());
    EXPECT_TRUE(host.delays.empty());
    EXPECT_EQ(host.commonUnticked, 0); // nothing but the buttons and multi-graph

    store.Counters.ElementComponent = 0; // element mode with no element component
    anim.SpeedButton45Click();
    EXPECT_FALSE(anim.Running());
    EXPECT_TRUE(host.extremes.empty());
    EXPECT_EQ(host.repaints, 0);
    EXPECT_TRUE(host.enabled);
}

// Frames taking the memory of the earlier run's frames are byte for byte the
// frames written into fresh memory, and each shows its scheme's still picture
// (outside the frame number); a new size gets memory of its own.
TEST_F(AnimationTest, ReusedMemoryKeepsTheFrames) {
    // The picture depends on the loaded scheme and the deformation; at each
    // step the run asks for, the grabbed bitmap is kept as bytes in fresh
    // memory: the frame as it was stored before frames took the memory of
    // an earlier run's.
    host.paint = [this] {
        for (int y = 0; y < host.bitmap.height(); ++y)
            for (int x = 0; x < host.bitmap.width(); ++x)
                host.bitmap.setPixel(x, y, qRgb((7 * x + 31 * host.loaded) % 256,
                                                (13 * y + int(100 * state.DeformationFactor)) % 256, host.loaded));
    };
    std::vector<QByteArray> plain;
    host.onSchedule = [&] { plain.push_back(FrameBytes(host.bitmap)); };
    struct Run {
        bool bySchemes;
        int schemes, width;
        bool reused; // the first frame takes the memory of one of the earlier run's
    };
    const Run runs[] = {{false, 5, 64, false}, {true, 7, 64, true}, {true, 3, 64, true}, {true, 4, 48, false}};
    std::vector<const char*> earlier;
    for (const Run& r : runs) {
        SCOPED_TRACE(r.schemes);
        host.bitmap = QImage(r.width, 24, QImage::Format_RGB32);
        host.schemes = r.schemes;
        plain.clear();
        r.bySchemes ? anim.SpeedButton46Click() : anim.SpeedButton45Click();
        RunClock();
        const int n = r.bySchemes ? r.schemes : 5;
        ASSERT_EQ(store.AnimationFrames.size(), size_t(n));
        ASSERT_GE(plain.size(), size_t(n + 1)); // the start, then one a frame
        std::vector<const char*> now;
        for (int k = 1; k <= n; ++k) {
            const QByteArray& frame = store.AnimationFrames[size_t(k - 1)];
            EXPECT_EQ(frame, plain[size_t(k)]) << k;
            now.push_back(frame.constData());
        }
        if (r.reused) {
            EXPECT_NE(std::find(earlier.begin(), earlier.end(), now[0]), earlier.end());
        }
        earlier = now;
        if (!r.bySchemes) continue;
        for (int k = 1; k <= n; ++k) {
            host.LoadScheme(k);
            host.Repaint();
            const QImage shown = FramePicture(store.AnimationFrames[size_t(k - 1)]);
            EXPECT_EQ(shown.copy(0, 0, r.width - 16, 24), host.bitmap.copy(0, 0, r.width - 16, 24)) << k;
        }
    }
}

// A frame is a bitmap file that any reader opens, and that playback shows
// in place.
TEST(AnimationFrames, BitmapFileBytes) {
    test::EnsureGuiApp();
    QImage image(7, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) image.setPixel(x, y, qRgb(30 * x, 70 * y, x + y));
    const QByteArray bytes = FrameBytes(image);
    EXPECT_EQ(bytes.size(), 54 + 7 * 3 * 4);
    QImage read;
    ASSERT_TRUE(read.loadFromData(bytes, "BMP"));
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), image);
    const QImage shown = FramePicture(bytes);
    EXPECT_EQ(shown, image);
    EXPECT_EQ(shown.constBits(), reinterpret_cast<const uchar*>(bytes.constData()) + 54); // no copy
    EXPECT_TRUE(FramePicture(QByteArray("BM")).isNull());
    EXPECT_TRUE(FramePicture(bytes.left(bytes.size() - 1)).isNull());
}

} // namespace
} // namespace kelta
