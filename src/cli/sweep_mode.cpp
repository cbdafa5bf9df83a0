/*
 * Checks one station's options, runs the moment method over the sweep's heights, and writes the
 * rows to standard output as CSV, with a plot when one is asked for. sweep_mode hands out two
 * callbacks that share the file-wide options: the first binds the flags to them, and the second
 * reads what parsing left there, so it must run last. Bad options, bad station values or a failed
 * CSV write end with status 2. A height without a result, or a plot that cannot be drawn, gives
 * status 1 after the CSV is already out.
 */
#include "cli/sweep_mode.h"

#include "cli/mom_flags.h"
#include "cli/path_option.h"
#include "cli/station_flags.h"
#include "cli/usage.h"
#include "files/file_roles.h"
#include "files/output_target.h"
#include "formats/number_text.h"
#include "formats/visible_text.h"
#include "reports/sweep_output.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace {

struct sweep_options {
    station_flags station;
    std::string plot;
    mom_flags mom; // the cross-check always runs: only its wire options count
};

// The parser stores into these fields through references taken when the flags are added, so the
// object must outlive that call; a local in sweep_mode_add_options would be gone by the time
// parsing starts.
sweep_options options;

// `typed` without its height, which the sweep sets itself.
int run_sweep(typed_structure typed, const mom_settings& settings, const std::string& plot_path)
{
    // The first height of the sweep stands in, so that the other values are checked as for
    // one structure.
    std::string first_height = shortest_text(sweep_first_wl) + "wl";
    typed.height = typed_with_unit("--height", first_height);
    structure_result result = assess_structure(typed);
    for (const std::string& error : result.errors)
        std::fprintf(stderr, "kelmovix: %s\n", error.c_str());
    // The results are dereferenced unchecked just below, which relies on an empty error list
    // meaning that each of them is set.
    if (!result.errors.empty())
        return 2;

    mom_options options = mom_options_for(settings, "sweep");
    re_rad_inputs in{*result.field_1km, *result.freq, sweep_first_wl, *result.dist_km, *result.effect};
    // a nec2c missing from PATH is named by the heights' own line below
    bool stopped_before = !nec_run_gate_stopped(*settings.gate).empty();
    std::vector<sweep_row> rows = mom_sweep(in, options);
    // The rows feed the CSV, the failure line and the plot, so their error texts are rewritten in
    // place before the first of these uses them.
    for (sweep_row& row : rows) {
        row.mom.error = visible_text(row.mom.error, message_limit);
        if (row.mom.skirt)
            row.mom.skirt->error = visible_text(row.mom.skirt->error, message_limit);
    }
    if (!write_standard_output(sweep_csv(rows)))
        return 2;

    int status = 0;
    // These pointers point into rows, which must not grow or shrink while they are in use.
    std::vector<const sweep_row*> failed;
    // The row's own error comes first. The skirt's error is asked only when the row has none and a
    // skirt is present; a row with neither error gives an empty text and counts as a success.
    auto error_of = [](const sweep_row& row) {
        return !row.mom.error.empty() || !row.mom.skirt ? row.mom.error : row.mom.skirt->error;
    };
    for (const sweep_row& row : rows)
        if (!error_of(row).empty())
            failed.push_back(&row);
    // One line stands for all failures: with 3 failed rows out of 40 it says "3 of 40 heights" and
    // quotes the height and error of the first one.
    if (!failed.empty()) {
        std::fprintf(stderr, "kelmovix: %zu of %zu heights have no moment-method result; at %.4f wl: %s\n",
            failed.size(), rows.size(), failed.front()->ant_wl, error_of(*failed.front()).c_str());
        status = 1;
    }
    // The gate is asked again after the sweep, and its reason is printed only if it was not
    // already stopped beforehand.
    std::string stopped = nec_run_gate_stopped(*settings.gate);
    if (!stopped_before && !stopped.empty())
        std::fprintf(stderr, "kelmovix: moment method: %s\n", stopped.c_str());
    if (!plot_path.empty()) {
        std::string error = sweep_plot(rows, {.station = in, .radius_m = options.radius_m}, plot_path);
        if (!error.empty()) {
            std::fprintf(
                stderr, "kelmovix: cannot draw the plot: %s\n", visible_text(error, message_limit).c_str());
            status = 1;
        }
    }
    return status;
}

// The reset comes before the flags are bound, so values from an earlier registration cannot remain
// as defaults.
void sweep_mode_add_options(CLI::App& mode)
{
    options = {};
    station_flags_add(mode, options.station, {.distance_required = true});
    mom_flags_add_wire(mode, options.mom, nullptr);
    mom_flags_add_skirt(mode, options.mom, nullptr);
    mode.add_option(
            "--plot", options.plot, "also draw the five curves with gnuplot into FILE.svg, .png or .pdf")
        ->type_name("FILE")
        ->check(path_value(dash_means::nothing));
    refuse_empty_values(mode);
}

int sweep_mode_run()
{
    // The format is judged even when no plot was asked for, and the verdict is then ignored
    // because the path is empty.
    if (std::string problem = plot_format_problem("--plot " + options.plot, options.plot);
        !options.plot.empty() && !problem.empty())
        return usage_error(problem);
    mom_settings settings;
    // Before --keep-deck makes its directory: nothing is written until every name is known good.
    std::string problem;
    if (!options.plot.empty())
        problem = file_roles_clash({}, {{"", "-"}, {"--plot", options.plot}});
    if (problem.empty())
        problem = mom_flags_read(options.mom, settings);
    if (!problem.empty())
        return usage_error(problem);
    return run_sweep(station_flags_typed(options.station), settings, options.plot);
}

const char footer[] = R"(Examples:
  kelmovix sweep --field 1000@1km --freq 1.0 --distance 1km --efficiency 0.5 \
      --radius 0.05 >sweep.csv
  kelmovix sweep --field 1000@1km --freq 1.0 --distance 1km --efficiency 0.5 \
      --radius 0.05 --plot sweep.png >sweep.csv)";

} // namespace

cli_mode sweep_mode()
{
    return {.name = "sweep",
        .help =
            "the textbook and moment-method fields over heights " + range_text(ant_wl_range) + " wl, as CSV",
        .footer = footer,
        .add_options = sweep_mode_add_options,
        .run = sweep_mode_run};
}
