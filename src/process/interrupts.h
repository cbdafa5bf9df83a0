// SIGINT, SIGTERM and SIGHUP for the command-line modes: caught in one thread, they end every
// child, remove the program run's temporary directory and the files named here, and end the
// program with status 128 + the signal. A write to a pipe whose reader has gone (SIGPIPE) ends
// it the same way, without a word, with 141.
#pragma once

#include <csignal>
#include <string>
#include <thread>

class process_interrupt_guard {
public:
    // Made before any other thread, which all then leave the signals to the watching thread.
    process_interrupt_guard();
    // Stops watching and lets the signals through again, as they were; removes the run's
    // temporary directory, as every child has ended.
    ~process_interrupt_guard();
    process_interrupt_guard(const process_interrupt_guard&) = delete;
    process_interrupt_guard& operator=(const process_interrupt_guard&) = delete;

private:
    sigset_t caught_, previous_;
    struct sigaction previous_pipe_ = {};
    int signals_fd_ = -1, stop_fd_ = -1, closed_pipe_fd_ = -1;
    std::thread watcher_;
};

// Has an interrupt call `remove_more` as well, for files kept track of where this layer cannot
// see them; it must be safe to call at any moment, as a signal handler must.
void process_interrupt_also_call(void (*remove_more)());

// A file being written that an interrupt removes: a temporary one not yet renamed into place.
void process_interrupt_remove_file(const std::string& path);
// The file is renamed, or removed, and is no longer the interrupt's to remove.
void process_interrupt_forget_file(const std::string& path);
