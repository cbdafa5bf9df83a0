#include "mom/array_study.h"
#include "mom/cross_check.h"

#include <benchmark/benchmark.h>

namespace {

// A three-tower in-line array at 1 MHz with one resonant structure 500 m away, at 1-degree steps:
// two nec2c runs, the array alone and with the structure. Run it under `taskset -c 0` for one core.
void bm_study_three_towers_one_structure(benchmark::State& state)
{
    study_inputs in{};
    in.freq_mhz = 1.0;
    in.towers = {{"1", {1.0, -90.0, 0.0, 0.0, array_ref::origin}, 90.0, 0.5},
        {"2", {1.8, 0.0, 90.0, 60.0, array_ref::previous}, 90.0, 0.5},
        {"3", {1.0, 90.0, 90.0, 60.0, array_ref::previous}, 90.0, 0.5}};
    in.structures = {{"S", 0.25, 0.5, 200.0, study_base::grounded, 0.0, 0.3}};
    in.rms_mv_m = 1500.0;
    in.power_kw = 10.0;
    for (auto _ : state) {
        array_study s = array_study_run(in);
        std::string error = array_study_error(s);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(s.together.largest_excess_db);
    }
}
BENCHMARK(bm_study_three_towers_one_structure)->Unit(benchmark::kMillisecond)->UseRealTime();

// Beside it, one structure's cross-check as `estimate --mom` runs it.
void bm_cross_check_one_structure(benchmark::State& state)
{
    re_rad_inputs in = {1000.0, 1.0, 0.25, 1.0, 0.5};
    mom_options options;
    options.radius_m = 0.3;
    for (auto _ : state) {
        mom_result r = mom_cross_check(in, options);
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(r.tuned.at_1km);
    }
}
BENCHMARK(bm_cross_check_one_structure)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
