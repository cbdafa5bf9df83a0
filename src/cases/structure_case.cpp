#include "cases/structure_case.h"

#include "cases/angle_text.h"
#include "cases/geodesic.h"
#include "formats/number_text.h"
#include "formats/visible_text.h"
#include "model/estimate.h"
#include "station/unit_tables.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Bounds are shown to six significant digits, rounded inward so that a bound as shown
// is itself accepted.
std::string bound_text(double bound, bool lower)
{
    char text[32];
    if (bound == 0.0)
        return "0";
    std::snprintf(text, sizeof text, "%.10g", bound);
    double settled = std::strtod(text, nullptr);
    double scale = std::pow(10.0, 5 - std::floor(std::log10(std::fabs(settled))));
    double inward = (lower ? std::ceil(settled * scale) : std::floor(settled * scale)) / scale;
    std::snprintf(text, sizeof text, "%.6g", inward);
    return text;
}

std::string range_text(double low, double high, std::string_view unit)
{
    std::string text = bound_text(low, true) + " to " + bound_text(high, false);
    return unit.empty() ? text : text + " " + std::string(unit);
}

void refuse(structure_result& result, const typed_value& value, const std::string& why)
{
    result.errors.push_back(label(value) + " " + why);
}

void refuse_range(structure_result& result, const typed_value& value, const std::string& range)
{
    refuse(result, value, "is out of range: " + range);
}

// An option's field is one text, VALUE@1km or VALUE@1mi; "1000km" or "1000" is told how to
// write it. A batch's field has its unit in field_at, which its own message names.
bool refused_field_form(structure_result& result, const typed_value& typed)
{
    if (!typed.name.starts_with("--") || !typed.unit.empty() || typed.number.empty())
        return false;
    typed_value split = typed_with_unit(typed.name, typed.number);
    double number;
    if (!read_decimal(split.number, &number))
        return false;
    std::string value(split.number);
    refuse(result, typed,
        std::string(split.unit.empty() ? "has no unit" : "is not a field") + ": write it as " + value +
            "@1km or " + value + "@1mi (mV/m at 1 km or at 1 mile)");
    return true;
}

// Refused with its range in the unit typed, and at 1 km as well when typed at 1 mile.
void check_field(structure_result& result, const typed_value& typed)
{
    if (refused_field_form(result, typed))
        return;
    std::optional<double> number = number_of(result.errors, typed);
    const field_unit* unit = unit_of(result.errors, typed, field_units);
    if (!number || !unit)
        return;
    double field = unit->km_from(*number);
    if (in_range(field, ant_e_fld_range)) {
        result.field_1km = field;
        return;
    }
    std::string in_unit = range_text(unit->from_km(ant_e_fld_range.low), unit->from_km(ant_e_fld_range.high),
        "mV/m at 1 " + std::string(unit->suffix));
    if (unit != &field_at_km)
        in_unit += " (" + range_text(ant_e_fld_range.low, ant_e_fld_range.high, "mV/m at 1 km") + ")";
    refuse_range(result, typed, in_unit);
}

// A value with no unit of its own, kept only when in range.
std::optional<double> checked_plain(
    structure_result& result, const typed_value& typed, value_range range, std::string_view unit)
{
    std::optional<double> number = number_of(result.errors, typed);
    if (!number)
        return std::nullopt;
    if (!in_range(*number, range)) {
        refuse_range(result, typed, range_text(range.low, range.high, unit));
        return std::nullopt;
    }
    return number;
}

std::optional<double> positive_number(structure_result& result, const typed_value& typed)
{
    std::optional<double> number = number_of(result.errors, typed);
    if (number && *number <= 0.0) {
        refuse(result, typed, "is not positive");
        return std::nullopt;
    }
    return number;
}

struct height_reading {
    double wl, deg;
    // as structure_result's `physical_wl`
    double physical_wl;
};

