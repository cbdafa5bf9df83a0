// The man page: the sections man-pages(7) expects, silent linters, the project's version,
// every option of every mode, and the README's keys.
#include "support/binary_run.h"
#include "support/files.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

namespace {

// Holds the man page against the program's help, the README and the linters. Its source is read
// for headings, title and options, and its rendered text for wording, where markup and line breaks
// would get in the way. The modes come from the program's own help at run time, so the option
// tests follow that list. Passages are cut out with between and searched, and the synopsis test
// compares sets of option names.
const std::string man_page = std::string(KELMOVIX_SOURCE_ROOT) + "/docs/kelmovix.1";

std::vector<std::string> section_names(const std::string& page)
{
    std::vector<std::string> names;
    std::istringstream lines(page);
    // What follows the four characters of ".SH " is taken as it stands, so a heading put in quotes
    // would not match the expected names.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(".SH ", 0) == 0)
            names.push_back(line.substr(4));
    return names;
}

// The page as man shows it, `width` columns wide, with runs of blanks made one space.
std::string rendered(int width)
{
    // col -b drops the overstriking that marks bold and underline, which would break up words in a
    // search, and -x turns tabs into spaces for the squeezing of blanks below.
    run_outcome shown =
        run_command("mandoc -Tascii -Owidth=" + std::to_string(width) + " '" + man_page + "' | col -bx");
    EXPECT_EQ(shown.status, 0) << shown.err;
    return std::regex_replace(shown.out, std::regex("[ \n]+"), " ");
}

// The result includes `from` and stops before `to`. A missing `from` gives "", and a missing `to`
// gives the rest of the text, since npos less begin is still a count that reaches the end.
std::string between(const std::string& text, const std::string& from, const std::string& to)
{
    std::size_t begin = text.find(from);
    if (begin == std::string::npos)
        return "";
    return text.substr(begin, text.find(to, begin + from.size()) - begin);
}

TEST(ManPage, HasTheSectionsOfManPagesInTheirOrder)
{
    std::vector<std::string> names = section_names(read_file(man_page));
    // man-pages(7)'s order, and the screen's own KEYS after the description.
    const std::vector<std::string> expected = {"NAME", "SYNOPSIS", "DESCRIPTION", "KEYS", "EXIT STATUS",
        "ENVIRONMENT", "FILES", "EXAMPLES", "SEE ALSO"};
    std::size_t previous = 0;
    // Other sections may stand between these, as only the relative order counts.
    for (const std::string& name : expected) {
        auto found = std::find(names.begin(), names.end(), name);
        ASSERT_NE(found, names.end()) << name;
        std::size_t at = static_cast<std::size_t>(found - names.begin());
        EXPECT_GE(at, previous) << name << " is out of order";
        previous = at;
    }
    std::string page = rendered(1000);
    for (const char* variable : {"NO_COLOR", "TERM", "LANG", "TMPDIR", "PATH"})
        EXPECT_NE(between(page, "ENVIRONMENT", "FILES").find(variable), std::string::npos) << variable;
    for (const char* page_seen : {"nec2c(1)", "gnuplot(1)", "GeodSolve(1)"})
        EXPECT_NE(page.substr(page.rfind(" SEE ALSO ")).find(page_seen), std::string::npos) << page_seen;
}

TEST(ManPage, LintersAreSilentAndItFitsEightyColumns)
{
    run_outcome lint = run_command("mandoc -Tlint '" + man_page + "'");
    EXPECT_EQ(lint.status, 0);
    EXPECT_EQ(lint.out + lint.err, "");
    run_outcome warnings = run_command("MANWIDTH=80 man --warnings -l '" + man_page + "'");
    EXPECT_EQ(warnings.status, 0);
    EXPECT_EQ(warnings.err, "");
    std::istringstream lines(warnings.out);
    for (std::string line; std::getline(lines, line);) {
        // Columns, not bytes: a UTF-8 character's continuation bytes take none.
        std::size_t columns = std::count_if(
            line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; });
        // An é is the bytes c3 a9: c3 counts and a9 does not, so it takes one column.
        EXPECT_LE(columns, 80u) << line;
    }
}

TEST(ManPage, TitleCarriesTheProjectsVersion)
{
    std::string page = read_file(man_page);
    std::string title = page.substr(0, page.find('\n'));
    // The closing quote right after the version keeps 1.2 from matching a title that says 1.20.
    EXPECT_NE(title.find("\"kelmovix " KELMOVIX_VERSION "\""), std::string::npos) << title;
    EXPECT_EQ(run_kelmovix("--version").out, "kelmovix " KELMOVIX_VERSION "\n");
}

