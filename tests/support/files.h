#pragma once

#include <string>

// The whole file as bytes; "" when it cannot be read.
std::string read_file(const std::string& path);
