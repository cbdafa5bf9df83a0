/*
 * Holds the steps of select_unit that do not depend on the type of unit, leaving the template only
 * the loop over the choices.
 */
#include "entry/unit_select.h"

#include "console/console.h"
#include "platform/keyboard.h"

namespace {

constexpr unsigned char enter = 13;

} // namespace

unsigned char unit_menu_key(const char* menu)
{
    clr_cmd_line();
    clr_kybrd();
    rev_printf(menu);
    unsigned char key = key_read_echo();
    clr_cmd_line();
    return key;
}

bool unit_chosen(const char* keys, unsigned char key, const char* prompt)
{
    for (const char* k = keys; *k; ++k) {
        if (static_cast<unsigned char>(*k) == key) {
            rev_printf(prompt);
            return true;
        }
    }
    return false;
}

// Enter rings the bell too, but the true it returns ends select_unit's loop.
bool unit_refused(unsigned char key)
{
    beep();
    return key == enter;
}
