// Figures of the real program in a terminal (a pseudo-terminal of 80x25), each beside
// the same figure of a bare ncurses program (bare_ncurses.c) that shows the very
// screens the program shows for the same keys: start-up to the complete first
// screen, wake-ups while idle at the main menu, CPU time and latency per key and the
// bytes sent over a whole calculation, and the bytes sent at the end. Then a command-line
// estimate and --help from start to end, beside /bin/true, the least any program can cost.
#include "app/main_loop.h"
#include "platform/backend.h"
#include "platform/screen.h"
#include "platform/scripted.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using steady = std::chrono::steady_clock;

// The worked example typed in full, the estimate recomputed, the efficiency edited, then quit.
const std::vector<std::string> calculation_keys = {
    "A",
    "F",
    "1",
    "\r",
    "E",
    "K",
    "1",
    "0",
    "0",
    "0",
    "\r",
    "\r",
    "S",
    "H",
    "W",
    "0",
    ".",
    "2",
    "5",
    "\r",
    "D",
    "K",
    "1",
    "\r",
    "E",
    "0",
    ".",
    "5",
    "\r",
    "\r",
    "S",
    "E",
    "0",
    ".",
    "6",
    "\r",
    "\r",
    "Q",
    "y",
};

constexpr int runs = 5;
// Start-up alone is short and noisy: many more runs of it, the two programs in turn.
constexpr int start_runs = 41;
constexpr int idle_seconds = 3;
// A screen counts as complete once the terminal has had no byte for this long.
constexpr int settle_ms = 40;
// A command-line run takes about a millisecond: many runs, the two programs in turn.
constexpr int command_runs = 301;

std::vector<std::string> screens;

void keep_screen()
{
    std::string cells(reinterpret_cast<const char*>(video_page_memory(0)), sizeof(screen_type));
    cells += static_cast<char>(screen_cursor_col());
    cells += static_cast<char>(screen_cursor_row());
    screens.push_back(cells);
}

// The screens the program shows at each wait for a key of the calculation, from the
// scripted backend, written where the bare program can read them.
std::string record_screens()
{
    std::string keys;
    for (const std::string& key : calculation_keys)
        keys += key;
    scripted_start(keys);
    scripted_on_wait(keep_screen);
    screen_reset();
    try {
        kelmovix_main();
    } catch (const session_ended&) {
    }
    std::string path = "/tmp/kelmovix-bench-screens-" + std::to_string(getpid());
    std::ofstream file(path, std::ios::binary);
    for (const std::string& screen : screens)
        file << screen;
    return path;
}

// Reads until `settle_ms` pass without a byte; the bytes and the time of the last one.
struct burst {
    size_t bytes = 0;
    steady::time_point last;
};

burst read_burst(int master, steady::time_point since, int first_byte_ms = 10000)
{
    burst got{0, since};
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, got.bytes == 0 ? first_byte_ms : settle_ms) <= 0)
            return got;
        char chunk[4096];
        ssize_t n = read(master, chunk, sizeof chunk);
        if (n <= 0)
            return got;
        got.bytes += static_cast<size_t>(n);
        got.last = steady::now();
    }
}

// Time the process has spent on a CPU, from the scheduler's nanosecond count.
double cpu_us(pid_t pid)
{
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double on_cpu_ns = 0;
    schedstat >> on_cpu_ns;
    return on_cpu_ns / 1e3;
}

// How often the process has gone to sleep and been woken, voluntarily or not.
long context_switches(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    long total = 0;
    while (std::getline(status, line))
        if (line.find("ctxt_switches:") != std::string::npos)
            total += std::atol(line.substr(line.find(':') + 1).c_str());
    return total;
}

struct figures {
    double idle_wakeups_per_s = 0;
    double cpu_per_key_us = 0;
    double latency_us = 0;
    size_t calculation_bytes = 0;
    size_t exit_bytes = 0;
};

// Children are spawned (posix_spawn: vfork and exec), never forked: a fork copies this large
// process's page tables first, which would add milliseconds to every figure, both sides alike.
pid_t spawn(const std::vector<const char*>& command, const posix_spawn_file_actions_t& actions,
    const posix_spawnattr_t* attributes, char* const* environment)
{
    pid_t pid = -1;
    if (posix_spawn(&pid, command[0], &actions, attributes, const_cast<char* const*>(command.data()),
            environment) != 0)
        return -1;
    return pid;
}

