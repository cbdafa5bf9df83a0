/*
 * Runs a batch from parsed options to exit status. batch_mode_add_options resets one file-wide
 * options object and binds the parser to its fields; batch_mode_run reads that object once parsing
 * has filled it, so the calls must come in that order. The run settles file names and settings
 * first, then opens input and output, hands both to run_batch, and finishes the output unless the
 * batch failed for a reason other than the output itself.
 */
#include "cli/batch_mode.h"
#include "cli/study_station_flags.h"

#include "batch/batch.h"
#include "cases/study_station.h"
#include "cli/mom_flags.h"
#include "cli/path_option.h"
#include "cli/usage.h"
#include "files/file_roles.h"
#include "files/output_target.h"
#include "formats/visible_text.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace {

struct batch_options {
    std::string input = "-";
    std::string output = "-";
    map_paths maps;
    bool spreadsheet_safe = false;
    mom_flags mom;
    bool study = false, detune = false;
    study_station_flags station;
};

// Has to outlive batch_mode_add_options: CLI11 keeps references to these fields and writes through
// them when it parses.
batch_options options;

// Every file the batch reads, and every one it writes, each named by its option.
std::string files_clash(const batch_options& o)
{
    // The input is positional, so it has no option name to give.
    std::vector<file_role> inputs = {{"", o.input}};
    if (o.study)
        for (const file_role& table :
            {file_role{"--towers", o.station.towers}, {"--augment", o.station.augment}})
            if (!table.name.empty())
                inputs.push_back(table);
    std::vector<file_role> outputs = {{"--output", o.output}};
    // A map not asked for has an empty path and is skipped: with --geojson map.geojson alone,
    // outputs holds --output and --geojson.
    for (const file_role& map : {file_role{"--geojson", o.maps.geojson}, {"--kml", o.maps.kml}})
        if (!map.name.empty())
            outputs.push_back(map);
    return file_roles_clash(inputs, outputs);
}

void batch_mode_add_options(CLI::App& mode)
{
    // Reset before binding, so that values of an earlier call don't carry over.
    options = {};
    batch_options& o = options;
    mode.add_option("FILE", o.input, "CSV input; - or none for standard input")
        ->type_name("FILE")
        ->check(path_value(dash_means::standard_stream));
    mode.add_option("--output", o.output, "CSV output file; - or none for standard output")
        ->type_name("FILE")
        ->check(path_value(dash_means::standard_stream));
    mode.add_option("--geojson", o.maps.geojson, "also draw the rows with coordinates as a GeoJSON map")
        ->type_name("FILE")
        ->check(path_value(dash_means::nothing));
    mode.add_option("--kml", o.maps.kml, "also draw the rows with coordinates as a KML map")
        ->type_name("FILE")
        ->check(path_value(dash_means::nothing));
    mode.add_flag("--spreadsheet-safe", o.spreadsheet_safe,
        "begin each cell a spreadsheet would run as a formula (=, +, -, @, tab, CR) with an apostrophe");
    mom_flags_add(mode, o.mom);
    // get_option throws for a name not yet added, so mom_flags_add has to come first.
    mom_flags_add_am_wire(mode, o.mom, mode.get_option("--mom"), "for the am_tower column");
    CLI::Option* study = mode.add_flag(
        "--study", o.study, "study each row's structure with the array of --towers (or --am-tower)");
    study_station_flags_add(mode, o.station, false);
    // These exist only once study_station_flags_add has run; needs makes the parser refuse any of
    // them given without --study.
    for (const char* option : {"--towers", "--am-tower", "--power", "--rms", "--augment", "--step"})
        mode.get_option(option)->needs(study);
    mode.add_flag("--detune", o.detune, "with --study, detune the structures that cause an excess")
        ->needs(study);
    refuse_empty_values(mode);
}

int batch_mode_run()
{
    const batch_options& o = options;
    mom_settings settings;
    // Before --keep-deck makes its directory: nothing is written until every name is known good.
    std::string problem = files_clash(o);
    // Skipped after a clash, so the clash is the problem reported. Only with --mom are the flags
    // read into settings.
    if (problem.empty())
        problem = o.mom.on ? mom_flags_read(o.mom, settings) : mom_flags_am_problem(o.mom);
    if (!problem.empty())
        return usage_error(problem);
    std::optional<batch_study> study;
    if (o.study) {
        study.emplace();
        std::vector<std::string> errors;
        if (!study_station_read(o.station, settings, study->station, errors)) {
            // Prints all errors but the last, which input_error reports along with the exit
            // status: of three, two are printed here. A false return must therefore come with at
            // least one error.
            for (size_t i = 0; i + 1 < errors.size(); i++)
                std::fprintf(stderr, "kelmovix: %s\n", errors[i].c_str());
            return input_error(errors.back());
        }
        study->detune = o.detune;
        study->skirt = settings.skirt;
        study->lattice = settings.lattice;
    }
    bool from_stdin = o.input == "-";
    std::string in_name = from_stdin ? "standard input" : visible_text(o.input, message_limit);
    // Opened ahead of the output, so an unreadable input returns before the output target is
    // touched.
    std::FILE* in = from_stdin ? stdin : std::fopen(o.input.c_str(), "rb");
    if (!in)
        return input_error("cannot read " + in_name + ": " + std::strerror(errno));
    output_target out;
    std::string failure = out.open(o.output);
    if (!failure.empty()) {
        // Only a file opened here is closed here; standard input is left open.
        if (!from_stdin)
            std::fclose(in);
        return input_error(failure);
    }
    // Progress is asked for only when standard error is a terminal, which keeps it out of
    // redirected logs.
    batch_output how{.progress = isatty(STDERR_FILENO) == 1, .spreadsheet_safe = o.spreadsheet_safe};
    // A null pointer stands for a part not asked for. The others point at locals and at options,
    // which stay valid throughout the call.
    int status = run_batch(in, in_name, out, how, o.mom.on ? &settings : nullptr,
        o.maps.geojson.empty() && o.maps.kml.empty() ? nullptr : &o.maps, study ? &*study : nullptr);
    if (!from_stdin)
        std::fclose(in);
    // A batch that failed leaves the old file; so does one whose output could not be written.
    if (status == 2 && !out.failed())
        return status;
    // Status 2 arrives here only if the output failed. A failure to finish turns even a status of
    // 0 into 2.
    failure = out.finish();
    if (!failure.empty()) {
        std::fprintf(stderr, "kelmovix: %s\n", failure.c_str());
        return 2;
    }
    return status;
}

const char footer[] = R"(Examples:
  kelmovix batch structures.csv --output estimates.csv
  kelmovix batch structures.csv --geojson map.geojson --kml map.kml >out.csv
  kelmovix batch structures.csv --mom --radius 0.05 --output cross-checked.csv

Columns: location, field, field_at, freq_mhz (or freq_khz), height, height_unit,
efficiency, and distance, distance_unit or station_lat, station_lon, lat, lon;
optional direction, station (nd or da), station_name and am_tower. man kelmovix
lists the output's.)";

} // namespace

// Leaves runs_alone unset, so parse_and_run sets up its interrupt guard before the batch starts.
cli_mode batch_mode()
{
    return {.name = "batch",
        .help = "estimate and screen every structure of a CSV file",
        .footer = footer,
        .add_options = batch_mode_add_options,
        .run = batch_mode_run};
}
