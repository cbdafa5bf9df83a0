/*
 * Turns stations and structures into GeoJSON text by building each feature as a JSON object, whose
 * keys keep the order they were set in, and dumping it. A structure gives one Point; a station
 * gives a Point, then a feature for each notice circle that map_circle() can draw. The pieces
 * carry no separator at their ends, so whoever joins them, map_geojson() here or map_output, has
 * to put one between features.
 */
#include "maps/map_geojson.h"

#include "formats/output_names.h"
#include "maps/map_circle.h"
#include "maps/map_style.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::ordered_json;

// "#rrggbb", as the simplestyle properties that geojson.io and others read.
std::string hex(map_colour colour)
{
    // Holds the #, six hex digits and the closing null.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text;
}

json value_of(const map_value& value)
{
    return std::visit(
        [](const auto& held) -> json {
            // JSON has no NaN or infinity, so such a number is written as null, as a missing value
            // is.
            if constexpr (std::is_same_v<std::decay_t<decltype(held)>, double>)
                return std::isfinite(held) ? json(held) : json(nullptr);
            else
                return json(held);
        },
        value);
}

json position(map_position p)
{
    return json::array({p.lon_deg, p.lat_deg});
}

json point(double lat_deg, double lon_deg)
{
    // Latitude comes first in the arguments and longitude first in map_position, hence the swap.
    return {{"type", "Point"}, {"coordinates", position({lon_deg, lat_deg})}};
}

json polygon_coordinates(const map_ring& ring)
{
    json positions = json::array();
    for (map_position p : ring)
        positions.push_back(position(p));
    // The extra array is the polygon's list of rings, which here holds the outer ring alone.
    return json::array({positions});
}

json circle_geometry(const std::vector<map_ring>& rings)
{
    // Callers leave out an empty list, which would otherwise come out as a MultiPolygon with no
    // polygons.
    if (rings.size() == 1)
        return {{"type", "Polygon"}, {"coordinates", polygon_coordinates(rings[0])}};
    json polygons = json::array();
    for (const map_ring& ring : rings)
        polygons.push_back(polygon_coordinates(ring));
    return {{"type", "MultiPolygon"}, {"coordinates", polygons}};
}

json feature(json geometry, json properties)
{
    return {{"type", "Feature"}, {"geometry", std::move(geometry)}, {"properties", std::move(properties)}};
}

void add_properties(json& properties, const std::vector<map_property>& more)
{
    // Set by key, so a property named like one already present replaces its value instead of
    // adding a second key.
    for (const map_property& property : more)
        properties[std::string(property.name)] = value_of(property.value);
}

// One feature a line, so the file reads and compares line by line. Names come from the
// input, which need not be UTF-8: a stray byte becomes U+FFFD.
std::string line_of(const json& feature)
{
    // Without the replace handler, dump() would throw on bytes that are not UTF-8. A line break
    // inside a name is escaped, so it cannot split the line.
    return feature.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace

std::string map_geojson_begin()
{
    return "{\"type\":\"FeatureCollection\",\"features\":[\n";
}

std::string map_geojson_features(const map_station& station)
{
    json properties = {{"kind", "station"}, {"name", station.name},
        {output_name::wavelength_m, station.wavelength_m}, {"marker-color", hex(map_station_colour)},
        {"marker-symbol", "communications-tower"}};
    add_properties(properties, station.properties);
    std::string text = line_of(feature(point(station.lat_deg, station.lon_deg), properties));
    // The index pairs a rule with its colour, so map_circle_colours needs an entry for each rule,
    // in the same order.
    for (std::size_t i = 0; i < std::size(map_circle_rules); ++i) {
        const map_circle_rule& rule = map_circle_rules[i];
        // At a wavelength of 200 m the two radii are 200 m and 2000 m; at 500 m they are 500 m
        // and, capped, 3000 m.
        double radius_m = rule.radius_m(station.wavelength_m);
        std::vector<map_ring> rings = map_circle(station.lat_deg, station.lon_deg, radius_m);
        // Only the circle is left out; the station's own point is already in the text.
        if (rings.empty())
            continue;
        json circle = {{"kind", rule.name}, {"station", station.name}, {"radius_m", radius_m},
            {"label", rule.label}, {"stroke", hex(map_circle_colours[i])}, {"stroke-width", 2},
            {"fill-opacity", 0}};
        text += ",\n" + line_of(feature(circle_geometry(rings), circle));
    }
    return text;
}

std::string map_geojson_features(const map_structure& structure)
{
    const map_notice_style& style = map_style_of(structure.notice);
    json properties = {{"kind", "structure"}, {"name", structure.name}, {"notice", style.text},
        {"marker-color", hex(style.colour)}};
    add_properties(properties, structure.properties);
    return line_of(feature(point(structure.lat_deg, structure.lon_deg), properties));
}

std::string map_geojson_end()
{
    // Starts with the line feed that the last feature lacks. With no features the array is just
    // empty.
    return "\n]}\n";
}

std::string map_geojson(const map_contents& contents)
{
    std::string features;
    // The separator depends on the text so far, so it is right even when there are no structures.
    // Repeated stations are kept here, unlike in map_output.
    for (const map_structure& structure : contents.structures)
        features += (features.empty() ? "" : ",\n") + map_geojson_features(structure);
    for (const map_station& station : contents.stations)
        features += (features.empty() ? "" : ",\n") + map_geojson_features(station);
    return map_geojson_begin() + features + map_geojson_end();
}
