// Start-up figures of the real program in a terminal (a pseudo-terminal of 80x25):
// time from start to the complete first screen, the bytes sent to the terminal for
// it, and the CPU time the program uses while it sits 5 seconds at the main menu.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using steady = std::chrono::steady_clock;

struct first_screen {
    double ms;
    size_t bytes;
};

// Reads what the program sends until `quiet_ms` pass without a byte after `until` has been seen.
first_screen read_first_screen(int master, steady::time_point start, const std::string& until, int quiet_ms)
{
    std::string seen;
    steady::time_point last_byte = start;
    for (;;) {
        pollfd p{master, POLLIN, 0};
        bool complete = seen.find(until) != std::string::npos;
        if (poll(&p, 1, complete ? quiet_ms : 10000) <= 0)
            break;
        char chunk[4096];
        ssize_t got = read(master, chunk, sizeof chunk);
        if (got <= 0)
            break;
        seen.append(chunk, static_cast<size_t>(got));
        last_byte = steady::now();
    }
    return {std::chrono::duration<double, std::milli>(last_byte - start).count(), seen.size()};
}

// Time the process has spent on a CPU, from the scheduler's nanosecond count.
double cpu_ms(pid_t pid)
{
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double on_cpu_ns = 0;
    schedstat >> on_cpu_ns;
    return on_cpu_ns / 1e6;
}

void drain(int master)
{
    pollfd p{master, POLLIN, 0};
    char chunk[4096];
    while (poll(&p, 1, 0) > 0 && read(master, chunk, sizeof chunk) > 0) {
    }
}

} // namespace

int main(int argc, char** argv)
{
    const char* binary = argc > 1 ? argv[1] : "build/src/app/kelmovix";
    const char* term = std::getenv("BENCH_TERM") ? std::getenv("BENCH_TERM") : "xterm-256color";
    int runs = 5;
    std::vector<double> times;
    size_t bytes = 0;
    double idle_cpu = 0;
    for (int run = 0; run < runs; ++run) {
        winsize size{25, 80, 0, 0};
        int master = -1;
        steady::time_point start = steady::now();
        pid_t pid = forkpty(&master, nullptr, nullptr, &size);
        if (pid == 0) {
            setenv("TERM", term, 1);
            setenv("LANG", "C.UTF-8", 1);
            execl(binary, binary, static_cast<char*>(nullptr));
            _exit(127);
        }
        first_screen shown = read_first_screen(master, start, "<Q>uit  < >", 300);
        times.push_back(shown.ms);
        bytes = shown.bytes;
        if (run == 0) {
            double before = cpu_ms(pid);
            for (int second = 0; second < 5; ++second) {
                sleep(1);
                drain(master);
            }
            idle_cpu = cpu_ms(pid) - before;
        }
        ssize_t ignored = write(master, "qy", 2);
        (void)ignored;
        drain(master);
        int status = 0;
        waitpid(pid, &status, 0);
        close(master);
    }
    std::sort(times.begin(), times.end());
    std::printf("terminal            %s, 80x25, UTF-8\n", term);
    std::printf("first screen        %.1f ms to its last byte (median of %d runs)\n",
                times[times.size() / 2], runs);
    std::printf("bytes for it        %zu\n", bytes);
    std::printf("idle CPU            %.2f ms in 5 s at the main menu\n", idle_cpu);
    return 0;
}
