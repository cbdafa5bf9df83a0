// CSV after RFC 4180: fields split by commas, quoted with double quotes (a quote inside
// doubled), rows ended by CRLF or LF. Reading counts lines from 1, the header included.
//
// The input is read in two steps, so that one thread can read while others split: a cutter
// reads blocks of whole rows, finding where rows end by counting quotes and nothing else,
// and the rows of a block are then split into fields that view its bytes, with every check.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A row may take at most this many bytes: a longer one is not a table row.
constexpr std::size_t csv_row_limit = 1 << 20;
// Nor is a row of more fields than this.
constexpr std::size_t csv_field_limit = 10000;

enum class csv_read { row, end, fault };

// One field as it lies in the input: `raw` its bytes, quotes and all, and `text` its value.
struct csv_field {
    std::string_view raw;
    std::string_view text;
    bool quoted;
};

// Whole rows in memory, split off one by one from `at`. The last may end without a line
// feed when `input_ends`.
struct csv_span {
    const char* at;
    const char* end;
    long line; // the line the next row starts on
    bool input_ends;
};

// Splits the next row off `span`: its fields view the span's bytes, or `values` for quoted
// fields with doubled quotes. At a fault, `fault` says what is wrong and on which line: a
// control byte (binary data), a quote left open at the end, a row over csv_row_limit or
// with more fields than csv_field_limit, a quote inside an unquoted field or text after a
// closing quote. `row_line` is the line the row starts on.
csv_read csv_split_row(
    csv_span& span, std::vector<csv_field>& fields, std::string& values, long& row_line, std::string& fault);

// A block of whole rows as the cutter hands it over; its memory is kept from block to block.
struct csv_block {
    std::unique_ptr<char[]> bytes;
    std::size_t capacity = 0;
    std::size_t begin = 0; // past a byte-order mark at the start of the input
    std::size_t size = 0;
    long first_line = 1;
    bool input_ends = false; // nothing is read after this block
    std::size_t rows = 0;    // row ends found, blank rows among them

    csv_span span() const { return {bytes.get() + begin, bytes.get() + size, first_line, input_ends}; }
};

// How much one block holds: at most `rows` rows, read `bytes` at a time, and no rows more once
// their weight, each row's bytes and `row_weight`, reaches `bytes`.
struct csv_block_limits {
    std::size_t rows;
    std::size_t bytes;
    std::size_t row_weight;
};

struct csv_cutter {
    std::FILE* file = nullptr;
    std::string carry; // read past the last row handed over
    bool ended = false;
    bool at_start = true;
    long line = 1;                  // the line the next block starts on
    std::uint64_t bytes_handed = 0; // of the input, in the blocks handed over
    int read_error = 0; // errno of a read that failed; the block before it holds the rows before it
};

csv_cutter csv_cut_open(std::FILE* file);
// The next block of whole rows, quote-aware, or end when all is read or a read failed
// (`read_error`). A row longer than csv_row_limit ends the input there: splitting it gives
// its fault.
csv_read csv_cut_block(csv_cutter& cutter, csv_block& block, const csv_block_limits& limits);
// Whether cutting the next block could wait for input that has not come yet (rows typed at
// a terminal, a slow pipe): the rows done so far should be written first. A block is
// handed over, rather than waited for, as soon as it has a row and the input has no more.
bool csv_cut_would_wait(const csv_cutter& cutter);
// What the end of the cutting means: the end of the input, or a fault naming the read's
// failure (a directory, an I/O error) and the line it stopped on.
csv_read csv_cut_end(const csv_cutter& cutter, std::string& fault);

// Row by row from a file, each field's value its own string: for tests and small files.
struct csv_reader {
    csv_cutter cutter;
    csv_block block;
    csv_span span{};
    bool started = false;
    std::vector<csv_field> fields;
    std::string values;
    long row_line = 0; // the line the last row read started on
};

csv_reader csv_open(std::FILE* file);
// The next row into `fields`; at a fault as csv_split_row, and a read error is a fault too.
csv_read csv_read_row(csv_reader& reader, std::vector<std::string>& fields, std::string& fault);
// Whether reading the next row would wait for input that has not come yet (rows typed at
// a terminal, a slow pipe): the rows done so far should be written first.
bool csv_would_wait(const csv_reader& reader);

// Appends `fields` as one row ended by CRLF, quoting each field that needs it.
void csv_append_row(std::string& out, const std::vector<std::string>& fields);
// `always` quotes a field that would read back the same without: for free text such as a
// message, whose readers then need not guess.
enum class csv_quoting { when_needed, always };
void csv_append_field(
    std::string& out, const std::string& field, bool first, csv_quoting quoting = csv_quoting::when_needed);
// Appends the fields of a row read from the input that `written` marks, empty ones where
// the row has fewer, as csv_append_row would write their values but without its line end:
// the input's bytes as they are, wherever they are written so already.
void csv_append_read_fields(
    std::string& out, const std::vector<csv_field>& fields, const std::vector<bool>& written);
