// The standard streams of the command-line modes.
#pragma once

#include <string>

// Puts /dev/null, opened the wrong way round, on each of standard input, output and error
// that is closed: no file the mode opens takes its place, and writing to a closed standard
// output fails as it should.
void standard_streams_hold_closed();

// Flushes and closes standard output, whatever wrote to it; "" or the message.
std::string standard_output_close();
