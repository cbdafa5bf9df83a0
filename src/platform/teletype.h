// The two output paths that share the one cursor.
//
// Stream output is the standard output stream of the PC: BEL rings the bell, BS, CR
// and LF move the cursor, "\n" becomes CR LF, and any other byte replaces a cell's
// character but keeps its attribute. Console output writes each byte with the current
// attribute, and LF goes down without returning to column 1.
#pragma once

void stream_put(unsigned char c);
void stream_write(const char* text);
void stream_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

void console_put(unsigned char c);
void console_write(const char* text);
void console_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
