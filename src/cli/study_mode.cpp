/*
 * Runs a study from typed options to printed report and written files. study_mode hands out one
 * callback that binds the options to a file-wide object and one that reads it after the parse. The
 * run first checks names and combinations, then gathers station, elevations and structures into
 * one study_run, models it, detunes on request, prints, and writes the files last. The checks
 * return a message, empty when all is well, while the readers collect causes in a shared vector.
 * Past those first checks, status 2 means refused input or an output that cannot be written, 1 a
 * failed model or plot.
 */
#include "cli/study_mode.h"
#include "cli/study_station_flags.h"

#include "cases/study_station.h"
#include "cases/study_structures.h"
#include "cli/invocation.h"
#include "cli/mom_flags.h"
#include "cli/path_option.h"
#include "cli/station_flags.h"
#include "cli/usage.h"
#include "files/file_roles.h"
#include "files/output_target.h"
#include "formats/blanks.h"
#include "formats/number_text.h"
#include "formats/visible_text.h"
#include "mom/study_skirt_top.h"
#include "plots/chart_gnuplot.h"
#include "plots/plot.h"
#include "reports/study_charts.h"
#include "reports/study_exhibit.h"
#include "reports/study_output.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Passed to each plot_draw call separately, so the two plots do not share one allowance.
constexpr double plot_time_limit_s = 30.0;

// An empty string means the option was not given, and the checks below rest on that. plot_scale is
// the exception: it starts as "db", so it has a value without the option.
struct study_options {
    study_station_flags station;
    std::string station_name;
    std::string structures, height, distance, direction, station_at, site, base;
    bool json = false, detune = false;
    std::string csv, plot, excess_plot, exhibit, plot_scale = "db", elevation;
    mom_flags mom;
};

// At file scope because the parser and study_mode_run are reached through separate callbacks:
// CLI11 writes into these members by reference, and the run reads them afterwards.
study_options options;

// The structures from the file or from the estimate's options.
std::vector<array_structure> study_structures(
    const study_options& o, const mom_settings& settings, std::vector<std::string>& errors)
{
    if (!o.structures.empty()) {
        // Opened in binary so that the reader gets the bytes as they stand, line ends included.
        std::FILE* file = std::fopen(o.structures.c_str(), "rb");
        if (!file) {
            errors.push_back("cannot read " + o.structures + ": " + std::strerror(errno));
            return {};
        }
        std::vector<array_structure> s =
            study_read_structures(file, o.structures, o.station.freq, settings.radius_m, errors);
        std::fclose(file);
        return s;
    }
    typed_structure typed;
    // Converted without a test for empty: place_problem has already refused a run with neither
    // --structures nor --height.
    typed.height = typed_with_unit("--height", o.height);
    // Filled also when --direction was left out, as it may be when --station-at and --site fix the
    // place; the value is then empty.
    typed.direction = {o.direction, "", "--direction", o.direction};
    if (!o.distance.empty())
        typed.distance = typed_with_unit("--distance", o.distance);
    if (!o.station_at.empty())
        split_position("--station-at", o.station_at, typed.station_lat, typed.station_lon);
    if (!o.site.empty())
        split_position("--site", o.site, typed.lat, typed.lon);
    // the wire's radius, from --radius or --face-width, and the skirt are the settings' already
    typed_wire wire{{o.base, "", "--base", o.base}, {}, {}, {}, {}, settings.skirt, settings.lattice};
    std::optional<array_structure> s =
        study_structure_of(typed, wire, o.station.freq, "structure", settings.radius_m, errors);
    // No structure becomes an empty vector. The caller tells failure by `errors`, not by the
    // count.
    return s ? std::vector<array_structure>{*s} : std::vector<array_structure>{};
}

