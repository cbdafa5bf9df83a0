/*
 * Asks for the effective field at 1 mile or at 1 km and shows it at both. Only the value at 1 km
 * is stored; calc_eff_fld works out the one at 1 mile each time it draws.
 */
#include "entry/entry.h"

#include "console/console.h"
#include "entry/unit_select.h"
#include "entry/value_entry.h"
#include "platform/screen.h"
#include "platform/teletype.h"
#include "station/station_data.h"
#include "station/unit_tables.h"

namespace {

const char field_menu[] = "SELECT:  Antenna Syustem Effective Field in mV/M at 1 <m>i, or <K>M?  < >\b\b";

const unit_choice<field_unit> field_choices[] = {
    {.unit = &field_at_mile, .prompt = "ENTER Effective Field in mV/M @ 1mi:"},
    {.unit = &field_at_km, .prompt = "ENTER Effecltive Field in mV/M @ 1km:"},
};

} // namespace

void ant_eff_fld()
{
    double typed;
    const field_unit* unit = select_unit<field_unit>(field_menu, field_choices);
    // Leaving here keeps the old field and its cells as they were.
    if (!unit || !read_unit_value(&typed))
        return;
    store_or_refuse(&station::ant_e_fld, unit->km_from(typed), ant_e_fld_range,
        "!!! EFFECTIVE FIELD range is 1.0 to 10000 mV/M @ 1KM !!!");
    calc_eff_fld();
}

void calc_eff_fld()
{
    // 0 stands for no field, which is what store_or_refuse leaves after a value out of range.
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
