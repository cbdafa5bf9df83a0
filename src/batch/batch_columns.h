// The batch's columns: those it reads, found by name in the header, and those it adds after
// the input's, each one table entry, so that a header name and its cells come from one line.
#pragma once

#include "cases/mom_case.h"
#include "cases/structure_case.h"
#include "formats/csv.h"
#include "maps/map_features.h"

#include <string>
#include <vector>

// Where the known columns are in the input's header; -1 where a column is not there.
struct batch_places {
    std::vector<int> number; // in the order of the input columns
    std::vector<int> unit;   // the place of each one's unit column
    int location = -1;
    int station = -1;
    int station_name = -1;
    int am_tower = -1;
    int face_width = -1, faces = -1;
    bare_frequency freq_bare = bare_frequency::mhz; // kHz where the frequency is in freq_khz
};

// A header cell as the batch reads a column's name: without the blanks around it, in lower case.
std::string batch_column_name(const std::string& cell);

// The places of the known columns, or a message: a required column missing, or one twice.
std::string batch_find_columns(const std::vector<std::string>& header, batch_places& places);

// What reading a row keeps from row to row, one for each thread, so that a row costs no
// allocation: its fields as they lie in the input, and the structure typed in them.
struct batch_row {
    std::vector<csv_field> fields;
    std::string values;    // of the quoted fields with doubled quotes
    typed_structure typed; // views of `fields` and `texts`
    typed_texts texts;
    std::vector<std::string> errors;
};

// Reads the structure of `row.fields` into `row.typed`. An am_tower cell is read when
// `with_am_tower`; a station kind that is neither nd nor da adds its message to `row.errors`.
// Only `for_messages` are the cells read in full as messages show them, in lower case and
// with their units named: a row is read so a second time only where it has a message,
// as the case of a number changes no number.
void batch_read_row(batch_row& row, const batch_places& places, bool with_am_tower, bool for_messages);

// The cell of a known column that is read apart, such as base, as its column names it, its
// text kept in `texts`.
typed_value batch_named_cell(
    const std::vector<csv_field>& fields, const batch_places& places, const char* name, typed_texts& texts);

// The names of the columns the batch adds: the estimate's, then with `mom` the cross-check's,
// and with `am_tower` the ripple's.
void batch_append_result_names(std::vector<std::string>& names, bool mom, bool am_tower);

// Cells as they are, or with what a spreadsheet would run as a formula made inert.
enum class cell_form { as_is, inert };
void batch_append_cell(std::string& csv, const std::string& cell, bool first, cell_form form);

// The estimate's cells of one row, `error` the last of them, each after its comma.
void batch_append_result_cells(
    std::string& csv, const structure_result& result, const std::string& error, cell_form form);
void batch_append_mom_cells(std::string& csv, const structure_mom& mom, bool am_tower, cell_form form);

// The same cells as map properties under the same names: numbers as numbers, yes and no as
// text, an empty cell as null.
void batch_append_result_properties(
    std::vector<map_property>& properties, const structure_result& result, const std::string& error);
void batch_append_mom_properties(
    std::vector<map_property>& properties, const structure_mom& mom, bool am_tower);

// The structure's wire of one row: its face_width and faces cells, when it has them, in place of
// the settings' radius; a message when they cannot be read.
std::string batch_row_wire(
    const std::vector<csv_field>& fields, const batch_places& places, mom_settings& settings);
