// Reading and writing CSV, and the inputs that are not CSV at all.
#include "formats/csv.h"

#include "support/files.h"
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// Reads every row of `text`; the fault, with its line, ends the list when there is one.
std::vector<std::vector<std::string>> read_all(
    const std::string& text, std::string* fault = nullptr, std::vector<long>* lines = nullptr)
{
    // The stream reads the string's own bytes, so the text must outlive it; mode "rb" never
    // writes, which is why the const can be cast away. The size is passed so that a NUL byte does
    // not end the input.
    std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    // fmemopen may refuse a size of zero, so an empty text is read from an empty temporary file.
    if (text.empty())
        file = std::tmpfile();
    csv_reader reader = csv_open(file);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> fields;
    std::string what;
    for (;;) {
        csv_read read = csv_read_row(reader, fields, what);
        // A fault and the end of the input both stop the loop. A caller that passes no string for
        // the fault cannot tell them apart, and the string is left untouched when there is no
        // fault.
        if (read == csv_read::fault && fault)
            *fault = what;
        if (read != csv_read::row)
            break;
        rows.push_back(fields);
        if (lines)
            lines->push_back(reader.row_line);
    }
    std::fclose(file);
    return rows;
}

using rows = std::vector<std::vector<std::string>>;

struct read_case {
    const char* label;
    std::string text;
    rows expected;
};

