// The children this program has running: each the leader of a process group of its own, at
// most one a usable CPU, all ended at once when the program is interrupted.
#pragma once

#include <functional>
#include <sys/types.h>

// The CPUs this process may run on (its affinity mask), at least 1.
unsigned process_usable_cpus();

// Waits until fewer children run than there are usable CPUs, then starts one with `spawn`
// (which returns 0 or an errno value and sets the pid) and counts it. Once
// process_children_end_all has been called it starts none and waits for the end.
int process_children_start(const std::function<int(pid_t&)>& spawn, pid_t& pid);

// The child has ended: its group is killed, and it is no longer counted. Call it before the
// child is reaped, so that its process id cannot have been given to another process. After
// process_children_end_all it waits for the end.
void process_children_done(pid_t pid);

// Kills the process group of every child running and starts no more.
void process_children_end_all();

// After process_children_end_all the program is ending: a thread that would go on to report a run
// the interrupt cut short waits here for the end instead.
[[noreturn]] void process_children_wait_for_the_end();
