// r_tower's RA (registrations), CO (coordinates) and EN (entities), joined on the
// registration number and the unique system identifier.
#include "fcc/byte_stream.h"
#include "fcc/coordinates.h"
#include "fcc/fields.h"
#include "fcc/latin1_text.h"
#include "fcc/record_reader.h"
#include "fcc/records.h"
#include "fcc/table_reading.h"
#include "formats/blanks.h"
#include "formats/visible_text.h"

#include <algorithm>
#include <cstdio>

namespace fcc {

namespace {

// Rows are handed on only after passing `fits` against these counts, so the readers index fields
// without checking. The highest index used is 32 in RA, 14 in CO and 9 in EN.
constexpr std::size_t ra_fields = 49;
constexpr std::size_t co_fields = 18;
constexpr std::size_t en_fields = 25;

// Registration numbers have 7 digits and USIs at most 9, so the pair fits one number.
using asr_key = std::uint64_t;

// Rows are gathered in vectors and sorted by key to be joined: no node of a hash table
// for each of hundreds of thousands of rows.
struct keyed_line {
    // The registration number times 1000000000 plus the USI, so dividing by 1000000000 gives the
    // registration number back.
    asr_key key;
    std::uint64_t line;
    // The default comparison goes by declaration order, key first and then line. The join relies
    // on this: among rows of one key the earliest in the file sorts first.
    auto operator<=>(const keyed_line&) const = default;
};

struct keyed_position {
    keyed_line at;
    double latitude_deg;
    double longitude_deg;
};

struct keyed_owner {
    keyed_line at;
    // An offset and not a pointer or view, because owner_bytes may move its storage as later names
    // are appended.
    std::size_t offset; // of the name's bytes in owner_bytes
    std::size_t size;
};

struct asr_tables {
    std::vector<asr_structure> structures;
    // Holds only while reading: join packs `structures` in place and leaves the keys as they are.
    std::vector<asr_key> keys;          // of structures, index for index
    std::vector<keyed_line> registered; // every RA row's, left out or not
    std::vector<keyed_position> positions;
    std::vector<keyed_owner> owners;
    std::string owner_bytes; // every owner's name, as read
    // Kept for the messages of join, which runs when the table_reading objects that knew the names
    // are gone.
    std::string ra_file, co_file, en_file;
};

// The registration number alone, padded with zeros to 7 digits: key 1000000000042 gives "0001000".
// row_key's limit of 9999999 keeps the text within the buffer.
std::string registration_text(asr_key key)
{
    char text[16];
    std::snprintf(text, sizeof text, "%07llu", static_cast<unsigned long long>(key / 1000000000u));
    return text;
}

// The text is also the key under which read_ra counts the rows it leaves out, so one code must
// give the same text each time. A space stands for a blank status; a code without a known meaning
// is still named.
std::string left_out_reason(char code)
{
    if (code == ' ')
        return "ASR status blank";
    const char* meaning = asr_status_meaning(code);
    return std::string("ASR status ") + code + " (" + (meaning ? meaning : "not known") + ")";
}

// The key of a row, none when its registration number or USI is not a number (then
// the row is skipped).
std::optional<asr_key> row_key(
    const std::vector<std::string_view>& fields, table_reading& reading, std::uint64_t line)
{
    std::optional<std::int64_t> registration = field_integer(fields[3]);
    std::optional<std::int64_t> usi = field_integer(fields[4]);
    if (!registration || *registration < 0 || *registration > 9999999) {
        reading.skip(line, skip_cause::not_a_number, field_detail("registration_number", fields[3]));
        return std::nullopt;
    }
    // The upper limit keeps the USI out of the registration number's digits in the key.
    // Registration 1234567 with USI 42 gives 1234567000000042, and the largest pair gives sixteen
    // nines, well inside 64 bits.
    if (!usi || *usi < 0 || *usi > 999999999) {
        reading.skip(line, skip_cause::not_a_number, field_detail("unique_system_identifier", fields[4]));
        return std::nullopt;
    }
    return static_cast<asr_key>(*registration) * 1000000000u + static_cast<asr_key>(*usi);
}

// The type is compared as it stands, without trimming blanks. A row of another type is reported
// under wrong_field_count, with the detail saying which type was found and which was expected.
bool record_type_fits(const std::vector<std::string_view>& fields, std::string_view type,
    table_reading& reading, std::uint64_t line)
{
    if (fields[0] == type)
        return true;
    reading.skip(line, skip_cause::wrong_field_count,
        field_detail("record_type", fields[0]) + " where " + std::string(type) + " was expected");
    return false;
}

// The next record of the table's field count and of `type`, split into `fields`, the others
// skipped and named; false at the end of the file.
bool next_of_type(record_reader& records, table_reading& reading, std::string_view type,
    std::vector<std::string_view>& fields, std::uint64_t& line)
{
    std::string_view record;
    bool complete = true;
    while (records.next(record, line, complete)) {
        // The fields are views and not copies, so what a caller keeps beyond the current record it
        // has to copy, as latin1_text and owner_bytes do.
        split_fields(record, fields);
        if (reading.fits(fields, line) && record_type_fits(fields, type, reading, line))
            return true;
    }
    return false;
}

// Faults in a row are checked before its status is weighed. A row with an unreadable height is
// therefore reported as skipped even if its status would have left it out anyway.
void read_ra(record_reader& records, table_reading& reading, asr_tables& tables,
    const asr_read_options& options, read_summary& summary)
{
    std::vector<std::string_view> fields;
    std::uint64_t line = 0;
    while (next_of_type(records, reading, "RA", fields, line)) {
        std::optional<asr_key> key = row_key(fields, reading, line);
        if (!key)
            continue;
        // Noted before the checks below, so that join recognises a repeated key even when one of
        // its rows is skipped or left out here.
        tables.registered.push_back({*key, line});
        std::string_view status = without_blanks_around(fields[8]);
        // A blank status becomes a space. So does one longer than a character, but that row is
        // skipped just below and its code never used.
        char code = status.size() == 1 ? status[0] : ' ';
        if (status.size() > 1) {
            reading.skip(line, skip_cause::not_a_number, field_detail("status_code", fields[8]));
            continue;
        }
        // The overall height is required, though zero is accepted.
        std::optional<double> overall = field_number(fields[30]);
        if (!overall || *overall < 0) {
            reading.skip(
                line, skip_cause::not_a_number, field_detail("overall_height_above_ground", fields[30]));
            continue;
        }
        // The structure's own height is optional. A blank field leaves it without a value, while
        // text that is not a number, or a negative one, skips the row.
        std::optional<double> structure = field_number(fields[28]);
        if (!without_blanks_around(fields[28]).empty() && (!structure || *structure < 0)) {
            reading.skip(line, skip_cause::not_a_number, field_detail("height_of_structure", fields[28]));
            continue;
        }
        // Unless every status is asked for, only C and G pass. The others are counted by reason
        // and not listed line by line, and a blank status is among them.
        if (!options.every_status && code != 'C' && code != 'G') {
            ++summary.left_out[left_out_reason(code)];
            continue;
        }
        asr_structure row;
        row.registration_number = latin1_text(fields[3]);
        row.usi = latin1_text(fields[4]);
        row.structure_type = latin1_text(fields[32]);
        row.status_code = code;
        row.overall_height_m = *overall;
        row.structure_height_m = structure;
        row.origin = {reading.file(), line};
        // The row and its key are appended together, after the last `continue`, which is what
        // keeps the two vectors in step.
        tables.structures.push_back(std::move(row));
        tables.keys.push_back(*key);
    }
    tables.ra_file = reading.file();
}

void read_co(record_reader& records, table_reading& reading, asr_tables& tables)
{
    std::vector<std::string_view> fields;
    std::uint64_t line = 0;
    while (next_of_type(records, reading, "CO", fields, line)) {
        if (without_blanks_around(fields[5]) != "T")
            continue; // an array's own position, not the structure's
        std::optional<asr_key> key = row_key(fields, reading, line);
        if (!key)
            continue;
        // Both coordinates are read before either is tested, so a row with a fault in each has
        // both reported.
        std::optional<double> latitude =
            degrees_of(fields[6], fields[7], fields[8], fields[9], 'N', 'S', 90, reading, line, "latitude");
        std::optional<double> longitude = degrees_of(
            fields[11], fields[12], fields[13], fields[14], 'E', 'W', 180, reading, line, "longitude");
        if (!latitude || !longitude)
            continue;
        tables.positions.push_back({{*key, line}, *latitude, *longitude});
    }
    tables.co_file = reading.file();
}

void read_en(record_reader& records, table_reading& reading, asr_tables& tables)
{
    std::vector<std::string_view> fields;
    std::uint64_t line = 0;
    while (next_of_type(records, reading, "EN", fields, line)) {
        if (without_blanks_around(fields[5]) != "O")
            continue; // only the owner's row names the owner
        std::optional<asr_key> key = row_key(fields, reading, line);
        if (!key)
            continue;
        // The offset is the size before the append, so the entry must be made first. With 100
        // bytes held, a name of 12 bytes is stored as offset 100, size 12, and the next one starts
        // at 112.
        tables.owners.push_back({{*key, line}, tables.owner_bytes.size(), fields[9].size()});
        tables.owner_bytes.append(fields[9]);
    }
    tables.en_file = reading.file();
}

// Sorts the rows by key and line, keeps each key's first row and names the others.
template <typename Row>
void keep_first_of_each_key(std::vector<Row>& rows, keyed_line Row::*at, const std::string& file,
    const char* what, read_summary& summary)
{
    // Sorting by key and line does two jobs: it puts repeats side by side with the earliest first,
    // and it leaves the rows in the order find_key needs.
    std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return a.*at < b.*at; });
    auto same_key = [&](const Row& a, const Row& b) { return (a.*at).key == (b.*at).key; };
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (same_key(rows[i - 1], rows[i]))
            summary.skipped.push_back({{file, (rows[i].*at).line}, skip_cause::duplicate_key,
                std::string(what) + " of registration " + registration_text((rows[i].*at).key) +
                    " given twice"});
    rows.erase(std::unique(rows.begin(), rows.end(), same_key), rows.end());
}