TEST(CsvRead, FieldsQuotesAndLineEnds)
{
    // Where a "b" follows a byte-order mark the literal is split in two, since a hex escape takes
    // in all the hex digits after it and "\xbfb" would be one escape too large for a char.
    const read_case cases[] = {
        {"plain, LF", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        {"CRLF", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        {"no line end at the end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"empty fields", ",,\n", {{"", "", ""}}},
        {"comma inside quotes", "\"Main St, north\",2\n", {{"Main St, north", "2"}}},
        {"doubled quote", "\"the \"\"big\"\" one\",2\n", {{"the \"big\" one", "2"}}},
        {"line end inside quotes", "\"two\r\nlines\",x\n", {{"two\r\nlines", "x"}}},
        {"empty quoted field", "\"\",x\n", {{"", "x"}}},
        {"blanks kept", " a , b \n", {{" a ", " b "}}},
        {"many short fields and empty ones", "a,bb,,ccc,dddd,eeeee,ffffff,ggggggg,hhhhhhhhh\n",
            {{"a", "bb", "", "ccc", "dddd", "eeeee", "ffffff", "ggggggg", "hhhhhhhhh"}}},
        {"quoted fields between unquoted ones", "a,\"b,c\",d,\"e\"\"f\",g,\"\"\n",
            {{"a", "b,c", "d", "e\"f", "g", ""}}},
        {"tabs inside unquoted fields", "a\tb,c\td,eeeeeeee\tf\t\n", {{"a\tb", "c\td", "eeeeeeee\tf\t"}}},
        {"UTF-8 kept", "Tour \xc3\xa0 Z\xc3\xbcrich\n", {{"Tour \xc3\xa0 Z\xc3\xbcrich"}}},
        {"byte-order mark dropped", "\xef\xbb\xbf\"location\",x\n", {{"location", "x"}}},
        {"byte-order mark only at the start",
            "a\n\xef\xbb\xbf"
            "b\n",
            {{"a"},
                {"\xef\xbb\xbf"
                 "b"}}},
    };
    for (const read_case& c : cases) {
        std::string fault;
        EXPECT_EQ(read_all(c.text, &fault), c.expected) << c.label;
        EXPECT_EQ(fault, "") << c.label;
    }
}

TEST(CsvRead, RowsKnowTheLineTheyStartOn)
{
    std::vector<long> lines;
    read_all("h\n\"a\nb\nc\"\nnext\n", nullptr, &lines);
    EXPECT_EQ(lines, (std::vector<long>{1, 2, 5}));
}

struct fault_case {
    const char* label;
    std::string text;
    // Rows that were complete before the fault are still returned; this is their number.
    std::size_t rows_before;
    std::string fault;
};

TEST(CsvRead, InputThatIsNotCsvIsAFaultWithItsLine)
{
    // The line named depends on the fault: a quote never closed is reported on the line where its
    // row starts, a bad byte on the line where it stands. The line end counts towards the row
    // limit, so csv_row_limit - 1 bytes and a CR LF are one byte too many. The literal with the
    // NUL byte needs its s suffix, as a conversion from a plain literal would stop at the NUL.
    const fault_case cases[] = {
        {"a NUL byte", "a,b\n1,2\n3\0,4\n"s, 2, "line 3: byte 0x00 is not text: this is not a CSV file"},
        {"binary after text", "a\n\x7f\x45LF\n", 1, "line 2: byte 0x7F is not text: this is not a CSV file"},
        {"quote never closed", "a,b\n1,\"2\n3,4\n", 1, "line 2: a quote opened in this row is never closed"},
        {"quote inside a field", "a,b\n1,x\"y\n", 1,
            "line 2: a quote inside a field that does not begin with one"},
        {"text after a closing quote", "a\n\"x\"y\n", 1, "line 2: text after a closing quote"},
        {"a lone carriage return", "a\rb\n", 0, "line 1: a carriage return without a line feed"},
        {"a fault after a quoted line end, on its own line", "h\n\"a\nb\",cccccccc,d\x01\n"s, 1,
            "line 3: byte 0x01 is not text: this is not a CSV file"},
        {"a row whose CRLF runs past 1 MiB", "a\n" + std::string(csv_row_limit - 1, 'x') + "\r\n", 1,
            "line 2: a row longer than 1 MiB is not a table row"},
        {"a row over 1 MiB", "a\n" + std::string(csv_row_limit + 1, 'x') + "\n", 1,
            "line 2: a row longer than 1 MiB is not a table row"},
        {"an open quote running past 1 MiB", "a\n\"" + std::string(csv_row_limit, '\n'), 1,
            "line 2: a row longer than 1 MiB is not a table row"},
    };
    for (const fault_case& c : cases) {
        std::string fault;
        EXPECT_EQ(read_all(c.text, &fault).size(), c.rows_before) << c.label;
        EXPECT_EQ(fault, c.fault) << c.label;
    }
}

TEST(CsvRead, ARowOfMoreThan10000FieldsIsAFault)
{
    std::string fault;
    // A row of n commas has n + 1 fields, so this one has exactly csv_field_limit fields and must
    // pass; the comma added below makes it one too many.
    std::string widest(csv_field_limit - 1, ',');
    EXPECT_EQ(read_all("a\n" + widest + "\n", &fault).size(), 2u);
    EXPECT_EQ(fault, "");
    EXPECT_EQ(read_all("a\n" + widest + ",\n", &fault).size(), 1u);
    EXPECT_EQ(fault, "line 2: a row of more than 10,000 fields is not a table row");
}

TEST(CsvRead, AReadErrorIsAFaultNamingItsCauseAndLine)
{
    // The text is 4 + 4 + 2 = 10 bytes: two whole rows and the start of a third. The cut row must
    // come back as a fault, not as a short row that looks like the end of the input.
    std::FILE* file = file_failing_after("a,b\n1,2\n3,", 10);
    csv_reader reader = csv_open(file);
    std::vector<std::string> fields;
    std::string fault;
    EXPECT_EQ(csv_read_row(reader, fields, fault), csv_read::row);
    EXPECT_EQ(csv_read_row(reader, fields, fault), csv_read::row);
    EXPECT_EQ(csv_read_row(reader, fields, fault), csv_read::fault);
    EXPECT_EQ(fault, "line 3: the input cannot be read: Input/output error");
    std::fclose(file);

    // On Linux a directory can be opened for reading and fails only at the first read, so the
    // error has to be noticed by the reader and not at the opening.
    std::FILE* directory = std::fopen("/", "rb");
    ASSERT_NE(directory, nullptr);
    csv_reader of_directory = csv_open(directory);
    EXPECT_EQ(csv_read_row(of_directory, fields, fault), csv_read::fault);
    EXPECT_EQ(fault, "line 1: the input cannot be read: Is a directory");
    std::fclose(directory);
}

TEST(CsvRead, ARowOfExactly1MiBIsStillARow)
{
    std::string fault;
    // The line end is part of the length: csv_row_limit - 1 bytes and an LF fill the limit
    // exactly. With a CR LF, below, the text must be one byte shorter to fit.
    rows read = read_all("a\n" + std::string(csv_row_limit - 1, 'x') + "\n", &fault);
    EXPECT_EQ(fault, "");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1][0].size(), csv_row_limit - 1);
    read = read_all("a\n" + std::string(csv_row_limit - 2, 'x') + "\r\n", &fault);
    EXPECT_EQ(fault, "");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1][0].size(), csv_row_limit - 2);
}

