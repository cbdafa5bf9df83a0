/*
 * Reads nec2c's printed output line by line into one record for each run. A heading chooses the
 * table, a line of units starts its rows and an empty line ends it; the end of a pattern table
 * also ends the run. Reading stops at the first row that cannot be used, and the runs completed
 * before it are kept beside the error. nec_output_parse goes through the same reader and takes the
 * last run, which must have currents.
 */
#include "mom/nec_output.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>

namespace {

std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    std::string s;
    while (in >> s)
        w.push_back(s);
    return w;
}

enum class section { none, currents, input, pattern };

const char* section_name(section s)
{
    switch (s) {
    case section::currents: return "currents";
    case section::input: return "antenna input parameters";
    case section::pattern: return "radiation pattern";
    default: return "output";
    }
}

// Past this no number nec2c prints for a structure means anything (ohms, amperes, volts per
// metre, watts, degrees, metres), and the products and squares of such numbers would overflow.
constexpr double most_meaningful = 1e15;

// The words of a table row as numbers; `text_word` is the one column that holds a word.
// `not_finite` tells of a value that is not a number or past any meaning.
bool row_numbers(const std::vector<std::string>& w, size_t count, int text_word, std::vector<double>& out,
    bool& not_finite)
{
    // The count must match exactly, since a missing column or two run together would shift the
    // values after it.
    if (w.size() != count)
        return false;
    out.clear();
    for (size_t i = 0; i < w.size(); i++) {
        // Leaving out the word moves later columns down by one: in a pattern row, where it is word
        // 7, words 8 and 9 become v[7] and v[8]. With -1 no column is left out.
        if (static_cast<int>(i) == text_word)
            continue;
        char* end;
        double v = std::strtod(w[i].c_str(), &end);
        if (end == w[i].c_str() || *end != '\0')
            return false;
        // Written as a negated comparison so that NaN, which fails every comparison, is caught
        // along with infinity. The row still counts as read, which lets the caller tell a bad
        // value from a bad layout.
        if (!(std::fabs(v) <= most_meaningful))
            not_finite = true;
        out.push_back(v);
    }
    return true;
}

std::complex<double> polar_deg(double magnitude, double phase_deg)
{
    return std::polar(magnitude, phase_deg * std::numbers::pi / 180.0);
}

} // namespace

nec_runs nec_output_runs(const std::string& text)
{
    nec_runs out;
    nec_output run{};
    std::istringstream in(text);
    std::string line;
    section in_section = section::none;
    bool in_rows = false;
    bool finished = false;
    std::vector<double> v;
    while (std::getline(in, line)) {
        if (line.find("CURRENTS AND LOCATION") != std::string::npos) {
            in_section = section::currents;
            // Currents printed again before the pattern replace the earlier ones instead of adding
            // to them.
            run.currents.clear();
        } else if (line.find("ANTENNA INPUT PARAMETERS") != std::string::npos) {
            in_section = section::input;
        } else if (line.find("RADIATION PATTERNS") != std::string::npos) {
            in_section = section::pattern;
            run.pattern.clear();
        } else if (line.find("RUN TIME") != std::string::npos) {
            // Only noted here and tested after the loop, so output without this line still gives
            // its completed runs along with the error.
            finished = true;
        }
        if (in_section == section::none)
            continue;
        std::vector<std::string> w = words(line);
        // Until the units line is met, headings and empty lines are passed over, so an empty line
        // under the title does not end the table.
        if (!in_rows) {
            // each table's column headings end with a line of units, which starts with these words
            if (!w.empty() && (w[0] == "No:" || w[0] == "DEGREES"))
                in_rows = true;
            continue;
        }
        if (w.empty()) {
            // a pattern closes its run
            if (in_section == section::pattern) {
                out.runs.push_back(std::move(run));
                // Starts afresh, so that a run printed without currents or input parameters shows
                // none and does not inherit those of the run before.
                run = nec_output{};
            }
            in_section = section::none;
            in_rows = false;
            continue;
        }
        bool not_finite = false;
        bool read = false;
        // `read` is set inside the conditions: only the current section's row is tried, and it
        // stays false when that fails. The table gives the segment before the tag, hence v[1]
        // ahead of v[0].
        if (in_section == section::currents && (read = row_numbers(w, 10, -1, v, not_finite)))
            run.currents.push_back({static_cast<int>(v[1]), static_cast<int>(v[0]), {v[6], v[7]}});
        else if (in_section == section::input && (read = row_numbers(w, 11, -1, v, not_finite))) {
            // With several input rows in one run, the last one stands.
            run.has_input = true;
            run.input_impedance = {v[6], v[7]};
            run.input_power_w = v[10];
        } else if (in_section == section::pattern && (read = row_numbers(w, 12, 7, v, not_finite)))
            run.pattern.push_back({v[0], v[1], polar_deg(v[7], v[8])});
        // Tested before `not_finite`, which may already be set when a later word of the row turns
        // out not to be a number.
        if (!read) {
            out.error = std::string("nec2c output has an unreadable row in its ") + section_name(in_section) +
                ": \"" + line + "\"";
            return out;
        }
        if (not_finite) {
            out.error = std::string("nec2c output holds a value that is not a number or past any meaning "
                                    "(over 1e15) in its ") +
                section_name(in_section) + ": \"" + line + "\"";
            return out;
        }
    }
    if (!finished)
        out.error = "nec2c output ends early (no run-time line): it was cut short";
    return out;
}

nec_output nec_output_parse(const std::string& text)
{
    nec_runs all = nec_output_runs(text);
    // Stays empty on the first two errors; the last condition copies the run before testing it, so
    // a run without currents comes back with its pattern and an error.
    nec_output out{};
    if (!all.error.empty())
        out.error = all.error;
    else if (all.runs.empty())
        out.error = "nec2c output has no radiation pattern";
    else if ((out = all.runs.back()).currents.empty())
        out.error = "nec2c output has no currents";
    return out;
}
