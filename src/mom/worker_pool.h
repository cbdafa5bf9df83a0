#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Runs `job` on every item over `threads` threads (0: one per core) and returns the results in the
// items' order. `done`, when given, is called after each item with the count finished so far, one
// call at a time.
template <class Item, class Job>
auto worker_pool_map(const std::vector<Item>& items, Job job, unsigned threads = 0,
    const std::function<void(size_t)>& done = {})
{
    using Result = decltype(job(items.front()));
    std::vector<Result> results(items.size());
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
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
    std::vector<std::jthread> pool;
    for (unsigned t = 0; t < threads; t++)
        pool.emplace_back(work);
    return results;
}
