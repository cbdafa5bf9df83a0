// The unit selectors of the effective field, the distance and the height.
#pragma once

#include <cstddef>

struct unit_choice {
    const char* keys;   // the key codes that choose it, upper and lower case
    const char* prompt; // asks for the value in this unit
};

// Shows `menu` until a unit's key or Enter is read; any other key rings the bell and
// shows it again. Returns the unit's index with its prompt shown, or -1 after the bell
// for Enter.
int select_unit(const char* menu, const unit_choice* units, std::size_t count);
