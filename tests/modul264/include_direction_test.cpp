// The module's folders depend one way: each file includes only its own
// folder and those below it. A file that includes a folder above its own is
// named with the include, so that the cycle is broken where it starts.
// Each include is resolved as the compiler resolves it, whatever its
// spelling ("x/y.h", <x/y.h>, "../x/y.h"), to the file it names.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The folders from the bottom up; the files beside main.cpp are the run.
const std::map<std::string, int> Layers = {
    {"base", 0}, {"materials", 1}, {"sections", 2},    {"elements", 3}, {"solvers", 4},
    {"io", 5},   {"analyses", 6},  {"distributed", 7}, {"", 8},
};

// The layer of a path relative to the module's folder ("elements/x.h",
// "module_run.h"); -1 for a folder the module does not have.
int LayerOf(const std::string& relative) {
    const size_t slash = relative.find('/');
    const auto it = Layers.find(slash == std::string::npos ? std::string() : relative.substr(0, slash));
    return it == Layers.end() ? -1 : it->second;
}

// What an include line names: the text between its quotes or its angle
// brackets, and which of the two it was.
struct Include {
    std::string name;
    bool quoted = false;
    std::string Spelled() const { return quoted ? '"' + name + '"' : '<' + name + '>'; }
};

std::optional<Include> IncludeOf(const std::string& line) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return std::nullopt;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::nullopt;
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) return std::nullopt;
    const char close = line[at] == '"' ? '"' : '>';
    const size_t end = line.find(close, at + 1);
    if (end == std::string::npos) return std::nullopt;
    return Include{line.substr(at + 1, end - at - 1), close == '"'};
}

// The file an include names, as the compiler finds it: a quoted name beside
// the including file first, then in the include folders in their order; a
// name in angle brackets in the include folders only. Empty when it is in
// none of them (a system or a library header).
fs::path Resolve(const fs::path& file, const Include& include, const std::vector<fs::path>& roots) {
    std::vector<fs::path> places;
    if (include.quoted) places.push_back(file.parent_path());
    places.insert(places.end(), roots.begin(), roots.end());
    for (const fs::path& place : places) {
        const fs::path candidate = (place / include.name).lexically_normal();
        if (fs::is_regular_file(candidate)) return candidate;
    }
    return {};
}

// The path of `p` inside `root`, or nothing when it lies outside.
std::optional<std::string> Inside(const fs::path& p, const fs::path& root) {
    const fs::path relative = p.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    return relative.generic_string();
}

// Every include of a file under `root` that reaches a layer above the
// file's own, as "file: includes \"header\"" (the file relative to root,
// the header as spelled). `roots` are the include folders, as the build
// gives them: the module's own first.
std::vector<std::string> IncludesAgainstDirection(const fs::path& root, const std::vector<fs::path>& roots) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const fs::path path = entry.path().lexically_normal();
        const std::string file = *Inside(path, root);
        const int own = LayerOf(file);
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            const std::optional<Include> include = IncludeOf(line);
            if (!include) continue;
            const std::optional<std::string> header = Inside(Resolve(path, *include, roots), root);
            if (header && LayerOf(*header) > own) found.push_back(file + ": includes " + include->Spelled());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(ModuleLayout, NoFileIncludesAFolderAboveItsOwn) {
    const fs::path root = (fs::path(KELTA_SOURCE_DIR) / "tools" / "modul264").lexically_normal();
    ASSERT_TRUE(fs::is_directory(root / "base"));
    // The module's include folders (tools/modul264/CMakeLists.txt): its own,
    // then the program's src/ for the one header they share.
    const std::vector<fs::path> roots = {root, (fs::path(KELTA_SOURCE_DIR) / "src").lexically_normal()};
    std::string report;
    for (const std::string& s : IncludesAgainstDirection(root, roots))
        report += s + "\n";
    EXPECT_EQ(report, "")
        << "includes that run against the folders' direction (base <- materials <- sections "
           "<- elements <- solvers <- io <- analyses <- distributed <- the run)";
}

// Each spelling of an include on a small tree: the file including it, its
// line, and whether it runs against the direction. The tree holds the
// headers named and a second include folder standing for the program's.
TEST(ModuleLayout, EverySpellingOfAnIncludeIsResolvedToItsFile) {
    const fs::path base = fs::temp_directory_path() / ("modul_layout_" + std::to_string(::getpid()));
    const fs::path root = base / "modul", program = base / "program";
    struct Case {
        const char* file;
        const char* line;
        bool against;
    };
    const Case cases[] = {
        {"elements/bar_section.h", "#include \"analyses/analysis.h\"", true},
        {"elements/bar_section.h", "#include <analyses/analysis.h>", true},
        {"elements/bar_section.h", "#include \"../analyses/analysis.h\"", true},
        {"elements/bar_section.h", "#include \"../elements/../analyses/analysis.h\"", true},
        {"elements/bar_section.h", "  #  include\"analyses/analysis.h\" // spaced", true},
        {"solvers/solve.cpp", "#include \"module_run.h\"", true},
        {"solvers/solve.cpp", "#include \"../module_run.h\"", true},
        {"materials/law.h", "#include <distributed/group.h>", true},
        // Within a folder, downwards, and headers that are not the module's.
        {"elements/bar_section.h", "#include \"beam.h\"", false},
        {"elements/bar_section.h", "#include \"../base/model.h\"", false},
        {"elements/bar_section.h", "#include <base/model.h>", false},
        {"analyses/step.cpp", "#include \"analysis.h\"", false},
        {"module_run.cpp", "#include \"distributed/group.h\"", false},
        {"distributed/group.cpp", "#include \"../analyses/analysis.h\"", false},
        {"base/threads.cpp", "#include \"platform/processor_set.h\"", false},
        {"base/threads.cpp", "#include <vector>", false},
        {"elements/bar_section.h", "#include \"analysis.h\"", false}, // found nowhere
        {"elements/bar_section.h", "// #include \"analyses/analysis.h\"", false},
    };
    const char* headers[] = {"modul/base/model.h",        "modul/elements/beam.h",
                             "modul/analyses/analysis.h", "modul/distributed/group.h",
                             "modul/module_run.h",        "program/platform/processor_set.h"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.line);
        fs::remove_all(base);
        for (const char* h : headers) {
            fs::create_directories((base / h).parent_path());
            std::ofstream(base / h) << "#pragma once\n";
        }
        fs::create_directories((root / c.file).parent_path());
        std::ofstream(root / c.file) << "#pragma once\n" << c.line << "\n";
        std::vector<std::string> expected;
        if (c.against) expected.push_back(std::string(c.file) + ": includes " + IncludeOf(c.line)->Spelled());
        EXPECT_EQ(IncludesAgainstDirection(root, {root, program}), expected);
    }
    fs::remove_all(base);
}

} // namespace
