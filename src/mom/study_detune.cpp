#include "mom/study_detune.h"

#include <cmath>
#include <limits>

structure_detune detuning_on_circle(const base_port& p)
{
    structure_detune d{};
    double r = p.impedance.real();
    if (!(r > 0.0)) {
        d.error = "the structure's input resistance is not positive, so it has no detuning reactance";
        return d;
    }
    // as in tuned_max: field = short_field - k + k Z / (Z + jX), and Z / (Z + jX) runs round the
    // circle of centre Z / 2R and radius |Z| / 2R
    std::complex<double> k = p.driven_field * p.impedance * p.short_current;
    std::complex<double> centre = p.short_field - k + k * p.impedance / (2.0 * r);
    double radius = std::abs(k) * std::abs(p.impedance) / (2.0 * r);
    double distance = std::abs(centre);
    std::complex<double> nearest = distance > 0.0 ? centre - radius * centre / distance : centre - radius;
    std::complex<double> w = (nearest - p.short_field + k) / k;
    d.reactance_ohms = std::abs(w) > 1e-12 ? (p.impedance / w - p.impedance).imag()
                                           : std::numeric_limits<double>::infinity();
    d.residual_share = std::abs(nearest) / std::abs(p.short_field);
    d.detunes = d.residual_share <= detuned_residual_share;
    return d;
}

structure_detune structure_detuning(
    const array_structure& s, double freq_mhz, const nec_run_options& nec, const std::string& name)
{
    structure_wire w = structure_wire_at(s.height_wl, freq_mhz, s.radius_m, structure_base::grounded, 0.0);
    if (!w.refusal.empty())
        return {"structure " + s.name + " refused: " + w.refusal, 0.0, 0.0, false};
    nec_output wave =
        nec_run_checked(structure_deck(w, freq_mhz, nec_excitation::plane_wave), name, "grounded", nec);
    nec_output driven =
        nec_run_checked(structure_deck(w, freq_mhz, nec_excitation::base_voltage), name, "driven", nec);
    for (const nec_output* out : {&wave, &driven})
        if (!out->error.empty())
            return {"detuning " + s.name + ": " + out->error, 0.0, 0.0, false};
    structure_detune d = detuning_on_circle(
        {wave.currents[0].amps, wave.pattern[0].e_theta, driven.input_impedance, driven.pattern[0].e_theta});
    if (!d.error.empty())
        d.error = "detuning " + s.name + ": " + d.error;
    return d;
}

study_detuned study_detune(const study_inputs& in, const array_study& s)
{
    study_detuned out{};
    size_t count = in.structures.size();
    out.detuned.assign(count, false);
    out.detuning.resize(count);
    bool any = false;
    for (size_t i = 0; i < count; i++) {
        out.detuned[i] = s.each[i].exceeds;
        any = any || out.detuned[i];
    }
    if (!any && s.together.exceeds)
        out.detuned.assign(count, true);
    std::vector<array_structure> structures = in.structures;
    for (size_t i = 0; i < count; i++) {
        if (!out.detuned[i])
            continue;
        out.detuning[i] = structure_detuning(
            in.structures[i], in.freq_mhz, in.nec, in.deck_name + "-detune" + std::to_string(i + 1));
        if (!out.detuning[i].error.empty()) {
            out.error = out.detuning[i].error;
            return out;
        }
        // an infinite reactance is an open base
        bool open = std::isinf(out.detuning[i].reactance_ohms);
        structures[i].base = open ? study_base::insulated : study_base::reactance;
        structures[i].reactance_ohms = out.detuning[i].reactance_ohms;
    }
    out.result = study_case_of(in, s.alone, s.network, structures);
    out.error = out.result.error;
    return out;
}
