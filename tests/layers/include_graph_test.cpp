// Every #include "layer/..." of src/ against the layers a layer may use, so that an
// upward include fails here even though the compiler would find the header.
#include "support/files.h"
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each layer with the layers its files may include, itself among them.
const std::map<std::string, std::set<std::string>> allowed = {
    {"files", {"files", "formats"}},
    {"platform", {"platform", "files"}},
    {"console", {"console", "platform"}},
    {"model", {"model"}},
    {"station", {"station", "model"}},
    {"form", {"form", "console", "platform"}},
    {"entry", {"entry", "form", "console", "platform", "station", "model"}},
    {"info", {"info", "console", "platform"}},
    {"app", {"app", "entry", "info", "form", "console", "platform", "station", "model"}},
    {"process", {"process"}},
    {"exhibit", {"exhibit"}},
    {"mom", {"mom", "process", "station", "model"}},
    {"near", {"near", "fcc", "station", "model"}},
    {"formats", {"formats"}},
    {"datum", {"datum", "files", "formats"}},
    {"fcc", {"fcc", "formats", "process"}},
    {"cases", {"cases", "near", "fcc", "formats", "mom", "process", "station", "model"}},
    {"plots", {"plots", "exhibit", "files", "formats", "process", "station", "model"}},
    {"maps", {"maps", "files", "formats", "model"}},
    {"reports",
        {"reports", "near", "fcc", "cases", "exhibit", "plots", "files", "formats", "mom", "process",
            "station", "model"}},
    {"batch",
        {"batch", "reports", "maps", "cases", "near", "fcc", "exhibit", "plots", "files", "formats", "mom",
            "process", "station", "model"}},
    {"cli",
        {"cli", "batch", "reports", "maps", "cases", "near", "fcc", "exhibit", "plots", "files", "formats",
            "mom", "process", "station", "model"}},
    // The program hands its arguments to the command-line modes before it starts the screen.
    {"main", {"main", "app", "cli", "console", "platform"}},
};

// The terminal backend's files (terminal.cpp and terminal_*.cpp) alone may talk to curses.
bool is_terminal_backend(const std::string& file)
{
    return file == "platform/terminal.cpp" ||
        (file.starts_with("platform/terminal_") && file.ends_with(".cpp"));
}

// The name a line includes between `open` and `close`, "" when it includes nothing so.
// Read by hand rather than with <regex>, whose g++ 12 headers warn under the sanitizers.
std::string included_name(const std::string& line, char open, char close)
{
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#')
        return "";
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0)
        return "";
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || line[at] != open)
        return "";
    std::size_t end = line.find(close, at + 1);
    return end == std::string::npos ? "" : line.substr(at + 1, end - at - 1);
}

// curses.h, ncurses.h, ncursesw/curses.h and the like.
bool names_curses(std::string header)
{
    if (header.starts_with("n"))
        header.erase(0, 1);
    if (!header.starts_with("curses"))
        return false;
    header.erase(0, 6);
    if (header.starts_with("w"))
        header.erase(0, 1);
    return header.starts_with(".") || header.starts_with("/");
}

bool is_code(const fs::path& path)
{
    return path.extension() == ".cpp" || path.extension() == ".h";
}

// One line per include that breaks the graph; "" when there is none.
std::string include_violations(const fs::path& src)
{
    std::string violations;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file() || !is_code(entry.path()))
            continue;
        std::string file = fs::relative(entry.path(), src).generic_string();
        std::string layer = file.substr(0, file.find('/'));
        auto uses = allowed.find(layer);
        if (uses == allowed.end()) {
            violations += file + ": a folder that is no known layer\n";
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::string where = file + ":" + std::to_string(number) + ": ";
            if (names_curses(included_name(line, '<', '>')) && !is_terminal_backend(file))
                violations += where + "curses outside the terminal backend\n";
            std::string header = included_name(line, '"', '"');
            if (header.empty())
                continue;
            std::size_t slash = header.find('/');
            if (slash == std::string::npos)
                violations += where + "\"" + header + "\" names no layer\n";
            else if (!uses->second.count(header.substr(0, slash)))
                violations += where + layer + " may not include \"" + header + "\"\n";
        }
    }
    return violations;
}

TEST(Layers, EveryIncludeOfTheProgramGoesDownward)
{
    ASSERT_TRUE(fs::is_directory(KELMOVIX_SOURCE_DIR));
    EXPECT_EQ(include_violations(KELMOVIX_SOURCE_DIR), "");
}

void write_source(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A small tree with one file of each kind the check must refuse, beside allowed ones, so
// that a check that passes everything cannot pass the real tree unnoticed.
TEST(Layers, AnUpwardIncludeInASmallTreeIsReported)
{
    std::string dir = make_temp_dir();
    fs::path src = fs::path(dir) / "src";
    write_source(src / "entry/up.cpp",
        "#include \"entry/up.h\"\n#include \"station/units.h\"\n"
        "  #  include \"app/form.h\"\n");
    write_source(src / "model/chart.cpp", "#include <cmath>\n#include \"station/units.h\"\n");
    write_source(src / "console/draw.cpp", "#include <ncursesw/curses.h>\n#include \"local.h\"\n");
    write_source(src / "platform/terminal_draw.cpp", "#include <curses.h>\n");
    write_source(src / "extra/x.h", "#pragma once\n");
    write_source(src / "app/notes.txt", "#include \"cli/cli.h\"\n");
    std::string violations = include_violations(src);
    remove_dir(dir);
    std::set<std::string> lines;
    for (std::size_t at = 0, end; (end = violations.find('\n', at)) != std::string::npos; at = end + 1)
        lines.insert(violations.substr(at, end - at));
    EXPECT_EQ(lines,
        (std::set<std::string>{
            "entry/up.cpp:3: entry may not include \"app/form.h\"",
            "model/chart.cpp:2: model may not include \"station/units.h\"",
            "console/draw.cpp:1: curses outside the terminal backend",
            "console/draw.cpp:2: \"local.h\" names no layer",
            "extra/x.h: a folder that is no known layer",
        }));
}

} // namespace
