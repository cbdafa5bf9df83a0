#include "mom/worker_pool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(WorkerPool, ResultsKeepTheItemsOrderWhenLaterItemsFinishFirst)
{
    std::vector<int> items;
    for (int i = 0; i < 40; i++)
        items.push_back(i);
    for (unsigned threads : {0u, 1u, 3u, 64u}) {
        SCOPED_TRACE(threads);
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

} // namespace