// A positive height (degrees of either sign) with a known unit in wavelengths and degrees, refused with its
// range in the unit typed when it is off the chart; empty when there is none, and for feet or metres without
// a frequency.
std::optional<height_reading> read_height(structure_result& result, const typed_value& typed)
{
    std::optional<double> number = number_of(result.errors, typed);
    const height_unit* unit = unit_of(result.errors, typed, height_units);
    // Degrees are a magnitude, as the screen reads them: -90deg is 90 degrees.
    if (number && unit == &height_in_deg)
        number = std::fabs(*number);
    if (number && *number <= 0.0) {
        refuse(result, typed, "is not positive");
        return std::nullopt;
    }
    if (!number || !unit || (unit->needs_freq && !result.freq))
        return std::nullopt;
    double freq = result.freq.value_or(0.0);
    double wl = unit->wl_from(*number, freq);
    // A height whose metres or feet overflow is no height to keep, even for the screening.
    if (!std::isfinite(ft_from_m(m_from_wl(wl, freq == 0.0 ? 1.0 : freq)))) {
        refuse_range(result, typed, range_text(ant_wl_range.low, ant_wl_range.high, "wl"));
        return std::nullopt;
    }
    // Degrees from the wavelengths, as the screen shows them: 191.395deg is 191.39, not 191.40.
    height_reading reading{wl, deg_from_wl(wl), unit->needs_freq ? physical_wl_from_chart_wl(wl) : wl};
    if (in_range(wl, ant_wl_range))
        return reading;
    std::string in_wl = range_text(ant_wl_range.low, ant_wl_range.high, "wl");
    std::string in_unit = range_text(
        unit->from_wl(ant_wl_range.low, freq), unit->from_wl(ant_wl_range.high, freq), unit->suffix);
    if (unit->needs_freq)
        in_unit += " at " + shortest_text(freq) + " MHz (" + in_wl + ")";
    else if (unit != &height_in_wl)
        in_unit += " (" + in_wl + ")";
    refuse_range(result, typed, in_unit);
    return reading;
}

// The height is kept whenever it is positive, for the screening; the estimate needs it in range.
void check_height(structure_result& result, const typed_value& typed)
{
    std::optional<height_reading> reading = read_height(result, typed);
    if (!reading)
        return;
    result.height_wl = reading->wl;
    result.height_deg = reading->deg;
    result.physical_wl = reading->physical_wl;
    if (result.freq) {
        result.height_m = m_from_wl(reading->wl, *result.freq);
        result.height_ft = ft_from_m(*result.height_m);
    }
}

// A non-directional AM tower stands within the chart's heights too: the chart ends at the
// height of the strongest ground wave. An AM tower's height is told in electrical degrees, so
// a bare number is degrees.
void check_am_tower(structure_result& result, typed_value typed)
{
    if (typed.number.empty() && typed.unit.empty())
        return;
    if (result.station == station_kind::directional) {
        refuse(result, typed, "is one tower: the pattern of a directional array is for kelmovix study");
        return;
    }
    if (typed.unit.empty())
        typed.unit = "deg";
    std::optional<height_reading> reading = read_height(result, typed);
    if (reading && in_range(reading->wl, ant_wl_range)) {
        result.am_tower_wl = reading->wl;
        result.am_tower_deg = reading->deg;
        result.am_tower_physical_wl = reading->physical_wl;
    }
}

// The distance's range as the screen's notice gives it.
std::string dist_range_text()
{
    return bound_text(m_from_km(dist_range.low), true) + " m to " + bound_text(dist_range.high, false) +
        " km";
}

// The distance is kept whenever it is positive, for the screening; the estimate needs it in range.
void check_distance(structure_result& result, const typed_value& typed)
{
    std::optional<double> number = positive_number(result, typed);
    const distance_unit* unit = unit_of(result.errors, typed, distance_units);
    if (!number || !unit)
        return;
    result.dist_km = unit->km_from(*number);
    if (in_range(*result.dist_km, dist_range))
        return;
    double km_per_unit = unit->km_from(1.0);
    refuse_range(result, typed,
        range_text(dist_range.low / km_per_unit, dist_range.high / km_per_unit, unit->suffix) + " (" +
            dist_range_text() + ")");
}

constexpr value_range latitude_range{-90.0, 90.0};
constexpr value_range longitude_range{-180.0, 180.0};

// A latitude or longitude in decimal degrees or in degrees, minutes and seconds. A value
// typed as one half of a position is named as that half: "--site abc,def: latitude abc".
std::optional<double> coordinate(structure_result& result, const typed_value& typed, angle_axis axis)
{
    bool latitude = axis == angle_axis::latitude;
    value_range range = latitude ? latitude_range : longitude_range;
    if (typed.number.empty())
        return number_of(result.errors, typed);
    // Named only for a message: most coordinates have none.
    auto named = [&] {
        std::string name = label(typed);
        if (typed.given != typed.number)
            name += std::string(": ") + (latitude ? "latitude " : "longitude ") + visible_text(typed.number);
        return name;
    };
    double degrees = 0;
    std::string why;
    if (!read_angle(typed.number, axis, &degrees, &why)) {
        result.errors.push_back(named() + " " + why);
        return std::nullopt;
    }
    if (!in_range(degrees, range)) {
        result.errors.push_back(
            named() + " is out of range: " + range_text(range.low, range.high, "degrees"));
        return std::nullopt;
    }
    return degrees;
}

