#include "mom/sweep.h"

#include "mom/worker_pool.h"

#include <cstdio>

namespace {

std::string fixed(double v, const char* format)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

} // namespace

std::vector<sweep_row> mom_sweep(const re_rad_inputs& in, const mom_options& options, unsigned threads)
{
    std::vector<double> heights;
    for (int i = 0; i < sweep_heights; i++)
        heights.push_back(sweep_first_wl + i * sweep_step_wl);
    return worker_pool_map(
        heights,
        [&](double ant_wl) {
            re_rad_inputs at = in;
            at.ant_wl = ant_wl;
            mom_options named = options;
            named.deck_name = options.deck_name + "-" + fixed(ant_wl, "%.4f");
            return sweep_row{ant_wl, mom_cross_check(at, named)};
        },
        threads);
}