// Every byte value in an unquoted and in a quoted field: it is text, ends the field or the
// row, or is a fault.
TEST(CsvRead, EveryByteIsTextAnEndOrAFault)
{
    const std::string before = "aaa", after = "bbb";
    // An int runs through the values 0 to 255, so the loop ends and the comparisons below do not
    // depend on whether char is signed.
    for (int c = 0; c < 0x100; ++c) {
        char byte = static_cast<char>(c);
        // Tab is text, and CR and LF have outcomes of their own. Bytes from 0x80 up count as text
        // one by one: a lone 0xFF is kept, though it is not valid UTF-8.
        bool control = (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7f;
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", c);
        std::string control_fault = "line 1: byte "s + hex + " is not text: this is not a CSV file";
        // This is the outcome for plain text; the branches below replace it for the special bytes.
        // A comma gives the three fields x, aaa and bbb, and an LF gives two rows, the second with
        // bbb alone.
        rows expected = {{"x", before + byte + after}};
        std::string fault;
        if (byte == ',')
            expected = {{"x", before, after}};
        else if (byte == '\n')
            expected = {{"x", before}, {after}};
        else if (byte == '\r')
            fault = "line 1: a carriage return without a line feed";
        else if (byte == '"')
            fault = "line 1: a quote inside a field that does not begin with one";
        else if (control)
            fault = control_fault;
        std::string read_fault;
        rows read = read_all("x," + before + byte + after + "\n", &read_fault);
        EXPECT_EQ(read_fault, fault) << hex << ", unquoted";
        // The faulty byte stands in the first row, so nothing has been returned before it and the
        // list must be empty.
        EXPECT_EQ(read, fault.empty() ? expected : rows{}) << hex << ", unquoted";

        // Inside quotes a comma, a CR and an LF are all plain text, even a CR without its LF. A
        // quote byte closes the field early, so the "bbb" after it is the text that should not be
        // there.
        std::string quoted_fault = control ? control_fault
            : byte == '"'                  ? "line 1: text after a closing quote"
                                           : "";
        // read_all writes the string only on a fault, so the message of the unquoted read would
        // otherwise stay and be compared again.
        read_fault.clear();
        read = read_all("x,\"" + before + byte + after + "\"\n", &read_fault);
        EXPECT_EQ(read_fault, quoted_fault) << hex << ", quoted";
        if (quoted_fault.empty()) {
            EXPECT_EQ(read, (rows{{"x", before + byte + after}})) << hex << ", quoted";
        }
    }
}

struct write_case {
    const char* label;
    std::vector<std::string> fields;
    std::string text;
};

// Each row is written as `text` and reads back as the fields it was written from. A field
// that begins with a byte that needs quoting is the one a late start of the scan would miss.
TEST(CsvWrite, QuotesOnlyWhatNeedsItAndReadsBack)
{
    // Rows are written with CR LF whatever line ends their fields contain. Blanks and empty fields
    // need no quotes.
    const write_case cases[] = {
        {"plain fields as they are", {"plain", "", " x "}, "plain,, x \r\n"},
        {"comma, quote and line end inside a field",
            {"plain", "Main St, north", "the \"big\" one", "two\nlines"},
            "plain,\"Main St, north\",\"the \"\"big\"\" one\",\"two\nlines\"\r\n"},
        {"a first field that begins with a comma", {",x", "y"}, "\",x\",y\r\n"},
        {"a first field that is a comma alone", {",", "y"}, "\",\",y\r\n"},
        {"a first field that begins with a quote", {"\"x", "y"}, "\"\"\"x\",y\r\n"},
        {"a first field that begins with CR", {"\rx", "y"}, "\"\rx\",y\r\n"},
        {"a first field that begins with LF", {"\nx", "y"}, "\"\nx\",y\r\n"},
        {"a later field that begins with a comma", {"x", ",y"}, "x,\",y\"\r\n"},
        // At the start of a file an unquoted mark would be taken for the file's own.
        {"a byte-order mark at the start of the first field only", {"\xef\xbb\xbfname", "\xef\xbb\xbf"},
            "\"\xef\xbb\xbfname\",\xef\xbb\xbf\r\n"},
    };
    for (const write_case& c : cases) {
        std::string out;
        csv_append_row(out, c.fields);
        EXPECT_EQ(out, c.text) << c.label;
        // Reading back also covers the byte-order mark: unquoted at the start of the text it would
        // be dropped, and the field would come back shorter.
        EXPECT_EQ(read_all(out), rows{c.fields}) << c.label;
    }
}

// A row read from the input goes out as csv_append_row would write its values, most of it
// as the input's own bytes: a field quoted without need loses its quotes, a later row's
// first field that begins with a byte-order mark gains them.
TEST(CsvWrite, ReadFieldsGoOutAsTheirValuesWouldBeWritten)
{
    struct copy_case {
        const char* label;
        std::string row;
        // One flag for each column, by position: false leaves the column out. The number of flags
        // sets the width, so a row of two fields under four flags gains two empty ones, "a,b,,",
        // and a row of four under two flags is cut to "a,b".
        std::vector<bool> written;
        std::string out;
    };
    const copy_case cases[] = {
        {"plain fields whole", "a,b,c\n", {true, true, true}, "a,b,c"},
        {"quotes that are needed kept", "\"a,1\",\"b\"\"q\",c\n", {true, true, true}, "\"a,1\",\"b\"\"q\",c"},
        {"quotes without need dropped", "\"abc\",x,\"y\"\n", {true, true, true}, "abc,x,y"},
        {"a first field with a mark quoted",
            "\xef\xbb\xbf"
            "a,b\n",
            {true, true},
            "\"\xef\xbb\xbf"
            "a\",b"},
        {"a later field with a mark as it is",
            "a,\xef\xbb\xbf"
            "b\n",
            {true, true},
            "a,\xef\xbb\xbf"
            "b"},
        {"a field left out", "a,b,c\n", {true, false, true}, "a,c"},
        {"the first left out", "\"abc\",\"d,e\",f\n", {false, true, true}, "\"d,e\",f"},
        {"a short row padded", "a,b\n", {true, true, true, true}, "a,b,,"},
        {"a long row cut", "a,b,c,d\n", {true, true}, "a,b"},
        {"a CRLF row without its CR", "a,\"b\"\r\n", {true, true}, "a,b"},
    };
    for (const copy_case& c : cases) {
        // A mark at the very start of the input would be the file's own: the row comes second.
        std::string text = "header\n" + c.row;
        // The span holds pointers into text, so text must stay alive and unchanged until the
        // fields have been written out.
        csv_span span{text.data(), text.data() + text.size(), 1, true};
        std::vector<csv_field> fields;
        std::string values, fault;
        long line = 0;
        // The first call takes the header and the second the row under test, both into the same
        // vector. No header field may be left in it, or it would show in the output.
        ASSERT_EQ(csv_split_row(span, fields, values, line, fault), csv_read::row) << c.label;
        ASSERT_EQ(csv_split_row(span, fields, values, line, fault), csv_read::row)
            << c.label << ": " << fault;
        std::string out;
        // The expected texts have no line end: this call appends the fields alone, and ending the
        // row is left to the caller.
        csv_append_read_fields(out, fields, c.written);
        EXPECT_EQ(out, c.out) << c.label;
    }
}

} // namespace
