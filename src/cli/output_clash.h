// Outputs that would land on an input or on one another: refused before the run, so that no
// output replaces what it was made from or what another option wrote.
#pragma once

#include <string>
#include <vector>

struct named_path {
    std::string option, path;
};

// The first output that is an input or an earlier output, as a message; "" when none is. Empty
// paths are options not given.
std::string output_clash(const std::vector<named_path>& inputs, const std::vector<named_path>& outputs);
