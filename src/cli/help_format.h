// The help of the program and of each mode, laid out for the 80-column terminal the
// screen itself needs.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>

inline constexpr std::size_t help_width = 80;

// `text`'s words in lines of at most `width` columns, every line after the first
// indented by `indent` blanks; a newline in `text` starts a new line. A word longer than
// a line has one to itself.
std::string help_wrapped(std::string_view text, std::size_t indent, std::size_t width = help_width);

// CLI11's layout with each option's placeholder (MHZ, FILE) beside its name, and the
// descriptions wrapped to fit 80 columns.
class help_formatter : public CLI::Formatter {
public:
    help_formatter();
    std::string make_option(const CLI::Option* option, bool is_positional) const override;
    std::string make_option_opts(const CLI::Option* option) const override;
    std::string make_subcommand(const CLI::App* mode) const override;
    std::string make_description(const CLI::App* app) const override;
};
