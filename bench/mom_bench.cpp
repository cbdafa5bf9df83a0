#include "mom/cross_check.h"
#include "mom/worker_pool.h"

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

namespace {

mom_options thin_wire()
{
    mom_options o;
    o.radius_m = 0.05;
    return o;
}

// One structure: the grounded, insulated and driven nec2c runs; the time per iteration is the
// seconds per structure on one core.
void bm_structure_one_core(benchmark::State& state)
{
    re_rad_inputs in = {1000.0, 1.0, 0.25, 1.0, 0.5};
    for (auto _ : state) {
        mom_result r = mom_cross_check(in, thin_wire());
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(r.tuned.at_1km);
    }
}
BENCHMARK(bm_structure_one_core)->Unit(benchmark::kMillisecond)->UseRealTime();

// Many structures of every height over the worker pool; items_per_second is structures per second.
void bm_structures_all_cores(benchmark::State& state)
{
    std::vector<re_rad_inputs> rows;
    for (int i = 0; i < 240; i++)
        rows.push_back({1000.0, 1.0, 0.05 + 0.575 * i / 239, 1.0, 0.5});
    unsigned threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        std::vector<mom_result> results = worker_pool_map(
            rows, [](const re_rad_inputs& in) { return mom_cross_check(in, thin_wire()); }, threads);
        benchmark::DoNotOptimize(results.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
    state.counters["threads"] = threads;
}
BENCHMARK(bm_structures_all_cores)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
