#include "cli/batch_mode.h"

#include "cli/batch.h"
#include "cli/mom_flags.h"
#include "cli/study_station.h"
#include "cli/usage.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace {

struct batch_options {
    std::string input = "-";
    std::string output;
    map_paths maps;
    mom_flags mom;
    bool study = false, detune = false;
    study_station_flags station;
};

batch_options options;

// Opening the output for writing would empty the input before a row of it is read.
bool is_same_file(const std::string& input, const std::string& output)
{
    std::error_code ec;
    return std::filesystem::equivalent(input, output, ec);
}

} // namespace

void batch_mode_add_options(CLI::App& mode)
{
    options = {};
    batch_options& o = options;
    mode.add_option("FILE", o.input, "CSV input; - or none for standard input")->type_name("FILE");
    mode.add_option("--output", o.output, "CSV output file; standard output without it")->type_name("FILE");
    mode.add_option("--geojson", o.maps.geojson, "also draw the rows with coordinates as a GeoJSON map")
        ->type_name("FILE");
    mode.add_option("--kml", o.maps.kml, "also draw the rows with coordinates as a KML map")
        ->type_name("FILE");
    mom_flags_add(mode, o.mom);
    mom_flags_add_am_wire(mode, o.mom, mode.get_option("--mom"), "for the am_tower column");
    CLI::Option* study = mode.add_flag(
        "--study", o.study, "study each row's structure with the array of --towers (or --am-tower)");
    study_station_flags_add(mode, o.station, false);
    for (const char* option : {"--towers", "--am-tower", "--power", "--rms", "--augment", "--step"})
        mode.get_option(option)->needs(study);
    mode.add_flag("--detune", o.detune, "with --study, detune the structures that cause an excess")
        ->needs(study);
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
    if (!from_stdin && !o.output.empty() && is_same_file(o.input, o.output))
        return usage_error("--output " + o.output + " is the input file: give another name");
    std::FILE* in = from_stdin ? stdin : std::fopen(o.input.c_str(), "rb");
    if (!in)
        return usage_error("cannot read " + o.input + ": " + std::strerror(errno));
    std::FILE* out = o.output.empty() ? stdout : std::fopen(o.output.c_str(), "wb");
    if (!out) {
        if (!from_stdin)
            std::fclose(in);
        return usage_error("cannot write " + o.output + ": " + std::strerror(errno));
    }
    int status = run_batch(in, from_stdin ? "standard input" : o.input, out, isatty(STDERR_FILENO) == 1,
        o.mom.on ? &settings : nullptr, o.maps.geojson.empty() && o.maps.kml.empty() ? nullptr : &o.maps,
        study ? &*study : nullptr);
    if (!from_stdin)
        std::fclose(in);
    if (out != stdout && std::fclose(out) != 0 && status != 2) {
        std::fprintf(stderr, "kelmovix: cannot write %s: %s\n", o.output.c_str(), std::strerror(errno));
        status = 2;
    }
    return status;
}
