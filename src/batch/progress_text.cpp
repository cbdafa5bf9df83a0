/*
 * Makes the progress line from the counts: rows and speed first, then the share of the input read
 * and an estimate of the time left, where these can be known.
 */
#include "batch/progress_text.h"

#include "formats/text_line.h"

#include <cmath>

namespace {

std::string size_text(double bytes)
{
    if (bytes >= 1e9)
        return printed("%.1f GB", bytes / 1e9);
    if (bytes >= 1e6)
        return printed("%.1f MB", bytes / 1e6);
    if (bytes >= 1e3)
        return printed("%.1f kB", bytes / 1e3);
    return printed("%.0f bytes", bytes);
}

std::string time_text(double seconds)
{
    // Seconds up to 90 and minutes up to 90, so 100 s reads "2 min".
    if (seconds < 90)
        return printed("%.0f s", std::ceil(seconds));
    if (seconds < 90 * 60)
        return printed("%.0f min", std::round(seconds / 60));
    return printed("%.1f h", seconds / 3600);
}

} // namespace

std::string progress_text(const progress_count& count)
{
    std::string text = std::to_string(count.rows) + (count.rows == 1 ? " row, " : " rows, ") +
        printed("%.0f rows/s", count.seconds > 0 ? count.rows / count.seconds : 0.0);
    // More bytes read than the total, as when the file grows meanwhile, would give over 100%.
    if (count.bytes_total == 0 || count.bytes_read > count.bytes_total)
        return text;
    // Rounded down, so 99.7% is not yet shown as 100%. The time left takes the speed as steady:
    // 25% done after 10 s leaves 10 * 0.75 / 0.25 = 30 s.
    double done = static_cast<double>(count.bytes_read) / static_cast<double>(count.bytes_total);
    text += printed(", %.0f%%", std::floor(done * 100)) + " of " +
        size_text(static_cast<double>(count.bytes_total));
    if (done > 0 && count.seconds > 0)
        text += ", " + time_text(count.seconds * (1 - done) / done) + " left";
    return text;
}
