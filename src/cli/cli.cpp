#include "cli/cli.h"

#include "cli/batch_mode.h"
#include "cli/estimate_mode.h"
#include "cli/mode.h"
#include "cli/station_flags.h"
#include "cli/sweep_mode.h"
#include "cli/usage.h"
#include "process/interrupts.h"

#include <CLI/CLI.hpp>
#include <vector>

namespace {

const char version_text[] = "kelmovix 1.0";

const char examples[] = R"(Modes:
  kelmovix                 the calculation screen
  kelmovix --no-bell       the calculation screen with its bell silenced
  kelmovix estimate ...    one structure: a report, or JSON with --json
  kelmovix batch [FILE]    a CSV file of structures (- or none: standard input)
  kelmovix sweep ...       textbook and moment-method fields over every height, as CSV

Examples:
  kelmovix estimate --field 1000@1km --freq 1.0 --height 0.25wl --distance 1km --efficiency 0.5
  kelmovix estimate --field 1000@1km --freq 1.0 --height 250ft \
      --station-at 40.0,-75.0 --site 40.005,-75.002 --efficiency 0.5 --json
  kelmovix estimate --field 1000@1km --freq 1.0 --height 0.25wl --distance 0.3km \
      --efficiency 0.5 --mom --radius 0.3 --am-tower 90deg
  kelmovix batch structures.csv --output estimates.csv
  kelmovix batch structures.csv --mom --output cross-checked.csv
  kelmovix sweep --field 1000@1km --freq 1.0 --distance 1km --efficiency 0.5 \
      --radius 0.05 --plot sweep.svg >sweep.csv

The moment-method cross-check (--mom, sweep) runs nec2c on the structure as one
lossless wire over perfect ground; --am-tower (or an am_tower column in a batch)
models a single tower driven at its base. Directional arrays are out of scope.

Exit status: 0 done; 1 a batch row, a sweep height, the cross-check or the plot
had an error; 2 a usage or input error.)";

// In the order `kelmovix --help` lists them.
std::vector<cli_mode> cli_modes()
{
    return {
        {.name = "estimate",
            .help = "estimate and screen one structure",
            .add_options = estimate_mode_add_options,
            .run = estimate_mode_run},
        {.name = "batch",
            .help = "estimate and screen every structure of a CSV file",
            .add_options = batch_mode_add_options,
            .run = batch_mode_run},
        {.name = "sweep",
            .help = "the textbook and moment-method fields over heights " + range_text(ant_wl_range) +
                " wl, as CSV",
            .add_options = sweep_mode_add_options,
            .run = sweep_mode_run},
    };
}

} // namespace

cli_request cli_main(int argc, char** argv)
{
    // No arguments ask for the screen: it starts without building a parser it does not need.
    if (argc <= 1)
        return {true, false, 0};
    CLI::App app{"KELMOVIX: the worst-case re-radiation of a structure near an AM station", "kelmovix"};
    app.footer(examples);
    app.set_version_flag("--version", version_text);
    bool no_bell = false;
    app.add_flag("--no-bell", no_bell, "silence the bell of the calculation screen");
    app.require_subcommand(0, 1);

    std::vector<cli_mode> modes = cli_modes();
    std::vector<CLI::App*> subcommands;
    for (const cli_mode& mode : modes) {
        subcommands.push_back(app.add_subcommand(mode.name, mode.help));
        mode.add_options(*subcommands.back());
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0)
            return {false, false, app.exit(e)};
        return {false, false, usage_error(e.what())};
    }
    for (std::size_t i = 0; i < modes.size(); ++i)
        if (subcommands[i]->parsed()) {
            // Before the mode starts a thread: an interrupt ends its children and its files.
            process_interrupt_guard interrupts;
            return {false, false, modes[i].run()};
        }
    return {true, no_bell, 0};
}
