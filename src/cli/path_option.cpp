/*
 * Builds the checks CLI11 runs on typed values; the text a check returns is the error, and an
 * empty one lets the value pass.
 */
#include "cli/path_option.h"

#include "formats/visible_text.h"

namespace {

const char empty_value[] = "the value is empty";

} // namespace

CLI::Validator path_value(dash_means dash)
{
    return CLI::Validator(
        [dash](std::string& value) -> std::string {
            if (value.empty())
                return std::string(empty_value) + ": give a name";
            if (value == "-" && dash == dash_means::standard_stream)
                return "";
            // A lone "-" also ends here when it has no meaning for the option. The first character
            // exists, as empty values were refused above.
            if (value[0] == '-')
                return visible_text(value) + " begins with \"-\" as an option does: write ./" +
                    visible_text(value) + " for a file of that name";
            return "";
        },
        "");
}

void refuse_empty_values(CLI::App& mode)
{
    // Flags are skipped because they take no value.
    for (CLI::Option* option : mode.get_options())
        if (option->get_expected_min() > 0 && option->get_type_size() > 0)
            option->check(CLI::Validator(
                [](std::string& value) { return value.empty() ? std::string(empty_value) : std::string(); },
                ""));
}
