// File output on the host's file system, shared by the backends.
#pragma once

bool posix_file_open(const char* name);
bool posix_file_write_byte(unsigned char byte);
bool posix_file_close();
