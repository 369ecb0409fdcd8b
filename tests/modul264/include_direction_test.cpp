// The module's folders depend one way: each file includes only its own
// folder and those below it. A file that includes a folder above its own is
// named with the include, so that the cycle is broken where it starts.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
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
// "module_run.h"); -1 for a folder the module does not have (a header of
// the program's, such as "platform/processor_set.h").
int LayerOf(const std::string& relative) {
    const size_t slash = relative.find('/');
    const auto it = Layers.find(slash == std::string::npos ? std::string() : relative.substr(0, slash));
    return it == Layers.end() ? -1 : it->second;
}

// The header a line includes in quotes ("elements/x.h"), or nothing.
std::string QuotedInclude(const std::string& line) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return {};
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return {};
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || line[at] != '"') return {};
    const size_t end = line.find('"', at + 1);
    return end == std::string::npos ? std::string() : line.substr(at + 1, end - at - 1);
}

// Every include under `root` that reaches a layer above its file's, as
// "file: includes \"header\"" (paths relative to root).
std::vector<std::string> IncludesAgainstDirection(const fs::path& root) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string file = entry.path().lexically_relative(root).generic_string();
        const int own = LayerOf(file);
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            const std::string header = QuotedInclude(line);
            if (header.empty()) continue;
            // A header found beside the file or in a folder of the module.
            const bool ours = fs::exists(root / header) || fs::exists(entry.path().parent_path() / header);
            const int layer = ours ? LayerOf(header) : -1;
            if (layer > own) found.push_back(file + ": includes \"" + header + "\"");
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(ModuleLayout, NoFileIncludesAFolderAboveItsOwn) {
    const fs::path root = fs::path(KELTA_SOURCE_DIR) / "tools" / "modul264";
    ASSERT_TRUE(fs::is_directory(root / "base"));
    std::string report;
    for (const std::string& s : IncludesAgainstDirection(root))
        report += s + "\n";
    EXPECT_EQ(report, "")
        << "includes that run against the folders' direction (base <- materials <- sections "
           "<- elements <- solvers <- io <- analyses <- distributed <- the run)";
}

// The check itself finds what it must on a small tree: a reverse include
// in a header and in a source file, and the run's own files; it lets pass
// includes downwards, within a folder and of headers not the module's.
TEST(ModuleLayout, CheckNamesTheFileAndTheInclude) {
    const fs::path root = fs::temp_directory_path() / ("modul_layout_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::map<std::string, std::string> files = {
        {"base/model.h", "#include \"platform/processor_set.h\"\n"},
        {"materials/law.h", "#include \"base/model.h\"\n"},
        {"elements/bar.h", "#include \"materials/law.h\"\n#include \"elements/beam.h\"\n"},
        {"elements/beam.h", "#pragma once\n  #include \"analyses/analysis.h\"\n"},
        {"solvers/solve.cpp", "#include \"module_run.h\"\n#include <vector>\n"},
        {"analyses/analysis.h", "#include \"solvers/solve.h\"\n"},
        {"module_run.h", "#include \"distributed/group.h\"\n"},
        {"distributed/group.h", ""},
        {"solvers/solve.h", ""},
    };
    for (const auto& [path, text] : files) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    const std::vector<std::string> expected = {
        "elements/beam.h: includes \"analyses/analysis.h\"",
        "solvers/solve.cpp: includes \"module_run.h\"",
    };
    EXPECT_EQ(IncludesAgainstDirection(root), expected);
    fs::remove_all(root);
}

} // namespace
