/*
 * Feeds the same bytes to three table readers, each through a fresh in-memory file, and returns
 * the first fault found as text. Values and names are checked as each table is read, while the
 * readers' error messages gather in one list that is checked last. An input the readers refuse is
 * therefore no fault in itself; a badly formed message about it is.
 */
#include "support/study_tables_check.h"

#include "cases/study_structures.h"
#include "cases/study_tables.h"
#include "support/text_check.h"

#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

const char table_name[] = "tables.csv";

// A bidirectional control in UTF-8, which would turn the rest of a message around.
bool has_bidi_control(std::string_view text)
{
    // Looks for the three-byte forms of U+202A to U+202E (e2 80 aa to ae) and U+2066 to U+2069 (e2
    // 81 a6 to a9). The bound at + 2 keeps both following bytes inside the text, and also covers
    // texts shorter than three bytes.
    for (std::size_t at = 0; at + 2 < text.size(); ++at) {
        if (text[at] != '\xe2')
            continue;
        unsigned char second = static_cast<unsigned char>(text[at + 1]);
        unsigned char third = static_cast<unsigned char>(text[at + 2]);
        if ((second == 0x80 && third >= 0xaa && third <= 0xae) || (second == 0x81 && third >= 0xa6 && third <= 0xa9))
            return true;
    }
    return false;
}

// A C1 control in UTF-8 (U+0080 to U+009F).
bool has_c1_control(std::string_view text)
{
    for (std::size_t at = 0; at + 1 < text.size(); ++at)
        if (text[at] == '\xc2' && static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[at + 1]) <= 0x9f)
            return true;
    return false;
}

std::string shown_fault(const std::string& text, const char* what)
{
    // Malformed UTF-8 and control characters are looked for first, as that result says where the
    // byte is. Bidirectional controls are well-formed UTF-8 above the control range, so they pass
    // that test and need a search of their own.
    std::string hidden = first_hidden_byte(text);
    if (!hidden.empty())
        return std::string(what) + " shows " + hidden + ": " + text;
    if (has_bidi_control(text) || has_c1_control(text))
        return std::string(what) + " holds a raw control: " + text;
    return "";
}

std::string messages_fault(const std::vector<std::string>& errors)
{
    for (const std::string& e : errors) {
        // rfind with position 0 can match only at the start, so this tests for a prefix without
        // searching the rest of the message.
        if (e.rfind(table_name, 0) != 0)
            return "a message that does not name the file: " + e;
        // a message names its file, its line, a column and its range, and echoes a cut cell
        if (e.size() > 512)
            return "a message of " + std::to_string(e.size()) + " bytes: " + e.substr(0, 200);
        if (std::string fault = shown_fault(e, "a message"); !fault.empty())
            return fault;
    }
    return "";
}

bool within(double value, double low, double high)
{
    // A NaN fails both comparisons and so counts as out of range.
    return value >= low && value <= high;
}

// Runs one reader over `bytes` and closes the file afterwards. fmemopen wants a writable buffer,
// hence the copy, which must outlive the stream. It may refuse a size of zero, so empty input is
// read from an empty temporary file instead.
template <typename T, typename Read>
std::vector<T> read_with(const std::string& bytes, std::vector<std::string>& errors, Read read)
{
    std::string copy = bytes;
    std::FILE* file = copy.empty() ? std::tmpfile() : fmemopen(copy.data(), copy.size(), "rb");
    std::vector<T> read_back = read(file, table_name, errors);
    std::fclose(file);
    return read_back;
}

// The same steps as read_with, for a reader that takes two more arguments between the table's name
// and the errors.
std::vector<array_structure> structures_of(const std::string& bytes, std::vector<std::string>& errors)
{
    std::string copy = bytes;
    std::FILE* file = copy.empty() ? std::tmpfile() : fmemopen(copy.data(), copy.size(), "rb");
    std::vector<array_structure> read_back = study_read_structures(file, table_name, "1.0", 0.5, errors);
    std::fclose(file);
    return read_back;
}

} // namespace

std::string study_tables_check(const std::string& bytes)
{
    std::vector<std::string> errors;
    std::vector<std::string> notes;
    // Fits the towers' reader, which also takes a list of notes, to the three arguments read_with
    // passes.
    auto towers_of = [&](std::FILE* file, const std::string& path, std::vector<std::string>& faults) {
        return study_read_towers(file, path, faults, notes);
    };
    for (const array_tower& t : read_with<array_tower>(bytes, errors, towers_of)) {
        if (std::string fault = shown_fault(t.name, "a tower's name"); !fault.empty())
            return fault;
        if (!within(t.element.field_ratio, 0, 100) || !within(t.element.phase_deg, -360, 360) ||
            !within(t.element.spacing_deg, 0, 3600) || !within(t.element.orientation_deg, -360, 360) ||
            !within(t.height_deg, 18, 225) || !within(t.radius_m, 0.001, 10))
            return "a tower read out of its ranges: " + t.name;
    }
    for (const augmentation& a : read_with<augmentation>(bytes, errors, study_read_augmentations))
        if (!within(a.azimuth_deg, 0, 360) || !within(a.span_deg, 0.1, 360) || !within(a.radiation_mv_m, 0.001, 1e5))
            return "an augmentation read out of its ranges";
    for (const array_structure& s : structures_of(bytes, errors)) {
        if (std::string fault = shown_fault(s.name, "a structure's name"); !fault.empty())
            return fault;
        // The direction need only be finite; the other values have limits on both sides.
        if (!within(s.height_wl, 0.05, 0.625) || !within(s.distance_km, 0.03, 16.0934) ||
            !std::isfinite(s.direction_deg) || !within(s.radius_m, 0.001, 10) ||
            !within(s.reactance_ohms, -1e5, 1e5))
            return "a structure read out of its ranges: " + s.name;
    }
    // Reached only when the values of all three tables have passed, so a bad value is reported
    // ahead of a bad message.
    return messages_fault(errors);
}
