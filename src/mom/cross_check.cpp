/*
 * Sets the re-radiated field of one structure, modelled as a vertical wire, beside the textbook
 * estimate. The options are checked and two wires built, grounded and insulated; three runs
 * follow, and their outputs are combined into one result. The grounded wire is run both in the
 * wave and driven at its base, and those two runs together describe the base as a port, from which
 * the loaded, tuned and detuned fields follow by algebra without more runs. An error at any stage
 * is put in the result and ends the work there.
 */
#include "mom/cross_check.h"

#include "mom/compensation.h"
#include "mom/cross_check_steps.h"
#include "mom/skirt_check.h"
#include "mom/result_range.h"
#include "station/units.h"

#include <cmath>

// The literals join into one paragraph, so each piece but the last has to end in a space.
const char* const mom_assumptions =
    "The model is a lossless wire over a perfect ground in a grazing, vertically polarised plane "
    "wave, and the efficiency is not applied: 47 CFR 1.30002(c) asks for a model \"in a lossless "
    "environment\". For a passive structure every omission makes the result higher: a finite ground "
    "takes a 0.25 wl structure to about 0.44 of it, and the plane wave overstates a quarter-wave "
    "tower's field at the structure 2.8 times at 30 m, 1.36 at 100 m, 1.05 at one wavelength and "
    "1.01 at 1 km. The insulated result moves by -5% to +15% with the gap. Guys, antennas and feed "
    "lines on the structure are not modelled.";

namespace {

// The ratio is textbook over model: 50 against a modelled 100 gives 0.5 and marks the textbook as
// below. Equal fields do not.
mom_field beside_textbook(double mv_1km, double textbook_1km)
{
    return {mv_1km, field_mile_from_km(mv_1km), textbook_1km / mv_1km, textbook_1km < mv_1km};
}

} // namespace

double mom_mv_at_1km(std::complex<double> nec_field, double incident_fld)
{
    // The 1000 turns V/m into mV/m, and the 2 is the total field of a 1 V/m wave over the ground:
    // 0.01 V/m with an incident field of 3 gives 0.01 * 1000 * 3 / 2 = 15.
    return std::abs(nec_field) * 1000.0 * incident_fld / 2.0;
}

double mom_wire_wl(const re_rad_inputs& in, const mom_options& options)
{
    // Both the wires and the skirt check take their height from here, so they model the same
    // structure.
    return model_wire_wl(options.physical_wl, in.ant_wl);
}

structure_runs structure_runs_for(const re_rad_inputs& in, const mom_options& options)
{
    structure_runs s{};
    re_rad_working textbook = re_rad_estimate(in);
    // Filled in before the checks, so a refused structure still returns its textbook number.
    s.result.textbook_1km = textbook.re_rad;
    s.result.gap_m = options.gap_m;
    s.incident_fld = textbook.incident_fld;
    s.freq = in.freq;
    // Written as a negated comparison so that NaN is refused too; a plain test for less than 0
    // would let it through.
    if (!(options.base_loss_ohms >= 0.0)) {
        s.result.error = "the base loss must be 0 ohm or more";
        return s;
    }
    if (!(options.coil_q >= 0.0)) {
        s.result.error = "the coil's Q must be positive";
        return s;
    }
    double wire_wl = mom_wire_wl(in, options);
    s.grounded =
        structure_wire_at(wire_wl, in.freq, options.radius_m, structure_base::grounded, options.gap_m);
    s.insulated =
        structure_wire_at(wire_wl, in.freq, options.radius_m, structure_base::insulated, options.gap_m);
    if (!s.grounded.refusal.empty() || !s.insulated.refusal.empty()) {
        // When both wires are refused, the grounded one's cause is given.
        s.result.error =
            "structure refused: " + (s.grounded.refusal.empty() ? s.insulated.refusal : s.grounded.refusal);
        return s;
    }
    s.result.segments = s.grounded.wire.segments;
    s.result.extended_kernel = s.grounded.extended_kernel;
    return s;
}

