#include "cli/cli.h"

#include "cli/batch.h"
#include "cli/blanks.h"
#include "cli/number_text.h"
#include "cli/report.h"
#include "cli/structure_case.h"
#include "cli/sweep_mode.h"
#include "cli/typed_value.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <unistd.h>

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

// The options of the moment-method cross-check, as typed.
struct mom_flags {
    bool on = false;
    std::string radius, am_radius, keep_deck;
};

struct estimate_options {
    std::string field, freq, height, distance, efficiency, direction, station, station_at, site, am_tower;
    bool json = false;
    mom_flags mom;
};

struct batch_options {
    std::string input = "-";
    std::string output;
    mom_flags mom;
};

struct sweep_options {
    std::string field, freq, distance, efficiency, plot;
    mom_flags mom; // the cross-check always runs: only its wire options count
};

typed_value plain(const std::string& name, const std::string& text)
{
    return {text, "", name, text};
}

// "40.0,-75.0" as a latitude and a longitude, both named by the option and its whole text.
// Maps copy positions as "40.0, -75.0": the blanks around the numbers are dropped.
void split_position(const std::string& name, const std::string& text, typed_value& lat, typed_value& lon)
{
    std::size_t comma = text.find(',');
    lat = {without_blanks_around(text.substr(0, comma)), "", name, text};
    lon = {comma == std::string::npos ? "" : without_blanks_around(text.substr(comma + 1)), "", name, text};
}

bool is_position(const std::string& text)
{
    return text.empty() || text.find(',') != std::string::npos;
}

typed_structure typed_options(const estimate_options& o)
{
    typed_structure typed;
    typed.field = split_field(o.field);
    typed.freq = plain("--freq", o.freq);
    typed.height = typed_with_unit("--height", o.height);
    if (!o.distance.empty())
        typed.distance = typed_with_unit("--distance", o.distance);
    typed.efficiency = plain("--efficiency", o.efficiency);
    typed.direction = plain("--direction", o.direction);
    if (!o.station_at.empty())
        split_position("--station-at", o.station_at, typed.station_lat, typed.station_lon);
    if (!o.site.empty())
        split_position("--site", o.site, typed.lat, typed.lon);
    if (!o.am_tower.empty())
        typed.am_tower = typed_with_unit("--am-tower", o.am_tower);
    if (o.station == "nd")
        typed.station = station_kind::non_directional;
    else if (o.station == "da")
        typed.station = station_kind::directional;
    return typed;
}

int usage_error(const std::string& message)
{
    std::fprintf(stderr, "kelmovix: %s\nRun kelmovix --help for the modes and options.\n", message.c_str());
    return 2;
}

bool read_metres(const std::string& text, double* metres)
{
    return read_decimal(text, metres) && *metres > 0.0;
}

// The settings of the cross-check, or a usage message. The directory for kept decks is made
// when it is not there.
std::string read_mom_settings(const mom_flags& flags, mom_settings& settings)
{
    if (!flags.radius.empty() && !read_metres(flags.radius, &settings.radius_m))
        return "--radius " + flags.radius + " is not a positive number of metres";
    if (!flags.am_radius.empty() && !read_metres(flags.am_radius, &settings.am_radius_m))
        return "--am-radius " + flags.am_radius + " is not a positive number of metres";
    if (!flags.keep_deck.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(flags.keep_deck, ec);
        if (!std::filesystem::is_directory(flags.keep_deck))
            return "--keep-deck " + flags.keep_deck + " is not a directory" + (ec ? ": " + ec.message() : "");
        settings.keep_deck_dir = flags.keep_deck;
    }
    return "";
}

