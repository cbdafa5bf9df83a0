// The floor batch_bench measures the batch against: the least a program can do to write
// the batch's output for batch_bench's generated input, byte for byte. It reads the whole
// file, cuts rows with memchr, reads the cells where they lie, computes with the project's
// chart, units, screening and geodesic, writes numbers with std::to_chars into each
// piece's buffer, works the pieces on every CPU it may use and writes them in order. It
// knows the generated input's columns and refuses anything else.
// Usage: batch_floor IN OUT
#include "cases/geodesic.h"
#include "formats/number_text.h"
#include "model/estimate.h"
#include "model/screening.h"
#include "model/wavelength.h"
#include "station/units.h"

#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sched.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The input must begin with exactly these bytes, since the cells are then read by position and
// never looked up by column name.
constexpr std::string_view input_header = "location,field,field_at,freq_mhz,height,height_unit,distance,"
                                          "distance_unit,efficiency,direction,station,station_lat,"
                                          "station_lon,lat,lon\n";
// Lines end in CRLF here and in each row written, while the input's rows are cut at a bare
// newline.
constexpr std::string_view output_header = "location,field,field_at,freq_mhz,height,height_unit,distance,"
                                           "distance_unit,efficiency,direction,station,station_lat,"
                                           "station_lon,lat,lon,field_mv_m_at_1km,height_wl,height_deg,"
                                           "distance_km,direction_deg,chart_field_mv_m_at_1km,"
                                           "re_rad_mv_m_at_1mi,re_rad_mv_m_at_1km,ripple_db,fcc_nd,fcc_da,"
                                           "error\r\n";
constexpr std::size_t piece_bytes = 1 << 20;
constexpr int field_count = 15;

[[noreturn]] void refuse(const char* what)
{
    std::fprintf(stderr, "batch_floor: %s\n", what);
    std::exit(2);
}

double number(std::string_view cell)
{
    double value;
    if (!read_decimal(cell, &value))
        refuse("a cell that is no number");
    return value;
}

void put_number(std::string& out, double value)
{
    // The shortest text that reads back as the same double takes at most 24 characters, so the
    // conversion cannot run out of room and ec goes unread.
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    out.push_back(',');
    out.append(text, end);
}

// The fields of one row as views; the generated rows quote only a first field without quotes inside.
void split(std::string_view row, std::string_view (&fields)[field_count])
{
    std::size_t at = 0;
    for (int i = 0; i < field_count; ++i) {
        std::size_t end;
        // A first field such as "Tower 3, by position" holds a comma, so it is cut at its closing
        // quote. There the quote is at 21, end becomes 22, the comma after it, and the view takes
        // the 20 characters between the quotes.
        if (i == 0 && !row.empty() && row[0] == '"') {
            end = row.find('"', 1) + 1;
            fields[i] = row.substr(1, end - 2);
        } else {
            end = row.find(',', at);
            if (end == std::string_view::npos)
                end = row.size();
            fields[i] = row.substr(at, end - at);
        }
        at = end + 1;
    }
}

// Returns the height in wavelengths and sets deg to the same height in degrees. A height given in
// degrees goes into deg untouched, so no rounding from a conversion there and back reaches the
// output. Any unit other than wl, ft and m is taken as degrees.
double height_wl(double height, std::string_view unit, double freq, double& deg)
{
    double wl;
    if (unit == "wl")
        wl = height;
    else if (unit == "ft")
        wl = wl_from_m(m_from_ft(height), freq);
    else if (unit == "m")
        wl = wl_from_m(height, freq);
    else {
        deg = height;
        return wl_from_deg(height);
    }
    deg = deg_from_wl(wl);
    return wl;
}

double distance_km(double distance, std::string_view unit)
{
    if (unit == "mi")
        return km_from_miles(distance);
    if (unit == "ft")
        return km_from_ft(distance);
    if (unit == "m")
        return km_from_m(distance);
    // What is left counts as kilometres already.
    return distance;
}

// Appends one finished output row to out: the input row's own bytes, quotes included, then the
// computed columns in the order of output_header. The row comes without its newline.
void work_row(std::string_view row, std::string& out)
{
    std::string_view f[field_count];
    split(row, f);
    out.append(row);
    double field = number(f[1]);
    double field_1km = f[2] == "mi" ? field_km_from_mile(field) : field;
    double freq = number(f[3]);
    double deg;
    double wl = height_wl(number(f[4]), f[5], freq, deg);
    double km, direction;
    // An empty distance cell marks a structure given by position: distance and direction then come
    // from the station's and the structure's coordinates instead of cells 6 and 9.
    if (f[6].empty()) {
        geodesic_line line = station_to_structure(number(f[11]), number(f[12]), number(f[13]), number(f[14]));
        km = line.distance_km;
        direction = line.azimuth_deg;
    } else {
        km = distance_km(number(f[6]), f[7]);
        direction = number(f[9]);
    }
    double effect = number(f[8]);
    if (!in_range(field_1km, ant_e_fld_range) || !in_range(freq, freq_range) || !in_range(wl, ant_wl_range) ||
        !in_range(km, dist_range) || !in_range(effect, effect_range) || !in_range(direction, direction_range))
        refuse("a value out of range");
    re_rad_working working = re_rad_estimate({field_1km, freq, wl, km, effect});
    // This order is that of the header from field_mv_m_at_1km to ripple_db, so the two must change
    // together.
    for (double value : {field_1km, wl, deg, km, direction, working.rad_e_fld,
             field_mile_from_km(working.re_rad), working.re_rad, ripple_db(working.re_rad, field_1km)})
        put_number(out, value);
    bool directional = f[10] == "da";
    fcc_screening screening =
        directional ? screen_directional(freq, km, deg) : screen_non_directional(freq, km, deg);
    const char* applies = screening.applies ? "yes" : "no";
    // The verdict goes under fcc_da for a directional station and under fcc_nd otherwise, with the
    // other column and error left empty: ",,yes," against ",yes,,".
    out += directional ? ",," : ",";
    out += applies;
    out += directional ? ",\r\n" : ",,\r\n";
}

