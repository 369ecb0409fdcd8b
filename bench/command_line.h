#pragma once
// The command line of a benchmark program: its options (a flag, or an option
// with a value: "--only NAME" or "--only=NAME") and its positional
// arguments, all optional. "--help" (or "-h") prints the usage and ends the
// program. An option it does not know, an option without its value, a
// value that is not a number where one is wanted, or an argument too many
// end it with a message that names them, before anything is measured.
// "--" ends the options; a lone "-" is an argument.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace benchcli {

struct Option {
    const char* name;  // without its leading "--"
    const char* value; // the value's name in the usage ("N"); nullptr for a flag
    std::string help;
    std::function<void(const std::string&)> take; // given the value ("" for a flag)
};

struct Argument {
    const char* name; // in the usage ("FOLDER")
    std::string help;
};

struct Usage {
    const char* summary; // what the program measures, a few lines
    std::vector<Argument> arguments;
    std::vector<Option> options;
};

inline std::string& ProgramName() {
    static std::string name = "bench";
    return name;
}

// Ends the program with `message`, naming the program, and where to look.
[[noreturn]] inline void Refuse(const std::string& message) {
    std::fprintf(stderr, "%s: %s (%s --help lists what it takes)\n", ProgramName().c_str(), message.c_str(),
                 ProgramName().c_str());
    std::exit(2);
}

inline void PrintUsage(const Usage& usage) {
    std::string line = "Usage: " + ProgramName();
    if (!usage.options.empty()) line += " [OPTION]...";
    for (const Argument& a : usage.arguments)
        line += std::string(" [") + a.name;
    line += std::string(usage.arguments.size(), ']');
    std::printf("%s\n%s\n", line.c_str(), usage.summary);
    auto item = [](const std::string& name, const std::string& help) {
        std::printf("  %-22s %s\n", name.c_str(), help.c_str());
    };
    if (!usage.arguments.empty()) std::printf("\nArguments, each optional:\n");
    for (const Argument& a : usage.arguments)
        item(a.name, a.help);
    std::printf("\nOptions:\n");
    for (const Option& o : usage.options)
        item(std::string("--") + o.name + (o.value ? std::string(" ") + o.value : ""), o.help);
    item("--help", "this text");
}

// Reads the command line and calls each option's `take`; returns the
// positional arguments given, at most as many as the usage names.
inline std::vector<std::string> Read(int argc, char** argv, const Usage& usage) {
    if (argc > 0 && argv[0]) {
        const std::string path = argv[0];
        ProgramName() = path.substr(path.find_last_of('/') + 1);
    }
    std::vector<std::string> positional;
    bool options = true;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        if (!options || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options = false;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            PrintUsage(usage);
            std::exit(0);
        }
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const Option* found = nullptr;
        for (const Option& o : usage.options)
            if (name == std::string("--") + o.name) found = &o;
        if (!found) Refuse("unknown option '" + arg + "'");
        if (!found->value) {
            if (equals != std::string::npos) Refuse("option '" + name + "' takes no value");
            found->take("");
        } else if (equals != std::string::npos) {
            found->take(arg.substr(equals + 1));
        } else if (k + 1 < argc) {
            found->take(argv[++k]);
        } else {
            Refuse("option '" + name + "' needs its value " + found->value);
        }
    }
    if (positional.size() > usage.arguments.size())
        Refuse("an argument too many: '" + positional[usage.arguments.size()] + "'");
    return positional;
}

// A whole number, or the program refused naming `what` and the text.
inline long Integer(const std::string& text, const char* what) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0)
        Refuse(std::string(what) + " must be a whole number, not '" + text + "'");
    return v;
}

inline double Real(const std::string& text, const char* what) {
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(v))
        Refuse(std::string(what) + " must be a number, not '" + text + "'");
    return v;
}

// One of the words a program knows as an argument, or the program refused.
inline std::string Word(const std::string& text, const std::vector<std::string>& words, const char* what) {
    std::string known;
    for (const std::string& w : words) {
        if (text == w) return text;
        known += (known.empty() ? "" : ", ") + w;
    }
    Refuse(std::string(what) + " '" + text + "' is none of " + known);
}

} // namespace benchcli
