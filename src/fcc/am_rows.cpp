/*
 * Turns the records of one AM table into rows held in am_tables, leaving the joining of tables to
 * a later step. read_am_table picks the reader struct for the table and hands it to read_rows,
 * which has locate find the columns once and then passes data records to row. The readers share
 * am_tables, where rows are stored under the ids that link the tables. A row that fails a check is
 * reported through table_reading with its line and cause and the read goes on, while a missing
 * header line ends it with input_error.
 */
#include "fcc/am_rows.h"

#include "fcc/am_columns.h"
#include "fcc/coordinates.h"
#include "fcc/fields.h"
#include "fcc/latin1_text.h"
#include "fcc/table_reading.h"
#include "formats/blanks.h"
#include "formats/visible_text.h"

#include <optional>
#include <set>
#include <span>

namespace fcc {

namespace {

// Reads a table's records with its columns found once, by header or by order: the
// table's reader is told where they are, then handed each record that has the table's
// field count.
template <typename Table>
void read_rows(record_reader& records, const std::string& file, const std::string& expected, bool by_header,
    std::span<const std::string_view> order, std::set<std::size_t> order_counts, read_summary& summary,
    Table& table, const std::string& without_header = "")
{
    std::vector<std::string_view> fields;
    std::string_view record;
    std::uint64_t line = 0;
    bool complete = true;
    // Empty until the columns are known. In a table read by header that marks the next record as
    // the header; in one read by order it is filled at once, so the first record is already data.
    std::optional<table_reading> reading;
    if (!by_header) {
        table.locate(am_columns::from_order(order));
        reading.emplace(file, expected, order_counts, summary);
    }
    while (records.next(record, line, complete)) {
        split_fields(record, fields);
        if (!reading) {
            // Tested before from_header so that a data record in first place is refused as such,
            // not reported as a header lacking some column.
            if (!is_header(fields, Table::header_key))
                throw input_error(visible_text(file, message_limit) + ": " +
                    (without_header.empty() ? "its first line is no header line naming its columns"
                                            : without_header));
            am_columns columns = am_columns::from_header(fields, file);
            table.locate(columns);
            // The header's own length becomes the one accepted field count: after a header of 12
            // names, a record must have 12 fields. order_counts plays no part here.
            reading.emplace(file, expected, std::set<std::size_t>{columns.count()}, summary);
            continue;
        }
        // Comes before the field count check, so a truncated record is reported as cut short and
        // is not used even if it happens to have the right number of fields.
        if (!complete) {
            reading->skip(line, skip_cause::cut_short, "the file ends inside this record, before its |^|");
            continue;
        }
        // The row methods index fields without checking bounds; they rely on this test and on the
        // columns they locate lying within every accepted count.
        if (reading->fits(fields, line))
            table.row(fields, line, *reading);
    }
    // Reached without a reading only when a table read by header held no record at all. An empty
    // table read by order is no error and goes on to finish.
    if (!reading)
        throw input_error(
            visible_text(file, message_limit) + ": empty, without the header line that names its columns");
    reading->finish();
}

// A field that must hold a number; none, with the record skipped, otherwise.
std::optional<double> needed_number(const std::vector<std::string_view>& fields, std::size_t at,
    std::string_view name, table_reading& reading, std::uint64_t line)
{
    // The skip is recorded here, so a caller that gets none just returns; reporting again would
    // count the record twice.
    std::optional<double> value = field_number(fields[at]);
    if (!value)
        reading.skip(line, skip_cause::not_a_number, field_detail(name, fields[at]));
    return value;
}

// As needed_number, but for whole numbers: ids, tower numbers and the top loading switch.
std::optional<std::int64_t> needed_id(const std::vector<std::string_view>& fields, std::size_t at,
    std::string_view name, table_reading& reading, std::uint64_t line)
{
    std::optional<std::int64_t> value = field_integer(fields[at]);
    if (!value)
        reading.skip(line, skip_cause::not_a_number, field_detail(name, fields[at]));
    return value;
}

// A field that may be blank (then none) but must otherwise hold a number.
bool optional_number(const std::vector<std::string_view>& fields, std::size_t at, std::string_view name,
    table_reading& reading, std::uint64_t line, std::optional<double>& value)
{
    // Assigned on every path, so a value left from an earlier field cannot leak through. "12.5"
    // gives 12.5 and true, a blank gives none and true, and "abc" gives none and false, with the
    // record skipped.
    value = field_number(fields[at]);
    if (value || without_blanks_around(fields[at]).empty())
        return true;
    reading.skip(line, skip_cause::not_a_number, field_detail(name, fields[at]));
    return false;
}

// Fills tables.facilities, where join looks up call sign and frequency. In CDBS order the three
// columns are fields 14, 5 and 9, so a record of 29 fields, one short of the full list, still has
// them.
struct facility_table {
    static constexpr std::string_view header_key = "facility_id";
    am_tables& tables;
    std::size_t id = 0, call = 0, frequency = 0;

