#include "formats/csv.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";
// A block is read in pieces of at most this size until it holds the rows it may.
constexpr std::size_t read_piece = 1 << 16;

// Tab, CR and LF are the only control bytes text may hold.
bool is_control(unsigned char c)
{
    return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7f;
}

// Bytes a field of either kind holds as they are: text and tabs, no other control byte, and
// neither a comma nor a quote, which end an unquoted field, nor a CR or LF, which end a row.
constexpr std::array<bool, 256> field_bytes = [] {
    std::array<bool, 256> bytes{};
    for (int c = 0; c < 0x100; ++c)
        bytes[static_cast<std::size_t>(c)] = (c >= 0x20 || c == '\t') && c != 0x7f && c != ',' && c != '"';
    return bytes;
}();

// Within quotes a comma and a CR are text too. A line feed is stopped at to count the lines.
constexpr std::array<bool, 256> quoted_bytes = [] {
    std::array<bool, 256> bytes = field_bytes;
    bytes[','] = true;
    bytes['\r'] = true;
    return bytes;
}();

// The first byte at or after `p`, before `stop`, that may end a field; `stop` if none.
const char* next_stop(const char* p, const char* stop)
{
    while (p < stop && field_bytes[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

// The first byte at or after `p`, before `stop`, that `bytes` does not hold; `stop` if none.
const char* skip(const char* p, const char* stop, const std::array<bool, 256>& bytes)
{
    for (;;) {
        p = next_stop(p, stop);
        if (p == stop || !bytes[static_cast<unsigned char>(*p)])
            return p;
        ++p;
    }
}

csv_read fault_at(std::string& fault, long line, const std::string& what)
{
    fault = "line " + std::to_string(line) + ": " + what;
    return csv_read::fault;
}

csv_read control_fault(std::string& fault, long line, unsigned char c)
{
    char what[64];
    std::snprintf(what, sizeof what, "byte 0x%02X is not text: this is not a CSV file", c);
    return fault_at(fault, line, what);
}

// The value of a quoted field that holds doubled quotes, appended to `values`.
std::string_view unquoted_value(std::string_view inside, std::string& values)
{
    // The values of a row are never longer than the row: views into `values` stay put.
    if (values.capacity() < csv_row_limit)
        values.reserve(csv_row_limit);
    std::size_t start = values.size();
    for (std::size_t i = 0; i < inside.size(); ++i) {
        values += inside[i];
        if (inside[i] == '"')
            ++i;
    }
    return std::string_view(values).substr(start);
}

// Adds the field whose bytes run from `begin` to `stop`, quotes and all. Each view is stored
// from the pointer and size, never copied from another: a copy reads back, in one 16-byte
// load, two 8-byte stores just made, and waits for them to reach the cache at every field.
void add_field(std::vector<csv_field>& fields, const char* begin, const char* stop)
{
    std::size_t size = static_cast<std::size_t>(stop - begin);
    csv_field& field = fields.emplace_back();
    field.raw = {begin, size};
    field.text = {begin, size};
    field.quoted = false;
}

void add_quoted_field(
    std::vector<csv_field>& fields, const char* begin, const char* stop, bool doubled, std::string& values)
{
    std::size_t size = static_cast<std::size_t>(stop - begin);
    csv_field& field = fields.emplace_back();
    field.raw = {begin, size};
    field.text =
        doubled ? unquoted_value({begin + 1, size - 2}, values) : std::string_view{begin + 1, size - 2};
    field.quoted = true;
}

// Adds the unquoted fields from `begin` on that a comma ends, the common case, in one pass.
// Stops at the first byte before `stop` that may end a field and is no comma, or past the
// comma of the field that reaches csv_field_limit; `begin` is left where the field being
// read begins.
const char* add_comma_fields(std::vector<csv_field>& fields, const char*& begin, const char* stop)
{
    const char* p = begin;
    for (; p < stop; ++p) {
        if (field_bytes[static_cast<unsigned char>(*p)])
            continue;
        if (*p != ',')
            return p;
        add_field(fields, begin, p);
        begin = p + 1;
        if (fields.size() == csv_field_limit)
            return begin;
    }
    return p;
}

} // namespace

csv_read csv_split_row(
    csv_span& span, std::vector<csv_field>& fields, std::string& values, long& row_line, std::string& fault)
{
    fields.clear();
    values.clear();
    row_line = span.line;
    if (span.at == span.end)
        return csv_read::end;
    const char* p = span.at;
    const char* end = span.end;
    long line = span.line;
    // The byte that would make the row longer than the limit, or the span's end before it.
    const char* past_limit = static_cast<std::size_t>(end - p) > csv_row_limit ? p + csv_row_limit : end;
    for (;;) {
        const char* begin = p;
        p = add_comma_fields(fields, begin, past_limit);
        if (fields.size() == csv_field_limit)
            return fault_at(fault, row_line, "a row of more than 10,000 fields is not a table row");
        bool quoted = p == begin && p < past_limit && *p == '"';
        bool doubled = false;
        auto add_this_field = [&] {
            if (quoted)
                add_quoted_field(fields, begin, p, doubled, values);
            else
                add_field(fields, begin, p);
        };
        if (!quoted)
            p = skip(p, past_limit, field_bytes);
        else
            for (++p;;) {
                p = skip(p, past_limit, quoted_bytes);
                if (p == end)
                    return fault_at(fault, row_line, "a quote opened in this row is never closed");
                if (p == past_limit)
                    return fault_at(fault, row_line, "a row longer than 1 MiB is not a table row");
                unsigned char c = static_cast<unsigned char>(*p++);
                if (c == '\n') {
                    ++line;
                    continue;
                }
                if (c != '"')
                    return control_fault(fault, line, c);
                if (p == past_limit || *p != '"')
                    break;
                doubled = true;
                ++p;
            }
        // What ends the field: the end of the input, a comma, or the row's line end.
        if (p == end) {
            add_this_field();
            span.at = p;
            span.line = line;
            return csv_read::row;
        }
        if (p == past_limit)
            return fault_at(fault, row_line, "a row longer than 1 MiB is not a table row");
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == ',') {
            add_this_field();
            ++p;
            if (fields.size() == csv_field_limit)
                return fault_at(fault, row_line, "a row of more than 10,000 fields is not a table row");
            continue;
        }
        if (c == '\r' || c == '\n') {
            // A carriage return before the line feed is no part of the field.
            const char* line_end = c == '\r' ? p + 1 : p;
            if (line_end == end || *line_end != '\n')
                return fault_at(fault, line, "a carriage return without a line feed");
            if (line_end == past_limit)
                return fault_at(fault, row_line, "a row longer than 1 MiB is not a table row");
            add_this_field();
            span.at = line_end + 1;
            span.line = line + 1;
            return csv_read::row;
        }
        if (is_control(c))
            return control_fault(fault, line, c);
        if (quoted)
            return fault_at(fault, line, "text after a closing quote");
        return fault_at(fault, line, "a quote inside a field that does not begin with one");
    }
}

namespace {

void make_room(csv_block& block, std::size_t room)
{
    if (block.capacity - block.size >= room)
        return;
    std::size_t capacity = std::max(block.capacity * 2, block.size + room);
    std::unique_ptr<char[]> bytes(new char[capacity]);
    if (block.size > 0)
        std::memcpy(bytes.get(), block.bytes.get(), block.size);
    block.bytes = std::move(bytes);
    block.capacity = capacity;
}

// Reads what the input has now, up to one piece, into the block; at the end of the input or
// a failed read the cutter has ended. read(2) rather than fread, which would wait to fill
// the piece, holding back rows typed at a terminal, and would read again after a Ctrl-D
// there, so that it took two to end.
void read_piece_into(csv_cutter& cutter, csv_block& block, std::size_t piece)
{
    make_room(block, piece);
    char* to = block.bytes.get() + block.size;
    int fd = fileno(cutter.file);
    // A stream without a descriptor (one over memory) has nothing to wait for.
    if (fd < 0) {
        std::size_t n = std::fread(to, 1, piece, cutter.file);
        int error = errno;
        block.size += n;
        if (n == piece)
            return;
        cutter.ended = true;
        if (std::ferror(cutter.file))
            cutter.read_error = error != 0 ? error : EIO;
        return;
    }
    for (;;) {
        ssize_t got = read(fd, to, piece);
        if (got > 0) {
            block.size += static_cast<std::size_t>(got);
            return;
        }
        if (got < 0 && errno == EINTR)
            continue;
        cutter.ended = true;
        if (got < 0)
            cutter.read_error = errno;
        return;
    }
}

// Whether a read would wait for input that has not come yet (rows typed at a terminal, a
// slow pipe).
bool input_would_wait(const csv_cutter& cutter)
{
    int fd = fileno(cutter.file);
    if (cutter.ended || fd < 0)
        return false;
    pollfd input{.fd = fd, .events = POLLIN, .revents = 0};
    return poll(&input, 1, 0) == 0;
}

// Hands over the rows before `cut` and keeps the rest for the next block.
void cut_at(csv_cutter& cutter, csv_block& block, std::size_t cut, long lines)
{
    cutter.carry.assign(block.bytes.get() + cut, block.size - cut);
    block.size = cut;
    cutter.line += lines;
    cutter.bytes_handed += cut;
}

} // namespace

csv_cutter csv_cut_open(std::FILE* file)
{
    csv_cutter cutter;
    cutter.file = file;
    return cutter;
}

csv_read csv_cut_block(csv_cutter& cutter, csv_block& block, const csv_block_limits& limits)
{
    block.begin = 0;
    block.size = 0;
    block.rows = 0;
    block.first_line = cutter.line;
    block.input_ends = false;
    if (cutter.ended && cutter.carry.empty())
        return csv_read::end;
    std::size_t piece = std::min(read_piece, limits.bytes);
    make_room(block, cutter.carry.size() + piece);
    std::memcpy(block.bytes.get(), cutter.carry.data(), cutter.carry.size());
    block.size = cutter.carry.size();
    cutter.carry.clear();

    std::size_t row_start = 0, scanned = 0, weight = 0;
    long lines = 0, lines_at_row_start = 0;
    // A line feed ends a row outside quotes. Quotes are rare: the next one is looked for once
    // and kept, `block.size` when there is none in what is read.
    bool in_quotes = false;
    std::size_t quotes_from = 0, next_quote = 0;
    bool next_quote_known = false;
    for (;;) {
        if (cutter.at_start && (block.size >= byte_order_mark.size() || cutter.ended)) {
            cutter.at_start = false;
            if (std::string_view(block.bytes.get(), block.size).starts_with(byte_order_mark))
                block.begin = row_start = scanned = quotes_from = byte_order_mark.size();
        }
        const char* bytes = block.bytes.get();
        while (!cutter.at_start && scanned < block.size) {
            const void* found = std::memchr(bytes + scanned, '\n', block.size - scanned);
            std::size_t stop =
                found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes) : block.size;
            for (;;) {
                if (!next_quote_known) {
                    const void* quote = std::memchr(bytes + quotes_from, '"', block.size - quotes_from);
                    next_quote = quote ? static_cast<std::size_t>(static_cast<const char*>(quote) - bytes)
                                       : block.size;
                    next_quote_known = true;
                }
                if (next_quote >= stop)
                    break;
                in_quotes = !in_quotes;
                quotes_from = next_quote + 1;
                next_quote_known = false;
            }
            scanned = stop + (found ? 1 : 0);
            if (!found)
                break;
            ++lines;
            if (in_quotes)
                continue;
            weight += scanned - row_start + limits.row_weight;
            row_start = scanned;
            lines_at_row_start = lines;
            if (++block.rows >= limits.rows || weight >= limits.bytes) {
                cut_at(cutter, block, row_start, lines_at_row_start);
                return csv_read::row;
            }
        }
        bool row_too_long = block.size - row_start > csv_row_limit;
        // Rows typed at a terminal go on as they come, not once a block is full.
        if (block.rows > 0 &&
            (row_too_long || block.size - block.begin >= limits.bytes || cutter.ended ||
                input_would_wait(cutter))) {
            // A read error drops the row it cut; the end of the input does not.
            if (!cutter.ended || cutter.read_error != 0 || row_start == block.size) {
                cut_at(cutter, block, row_start, lines_at_row_start);
                if (cutter.ended && cutter.read_error != 0)
                    cutter.carry.clear();
                return csv_read::row;
            }
        }
        if (row_too_long || (cutter.ended && cutter.read_error == 0)) {
            // The last rows, or a row too long to be one: splitting it tells which.
            block.input_ends = true;
            cutter.ended = true;
            cutter.carry.clear();
            cutter.bytes_handed += block.size;
            return block.size > block.begin ? csv_read::row : csv_read::end;
        }
        if (cutter.ended)
            return csv_read::end;
        read_piece_into(cutter, block, piece);
        next_quote_known = false;
    }
}

