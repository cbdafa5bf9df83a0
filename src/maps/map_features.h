// What the maps show: stations, each with the circles of its notice rules, and
// structures, each with its values and whether notice is required.
#pragma once

#include "model/screening.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A property's value as the maps carry it; null where it could not be worked out.
using map_value = std::variant<std::nullptr_t, bool, double, std::string>;

// The name is a column's, which outlives the map: a batch of a million rows holds it once.
struct map_property {
    std::string_view name;
    map_value value;
};

struct map_station {
    std::string name;
    double lat_deg;
    double lon_deg;
    double wavelength_m;
    std::vector<map_property> properties;
};

enum class map_notice { required, not_required, unknown };

struct map_structure {
    std::string name;
    double lat_deg;
    double lon_deg;
    map_notice notice;
    std::vector<map_property> properties; // its inputs, estimate, screening and cross-check
};

struct map_contents {
    std::vector<map_station> stations;
    std::vector<map_structure> structures;
};

// The circles drawn around every station: the non-directional station's one wavelength and
// the directional station's lesser of 10 wavelengths and 3 km.
struct map_circle_rule {
    const char* name;
    const char* label;
    const screening_rule& rule;

    double radius_m(double wavelength_m) const { return rule.distance_limit_m(wavelength_m); }
};
inline constexpr map_circle_rule map_circle_rules[] = {
    {.name = "nd_notice_circle",
        .label = "1 wavelength: the non-directional station's notice distance",
        .rule = non_directional_rule},
    {.name = "da_notice_circle",
        .label = "lesser of 10 wavelengths and 3 km: the directional station's notice distance",
        .rule = directional_rule},
};
