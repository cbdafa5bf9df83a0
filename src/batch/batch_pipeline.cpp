#include "batch/batch_pipeline.h"

#include "batch/progress_text.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// However wide the rows, no more of the input than this waits to be written; and a chunk
// that had to grow for a long row lets its memory go once written.
constexpr std::size_t most_bytes_pending = 64 << 20;
constexpr std::size_t chunk_growth_kept = 4;
constexpr auto progress_after = std::chrono::seconds(1);
constexpr auto progress_every = std::chrono::milliseconds(250);

struct progress_state {
    bool wanted;
    bool shown = false;
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point last = start;
    std::uint64_t in_size = 0;    // where the input is a regular file; 0 where its size is not known
    std::uint64_t bytes_done = 0; // of the input, up to the end of the last row written
};

void show_progress(progress_state& progress, std::size_t rows)
{
    auto now = std::chrono::steady_clock::now();
    if (!progress.wanted || now - progress.start < progress_after || now - progress.last < progress_every)
        return;
    progress_count count{.rows = rows,
        .seconds = std::chrono::duration<double>(now - progress.start).count(),
        .bytes_read = progress.bytes_done,
        .bytes_total = progress.in_size};
    std::fprintf(stderr, "\r%s \033[K", progress_text(count).c_str());
    std::fflush(stderr);
    progress.shown = true;
    progress.last = now;
}

// Row messages start on a line of their own, not after the progress line.
void clear_progress(progress_state& progress)
{
    if (progress.shown)
        std::fputs("\r\033[K", stderr);
}

struct pending_chunk {
    std::unique_ptr<batch_chunk> work;
    std::future<void> done;
};

// The reader hands chunks to the workers and, in input order, to the one writer, which
// writes each once it is worked and gives it back. At most `most_pending` chunks, and
// most_bytes_pending of the input, are in flight.
struct batch_state {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<pending_chunk> pending;
    std::vector<std::unique_ptr<batch_chunk>> idle;
    std::size_t most_pending = 1;
    std::size_t bytes_pending = 0;
    std::size_t chunk_bytes = 0; // what a chunk reads at a time
    bool reading_done = false;
    bool flush_wanted = false; // the reader is about to wait for input: write out all there is
    // Set by the writer at a fault or a failed write: nothing more is read.
    std::atomic<bool> stopped = false;

    // The writer's alone until it ends.
    output_target* out = nullptr;
    progress_state progress;
    std::size_t rows_done = 0;
    bool any_error = false;
    bool write_failed = false;
    std::string fault; // the first a chunk met: nothing after it is written
    std::exception_ptr failure;
    const mom_settings* mom = nullptr;
    bool told_stopped = false;
    map_output* maps = nullptr; // null: no maps asked for
    std::size_t rows_off_the_map = 0;
};

// Why no nec2c run starts (none on PATH, or too many time-outs in a row), said once for the
// batch, not on every row.
void tell_if_stopped(batch_state& batch)
{
    if (!batch.mom || batch.told_stopped)
        return;
    std::string stopped = nec_run_gate_stopped(*batch.mom->gate);
    if (stopped.empty())
        return;
    clear_progress(batch.progress);
    std::fprintf(stderr, "kelmovix: moment method: %s\n", stopped.c_str());
    batch.told_stopped = true;
}

void write_text(batch_state& batch, const std::string& text)
{
    if (!batch.out->write(text))
        batch.write_failed = true;
}

// The chunk's map entries go out in input order, as its rows do.
void write_map(batch_state& batch, chunk_output& done)
{
    if (batch.maps) {
        for (const map_structure& structure : done.map.structures)
            batch.maps->add(structure);
        for (map_station& station : done.map.stations)
            batch.maps->add(std::move(station));
    }
    batch.rows_off_the_map += done.rows_off_the_map;
    done.map = {};
    done.rows_off_the_map = 0;
}

void write_chunk(batch_state& batch, batch_chunk& work)
{
    chunk_output& done = work.out;
    write_text(batch, done.csv);
    if (!done.errors.empty()) {
        clear_progress(batch.progress);
        std::fputs(done.errors.c_str(), stderr);
    }
    tell_if_stopped(batch);
    batch.rows_done += done.rows;
    batch.progress.bytes_done = work.in_offset;
    batch.any_error = batch.any_error || done.any_error;
    write_map(batch, done);
    show_progress(batch.progress, batch.rows_done);
    batch.fault = work.fault;
    done.csv.clear();
    done.errors.clear();
    done.rows = 0;
    done.any_error = false;
    work.fault.clear();
}

