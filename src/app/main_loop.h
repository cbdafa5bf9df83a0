#pragma once

// The program: zero the data, draw the calculation screen and run the command loop,
// again after each confirmed restart; returns after a confirmed quit.
void kelmovix_main();
