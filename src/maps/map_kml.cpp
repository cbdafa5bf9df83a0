/*
 * Builds KML by joining strings: a head with the shared styles, placemarks for structures, then a
 * folder of stations with their circles. Placemarks name their style by id, so the ids given to
 * placemark() must match those that styles() writes. One piece closes a folder that another
 * opened, so the pieces fit together only in the order map_kml() uses. Names and property values
 * pass through xml_text() on their way into the markup.
 */
#include "maps/map_kml.h"

#include "formats/number_text.h"
#include "formats/output_names.h"
#include "maps/map_circle.h"
#include "maps/map_style.h"

#include <cmath>
#include <cstdio>

namespace {

// The byte at `at` begins a well-formed UTF-8 sequence of this many bytes; 0 where it does not.
std::size_t utf8_length(const std::string& text, std::size_t at)
{
    unsigned char lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    // Lead bytes 0x80 to 0xc1 and 0xf5 upwards match no branch and leave the length 0: they are
    // continuation bytes, or could only begin an overlong or too large code.
    if (lead < 0x80)
        length = 1;
    else if (lead >= 0xc2 && lead < 0xe0)
        length = 2;
    else if (lead >= 0xe0 && lead < 0xf0)
        length = 3;
    else if (lead >= 0xf0 && lead < 0xf5)
        length = 4;
    // Checked before the loop below, so a sequence cut off by the end of the text is refused
    // without reading past it.
    if (length == 0 || at + length > text.size())
        return 0;
    // The shift keeps the lead's payload bits: 0x1f for two bytes, 0x0f for three, 0x07 for four.
    // For e2 82 ac the code goes 0x2, 0x82, 0x20ac.
    unsigned code = length == 1 ? lead : lead & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xc0) != 0x80)
            return 0;
        code = code << 6 | (next & 0x3f);
    }
    // A code must need its length: e0 80 80 decodes to 0, below 0x800, and is refused.
    bool shortest = length == 1 || code >= (length == 2 ? 0x80u : length == 3 ? 0x800u : 0x10000u);
    // Surrogates are refused, such as ed a0 80 for 0xd800, and so are codes past the last one,
    // such as f4 90 80 80 for 0x110000.
    bool scalar = code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    return shortest && scalar ? length : 0;
}

// Text as XML character data: markup escaped, a CR as a character reference, since a parser
// turns a raw one into a line feed, and what XML 1.0 cannot hold (control characters, bytes
// that are not UTF-8) as U+FFFD.
std::string xml_text(const std::string& text)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = utf8_length(text, at);
        unsigned char byte = static_cast<unsigned char>(text[at]);
        if (length == 0 || (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')) {
            out += "\xef\xbf\xbd";
            // A malformed sequence gives up one byte only, so reading resumes at the next byte and
            // a good character after a stray one is kept.
            at += length ? length : 1;
            continue;
        }
        // A longer sequence has a lead byte of 0xc2 or more, so it matches no case and is copied
        // whole by the default.
        switch (byte) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\r': out += "&#13;"; break;
        default: out.append(text, at, length);
        }
        at += length;
    }
    return out;
}

// KML's colour order: alpha, blue, green, red.
std::string abgr(map_colour colour)
{
    // Room for eight hex digits and the closing null. The leading ff is full opacity, so the
    // station colour 1f4e9a becomes ff9a4e1f.
    char text[9];
    std::snprintf(text, sizeof text, "ff%02x%02x%02x", colour.blue, colour.green, colour.red);
    return text;
}

std::string value_text(const map_value& value)
{
    // A number that is not finite gives empty text, as a null does at the end.
    if (const double* number = std::get_if<double>(&value))
        return std::isfinite(*number) ? shortest_text(*number) : "";
    if (const bool* yes = std::get_if<bool>(&value))
        return *yes ? "yes" : "no";
    if (const std::string* text = std::get_if<std::string>(&value))
        return *text;
    return "";
}

std::string coordinates(const map_ring& ring)
{
    std::string text;
    // KML separates positions by spaces and has no space inside one, with longitude first.
    for (map_position p : ring)
        text += (text.empty() ? "" : " ") + shortest_text(p.lon_deg) + "," + shortest_text(p.lat_deg);
    return text;
}

std::string point(double lat_deg, double lon_deg)
{
    return "<Point><coordinates>" + shortest_text(lon_deg) + "," + shortest_text(lat_deg) +
        "</coordinates></Point>";
}

std::string polygon(const map_ring& ring)
{
    return "<Polygon><tessellate>1</tessellate><outerBoundaryIs><LinearRing><coordinates>" +
        coordinates(ring) + "</coordinates></LinearRing></outerBoundaryIs></Polygon>";
}

