// The unit selectors of the effective field, the distance and the height.
#pragma once

#include <span>

// One unit of a station unit table, with the prompt that asks for a value in it.
template <class Unit> struct unit_choice {
    const Unit* unit;
    const char* prompt;
};

// Shows `menu` and reads one key, then clears the command line.
unsigned char unit_menu_key(const char* menu);
// True when `key` is one of `keys`; the prompt is then shown.
bool unit_chosen(const char* keys, unsigned char key, const char* prompt);
// Rings the bell for a key that chose no unit; true when it was Enter.
bool unit_refused(unsigned char key);

// Shows `menu` until a unit's key or Enter is read; any other key rings the bell and
// shows it again. Returns the unit with its prompt shown, or nullptr after the bell for
// Enter.
template <class Unit> const Unit* select_unit(const char* menu, std::span<const unit_choice<Unit>> choices)
{
    for (;;) {
        unsigned char key = unit_menu_key(menu);
        for (const unit_choice<Unit>& choice : choices) {
            if (unit_chosen(choice.unit->keys, key, choice.prompt))
                return choice.unit;
        }
        if (unit_refused(key))
            return nullptr;
    }
}