    void locate(const am_columns& columns)
    {
        id = columns.at("facility_id");
        call = columns.at("fac_callsign");
        frequency = columns.at("fac_frequency");
    }

    void row(const std::vector<std::string_view>& fields, std::uint64_t line, table_reading& reading)
    {
        std::optional<std::int64_t> facility = needed_id(fields, id, "facility_id", reading, line);
        if (!facility)
            return;
        // Other services' facilities are in the table too; their frequencies are never used.
        facility_row read{latin1_text(fields[call]), field_number(fields[frequency]).value_or(0)};
        // The first record of an id wins. A frequency that is blank or no number was stored as 0,
        // which lies below the AM band, so join turns away a system that refers to this facility
        // while other facilities cause no report.
        if (!tables.facilities.emplace(*facility, std::move(read)).second)
            reading.skip(
                line, skip_cause::duplicate_key, "facility_id " + std::to_string(*facility) + " given twice");
    }
};

// Fills the link from application to facility; join needs it because the antenna system rows read
// here carry an application id and no facility id.
struct application_table {
    static constexpr std::string_view header_key = "application_id";
    am_tables& tables;
    std::size_t application = 0, facility = 0;

    void locate(const am_columns& columns)
    {
        application = columns.at("application_id");
        facility = columns.at("facility_id");
    }

    void row(const std::vector<std::string_view>& fields, std::uint64_t line, table_reading& reading)
    {
        std::optional<std::int64_t> id = needed_id(fields, application, "application_id", reading, line);
        // The facility is tried only once the application id has been read, so a record with two
        // bad ids is reported once.
        std::optional<std::int64_t> of =
            id ? needed_id(fields, facility, "facility_id", reading, line) : std::nullopt;
        // emplace leaves the first facility in place when an application id comes again, even if
        // the second record names another.
        if (of && !tables.application_facility.emplace(*id, *of).second)
            reading.skip(
                line, skip_cause::duplicate_key, "application_id " + std::to_string(*id) + " given twice");
    }
};

// Matches the code exactly, in upper case and without blanks, so callers trim it first. None makes
// left_out drop the record, whatever the options say.
std::optional<operating_hours> hours_of(std::string_view code)
{
    if (code == "U")
        return operating_hours::unlimited;
    if (code == "D")
        return operating_hours::day;
    if (code == "N")
        return operating_hours::night;
    if (code == "C")
        return operating_hours::critical_hours;
    return std::nullopt;
}

// Whether this one antenna system is directional: its own ant_dir_ind where the data give it,
// else what its station's ant_mode says of its hours (a DAN is directional at night only, a
// DAD by day only, a DAC in critical hours only). None for a mode neither ND nor DA.
std::optional<bool> system_is_directional(
    std::string_view direction, std::string_view ant_mode, operating_hours hours)
{
    // The system's own indicator outranks the mode. Anything other than D or N, a blank included,
    // falls through to ant_mode.
    if (direction == "D")
        return true;
    if (direction == "N")
        return false;
    if (ant_mode.starts_with("ND"))
        return false;
    // ND was dealt with above, so what is left must begin with DA; none here makes row skip the
    // record.
    if (!ant_mode.starts_with("DA"))
        return std::nullopt;
    // The station's mode covers systems for different hours, so it has to be read against this
    // one's. With DAN, the night system is directional and the day system is not.
    if (ant_mode == "DAN")
        return hours == operating_hours::night;
    if (ant_mode == "DAD")
        return hours == operating_hours::day;
    if (ant_mode.starts_with("DAC"))
        return hours == operating_hours::critical_hours;
    // Other DA modes, such as DA1 or DA2, count as directional whatever the hours.
    return true;
}

// Besides storing systems, this reader records their ids and tallies the records it leaves out,
// which is why it holds the options and the summary as well as the tables.
struct ant_sys_table {
    static constexpr std::string_view header_key = "ant_sys_id";
    am_tables& tables;
    const am_read_options& options;
    read_summary& summary;
    std::size_t mode = 0, system = 0, application = 0, hours = 0, lat_deg = 0, lat_dir = 0, lat_min = 0,
                lat_sec = 0, lon_deg = 0, lon_dir = 0, lon_min = 0, lon_sec = 0, q_factor = 0, power = 0,
                rms_theoretical = 0, efficiency_theoretical = 0, record_type = 0, status = 0, augmented = 0;
    // Stays empty when the header has no ant_dir_ind; row then passes an empty indicator and the
    // mode decides.
    std::optional<std::size_t> direction{};