csv_reader csv_open(std::FILE* file)
{
    csv_reader reader;
    reader.cutter = csv_cut_open(file);
    return reader;
}

csv_read csv_read_row(csv_reader& reader, std::vector<std::string>& fields, std::string& fault)
{
    fields.clear();
    for (;;) {
        if (reader.started) {
            csv_read read = csv_split_row(reader.span, reader.fields, reader.values, reader.row_line, fault);
            if (read == csv_read::row)
                for (const csv_field& field : reader.fields)
                    fields.emplace_back(field.text);
            if (read != csv_read::end || reader.block.input_ends)
                return read;
        }
        reader.started = true;
        if (csv_cut_block(reader.cutter, reader.block,
                {.rows = csv_row_limit, .bytes = 1 << 18, .row_weight = 0}) == csv_read::end)
            return csv_cut_end(reader.cutter, fault);
        reader.span = reader.block.span();
    }
}

bool csv_cut_would_wait(const csv_cutter& cutter)
{
    return input_would_wait(cutter);
}

csv_read csv_cut_end(const csv_cutter& cutter, std::string& fault)
{
    if (cutter.read_error == 0)
        return csv_read::end;
    return fault_at(
        fault, cutter.line, std::string("the input cannot be read: ") + std::strerror(cutter.read_error));
}