std::string extended_data(const std::vector<map_property>& properties)
{
    // A placemark without properties gets no ExtendedData element at all.
    if (properties.empty())
        return "";
    std::string text = "<ExtendedData>";
    // The name stands in a quoted attribute, which is why xml_text() escapes quotes too.
    for (const map_property& property : properties)
        text += "<Data name=\"" + xml_text(std::string(property.name)) + "\"><value>" +
            xml_text(value_text(property.value)) + "</value></Data>";
    return text + "</ExtendedData>";
}

std::string placemark(
    const std::string& name, const std::string& style, const std::string& data, const std::string& geometry)
{
    // Only the name is escaped here: data and geometry must arrive as finished markup, and style
    // as a plain id.
    return "<Placemark><name>" + xml_text(name) + "</name><styleUrl>#" + style + "</styleUrl>" + data +
        geometry + "</Placemark>\n";
}

std::string styles()
{
    std::string text = "<Style id=\"station\"><IconStyle><color>" + abgr(map_station_colour) +
        "</color></IconStyle></Style>\n";
    // Rules and colours are paired by index, and the rule's name is the id that its circles refer
    // to.
    for (std::size_t i = 0; i < std::size(map_circle_rules); ++i)
        text += std::string("<Style id=\"") + map_circle_rules[i].name + "\"><LineStyle><color>" +
            abgr(map_circle_colours[i]) + "</color><width>2</width></LineStyle><PolyStyle><fill>0</fill>" +
            "</PolyStyle></Style>\n";
    for (const map_notice_style& style : map_notice_styles)
        text += std::string("<Style id=\"") + style.id + "\"><IconStyle><color>" + abgr(style.colour) +
            "</color></IconStyle></Style>\n";
    return text;
}

} // namespace

std::string map_kml_begin()
{
    // The Structures folder is left open for the placemarks that follow; map_kml_stations_begin()
    // closes it.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n"
           "<name>kelmovix</name>\n" +
        styles() + "<Folder><name>Structures</name>\n";
}

std::string map_kml_placemarks(const map_structure& structure)
{
    const map_notice_style& style = map_style_of(structure.notice);
    // Notice goes first, ahead of the structure's own values.
    std::vector<map_property> properties = {{"notice", std::string(style.text)}};
    properties.insert(properties.end(), structure.properties.begin(), structure.properties.end());
    return placemark(
        structure.name, style.id, extended_data(properties), point(structure.lat_deg, structure.lon_deg));
}

std::string map_kml_stations_begin()
{
    return "</Folder>\n<Folder><name>Stations</name>\n";
}

std::string map_kml_placemarks(const map_station& station)
{
    std::vector<map_property> properties = {{output_name::wavelength_m, station.wavelength_m}};
    properties.insert(properties.end(), station.properties.begin(), station.properties.end());
    std::string text = placemark(
        station.name, "station", extended_data(properties), point(station.lat_deg, station.lon_deg));
    for (const map_circle_rule& rule : map_circle_rules) {
        double radius_m = rule.radius_m(station.wavelength_m);
        std::vector<map_ring> rings = map_circle(station.lat_deg, station.lon_deg, radius_m);
        // A circle that cannot be drawn is skipped, while the station keeps its placemark.
        if (rings.empty())
            continue;
        std::string geometry;
        for (const map_ring& ring : rings)
            geometry += polygon(ring);
        // A Placemark takes a single geometry, so the two parts of a circle cut at the
        // antimeridian are wrapped in one.
        if (rings.size() > 1)
            geometry = "<MultiGeometry>" + geometry + "</MultiGeometry>";
        std::vector<map_property> circle = {
            {"station", station.name}, {"radius_m", radius_m}, {"label", std::string(rule.label)}};
        text += placemark(station.name + ": " + rule.label, rule.name, extended_data(circle), geometry);
    }
    return text;
}

std::string map_kml_end()
{
    // Closes the Stations folder, so map_kml_stations_begin() belongs before it even when there
    // are no stations.
    return "</Folder>\n</Document>\n</kml>\n";
}

std::string map_kml(const map_contents& contents)
{
    std::string text = map_kml_begin();
    for (const map_structure& structure : contents.structures)
        text += map_kml_placemarks(structure);
    // Called with or without stations, as it also ends the structures' folder.
    text += map_kml_stations_begin();
    for (const map_station& station : contents.stations)
        text += map_kml_placemarks(station);
    return text + map_kml_end();
}
