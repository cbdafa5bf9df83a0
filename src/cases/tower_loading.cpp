/*
 * Decides by top_loaded_switch whether a tower can be modelled, what is said of the approximation,
 * and which shape its pattern takes. The refusal comes first: the note and the shape do not report
 * a switch they don't know, they treat it as plain.
 */
#include "cases/tower_loading.h"

#include "formats/number_text.h"

std::string tower_loading_refusal(const std::string& tower, int top_loaded_switch)
{
    switch (top_loaded_switch) {
    case 0:
    case 1:
    case 2: return "";
    case 3:
    case 6:
    case 7:
    case 8:
        return tower + " is given by special formula " + std::to_string(top_loaded_switch) +
            " (47 CFR 73.160), which the model does not take";
    }
    // Reached by every other number, such as 4, 5, 9 or a negative one.
    return tower + " has top_loaded_switch " + std::to_string(top_loaded_switch) +
        ", which is none of 0 (plain), 1 (top-loaded), 2 (sectionalized) or a special formula";
}

std::string tower_loading_note(const std::string& tower, int top_loaded_switch, double height_deg)
{
    if (top_loaded_switch != 1 && top_loaded_switch != 2)
        return "";
    // The horizontal-plane pattern depends on the towers' field ratios and phases alone; the wire
    // sets the currents the model needs for them and the input power, which differ for the real tower.
    return tower + " is " + (top_loaded_switch == 1 ? "top-loaded" : "sectionalized") +
        ": modelled as a straight wire of its total electrical height, " + shortest_text(height_deg) +
        " degrees, an approximation of its current and its input power; its horizontal-plane "
        "theoretical pattern is unchanged";
}

tower_shape tower_shape_of(int top_loaded_switch, double height_deg, std::optional<double> a_deg,
    std::optional<double> b_deg, std::optional<double> c_deg, std::optional<double> d_deg)
{
    // height_deg is not used here: the shape's height is A.
    if (top_loaded_switch == 1 && a_deg && b_deg)
        return {.kind = tower_kind::top_loaded, .height_deg = *a_deg, .loading_deg = *b_deg};
    // All four heights are needed. With A to C given and D empty, the tower falls through to the
    // plain shape of height_deg, and no message is made here.
    if (top_loaded_switch == 2 && a_deg && b_deg && c_deg && d_deg)
        return {.kind = tower_kind::sectionalized,
            .height_deg = *a_deg,
            .loading_deg = *b_deg,
            .total_height_deg = *c_deg,
            .upper_loading_deg = *d_deg};
    return {.kind = tower_kind::plain, .height_deg = height_deg};
}