namespace {

// A plain loop: find_first_of searches the set once for every character.
bool needs_quotes(std::string_view field)
{
    for (char c : field)
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            return true;
    return false;
}

void append_quoted(std::string& out, std::string_view field)
{
    out += '"';
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// Quoted, a first field that begins with a byte-order mark keeps it when read back.
bool written_quoted(std::string_view field, bool first)
{
    return needs_quotes(field) || (first && field.starts_with(byte_order_mark));
}

} // namespace

void csv_append_field(std::string& out, const std::string& field, bool first, csv_quoting quoting)
{
    if (!first)
        out += ',';
    if (quoting == csv_quoting::always || written_quoted(field, first))
        append_quoted(out, field);
    else
        out += field;
}

namespace {

// Whether the field is written as the input holds it: quoted or not as it was.
bool written_as_read(const csv_field& field, bool first)
{
    // An unquoted field holds nothing that needs quotes: only a first one's mark can.
    if (!field.quoted)
        return !first || !field.text.starts_with(byte_order_mark);
    return written_quoted(field.text, first);
}

// Whether the row goes out whole as it came in, as most rows do.
bool row_written_as_read(const std::vector<csv_field>& fields, const std::vector<bool>& written)
{
    if (fields.size() != written.size() || fields.empty())
        return false;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!written[i] || !written_as_read(fields[i], i == 0))
            return false;
    return true;
}

} // namespace

