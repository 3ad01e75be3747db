/*
 * Answers gettimeofday with the real-time clock plus a step held in shared memory. prepare maps
 * that memory once, step adds to it atomically, and if the mapping fails the real time goes out
 * unchanged.
 */
#include "stepped_wall_clock.h"

#include <sys/mman.h>
#include <sys/time.h>
#include <time.h>

#include <atomic>

namespace {

std::atomic<int64_t>* shared_step() {
    static std::atomic<int64_t>* const step = [] {
        void* m = ::mmap(nullptr, sizeof(std::atomic<int64_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        return m == MAP_FAILED ? nullptr : new (m) std::atomic<int64_t>(0);
    }();
    return step;
}

}  // namespace

namespace stepped_wall_clock {

void prepare() { shared_step(); }

void step(int64_t ms) {
    if (std::atomic<int64_t>* s = shared_step()) s->fetch_add(ms * 1000);
}

}  // namespace stepped_wall_clock

extern "C" int gettimeofday(struct timeval* __restrict tv, void* __restrict) noexcept {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::atomic<int64_t>* s = shared_step();
    // Summed in microseconds: a step of 1500 ms adds 1500000, one second and 500000 over for
    // tv_usec.
    const int64_t us = int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000 + (s ? s->load() : 0);
    tv->tv_sec = time_t(us / 1000000);
    tv->tv_usec = suseconds_t(us % 1000000);
    return 0;
}