    void locate(const am_columns& columns)
    {
        mode = columns.at("ant_mode");
        system = columns.at("ant_sys_id");
        application = columns.at("application_id");
        hours = columns.at("hours_operation");
        lat_deg = columns.at("lat_deg");
        lat_dir = columns.at("lat_dir");
        lat_min = columns.at("lat_min");
        lat_sec = columns.at("lat_sec");
        lon_deg = columns.at("lon_deg");
        lon_dir = columns.at("lon_dir");
        lon_min = columns.at("lon_min");
        lon_sec = columns.at("lon_sec");
        q_factor = columns.at("q_factor");
        power = columns.at("power");
        rms_theoretical = columns.at("rms_theoretical");
        efficiency_theoretical = columns.at("efficiency_theoretical");
        record_type = columns.at("eng_record_type");
        status = columns.at("am_dom_status");
        augmented = columns.at("augmented_ind");
        // Asked for with has first, because at throws for a missing column and this one may be
        // absent.
        if (columns.has("ant_dir_ind"))
            direction = columns.at("ant_dir_ind");
    }

    // Left out, and counted, when it is not current and licensed, or its hours are none
    // this program screens.
    bool left_out(const std::vector<std::string_view>& fields)
    {
        // Trimmed before comparing, so a code padded with blanks still matches.
        std::string_view type = without_blanks_around(fields[record_type]);
        std::string_view licence = without_blanks_around(fields[status]);
        std::string_view hours_code = without_blanks_around(fields[hours]);
        std::string reason;
        // The first test that fails gives the reason, so a record is tallied once: type "A" with a
        // blank status counts as "eng_record_type A (not current)". every_record lifts the tests
        // of type and status but not that of hours, because row needs a value from hours_of.
        if (!options.every_record && type != "C")
            reason = "eng_record_type " + (type.empty() ? std::string("blank") : latin1_text(type)) +
                " (not current)";
        else if (!options.every_record && licence != "L")
            reason = "am_dom_status " + (licence.empty() ? std::string("blank") : latin1_text(licence)) +
                " (not licensed)";
        else if (!hours_of(hours_code))
            reason = "hours_operation " +
                (hours_code.empty() ? std::string("blank") : latin1_text(hours_code)) +
                " (not day, night, critical hours or unlimited)";
        if (reason.empty())
            return false;
        // The reason text is the key, so records with the same code share one count and a new code
        // starts its own at zero.
        ++summary.left_out[reason];
        return true;
    }

