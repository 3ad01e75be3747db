#pragma once
// The wall clock of this test program, steppable as an operator or a time
// service steps a machine's clock. The program's own gettimeofday takes the
// place of the C library's for every caller in it, ENet included; the step
// lives in memory shared with children forked after the first call here, so
// a forked server sees the same step as the clients in the parent.
#include <cstdint>

namespace stepped_wall_clock {

// Maps the shared step (0 at first); call before forking.
void prepare();
// Moves the wall clock by `ms` (negative: back) for this process and its
// prepared children.
void step(int64_t ms);

}  // namespace stepped_wall_clock
