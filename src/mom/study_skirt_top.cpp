#include "mom/study_skirt_top.h"

#include "model/wavelength.h"
#include "mom/joined_check.h"

skirt_tops_found study_find_skirt_tops(study_inputs& in)
{
    std::vector<mom_case> cases;
    std::vector<size_t> which;
    for (size_t i = 0; i < in.structures.size(); i++) {
        const array_structure& s = in.structures[i];
        if (!s.skirt || !s.skirt_top_found)
            continue;
        std::optional<double> given;
        if (s.base == study_base::reactance)
            given = s.reactance_ohms;
        // the search does not depend on the field's strength: the station's field and distance stand
        // in; the wire is as high as in the array
        cases.push_back({{1000.0, in.freq_mhz, chart_wl_from_physical_wl(s.height_wl), 1.0, 0.5},
            in.deck_name + "-bond" + std::to_string(i + 1), s.radius_m,
            skirt_request{*s.skirt, true, given, std::nullopt}, s.height_wl});
        which.push_back(i);
    }
    if (cases.empty())
        return {"", false};
    mom_options options;
    options.nec = in.nec;
    options.base_loss_ohms = in.detune_loss_ohms;
    options.coil_q = in.detune_coil_q;
    std::vector<mom_result> checks = mom_cross_check_all(cases, options);
    for (size_t k = 0; k < checks.size(); k++) {
        array_structure& s = in.structures[which[k]];
        const mom_result& check = checks[k];
        std::string error = !check.error.empty() ? check.error
            : !check.skirt                       ? "no skirt was modelled"
                                                 : check.skirt->error;
        if (!error.empty())
            // a search that ran no height at all was refused its geometry before nec2c
            return {"finding the bond height of " + s.name + ": " + error,
                error.rfind("skirt refused: ", 0) == 0};
        s.skirt->top_m = check.skirt->geometry.top_m;
    }
    return {"", false};
}
