#pragma once
// Hands memory the allocator holds free back to the system. Freed blocks
// stay with the allocator for reuse, and a walk that loads and frees chunks
// on worker threads leaves free holes all through the heap that no later
// block fits: resident memory creeps although what is in use stays flat.
// Takes a few milliseconds on a large heap, so it belongs on a worker.
// False where the allocator offers no way to do it.
namespace engine {

bool release_free_heap();

}  // namespace engine