// Returns the first conflict found, or an empty string. The file's cases come first and end with a
// return of their own, so every test after them may take it that --structures is absent and a
// single structure is being described.
std::string place_problem(const study_options& o)
{
    // True with either option alone, so that a lone --site already conflicts with --structures or
    // --distance.
    bool has_position = !o.station_at.empty() || !o.site.empty();
    if (!o.structures.empty() && (!o.height.empty() || !o.distance.empty() || has_position))
        return "give --structures or one structure's --height and place, not both";
    if (!o.structures.empty() && !o.mom.skirt_wires.empty())
        return "--skirt-wires " + visible_text(o.mom.skirt_wires) +
            " is one structure's skirt: with --structures give each row's in its skirt_ columns";
    if (!o.structures.empty())
        return "";
    if (o.height.empty())
        return "give --structures, or one structure's --height and place";
    if (!o.distance.empty() && has_position)
        return "give --distance or --station-at and --site, not both";
    // With --height 75m and --site 40,-75 alone, has_position is true but station_at is empty, so
    // the run is refused here: a position needs both points.
    if (o.distance.empty() && (o.station_at.empty() || o.site.empty()))
        return "give --distance and --direction, or both --station-at and --site";
    // is_position accepts an empty text, so a structure placed by --distance passes both of these
    // tests.
    if (!is_position(o.station_at))
        return "--station-at " + o.station_at + " is not LAT,LON";
    if (!is_position(o.site))
        return "--site " + o.site + " is not LAT,LON";
    return "";
}

// Every file the study reads, and every one it writes (the report to standard output first).
std::string files_clash(const study_options& o)
{
    std::vector<file_role> inputs, outputs = {{"", "-"}};
    // Options left out are skipped; two of them would otherwise enter the comparison under the
    // same empty name.
    for (const file_role& table : {file_role{"--towers", o.station.towers}, {"--augment", o.station.augment},
             {"--structures", o.structures}})
        if (!table.name.empty())
            inputs.push_back(table);
    for (const file_role& output : {file_role{"--csv", o.csv}, {"--plot", o.plot},
             {"--excess-plot", o.excess_plot}, {"--exhibit", o.exhibit}})
        if (!output.name.empty())
            outputs.push_back(output);
    return file_roles_clash(inputs, outputs);
}

// Draws `job` into `out`, or says why it could not.
std::string drawn(const gnuplot_job& job, output_target& out)
{
    return plot_draw(job.script, job.data, out, plot_time_limit_s);
}

// The plots' formats and scale and the exhibit's name, checked before the model runs.
std::string output_problem(const study_options& o)
{
    // This test lets study_write_files take everything other than "linear" as db.
    if (o.plot_scale != "db" && o.plot_scale != "linear")
        return "--plot-scale " + visible_text(o.plot_scale) + " is not a scale: give db or linear";
    // The format is looked up even for a plot that was not asked for; the test of path.empty()
    // then drops that result. study_write_files relies on this check when it dereferences
    // plot_format_of.
    for (const auto& [option, path] :
        {std::pair{"--plot", o.plot}, std::pair{"--excess-plot", o.excess_plot}})
        if (std::string problem = plot_format_problem(std::string(option) + " " + visible_text(path), path);
            !path.empty() && !problem.empty())
            return problem;
    if (!o.exhibit.empty() && !exhibit_name_is_html(o.exhibit))
        return "--exhibit " + visible_text(o.exhibit) + " names no HTML file: give FILE.html";
    return "";
}

// The input files as they were read, for the exhibit's last section.
std::vector<exhibit_input> exhibit_inputs(const study_options& o)
{
    std::vector<exhibit_input> inputs;
    // visible_text shapes only the name that is shown; the path itself goes to exhibit_file_text
    // unchanged.
    for (const std::string& path : {o.station.towers, o.structures, o.station.augment})
        if (!path.empty())
            inputs.push_back({visible_text(path), exhibit_file_text(path)});
    return inputs;
}

