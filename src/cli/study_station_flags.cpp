/*
 * Adds a study's station options to a CLI11 App, each bound to a string in a study_station_flags
 * that must outlive the parse. The values stay text here, and of these options only --freq is
 * required.
 */
#include "cli/study_station_flags.h"

#include "cases/typed_value.h"
#include "cli/path_option.h"
#include "cli/station_flags.h"

#include <CLI/CLI.hpp>

void study_station_flags_add(CLI::App& mode, study_station_flags& flags, bool freq)
{
    // Kept for the excludes below, which makes CLI11 refuse --towers and --am-tower together.
    // Giving neither is not refused here.
    CLI::Option* towers =
        mode.add_option("--towers", flags.towers, "CSV file of the array's towers, one a row")
            ->type_name("FILE")
            ->check(path_value(dash_means::nothing));
    mode.add_option("--am-tower", flags.am_tower,
            "in place of --towers: one tower's height in deg, or with wl, ft or m")
        ->type_name("HEIGHT")
        ->excludes(towers);
    // The caller's choice must match its source of the frequency: with false, --freq is unknown to
    // the mode and flags.freq stays untouched.
    if (freq)
        station_flags_add_freq(mode, flags.freq);
    mode.add_option("--power", flags.power, "nominal power in kW, " + range_text(power_range))
        ->type_name("KW");
    mode.add_option("--rms", flags.rms,
            "theoretical RMS of the licensed pattern, mV/m at 1 km (directional; without it, k from the "
            "power)")
        ->type_name("MV_M");
    mode.add_option("--q", flags.q,
            "the licence's own Q of the standard pattern, mV/m at 1 km, " + range_text(q_range) +
                " (without it, the rule's formula)")
        ->type_name("MV_M");
    mode.add_option("--augment", flags.augment, "CSV file of the standard pattern's augmentations")
        ->type_name("FILE")
        ->check(path_value(dash_means::nothing));
    mode.add_option("--step", flags.step, "azimuth step in degrees, dividing 360; 1 without it")
        ->type_name("DEG");
}
