// How the program was called, for the outputs that say how to make them again.
#pragma once

#include <string>

// Keeps the command line; cli_main calls it before any mode runs.
void invocation_keep(int argc, char** argv);
// The command line as a shell would take it back, each word quoted where it needs to be.
std::string invocation_text();
// "KELMOVIX 1.0".
std::string invocation_program();
