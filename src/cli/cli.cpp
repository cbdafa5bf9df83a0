#include "cli/cli.h"

#include "cli/batch_mode.h"
#include "cli/estimate_mode.h"
#include "cli/help_format.h"
#include "cli/invocation.h"
#include "cli/mode.h"
#include "cli/near_mode.h"
#include "cli/study_mode.h"
#include "cli/suggest.h"
#include "cli/sweep_mode.h"
#include "cli/usage.h"
#include "files/atomic_file.h"
#include "files/output_target.h"
#include "files/standard_streams.h"
#include "formats/visible_text.h"
#include "process/interrupts.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>
#include <sstream>
#include <vector>

namespace {

const char version_text[] = "kelmovix " KELMOVIX_VERSION;

const char program_footer[] = R"(Without a mode, kelmovix starts its 80x25 calculation screen.

Examples:
  kelmovix estimate --field 1000@1km --freq 1.0 --height 0.25wl --distance 1km \
      --efficiency 0.5
  kelmovix batch structures.csv --output estimates.csv
  kelmovix sweep --field 1000@1km --freq 1.0 --distance 1km --efficiency 0.5 \
      --radius 0.05 --plot sweep.svg >sweep.csv
  kelmovix study --towers study-towers.csv --freq 1.0 --power 5 --rms 700 \
      --structures study-structures.csv --detune --plot pattern.svg
  kelmovix near --asr r_tower.zip --am lms/ --station KZZ1 --efficiency 0.5

kelmovix MODE --help gives its options and examples; man kelmovix gives all.
Exit status: 0 done; 1 a batch row, a sweep height, the cross-check, the study's
model or the plot had an error; 2 a usage or input error; 128 + the signal on
SIGINT, SIGTERM or SIGHUP; 141 when the reader of the output went away.)";

// In the order `kelmovix --help` lists them.
std::vector<cli_mode> cli_modes()
{
    return {estimate_mode(), batch_mode(), sweep_mode(), study_mode(), near_mode()};
}

// Every long option of `app` as typed, "--field".
std::vector<std::string> long_options(const CLI::App& app)
{
    std::vector<std::string> names;
    for (const CLI::Option* option : app.get_options())
        for (const std::string& name : option->get_lnames())
            names.push_back("--" + name);
    return names;
}

bool is_known(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string did_you_mean(const std::string& typed, const std::vector<std::string>& known)
{
    std::string nearest = nearest_known(typed, known);
    return nearest.empty() ? "" : "; did you mean " + nearest + "?";
}

// The first unknown mode or option, named with the nearest known one. CLI11 would first
// complain of a required option the typo left out, or name the typo's value before it.
std::string unknown_word(int argc, char** argv, const CLI::App& app, const std::vector<cli_mode>& modes)
{
    std::vector<std::string> mode_names;
    for (const cli_mode& mode : modes)
        mode_names.push_back(mode.name);
    const CLI::App* within = &app;
    std::vector<std::string> known = long_options(app);
    std::string mode_name = "kelmovix";
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (word == "--")
            break;
        if (word.rfind("--", 0) == 0) {
            std::string name = word.substr(0, word.find('='));
            if (!is_known(known, name))
                return "unknown option " + name + " for " + mode_name + did_you_mean(name, known);
            continue;
        }
        if (within != &app || word.empty() || word[0] == '-')
            continue;
        if (!is_known(mode_names, word))
            return "unknown mode " + word + did_you_mean(word, mode_names);
        within = app.get_subcommand(word);
        known = long_options(*within);
        mode_name = "kelmovix " + word;
    }
    return "";
}

// CLI11's messages begin in upper case; the program's own begin in lower case. A name in
// capitals, such as the batch's FILE, stays as it is.
std::string lower_first(std::string text)
{
    bool capitals = text.size() > 1 && text[1] >= 'A' && text[1] <= 'Z';
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && !capitals)
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

// --help or --version, written as every mode writes its output, so that a failure is told.
int print_help(CLI::App& app, const CLI::ParseError& e)
{
    std::ostringstream text;
    int status = app.exit(e, text);
    return write_standard_output(text.str()) ? status : 2;
}

