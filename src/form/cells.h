// Where the station and structure data show on the calculation screen: every key
// label and value cell of the form, once, for the form, its writers and its entries.
#pragma once

namespace form {

// A run of cells on one row, from column `col`, counted from 1 as cursor positioning takes them.
struct cell {
    int col, row, width;
};

// The key labels, in reverse video as drawn.
constexpr cell field_key{3, 10, 3};
constexpr cell direction_key{28, 10, 3};
constexpr cell freq_key{40, 10, 3};
constexpr cell location_key{26, 17, 3};
constexpr cell height_key{20, 19, 3};
constexpr cell dist_key{42, 19, 3};
constexpr cell effect_key{70, 19, 3};
// Inside the two headings: they blink while their sub-menu runs.
constexpr cell antenna_key{1, 8, 3};
constexpr cell structure_key{14, 17, 3};

// The value cells, in reverse video as drawn. A value is written from the cell's
// first column and as wide as the cell unless its own run follows.
constexpr cell field_mile{3, 14, 10};
constexpr cell field_km{16, 14, 10};
constexpr cell direction{29, 14, 9};
constexpr cell freq{41, 14, 9};
constexpr cell re_rad_mile{56, 14, 10};
constexpr cell re_rad_km{69, 14, 10};
constexpr cell location{38, 17, 41};
constexpr cell height_wl{3, 22, 6};
constexpr cell height_ft{12, 22, 6};
constexpr cell height_m{21, 22, 6};
constexpr cell height_deg{30, 22, 6};
constexpr cell dist_miles{39, 22, 13};
constexpr cell dist_km{55, 22, 13};
constexpr cell effect{71, 22, 8};

// The values narrower or wider than their cell; the location's last column is never
// written, and the feet of a tall structure at a low frequency take one column past theirs.
constexpr cell direction_value{direction.col + 2, direction.row, 5};
constexpr cell freq_value{freq.col + 2, freq.row, 5};
constexpr cell location_value{location.col, location.row, location.width - 1};
constexpr cell effect_value{effect.col, effect.row, 6};
constexpr cell height_ft_value{height_ft.col, height_ft.row, height_ft.width + 1};

// What blinks while the direction, frequency and efficiency are typed: the runs
// below "<D>" and "<F>", and the blank before the efficiency with its first two cells.
constexpr cell direction_blink{direction_key.col, direction_key.row + 1, 3};
constexpr cell freq_blink{freq_key.col + 1, freq_key.row + 1, 3};
constexpr cell effect_blink{effect.col - 1, effect.row, 3};

} // namespace form
