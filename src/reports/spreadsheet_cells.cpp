/*
 * Puts an apostrophe before a cell whose first character could start a formula, unless
 * read_decimal accepts it as a number.
 */
#include "reports/spreadsheet_cells.h"

#include "formats/number_text.h"

namespace {

bool starts_formula(char c)
{
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

} // namespace

std::string spreadsheet_inert(const std::string& cell)
{
    double number;
    if (cell.empty() || !starts_formula(cell[0]) || read_decimal(cell, &number))
        return cell;
    return "'" + cell;
}
