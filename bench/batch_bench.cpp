// The batch from CSV file to CSV file on generated structures spread over the whole
// ranges, as a process beside two others on the same files: an awk field copy (every
// field split and joined again) and batch_floor, the least a program can do to write the
// batch's very output. Each runs on one CPU, on two and on every CPU the bench may use.
// With --mom, the batch with the moment-method cross-check of every row on one core and
// on all cores.
// Usage: batch_bench [--program PATH] [--runs N] [ROWS] | batch_bench --mom [ROWS]
#include "batch/batch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const height_units[] = {"wl", "ft", "m", "deg"};
const char* const distance_units[] = {"mi", "ft", "km", "m"};

// One row in range for its unit: heights of 0.051 to 0.624 wavelength and distances of 31 m to
// 16 km, inside the bounds by more than the six digits written can round; a structure by
// position lies at least 0.001 degree of latitude, 111 m, north of its station.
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
            0.1 + 0.8999 * unit(random), 40.001 + 0.099 * unit(random), -75.0 + 0.1 * unit(random));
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

double seconds_in_process(const std::string& in_path, const std::string& out_path, const mom_settings* mom)
{
    std::FILE* in = std::fopen(in_path.c_str(), "rb");
    std::FILE* out = std::fopen(out_path.c_str(), "wb");
    auto start = std::chrono::steady_clock::now();
    output_target target;
    target.use_descriptor(fileno(out), out_path);
    int status = run_batch(in, in_path, target, {}, mom);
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
    double single = seconds_in_process(in, out, &thin);
    sched_setaffinity(0, sizeof all, &all);
    double every = seconds_in_process(in, out, &thin);
    std::printf("%ld rows, batch --mom (16 rows to a nec2c process)\n", rows);
    std::printf("one core:  %.2f s, %.0f rows/s\n", single, rows / single);
    std::printf("%d cores: %.2f s, %.0f rows/s\n", CPU_COUNT(&all), every, rows / every);
}

// What one run of a process cost: its time from start to end, its CPU time and its peak memory.
struct run_figures {
    double seconds;
    double cpu_seconds;
    double peak_mb;
};

double seconds_of(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// Runs `command` held to `cpus`, its standard output into `out_path` when given; stops the
// bench when it fails, as a figure of a failed run means nothing.
run_figures run_process(
    const std::vector<std::string>& command, const cpu_set_t& cpus, const std::string& out_path)
{
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        sched_setaffinity(0, sizeof cpus, &cpus);
        int out = open(out_path.empty() ? "/dev/null" : out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        std::vector<char*> argv;
        for (const std::string& word : command)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "batch_bench: %s ended with status %d\n", command[0].c_str(), status);
        std::exit(1);
    }
    return {seconds, seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime),
        static_cast<double>(usage.ru_maxrss) / 1024.0};
}

cpu_set_t first_cpus(const cpu_set_t& all, int count)
{
    cpu_set_t some;
    CPU_ZERO(&some);
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&some) < count; ++cpu)
        if (CPU_ISSET(cpu, &all))
            CPU_SET(cpu, &some);
    return some;
}

bool same_bytes(const std::string& a, const std::string& b)
{
    std::ifstream one(a, std::ios::binary), two(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(one), std::istreambuf_iterator<char>(),
        std::istreambuf_iterator<char>(two), std::istreambuf_iterator<char>());
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct program_runs {
    const char* name;
    std::vector<std::string> command; // standard output is the output file
    std::vector<run_figures> runs;
};

std::vector<double> field_of(const program_runs& program, double run_figures::*field)
{
    std::vector<double> values;
    for (const run_figures& run : program.runs)
        values.push_back(run.*field);
    return values;
}

// The batch's time over another's, run by run: the median, and the least and most.
void print_ratio(const program_runs& batch, const program_runs& other)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < batch.runs.size(); ++i)
        ratios.push_back(batch.runs[i].seconds / other.runs[i].seconds);
    std::printf("  batch / %-6s %.2fx (%.2fx to %.2fx)\n", other.name, median(ratios),
        *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
}

void bench_cpus(
    const char* what, const cpu_set_t& cpus, std::vector<program_runs>& programs, long rows, int runs)
{
    for (program_runs& program : programs)
        program.runs.clear();
    for (int run = 0; run < runs; ++run)
        for (program_runs& program : programs)
            program.runs.push_back(run_process(program.command, cpus, ""));
    std::printf("%s (%d CPUs), medians of %d runs:\n", what, CPU_COUNT(&cpus), runs);
    for (const program_runs& program : programs) {
        double seconds = median(field_of(program, &run_figures::seconds));
        double cpu = median(field_of(program, &run_figures::cpu_seconds));
        std::vector<double> peaks = field_of(program, &run_figures::peak_mb);
        std::printf("  %-6s %7.3f s, %5.2f M rows/s, CPU %.2f us a row, peak %.0f MB\n", program.name,
            seconds, rows / seconds / 1e6, cpu * 1e6 / rows, *std::max_element(peaks.begin(), peaks.end()));
    }
    print_ratio(programs[0], programs[1]);
    print_ratio(programs[0], programs[2]);
}

// Where the files go: TMPDIR when set, else the RAM-backed /dev/shm, so that the disk is not measured.
std::filesystem::path scratch_directory()
{
    const char* tmpdir = std::getenv("TMPDIR");
    std::filesystem::path base = tmpdir && *tmpdir  ? std::filesystem::path(tmpdir)
        : std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                    : std::filesystem::temp_directory_path();
    return base / ("kelmovix_bench_" + std::to_string(getpid()));
}

} // namespace

int main(int argc, char** argv)
{
    bool mom = false;
    std::string program = KELMOVIX_PROGRAM;
    int runs = 5;
    long rows = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--mom")
            mom = true;
        else if (arg == "--program" && i + 1 < argc)
            program = argv[++i];
        else if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            rows = std::atol(arg.c_str());
    }
    if (rows <= 0)
        rows = mom ? 1000 : 1000000;
    std::filesystem::path dir = scratch_directory();
    std::filesystem::create_directories(dir);
    std::string in = (dir / "structures.csv").string();
    std::string out = (dir / "out.csv").string();
    generate(in, rows);
    if (mom) {
        bench_mom(in, out, rows);
        std::filesystem::remove_all(dir);
        return 0;
    }

    std::string floor_out = (dir / "floor.csv").string();
    std::vector<program_runs> programs = {
        {"batch", {program, "batch", in, "--output", out}, {}},
        {"awk", {"/usr/bin/awk", "-F,", "-v", "OFS=,", "{ $1 = $1; print }", in}, {}},
        {"floor", {BATCH_FLOOR, in, floor_out}, {}},
    };
    cpu_set_t all;
    sched_getaffinity(0, sizeof all, &all);
    // Once to warm the page cache, and to see that the floor writes the batch's very output.
    for (program_runs& p : programs)
        run_process(p.command, all, "");
    if (!same_bytes(out, floor_out)) {
        std::fprintf(stderr, "batch_bench: batch_floor's output is not the batch's\n");
        std::filesystem::remove_all(dir);
        return 1;
    }
    std::printf("%ld rows, %.1f MB in, %.1f MB out, files in %s\n", rows,
        std::filesystem::file_size(in) / 1e6, std::filesystem::file_size(out) / 1e6,
        dir.parent_path().c_str());
    bench_cpus("one CPU", first_cpus(all, 1), programs, rows, runs);
    bench_cpus("two CPUs", first_cpus(all, 2), programs, rows, runs);
    bench_cpus("every CPU", all, programs, rows, runs);
    std::filesystem::remove_all(dir);
    return 0;
}
