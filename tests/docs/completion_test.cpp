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

const std::string script = std::string(KELMOVIX_SOURCE_ROOT) + "/scripts/bash-completion/kelmovix";

// What the completion offers for `typed`, the words of a command line whose last word is
// being completed, run in `dir`.
std::set<std::string> offered(const std::string& typed, const std::string& dir = "/")
{
    std::string words = typed;
    if (!typed.empty() && typed.back() == ' ')
        words += "''";
    std::string program = "cd '" + dir + "' && source '" + script + "' && COMP_WORDS=(" + words +
        ") && COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && { _kelmovix; printf '%s\\n' \"${COMPREPLY[@]}\"; }";
    std::string quoted = std::regex_replace(program, std::regex("'"), "'\\''");
    run_outcome run = run_command("bash -c '" + quoted + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    std::set<std::string> words_offered;
    std::istringstream lines(run.out);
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
    EXPECT_EQ(offered(GetParam().typed, dir), GetParam().expected);
    remove_dir(dir);
}

INSTANTIATE_TEST_SUITE_P(Completion, CompletionOffers,
    testing::Values(completion_case{"modes", "kelmovix ",
                        {"estimate", "batch", "sweep", "study", "--no-bell", "--help", "--version"}},
        completion_case{"mode_prefix", "kelmovix est", {"estimate"}},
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
        completion_case{"free_number", "kelmovix estimate --efficiency ", {}}),
    [](const testing::TestParamInfo<completion_case>& info) { return std::string(info.param.label); });

// The options a mode's --help lists in its table of options, so the completion cannot drift from the program.
std::set<std::string> help_options(const std::string& mode)
{
    std::string help = run_kelmovix(mode + " --help").out;
    std::set<std::string> options;
    const std::regex option_line(R"(^ +(-[a-z],)?(--[a-z][a-z-]*))");
    std::istringstream lines(help);
    std::smatch found;
    bool in_options = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == "Options:")
            in_options = true;
        else if (line.empty())
            in_options = false;
        else if (in_options && std::regex_search(line, found, option_line))
            options.insert(found[2].str());
    }
    return options;
}

TEST(Completion, OffersExactlyTheOptionsOfEachModesHelp)
{
    for (const char* mode : {"estimate", "batch", "sweep", "study"}) {
        std::set<std::string> listed = help_options(mode);
        ASSERT_FALSE(listed.empty()) << mode;
        EXPECT_EQ(offered(std::string("kelmovix ") + mode + " --"), listed) << mode;
    }
}

} // namespace
