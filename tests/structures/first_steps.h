#pragma once
// Steps of a newcomer's first minutes on the real hero: finding things in
// the world, crafting by recipe, selecting from the belt, digging what the
// view aims at and finding a trunk a hero can reach on foot.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "items/recipe_table.h"
#include "player/hero_scene.h"

namespace first_steps {

template <typename T>
inline T* child_of(World& w) {
    for (engine::Node* n : w.children())
        if (auto* t = dynamic_cast<T*>(n); t && !t->is_queued_for_deletion()) return t;
    return nullptr;
}

inline int recipe_of(ItemId out, Station station) {
    const auto rows = RecipeTable::recipes();
    for (size_t k = 0; k < rows.size(); ++k)
        if (rows[k].out == out && rows[k].station == station) return int(k);
    return -1;
}

inline void select_item(Player& p, int item) {
    const auto& belt = p.inv.hotbar;
    const auto it = std::find(belt.begin(), belt.end(), item);
    ASSERT_NE(it, belt.end()) << item;
    p.inv.select(int(it - belt.begin()));
}

// The top non-air layer of a column from y0 down, or -1.
inline int top_of(World& w, int face, int i, int j, int y0) {
    for (int y = y0; y > 2; --y)
        if (w.get_block_ijy(face, i, j, y) != Vox::AIR) return y;
    return -1;
}

// Holds the left button until the aimed cell is gone (or time runs out).
inline bool dig_aimed(HeroScene& s, int max_frames) {
    if (!s.player->look().target()) return false;
    const BlockCell c = s.player->look().target()->block;
    s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, true));
    for (int k = 0; k < max_frames && s.world->get_block_ijy(c.face, c.i, c.j, c.y) != Vox::AIR; ++k) s.frame();
    s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, false));
    s.frame();
    return s.world->get_block_ijy(c.face, c.i, c.j, c.y) == Vox::AIR;
}

struct TrunkSpot {
    BlockCell stand;  // the column to stand on (y = its top layer)
    BlockCell log;    // the trunk cell at eye level
    glm::dvec3 along;
};

// A trunk near the spawn that a hero can reach on foot: a column two steps
// away along a grid axis on the trunk's own ground level, with air between.
inline std::optional<TrunkSpot> find_trunk(World& w, const BlockCell& at, int reach,
                                   const std::function<bool(int i, int j)>& allowed = {}) {
    for (int r = 2; r <= reach; ++r)
        for (int di = -r; di <= r; ++di)
            for (int dj = -r; dj <= r; ++dj) {
                if (std::max(std::abs(di), std::abs(dj)) != r) continue;
                const int i = at.i + di, j = at.j + dj;
                if (allowed && !allowed(i, j)) continue;
                const int top = top_of(w, at.face, i, j, at.y + 20);
                if (top < 0) continue;
                int base = top;
                while (base > 2 && Vox::is_log(w.get_block_ijy(at.face, i, j, base - 1))) --base;
                if (!Vox::is_log(w.get_block_ijy(at.face, i, j, base)) || base == top) continue;
                const int ground = base - 1;
                for (const glm::ivec2 step : {glm::ivec2(-2, 0), glm::ivec2(2, 0), glm::ivec2(0, -2), glm::ivec2(0, 2)}) {
                    const int si = i + step.x, sj = j + step.y;
                    if (top_of(w, at.face, si, sj, ground + 6) != ground) continue;
                    const int mi = i + step.x / 2, mj = j + step.y / 2;
                    bool clear = true;
                    for (int y = ground + 1; y <= ground + 3; ++y)
                        clear = clear && w.get_block_ijy(at.face, mi, mj, y) == Vox::AIR &&
                                w.get_block_ijy(at.face, si, sj, y) == Vox::AIR;
                    if (!clear) continue;
                    const auto axes = Geom::grid_axes(at.face, si + 0.5, sj + 0.5);
                    const glm::dvec3 along = step.x != 0 ? axes[0] * double(-step.x / 2) : axes[1] * double(-step.y / 2);
                    return TrunkSpot{{at.face, si, sj, ground}, {at.face, i, j, ground + 2}, along};
                }
            }
    return std::nullopt;
}

}  // namespace first_steps