int run_estimate(const estimate_options& options)
{
    bool has_position = !options.station_at.empty() || !options.site.empty();
    if (!options.distance.empty() && has_position)
        return usage_error("give --distance or --station-at and --site, not both");
    if (options.distance.empty() && (options.station_at.empty() || options.site.empty()))
        return usage_error("give --distance, or both --station-at and --site");
    if (!is_position(options.station_at))
        return usage_error("--station-at " + options.station_at + " is not LAT,LON");
    if (!is_position(options.site))
        return usage_error("--site " + options.site + " is not LAT,LON");
    mom_settings settings;
    std::string problem = options.mom.on ? read_mom_settings(options.mom, settings) : "";
    if (!problem.empty())
        return usage_error(problem);
    structure_result result = assess_structure(typed_options(options));
    std::optional<structure_mom> mom;
    if (options.mom.on)
        mom = assess_mom(result, settings, "structure");
    const structure_mom* cross_check = mom ? &*mom : nullptr;
    bool can_report = result.re_rad_1km || result.fcc_nd || result.fcc_da;
    if (can_report)
        std::fputs((options.json ? estimate_json(result, cross_check, settings)
                                 : estimate_report(result, cross_check, settings))
                       .c_str(),
            stdout);
    for (const std::string& error : result.errors)
        std::fprintf(stderr, "kelmovix: %s\n", error.c_str());
    std::string mom_error = mom ? mom_errors(*mom) : "";
    if (!mom_error.empty())
        std::fprintf(stderr, "kelmovix: moment method: %s\n", mom_error.c_str());
    if (!result.errors.empty())
        return 2;
    return mom_error.empty() ? 0 : 1;
}

// Opening the output for writing would empty the input before a row of it is read.
bool is_same_file(const std::string& input, const std::string& output)
{
    std::error_code ec;
    return std::filesystem::equivalent(input, output, ec);
}

int run_batch_mode(const batch_options& options)
{
    mom_settings settings;
    std::string problem = options.mom.on ? read_mom_settings(options.mom, settings) : "";
    if (!problem.empty())
        return usage_error(problem);
    bool from_stdin = options.input == "-";
    if (!from_stdin && !options.output.empty() && is_same_file(options.input, options.output))
        return usage_error("--output " + options.output + " is the input file: give another name");
    std::FILE* in = from_stdin ? stdin : std::fopen(options.input.c_str(), "rb");
    if (!in)
        return usage_error("cannot read " + options.input + ": " + std::strerror(errno));
    std::FILE* out = options.output.empty() ? stdout : std::fopen(options.output.c_str(), "wb");
    if (!out) {
        if (!from_stdin)
            std::fclose(in);
        return usage_error("cannot write " + options.output + ": " + std::strerror(errno));
    }
    int status = run_batch(in, from_stdin ? "standard input" : options.input, out, isatty(STDERR_FILENO) == 1,
        options.mom.on ? &settings : nullptr);
    if (!from_stdin)
        std::fclose(in);
    if (out != stdout && std::fclose(out) != 0 && status != 2) {
        std::fprintf(stderr, "kelmovix: cannot write %s: %s\n", options.output.c_str(), std::strerror(errno));
        status = 2;
    }
    return status;
}

int run_sweep_mode(const sweep_options& options)
{
    mom_settings settings;
    std::string problem = read_mom_settings(options.mom, settings);
    if (!problem.empty())
        return usage_error(problem);
    typed_structure typed;
    typed.field = split_field(options.field);
    typed.freq = plain("--freq", options.freq);
    typed.distance = typed_with_unit("--distance", options.distance);
    typed.efficiency = plain("--efficiency", options.efficiency);
    return run_sweep(typed, settings, options.plot);
}

// --radius and --keep-deck, which the cross-check of every mode takes.
void add_wire_options(CLI::App& mode, mom_flags& o, CLI::Option* mom)
{
    CLI::Option* radius = mode.add_option(
        "--radius", o.radius, "the structure's radius in m for the moment method; 0.5 without it");
    CLI::Option* keep = mode.add_option(
        "--keep-deck", o.keep_deck, "keep the nec2c decks and outputs in DIR (made when it is not there)");
    if (mom) {
        radius->needs(mom);
        keep->needs(mom);
    }
}

