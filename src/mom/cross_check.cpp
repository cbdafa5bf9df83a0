#include "mom/cross_check.h"

#include "mom/compensation.h"
#include "station/units.h"

// Short enough to stand on one line of an 80-column report.
const char* const mom_assumptions =
    "lossless wire, perfect ground, grazing vertical wave; efficiency not applied";

namespace {

mom_field beside_textbook(double mv_1km, double textbook_1km)
{
    return {mv_1km, field_mile_from_km(mv_1km), textbook_1km / mv_1km, textbook_1km < mv_1km};
}

} // namespace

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
    if (!(options.base_loss_ohms >= 0.0)) {
        result.error = "the base loss must be 0 ohm or more";
        return result;
    }

    structure_wire grounded =
        structure_wire_at(in.ant_wl, in.freq, options.radius_m, structure_base::grounded, options.gap_m);
    structure_wire insulated =
        structure_wire_at(in.ant_wl, in.freq, options.radius_m, structure_base::insulated, options.gap_m);
    if (!grounded.refusal.empty() || !insulated.refusal.empty()) {
        result.error =
            "structure refused: " + (grounded.refusal.empty() ? insulated.refusal : grounded.refusal);
        return result;
    }
    result.segments = grounded.wire.segments;
    result.extended_kernel = grounded.extended_kernel;

    // The parser has already refused an output without currents.
    const std::string& name = options.deck_name;
    nec_output wave = nec_run_checked(
        structure_deck(grounded, in.freq, nec_excitation::plane_wave), name, "grounded", options.nec);
    nec_output lifted = nec_run_checked(
        structure_deck(insulated, in.freq, nec_excitation::plane_wave), name, "insulated", options.nec);
    nec_output driven = nec_run_checked(
        structure_deck(grounded, in.freq, nec_excitation::base_voltage), name, "driven", options.nec);
    for (const nec_output* out : {&wave, &lifted, &driven}) {
        if (!out->error.empty()) {
            result.error = out->error;
            return result;
        }
    }

    base_port port = {
        wave.currents[0].amps, wave.pattern[0].e_theta, driven.input_impedance, driven.pattern[0].e_theta};
    double loss = options.base_loss_ohms;
    tuned_maximum tuned = tuned_max(port, loss);
    if (!tuned.error.empty()) {
        result.error = "tuned maximum: " + tuned.error;
        return result;
    }
    base_detuning detune = detuning(port, loss);
    double incident = textbook.incident_fld;
    double grounded_1km = mom_mv_at_1km(loaded_field(port, 0.0, loss), incident);
    result.grounded = beside_textbook(grounded_1km, textbook.re_rad);
    result.insulated = beside_textbook(mom_mv_at_1km(lifted.pattern[0].e_theta, incident), textbook.re_rad);
    result.tuned = beside_textbook(mom_mv_at_1km(tuned.field, incident), textbook.re_rad);
    result.tuned_reactance_ohms = tuned.reactance;
    result.input_impedance = port.impedance;
    double residual_1km = mom_mv_at_1km(detune.residual, incident);
    result.detuned = {detune.reactance, residual_1km, field_mile_from_km(residual_1km), detune.detunes};
    result.base_loss_ohms = loss;
    return result;
}
