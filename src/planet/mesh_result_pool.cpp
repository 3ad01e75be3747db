/*
 * Recycles mesh results so their arrays need not be allocated anew. take hands out the tightest
 * kept result that fits, and the shared pointer's deleter brings it back through _give_back when
 * its last holder lets go. A mutex guards the kept list.
 */
#include "planet/mesh_result_pool.h"

MeshResultPool::MeshResultPool() : _kept(std::make_shared<Kept>()) {}

std::shared_ptr<MeshResult> MeshResultPool::take(const MeshCounts& counts) {
    std::unique_ptr<MeshResult> result;
    {
        const std::lock_guard<std::mutex> lock(_kept->mutex);
        const size_t need = MeshResult::bytes_for(counts);
        // Results above one and a half times the need plus SPARE_BYTES are passed over, so a small
        // mesh does not tie up a huge buffer.
        const size_t limit = need + need / 2 + SPARE_BYTES;
        size_t best = _kept->results.size(), best_bytes = 0;
        for (size_t k = 0; k < _kept->results.size(); ++k) {
            const MeshResult& r = *_kept->results[k];
            const size_t b = r.capacity_bytes();
            if (b > limit || !r.has_room_for(counts)) continue;
            if (best == _kept->results.size() || b < best_bytes) {
                best = k;
                best_bytes = b;
            }
        }
        if (best < _kept->results.size()) {
            result = std::move(_kept->results[best]);
            _kept->results.erase(_kept->results.begin() + std::ptrdiff_t(best));
        }
    }
    // A new result has no room reserved yet.
    if (!result) result = std::make_unique<MeshResult>();
    result->clear();
    // Held weakly, so a result may outlive the pool; it is then simply deleted.
    std::weak_ptr<Kept> home = _kept;
    return std::shared_ptr<MeshResult>(result.release(), [home](MeshResult* r) { _give_back(home, r); });
}

size_t MeshResultPool::kept() const {
    const std::lock_guard<std::mutex> lock(_kept->mutex);
    return _kept->results.size();
}

void MeshResultPool::_give_back(const std::weak_ptr<Kept>& home, MeshResult* result) {
    std::unique_ptr<MeshResult> back(result);
    // Declared before the lock, so it is destroyed after the lock is released.
    std::unique_ptr<MeshResult> evicted;
    if (const std::shared_ptr<Kept> kept = home.lock()) {
        const std::lock_guard<std::mutex> lock(kept->mutex);
        if (kept->results.size() >= KEEP) {
            evicted = std::move(kept->results.front());
            kept->results.erase(kept->results.begin());
        }
        kept->results.push_back(std::move(back));
    }
    // Whatever is not kept is freed here, outside the lock.
}