// "" for the program itself, then each mode its --help lists, so that a new mode is held too.
std::vector<std::string> program_and_modes()
{
    std::vector<std::string> names = {""};
    // The passage keeps the newline before its first row, which the pattern needs. A line indented
    // by more than two spaces does not match.
    std::string listed = between(run_kelmovix("--help").out, "\nModes:\n", "\n\n");
    const std::regex row("\n  ([a-z]+) ");
    for (std::sregex_iterator it(listed.begin(), listed.end(), row), end; it != end; ++it)
        names.push_back((*it)[1].str());
    return names;
}

TEST(ManPage, NamesEveryOptionOfEveryMode)
{
    std::string page = read_file(man_page);
    const std::regex option("--[a-z][a-z-]*");
    std::vector<std::string> modes = program_and_modes();
    // The first entry is always "", so more than one means that modes were found in the help.
    ASSERT_GT(modes.size(), 1u);
    for (const std::string& mode : modes) {
        std::string help = run_kelmovix(mode + " --help").out;
        ASSERT_FALSE(help.empty()) << mode;
        for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it) {
            // The page's source writes hyphens as \-, so --height is sought as \-\-height.
            std::string escaped = std::regex_replace(it->str(), std::regex("-"), "\\-");
            EXPECT_NE(page.find(escaped), std::string::npos) << mode << it->str();
        }
    }
}

TEST(ManPage, KeysSectionSaysWhatTheReadmesKeysTableSays)
{
    std::string readme =
        between(read_file(std::string(KELMOVIX_SOURCE_ROOT) + "/README.md"), "\n## Keys\n", "\n## ");
    std::string keys = between(rendered(1000), " KEYS ", " VALUES AND UNITS ");
    ASSERT_FALSE(keys.empty());
    // The first cell must open with a backtick, which passes over the table's heading and rule. A
    // row "| `a`, `b` | Go |" gives the action "Go" and the keys a and b, each sought by itself.
    const std::regex row(R"(\n\| (`[^|]*) \| ([^|]*) \|)");
    int rows = 0;
    for (std::sregex_iterator it(readme.begin(), readme.end(), row), end; it != end; ++it, ++rows) {
        std::string key_cell = std::regex_replace((*it)[1].str(), std::regex("`"), "");
        std::string action = std::regex_replace((*it)[2].str(), std::regex("`"), "");
        EXPECT_NE(keys.find(action), std::string::npos) << action;
        std::istringstream key_words(std::regex_replace(key_cell, std::regex(","), " "));
        for (std::string key; key_words >> key;)
            EXPECT_NE(keys.find(key), std::string::npos) << key;
    }
    // With no row matched, the loop would pass without a single check.
    EXPECT_GT(rows, 0) << "the README's keys table was not found";
}

// The synopsis of each mode, from its ".B kelmovix MODE" line to the next ".br", as typed.
std::string synopsis_of(const std::string& page, const std::string& mode)
{
    std::string title = mode.empty() ? "kelmovix" : "kelmovix " + mode;
    // The newline after the title makes it match a whole line, so "kelmovix" does not stop at
    // "kelmovix batch".
    std::string synopsis = between(page, "\n.B " + title + "\n", "\n.br\n");
    return std::regex_replace(synopsis, std::regex(R"(\\-)"), "-");
}

// The options named in `text`, up to its examples where it has them.
std::set<std::string> options_in(const std::string& text)
{
    std::string options = text.substr(0, text.find("\nExamples:"));
    const std::regex option("--[a-z][a-z-]*");
    std::set<std::string> names;
    for (std::sregex_iterator it(options.begin(), options.end(), option), end; it != end; ++it)
        names.insert(it->str());
    // --help is dropped from both sides of the comparison, so a synopsis may name it or not.
    names.erase("--help");
    return names;
}

TEST(ManPage, SynopsisOfEachModeNamesTheOptionsOfItsHelpAndNoOther)
{
    std::string page = read_file(man_page);
    for (const std::string& mode : program_and_modes()) {
        std::string synopsis = synopsis_of(page, mode);
        EXPECT_FALSE(synopsis.empty()) << "no synopsis of kelmovix " << mode;
        std::set<std::string> help = options_in(run_kelmovix(mode + " --help").out);
        // --version, like --help, answers alone rather than joining a synopsis
        if (mode.empty())
            help.erase("--version");
        EXPECT_EQ(options_in(synopsis), help) << "kelmovix " << mode;
    }
}

} // namespace
