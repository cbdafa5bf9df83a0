// The antenna and structure sub-menus and the entries behind them. Each entry asks on
// the command line, tests what was typed against its range, stores the value or 0 in
// the station and structure data, and shows it in its cells of the calculation screen.
#pragma once

// The command loop calls these two, with the sub-menu's key label blinking.
void ant_data();
void structure_data();

// Behind the antenna sub-menu.
void ant_direction();
void ant_freq();
void ant_eff_fld();
// Shows the effective field at 1 mile and at 1 km, or blanks both when it is 0.
void calc_eff_fld();

// Behind the structure sub-menu.
void structure_loc();
void structure_eff();
void structure_dist();
// Shows the distance in miles/feet and km/metres, or blanks both when it is 0.
void calc_dist();
void structure_hght();
// Derives feet, metres and degrees from the height in wavelengths and shows all four,
// or blanks them when the height is 0.
void calc_wl();