    // Checks run from identity to relevance to content, and the system is stored only after the
    // last one, so join does not meet a half-filled system.
    void row(const std::vector<std::string_view>& fields, std::uint64_t line, table_reading& reading)
    {
        std::optional<std::int64_t> id = needed_id(fields, system, "ant_sys_id", reading, line);
        if (!id)
            return;
        // The id goes in before any other check, so that join does not report the towers and
        // augmentations of a system left out or skipped below as belonging to none.
        if (!tables.antenna_systems.insert(*id).second) {
            reading.skip(
                line, skip_cause::duplicate_key, "ant_sys_id " + std::to_string(*id) + " given twice");
            return;
        }
        // Comes before the other fields are parsed: a record that is not wanted is tallied as left
        // out, even if its power or position could not be read.
        if (left_out(fields))
            return;
        am_antenna_system read;
        read.antenna_system_id = *id;
        std::optional<std::int64_t> application_id =
            needed_id(fields, application, "application_id", reading, line);
        if (!application_id)
            return;
        read.application_id = *application_id;
        // Dereferencing is sound here because left_out has already returned true for any code
        // hours_of does not know.
        read.hours = *hours_of(without_blanks_around(fields[hours]));
        read.ant_mode = latin1_text(fields[mode]);
        // The hours must be set by now, as modes such as DAN depend on them.
        std::optional<bool> directional =
            system_is_directional(direction ? without_blanks_around(fields[*direction]) : std::string_view{},
                without_blanks_around(fields[mode]), read.hours);
        if (!directional) {
            reading.skip(line, skip_cause::not_a_number,
                field_detail("ant_mode", fields[mode]) + ", neither ND nor DA");
            return;
        }
        read.directional = *directional;
        std::optional<double> kw = needed_number(fields, power, "power", reading, line);
        if (!kw)
            return;
        // Zero is refused along with negative figures: a system must have some power to be kept.
        if (*kw <= 0) {
            reading.skip(
                line, skip_cause::out_of_range, field_detail("power", fields[power]) + " is no power in kW");
            return;
        }
        read.power_kw = *kw;
        // The FCC's definition makes the theoretical efficiency the same figure as the theoretical RMS.
        std::size_t rms_at =
            without_blanks_around(fields[rms_theoretical]).empty() ? efficiency_theoretical : rms_theoretical;
        // The fallback to efficiency_theoretical depends on rms_theoretical being blank, not on
        // its being bad. A field holding text is still the one read here, and the record is
        // skipped.
        std::optional<double> rms = needed_number(fields, rms_at, "rms_theoretical", reading, line);
        if (!rms)
            return;
        if (*rms <= 0) {
            reading.skip(line, skip_cause::out_of_range,
                field_detail("rms_theoretical", fields[rms_at]) + " is no field in mV/m at 1 km");
            return;
        }
        read.rms_theoretical_mv_m = *rms;
        // The same column is taken on two bases: at the nominal power for a directional system, at
        // 1 kW for any other. Hence directional has to be settled first.
        read.rms_at = read.directional ? rms_convention::at_nominal_power : rms_convention::at_1_kw;
        // A blank leaves the value none, which stays distinct from a stated 0.
        if (!optional_number(fields, q_factor, "q_factor", reading, line, read.q_custom_mv_m))
            return;
        // Anything but Y, a blank included, reads as not augmented; it does not skip the record.
        read.augmented = without_blanks_around(fields[augmented]) == "Y";
        std::optional<double> latitude = degrees_of(fields[lat_deg], fields[lat_min], fields[lat_sec],
            fields[lat_dir], 'N', 'S', 90, reading, line, "lat");
        if (!latitude)
            return;
        std::optional<double> longitude = degrees_of(fields[lon_deg], fields[lon_min], fields[lon_sec],
            fields[lon_dir], 'E', 'W', 180, reading, line, "lon");
        if (!longitude)
            return;
        // Kept as NAD 27 degrees; read_am hands the finished systems to convert_positions after
        // the join.
        read.nad27_latitude_deg = *latitude;
        read.nad27_longitude_deg = *longitude;
        // File and line stay with the system so that join can still say where a rejected one came
        // from.
        read.origin = {reading.file(), line};
        tables.systems.push_back(std::move(read));
    }
};

// Collects towers under their ant_sys_id without checking that the system exists, since the two
// files may be read in either order; join does that.
struct towers_table {
    static constexpr std::string_view header_key = "ant_sys_id";
    am_tables& tables;
    std::size_t system = 0, number = 0, ratio = 0, phasing = 0, spacing = 0, orientation = 0, reference = 0,
                height = 0;
    std::optional<std::size_t> top_loaded{};
    // One entry for each of topload_a to topload_d, in that order; an entry stays empty when the
    // header lacks the column.
    std::optional<std::size_t> topload[4]{};

    void locate(const am_columns& columns)
    {
        system = columns.at("ant_sys_id");
        number = columns.at("tower_num");
        ratio = columns.at("field_ratio");
        phasing = columns.at("phasing_deg");
        spacing = columns.at("spacing_deg");
        orientation = columns.at("orientation_deg");
        reference = columns.at("tower_ref_switch");
        height = columns.at("elec_hgt_deg");
        // The top loading columns are looked up with has, so a table without them is still read,
        // while a missing column among those above ends the read.
        if (columns.has("top_loaded_switch"))
            top_loaded = columns.at("top_loaded_switch");
        const char* names[] = {"topload_a", "topload_b", "topload_c", "topload_d"};
        for (int i = 0; i < 4; ++i)
            if (columns.has(names[i]))
                topload[i] = columns.at(names[i]);
    }

