// The PC keyboard: key bytes in the order typed. An extended key (arrow, function key,
// Alt+letter) is the byte 0 followed by its PC scan code.
#pragma once

bool key_waiting();
// Blocks until a key byte is there; the screen is shown while it waits.
unsigned char key_read();
// Reads one byte and echoes it through console output.
unsigned char key_read_echo();

// The queue the backends fill; it keeps keys typed ahead until they are read.
void key_queue_push(unsigned char byte);
// How many more bytes the queue takes before it drops them.
int key_queue_room();
void key_queue_clear();
bool key_queue_empty();
