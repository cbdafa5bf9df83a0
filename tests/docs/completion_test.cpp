// The bash completion: what it offers for a command line typed so far, and that it offers
// exactly the options each mode's --help lists.
#include "support/binary_run.h"
#include "support/files.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>

namespace {

// Runs the completion function in a real bash and compares its replies with fixed sets or with the
// program's own help. offered turns a typed line into bash's completion variables, calls the
// function and collects the replies. The parameterised cases fix what is offered in given places,
// while help_table reads option and mode names out of a help text for the last two tests. Sets are
// compared, so the order and repeats of replies do not matter.
const std::string script = std::string(KELMOVIX_SOURCE_ROOT) + "/scripts/bash-completion/kelmovix";

// What the completion offers for `typed`, the words of a command line whose last word is
// being completed, run in `dir`.
std::set<std::string> offered(const std::string& typed, const std::string& dir = "/")
{
    std::string words = typed;
    // A trailing space means that a new word has begun, and an empty quoted word stands for it:
    // "kelmovix near --hours " becomes four words, the last one empty, with COMP_CWORD 3.
    if (!typed.empty() && typed.back() == ' ')
        words += "''";
    // The words are pasted in unquoted, so bash splits them itself, and a typed line must hold
    // nothing that bash would expand. The cd comes first so that file names are completed from
    // `dir`.
    std::string program = "cd '" + dir + "' && source '" + script + "' && COMP_WORDS=(" + words +
        ") && COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && { _kelmovix; printf '%s\\n' \"${COMPREPLY[@]}\"; }";
    // The whole program goes inside single quotes for an outer shell, so each ' in it must become
    // '\''.
    std::string quoted = std::regex_replace(program, std::regex("'"), "'\\''");
    run_outcome run = run_command("bash -c '" + quoted + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    std::set<std::string> words_offered;
    std::istringstream lines(run.out);
    // With no replies printf still prints one blank line, which must not count as a word.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            words_offered.insert(line);
    return words_offered;
}

struct completion_case {
    const char* label;
    const char* typed;
    std::set<std::string> expected;
};

class CompletionOffers : public testing::TestWithParam<completion_case> { };

TEST_P(CompletionOffers, WhatTheWordBeforeAsksFor)
{
    std::string dir = make_temp_dir();
    for (const char* name : {"structures.csv", "stations.csv", "notes.txt"})
        std::ofstream(dir + "/" + name) << "";
    // A non-fatal check, so that the folder is still removed after a mismatch.
    EXPECT_EQ(offered(GetParam().typed, dir), GetParam().expected);
    remove_dir(dir);
}

// The labels become test names, so they may hold letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Completion, CompletionOffers,
    testing::Values(completion_case{"mode_prefix", "kelmovix est", {"estimate"}},
        completion_case{"option_prefix", "kelmovix estimate --he", {"--height", "--help"}},
        completion_case{"height_units", "kelmovix estimate --height 25", {"25wl", "25ft", "25m", "25deg"}},
        completion_case{
            "negative_degrees", "kelmovix estimate --height -9", {"-9wl", "-9ft", "-9m", "-9deg"}},
        completion_case{
            "distance_units", "kelmovix sweep --distance 1.5", {"1.5mi", "1.5ft", "1.5km", "1.5m"}},
        completion_case{"field_reference", "kelmovix estimate --field 1000", {"1000@1km", "1000@1mi"}},
        completion_case{"unit_already_typed", "kelmovix estimate --height 25ft", {}},
        completion_case{"station_kind", "kelmovix estimate --station ", {"nd", "da"}},
        completion_case{"batch_input_file", "kelmovix batch st", {"structures.csv", "stations.csv"}},
        completion_case{"output_file", "kelmovix batch in.csv --output n", {"notes.txt"}},
        completion_case{"plot_file", "kelmovix sweep --plot s", {"structures.csv", "stations.csv"}},
        completion_case{"frequency_units", "kelmovix study --freq 1010", {"1010kHz", "1010MHz"}},
        completion_case{"other_station_units", "kelmovix estimate --also-freq 1500", {"1500kHz", "1500MHz"}},
        completion_case{"free_number", "kelmovix estimate --efficiency ", {}},
        completion_case{"elevation_number", "kelmovix study --elevation ", {}},
        completion_case{"near_site_height", "kelmovix near --height 60", {"60m", "60ft"}},
        completion_case{"near_call_sign", "kelmovix near --station K", {}},
        completion_case{"near_hours", "kelmovix near --hours ", {"unlimited", "day", "night", "critical"}},
        completion_case{"skipped_file", "kelmovix near --skipped n", {"notes.txt"}}),
    [](const testing::TestParamInfo<completion_case>& info) { return std::string(info.param.label); });

// The words a --help lists in one of its tables ("Options:" or "Modes:"), so that the
// completion cannot drift from the program: each row's option or mode.
std::set<std::string> help_table(const std::string& help_of, const std::string& table)
{
    std::string help = run_kelmovix(help_of + " --help").out;
    std::set<std::string> words;
    // A row begins two columns in; its text's continuation lines further.
    const std::regex row(R"(^  (-[a-z],)?(--[a-z][a-z-]*|[a-z]+))");
    std::istringstream lines(help);
    std::smatch found;
    bool in_table = false;
    // Rows count between the heading, matched as a whole line, and the next blank line. A row
    // starting "  -o,--output" gives "--output", the second group, and its short form is dropped.
    for (std::string line; std::getline(lines, line);) {
        if (line == table)
            in_table = true;
        else if (line.empty())
            in_table = false;
        else if (in_table && std::regex_search(line, found, row))
            words.insert(found[2].str());
    }
    return words;
}

TEST(Completion, OffersExactlyTheOptionsOfEachModesHelp)
{
    for (const std::string& mode : help_table("", "Modes:")) {
        std::set<std::string> listed = help_table(mode, "Options:");
        ASSERT_FALSE(listed.empty()) << mode;
        EXPECT_EQ(offered(std::string("kelmovix ") + mode + " --"), listed) << mode;
    }
}

TEST(Completion, OffersExactlyTheModesAndOptionsOfTheProgramsHelp)
{
    std::set<std::string> listed = help_table("", "Options:");
    std::set<std::string> modes = help_table("", "Modes:");
    ASSERT_FALSE(listed.empty());
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(offered("kelmovix --"), listed);
    // The modes join only now, since the check above wants the options alone: modes are offered
    // when nothing is typed yet, not after "--".
    listed.insert(modes.begin(), modes.end());
    EXPECT_EQ(offered("kelmovix "), listed);
}

} // namespace
