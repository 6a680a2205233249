/*
 * Posts tasks to a MainQueue and checks what each drain() runs: tasks in posting order, on the
 * draining thread, with a task posted by a running task held for the next drain.
 */
#include "platform/MainQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using platform::MainQueue;

TEST(MainQueue, RunsTasksInOrderAndLeavesLaterPostsForTheNextDrain) {
    MainQueue q;
    std::vector<int> seen;
    q.post([&] {
        seen.push_back(1);
        q.post([&] { seen.push_back(3); });
    });
    q.post([&] { seen.push_back(2); });
    EXPECT_EQ(q.drain(), 2u);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(q.drain(), 1u);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(q.drain(), 0u);
}

TEST(MainQueue, CollectsPostsFromManyThreadsAndRunsThemOnTheDrainingThread) {
    MainQueue q;
    const auto main = std::this_thread::get_id();
    int ran = 0, elsewhere = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < 250; ++i)
                q.post([&] {
                    // These counters need no lock, because the tasks run inside drain() on this
                    // thread after the workers are joined.
                    ++ran;
                    if (std::this_thread::get_id() != main) ++elsewhere;
                });
        });
    for (auto& w : workers) w.join();
    // With 4 x 250 = 1000 tasks pending, wait() reports true even for a zero timeout.
    EXPECT_TRUE(q.wait(std::chrono::milliseconds(0)));
    q.drain();
    EXPECT_EQ(ran, 1000);
    EXPECT_EQ(elsewhere, 0);
    EXPECT_FALSE(q.wait(std::chrono::milliseconds(1)));
}

}  // namespace
