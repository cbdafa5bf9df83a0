#include "cases/mom_case.h"

#include "formats/number_text.h"
#include "formats/visible_text.h"
#include "mom/joined_check.h"
#include "mom/lattice.h"

namespace {

// nec2c's own words reach the report, the JSON and stderr: no escape sequence among them.
void show_controls(structure_mom& mom)
{
    mom.check.error = visible_text(mom.check.error, message_limit);
    for (std::optional<ripple_result>* ripple : {&mom.ripple, &mom.detuned_ripple})
        if (*ripple)
            (*ripple)->error = visible_text((*ripple)->error, message_limit);
}

} // namespace

void mom_settings_face_width(double width_m, int faces, double& radius_m, std::string& radius_from)
{
    radius_m = lattice_radius_m(width_m, faces);
    radius_from = "from " + std::to_string(faces) + " faces " + shortest_text(width_m) + " m wide";
}

mom_options mom_options_for(const mom_settings& settings, const std::string& deck_name)
{
    mom_options options;
    options.radius_m = settings.radius_m;
    options.base_loss_ohms = settings.base_loss_ohms;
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
    if (!result.re_rad_1km)
        return mom;
    mom.computed = true;
    std::string stopped = nec_run_gate_stopped(*settings.gate);
    if (!stopped.empty()) {
        mom.check.error = stopped;
        mom.not_run = true;
        return mom;
    }
    mom_options options = mom_options_for(settings, deck_name);
    re_rad_inputs in{*result.field_1km, *result.freq, *result.height_wl, *result.dist_km, *result.effect};
    mom.check = mom_cross_check(in, options);
    assess_mom_ripple(mom, result, settings, deck_name);
    show_controls(mom);
    return mom;
}

void assess_mom_all(std::vector<mom_request>& requests)
{
    std::vector<mom_case> cases;
    std::vector<mom_request*> computed;
    for (mom_request& request : requests) {
        const structure_result& r = *request.result;
        if (!r.re_rad_1km)
            continue;
        request.mom.computed = true;
        std::string stopped = nec_run_gate_stopped(*request.settings.gate);
        if (!stopped.empty()) {
            request.mom.check.error = stopped;
            request.mom.not_run = true;
            continue;
        }
        computed.push_back(&request);
        cases.push_back({{*r.field_1km, *r.freq, *r.height_wl, *r.dist_km, *r.effect}, request.deck_name,
            request.settings.radius_m});
    }
    if (computed.empty())
        return;
    // the runs are the same for every request but for the radius, which each case carries
    const mom_settings& shared = computed.front()->settings;
    std::vector<mom_result> results = mom_cross_check_all(cases, mom_options_for(shared, ""), 1);
    for (std::size_t i = 0; i < computed.size(); ++i) {
        structure_mom& mom = computed[i]->mom;
        mom.check = results[i];
        // a structure the gate stopped before its run carries the program run's cause, said once
        std::string stopped = nec_run_gate_stopped(*shared.gate);
        if (!stopped.empty() && mom.check.error == "grounded run: " + stopped) {
            mom.check.error = stopped;
            mom.not_run = true;
        } else {
            assess_mom_ripple(mom, *computed[i]->result, computed[i]->settings, computed[i]->deck_name);
        }
        show_controls(mom);
    }
}

void assess_mom_ripple(structure_mom& mom, const structure_result& result, const mom_settings& settings,
    const std::string& deck_name)
{
    if (!result.am_tower_wl)
        return;
    mom_options options = mom_options_for(settings, deck_name);
    // Without a direction the structure stands north of the tower: the deviation is the same.
    am_tower tower{*result.am_tower_wl, settings.am_radius_m};
    double direction = result.direction.value_or(0.0);
    std::optional<double> detuning;
    if (mom.check.error.empty())
        detuning = mom.check.detuned.reactance_ohms;
    ripple_pair ripples =
        mom_ripples(*result.freq, *result.height_wl, *result.dist_km, direction, tower, options, detuning);
    mom.ripple = ripples.grounded;
    mom.detuned_ripple = ripples.detuned;
}

std::string mom_errors(const structure_mom& mom)
{
    std::string errors = mom.check.error;
    for (const std::optional<ripple_result>* ripple : {&mom.ripple, &mom.detuned_ripple})
        if (*ripple && !(*ripple)->error.empty())
            errors += (errors.empty() ? "" : "; ") + (*ripple)->error;
    return errors;
}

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

bool read_faces(const std::string& text, int& faces)
{
    if (text != "3" && text != "4")
        return false;
    faces = text[0] - '0';
    return true;
}
