/*
 * Turns sweep rows into CSV text and gives that same text to the plotter, so a curve and its file
 * cannot disagree. Column tables pair a header name with a function that reads the number from a
 * row, which keeps header and cells in one order. sweep_csv walks the tables for the header, then
 * again for each row. sweep_plot settles the format from the path, opens the target, draws, and
 * finishes it only if nothing has failed. Errors travel as strings, and an empty one means
 * success.
 */
#include "reports/sweep_output.h"

#include "formats/csv.h"
#include "formats/number_text.h"
#include "formats/output_names.h"
#include "plots/plot.h"
#include "station/units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Four places, as the curves are read and plotted: a fixed width lines the columns up.
std::string four_places(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

struct sweep_column {
    const char* name;
    // The cell of a height whose moment-method run failed is empty, but for the textbook's.
    bool kept_without_mom = false;
    double (*value)(const sweep_row&);
};

const sweep_column sweep_columns[] = {
    {.name = output_name::height_wl,
        .kept_without_mom = true,
        .value = [](const sweep_row& r) { return r.ant_wl; }},
    {.name = output_name::re_rad_1km,
        .kept_without_mom = true,
        .value = [](const sweep_row& r) { return r.mom.textbook_1km; }},
    {.name = output_name::mom_grounded_1km,
        .value = [](const sweep_row& r) { return r.mom.grounded.at_1km; }},
    {.name = output_name::mom_insulated_1km,
        .value = [](const sweep_row& r) { return r.mom.insulated.at_1km; }},
    {.name = output_name::mom_tuned_1km, .value = [](const sweep_row& r) { return r.mom.tuned.at_1km; }},
    {.name = output_name::mom_detuned_1km, .value = [](const sweep_row& r) { return r.mom.detuned.at_1km; }},
    {.name = output_name::mom_detuned_reactance_ohm,
        .value = [](const sweep_row& r) { return r.mom.detuned.reactance_ohms; }},
};
const char* const sweep_error_column = output_name::mom_error;

// Guards the skirt columns: their functions dereference the optional skirt unchecked, so they may
// be called only when this holds.
bool has_skirt(const sweep_row& r)
{
    return r.mom.error.empty() && r.mom.skirt && r.mom.skirt->error.empty();
}

// With a skirt, before the error column.
const sweep_column skirt_columns[] = {
    {.name = output_name::mom_skirt_1km, .value = [](const sweep_row& r) { return r.mom.skirt->at_1km; }},
    {.name = output_name::mom_skirt_reactance_ohm,
        .value = [](const sweep_row& r) { return r.mom.skirt->reactance_ohms; }},
    {.name = output_name::mom_skirt_top_m,
        .value = [](const sweep_row& r) { return r.mom.skirt->geometry.top_m; }},
};

// Why a height has no moment-method number, or no skirt's.
std::string row_error(const sweep_row& r)
{
    // The row's own error takes precedence. With no error and no skirt this returns the empty
    // string, and the dereference below is never reached.
    if (!r.mom.error.empty() || !r.mom.skirt)
        return r.mom.error;
    return r.mom.skirt->error;
}

} // namespace

std::string sweep_csv(const std::vector<sweep_row>& rows)
{
    // LF, not the batch's CRLF: gnuplot and the scripts that read a sweep have always had LF.
    std::string csv;
    for (const sweep_column& column : sweep_columns)
        csv_append_field(csv, column.name, csv.empty());
    // One row with a skirt is enough to add the columns; the other rows then write empty cells
    // there, so every line has as many fields as the header.
    bool skirted = !rows.empty() &&
        std::any_of(rows.begin(), rows.end(), [](const sweep_row& r) { return r.mom.skirt.has_value(); });
    if (skirted)
        for (const sweep_column& column : skirt_columns)
            csv_append_field(csv, column.name, false);
    csv_append_field(csv, sweep_error_column, false);
    csv += '\n';
    for (const sweep_row& row : rows) {
        bool has_mom = row.mom.error.empty();
        // The header is already in csv, so its emptiness can no longer mark the first field as it
        // did above.
        bool first = true;
        for (const sweep_column& column : sweep_columns) {
            // an open base has no reactance to write
            double value = column.value(row);
            // A failed row keeps its height and textbook field. A NaN or infinity becomes an empty
            // cell, while 0.25 is written as 0.2500.
            bool written = (has_mom || column.kept_without_mom) && std::isfinite(value);
            csv_append_field(csv, written ? four_places(value) : "", first);
            first = false;
        }
        if (skirted)
            for (const sweep_column& column : skirt_columns) {
                // NAN fails the isfinite test below, so a row without a usable skirt gets an empty
                // cell.
                double value = has_skirt(row) ? column.value(row) : NAN;
                csv_append_field(csv, std::isfinite(value) ? four_places(value) : "", false);
            }
        std::string error = row_error(row);
        if (error.empty())
            csv_append_field(csv, "", false);
        else
            csv_append_field(csv, error, false, csv_quoting::always);
        csv += '\n';
    }
    return csv;
}

std::string sweep_plot(const std::vector<sweep_row>& rows, const sweep_plot_inputs& inputs,
    const std::string& path, double time_limit_s)
{
    std::optional<plot_format> format = plot_format_of(path);
    // An unrecognised format returns here, before the output is opened.
    if (!format)
        return plot_format_problem(path, path);
    output_target out;
    std::string error = out.open(path);
    if (error.empty())
        error = plot_draw(sweep_plot_script(inputs, *format), sweep_csv(rows), out, time_limit_s,
            *format == plot_format::svg ? sweep_plot_title() : "");
    // After a failed draw the target is not finished; otherwise the result of finishing is the
    // result of the call.
    return error.empty() ? out.finish() : error;
}
