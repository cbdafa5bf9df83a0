// The operations PROJ listed, as text for the cache: a line for the installation they were
// listed for, then one a line, every field on one line whatever it holds.
#pragma once

#include "datum/operation.h"

std::string listing_text(const std::string& installation, const std::vector<datum_operation>& ops);

// The operations, when `text` is a whole listing made for `installation`.
std::optional<std::vector<datum_operation>> read_listing(const std::string& text, const std::string& installation);