void let_large_buffers_go(batch_chunk& work, std::size_t chunk_bytes)
{
    std::size_t kept = chunk_growth_kept * chunk_bytes;
    if (work.block.capacity > kept) {
        work.block.bytes.reset();
        work.block.capacity = 0;
    }
    if (work.out.csv.capacity() > chunk_growth_kept * kept)
        std::string().swap(work.out.csv);
}

// The writer: every chunk in input order once it is worked; after a fault or a failed write
// the chunks still coming are only given back.
void write_in_order(batch_state& batch)
{
    for (;;) {
        pending_chunk next;
        {
            std::unique_lock lock(batch.lock);
            batch.changed.wait(
                lock, [&] { return !batch.pending.empty() || batch.reading_done || batch.flush_wanted; });
            // The output is written as it goes: all handed over is written.
            if (batch.pending.empty() && batch.flush_wanted) {
                batch.flush_wanted = false;
                lock.unlock();
                batch.changed.notify_all();
                continue;
            }
            if (batch.pending.empty())
                return;
            next = std::move(batch.pending.front());
            batch.pending.pop_front();
            batch.bytes_pending -= next.work->block.size;
        }
        try {
            next.done.get();
            if (!batch.stopped)
                write_chunk(batch, *next.work);
        } catch (...) {
            batch.failure = std::current_exception();
        }
        if (!batch.fault.empty() || batch.write_failed || batch.failure)
            batch.stopped = true;
        let_large_buffers_go(*next.work, batch.chunk_bytes);
        {
            std::lock_guard lock(batch.lock);
            batch.idle.push_back(std::move(next.work));
        }
        batch.changed.notify_all();
    }
}

// A chunk to read into, once fewer than most_pending wait to be written.
std::unique_ptr<batch_chunk> idle_chunk(batch_state& batch)
{
    std::unique_lock lock(batch.lock);
    batch.changed.wait(lock, [&] {
        return batch.pending.size() < batch.most_pending &&
            (batch.pending.empty() || batch.bytes_pending < most_bytes_pending);
    });
    if (batch.idle.empty())
        return std::make_unique<batch_chunk>();
    std::unique_ptr<batch_chunk> work = std::move(batch.idle.back());
    batch.idle.pop_back();
    return work;
}

// Before the reader waits for slow input (rows typed at a terminal, a slow pipe), the rows
// done so far are written and reach the output.
void write_all_there_is(batch_state& batch)
{
    std::unique_lock lock(batch.lock);
    batch.flush_wanted = true;
    batch.changed.notify_all();
    batch.changed.wait(lock, [&] { return !batch.flush_wanted; });
}

void hand_over(batch_state& batch, pending_chunk next)
{
    {
        std::lock_guard lock(batch.lock);
        batch.bytes_pending += next.work->block.size;
        batch.pending.push_back(std::move(next));
    }
    batch.changed.notify_all();
}

// The writer's thread; once it goes, all that was handed over is written.
struct writer_thread {
    batch_state& batch;
    std::thread thread{write_in_order, std::ref(batch)};

    ~writer_thread()
    {
        {
            std::lock_guard lock(batch.lock);
            batch.reading_done = true;
        }
        batch.changed.notify_all();
        thread.join();
    }
};

} // namespace

pipeline_outcome batch_pipeline_run(csv_cutter& cutter, output_target& out, const std::string& header,
    const pipeline_settings& settings, const batch_work& how, worker_pool& pool)
{
    batch_state batch;
    batch.out = &out;
    batch.progress = {.wanted = settings.progress, .start = settings.start, .in_size = settings.in_size};
    batch.mom = settings.mom;
    batch.maps = settings.maps;
    batch.most_pending = settings.most_pending;
    batch.chunk_bytes = settings.limits.bytes;
    write_text(batch, header);
    tell_if_stopped(batch);
    {
        writer_thread writer{batch};
        bool more = true;
        while (more && !batch.stopped) {
            if (csv_cut_would_wait(cutter))
                write_all_there_is(batch);
            std::unique_ptr<batch_chunk> work = idle_chunk(batch);
            if (csv_cut_block(cutter, work->block, settings.limits) == csv_read::end)
                break;
            more = !work->block.input_ends;
            work->in_offset = cutter.bytes_handed;
            batch_chunk* job = work.get();
            hand_over(batch, {std::move(work), pool.submit([job, &how] { work_chunk(*job, how); })});
        }
    }
    if (batch.failure)
        std::rethrow_exception(batch.failure);
    clear_progress(batch.progress);
    if (batch.progress.shown)
        std::fprintf(stderr, "%zu %s\n", batch.rows_done, batch.rows_done == 1 ? "row" : "rows");
    return {.any_error = batch.any_error,
        .write_failed = batch.write_failed,
        .fault = batch.fault,
        .rows_off_the_map = batch.rows_off_the_map};
}
