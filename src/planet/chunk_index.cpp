/*
 * Fills and empties the slot table, keeping _count equal to the number of occupied slots,
 * including entries whose owner has gone but which nobody dropped.
 */
#include "planet/chunk_index.h"

ChunkIndex::ChunkIndex() : _slots(size_t(SLOTS)) {}

bool ChunkIndex::put(const ChunkKey& key, uint8_t* data, int* max_y, engine::AliveToken owner) {
    const int s = slot_of(key);
    if (s < 0 || !data || !max_y) return false;
    auto& slot = _slots[size_t(s)];
    // Putting a key again reuses its entry, so the count stays right.
    if (!slot) {
        slot = std::make_unique<ChunkCells>();
        ++_count;
    }
    slot->data = data;
    slot->max_y = max_y;
    // Must be read before owner is moved from.
    slot->guarded = !owner.expired();
    slot->owner = std::move(owner);
    return true;
}

void ChunkIndex::drop(const ChunkKey& key) {
    const int s = slot_of(key);
    if (s < 0 || !_slots[size_t(s)]) return;
    _slots[size_t(s)].reset();
    --_count;
}

void ChunkIndex::clear() {
    if (_count == 0) return;
    for (auto& slot : _slots) slot.reset();
    _count = 0;
}