// The CSV, the exhibit and the plots, each written whole and put in place only once all are: a
// run that fails leaves every one as it was. A file that cannot be written is status 2, a plot
// gnuplot could not draw 1.
int study_write_files(const study_options& o, const study_run& run)
{
    // All four live until the function returns. Each is opened and filled in turn but finished
    // only in the last loop, so a later plot that fails returns before an earlier CSV has been
    // finished.
    output_target csv, exhibit, plot, excess_plot;
    auto refused = [](const std::string& error, const char* what, int status) {
        std::fprintf(stderr, "kelmovix: %s%s\n", what, error.c_str());
        return status;
    };
    // Opens and fills a target, returning an empty string on success. finish is called here only
    // after a failed write, to get the cause; after a good write the target stays open for the
    // last loop.
    auto written = [](output_target& out, const std::string& path, const std::string& text) {
        std::string error = out.open(path);
        if (error.empty() && !out.write(text))
            error = out.finish();
        return error;
    };
    if (!o.csv.empty())
        if (std::string error = written(csv, o.csv, study_csv(run)); !error.empty())
            return refused(error, "", 2);
    if (!o.exhibit.empty()) {
        std::string page = study_exhibit(run,
            {.program = invocation_program(),
                .command = invocation_text(),
                .inputs = exhibit_inputs(o),
                .station_position = visible_text(o.station_at),
                .structure_position = visible_text(o.site)});
        if (std::string error = written(exhibit, o.exhibit, page); !error.empty())
            return refused(error, "", 2);
    }
    plot_scale scale = o.plot_scale == "linear" ? plot_scale::linear : plot_scale::db;
    if (!o.plot.empty()) {
        // Opened before the drawing starts, so a path that cannot be opened ends with status 2 and
        // not as a drawing failure with 1.
        std::string error = plot.open(o.plot);
        if (!error.empty())
            return refused(error, "", 2);
        error = drawn(polar_chart_gnuplot(study_polar_chart(run, scale), *plot_format_of(o.plot)), plot);
        if (!error.empty())
            return refused(error, "cannot draw the plot: ", 1);
    }
    if (!o.excess_plot.empty()) {
        std::string error = excess_plot.open(o.excess_plot);
        if (!error.empty())
            return refused(error, "", 2);
        error = drawn(
            azimuth_chart_gnuplot(study_excess_chart(run), *plot_format_of(o.excess_plot)), excess_plot);
        if (!error.empty())
            return refused(error, "cannot draw the plot: ", 1);
    }
    // A target whose option was not given was never opened, and is passed over.
    for (output_target* out : {&csv, &exhibit, &plot, &excess_plot})
        if (out->is_open())
            if (std::string error = out->finish(); !error.empty())
                return refused(error, "", 2);
    return 0;
}

// Reports every cause, not just the first, so that one run shows all that was collected; the
// status is 2 whatever the list holds.
int input_errors(const std::vector<std::string>& errors)
{
    for (const std::string& e : errors)
        input_error(e);
    return 2;
}

