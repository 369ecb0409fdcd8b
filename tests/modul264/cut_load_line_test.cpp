// A load line cut short is refused naming the same first damaged line on
// any number of processes: two processes named "section 9 cut short (line
// 34)" where one named "line 33: a node load is not a number", since the
// line a cut section names (the one after the last) was compared as the
// line before it.

#include "module_fixture.h"

#include <sstream>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};

// A cantilever of 8 beams under one scheme: its load lines follow its
// scheme head.
Model Cantilever() {
    Model m;
    const int mat = m.AddMaterial(210e9, 0.3);
    const int o = m.AddNode(0, 1, 0, Fixed);
    int previous = m.AddNode(0, 0, 0, Fixed);
    for (int i = 1; i <= 8; ++i) {
        const int next = m.AddNode(i, 0, 0);
        m.Beam(previous, next, o, mat, 1e-3, 1e-7, 1e-6, 1e-6);
        previous = next;
    }
    m.AddScheme(0, 1, "P").loads[previous] = {0, 0, -1000, 0, 0, 0};
    return m;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines, size_t count) {
    std::string t;
    for (size_t i = 0; i < count; ++i)
        t += lines[i] + "\r\n";
    return t;
}

} // namespace

TEST(CutLoadLine, SameFirstDamagedLineOnAnyNumberOfProcesses) {
    if (!MpiAvailable()) GTEST_SKIP() << "mpirun is not installed";
    const Model m = Cantilever();
    const std::vector<std::string> lines = Lines(m.Text());
    // The scheme head: the line after the element lines.
    const size_t head =
        2 + m.nodes.size() + m.materials.size() + 22 + m.groupNames.size() + m.elements.size();
    ASSERT_EQ(lines[head].substr(0, 3), "  1");
    struct Case {
        std::string what;
        std::string text;
        size_t line; // 1-based, the damaged one
    };
    std::vector<Case> cases;
    // The file cut inside the last node's load line (the other processes
    // then meet the end of the file reading on), and a value missing from a
    // load line in the middle.
    std::vector<std::string> cut = lines;
    const size_t last = head + m.nodes.size(), middle = head + m.nodes.size() / 2;
    cut[last] = cut[last].substr(0, 40);
    cases.push_back({"file ends inside the last load line", Joined(cut, last + 1), last + 1});
    cut = lines;
    cut[middle] = cut[middle].substr(0, 40);
    cases.push_back({"a value missing from a load line", Joined(cut, cut.size()), middle + 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ModuleRun one = RunText(c.text, Params::Statics(), 1);
        EXPECT_EQ(one.outcome.code, 3) << one.outcome.message;
        EXPECT_NE(one.outcome.message.find("wiersz " + std::to_string(c.line) + ":"), std::string::npos)
            << one.outcome.message;
        for (int processes : {2, 3}) {
            const ModuleRun run = RunText(c.text, Params::Statics(), processes);
            EXPECT_EQ(run.outcome.code, 3) << processes;
            EXPECT_EQ(run.outcome.message, one.outcome.message) << processes;
        }
    }
}