// The command in a session of its own on a new pseudo-terminal, its controlling terminal.
pid_t start_in_pty(const std::vector<const char*>& command, int& master)
{
    winsize size{25, 80, 0, 0};
    int slave = -1;
    char slave_name[64];
    if (openpty(&master, &slave, slave_name, nullptr, &size) != 0)
        return -1;
    fcntl(master, F_SETFD, FD_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened anew in the new session, the terminal becomes the child's controlling terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, slave_name, O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, slave);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    char term[] = "TERM=xterm-256color";
    char lang[] = "LANG=C.UTF-8";
    char* environment[] = {term, lang, nullptr};
    pid_t pid = spawn(command, actions, &attributes, environment);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(slave);
    return pid;
}

struct start_figures {
    double ms;     // from the spawn to the first screen's last byte
    double cpu_ms; // on a CPU until then, which load on the machine disturbs less
};

start_figures start_once(const std::vector<const char*>& command)
{
    int master = -1;
    steady::time_point start = steady::now();
    pid_t pid = start_in_pty(command, master);
    burst first = read_burst(master, start);
    start_figures f{std::chrono::duration<double, std::milli>(first.last - start).count(), cpu_us(pid) / 1e3};
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(master);
    return f;
}

figures run_once(const std::vector<const char*>& command, bool measure_idle)
{
    figures f;
    int master = -1;
    steady::time_point start = steady::now();
    pid_t pid = start_in_pty(command, master);
    f.calculation_bytes = read_burst(master, start).bytes;
    if (measure_idle) {
        long before = context_switches(pid);
        sleep(idle_seconds);
        f.idle_wakeups_per_s = static_cast<double>(context_switches(pid) - before) / idle_seconds;
    }
    // Every key but the last, whose answer is the end of the process.
    size_t typed = calculation_keys.size() - 1;
    double cpu_before = cpu_us(pid);
    double latency_total = 0;
    for (size_t k = 0; k < typed; ++k) {
        const std::string& key = calculation_keys[k];
        steady::time_point sent = steady::now();
        if (write(master, key.data(), key.size()) != static_cast<ssize_t>(key.size()))
            break;
        burst answer = read_burst(master, sent);
        f.calculation_bytes += answer.bytes;
        latency_total += std::chrono::duration<double, std::micro>(answer.last - sent).count();
    }
    f.cpu_per_key_us = (cpu_us(pid) - cpu_before) / static_cast<double>(typed);
    f.latency_us = latency_total / static_cast<double>(typed);
    const std::string& last_key = calculation_keys.back();
    if (write(master, last_key.data(), last_key.size()) == static_cast<ssize_t>(last_key.size()))
        f.exit_bytes = read_burst(master, steady::now(), 1000).bytes;
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    return f;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// From the spawn to the end of the process, its standard output thrown away.
double command_ms(const std::vector<const char*>& command)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    steady::time_point start = steady::now();
    pid_t pid = spawn(command, actions, nullptr, environ);
    waitpid(pid, nullptr, 0);
    double ms = std::chrono::duration<double, std::milli>(steady::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return ms;
}

void print_row(const char* what, double program, double bare, const char* unit)
{
    std::printf(
        "%-34s %10.2f %10.2f %8.2fx  %s\n", what, program, bare, bare > 0 ? program / bare : 0.0, unit);
}

} // namespace

int main(int argc, char** argv)
{
    const char* program = argc > 1 ? argv[1] : "build/src/main/kelmovix";
    const char* bare = argc > 2 ? argv[2] : "build/bench/bare_ncurses";
    std::string screens_file = record_screens();
    std::vector<const char*> program_command = {program, nullptr};
    std::vector<const char*> bare_command = {bare, screens_file.c_str(), nullptr};

    std::vector<figures> of_program, of_bare;
    for (int run = 0; run < runs; ++run) {
        of_program.push_back(run_once(program_command, run == 0));
        of_bare.push_back(run_once(bare_command, run == 0));
    }
    std::vector<double> start_program, start_bare, start_cpu_program, start_cpu_bare;
    for (int run = 0; run < start_runs; ++run) {
        start_figures p = start_once(program_command);
        start_figures b = start_once(bare_command);
        start_program.push_back(p.ms);
        start_cpu_program.push_back(p.cpu_ms);
        start_bare.push_back(b.ms);
        start_cpu_bare.push_back(b.cpu_ms);
    }
    std::remove(screens_file.c_str());
    std::vector<const char*> estimate_command = {program, "estimate", "--field", "1000@1km", "--freq", "1.0",
        "--height", "0.25wl", "--distance", "1km", "--efficiency", "0.5", nullptr};
    std::vector<const char*> true_command = {"/bin/true", nullptr};
    std::vector<const char*> help_command = {program, "--help", nullptr};
    std::vector<double> estimate_ms, help_ms, true_ms;
    for (int run = 0; run < command_runs; ++run) {
        estimate_ms.push_back(command_ms(estimate_command));
        help_ms.push_back(command_ms(help_command));
        true_ms.push_back(command_ms(true_command));
    }

    auto median_of = [](const std::vector<figures>& all, double figures::*field) {
        std::vector<double> values;
        for (const figures& f : all)
            values.push_back(f.*field);
        return median(values);
    };
    std::printf("TERM=xterm-256color, 80x25, UTF-8; %zu keys; medians of %d runs (%d for start-up)\n",
        calculation_keys.size(), runs, start_runs);
    std::printf("%-34s %10s %10s %9s\n", "", "kelmovix", "bare", "ratio");
    print_row("start to the complete first screen", median(start_program), median(start_bare), "ms");
    print_row("CPU time until then", median(start_cpu_program), median(start_cpu_bare), "ms");
    print_row("CPU per key", median_of(of_program, &figures::cpu_per_key_us),
        median_of(of_bare, &figures::cpu_per_key_us), "us");
    print_row("key to its last byte on screen", median_of(of_program, &figures::latency_us),
        median_of(of_bare, &figures::latency_us), "us");
    print_row("bytes over the whole calculation", static_cast<double>(of_program[0].calculation_bytes),
        static_cast<double>(of_bare[0].calculation_bytes), "bytes");
    print_row("bytes sent at the end", static_cast<double>(of_program[0].exit_bytes),
        static_cast<double>(of_bare[0].exit_bytes), "bytes");
    std::printf("%-34s %10.2f %10.2f %9s  per second, idle %d s at the main menu\n", "wake-ups while idle",
        of_program[0].idle_wakeups_per_s, of_bare[0].idle_wakeups_per_s, "", idle_seconds);
    std::printf("\n%-34s %10s %10s %9s\n", "", "kelmovix", "/bin/true", "ratio");
    print_row("`estimate`, start to end", median(estimate_ms), median(true_ms), "ms");
    print_row("`--help`, start to end", median(help_ms), median(true_ms), "ms");
    std::printf("(medians of %d runs, the three in turn)\n", command_runs);
    return 0;
}
