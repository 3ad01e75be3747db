#include "engine/core/free_heap.h"

// Any C library header defines __GLIBC__; testing it before one is included
// compiled the trim out and left this a no-op.
#include <cstdlib>

// Under the address sanitizer its own allocator holds the heap and keeps
// freed blocks in quarantine: the C library's trim has nothing to give.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#define LV_CAN_TRIM 1
#include <malloc.h>
#endif

namespace engine {

bool release_free_heap() {
#if defined(LV_CAN_TRIM)
    malloc_trim(0);
    return true;
#else
    return false;
#endif
}

bool keep_heap_compact() {
#if defined(LV_CAN_TRIM)
    constexpr int HEAPS = 2;
    constexpr int MAPPED_FROM_BYTES = 256 * 1024;
    return mallopt(M_ARENA_MAX, HEAPS) == 1 && mallopt(M_MMAP_THRESHOLD, MAPPED_FROM_BYTES) == 1;
#else
    return false;
#endif
}

}  // namespace engine
