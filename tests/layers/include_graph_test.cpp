// Every #include "layer/..." of src/ against the layers a layer may use, so that an
// upward include fails here even though the compiler would find the header.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each layer with the layers its files may include, itself among them.
const std::map<std::string, std::set<std::string>> allowed = {
    {"platform", {"platform"}},
    {"console", {"console", "platform"}},
    {"model", {"model"}},
    {"station", {"station", "model"}},
    {"entry", {"entry", "console", "platform", "station", "model"}},
    {"info", {"info", "console", "platform"}},
    // main hands its arguments to the command-line modes before it starts the screen.
    {"app", {"app", "entry", "info", "console", "platform", "station", "model", "cli"}},
    {"mom", {"mom", "station", "model"}},
    {"cli", {"cli", "mom", "station", "model"}},
};

// The terminal backend's files (terminal.cpp and terminal_*.cpp) alone may talk to curses.
const std::regex curses_files(R"(platform/terminal(_[a-z]+)?\.cpp)");

bool is_code(const fs::path& path)
{
    return path.extension() == ".cpp" || path.extension() == ".h";
}

// One line per include that breaks the graph; "" when there is none.
std::string include_violations(const fs::path& src)
{
    static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]*)\")");
    static const std::regex curses(R"(^\s*#\s*include\s*<n?cursesw?[./])");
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
            std::smatch match;
            std::string where = file + ":" + std::to_string(number) + ": ";
            if (std::regex_search(line, curses) && !std::regex_match(file, curses_files))
                violations += where + "curses outside the terminal backend\n";
            if (!std::regex_search(line, match, quoted))
                continue;
            std::string header = match[1];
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

} // namespace
