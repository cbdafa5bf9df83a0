// PROJ's search for the transformations between two datums takes most of a run's time
// where the NADCON grids are missing, and its answer changes only with the installation:
// it is kept in the user's cache, under the installation it was made for, and searched
// again whenever anything of that differs.
#pragma once

#include "datum/operation.h"

#include <functional>

// The operations listed for `installation` in `dir`'s cache, else those `search` gives,
// then written there for the next run. A cache that cannot be read or written is passed
// by; an empty `dir` is none.
std::vector<datum_operation> cached_operations(const std::string& dir, const std::string& installation,
    const std::function<std::vector<datum_operation>()>& search);
