// Keys from the terminal through curses into the key decoder and the key queue, and
// the waits: each sleeps until a key, a signal, a resize or the time it waits for,
// and wakes for nothing else.
#pragma once

// `escape_time_ms`: how long a lone Escape waits for the rest of a sequence.
void terminal_input_reset(bool utf8, int escape_time_ms);
void terminal_input_poll_keys();
// Shows the screen, then sleeps until a whole key is in the key queue.
void terminal_input_wait_for_key();
// Shows the screen, then lets `ms` milliseconds pass; typed keys join the queue.
void terminal_input_delay(int ms);
