#include "mom/sweep.h"

#include "process/process.h"
#include "mom/worker_pool.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string fixed(double v, const char* format)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// A cause in one CSV field: quoted, its quotes doubled.
std::string csv_text(const std::string& s)
{
    std::string out = "\"";
    for (char c : s)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

const char* const plot_script = "set terminal svg size 900,560 dynamic background rgb 'white'\n"
                                "set datafile separator ','\n"
                                "set key top left\n"
                                "set grid\n"
                                "set xrange [0.05:0.625]\n"
                                "set xlabel 'structure height (wavelengths)'\n"
                                "set ylabel 're-radiated field (mV/m at 1 km)'\n"
                                "plot 'sweep.csv' using 1:2 with lines title 'textbook', "
                                "'' using 1:3 with lines title 'MoM grounded', "
                                "'' using 1:4 with lines title 'MoM insulated', "
                                "'' using 1:5 with lines title 'MoM tuned'\n";

} // namespace

std::vector<sweep_row> mom_sweep(const re_rad_inputs& in, const mom_options& options, unsigned threads)
{
    std::vector<double> heights;
    for (int i = 0; i < sweep_heights; i++)
        heights.push_back(sweep_first_wl + i * sweep_step_wl);
    return worker_pool_map(
        heights,
        [&](double ant_wl) {
            re_rad_inputs at = in;
            at.ant_wl = ant_wl;
            mom_options named = options;
            named.deck_name = options.deck_name + "-" + fixed(ant_wl, "%.4f");
            return sweep_row{ant_wl, mom_cross_check(at, named)};
        },
        threads);
}

std::string sweep_csv(const std::vector<sweep_row>& rows)
{
    std::string csv = "ant_wl,textbook_1km,mom_grounded_1km,mom_insulated_1km,mom_tuned_1km,mom_error\n";
    for (const sweep_row& r : rows) {
        csv += fixed(r.ant_wl, "%.4f") + "," + fixed(r.mom.textbook_1km, "%.4f") + ",";
        if (r.mom.error.empty())
            csv += fixed(r.mom.grounded.at_1km, "%.4f") + "," + fixed(r.mom.insulated.at_1km, "%.4f") + "," +
                fixed(r.mom.tuned.at_1km, "%.4f") + ",\n";
        else
            csv += ",,," + csv_text(r.mom.error) + "\n";
    }
    return csv;
}

std::string sweep_plot_svg(
    const std::vector<sweep_row>& rows, const std::string& svg_path, double time_limit_s)
{
    std::string error;
    std::string dir = process_private_dir("gnuplot", error);
    if (dir.empty())
        return error;
    fs::path data = fs::path(dir) / "sweep.csv";
    fs::path script = fs::path(dir) / "plot.gp";
    fs::path messages = fs::path(dir) / "messages";
    if (!process_write_file(data.string(), sweep_csv(rows)) ||
        !process_write_file(script.string(), plot_script))
        error = "cannot write the gnuplot files in " + dir;
    std::error_code ec;
    if (error.empty()) {
        // gnuplot runs in the private directory so that its script names no path, and draws there,
        // so that a failed plot neither leaves half a picture nor spoils a file the user had
        fs::path drawn = fs::path(dir) / "plot.svg";
        process_result run =
            process_run({"gnuplot", "plot.gp"}, drawn.string(), messages.string(), time_limit_s, dir);
        if (run.not_found)
            error = run.error + "; install it (Debian package gnuplot-nox)";
        else if (!run.error.empty())
            error = run.error;
        else
            fs::copy_file(drawn, svg_path, fs::copy_options::overwrite_existing, ec);
        if (ec)
            error = "cannot write " + svg_path + ": " + ec.message();
    }
    fs::remove_all(dir, ec);
    return error;
}