void study_mode_add_options(CLI::App& mode)
{
    // Clears what an earlier call may have left. The assignment changes the contents and not the
    // object, so the references bound below stay valid.
    options = {};
    study_options& o = options;
    mode.add_option("--station-name", o.station_name,
            "the station's name or call sign, free text, in the report, the JSON, the CSV and the plot")
        ->type_name("NAME");
    // Has to come before the next call, which looks up --am-tower: CLI11's get_option throws for a
    // name that is not registered yet. The `true` adds --freq as well.
    study_station_flags_add(mode, o.station, true);
    mom_flags_add_am_wire(mode, o.mom, mode.get_option("--am-tower"), "");
    mode.add_option("--structures", o.structures, "CSV file of structures, the batch's column names")
        ->type_name("FILE")
        ->check(path_value(dash_means::nothing));
    // None of the options that place a structure is marked required or exclusive here: which
    // combinations hold depends on several at once, and place_problem decides that after the
    // parse.
    mode.add_option("--height", o.height, "one structure's height: a number with wl, ft, m or deg")
        ->type_name("HEIGHT");
    mode.add_option(
            "--distance", o.distance, "its distance from the array's reference point: mi, ft, km or m")
        ->type_name("DISTANCE");
    mode.add_option(
            "--direction", o.direction, "its direction from the array's reference point, degrees true")
        ->type_name("DEGREES");
    mode.add_option("--station-at", o.station_at, "the array's reference point in decimal degrees")
        ->type_name("LAT,LON");
    mode.add_option("--site", o.site, "the structure's position, in place of --distance and --direction")
        ->type_name("LAT,LON");
    mode.add_option("--base", o.base, "its base: grounded (the default), insulated, or a reactance in ohms")
        ->type_name("grounded|insulated|OHMS");
    mom_flags_add_wire(mode, o.mom, nullptr);
    // The lookups of --skirt-top and --skirt-reactance below must follow the calls that register
    // them, since get_option throws otherwise. description() then replaces the shared help text
    // with the study's own.
    mom_flags_add_skirt(mode, o.mom, nullptr);
    // the study finds a skirt's reactance only with --detune; its bond height, when left out, always
    mode.get_option("--skirt-top")
        ->description("the height of the skirt's bond to the structure, in m; without it, the one that "
                      "leaves the least residual in the plane wave");
    mode.get_option("--skirt-reactance")
        ->description("the skirt's reactance between ring and base in ohms; without it the ring is bonded to "
                      "the base, and --detune finds it");
    mode.add_option("--elevation", o.elevation,
            "elevations above the horizon to study, degrees, " + range_text(elevation_range) +
                "; 0 without it")
        ->type_name("DEG[,DEG...]");
    // Also admits --base-loss and --coil-q, which study_mode_run refuses without it.
    mode.add_flag("--detune", o.detune, "detune every structure that causes an excess, alone and together, and study again");
    mode.add_flag("--json", o.json, "print one JSON object, with the pattern at every azimuth");
    mode.add_option("--csv", o.csv, "write the pattern at every azimuth into FILE.csv")
        ->type_name("FILE")
        ->check(path_value(dash_means::nothing));
    mode.add_option("--plot", o.plot, "draw the patterns on a polar plot into FILE.svg, .png or .pdf")
        ->type_name("FILE")
        ->check(path_value(dash_means::nothing));
    mode.add_option(
            "--plot-scale", o.plot_scale, "the polar plot's radius: db (from the RMS, the default) or linear")
        ->type_name("db|linear");
    mode.add_option(
            "--excess-plot", o.excess_plot, "draw the excess against azimuth into FILE.svg, .png or .pdf")
        ->type_name("FILE")
        ->check(path_value(dash_means::nothing));
    mode.add_option("--exhibit", o.exhibit, "write the study as an exhibit, one HTML page with its plots")
        ->type_name("FILE")
        ->check(path_value(dash_means::nothing));
    // Empty strings stand for "not given" throughout, so --csv "" would otherwise pass as no --csv
    // at all.
    refuse_empty_values(mode);
}

