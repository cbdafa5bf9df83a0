// The moment-method cross-check as the program runs it, beside nec2c itself: `sweep` (231
// structures at their defaults) and `batch --mom` (generated rows) through the program's binary,
// and the floor of one nec2c process a deck (the three decks of each sweep height, run by nec2c
// alone) and of the joined decks, each on one core and on every core this process may use.
// Usage: cross_check_bench [KELMOVIX [ROWS]]
#include "mom/deck.h"
#include "mom/joined_check.h"
#include "mom/sweep.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Runs argv with its output to `out` and its errors dropped; false when it did not exit 0.
bool run(const std::vector<std::string>& argv, const std::string& out = "/dev/null")
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (rc == 0)
        waitpid(pid, &status, 0);
    return rc == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

template <class Work> double seconds_of(Work work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest of three, as the machine's other load allows.
template <class Work> double best_of_three(Work work)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i)
        best = std::min(best, seconds_of(work));
    return best;
}

// Every deck run by its own nec2c process, `threads` at a time.
void run_each(const std::vector<std::string>& decks, unsigned threads, const fs::path& dir)
{
    std::atomic<size_t> next = 0;
    std::vector<std::jthread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            std::string out = (dir / ("out" + std::to_string(t))).string();
            for (size_t i = next++; i < decks.size(); i = next++)
                run({"nec2c", "-i", decks[i], "-o", out});
        });
}

// The sweep's structures at 1 MHz and 0.5 m, as decks on disk: three of their own each, and
// joined as the program joins them for `threads` threads.
void write_sweep_decks(const fs::path& dir, unsigned threads, std::vector<std::string>& separate,
    std::vector<std::string>& joined)
{
    std::vector<nec_deck> structures;
    for (int i = 0; i < sweep_heights; ++i) {
        double wl = sweep_first_wl + i * sweep_step_wl;
        structure_wire grounded = structure_wire_at(wl, 1.0, 0.5, structure_base::grounded, 1.0);
        structure_wire insulated = structure_wire_at(wl, 1.0, 0.5, structure_base::insulated, 1.0);
        const nec_deck three[] = {structure_deck(grounded, 1.0, nec_excitation::plane_wave),
            structure_deck(insulated, 1.0, nec_excitation::plane_wave),
            structure_deck(grounded, 1.0, nec_excitation::base_voltage)};
        for (int k = 0; k < 3; ++k) {
            separate.push_back((dir / ("s" + std::to_string(i) + "-" + std::to_string(k) + ".nec")).string());
            std::ofstream(separate.back()) << nec_deck_text(three[k]);
        }
        nec_deck both = three[0];
        both.sources.push_back({nec_excitation::base_voltage, {}});
        both.currents = nec_currents::base;
        nec_deck lifted = three[1];
        lifted.currents = nec_currents::none;
        structures.push_back(both);
        structures.push_back(lifted);
    }
    size_t per_deck = std::clamp<size_t>((sweep_heights + threads - 1) / threads, 1, joined_structures);
    for (size_t i = 0; i < structures.size(); i += 2 * per_deck) {
        std::vector<nec_deck> part(
            structures.begin() + i, structures.begin() + std::min(structures.size(), i + 2 * per_deck));
        joined.push_back((dir / ("j" + std::to_string(i) + ".nec")).string());
        std::ofstream(joined.back()) << nec_joined_text(part);
    }
}

void write_rows(const fs::path& path, long rows)
{
    std::ofstream out(path);
    out << "location,field,field_at,freq_mhz,height,height_unit,distance,distance_unit,efficiency\n";
    std::mt19937_64 random(1992);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (long i = 0; i < rows; ++i) {
        char row[200];
        std::snprintf(row, sizeof row, "Tower %ld,%.2f,km,%.3f,%.4f,wl,%.3f,km,%.3f\n", i,
            10.0 + 5000.0 * unit(random), 0.54 + 1.16 * unit(random), 0.051 + 0.573 * unit(random),
            0.05 + 15.0 * unit(random), 0.1 + 0.89 * unit(random));
        out << row;
    }
}

void set_cpus(const cpu_set_t& cpus)
{
    sched_setaffinity(0, sizeof cpus, &cpus);
}

} // namespace

int main(int argc, char** argv)
{
    std::string program = argc > 1 ? argv[1] : "build/src/main/kelmovix";
    long rows = argc > 2 ? std::atol(argv[2]) : 400;
    fs::path dir = fs::temp_directory_path() / ("kelmovix_cross_check_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    cpu_set_t all;
    sched_getaffinity(0, sizeof all, &all);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    unsigned cores = static_cast<unsigned>(CPU_COUNT(&all));
    fs::path rows_csv = dir / "rows.csv";
    write_rows(rows_csv, rows);
    std::vector<std::string> sweep = {
        program, "sweep", "--field", "1000@1km", "--freq", "1.0", "--distance", "1km", "--efficiency", "0.5"};
    std::vector<std::string> batch = {
        program, "batch", "--mom", rows_csv.string(), "--output", (dir / "out.csv").string()};
    std::printf("%-52s %18s %18s\n", "", "one core", std::to_string(cores).append(" cores").c_str());
    struct figure {
        const char* what;
        double count;
        const char* unit;
        std::vector<std::string> argv;
    };
    const figure runs[] = {{"kelmovix sweep (231 structures)", 231, "structures/s", sweep},
        {"kelmovix batch --mom", static_cast<double>(rows), "rows/s", batch}};
    for (const figure& f : runs) {
        set_cpus(one);
        double single = best_of_three([&] { run(f.argv); });
        set_cpus(all);
        double every = best_of_three([&] { run(f.argv); });
        std::printf(
            "%-52s %6.0f %-11s %6.0f %s\n", f.what, f.count / single, f.unit, f.count / every, f.unit);
    }
    // the same decks for one core and for every core: joined for as many threads as there are cores
    std::vector<std::string> separate, joined;
    fs::path decks = dir / "decks";
    fs::create_directories(decks);
    write_sweep_decks(decks, cores, separate, joined);
    const struct {
        const char* what;
        const std::vector<std::string>& decks;
    } floors[] = {{"nec2c alone, the sweep's decks one process each", separate},
        {"nec2c alone, the sweep's decks joined", joined}};
    for (const auto& f : floors) {
        set_cpus(one);
        double single = best_of_three([&] { run_each(f.decks, 1, decks); });
        set_cpus(all);
        double every = best_of_three([&] { run_each(f.decks, cores, decks); });
        std::printf("%-52s %6.0f %-11s %6.0f %s\n", f.what, 231 / single, "structures/s", 231 / every,
            "structures/s");
    }
    set_cpus(all);
    fs::remove_all(dir);
    return 0;
}
