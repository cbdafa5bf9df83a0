#include "cli/help_format.h"

#include <sstream>

namespace {

// The left column: an option's names and placeholder.
constexpr std::size_t name_column = 26;

// A row of the option or mode table: the name in the left column, the description
// beside it, or below it where the name fills the column.
std::string table_row(const std::string& name, const std::string& description)
{
    std::string row = "  " + name;
    if (description.empty())
        return row + "\n";
    if (row.size() + 1 > name_column)
        row += "\n" + std::string(name_column, ' ');
    else
        row += std::string(name_column - row.size(), ' ');
    return row + help_wrapped(description, name_column, help_width - name_column) + "\n";
}

} // namespace

std::string help_wrapped(std::string_view text, std::size_t indent, std::size_t width)
{
    std::string out;
    std::size_t column = 0;
    std::istringstream paragraphs{std::string(text)};
    bool first_line = true;
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        if (!first_line)
            out += "\n" + std::string(indent, ' ');
        first_line = false;
        column = 0;
        std::istringstream words(paragraph);
        for (std::string word; words >> word;) {
            if (column > 0 && column + 1 + word.size() > width) {
                out += "\n" + std::string(indent, ' ');
                column = 0;
            }
            if (column > 0) {
                out += ' ';
                ++column;
            }
            out += word;
            column += word.size();
        }
    }
    return out;
}

help_formatter::help_formatter()
{
    column_width(name_column);
    label("SUBCOMMAND", "MODE");
}

std::string help_formatter::make_option(const CLI::Option* option, bool is_positional) const
{
    std::string placeholder = is_positional ? "" : make_option_opts(option);
    return table_row(make_option_name(option, is_positional) + placeholder, make_option_desc(option));
}

// Only the placeholder: what an option needs or excludes its description says in words.
std::string help_formatter::make_option_opts(const CLI::Option* option) const
{
    if (option->get_type_size() == 0 || option->get_type_name().empty())
        return "";
    return " " + option->get_type_name();
}

std::string help_formatter::make_subcommand(const CLI::App* mode) const
{
    return table_row(mode->get_display_name(true), mode->get_description());
}

std::string help_formatter::make_description(const CLI::App* app) const
{
    std::string description = app->get_description();
    return description.empty() ? "" : help_wrapped(description, 0) + "\n";
}
