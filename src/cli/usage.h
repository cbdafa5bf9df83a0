// A usage or input error of the command line: one line on stderr and exit status 2.
#pragma once

#include <string>

int usage_error(const std::string& message);
