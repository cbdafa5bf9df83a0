#include "mom/cross_check.h"

#include "mom/compensation.h"

const char* const mom_assumptions =
    "moment method (nec2c): lossless wire over perfect ground in a grazing vertical wave; "
    "efficiency not applied";

namespace {

constexpr double km_per_mile = 1.609344;

struct run_field {
    std::string error;
    nec_output out;
};

// One run and the checks every use of it needs: one ground-level field, and the input impedance of a
// driven run. The parser has already refused an output without currents.
run_field run(const nec_deck& deck, const std::string& what, const mom_options& options)
{
    run_field r{};
    r.out = nec_run(deck, options.deck_name + "-" + what, options.nec);
    if (!r.out.error.empty())
        r.error = what + " run: " + r.out.error;
    else if (r.out.pattern.size() != 1)
        r.error = what + " run: nec2c output has " + std::to_string(r.out.pattern.size()) + " pattern points, not 1";
    else if (deck.excitation == nec_excitation::base_voltage && !r.out.has_input)
        r.error = what + " run: nec2c output has no input impedance";
    return r;
}

mom_field beside_textbook(double mv_1km, double textbook_1km)
{
    return {mv_1km, mv_1km / km_per_mile, textbook_1km / mv_1km, textbook_1km < mv_1km};
}

}

double mom_mv_at_1km(std::complex<double> nec_field, double incident_fld)
{
    return std::abs(nec_field) * 1000.0 * incident_fld / 2.0;
}

mom_result mom_cross_check(const re_rad_inputs& in, const mom_options& options)
{
    mom_result result{};
    re_rad_working textbook = re_rad_estimate(in);
    result.textbook_1km = textbook.re_rad;
    result.gap_m = options.gap_m;

    structure_wire grounded =
        structure_wire_at(in.ant_wl, in.freq, options.radius_m, structure_base::grounded, options.gap_m);
    structure_wire insulated =
        structure_wire_at(in.ant_wl, in.freq, options.radius_m, structure_base::insulated, options.gap_m);
    if (!grounded.refusal.empty() || !insulated.refusal.empty()) {
        result.error = "structure refused: " + (grounded.refusal.empty() ? insulated.refusal : grounded.refusal);
        return result;
    }
    result.segments = grounded.wire.segments;
    result.extended_kernel = grounded.extended_kernel;

    run_field wave = run(structure_deck(grounded, in.freq, nec_excitation::plane_wave), "grounded", options);
    run_field lifted = run(structure_deck(insulated, in.freq, nec_excitation::plane_wave), "insulated", options);
    run_field driven = run(structure_deck(grounded, in.freq, nec_excitation::base_voltage), "driven", options);
    for (const run_field* r : {&wave, &lifted, &driven}) {
        if (!r->error.empty()) {
            result.error = r->error;
            return result;
        }
    }

    base_port port = {wave.out.currents[0].amps, wave.out.pattern[0].e_theta, driven.out.input_impedance,
                      driven.out.pattern[0].e_theta};
    tuned_maximum tuned = tuned_max(port);
    if (!tuned.error.empty()) {
        result.error = "tuned maximum: " + tuned.error;
        return result;
    }
    double incident = textbook.incident_fld;
    result.grounded = beside_textbook(mom_mv_at_1km(port.short_field, incident), textbook.re_rad);
    result.insulated = beside_textbook(mom_mv_at_1km(lifted.out.pattern[0].e_theta, incident), textbook.re_rad);
    result.tuned = beside_textbook(mom_mv_at_1km(tuned.field, incident), textbook.re_rad);
    result.tuned_reactance_ohms = tuned.reactance;
    result.input_impedance = port.impedance;
    return result;
}