bool has_coordinates(const typed_structure& typed)
{
    return !typed.station_lat.number.empty() || !typed.station_lon.number.empty() ||
        !typed.lat.number.empty() || !typed.lon.number.empty();
}

// Distance and direction from the two positions: the geodesic on the WGS84 ellipsoid.
void check_coordinates(structure_result& result, const typed_structure& typed)
{
    std::optional<double> station_lat = coordinate(result, typed.station_lat, angle_axis::latitude);
    std::optional<double> station_lon = coordinate(result, typed.station_lon, angle_axis::longitude);
    std::optional<double> lat = coordinate(result, typed.lat, angle_axis::latitude);
    std::optional<double> lon = coordinate(result, typed.lon, angle_axis::longitude);
    if (!station_lat || !station_lon || !lat || !lon)
        return;
    result.station_lat = station_lat;
    result.station_lon = station_lon;
    result.lat = lat;
    result.lon = lon;
    // A batch row read without its messages has no texts to name its positions by.
    if (!typed.station_lat.given.empty())
        result.station_position_from = typed.station_lat.given == typed.station_lon.given
            ? label(typed.station_lat)
            : label(typed.station_lat) + ", " + label(typed.station_lon);
    if (!typed.lat.given.empty())
        result.position_from = typed.lat.given == typed.lon.given
            ? label(typed.lat)
            : label(typed.lat) + ", " + label(typed.lon);
    geodesic_line line = station_to_structure(*station_lat, *station_lon, *lat, *lon);
    if (line.distance_km <= 0.0) {
        refuse(result, typed.lat, "is where the station is: the distance is 0");
        return;
    }
    result.dist_km = line.distance_km;
    result.direction = line.azimuth_deg;
    if (!in_range(line.distance_km, dist_range))
        result.errors.push_back(label(typed.station_lat) + " to " + label(typed.lat) + ": the distance " +
            shortest_text(line.distance_km) + " km is out of range: " + dist_range_text());
}

void check_place(structure_result& result, const typed_structure& typed)
{
    bool coordinates = has_coordinates(typed);
    if (!typed.distance.number.empty() && coordinates) {
        result.errors.push_back(label(typed.distance) + " and " + label(typed.lat) +
            ": give a distance or coordinates, not both");
        return;
    }
    if (coordinates)
        check_coordinates(result, typed);
    else
        check_distance(result, typed.distance);
    if (!typed.direction.number.empty()) {
        if (coordinates)
            result.errors.push_back(label(typed.direction) + ": the coordinates give the direction");
        else {
            result.direction = checked_plain(result, typed.direction, direction_range, "degrees");
            // North typed as -0 would print as "-0.0": adding 0 makes it +0.
            if (result.direction)
                *result.direction += 0.0;
        }
    }
}

bool estimate_inputs_in_range(const structure_result& result)
{
    return result.field_1km && result.freq && result.height_wl && in_range(*result.height_wl, ant_wl_range) &&
        result.dist_km && in_range(*result.dist_km, dist_range) && result.effect;
}

} // namespace

structure_result assess_structure(const typed_structure& typed)
{
    structure_result result;
    result.station = typed.station;
    check_field(result, typed.field);
    result.freq = frequency_mhz(typed.freq, typed.freq_bare, result.errors);
    if (result.freq)
        result.wavelength_m = wavelength_m(*result.freq);
    check_height(result, typed.height);
    check_am_tower(result, typed.am_tower);
    check_place(result, typed);
    result.effect = checked_plain(result, typed.efficiency, effect_range, "");

    if (result.freq && result.height_deg && result.dist_km) {
        if (typed.station != station_kind::directional)
            result.fcc_nd = screen_non_directional(*result.freq, *result.dist_km, *result.height_deg);
        if (typed.station != station_kind::non_directional)
            result.fcc_da = screen_directional(*result.freq, *result.dist_km, *result.height_deg);
    }
    if (estimate_inputs_in_range(result)) {
        re_rad_working working = re_rad_estimate(
            {*result.field_1km, *result.freq, *result.height_wl, *result.dist_km, *result.effect});
        result.chart_field = working.rad_e_fld;
        result.re_rad_1km = working.re_rad;
        result.re_rad_1mi = field_mile_from_km(working.re_rad);
        result.ripple_db = ripple_db(working.re_rad, *result.field_1km);
    }
    return result;
}
