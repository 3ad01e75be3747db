/*
 * Keeps the list of burning trees from ignition to the last ember. ignite picks a trunk through
 * find_trunk and gives it a serial, step counts its time down, and the same counter running below
 * zero times the embers. Block edits happen once, when a fire burns out, and step hands the caller
 * what it needs to report them and to drop the visuals.
 */
#include "sky/tree_fires.h"

#include <algorithm>
#include <cstdlib>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "sky/storm.h"

std::optional<TreeFire> TreeFires::find_trunk(int f, int i, int j, int y, const SkyBlocks& blocks) {
    int best_sum = 1 << 30;
    std::optional<TreeFire> best;
    for (int dj = -3; dj <= 3; ++dj) {
        for (int di = -3; di <= 3; ++di) {
            const int sum = std::abs(di) + std::abs(dj);
            // A column has to be strictly nearer in di + dj steps to replace the best, so on a tie
            // the first one scanned stays.
            if (sum >= best_sum) continue;
            const int ci = i + di, cj = j + dj;
            for (int k = 0; k < 14; ++k) {
                // Searches down from the struck cell, so top is the highest log at or below y: a
                // strike on leaves at 20 over logs 12 to 18 gives top 18 and, further down, base
                // 12.
                const int ly = y - k;
                if (ly < 2) break;
                if (blocks.block(f, ci, cj, ly) != Vox::LOG) continue;
                // Wrapped to the face that really holds the column, so ignite can compare fires by
                // plain f, i, j equality.
                const ColumnRef col = Geom::wrap_column(f, ci, cj);
                TreeFire fire;
                fire.f = col.face;
                fire.i = col.i;
                fire.j = col.j;
                fire.top = ly;
                best = fire;
                best_sum = sum;
                break;
            }
        }
    }
    if (!best) return std::nullopt;
    int base = best->top;
    while (base > 1 && blocks.block(best->f, best->i, best->j, base - 1) == Vox::LOG) --base;
    best->base = base;
    best->pos = Geom::block_center(best->f, best->i, best->j, best->top + 1);
    return best;
}

const TreeFire* TreeFires::ignite(int f, int i, int j, int y, int64_t id, bool mine, const SkyBlocks& blocks) {
    std::optional<TreeFire> fire = find_trunk(f, i, j, y, blocks);
    if (!fire) return nullptr;
    // A fire that is done but still glowing does not block a new one on the same column.
    for (const TreeFire& other : _fires)
        if (!other.done && other.f == fire->f && other.i == fire->i && other.j == fire->j) return nullptr;
    fire->serial = _next_serial++;
    fire->t = BURN_TIME;
    fire->id = id;
    fire->mine = mine;
    _fires.push_back(*fire);
    // Points into the vector, so it holds only until the next ignite or step.
    return &_fires.back();
}

bool TreeFires::burning_near(const glm::dvec3& pos, double radius) const {
    for (const TreeFire& fire : _fires) {
        if (fire.done) continue;
        const glm::dvec3 up = glm::normalize(fire.pos);
        const glm::dvec3 rel = pos - fire.pos;
        const double along = glm::dot(rel, up);
        const double side = glm::length(rel - up * along);
        // An upright cylinder around the trunk: with base 12 and top 18 it reaches from 8 below
        // the crown point to 3 above it.
        if (side < radius && along > -double(fire.top - fire.base) - 2.0 && along < 3.0) return true;
    }
    return false;
}

TreeFireStep TreeFires::step(double delta, SkyBlocks& blocks, bool online_client) {
    TreeFireStep out;
    // Backwards, so erasing a fire does not shift the ones still to visit.
    for (size_t k = _fires.size(); k-- > 0;) {
        TreeFire& fire = _fires[k];
        fire.t -= delta;
        if (!fire.done && fire.t <= 0.0) {
            fire.done = true;
            std::vector<SkyCell> cells;
            // Reads the blocks again, since logs may have gone during the burn.
            for (int y = fire.base; y <= fire.top; ++y)
                if (blocks.block(fire.f, fire.i, fire.j, y) == Vox::LOG) cells.push_back({fire.f, fire.i, fire.j, y});
            const SkyCell trunk{fire.f, fire.i, fire.j, fire.base};
            const std::vector<SkyCell> leaves = blocks.orphan_leaves(trunk, cells);
            cells.insert(cells.end(), leaves.begin(), leaves.end());
            TreeFireStep::Burnt burnt{fire, {}};
            if (fire.mine) {
                burnt.report = storm::clear_cells(cells, blocks);
            } else if (!online_client) {
                storm::clear_cells(cells, blocks);
            }
            out.burnt.push_back(std::move(burnt));
        }
        if (fire.t <= -EMBERS) {
            out.removed.push_back(fire.serial);
            _fires.erase(_fires.begin() + std::ptrdiff_t(k));
        }
    }
    return out;
}
