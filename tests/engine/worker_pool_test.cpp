/*
 * Runs real threads against WorkerPool to check that no job is lost, that wait() returns even for
 * a job that threw, and that the destructor runs what is still queued. No wait has a time limit,
 * so a broken pool may show as a hang instead of a failed check.
 */
#include "engine/pool/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using engine::TaskId;
using engine::WorkerPool;

TEST(WorkerPool, hundreds_of_jobs_none_lost) {
    WorkerPool pool(4);
    std::atomic<int> sum{0};
    std::vector<TaskId> ids;
    for (int i = 1; i <= 500; ++i) ids.push_back(pool.submit("add", [&sum, i] { sum += i; }));
    for (TaskId id : ids) pool.wait(id);
    EXPECT_EQ(sum.load(), 500 * 501 / 2);
    for (TaskId id : ids) EXPECT_TRUE(pool.is_completed(id));
    EXPECT_EQ(pool.pending_count(), 0);
}

TEST(WorkerPool, completion_query_and_wait) {
    WorkerPool pool(2);
    std::atomic<bool> release{false};
    // Holds the job open until release is set, so the query below cannot race with its end.
    const TaskId slow = pool.submit("slow", [&] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_FALSE(pool.is_completed(slow));
    EXPECT_FALSE(pool.is_completed(12345));  // never handed out
    release = true;
    pool.wait(slow);
    EXPECT_TRUE(pool.is_completed(slow));
    pool.wait(slow);  // waiting again returns at once
}

TEST(WorkerPool, throwing_job_does_not_block_waiters) {
    WorkerPool pool(1);
    const TaskId bad = pool.submit("bad", [] { throw std::runtime_error("boom"); });
    const TaskId good = pool.submit("good", [] {});
    // With a single worker, a throw that ended its thread would leave good waiting forever.
    pool.wait(bad);
    pool.wait(good);
    EXPECT_TRUE(pool.is_completed(bad));
}

TEST(WorkerPool, destructor_finishes_queued_jobs) {
    std::atomic<int> ran{0};
    {
        WorkerPool pool(0);  // raised to one worker
        EXPECT_EQ(pool.worker_count(), 1);
        for (int i = 0; i < 50; ++i) pool.submit("n", [&] { ++ran; });
    }
    EXPECT_EQ(ran.load(), 50);
}
