/*
 * Turns the options of one command-line mode into a single structure's assessment and prints it as
 * a report or one JSON object. CLI11 stores the option texts in one file-level struct, so the
 * options must be added before parsing and the mode run after it. The run first refuses
 * contradictory or malformed options, then hands the typed texts to assess_structure and, with
 * --mom, its result to assess_mom. What could be computed goes to standard output, the errors to
 * standard error, and the exit status tells the two kinds of failure apart.
 */
#include "cli/estimate_mode.h"

#include "cli/mom_flags.h"
#include "cli/path_option.h"
#include "cli/station_flags.h"
#include "cli/usage.h"
#include "files/output_target.h"
#include "formats/letter_case.h"
#include "formats/visible_text.h"
#include "reports/report.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <optional>

namespace {

// Texts stay as typed, an empty one meaning that the option was not given; numbers and units are
// read after parsing.
struct estimate_options {
    station_flags station;
    std::string direction, kind, station_at, site, am_tower;
    bool json = false;
    mom_flags mom;
};

// At file level because cli_mode holds plain function pointers, which carry no state, and because
// CLI11 writes into these members after estimate_mode_add_options has returned.
estimate_options options;

// Expects the kind and both positions to have been checked by estimate_mode_run: an unknown kind
// would leave typed.station unset here without a word.
typed_structure typed_options(const estimate_options& o)
{
    typed_structure typed = station_flags_typed(o.station);
    typed.direction = {o.direction, "", "--direction", o.direction};
    if (!o.station_at.empty())
        split_position("--station-at", o.station_at, typed.station_lat, typed.station_lon);
    if (!o.site.empty())
        split_position("--site", o.site, typed.lat, typed.lon);
    if (!o.am_tower.empty())
        typed.am_tower = typed_with_unit("--am-tower", o.am_tower);
    std::string kind = lower_case(o.kind);
    if (kind == "nd")
        typed.station = station_kind::non_directional;
    else if (kind == "da")
        typed.station = station_kind::directional;
    return typed;
}

void estimate_mode_add_options(CLI::App& mode)
{
    // The reset has to come before the options are added: mom_flags_add_am_wire stores an option
    // pointer in o.mom, which a later reset would wipe.
    options = {};
    estimate_options& o = options;
    station_flags_add(mode, o.station, {.height = true});
    mode.add_option("--direction", o.direction, "azimuth from the station to the structure, degrees true")
        ->type_name("DEGREES");
    mode.add_option(
            "--station", o.kind, "nd (non-directional) or da (directional), any case; both without it")
        ->type_name("nd|da");
    mode.add_option("--station-at", o.station_at,
            "the station's position: decimal degrees (40.0,-75.0) or degrees, minutes and seconds "
            "(40d00m00sN,75d00m00sW)")
        ->type_name("LAT,LON");
    mode.add_option("--site", o.site, "the structure's position, as --station-at, in place of --distance")
        ->type_name("LAT,LON");
    mode.add_flag("--json", o.json, "print one JSON object");
    // Goes before --am-tower, whose needs("--mom") looks the option up by name and throws when it
    // has not been added yet.
    mom_flags_add(mode, o.mom);
    CLI::Option* tower =
        mode.add_option("--am-tower", o.am_tower,
                "the AM tower's height, in deg or with wl, ft or m: the MoM ripple (with --mom)")
            ->type_name("HEIGHT")
            ->needs("--mom");
    mom_flags_add_am_wire(mode, o.mom, tower, "");
    refuse_empty_values(mode);
}

// With --mom the run may start nec2c and keep its decks; without it the assessment only prints.
// Valid only after parsing, since it reads the parsed flag.
bool estimate_mode_runs_alone()
{
    return !options.mom.on;
}

// Returns 2 when the output cannot be written or the structure has errors, 1 when only the moment
// method failed, and 0 otherwise; a refused option returns what usage_error gives.
int estimate_mode_run()
{
    const estimate_options& o = options;
    // One position is enough to clash with --distance, but both are needed to replace it: --site
    // alone passes the first check and is refused by the second.
    bool has_position = !o.station_at.empty() || !o.site.empty();
    if (!o.station.distance.empty() && has_position)
        return usage_error("give --distance or --station-at and --site, not both");
    if (o.station.distance.empty() && (o.station_at.empty() || o.site.empty()))
        return usage_error("give --distance, or both --station-at and --site");
    std::string kind = lower_case(o.kind);
    if (!kind.empty() && kind != "nd" && kind != "da")
        return usage_error("--station " + o.kind + " is not a station kind: give nd or da");
    if (!is_position(o.station_at))
        return usage_error("--station-at " + visible_text(o.station_at) + " is not LAT,LON");
    if (!is_position(o.site))
        return usage_error("--site " + visible_text(o.site) + " is not LAT,LON");
    mom_settings settings;
    // Without --mom the wire options are not read, yet an AM tower option given without its tower
    // is still refused.
    std::string problem = o.mom.on ? mom_flags_read(o.mom, settings) : mom_flags_am_problem(o.mom);
    if (!problem.empty())
        return usage_error(problem);
    structure_result result = assess_structure(typed_options(o));
    std::optional<structure_mom> mom;
    if (o.mom.on)
        mom = assess_mom(result, settings, "structure");
    // Null when no cross-check was asked for; otherwise it points into `mom`, which has to outlive
    // the printing.
    const structure_mom* cross_check = mom ? &*mom : nullptr;
    // Any one of the three results is worth printing, even beside errors. With none of them
    // standard output stays empty, with --json too, and only the errors are shown.
    bool can_report = result.re_rad_1km || result.fcc_nd || result.fcc_da;
    if (can_report &&
        !write_standard_output(o.json ? estimate_json(result, cross_check, settings)
                                      : estimate_report(result, cross_check, settings)))
        return 2;
    for (const std::string& error : result.errors)
        std::fprintf(stderr, "kelmovix: %s\n", error.c_str());
    std::string mom_error = mom ? mom_errors(*mom) : "";
    if (!mom_error.empty())
        std::fprintf(stderr, "kelmovix: moment method: %s\n", mom_error.c_str());
    // The structure's own errors outrank those of the moment method: with both, the status is 2,
    // not 1.
    if (!result.errors.empty())
        return 2;
    return mom_error.empty() ? 0 : 1;
}

const char footer[] = R"(Examples:
  kelmovix estimate --field 1000@1km --freq 1.0 --height 0.25wl --distance 1km \
      --efficiency 0.5
  kelmovix estimate --field 621.37@1mi --freq 1.0 --height 250ft --json \
      --station-at 40d00m00sN,75d00m00sW --site 40.005,-75.002 --efficiency 0.5
  kelmovix estimate --field 1000@1km --freq 1.0 --height 0.25wl \
      --distance 0.3km --efficiency 0.5 --mom --radius 0.3 --am-tower 90deg

The cross-check models the structure as one lossless wire over perfect ground,
--am-tower a single tower driven at its base; kelmovix study models a
directional array with the structures near it.)";

} // namespace

// Can be built before any option is read: it holds only texts and function pointers, while the
// parsed values stay in `options`.
cli_mode estimate_mode()
{
    return {.name = "estimate",
        .help = "estimate and screen one structure",
        .footer = footer,
        .add_options = estimate_mode_add_options,
        .run = estimate_mode_run,
        .runs_alone = estimate_mode_runs_alone};
}