// A binary search, so `rows` must already be sorted by key, as keep_first_of_each_key leaves them.
// Gives null when the key is absent; the pointer holds only while the vector is unchanged.
template <typename Row> const Row* find_key(const std::vector<Row>& rows, asr_key key)
{
    auto found = std::lower_bound(
        rows.begin(), rows.end(), key, [](const Row& row, asr_key wanted) { return row.at.key < wanted; });
    return found != rows.end() && found->at.key == key ? &*found : nullptr;
}

// The structures with a position, their owners' names filled in.
void join(asr_tables& tables, asr_data& data)
{
    // Once sorted, equal keys are neighbours and the earliest line leads, so each later row of a
    // key counts as a repeat, even if the first was left out for its status.
    std::sort(tables.registered.begin(), tables.registered.end());
    std::vector<std::uint64_t> repeated_lines;
    for (std::size_t i = 1; i < tables.registered.size(); ++i)
        if (tables.registered[i - 1].key == tables.registered[i].key) {
            repeated_lines.push_back(tables.registered[i].line);
            data.summary.skipped.push_back(
                {{tables.ra_file, tables.registered[i].line}, skip_cause::duplicate_key,
                    "registration " + registration_text(tables.registered[i].key) + " given twice"});
        }
    // The lines were gathered in key order, and the binary search below needs them in line order.
    // A line number is enough to identify a row, since all of these come from RA.dat.
    std::sort(repeated_lines.begin(), repeated_lines.end());
    keep_first_of_each_key(
        tables.positions, &keyed_position::at, tables.co_file, "a T position", data.summary);
    keep_first_of_each_key(tables.owners, &keyed_owner::at, tables.en_file, "an owner", data.summary);
    // Structures that stay are moved down over those dropped, so `kept` never passes `i`. The keys
    // are not moved, so they must be looked up with `i`.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tables.structures.size(); ++i) {
        asr_structure& structure = tables.structures[i];
        // No message here, as the repeat was already reported above.
        if (std::binary_search(repeated_lines.begin(), repeated_lines.end(), structure.origin.line))
            continue;
        const keyed_position* position = find_key(tables.positions, tables.keys[i]);
        if (!position) {
            data.summary.skipped.push_back({structure.origin, skip_cause::no_position,
                "registration " + structure.registration_number + " has no T row in CO.dat"});
            continue;
        }
        structure.latitude_deg = position->latitude_deg;
        structure.longitude_deg = position->longitude_deg;
        // A structure without an owner's row is kept and not reported; only a missing position
        // drops it.
        if (const keyed_owner* owner = find_key(tables.owners, tables.keys[i]))
            structure.owner =
                latin1_text(std::string_view(tables.owner_bytes).substr(owner->offset, owner->size));
        // The test avoids moving a structure onto itself while nothing has yet been dropped.
        if (kept != i)
            tables.structures[kept] = std::move(structure);
        ++kept;
    }
    tables.structures.resize(kept);
    data.structures = std::move(tables.structures);
}

} // namespace

