#include "cli/batch_mode.h"
#include "cli/study_station_flags.h"

#include "batch/batch.h"
#include "cases/study_station.h"
#include "cli/mom_flags.h"
#include "cli/path_option.h"
#include "cli/usage.h"
#include "files/output_target.h"
#include "formats/visible_text.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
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

batch_options options;

// Replacing the output would replace the input; the rows would be lost.
bool is_same_file(const std::string& input, const std::string& output)
{
    std::error_code ec;
    return std::filesystem::equivalent(input, output, ec);
}

// Standard input is the output file itself, a hard link to it, or a file a symlink leads to.
bool is_standard_input(const std::string& output)
{
    struct stat in, out;
    return fstat(STDIN_FILENO, &in) == 0 && S_ISREG(in.st_mode) && stat(output.c_str(), &out) == 0 &&
        in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

void batch_mode_add_options(CLI::App& mode)
{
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
    mom_flags_add_am_wire(mode, o.mom, mode.get_option("--mom"), "for the am_tower column");
    CLI::Option* study = mode.add_flag(
        "--study", o.study, "study each row's structure with the array of --towers (or --am-tower)");
    study_station_flags_add(mode, o.station, false);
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
    std::string problem = o.mom.on ? mom_flags_read(o.mom, settings) : "";
    if (!problem.empty())
        return usage_error(problem);
    std::optional<batch_study> study;
    if (o.study) {
        study.emplace();
        std::vector<std::string> errors;
        if (!study_station_read(o.station, settings, study->station, errors)) {
            for (size_t i = 0; i + 1 < errors.size(); i++)
                std::fprintf(stderr, "kelmovix: %s\n", errors[i].c_str());
            return usage_error(errors.back());
        }
        study->detune = o.detune;
    }
    bool from_stdin = o.input == "-";
    bool to_stdout = o.output == "-";
    std::string in_name = from_stdin ? "standard input" : visible_text(o.input, message_limit);
    if (!to_stdout && (from_stdin ? is_standard_input(o.output) : is_same_file(o.input, o.output)))
        return usage_error(
            "--output " + visible_text(o.output, message_limit) + " is the input file: give another name");
    std::FILE* in = from_stdin ? stdin : std::fopen(o.input.c_str(), "rb");
    if (!in)
        return usage_error("cannot read " + in_name + ": " + std::strerror(errno));
    output_target out;
    std::string failure = out.open(o.output);
    if (!failure.empty()) {
        if (!from_stdin)
            std::fclose(in);
        return usage_error(failure);
    }
    batch_output how{.progress = isatty(STDERR_FILENO) == 1, .spreadsheet_safe = o.spreadsheet_safe};
    int status = run_batch(in, in_name, out, how, o.mom.on ? &settings : nullptr,
        o.maps.geojson.empty() && o.maps.kml.empty() ? nullptr : &o.maps, study ? &*study : nullptr);
    if (!from_stdin)
        std::fclose(in);
    // A batch that failed leaves the old file; so does one whose output could not be written.
    if (status == 2 && !out.failed())
        return status;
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

Columns: location, field, field_at, freq_mhz, height, height_unit, efficiency,
and distance, distance_unit or station_lat, station_lon, lat, lon; optional
direction, station (nd or da) and am_tower. man kelmovix lists the output's.)";

} // namespace

cli_mode batch_mode()
{
    return {.name = "batch",
        .help = "estimate and screen every structure of a CSV file",
        .footer = footer,
        .add_options = batch_mode_add_options,
        .run = batch_mode_run};
}
