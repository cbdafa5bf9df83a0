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
    {"app", {"app", "entry", "info", "console", "platform", "station", "model"}},
    {"mom", {"mom", "station", "model"}},
    {"cli", {"cli", "mom", "station", "model"}},
};

// The one file that may talk to curses.
const std::string curses_file = "platform/terminal.cpp";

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
            if (std::regex_search(line, curses) && file != curses_file)
                violations += where + "curses outside " + curses_file + "\n";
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
