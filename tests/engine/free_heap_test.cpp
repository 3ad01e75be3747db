#include "engine/core/free_heap.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

namespace {

long resident_kb() {
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

// Every other block of a heap full of them is freed: the holes sit between
// blocks still in use, so the allocator keeps them resident until asked.
// Asking gives most of them back, which a trim compiled out never did.
TEST(FreeHeap, freed_holes_between_live_blocks_leave_resident_memory) {
    constexpr size_t BLOCK = 64 * 1024;  // under the allocator's own-mapping size
    constexpr int COUNT = 1024;          // 64 MB in all, half of it freed
    std::vector<char*> blocks;
    for (int n = 0; n < COUNT; ++n) {
        char* b = static_cast<char*>(std::malloc(BLOCK));
        ASSERT_NE(b, nullptr);
        std::memset(b, n & 0xff, BLOCK);
        blocks.push_back(b);
    }
    for (int n = 0; n < COUNT; n += 2) {
        std::free(blocks[size_t(n)]);
        blocks[size_t(n)] = nullptr;
    }
    const long before = resident_kb();
    if (!engine::release_free_heap()) {
        for (char* b : blocks) std::free(b);
        GTEST_SKIP() << "this allocator cannot hand free memory back";
    }
    const long released = before - resident_kb();
    for (char* b : blocks) std::free(b);
    const long freed_kb = long(COUNT / 2) * long(BLOCK / 1024);
    EXPECT_GT(released, freed_kb / 2) << "resident " << before << " kB, given back " << released << " kB";
}
