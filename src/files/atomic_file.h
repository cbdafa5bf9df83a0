// A file written whole or not at all: a regular file (new, existing, or behind a symlink)
// is written to a temporary file beside it, which replaces it only when every byte is
// written, synced and closed; a device or a pipe is written directly. The temporary file
// has no name until the commit where the file system allows it (O_TMPFILE), so that even
// a run killed outright leaves nothing behind.
#pragma once

#include <cstddef>
#include <string>

class atomic_file {
public:
    atomic_file() = default;
    // Abandons a file that was not committed.
    ~atomic_file();
    atomic_file(const atomic_file&) = delete;
    atomic_file& operator=(const atomic_file&) = delete;

    // Returns 0 or the errno of the failure. Opening never waits for a pipe's reader. With
    // `write_time_limit_ms` above 0, writes to a slow device or pipe wait only that long
    // altogether; with 0 they wait as long as the reader takes.
    int open(const char* name, int write_time_limit_ms = 0);
    // Writes to a descriptor that stays the caller's, such as standard output; commit
    // leaves it open.
    void use_descriptor(int fd);
    // Returns 0 or the errno of the failure; after a failure the target is kept as it was.
    int write(const char* data, std::size_t size);
    // Returns 0 or the errno of the sync, close or rename that failed.
    int commit();
    // Closes without replacing anything, and removes the temporary file.
    void abandon();

    bool is_open() const { return fd_ >= 0; }

private:
    bool wait_until_writable();
    int name_unnamed();

    int fd_ = -1;
    bool owns_fd_ = false;
    bool unnamed_ = false; // an O_TMPFILE file, named only at the commit
    int temp_slot_ = -1;   // where the temporary file's name waits for an interrupt's removal
    std::string temp_path_;
    std::string target_path_;
    long long deadline_ms_ = 0; // on the steady clock; 0: no time limit
};

// Removes every temporary file that an open atomic_file holds. Safe in a signal handler:
// a program ended by a signal calls it so that it leaves no temporary file behind.
void atomic_file_remove_temporaries();
