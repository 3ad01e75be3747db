#include "engine/core/free_heap.h"

// Any C library header defines __GLIBC__; testing it before one is included
// compiled the trim out and left this a no-op.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

bool release_free_heap() {
#if defined(__GLIBC__)
    malloc_trim(0);
    return true;
#else
    return false;
#endif
}

}  // namespace engine