    void row(const std::vector<std::string_view>& fields, std::uint64_t line, table_reading& reading)
    {
        std::optional<std::int64_t> id = needed_id(fields, system, "ant_sys_id", reading, line);
        // Skipped when the system id was bad, so that one record gives one report; the test below
        // then covers both failures.
        std::optional<std::int64_t> tower =
            id ? needed_id(fields, number, "tower_num", reading, line) : std::nullopt;
        if (!tower)
            return;
        // The upper limit also makes the narrowing to int below lossless.
        if (*tower < 1 || *tower > 99) {
            reading.skip(line, skip_cause::out_of_range,
                field_detail("tower_num", fields[number]) + " is not 1 to 99");
            return;
        }
        am_tower read;
        read.tower_number = static_cast<int>(*tower);
        // Shared by the fields below: each parse overwrites it, so it must be copied into the
        // tower before the next one.
        std::optional<double> value;
        if (!(value = needed_number(fields, ratio, "field_ratio", reading, line)))
            return;
        read.field_ratio = *value;
        if (!(value = needed_number(fields, height, "elec_hgt_deg", reading, line)))
            return;
        read.electrical_height_deg = *value;
        // The reference tower's phasing, spacing and orientation are often left blank: zero.
        struct {
            // Each entry pairs a column with its name for messages and a reference into the tower
            // being read, so the loop writes straight into it.
            std::size_t at;
            const char* name;
            double& into;
        } zero_when_blank[] = {
            {phasing, "phasing_deg", read.phasing_deg},
            {spacing, "spacing_deg", read.spacing_deg},
            {orientation, "orientation_deg", read.orientation_deg},
        };
        // Only a blank becomes 0. A field with text in it skips the whole tower, so that a bad
        // angle is not taken for none.
        for (auto& part : zero_when_blank) {
            if (!optional_number(fields, part.at, part.name, reading, line, value))
                return;
            part.into = value.value_or(0);
        }
        // "1" measures the spacing from the previous tower; a blank or "0" leaves am_tower's own
        // setting as it is. Anything else is refused, because the wrong reference would misplace
        // the tower.
        std::string_view spaced = without_blanks_around(fields[reference]);
        if (spaced == "1")
            read.spaced_from = spacing_reference::previous_tower;
        else if (!spaced.empty() && spaced != "0") {
            reading.skip(line, skip_cause::out_of_range,
                field_detail("tower_ref_switch", fields[reference]) + " is neither 0 nor 1");
            return;
        }
        // Without the column, or with a blank in it, top_loaded_switch keeps the value am_tower
        // starts with. A blank has to be caught here because needed_id would skip the tower for
        // it.
        if (top_loaded && !without_blanks_around(fields[*top_loaded]).empty()) {
            std::optional<std::int64_t> kind =
                needed_id(fields, *top_loaded, "top_loaded_switch", reading, line);
            if (!kind)
                return;
            if (*kind < 0 || *kind > 9) {
                reading.skip(line, skip_cause::out_of_range,
                    field_detail("top_loaded_switch", fields[*top_loaded]) + " is not 0 to 9");
                return;
            }
            read.top_loaded_switch = static_cast<int>(*kind);
        }
        // 0, 1 and 2 have kinds of their own, and what is left of the accepted range, 3 to 9, is
        // special_formula. The switch itself is kept too, so a 5 can still be told from a 7.
        read.kind = read.top_loaded_switch == 0 ? tower_kind::plain
            : read.top_loaded_switch == 1       ? tower_kind::top_loaded
            : read.top_loaded_switch == 2       ? tower_kind::sectionalized
                                                : tower_kind::special_formula;
        // heights, names and topload run in parallel from a to d; changing the order of one alone
        // would store a figure under the wrong letter.
        std::optional<double>* heights[] = {
            &read.topload_a_deg, &read.topload_b_deg, &read.topload_c_deg, &read.topload_d_deg};
        const char* names[] = {"topload_a", "topload_b", "topload_c", "topload_d"};
        // A missing column is passed over and a blank gives none; text that is no number skips the
        // tower.
        for (int i = 0; i < 4; ++i)
            if (topload[i] && !optional_number(fields, *topload[i], names[i], reading, line, *heights[i]))
                return;
        read.origin = {reading.file(), line};
        // The list for an id is created by its first tower and grows in file order; join sorts it
        // by tower number later.
        tables.towers[*id].push_back(std::move(read));
    }
};

// Collects augmentations under their ant_sys_id, as towers_table does for towers. Its four columns
// must all be in the header.
struct augs_table {
    static constexpr std::string_view header_key = "ant_sys_id";
    am_tables& tables;
    std::size_t system = 0, azimuth = 0, span = 0, radiation = 0;

