// What the emulated PC needs from the world outside: a terminal for people, a script
// for tests. Exactly one backend is in use at a time.
#pragma once

struct console_backend {
    void (*bell)();
    // Takes keys already typed into the key queue, without waiting.
    void (*poll_keys)();
    // Shows the screen, then blocks until at least one key byte is in the key queue.
    void (*wait_for_key)();
    // Shows the screen, then lets `ms` milliseconds pass; typed keys join the queue.
    void (*delay)(int ms);
    bool (*file_open)(const char* name);
    bool (*file_write_byte)(unsigned char byte);
    bool (*file_close)();
};

void use_backend(const console_backend* backend);
const console_backend& current_backend();

// Thrown out of a wait when the session is over before the program quits: the script
// ran out of keys, the terminal went away, or the user or a signal interrupted it.
struct session_ended { };
