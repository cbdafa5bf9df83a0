#include "cli/cli.h"

#include "cli/batch.h"
#include "cli/report.h"
#include "cli/structure_case.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

const char version_text[] = "kelmovix 1.0";

const char examples[] = R"(Modes:
  kelmovix                 the calculation screen
  kelmovix --no-bell       the calculation screen with its bell silenced
  kelmovix estimate ...    one structure: a report, or JSON with --json
  kelmovix batch [FILE]    a CSV file of structures (- or none: standard input)

Examples:
  kelmovix estimate --field 1000@1km --freq 1.0 --height 0.25wl --distance 1km --efficiency 0.5
  kelmovix estimate --field 1000@1km --freq 1.0 --height 250ft \
      --station-at 40.0,-75.0 --site 40.005,-75.002 --efficiency 0.5 --json
  kelmovix batch structures.csv --output estimates.csv

Exit status: 0 done; 1 a batch row had an error; 2 a usage or input error.)";

struct estimate_options {
    std::string field, freq, height, distance, efficiency, direction, station, station_at, site;
    bool json = false;
};

struct batch_options {
    std::string input = "-";
    std::string output;
};

// "1000@1km" as the number 1000 and the unit "km"; the unit empty when there is no "@1".
typed_value split_field(const std::string& text)
{
    typed_value value{text, "", "--field", text};
    std::size_t at = text.find('@');
    if (at == std::string::npos)
        return value;
    value.number = text.substr(0, at);
    std::string unit = text.substr(at + 1);
    value.unit = unit.size() > 1 && unit[0] == '1' ? unit.substr(1) : "@" + unit;
    for (char& c : value.unit)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return value;
}

// "0.25wl" as the number and its unit: the unit is the letters at the end.
typed_value split_unit(const std::string& name, const std::string& text)
{
    std::size_t letters = text.size();
    while (letters > 0 && std::isalpha(static_cast<unsigned char>(text[letters - 1])))
        --letters;
    std::string unit = text.substr(letters);
    for (char& c : unit)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return {text.substr(0, letters), unit, name, text};
}

typed_value plain(const std::string& name, const std::string& text)
{
    return {text, "", name, text};
}

// "40.0,-75.0" as a latitude and a longitude, both named by the option and its whole text.
void split_position(const std::string& name, const std::string& text, typed_value& lat, typed_value& lon)
{
    std::size_t comma = text.find(',');
    lat = {text.substr(0, comma), "", name, text};
    lon = {comma == std::string::npos ? "" : text.substr(comma + 1), "", name, text};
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
    typed.height = split_unit("--height", o.height);
    if (!o.distance.empty())
        typed.distance = split_unit("--distance", o.distance);
    typed.efficiency = plain("--efficiency", o.efficiency);
    typed.direction = plain("--direction", o.direction);
    if (!o.station_at.empty())
        split_position("--station-at", o.station_at, typed.station_lat, typed.station_lon);
    if (!o.site.empty())
        split_position("--site", o.site, typed.lat, typed.lon);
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
    structure_result result = assess_structure(typed_options(options));
    bool can_report = result.re_rad_1km || result.fcc_nd || result.fcc_da;
    if (can_report)
        std::fputs((options.json ? estimate_json(result) : estimate_report(result)).c_str(), stdout);
    for (const std::string& error : result.errors)
        std::fprintf(stderr, "kelmovix: %s\n", error.c_str());
    return result.errors.empty() ? 0 : 2;
}

int run_batch_mode(const batch_options& options)
{
    bool from_stdin = options.input == "-";
    std::FILE* in = from_stdin ? stdin : std::fopen(options.input.c_str(), "rb");
    if (!in)
        return usage_error("cannot read " + options.input + ": " + std::strerror(errno));
    std::FILE* out = options.output.empty() ? stdout : std::fopen(options.output.c_str(), "wb");
    if (!out) {
        if (!from_stdin)
            std::fclose(in);
        return usage_error("cannot write " + options.output + ": " + std::strerror(errno));
    }
    int status = run_batch(in, from_stdin ? "standard input" : options.input, out, isatty(STDERR_FILENO) == 1);
    if (!from_stdin)
        std::fclose(in);
    if (out != stdout && std::fclose(out) != 0 && status != 2) {
        std::fprintf(stderr, "kelmovix: cannot write %s: %s\n", options.output.c_str(), std::strerror(errno));
        status = 2;
    }
    return status;
}

void add_estimate_options(CLI::App& estimate, estimate_options& o)
{
    estimate.add_option("--field", o.field, "effective field toward the structure: VALUE@1km or VALUE@1mi (mV/m)")
        ->required();
    estimate.add_option("--freq", o.freq, "frequency in MHz, 0.54 to 1.7")->required();
    estimate.add_option("--height", o.height, "structure height with wl, ft, m or deg")->required();
    estimate.add_option("--distance", o.distance, "distance to the structure with mi, ft, km or m");
    estimate.add_option("--efficiency", o.efficiency, "efficiency of the structure as a radiator, 0.1 to 0.9999")
        ->required();
    estimate.add_option("--direction", o.direction, "azimuth from the station to the structure, degrees true");
    estimate.add_option("--station", o.station, "nd (non-directional) or da (directional); both without it")
        ->check(CLI::IsMember({"nd", "da"}));
    estimate.add_option("--station-at", o.station_at, "station position LAT,LON in decimal degrees");
    estimate.add_option("--site", o.site, "structure position LAT,LON, in place of --distance and --direction");
    estimate.add_flag("--json", o.json, "print one JSON object");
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
    return {true, no_bell, 0};
}
