// File output on the host's file system, shared by the backends.
#pragma once

// A regular file (new, existing, or behind a symlink) is written to a temporary file
// beside it and replaces it only at a close after which nothing failed; a device or a
// pipe is written directly. Opening never waits for a pipe's reader.
bool posix_file_open(const char* name);
// Waits for a slow device or pipe only until the save's time limit has run out, or until
// a signal that ends the session breaks the wait.
bool posix_file_write_byte(unsigned char byte);
// False when syncing, closing or replacing the target failed. After a failed write
// the target is kept as it was.
bool posix_file_close();
// Closes without replacing anything, for a save that failed before the close.
void posix_file_abandon();
