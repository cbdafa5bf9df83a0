/*
 * Runs the moment-method check for one assessed structure and words its outcome for the reports.
 * The settings are first turned into solver options, which the cross-check and the AM tower ripple
 * share. Errors stay inside the result, so a caller can print the estimate and then ask for them
 * as one text.
 */
#include "cli/mom_case.h"

mom_options mom_options_for(const mom_settings& settings, const std::string& deck_name)
{
    mom_options options;
    options.radius_m = settings.radius_m;
    options.nec.keep_deck = settings.keep_deck;
    options.nec.time_limit_s = settings.time_limit_s;
    options.nec.gate = settings.gate;
    options.deck_name = deck_name;
    return options;
}

structure_mom assess_mom(
    const structure_result& result, const mom_settings& settings, const std::string& deck_name)
{
    structure_mom mom;
    // The dereferences below rely on this: re_rad_1km must be set only when field, frequency,
    // height, distance and effect are.
    if (!result.re_rad_1km)
        return mom;
    mom.computed = true;
    // A stopped gate still counts as computed, but with not_run set and the reason as the check's
    // error, so that the caller reports it.
    std::string stopped = nec_run_gate_stopped(*settings.gate);
    if (!stopped.empty()) {
        mom.check.error = stopped;
        mom.not_run = true;
        return mom;
    }
    mom_options options = mom_options_for(settings, deck_name);
    re_rad_inputs in{*result.field_1km, *result.freq, *result.height_wl, *result.dist_km, *result.effect};
    mom.check = mom_cross_check(in, options);
    if (result.am_tower_wl) {
        // Without a direction the structure stands north of the tower: the deviation is the same.
        am_tower tower{*result.am_tower_wl, settings.am_radius_m};
        mom.ripple = mom_ripple(
            *result.freq, *result.height_wl, *result.dist_km, result.direction.value_or(0.0), tower, options);
    }
    return mom;
}

// Joins the errors of the check and the ripple with "; "; empty means that neither failed.
std::string mom_errors(const structure_mom& mom)
{
    std::string errors = mom.check.error;
    if (mom.ripple && !mom.ripple->error.empty())
        errors += (errors.empty() ? "" : "; ") + mom.ripple->error;
    return errors;
}

// Names the base cases flagged textbook_below, parted by blanks: grounded and tuned give "grounded
// tuned", no case gives "none".
std::string textbook_below_names(const mom_result& check)
{
    std::string names;
    const std::pair<const char*, const mom_field*> results[] = {
        {"grounded", &check.grounded}, {"insulated", &check.insulated}, {"tuned", &check.tuned}};
    for (const auto& [name, field] : results)
        if (field->textbook_below)
            names += (names.empty() ? "" : " ") + std::string(name);
    return names.empty() ? "none" : names;
}