// --mom and its options.
void add_mom_options(CLI::App& mode, mom_flags& o)
{
    CLI::Option* mom = mode.add_flag(
        "--mom", o.on, "add the moment-method cross-check (nec2c): grounded, insulated and tuned base");
    add_wire_options(mode, o, mom);
}

void add_estimate_options(CLI::App& estimate, estimate_options& o)
{
    estimate
        .add_option("--field", o.field, "effective field toward the structure: VALUE@1km or VALUE@1mi (mV/m)")
        ->required();
    estimate.add_option("--freq", o.freq, "frequency in MHz, 0.54 to 1.7")->required();
    estimate.add_option("--height", o.height, "structure height with wl, ft, m or deg")->required();
    estimate.add_option("--distance", o.distance, "distance to the structure with mi, ft, km or m");
    estimate
        .add_option("--efficiency", o.efficiency, "efficiency of the structure as a radiator, 0.1 to 0.9999")
        ->required();
    estimate.add_option(
        "--direction", o.direction, "azimuth from the station to the structure, degrees true");
    estimate.add_option("--station", o.station, "nd (non-directional) or da (directional); both without it")
        ->check(CLI::IsMember({"nd", "da"}));
    estimate.add_option("--station-at", o.station_at, "station position LAT,LON in decimal degrees");
    estimate.add_option(
        "--site", o.site, "structure position LAT,LON, in place of --distance and --direction");
    estimate.add_flag("--json", o.json, "print one JSON object");
    add_mom_options(estimate, o.mom);
    CLI::Option* tower = estimate
                             .add_option("--am-tower", o.am_tower,
                                 "the AM tower's height in deg, or with wl, ft or m: the MoM ripple")
                             ->needs("--mom");
    estimate.add_option("--am-radius", o.mom.am_radius, "the AM tower's radius in m; 0.5 without it")
        ->needs(tower);
}

void add_sweep_options(CLI::App& sweep, sweep_options& o)
{
    sweep
        .add_option("--field", o.field, "effective field toward the structure: VALUE@1km or VALUE@1mi (mV/m)")
        ->required();
    sweep.add_option("--freq", o.freq, "frequency in MHz, 0.54 to 1.7")->required();
    sweep.add_option("--distance", o.distance, "distance to the structure with mi, ft, km or m")->required();
    sweep
        .add_option("--efficiency", o.efficiency, "efficiency of the structure as a radiator, 0.1 to 0.9999")
        ->required();
    add_wire_options(sweep, o.mom, nullptr);
    sweep.add_option("--plot", o.plot, "also draw the four curves into FILE.svg with gnuplot");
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

    estimate_options estimate_values;
    CLI::App* estimate = app.add_subcommand("estimate", "estimate and screen one structure");
    add_estimate_options(*estimate, estimate_values);
    batch_options batch_values;
    CLI::App* batch = app.add_subcommand("batch", "estimate and screen every structure of a CSV file");
    batch->add_option("FILE", batch_values.input, "CSV input; - or none for standard input");
    batch->add_option("--output", batch_values.output, "CSV output file; standard output without it");
    add_mom_options(*batch, batch_values.mom);
    batch
        ->add_option("--am-radius", batch_values.mom.am_radius,
            "the AM tower's radius in m for the am_tower column; 0.5 without it")
        ->needs("--mom");
    sweep_options sweep_values;
    CLI::App* sweep = app.add_subcommand(
        "sweep", "the textbook and moment-method fields over heights 0.05 to 0.625 wl, as CSV");
    add_sweep_options(*sweep, sweep_values);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0)
            return {false, false, app.exit(e)};
        return {false, false, usage_error(e.what())};
    }
    if (estimate->parsed())
        return {false, false, run_estimate(estimate_values)};
    if (batch->parsed())
        return {false, false, run_batch_mode(batch_values)};
    if (sweep->parsed())
        return {false, false, run_sweep_mode(sweep_values)};
    return {true, no_bell, 0};
}
