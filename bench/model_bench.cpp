/*
 * Times the chart lookup alone and then the whole estimate, each iteration taking the next height
 * from a shared table that is filled before either loop starts, so the making of the heights is
 * not measured.
 */
#include "model/chart.h"
#include "model/estimate.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

constexpr int bench_heights = 1024;

// Heights spread evenly over the admitted range, so every span of the chart is read.
std::array<double, bench_heights> spread_heights()
{
    std::array<double, bench_heights> a{};
    for (int i = 0; i < bench_heights; i++)
        a[i] = 0.05 + (0.625 - 0.05) * i / (bench_heights - 1);
    return a;
}

const std::array<double, bench_heights> heights = spread_heights();

void bm_chart_field(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(chart_field(heights[i]));
        i = (i + 1) % bench_heights;
    }
}
BENCHMARK(bm_chart_field);

void bm_re_rad_estimate(benchmark::State& state)
{
    // The third value, 0.25, is only a placeholder: each iteration overwrites the height before
    // the call.
    re_rad_inputs in = {1000.0, 1.0, 0.25, 1.0, 0.5};
    int i = 0;
    for (auto _ : state) {
        in.ant_wl = heights[i];
        benchmark::DoNotOptimize(re_rad_estimate(in));
        i = (i + 1) % bench_heights;
    }
}
BENCHMARK(bm_re_rad_estimate);

} // namespace