// The mode the command line names, "" when its first word is none: the program's own options
// take no values, so the first word that is not an option is the mode. Only that mode's
// options are built, as building every mode's costs a command-line run a good part of its time.
std::string mode_asked(int argc, char** argv, const std::vector<cli_mode>& modes)
{
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (word == "--")
            return "";
        if (word.empty() || word[0] != '-') {
            for (const cli_mode& mode : modes)
                if (word == mode.name)
                    return word;
            return "";
        }
    }
    return "";
}

// The help or the version asked for alone (`--help`, `MODE --help`, `--version`), answered
// without the parser: it answers them by throwing, and in a binary linked whole the first
// throw costs some 3 ms of setting up the unwinder, several times the rest of the run.
std::optional<std::string> help_or_version_alone(
    int argc, char** argv, CLI::App& app, const std::string& asked)
{
    auto is_help = [](const std::string& word) { return word == "--help" || word == "-h"; };
    if (argc == 2 && std::string(argv[1]) == "--version")
        return std::string(version_text) + "\n";
    if (argc == 2 && is_help(argv[1]))
        return app.help();
    if (argc == 3 && !asked.empty() && asked == argv[1] && is_help(argv[2]))
        return app.get_subcommand(asked)->help(app.get_name());
    return std::nullopt;
}

// Parses the command line and runs the mode it names; the screen's request otherwise.
cli_request parse_and_run(int argc, char** argv)
{
    CLI::App app{
        "KELMOVIX: the textbook estimate of the re-radiation of a structure near an AM station", "kelmovix"};
    app.formatter(std::make_shared<help_formatter>());
    app.footer(program_footer);
    app.set_help_flag("-h,--help", "print this help and exit");
    app.set_version_flag("--version", version_text, "print the version and exit");
    bool no_bell = false;
    app.add_flag("--no-bell", no_bell, "silence the bell of the calculation screen");
    app.require_subcommand(0, 1);

    std::vector<cli_mode> modes = cli_modes();
    std::string asked = mode_asked(argc, argv, modes);
    std::vector<CLI::App*> subcommands;
    for (const cli_mode& mode : modes) {
        subcommands.push_back(app.add_subcommand(mode.name, mode.help));
        subcommands.back()->footer(mode.footer)->group("Modes");
        if (asked.empty() || asked == mode.name)
            mode.add_options(*subcommands.back());
    }
    std::string unknown = unknown_word(argc, argv, app, modes);
    if (!unknown.empty())
        return {false, false, usage_error(unknown)};
    if (std::optional<std::string> answer = help_or_version_alone(argc, argv, app, asked))
        return {false, false, write_standard_output(*answer) ? 0 : 2};
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0)
            return {false, false, print_help(app, e)};
        return {false, false, usage_error(lower_first(e.what()))};
    }
    for (std::size_t i = 0; i < modes.size(); ++i)
        if (subcommands[i]->parsed()) {
            // Before the mode starts a thread: an interrupt ends its children and its files.
            // A run that has neither ends as any program does, without starting the watcher.
            std::optional<process_interrupt_guard> interrupts;
            if (!modes[i].runs_alone || !modes[i].runs_alone()) {
                process_interrupt_also_call(atomic_file_remove_temporaries);
                interrupts.emplace();
            }
            return {false, false, modes[i].run()};
        }
    return {true, no_bell, 0};
}

} // namespace

cli_request cli_main(int argc, char** argv)
{
    // No arguments ask for the screen: it starts without building a parser it does not need.
    if (argc <= 1)
        return {true, false, 0};
    standard_streams_hold_closed();
    invocation_keep(argc, argv);
    cli_request request;
    try {
        request = parse_and_run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("kelmovix: out of memory\n", stderr);
        request = {false, false, 2};
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelmovix: %s\n", visible_text(e.what(), message_limit).c_str());
        request = {false, false, 2};
    }
    if (request.run_screen)
        return request;
    // Whatever else wrote to standard output: output that never arrived is a failure.
    std::string failure = standard_output_close();
    if (!failure.empty()) {
        std::fprintf(stderr, "kelmovix: %s\n", failure.c_str());
        request.status = 2;
    }
    return request;
}
