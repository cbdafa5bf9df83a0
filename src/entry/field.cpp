#include "entry/entry.h"

#include "console/console.h"
#include "entry/unit_select.h"
#include "entry/value_entry.h"
#include "platform/screen.h"
#include "platform/teletype.h"
#include "station/station_data.h"

#include <iterator>

namespace {

const char field_menu[] = "SELECT:  Antenna Syustem Effective Field in mV/M at 1 <m>i, or <K>M?  < >\b\b";

enum field_unit { at_mile, at_km };
// In the order of field_unit.
const unit_choice field_units[] = {
    {"Mm", "ENTER Effective Field in mV/M @ 1mi:"},
    {"Kk", "ENTER Effecltive Field in mV/M @ 1km:"},
};

} // namespace

void ant_eff_fld()
{
    double typed;
    int unit = select_unit(field_menu, field_units, std::size(field_units));
    if (unit < 0 || !read_unit_value(&typed))
        return;
    store_or_refuse(&station::ant_e_fld, unit == at_mile ? field_km_from_mile(typed) : typed, ant_e_fld_range,
        "!!! EFFECTIVE FIELD range is 1.0 to 10000 mV/M @ 1KM !!!");
    calc_eff_fld();
}

void calc_eff_fld()
{
    if (station::ant_e_fld == 0.0) {
        blank_cell(form::field_mile);
        blank_cell(form::field_km);
        return;
    }
    screen_goto(form::field_mile.col, form::field_mile.row);
    stream_printf("%10.2f", field_mile_from_km(station::ant_e_fld));
    screen_goto(form::field_km.col, form::field_km.row);
    stream_printf("%10.2f", station::ant_e_fld);
}