// Returns the process status. The order matters: names and combinations are checked before any
// input table is read, all inputs are read before the model runs, and the report is printed before
// the other outputs are opened.
int study_mode_run()
{
    const study_options& o = options;
    mom_settings settings;
    // Before --keep-deck makes its directory: nothing is written until every name is known good.
    std::string problem = files_clash(o);
    // Each check runs only while `problem` is empty, so the first message wins. This one also
    // fills `settings`, which the station and structure readers need later.
    if (problem.empty())
        problem = mom_flags_read(o.mom, settings);
    // the structures stand as the rule's lossless model has them: only a detuning network has a loss
    if (problem.empty() && !o.detune && (!o.mom.base_loss.empty() || !o.mom.coil_q.empty()))
        problem = std::string(o.mom.base_loss.empty() ? "--coil-q" : "--base-loss") +
            " is the detuning network's loss: give it with --detune";
    if (problem.empty())
        problem = place_problem(o);
    if (problem.empty())
        problem = output_problem(o);
    if (!problem.empty())
        return usage_error(problem);

    // Value-initialized, so run.detune stays false and the detuning results stay empty unless
    // --detune fills them.
    study_run run{};
    run.station_name = visible_text(without_blanks_around(o.station_name));
    std::vector<std::string> errors;
    if (!study_station_read(o.station, settings, run.in, errors))
        return input_errors(errors);
    if (!o.elevation.empty() && !study_elevations_read(o.elevation, run.in, errors))
        return input_errors(errors);
    // Not returned on at once: the size check below may add its own cause, and both are then
    // reported together.
    run.in.structures = study_structures(o, settings, errors);
    // Only a file can bring more than one structure, as the single-structure path returns one at
    // most; the message can therefore name o.structures.
    if (run.in.structures.size() > array_max_structures)
        errors.push_back(o.structures + " has " + std::to_string(run.in.structures.size()) +
            " structures; a study models at most " + std::to_string(array_max_structures) +
            " together: split the file, or study them one at a time with batch --study");
    if (!errors.empty())
        return input_errors(errors);
    // any_of adds the note once, however many structures have a skirt.
    if (std::any_of(run.in.structures.begin(), run.in.structures.end(),
            [](const array_structure& s) { return s.skirt.has_value(); }))
        run.in.notes.push_back("A skirted structure is its tower, the skirt's wires bonded to it, the ring and "
                               "a lead from the ring to the grounded base, its network in the lead; the run "
                               "takes NEC-2's thin-wire kernel throughout, as the extended one does not hold "
                               "at the skirt's junctions.");

    // Runs before array_study_run, which takes the same run.in. Of the result only the error is
    // used here, with its flag choosing between status 2 for the input and 1 for the model.
    skirt_tops_found tops = study_find_skirt_tops(run.in);
    if (!tops.error.empty()) {
        std::fprintf(stderr, "kelmovix: moment method: %s\n", tops.error.c_str());
        return tops.input_error ? 2 : 1;
    }
    run.study = array_study_run(run.in);
    std::string failed = array_study_error(run.study);
    // Detuning starts from a study that succeeded, and the joint step takes the result of the
    // separate one, so each runs only if the step before it left no error.
    if (failed.empty() && o.detune) {
        run.detune = true;
        run.detuned = study_detune(run.in, run.study);
        failed = run.detuned.error;
        if (failed.empty()) {
            run.joint = study_detune_jointly(run.in, run.study, run.detuned);
            failed = run.joint.error;
        }
    }
    if (!failed.empty()) {
        // what the standard pattern refuses (an augmentation below it) is the inputs', not the model's
        bool rule = !run.study.alone.standard.error.empty();
        std::fprintf(stderr, "kelmovix: %s%s\n", rule ? "" : "moment method: ", failed.c_str());
        // The status is asked of run.study even when the message came from one of the detuning
        // steps.
        return array_study_input_error(run.study) ? 2 : 1;
    }
    // the report comes first, also where the CSV goes to standard output's device
    if (!write_standard_output(o.json ? study_json(run) : study_text(run)))
        return 2;
    // A failure from here on leaves the report already printed; only the status and the message on
    // standard error tell of it.
    return study_write_files(o, run);
}

// A raw string, so the backslashes at the line ends are printed for the shell and do not join
// lines in C++. A closing parenthesis directly followed by a double quote would end the text
// early.
const char footer[] = R"(Examples:
  kelmovix study --towers study-towers.csv --freq 1.0 --power 5 --rms 700 \
      --structures study-structures.csv --detune --csv pattern.csv \
      --plot pattern.svg
  kelmovix study --towers study-towers.csv --freq 1.0 --power 5 --rms 700 \
      --structures study-structures.csv --detune --exhibit study.html \
      --excess-plot excess.pdf
  kelmovix study --towers study-towers.csv --freq 1.0 --power 5 --rms 700 \
      --height 75m --distance 0.4km --direction 20 --radius 0.3 --json
  kelmovix study --station-name WXYZ --am-tower 90deg --freq 1010kHz --power 1 \
      --height 0.25wl --distance 0.3km --direction 45

Towers: tower, field_ratio, phase_deg, spacing_deg, orientation_deg, ref
(origin or previous), height_deg; optional radius_m, or face_width_m and faces.
Structures: the batch's columns height, height_unit, distance, distance_unit,
direction (or the four coordinates), optional location, base, radius_m.)";

} // namespace

cli_mode study_mode()
{
    // Designated initializers must keep the order in which cli_mode declares its members. Nothing
    // is bound yet: that waits until add_options is called.
    return {.name = "study",
        .help = "a directional array (or one tower) modelled with the structures near it",
        .footer = footer,
        .add_options = study_mode_add_options,
        .run = study_mode_run};
}