mom_result structure_runs_result(const structure_runs& s, const nec_output& wave, const nec_output& lifted,
    const nec_output& driven, double loss_ohms, double coil_q)
{
    mom_result result = s.result;
    // The first current and the first pattern point are read without a check, so the outputs must
    // already have passed theirs. The wave and driven runs must be of the same wire, or the port
    // mixes two structures.
    base_port port = {
        wave.currents[0].amps, wave.pattern[0].e_theta, driven.input_impedance, driven.pattern[0].e_theta};
    tuned_maximum tuned = tuned_max(port, loss_ohms);
    if (!tuned.error.empty()) {
        result.error = "tuned maximum: " + tuned.error;
        return result;
    }
    // Its error is not tested, because detuning refuses on the same condition as tuned_max, a
    // total resistance that is not positive, and that has returned above.
    base_detuning detune = detuning_with_coil(port, loss_ohms, coil_q);
    double incident = s.incident_fld;
    double textbook = result.textbook_1km;
    // With no loss the load is zero and this is the wave run's own field. The insulated field
    // below comes straight from its run, so the base loss does not enter it.
    result.grounded = beside_textbook(mom_mv_at_1km(loaded_field(port, 0.0, loss_ohms), incident), textbook);
    result.insulated = beside_textbook(mom_mv_at_1km(lifted.pattern[0].e_theta, incident), textbook);
    result.tuned = beside_textbook(mom_mv_at_1km(tuned.field, incident), textbook);
    // lossless, the tuned base is the most any reactance can give, above the textbook by
    // construction: a bound, not a finding; with a loss the textbook may or may not fall below it
    if (loss_ohms == 0.0)
        result.tuned.textbook_below = false;
    result.tuned_reactance_ohms = tuned.reactance;
    result.input_impedance = port.impedance;
    double residual_1km = mom_mv_at_1km(detune.residual, incident);
    // Positive is a coil, negative a capacitor: at 1 MHz, 100 ohms is about 15.9 uH and -100 ohms
    // about 1592 pF.
    reactance_part part = reactance_component(detune.reactance, s.freq);
    result.detuned = {detune.reactance, part.inductance_uh, part.capacitance_pf, residual_1km,
        field_mile_from_km(residual_1km), detune.detunes, detune.loss_ohms};
    result.base_loss_ohms = loss_ohms;
    result.coil_q = coil_q;
    // Comes last because it looks at the finished numbers; they stay in the result beside the
    // error.
    result.error = mom_result_out_of_range(result);
    return result;
}

mom_result mom_cross_check(const re_rad_inputs& in, const mom_options& options)
{
    structure_runs s = structure_runs_for(in, options);
    if (!s.result.error.empty())
        return s.result;
    // The parser has already refused an output without currents.
    const std::string& name = options.deck_name;
    nec_output wave = nec_run_checked(
        structure_deck(s.grounded, in.freq, nec_excitation::plane_wave), name, "grounded", options.nec);
    nec_output lifted = nec_run_checked(
        structure_deck(s.insulated, in.freq, nec_excitation::plane_wave), name, "insulated", options.nec);
    nec_output driven = nec_run_checked(
        structure_deck(s.grounded, in.freq, nec_excitation::base_voltage), name, "driven", options.nec);
    // All three runs are done by now, and the first error in this order is the one reported.
    for (const nec_output* out : {&wave, &lifted, &driven}) {
        if (!out->error.empty()) {
            mom_result failed = s.result;
            failed.error = out->error;
            return failed;
        }
    }
    mom_result result =
        structure_runs_result(s, wave, lifted, driven, options.base_loss_ohms, options.coil_q);
    // The skirt is measured against the grounded field, so it waits for a result without error.
    if (result.error.empty() && options.skirt)
        result.skirt = skirt_check(mom_wire_wl(in, options), in.freq, s.incident_fld, result.grounded.at_1km,
            *options.skirt, options);
    return result;
}
