#include "net/crash_loot.h"

#include <algorithm>

namespace CrashLoot {

namespace {
// A cargo row above this many items lies in two or three piles.
constexpr int PILE_ONE_MAX = 6;
}  // namespace

std::vector<int> piles(int count, engine::Rng& rng) {
    if (count <= 0) return {};
    const int heaps = count <= PILE_ONE_MAX ? 1 : int(rng.randi_range(2, 3));
    std::vector<int> out;
    int left = count;
    for (int k = 0; k < heaps && left > 0; ++k) {
        const int take = k == heaps - 1 ? left : std::max(1, left / (heaps - k));
        out.push_back(take);
        left -= take;
    }
    return out;
}

}  // namespace CrashLoot
