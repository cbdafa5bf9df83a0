#include "fcc/both_readers.h"

#include <exception>
#include <future>

namespace fcc {

fcc_data read_asr_and_am(const std::string& asr, const asr_read_options& asr_options, const std::string& am,
    const am_read_options& am_options)
{
    // The AM side, whose time is mostly PROJ's processes, runs beside the ASR's reading.
    std::future<am_data> am_read = std::async(std::launch::async, [&] { return read_am(am, am_options); });
    fcc_data data;
    std::exception_ptr asr_failed;
    if (!asr.empty()) {
        try {
            data.asr = read_asr(asr, asr_options);
        } catch (...) {
            asr_failed = std::current_exception();
        }
    }
    am_read.wait();
    // The ASR's fault is said first, as when the two are read one after the other.
    if (asr_failed)
        std::rethrow_exception(asr_failed);
    data.am = am_read.get();
    return data;
}

} // namespace fcc