// A run of whole rows and their output. The views point into the mapped input. Only the worker
// that drew the piece touches out until done is set; from then on it belongs to the writing loop
// in main.
struct piece {
    std::string_view rows;
    std::string out;
    bool done = false;
};

// Shared by the workers and main. The vector is filled before the first thread starts and must not
// grow afterwards, as workers hold references into it; lock guards the done flags.
struct work_state {
    std::vector<piece> pieces;
    std::atomic<std::size_t> next = 0;
    std::mutex lock;
    std::condition_variable finished;
};

void work_pieces(work_state& state)
{
    // The atomic increment hands each index to one thread only, and a thread stops at its first
    // index past the end.
    for (std::size_t i = state.next++; i < state.pieces.size(); i = state.next++) {
        piece& p = state.pieces[i];
        p.out.reserve(p.rows.size() * 3);
        std::string_view rest = p.rows;
        while (!rest.empty()) {
            // The last row may lack a newline; it then runs to the end of the piece.
            const char* end = static_cast<const char*>(std::memchr(rest.data(), '\n', rest.size()));
            std::size_t length = end ? static_cast<std::size_t>(end - rest.data()) : rest.size();
            work_row(rest.substr(0, length), p.out);
            rest.remove_prefix(end ? length + 1 : length);
        }
        // Setting done under the lock keeps main from missing the wake-up between its test and its
        // sleep, and makes the filled buffer visible to it.
        std::lock_guard guard(state.lock);
        p.done = true;
        state.finished.notify_all();
    }
}

void write_all(int fd, std::string_view text)
{
    // One write may take only part of the text, so the rest is offered again until nothing is
    // left.
    while (!text.empty()) {
        ssize_t n = write(fd, text.data(), text.size());
        if (n <= 0)
            refuse("cannot write the output");
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        refuse("usage: batch_floor IN OUT");
    int in = open(argv[1], O_RDONLY);
    struct stat st;
    if (in < 0 || fstat(in, &st) != 0 || st.st_size == 0)
        refuse("cannot read the input");
    std::size_t size = static_cast<std::size_t>(st.st_size);
    // The mapping is never undone, because every piece's rows are views into it until the program
    // ends.
    const char* data = static_cast<const char*>(mmap(nullptr, size, PROT_READ, MAP_PRIVATE, in, 0));
    if (data == MAP_FAILED)
        refuse("cannot map the input");
    std::string_view text(data, size);
    if (!text.starts_with(input_header))
        refuse("not batch_bench's generated input");
    text.remove_prefix(input_header.size());

    work_state state;
    while (!text.empty()) {
        // A piece ends just after the first newline at or beyond piece_bytes, so no row is split.
        // With no such newline, npos + 1 wraps to 0 and the piece takes all that remains.
        std::size_t cut = text.size() <= piece_bytes ? text.size() : text.find('\n', piece_bytes) + 1;
        if (cut == 0)
            cut = text.size();
        state.pieces.push_back({text.substr(0, cut), {}});
        text.remove_prefix(cut);
    }
    int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0)
        refuse("cannot open the output");
    write_all(out, output_header);

    cpu_set_t cpus;
    // The affinity mask is counted, not the machine's processors, so a run held to one CPU starts
    // one worker.
    int threads = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    // Declared after state, so the threads are joined before the state they use is destroyed.
    std::vector<std::jthread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] { work_pieces(state); });
    for (piece& p : state.pieces) {
        {
            // Pieces may finish in any order, but each is awaited in turn, which keeps the rows in
            // input order. The lock is dropped before the write so that workers can go on
            // reporting.
            std::unique_lock guard(state.lock);
            state.finished.wait(guard, [&] { return p.done; });
        }
        write_all(out, p.out);
        // Swapping with an empty string gives the buffer's memory back, which clear() need not do.
        std::string().swap(p.out);
    }
    // Some file systems report a failed write only at close.
    if (close(out) != 0)
        refuse("cannot write the output");
    return 0;
}
