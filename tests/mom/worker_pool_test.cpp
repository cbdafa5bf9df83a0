/*
 * Exercises the thread pool from both sides: worker_pool_map, which hands back results in the
 * order of the items, and submit, which gives a future for each job. The jobs sleep or throw on
 * purpose, to bring about late finishes, a queue still full when the pool is destroyed, and a
 * failure ahead of other work. The last test narrows the CPUs allowed to the calling thread and
 * puts them back.
 */
#include "mom/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sched.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(WorkerPool, ResultsKeepTheItemsOrderWhenLaterItemsFinishFirst)
{
    std::vector<int> items;
    for (int i = 0; i < 40; i++)
        items.push_back(i);
    // A count of 0 must still give every result, and 64 is more threads than the 40 items can use.
    for (unsigned threads : {0u, 1u, 3u, 64u}) {
        SCOPED_TRACE(threads);
        // Filled by the progress callback without a lock, which relies on the callback never
        // running on two threads at once.
        std::vector<size_t> counts;
        std::vector<std::string> results = worker_pool_map(
            items,
            [](int i) {
                // early items take longest, so they finish after later ones
                std::this_thread::sleep_for(std::chrono::microseconds((40 - i) * 50));
                return std::to_string(i * i);
            },
            threads, [&](size_t done) { counts.push_back(done); });
        ASSERT_EQ(results.size(), items.size());
        for (int i = 0; i < 40; i++)
            EXPECT_EQ(results[i], std::to_string(i * i));
        ASSERT_EQ(counts.size(), items.size());
        for (size_t i = 0; i < counts.size(); i++)
            EXPECT_EQ(counts[i], i + 1);
    }
}

TEST(WorkerPool, NoItemsGiveNoResults)
{
    std::vector<int> none;
    EXPECT_TRUE(worker_pool_map(none, [](int i) { return i; }).empty());
}

TEST(WorkerPool, APoolThatGoesFinishesTheJobsItHolds)
{
    // Declared outside the block so that it outlives the pool, whose jobs write to it.
    std::atomic<int> ran = 0;
    std::vector<std::future<void>> done;
    {
        // Two threads need at least 5 ms for 50 jobs of 200 microseconds, so the end of the block
        // normally finds jobs still queued.
        worker_pool pool(2);
        for (int i = 0; i < 50; i++)
            done.push_back(pool.submit([&ran] {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                ran++;
            }));
    }
    EXPECT_EQ(ran, 50);
    // A wait of zero seconds only asks whether the future is ready; it gives no job more time.
    for (std::future<void>& job : done)
        EXPECT_EQ(job.wait_for(std::chrono::seconds(0)), std::future_status::ready);
}

TEST(WorkerPool, WhatAJobThrowsComesOutOfItsFutureAndThePoolGoesOn)
{
    // With a single thread, the second job can run only if that thread outlives the first one's
    // exception.
    worker_pool pool(1);
    std::future<void> failed = pool.submit([] { throw std::runtime_error("no deck"); });
    bool later_ran = false;
    std::future<void> later = pool.submit([&later_ran] { later_ran = true; });
    EXPECT_THROW(failed.get(), std::runtime_error);
    later.get();
    EXPECT_TRUE(later_ran);
}

// Under taskset, or a container's CPU limit, the machine's count would start threads that
// only wait their turn on the few CPUs allowed.
TEST(WorkerPool, StartsOneThreadForEachCpuTheProcessMayUse)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    // The first CPU the process is allowed, which need not be CPU 0; asking for one outside the
    // set could fail.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(worker_pool().size(), 1u);
    // Put back before the second count, and for the tests that run after this one in the same
    // process.
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(worker_pool().size(), static_cast<std::size_t>(CPU_COUNT(&all)));
}

} // namespace
