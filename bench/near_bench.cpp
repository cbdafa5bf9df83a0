// kelmovix near's nationwide run on generated data of the real size: reading the ASR's and
// LMS's files, pairing every station with every structure within its reach and the
// textbook estimate of each pair, beside the floor of only reading the same files and
// splitting them into fields. Run it under `taskset -c 0` for one core.
// Usage: near_bench [--keep DIR] [benchmark options]
#include "fcc/both_readers.h"
#include "fcc/records.h"
#include "near/near_question.h"
#include "near_data.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string data_dir;

double peak_rss_mb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Reads `path` a MiB at a time and splits each record into fields, views of the buffer:
// lines for the ASR's files, `|^|`-ended records for LMS's.
std::size_t split_fields(const std::string& path, bool caret_marked, std::vector<std::string_view>& fields)
{
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return 0;
    std::vector<char> buffer(1 << 21);
    std::size_t held = 0, count = 0;
    for (;;) {
        ssize_t got = read(fd, buffer.data() + held, buffer.size() - held);
        if (got <= 0)
            break;
        held += static_cast<std::size_t>(got);
        std::size_t start = 0;
        for (;;) {
            std::string_view rest(buffer.data() + start, held - start);
            std::size_t end = caret_marked ? rest.find("|^|") : rest.find('\n');
            if (end == std::string_view::npos)
                break;
            std::string_view record = rest.substr(0, end);
            fields.clear();
            for (std::size_t at = 0;;) {
                std::size_t bar = record.find('|', at);
                fields.push_back(record.substr(at, bar - at));
                if (bar == std::string_view::npos)
                    break;
                at = bar + 1;
            }
            count += fields.size();
            start += end + (caret_marked ? 3 : 1);
        }
        std::memmove(buffer.data(), buffer.data() + start, held - start);
        held -= start;
    }
    close(fd);
    return count;
}

void bm_read_and_split_only(benchmark::State& state)
{
    std::vector<std::string_view> fields;
    for (auto _ : state) {
        std::size_t count = 0;
        for (const char* file : {"RA.dat", "CO.dat", "EN.dat"})
            count += split_fields(data_dir + "/asr/" + file, false, fields);
        for (const char* file : {"gis_facility.dat", "gis_application.dat", "gis_am_ant_sys.dat",
                 "gis_am_towers.dat", "gis_am_augs.dat"})
            count += split_fields(data_dir + "/lms/" + file, true, fields);
        benchmark::DoNotOptimize(count);
        state.counters["fields"] = static_cast<double>(count);
    }
}
BENCHMARK(bm_read_and_split_only)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// With the datum's cache of PROJ's search in the data's folder: kept from the run before
// (as every run after the first finds it), or removed before each run.
enum class datum_cache { kept, removed };

fcc::am_read_options am_options()
{
    fcc::am_read_options options;
    options.programs.cache_dir = data_dir + "/cache";
    return options;
}

void bm_near_all(benchmark::State& state, near_reach reach, datum_cache cache)
{
    fcc::am_read_options options = am_options();
    fcc::read_am(data_dir + "/lms", options); // the cache as the runs before left it
    for (auto _ : state) {
        if (cache == datum_cache::removed) {
            state.PauseTiming();
            std::filesystem::remove_all(options.programs.cache_dir);
            state.ResumeTiming();
        }
        fcc::fcc_data read = fcc::read_asr_and_am(data_dir + "/asr", {}, data_dir + "/lms", options);
        const fcc::asr_data& asr = read.asr;
        const fcc::am_data& am = read.am;
        near_request request;
        request.question = near_question::all;
        request.reach = reach;
        request.efficiency = 0.5;
        near_answer answer = answer_near(request, asr, am);
        benchmark::DoNotOptimize(answer.rows.data());
        state.counters["structures"] = static_cast<double>(asr.structures.size());
        state.counters["systems"] = static_cast<double>(am.systems.size());
        state.counters["pairs"] = static_cast<double>(answer.rows.size());
    }
    state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK_CAPTURE(bm_near_all, rule_reach, near_reach::rule, datum_cache::kept)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(bm_near_all, rule_reach_datum_searched, near_reach::rule, datum_cache::removed)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(bm_near_all, textbook_reach, near_reach::textbook, datum_cache::kept)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The three steps apart, to show where the time goes.
void bm_read_asr(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fcc::read_asr(data_dir + "/asr").structures.size());
}
BENCHMARK(bm_read_asr)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void bm_read_am(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fcc::read_am(data_dir + "/lms", am_options()).systems.size());
}
BENCHMARK(bm_read_am)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void bm_pair_and_estimate(benchmark::State& state, near_reach reach)
{
    fcc::asr_data asr = fcc::read_asr(data_dir + "/asr");
    fcc::am_data am = fcc::read_am(data_dir + "/lms", am_options());
    near_request request;
    request.question = near_question::all;
    request.reach = reach;
    request.efficiency = 0.5;
    for (auto _ : state)
        benchmark::DoNotOptimize(answer_near(request, asr, am).rows.size());
}
BENCHMARK_CAPTURE(bm_pair_and_estimate, rule_reach, near_reach::rule)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(bm_pair_and_estimate, textbook_reach, near_reach::textbook)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Where the files go: TMPDIR when set, else the RAM-backed /dev/shm, so that the disk is not
// measured. The data are written by a child, so that the bench's peak memory is the run's own.
std::string make_data(const std::string& keep)
{
    std::string dir = keep;
    if (dir.empty()) {
        const char* tmpdir = std::getenv("TMPDIR");
        std::string base = tmpdir ? tmpdir : std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/near-bench-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return "";
        dir = pattern;
    }
    if (std::filesystem::exists(dir + "/asr/RA.dat"))
        return dir;
    pid_t child = fork();
    if (child == 0) {
        near_data_write(dir, {});
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? dir : "";
}

} // namespace

int main(int argc, char** argv)
{
    std::string keep;
    if (argc > 2 && std::string(argv[1]) == "--keep") {
        keep = argv[2];
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    data_dir = make_data(keep);
    if (data_dir.empty()) {
        std::fprintf(stderr, "near_bench: cannot write the generated data\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (keep.empty())
        std::filesystem::remove_all(data_dir);
    return 0;
}
