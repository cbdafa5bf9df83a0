// Output to one file or device at a time, opened by the name the user typed.
#pragma once

// Creates or truncates the file; false when it cannot be opened.
bool file_open(const char* name);
// Writes one byte at once, unbuffered, so a failure shows at the write that met it.
bool file_write_byte(unsigned char byte);
// False when the close reports a failure, such as data that never reached the device.
bool file_close();
