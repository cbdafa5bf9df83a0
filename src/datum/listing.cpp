/*
 * Turns a list of operations into text and back. The text is a header, the escaped installation,
 * one tab-separated line for each operation, and a closing "end". Reading is all or nothing: any
 * line that does not fit rejects the whole text, so a caller gets either the complete list or
 * none.
 */
#include "datum/listing.h"

#include "formats/number_text.h"

#include <sstream>

namespace {

// A text with any other first line is refused, so changing the layout of the lines calls for
// changing this too.
const char header[] = "kelmovix-datum operations 1";

// Tabs and line ends escaped, so that any text is one field of one line.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// Undoes escaped. A backslash at the end of the field, or before a letter that escaped does not
// write, makes the field invalid.
std::optional<std::string> unescaped(const std::string& field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        if (++i == field.size())
            return std::nullopt;
        switch (field[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

std::optional<double> number_of(const std::string& text)
{
    double value = 0;
    return read_decimal(text, &value) ? std::optional(value) : std::nullopt;
}

// Keeps empty fields: two tabs in a row give an empty one between them, and an empty line gives a
// single empty field.
std::vector<std::string> fields_of(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// The fields are accuracy, south, west, north, east, offshore, name and pipeline, in the order
// listing_text writes them; the two functions must change together.
std::optional<datum_operation> operation_of(const std::string& line)
{
    std::vector<std::string> f = fields_of(line);
    if (f.size() != 8)
        return std::nullopt;
    datum_operation op;
    std::optional<std::string> name = unescaped(f[6]), pipeline = unescaped(f[7]);
    std::optional<double> edges[] = {number_of(f[1]), number_of(f[2]), number_of(f[3]), number_of(f[4])};
    if (!name || !pipeline || f[5].size() != 1 || (f[5][0] != '0' && f[5][0] != '1'))
        return std::nullopt;
    for (const std::optional<double>& edge : edges)
        if (!edge)
            return std::nullopt;
    // An accuracy of "unknown" leaves the value unset, while any other text must be a number.
    if (f[0] != "unknown") {
        op.accuracy_m = number_of(f[0]);
        if (!op.accuracy_m)
            return std::nullopt;
    }
    op.south = *edges[0];
    op.west = *edges[1];
    op.north = *edges[2];
    op.east = *edges[3];
    op.offshore = f[5][0] == '1';
    op.name = *name;
    op.pipeline = *pipeline;
    return op;
}

} // namespace

std::string listing_text(const std::string& installation, const std::vector<datum_operation>& ops)
{
    std::string text = std::string(header) + "\n" + escaped(installation) + "\n";
    for (const datum_operation& op : ops)
        text += (op.accuracy_m ? shortest_text(*op.accuracy_m) : "unknown") + "\t" + shortest_text(op.south) + "\t" +
            shortest_text(op.west) + "\t" + shortest_text(op.north) + "\t" + shortest_text(op.east) + "\t" +
            (op.offshore ? "1" : "0") + "\t" + escaped(op.name) + "\t" + escaped(op.pipeline) + "\n";
    return text + "end\n";
}

std::optional<std::vector<datum_operation>> read_listing(const std::string& text, const std::string& installation)
{
    std::istringstream in(text);
    std::string line;
    // The installation is compared in its escaped form, since that is how the line was written and
    // a raw line end in it would never match.
    if (!std::getline(in, line) || line != header || !std::getline(in, line) || line != escaped(installation))
        return std::nullopt;
    std::vector<datum_operation> ops;
    while (std::getline(in, line)) {
        // Nothing may follow "end". An operation line cannot be mistaken for it, because its
        // fields are joined by tabs.
        if (line == "end")
            return in.peek() == EOF ? std::optional(ops) : std::nullopt;
        std::optional<datum_operation> op = operation_of(line);
        if (!op)
            return std::nullopt;
        ops.push_back(*op);
    }
    return std::nullopt; // cut short
}
