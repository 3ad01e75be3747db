/*
 * Checks that files named to start() are read on another thread, and that take() reads the others
 * on the calling thread. The loader records the path and thread of each read, and its hold flag
 * can keep a worker inside a read while the test asks for the value. Each test declares its Reads
 * before the LoadAhead that calls it, so it outlives the last read.
 */
#include "engine/pool/load_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Path = std::filesystem::path;

// A loader that notes which thread read which file and can be held back.
struct Reads {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::thread::id>> seen;
    std::atomic<bool> hold{false};
    std::string read(const Path& p) {
        while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Locked only after the hold is over, so a held worker never blocks count().
        std::lock_guard<std::mutex> lock(mutex);
        seen.emplace_back(p.string(), std::this_thread::get_id());
        return "pixels of " + p.string();
    }
    int count(const std::string& p) {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const auto& s : seen) n += s.first == p;
        return n;
    }
};

TEST(LoadAhead, named_files_decode_on_a_worker_and_the_rest_on_the_caller) {
    Reads reads;
    engine::LoadAhead<std::string> ahead([&reads](const Path& p) { return reads.read(p); });
    ahead.start({"grass.png", "reeds.png", "grass.png"});
    EXPECT_TRUE(ahead.waiting("grass.png"));
    EXPECT_FALSE(ahead.waiting("lily.png"));

    EXPECT_EQ(ahead.take("grass.png"), "pixels of grass.png");
    EXPECT_EQ(ahead.take("lily.png"), "pixels of lily.png");
    EXPECT_EQ(ahead.take("reeds.png"), "pixels of reeds.png");
    EXPECT_EQ(reads.count("grass.png"), 1) << "a file named twice is decoded once";
    const std::thread::id here = std::this_thread::get_id();
    // Read without the lock: both queued files have been taken by now, so no worker can still be
    // adding to the list.
    for (const auto& [file, thread] : reads.seen) EXPECT_EQ(thread == here, file == "lily.png") << file;

    // A taken value is gone: the next ask decodes again, on the caller.
    EXPECT_FALSE(ahead.waiting("grass.png"));
    EXPECT_EQ(ahead.take("grass.png"), "pixels of grass.png");
    EXPECT_EQ(reads.count("grass.png"), 2);
    EXPECT_EQ(reads.seen.back().second, here);
}

TEST(LoadAhead, a_take_waits_for_a_decode_still_running_and_an_owner_may_go_with_decodes_queued) {
    Reads reads;
    {
        engine::LoadAhead<std::string> ahead([&reads](const Path& p) { return reads.read(p); });
        reads.hold = true;
        ahead.start({"slow.png", "queued.png"});
        std::thread release([&reads] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            reads.hold = false;
        });
        EXPECT_EQ(ahead.take("slow.png"), "pixels of slow.png");
        release.join();
        // A count of 1 shows that take() waited for the worker's decode and did not start a second
        // one itself.
        EXPECT_EQ(reads.count("slow.png"), 1);
        reads.hold = true;
        ahead.start({"late.png"});
        // The hold must end before the scope does, because the destructor lets queued decodes
        // finish and a held loader would never return.
        reads.hold = false;
    }
    EXPECT_EQ(reads.count("queued.png"), 1);
    EXPECT_EQ(reads.count("late.png"), 1);
}

}  // namespace
