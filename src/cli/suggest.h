// The known name nearest to a mistyped one, for "did you mean" in a message.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The one of `known` within a few typing mistakes of `typed` (a letter missing, added,
// changed, or two swapped; any case), the nearest first in `known`'s order on a tie;
// "" when none is that near.
std::string nearest_known(std::string_view typed, const std::vector<std::string>& known);
