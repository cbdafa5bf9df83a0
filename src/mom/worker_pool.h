#pragma once

#include "process/children.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

// Runs `job` on every item over `threads` threads (0: one per usable CPU) and returns the results in the
// items' order. `done`, when given, is called after each item with the count finished so far, one
// call at a time.
template <class Item, class Job>
auto worker_pool_map(const std::vector<Item>& items, Job job, unsigned threads = 0,
    const std::function<void(size_t)>& done = {})
{
    using Result = decltype(job(items.front()));
    std::vector<Result> results(items.size());
    if (threads == 0)
        threads = process_usable_cpus();
    threads = static_cast<unsigned>(std::min<size_t>(threads, items.size()));
    std::atomic<size_t> next = 0;
    size_t finished = 0;
    std::mutex progress;
    auto work = [&] {
        for (size_t i = next++; i < items.size(); i = next++) {
            results[i] = job(items[i]);
            std::lock_guard lock(progress);
            finished++;
            if (done)
                done(finished);
        }
    };
    {
        std::vector<std::jthread> pool;
        for (unsigned t = 0; t < threads; t++)
            pool.emplace_back(work);
    } // joined here: returned without copy elision, `results` would move while they write to it
    return results;
}

// Threads, one per usable CPU unless told, that take the jobs handed to them in turn, for work that
// arrives while earlier work runs (a batch read row by row). Destroying the pool finishes the
// jobs it holds first.
class worker_pool {
public:
    explicit worker_pool(unsigned threads = 0)
    {
        if (threads == 0)
            threads = process_usable_cpus();
        for (unsigned t = 0; t < threads; t++)
            workers.emplace_back([this] { work(); });
    }
    ~worker_pool()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        ready.notify_all();
    }
    worker_pool(const worker_pool&) = delete;
    worker_pool& operator=(const worker_pool&) = delete;

    std::size_t size() const { return workers.size(); }

    // The future is ready when the job has run, and gives back what it threw.
    std::future<void> submit(std::function<void()> job)
    {
        std::packaged_task<void()> task(std::move(job));
        std::future<void> done = task.get_future();
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(task));
        }
        ready.notify_one();
        return done;
    }

private:
    void work()
    {
        for (;;) {
            std::unique_lock lock(mutex);
            ready.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (jobs.empty())
                return;
            std::packaged_task<void()> task = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            task();
        }
    }

    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::packaged_task<void()>> jobs;
    bool stopping = false;
    // Last, so that the threads end, and are joined, before what they use goes.
    std::vector<std::jthread> workers;
};