void csv_append_read_fields(
    std::string& out, const std::vector<csv_field>& fields, const std::vector<bool>& written)
{
    if (row_written_as_read(fields, written)) {
        const char* begin = fields.front().raw.data();
        out.append(
            begin, static_cast<std::size_t>(fields.back().raw.data() + fields.back().raw.size() - begin));
        return;
    }
    // Fields the input already holds as they are written go out as one run of its bytes.
    const char* run_begin = nullptr;
    const char* run_end = nullptr;
    bool first = true;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (!written[i] || i >= fields.size()) {
            if (run_begin)
                out.append(run_begin, static_cast<std::size_t>(run_end - run_begin));
            run_begin = nullptr;
            if (written[i])
                out += first ? "" : ",";
            first = first && !written[i];
            continue;
        }
        const csv_field& field = fields[i];
        if (written_as_read(field, first)) {
            // A field follows the one before it in the input with one comma between.
            if (!run_begin)
                run_begin = field.raw.data() - (first ? 0 : 1);
            run_end = field.raw.data() + field.raw.size();
            first = false;
            continue;
        }
        if (run_begin)
            out.append(run_begin, static_cast<std::size_t>(run_end - run_begin));
        run_begin = nullptr;
        if (!first)
            out += ',';
        if (!field.quoted)
            append_quoted(out, field.text);
        else
            out += field.text;
        first = false;
    }
    if (run_begin)
        out.append(run_begin, static_cast<std::size_t>(run_end - run_begin));
}

void csv_append_row(std::string& out, const std::vector<std::string>& fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        csv_append_field(out, fields[i], i == 0);
    out += "\r\n";
}
