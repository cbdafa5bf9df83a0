/*
 * Reads CSV a row at a time through a state machine fed from a block buffer. Runs of ordinary
 * bytes are copied at once, and the bytes that may change the state are handled singly with one
 * byte of look-ahead. The reader carries the buffer position and line count from one call to the
 * next, so a file is opened once and then read until the result is no longer a row. Closing the
 * file is left to the caller.
 */
#include "support/csv_reference.h"

#include "formats/csv.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::size_t reference_block = 1 << 16;
// Cannot be mistaken for data, as peek_byte returns bytes as 0 to 255.
constexpr int csv_end = -1;
constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";

// Refills only once the buffer is used up. `ended` is remembered, so the file is not read again
// after its end.
int peek_byte(reference_csv_reader& reader)
{
    if (reader.at == reader.filled) {
        if (reader.ended)
            return csv_end;
        reader.filled = std::fread(reader.buffer.data(), 1, reader.buffer.size(), reader.file);
        reader.at = 0;
        if (reader.filled == 0) {
            reader.ended = true;
            return csv_end;
        }
    }
    return static_cast<unsigned char>(reader.buffer[reader.at]);
}

int next_byte(reference_csv_reader& reader)
{
    int c = peek_byte(reader);
    if (c != csv_end)
        ++reader.at;
    return c;
}

// Spreadsheets often begin a UTF-8 CSV file with a byte-order mark: it is no part of the
// first column's name.
void skip_byte_order_mark(reference_csv_reader& reader)
{
    std::size_t size = byte_order_mark.size();
    // The peek is what fills the buffer; without it there would be nothing to compare with at the
    // start.
    if (peek_byte(reader) != csv_end && reader.filled - reader.at >= size &&
        std::string_view(reader.buffer.data() + reader.at, size) == byte_order_mark)
        reader.at += size;
}

// Tab, CR and LF are the only control bytes text may hold.
bool is_control(int c)
{
    return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7f;
}

reference_csv_read fault_at(std::string& fault, long line, const std::string& what)
{
    fault = "line " + std::to_string(line) + ": " + what;
    return reference_csv_read::fault;
}

// `after_quote` means a quote was met inside a quoted field: it closes the field unless another
// quote follows.
enum field_state { field_start, unquoted, quoted, after_quote };

bool is_plain(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x20 && u != 0x7f && c != ',' && c != '"';
}

// Takes the run of plain bytes in the buffer at once; the byte after it goes through the
// state machine. Returns how many were taken, at most `room`.
std::size_t take_plain_run(reference_csv_reader& reader, std::string& field, std::size_t room)
{
    std::size_t start = reader.at;
    std::size_t end = start;
    // Stops at the end of the buffer without refilling; next_byte refills, and the next turn of
    // the loop goes on with the run.
    std::size_t stop = std::min(reader.filled, start + room);
    while (end < stop && is_plain(reader.buffer[end]))
        ++end;
    field.append(reader.buffer.data() + start, end - start);
    reader.at = end;
    return end - start;
}

} // namespace

reference_csv_reader reference_csv_open(std::FILE* file)
{
    reference_csv_reader reader{file, std::vector<char>(reference_block)};
    return reader;
}

reference_csv_read reference_csv_read_row(
    reference_csv_reader& reader, std::vector<std::string>& fields, std::string& fault)
{
    fields.clear();
    reader.row_line = reader.line;
    if (reader.at_start) {
        reader.at_start = false;
        skip_byte_order_mark(reader);
    }
    // The end counts only where a row would begin, so "a\n" gives one row and not an empty second
    // one. A blank line still gives a row of one empty field.
    if (peek_byte(reader) == csv_end)
        return reference_csv_read::end;
    std::string field;
    field_state state = field_start;
    std::size_t row_bytes = 0;
    for (;;) {
        // `after_quote` is left out so that text after a closing quote reaches its fault below
        // instead of being copied.
        if (state == field_start || state == unquoted || state == quoted) {
            // The subtraction cannot wrap, since a count over the limit has already returned a
            // fault.
            std::size_t taken = take_plain_run(reader, field, csv_row_limit - row_bytes);
            row_bytes += taken;
            if (taken > 0 && state == field_start)
                state = unquoted;
        }
        int c = next_byte(reader);
        if (c == csv_end) {
            if (state == quoted)
                return fault_at(fault, reader.row_line, "a quote opened in this row is never closed");
            // A last row needs no line feed, and "a," ends with an empty second field.
            fields.push_back(std::move(field));
            return reference_csv_read::row;
        }
        // Separators, quotes and line ends count too, not just the fields' text.
        if (++row_bytes > csv_row_limit)
            return fault_at(fault, reader.row_line, "a row longer than 1 MiB is not a table row");
        if (is_control(c)) {
            char what[64];
            std::snprintf(what, sizeof what, "byte 0x%02X is not text: this is not a CSV file", c);
            return fault_at(fault, reader.line, what);
        }
        // Counted inside quotes as well, so `line` may run ahead of `row_line`, where the row
        // began.
        if (c == '\n')
            ++reader.line;
        if (state == quoted) {
            if (c == '"')
                state = after_quote;
            else
                field += static_cast<char>(c);
            continue;
        }
        // A doubled quote stands for one: "a""b" in quotes closes at the second quote, reopens at
        // the third and yields a"b.
        if (c == '"' && state == after_quote) {
            field += '"';
            state = quoted;
            continue;
        }
        if (c == '"' && state == field_start) {
            state = quoted;
            continue;
        }
        if (c == '\r') {
            // The line feed is only peeked at, so the next turn ends the row with the state
            // unchanged. Inside quotes this is not reached, and a carriage return is kept as text.
            if (peek_byte(reader) != '\n')
                return fault_at(fault, reader.line, "a carriage return without a line feed");
            continue;
        }
        if (c == ',' || c == '\n') {
            fields.push_back(std::move(field));
            // A moved-from string has no specified content, so it is cleared before reuse.
            field.clear();
            if (c == '\n')
                return reference_csv_read::row;
            state = field_start;
            continue;
        }
        if (state == after_quote)
            return fault_at(fault, reader.line, "text after a closing quote");
        // Only an unquoted field gets here with a quote, as the other states have dealt with
        // theirs.
        if (c == '"')
            return fault_at(fault, reader.line, "a quote inside a field that does not begin with one");
        // Reached by a tab, or by an ordinary byte that came first after a refill. The state must
        // change here too, so that a quote after a leading tab is refused.
        field += static_cast<char>(c);
        state = unquoted;
    }
}
