#include "mom/sweep.h"

#include "mom/joined_check.h"

#include "station/units.h"

#include <cstdio>

namespace {

std::string fixed(double v, const char* format)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// The skirt stays as given in metres at every height; a bond above a height's top, or too near it
// to leave a segment of 2 radii above, is made at its top.
std::optional<skirt_request> skirt_at(const mom_options& options, const re_rad_inputs& at)
{
    std::optional<skirt_request> skirt = options.skirt;
    double top = physical_wavelength_m(at.freq) * at.ant_wl;
    if (skirt && !skirt->find_top && skirt->geometry.top_m > top - min_segment_radii * options.radius_m)
        skirt->geometry.top_m = top;
    return skirt;
}

} // namespace

std::vector<sweep_row> mom_sweep(const re_rad_inputs& in, const mom_options& options, unsigned threads)
{
    std::vector<mom_case> cases;
    for (int i = 0; i < sweep_heights; i++) {
        re_rad_inputs at = in;
        at.ant_wl = sweep_first_wl + i * sweep_step_wl;
        // the chart's heights, and wires as many physical wavelengths high
        cases.push_back({at, options.deck_name + "-" + fixed(at.ant_wl, "%.4f"), std::nullopt,
            skirt_at(options, at), at.ant_wl});
    }
    std::vector<mom_result> results = mom_cross_check_all(cases, options, threads);
    std::vector<sweep_row> rows;
    for (size_t i = 0; i < cases.size(); i++)
        rows.push_back({cases[i].in.ant_wl, results[i]});
    return rows;
}
