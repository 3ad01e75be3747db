#pragma once
// Hands memory the allocator holds free back to the system. Freed blocks
// stay with the allocator for reuse, and a walk that loads and frees chunks
// on worker threads leaves free holes all through the heap that no later
// block fits: resident memory creeps although what is in use stays flat.
// Takes a few milliseconds on a large heap, so it belongs on a worker.
// False where the allocator offers no way to do it.
namespace engine {

bool release_free_heap();

// For a process that runs long with many threads (the client): at most two
// heaps, where the C library makes one per thread that allocates and each
// keeps its own free holes; and blocks of 256 KiB and more (a joined chunk
// surface, a decoded image) mapped on their own, so freeing one hands its
// pages back at once instead of raising the bar for the next. Call it before
// any thread starts. False where the allocator has no such knobs.
bool keep_heap_compact();

}  // namespace engine
