// Records split from a stream: a line that never ends is refused without being held.
#include "fcc/record_reader.h"
#include "fcc/records.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// A file of one line that goes on for ever, counting what was read of it.
struct endless_line : fcc::byte_stream {
    // The total handed out, which the test compares with the record limit.
    std::size_t given = 0;
    std::size_t read(char* to, std::size_t size) override
    {
        // The buffer is filled whole on each call and the end of the stream is never signalled, so
        // only the reader's own limit can stop the reading.
        std::memset(to, 'x', size);
        given += size;
        return size;
    }
};

TEST(RecordReader, RefusesALineThatNeverEndsAfterReadingLittleMoreThanTheLimit)
{
    // The stream holds neither a line feed nor a mark, so both ways of ending a record must run
    // into the limit.
    for (fcc::record_end end : {fcc::record_end::line, fcc::record_end::caret_mark}) {
        endless_line stream;
        fcc::record_reader records(stream, "RA.dat", end);
        std::string_view record;
        std::uint64_t line = 0;
        bool complete = true;
        try {
            records.next(record, line, complete);
            ADD_FAILURE() << "a record came back";
        } catch (const fcc::input_error& error) {
            EXPECT_NE(std::string(error.what()).find("RA.dat: "), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("line 1 "), std::string::npos) << error.what();
        }
        // The reader may ask for a buffer more than the limit, so the bound is twice the limit
        // rather than the limit itself.
        EXPECT_LT(stream.given, 2 * fcc::record_limit);
    }
}

// A file read in pieces of one size, as a pipe or a zip member may hand it out.
struct pieces : fcc::byte_stream {
    std::string text;
    std::size_t piece;
    // The offset of the next byte to give; it never passes the end of the text, so the subtraction
    // in read cannot wrap.
    std::size_t at = 0;
    pieces(std::string t, std::size_t p) : text(std::move(t)), piece(p) { }
    std::size_t read(char* to, std::size_t size) override
    {
        // Once the text is used up this is 0, which the reader takes as the end of the file.
        std::size_t n = std::min({size, piece, text.size() - at});
        std::memcpy(to, text.data() + at, n);
        at += n;
        return n;
    }
};

struct read_record {
    std::uint64_t line;
    std::string text;
    bool complete;
    bool operator==(const read_record&) const = default;
};

std::ostream& operator<<(std::ostream& out, const read_record& r)
{
    return out << r.line << ":" << r.text << (r.complete ? "" : " (cut short)");
}

std::vector<read_record> records_of(const std::string& text, fcc::record_end end, std::size_t piece)
{
    pieces stream(text, piece);
    fcc::record_reader reader(stream, "t.dat", end);
    std::vector<read_record> records;
    std::string_view record;
    std::uint64_t line = 0;
    bool complete = true;
    // The view is copied into a string for each record, so the list stays good while the reader
    // goes on to the next one.
    while (reader.next(record, line, complete))
        records.push_back({line, std::string(record), complete});
    return records;
}

// However the bytes arrive, the same records on the same lines: an end split between
// two reads is still found.
TEST(RecordReader, FindsEachRecordAndItsLineWhereverTheReadsEnd)
{
    using fcc::record_end;
    std::string long_field(100000, 'x');
    struct {
        const char* label;
        record_end end;
        std::string text;
        std::vector<read_record> records;
    } cases[] = {
        {"CR LF lines", record_end::line, "RA|1\r\nRA|2\r\n", {{1, "RA|1", true}, {2, "RA|2", true}}},
        {"LF lines, blank ones and no last end", record_end::line, "a|b\n\n\r\nc|d",
            {{1, "a|b", true}, {4, "c|d", true}}},
        {"a line past the first buffer", record_end::line, "a|" + long_field + "\nb\n",
            {{1, "a|" + long_field, true}, {2, "b", true}}},
        {"marked records broken over lines", record_end::caret_mark, "a|b|^|\r\nc|\r\nd|^|\r\ne||^|\r\n",
            {{1, "a|b", true}, {2, "c|d", true}, {4, "e|", true}}},
        {"marked records on one line", record_end::caret_mark, "a|^|b|^|", {{1, "a", true}, {1, "b", true}}},
        {"the last one cut short", record_end::caret_mark, "a|^|\r\nb|c\r\n",
            {{1, "a", true}, {2, "b|c", false}}},
        {"a mark past the first buffer", record_end::caret_mark, long_field + "|^|\r\nz|^|",
            {{1, long_field, true}, {2, "z", true}}},
    };
    for (const auto& c : cases)
        for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{1} << 20}) {
            SCOPED_TRACE(std::string(c.label) + ", read " + std::to_string(piece) + " bytes at a time");
            EXPECT_EQ(records_of(c.text, c.end, piece), c.records);
        }
}

} // namespace
