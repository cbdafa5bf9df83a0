/*
 * Cuts a byte stream into records without copying them, save marked records that hold line breaks.
 * next settles the line count and hands over to next_line or next_marked; these search the bytes
 * held, and call fill for more when no end is found. fill moves and may reallocate the buffer, so
 * a record handed out is good only until the following call.
 */
#include "fcc/record_reader.h"

#include "fcc/records.h"
#include "formats/visible_text.h"

#include <algorithm>
#include <cstring>

namespace fcc {

namespace {

// The buffer starts this size and doubles, up to a record's limit, only for a record that
// does not fit.
constexpr std::size_t first_buffer = 64 * 1024;
constexpr std::string_view mark = "|^|";

} // namespace

record_reader::record_reader(byte_stream& stream, std::string file, record_end end)
    : stream_(stream), file_(std::move(file)), end_(end), buffer_(first_buffer)
{
}

bool record_reader::fill()
{
    // Moving the unread bytes to the front leaves scanned_ valid, since it counts from start_ and
    // not from the buffer's beginning.
    if (start_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + start_, size_ - start_);
        size_ -= start_;
        start_ = 0;
    }
    if (at_end_)
        return false;
    // The size can reach 64 KiB beyond record_limit, so an overlong record is thrown out by the
    // callers' length test before the buffer is full at its largest. A read into no room would
    // return 0 and pass for the end of the file.
    if (size_ == buffer_.size())
        buffer_.resize(std::min(2 * buffer_.size(), record_limit + first_buffer));
    std::size_t got = stream_.read(buffer_.data() + size_, buffer_.size() - size_);
    if (got == 0)
        at_end_ = true;
    size_ += got;
    return got > 0;
}

bool record_reader::next(std::string_view& record, std::uint64_t& line, bool& complete)
{
    complete = true;
    // The last record's line ends are added only now, so that line_ still named its starting line
    // when it was handed out.
    line_ += lines_passed_;
    lines_passed_ = 0;
    bool found = end_ == record_end::line ? next_line(record) : next_marked(record, complete);
    line = line_;
    return found;
}

bool record_reader::next_line(std::string_view& record)
{
    for (;;) {
        const char* from = buffer_.data() + start_ + scanned_;
        const char* newline = static_cast<const char*>(std::memchr(from, '\n', size_ - start_ - scanned_));
        std::size_t stop = newline ? static_cast<std::size_t>(newline - buffer_.data()) : size_;
        // At the end of the stream, bytes left without a newline still make a last record.
        if (newline || (at_end_ && start_ < size_)) {
            std::size_t begin = start_;
            std::size_t end = stop;
            start_ = newline ? stop + 1 : size_;
            scanned_ = 0;
            if (end > begin && buffer_[end - 1] == '\r')
                --end;
            if (end == begin) {
                ++line_;
                continue;
            }
            record = std::string_view(buffer_.data() + begin, end - begin);
            lines_passed_ = 1;
            return true;
        }
        scanned_ = size_ - start_;
        if (scanned_ > record_limit)
            throw input_error(visible_text(file_, message_limit) + ": line " + std::to_string(line_) +
                " runs past 1 MiB without ending: not a table of the FCC's");
        // A failed fill ends the reading only when nothing is held; otherwise the next turn, with
        // at_end_ set, takes the tail.
        if (!fill() && start_ == size_)
            return false;
    }
}

bool record_reader::next_marked(std::string_view& record, bool& complete)
{
    for (;;) {
        while (start_ < size_ && (buffer_[start_] == '\n' || buffer_[start_] == '\r')) {
            if (buffer_[start_] == '\n')
                ++line_;
            ++start_;
        }
        std::string_view held(buffer_.data() + start_, size_ - start_);
        std::size_t found = held.find(mark, scanned_);
        if (found == std::string_view::npos && !(at_end_ && !held.empty())) {
            // The last two bytes are searched again, as a mark may be split between two reads:
            // with 10 bytes held, the next search starts at 8.
            scanned_ = held.size() >= mark.size() ? held.size() - (mark.size() - 1) : 0;
            if (held.size() > record_limit)
                throw input_error(visible_text(file_, message_limit) + ": the record on line " +
                    std::to_string(line_) + " runs past 1 MiB without its |^|: not a table of the FCC's");
            if (!fill() && start_ == size_)
                return false;
            continue;
        }
        complete = found != std::string_view::npos;
        std::string_view raw = held.substr(0, complete ? found : held.size());
        start_ += complete ? found + mark.size() : held.size();
        scanned_ = 0;
        if (raw.find_first_of("\r\n") == std::string_view::npos) {
            record = raw;
            return true;
        }
        // Only a record with line breaks is copied, and its view then points into joined_, which
        // the next such record overwrites.
        joined_.clear();
        for (char c : raw)
            if (c != '\r' && c != '\n')
                joined_ += c;
        record = joined_;
        // The record is on the line it starts on; the next counts from where this one ended.
        lines_passed_ = static_cast<std::uint64_t>(std::count(raw.begin(), raw.end(), '\n'));
        return true;
    }
}

} // namespace fcc
