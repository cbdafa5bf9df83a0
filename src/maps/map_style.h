// The colours the maps share, so a structure looks the same in every viewer.
#pragma once

#include "maps/map_features.h"

struct map_colour {
    unsigned char red, green, blue;
};

inline constexpr map_colour map_station_colour{.red = 0x1f, .green = 0x4e, .blue = 0x9a};
// Read by the index of map_circle_rules, so the order must match: first the non-directional
// circle, in the station's own blue, then the directional one in orange.
inline constexpr map_colour map_circle_colours[] = {
    {.red = 0x1f, .green = 0x4e, .blue = 0x9a},
    {.red = 0xe6, .green = 0x8a, .blue = 0x00},
};

struct map_notice_style {
    map_notice notice;
    // Serves in KML both as the Style's id and as the placemark's reference to it.
    const char* id;
    const char* text; // the value of the `notice` property
    map_colour colour;
};
// The unknown entry must stay third, since map_style_of() falls back on index 2.
inline constexpr map_notice_style map_notice_styles[] = {
    {.notice = map_notice::required,
        .id = "notice-required",
        .text = "required",
        .colour = {.red = 0xd6, .green = 0x27, .blue = 0x28}},
    {.notice = map_notice::not_required,
        .id = "notice-not-required",
        .text = "not required",
        .colour = {.red = 0x2c, .green = 0xa0, .blue = 0x2c}},
    {.notice = map_notice::unknown,
        .id = "notice-unknown",
        .text = "unknown",
        .colour = {.red = 0x80, .green = 0x80, .blue = 0x80}},
};

inline const map_notice_style& map_style_of(map_notice notice)
{
    for (const map_notice_style& style : map_notice_styles)
        if (style.notice == notice)
            return style;
    // Reached only by a value that no entry lists, which is then shown as unknown.
    return map_notice_styles[2];
}
