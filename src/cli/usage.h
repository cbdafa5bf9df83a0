// The errors that end a mode before it runs: one line on stderr and exit status 2.
#pragma once

#include <string>

// A usage error of the command line, with a pointer to --help.
int usage_error(const std::string& message);

// A file that cannot be read or written, or what a file holds: no help fixes it, so none is
// pointed to.
int input_error(const std::string& message);