asr_data read_asr(const std::string& zip_or_directory, const asr_read_options& options)
{
    std::set<std::string> present = table_files(zip_or_directory);
    // All three tables are looked for before any is read, so a wrong path fails at once. It also
    // matters because read_table_files passes over a table that a directory lacks.
    for (const char* table : {"ra.dat", "co.dat", "en.dat"})
        if (!present.count(table)) {
            std::string upper = table;
            // Turns "ra.dat" into "RA.dat" for the message by shifting the first two letters.
            upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
            upper[1] = static_cast<char>(upper[1] - 'a' + 'A');
            throw input_error(visible_text(zip_or_directory, message_limit) + ": has no " + upper +
                ": not the ASR's r_tower.zip, nor a directory of its RA.dat, CO.dat and EN.dat");
        }
    asr_data data;
    asr_tables tables;
    // The three tables may arrive in any order, since each reader only fills its own part of
    // `tables`.
    read_table_files(zip_or_directory, {"ra.dat", "co.dat", "en.dat"},
        [&](const std::string& table, const std::string& file, byte_stream& stream) {
            record_reader records(stream, file, record_end::line);
            if (table == "ra.dat") {
                table_reading reading(file, "the ASR's RA.dat", {ra_fields}, data.summary);
                read_ra(records, reading, tables, options, data.summary);
                reading.finish();
            } else if (table == "co.dat") {
                table_reading reading(file, "the ASR's CO.dat", {co_fields}, data.summary);
                read_co(records, reading, tables);
                reading.finish();
            } else {
                table_reading reading(file, "the ASR's EN.dat", {en_fields}, data.summary);
                read_en(records, reading, tables);
                reading.finish();
            }
        });
    // Must wait until all three tables are read, because it sorts them and looks up each
    // structure's position and owner.
    join(tables, data);
    return data;
}

} // namespace fcc
