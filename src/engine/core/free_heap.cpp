#include "engine/core/free_heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void release_free_heap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
