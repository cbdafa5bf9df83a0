// Records split from a stream: a line that never ends is refused without being held.
#include "fcc/record_reader.h"
#include "fcc/records.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// A file of one line that goes on for ever, counting what was read of it.
struct endless_line : fcc::byte_stream {
    std::size_t given = 0;
    std::size_t read(char* to, std::size_t size) override
    {
        std::memset(to, 'x', size);
        given += size;
        return size;
    }
};

TEST(RecordReader, RefusesALineThatNeverEndsAfterReadingLittleMoreThanTheLimit)
{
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
        EXPECT_LT(stream.given, 2 * fcc::record_limit);
    }
}

} // namespace
