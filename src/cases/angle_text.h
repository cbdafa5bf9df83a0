// Latitudes and longitudes as engineers have them: decimal degrees, or degrees, minutes
// and seconds with a hemisphere letter, as FCC data gives them.
#pragma once

#include <string>
#include <string_view>

enum class angle_axis { latitude, longitude };

// `text` as degrees, negative south and west. Decimal degrees are read as every other
// number is; anything else by GeographicLib's DMS reader: 40d30'15"N, 40:30:15N, 40.5N,
// N40d30.25, 40°30′15″N, and 40d30m15sN with m and s for minutes and seconds. A hemisphere
// letter must belong to `axis`. False with `why` (to follow the value in a message) for
// anything else; the range is left to the caller.
bool read_angle(std::string_view text, angle_axis axis, double* degrees, std::string* why);
