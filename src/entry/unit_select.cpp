#include "entry/unit_select.h"

#include "console/console.h"
#include "platform/keyboard.h"

namespace {

constexpr unsigned char enter = 13;

bool chooses(const unit_choice& unit, unsigned char key)
{
    for (const char* k = unit.keys; *k; ++k) {
        if (static_cast<unsigned char>(*k) == key)
            return true;
    }
    return false;
}

} // namespace

int select_unit(const char* menu, const unit_choice* units, std::size_t count)
{
    for (;;) {
        clr_cmd_line();
        clr_kybrd();
        rev_printf(menu);
        unsigned char key = key_read_echo();
        clr_cmd_line();
        for (std::size_t i = 0; i < count; ++i) {
            if (chooses(units[i], key)) {
                rev_printf(units[i].prompt);
                return static_cast<int>(i);
            }
        }
        beep();
        if (key == enter)
            return -1;
    }
}
