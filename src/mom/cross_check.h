#pragma once

#include "model/estimate.h"
#include "mom/nec_run.h"
#include "mom/skirt.h"

#include <complex>
#include <optional>
#include <string>

// The moment-method cross-check of one structure: three nec2c runs of a lossless vertical wire over
// a perfect ground in a grazing, vertically polarised wave, beside the textbook estimate.

// What the moment-method numbers assume and leave out, as one paragraph.
extern const char* const mom_assumptions;

struct mom_options {
    double radius_m = 0.5;
    // the insulated wire's lower end above the ground
    double gap_m = 1.0;
    // a series loss resistance at the grounded base, in ohms, in the grounded, tuned and detuned results
    double base_loss_ohms = 0.0;
    // the quality of the detuning coil or capacitor, its loss |X| / Q in series with it; 0: lossless
    double coil_q = 0.0;
    nec_run_options nec;
    // kept decks are named NAME-grounded, NAME-insulated and NAME-driven
    std::string deck_name = "structure";
    // a skirt on the grounded structure, detuned or re-checked beside the base results
    std::optional<skirt_request> skirt;
    // the wire's height in physical wavelengths (c / f), where it is not the estimate's `ant_wl` on
    // the chart's 299.7 m at 1 MHz: a structure typed in wavelengths or degrees is that many of c / f
    std::optional<double> physical_wl;
};

struct mom_field {
    double at_1km, at_1mi;
    // textbook estimate over this field
    double textbook_ratio;
    bool textbook_below;
};

// The base reactance that makes the re-radiated field smallest, and the field that remains.
struct mom_detuning {
    // in ohms; infinite: an open base
    double reactance_ohms;
    // the inductor or the capacitor that is that reactance at the station's frequency, in uH or
    // pF; 0 for the other kind, an open base and a reactance past very_large_reactance_ohms
    double inductance_uh, capacitance_pf;
    double at_1km, at_1mi;
    // false when the field that remains is more than a tenth of the grounded field
    bool detunes;
    // the series resistance the reactance was found with: the base loss and the coil's
    double loss_ohms;
};

struct mom_result {
    // empty when all three runs gave their numbers; otherwise the cause, and only the textbook number
    std::string error;
    double textbook_1km;
    mom_field grounded, insulated, tuned;
    double gap_m;
    // the base reactance of the tuned maximum, and the grounded wire's input impedance
    double tuned_reactance_ohms;
    std::complex<double> input_impedance;
    mom_detuning detuned;
    double base_loss_ohms, coil_q;
    int segments;
    bool extended_kernel;
    // with the options' skirt
    std::optional<skirt_result> skirt;
};

// A NEC field at 1000 m for the 1 V/m incident wave, as mV/m at 1 km in the station's field:
// the wave doubles over the ground, and `incident_fld` is that total field.
double mom_mv_at_1km(std::complex<double> nec_field, double incident_fld);

// `in` as the estimate takes it; the efficiency enters the textbook number only, and the options'
// `physical_wl`, when given, is the wire's height in place of `in.ant_wl`.
mom_result mom_cross_check(const re_rad_inputs& in, const mom_options& options);

// The wire's height as structure_wire_at takes it, in the chart's wavelengths of its metres.
double mom_wire_wl(const re_rad_inputs& in, const mom_options& options);
