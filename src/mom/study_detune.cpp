#include "mom/study_detune.h"

#include "model/wavelength.h"
#include "mom/joined_check.h"

#include <cmath>

namespace {

// The cross-check of the structures to detune: the detuning does not depend on the field's
// strength, so the station's field and distance stand in; the wire is as high as in the array.
std::vector<mom_result> cross_checks(
    const study_inputs& in, const std::vector<bool>& detuned, std::vector<size_t>& which)
{
    std::vector<mom_case> cases;
    for (size_t i = 0; i < detuned.size(); i++) {
        if (!detuned[i])
            continue;
        const array_structure& s = in.structures[i];
        std::optional<skirt_request> skirt;
        if (s.skirt)
            skirt = skirt_request{*s.skirt, false, std::nullopt, std::nullopt};
        cases.push_back({{1000.0, in.freq_mhz, chart_wl_from_physical_wl(s.height_wl), 1.0, 0.5},
            in.deck_name + "-detune" + std::to_string(i + 1), s.radius_m, skirt, s.height_wl});
        which.push_back(i);
    }
    mom_options options;
    options.nec = in.nec;
    // the loss is the detuning network's: the structures stand grounded without it
    options.base_loss_ohms = in.detune_loss_ohms;
    options.coil_q = in.detune_coil_q;
    return cases.empty() ? std::vector<mom_result>{} : mom_cross_check_all(cases, options);
}

// The skirt's reactance with the network's loss: the series resistance and the coil's |X| / Q.
structure_detune skirt_detune(const study_inputs& in, const skirt_result& skirt)
{
    double coil = in.detune_coil_q > 0.0 ? std::fabs(skirt.reactance_ohms) / in.detune_coil_q : 0.0;
    return {skirt.reactance_ohms, skirt.share, skirt.detunes, in.detune_loss_ohms + coil};
}

} // namespace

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
    std::vector<size_t> which;
    std::vector<mom_result> checks = cross_checks(in, out.detuned, which);
    std::vector<array_structure> structures = in.structures;
    for (size_t k = 0; k < checks.size(); k++) {
        const mom_result& check = checks[k];
        size_t i = which[k];
        if (!check.error.empty()) {
            out.error = "detuning " + in.structures[i].name + ": " + check.error;
            return out;
        }
        if (check.skirt && !check.skirt->error.empty()) {
            out.error = "detuning " + in.structures[i].name + ": " + check.skirt->error;
            return out;
        }
        // a skirted structure's reactance is its skirt's, in the lead its port stands in
        out.detuning[i] = check.skirt ? skirt_detune(in, *check.skirt)
                                      : structure_detune{check.detuned.reactance_ohms,
                                            check.detuned.at_1km / check.grounded.at_1km, check.detuned.detunes,
                                            check.detuned.loss_ohms};
        // an infinite reactance is an open base
        bool open = std::isinf(out.detuning[i].reactance_ohms);
        structures[i].base = open ? study_base::insulated : study_base::reactance;
        structures[i].reactance_ohms = out.detuning[i].reactance_ohms;
        structures[i].loss_ohms = open ? 0.0 : out.detuning[i].loss_ohms;
    }
    out.result = study_case_of(in, s.alone, s.network, structures);
    out.error = out.result.error;
    return out;
}
