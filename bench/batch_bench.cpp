// The batch from CSV file to CSV file on generated structures spread over the whole
// ranges, against merely reading and writing the same CSV; with --mom, the batch with the
// moment-method cross-check of every row on one core and on all cores.
// Usage: batch_bench [ROWS] | batch_bench --mom [ROWS]
#include "cli/batch.h"
#include "cli/csv.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sched.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* const height_units[] = {"wl", "ft", "m", "deg"};
const char* const distance_units[] = {"mi", "ft", "km", "m"};

// One row in range for its unit: heights of 0.051 to 0.624 wavelength and distances of 31 m to
// 16 km, inside the bounds by more than the six digits written can round.
std::string generated_row(std::mt19937_64& random, long index)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double freq = std::round(540.0 + 1160.0 * unit(random)) / 1000.0;
    double wl = 0.051 + 0.573 * unit(random);
    double km = 0.031 + 15.969 * unit(random);
    int height_unit = static_cast<int>(random() % 4);
    int distance_unit = static_cast<int>(random() % 4);
    double wavelength_m = 299700.0 / (1000.0 * freq);
    double heights[] = {wl, wl * wavelength_m / 0.30481, wl * wavelength_m, wl * 360.0};
    double distances[] = {km / 1.609344, km * 1000.0 / 0.30481, km, km * 1000.0};
    bool by_coordinates = index % 4 == 3;
    char row[512];
    if (by_coordinates)
        std::snprintf(row, sizeof row,
            "\"Tower %ld, by position\",%.2f,km,%.3f,%.6g,%s,,,%.4f,,da,40.0,-75.0,%.6f,%.6f", index,
            1.0 + 9999.0 * unit(random), freq, heights[height_unit], height_units[height_unit],
            0.1 + 0.8999 * unit(random), 40.0 + 0.1 * unit(random), -75.0 + 0.1 * unit(random));
    else
        std::snprintf(row, sizeof row, "Tower %ld,%.2f,%s,%.3f,%.6g,%s,%.6g,%s,%.4f,%.1f,%s,,,,", index,
            1.0 + 6000.0 * unit(random), index % 2 ? "km" : "mi", freq, heights[height_unit],
            height_units[height_unit], distances[distance_unit], distance_units[distance_unit],
            0.1 + 0.8999 * unit(random), 360.0 * unit(random), index % 3 ? "nd" : "da");
    return row;
}

void generate(const std::string& path, long rows)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs(
        "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency,direction,"
        "station,station_lat,station_lon,lat,lon\n",
        file);
    std::mt19937_64 random(1992);
    for (long i = 0; i < rows; ++i) {
        std::string row = generated_row(random, i);
        std::fputs(row.c_str(), file);
        std::fputc('\n', file);
    }
    std::fclose(file);
}

// The baseline: every row read and written again through the same CSV code, nothing computed.
int copy_csv(std::FILE* in, std::FILE* out)
{
    csv_reader reader = csv_open(in);
    std::vector<std::string> fields;
    std::string fault;
    std::string text;
    while (csv_read_row(reader, fields, fault) == csv_read::row) {
        csv_append_row(text, fields);
        if (text.size() > (1 << 20)) {
            std::fwrite(text.data(), 1, text.size(), out);
            text.clear();
        }
    }
    std::fwrite(text.data(), 1, text.size(), out);
    return 0;
}

double seconds_for(
    const std::string& in_path, const std::string& out_path, bool compute, const mom_settings* mom = nullptr)
{
    std::FILE* in = std::fopen(in_path.c_str(), "rb");
    std::FILE* out = std::fopen(out_path.c_str(), "wb");
    auto start = std::chrono::steady_clock::now();
    output_target target;
    target.use_descriptor(fileno(out), out_path);
    int status = compute ? run_batch(in, in_path, target, {}, mom) : copy_csv(in, out);
    std::fclose(out);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fclose(in);
    if (status != 0) {
        std::fprintf(stderr, "batch_bench: the batch ended with status %d\n", status);
        std::exit(1);
    }
    return seconds;
}

// The cross-check's runs of every row, first with the process and the threads and nec2c
// runs it starts held to one core, then on every core it may use. A radius of 5 cm lets
// every generated structure be modelled.
void bench_mom(const std::string& in, const std::string& out, long rows)
{
    mom_settings thin;
    thin.radius_m = 0.05;
    cpu_set_t all;
    sched_getaffinity(0, sizeof all, &all);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    sched_setaffinity(0, sizeof one, &one);
    double single = seconds_for(in, out, true, &thin);
    sched_setaffinity(0, sizeof all, &all);
    double every = seconds_for(in, out, true, &thin);
    std::printf("%ld rows, batch --mom (16 rows to a nec2c process)\n", rows);
    std::printf("one core:  %.2f s, %.0f rows/s\n", single, rows / single);
    std::printf("%d cores: %.2f s, %.0f rows/s\n", CPU_COUNT(&all), every, rows / every);
}

} // namespace

int main(int argc, char** argv)
{
    bool mom = argc > 1 && std::string(argv[1]) == "--mom";
    const char* count = argc > (mom ? 2 : 1) ? argv[mom ? 2 : 1] : nullptr;
    long rows = count ? std::atol(count) : mom ? 1000 : 1000000;
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kelmovix_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string in = (dir / "structures.csv").string();
    std::string out = (dir / "out.csv").string();
    generate(in, rows);
    if (mom) {
        bench_mom(in, out, rows);
        std::filesystem::remove_all(dir);
        return 0;
    }
    // Warm the page cache, then the fastest of three runs of each.
    seconds_for(in, out, false);
    double copy = 1e9, batch = 1e9;
    for (int run = 0; run < 3; ++run) {
        copy = std::min(copy, seconds_for(in, out, false));
        batch = std::min(batch, seconds_for(in, out, true));
    }
    std::printf("%ld rows, %.1f MB in\n", rows, std::filesystem::file_size(in) / 1e6);
    std::printf("read and write only: %.3f s, %.0f rows/s\n", copy, rows / copy);
    cpu_set_t cpus;
    sched_getaffinity(0, sizeof cpus, &cpus);
    std::printf(
        "batch:               %.3f s, %.0f rows/s on %d cores\n", batch, rows / batch, CPU_COUNT(&cpus));
    std::printf("batch speed / read-and-write speed: %.2f\n", copy / batch);
    std::filesystem::remove_all(dir);
    return 0;
}