    void locate(const am_columns& columns)
    {
        system = columns.at("ant_sys_id");
        azimuth = columns.at("azimuth_deg");
        span = columns.at("span_deg");
        radiation = columns.at("radiation_aug");
    }

    void row(const std::vector<std::string_view>& fields, std::uint64_t line, table_reading& reading)
    {
        std::optional<std::int64_t> id = needed_id(fields, system, "ant_sys_id", reading, line);
        if (!id)
            return;
        // Azimuth, span and radiation are all needed: none has a default, so a blank in one of
        // them skips the augmentation.
        am_augmentation read;
        std::optional<double> value;
        if (!(value = needed_number(fields, azimuth, "azimuth_deg", reading, line)))
            return;
        read.azimuth_deg = *value;
        if (!(value = needed_number(fields, span, "span_deg", reading, line)))
            return;
        read.span_deg = *value;
        if (!(value = needed_number(fields, radiation, "radiation_aug", reading, line)))
            return;
        read.radiation_mv_m = *value;
        read.origin = {reading.file(), line};
        // Reached only with the three figures read. Unlike towers, these rows are not sorted in
        // join and stay in file order.
        tables.augmentations[*id].push_back(std::move(read));
    }
};

// CDBS's am_towers and am_augs have no published field order.
const std::string unconfirmed_order =
    "its first line is no header line, and CDBS's field order for this table is "
    "not confirmed: add the header line naming its columns, as LMS writes it";

} // namespace

// Reads one table to its end and adds to tables and summary, so it can be called for the tables in
// any order. tables.lms must be set beforehand: it decides the names in messages and whether the
// first three tables have a header.
void read_am_table(am_table table, record_reader& records, const std::string& file, am_tables& tables,
    const am_read_options& options, read_summary& summary)
{
    std::string db = tables.lms ? "LMS's " : "CDBS's ";
    std::string expected = db + am_table_file(table, tables.lms);
    switch (table) {
    case am_table::facility: {
        facility_table reader{tables};
        // The order and the counts 29 and 30 serve CDBS alone; for LMS by_header is true and the
        // header line replaces both.
        read_rows(records, file, expected, tables.lms, cdbs_facility_order, {29, 30}, summary, reader);
        break;
    }
    case am_table::application: {
        application_table reader{tables};
        read_rows(records, file, expected, tables.lms, cdbs_application_order, {25, 26}, summary, reader);
        break;
    }
    case am_table::ant_sys: {
        ant_sys_table reader{tables, options, summary};
        // One count is accepted, unlike the two above: fields this reader needs lie near the end
        // of the order, such as augmented_ind at index 37.
        read_rows(records, file, expected, tables.lms, cdbs_ant_sys_order, {39}, summary, reader);
        break;
    }
    case am_table::towers: {
        // Read by header in both layouts, so the order and counts are passed empty. Only the
        // message for a missing header differs: for LMS the empty text selects the general wording
        // in read_rows.
        towers_table reader{tables};
        read_rows(
            records, file, expected, true, {}, {}, summary, reader, tables.lms ? "" : unconfirmed_order);
        // Set after read_rows returns, so a table refused for its header does not count as read,
        // while one with a header and no rows does.
        tables.towers_read = true;
        break;
    }
    case am_table::augs: {
        augs_table reader{tables};
        read_rows(
            records, file, expected, true, {}, {}, summary, reader, tables.lms ? "" : unconfirmed_order);
        tables.augmentations_read = true;
        break;
    }
    }
}

} // namespace fcc
