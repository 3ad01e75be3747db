/*
 * Finds trunks and surface sand by reading block columns around a base cell, a slice of rows per
 * call, and appends the hits to the caller's list. Nothing is remembered between calls, so the
 * caller advances the row itself, from -r up to r for a whole disc. Trunks gathered this way go to
 * pick_tree, which pairs one with a cell to strike it from, while sand_stand gives the point for
 * the next sand search.
 */
#include "bot/bot_scan.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "planet/geom.h"
#include "planet/vox.h"

namespace {

// Offsets from the trunk base's layer, nearest first. The first that works in a column ends the
// look there, so a stand level with the base wins over one above or below it.
constexpr int STAND_LAYERS[] = {0, -1, 1, -2, 2};

glm::dvec3 centre(const GridCell& c) { return Geom::block_center(c.face, c.i, c.j, c.y); }

}  // namespace

bool BotScan::is_tree(const BlockReader& read, const GridCell& b) {
    for (int k = 0; k <= 11; ++k) {
        const int id = read(b.face, b.i, b.j, b.y + k);
        if (id == Vox::LOG) continue;
        if (id == Vox::LEAVES) return true;
        // Two logs with air above stop at k = 2 and are no tree; three bare logs reach k = 3 and
        // pass.
        return id == Vox::AIR && k >= 3;
    }
    return true;
}

void BotScan::tree_rows(const BlockReader& read, const GridCell& base, int r, int row, int n,
                        const std::function<bool(const GridCell&)>& keep, std::vector<GridCell>& out) {
    for (int di = row; di < row + n && di <= r; ++di)
        for (int dj = -r; dj <= r; ++dj) {
            if (di * di + dj * dj > r * r) continue;
            const int i = base.i + di, j = base.j + dj;
            if (i < 1 || j < 1 || i >= Geom::COLS - 1 || j >= Geom::COLS - 1) continue;
            for (int y = base.y - TREE_DOWN; y <= base.y + TREE_UP; ++y) {
                if (read(base.face, i, j, y) != Vox::LOG) continue;
                const int below = read(base.face, i, j, y - 1);
                const GridCell trunk{base.face, i, j, y};
                // Only the lowest log read in a column is judged. With base.y = 50 reading starts
                // at 40, so a trunk rooted at 38 shows a log resting on a log and its column is
                // dropped.
                if (Vox::is_solid(BlockId(below)) && below != Vox::LOG && below != Vox::LEAVES && keep(trunk))
                    out.push_back(trunk);
                break;
            }
        }
}

std::optional<BotScan::Pick> BotScan::pick_tree(const BlockReader& read, std::vector<GridCell> trunks,
                                                const glm::dvec3& me, double eye_h, double reach,
                                                const std::function<bool(const GridCell&)>& free_stand,
                                                std::vector<GridCell>* tried) {
    std::stable_sort(trunks.begin(), trunks.end(), [&me](const GridCell& a, const GridCell& b) {
        return glm::distance(centre(a), me) < glm::distance(centre(b), me);
    });
    for (size_t k = 0; k < trunks.size() && k < size_t(PICK_MAX); ++k) {
        const GridCell t = trunks[k];
        // Noted before the test, so the trunk that gets picked is in the list too, as its last
        // entry.
        if (tried) tried->push_back(t);
        GridCell best{-1, -1, -1, -1};
        double best_d = 1e18;
        for (int di = -2; di <= 2; ++di)
            for (int dj = -2; dj <= 2; ++dj) {
                if (di == 0 && dj == 0) continue;
                for (int dy : STAND_LAYERS) {
                    const GridCell s{t.face, t.i + di, t.j + dj, t.y + dy};
                    if (!free_stand(s)) continue;
                    const glm::dvec3 fp = BotHouse::floor_point(s);
                    if (BotHouse::aim_hit(read, fp + glm::normalize(fp) * eye_h, t, reach)) {
                        const double d = glm::distance(fp, me);
                        if (d < best_d) {
                            best_d = d;
                            best = s;
                        }
                        break;
                    }
                }
            }
        if (best.face >= 0) return Pick{t, best};
    }
    return std::nullopt;
}

void BotScan::sand_rows(const BlockReader& read, const GridCell& base, int row, int n, std::vector<GridCell>& out) {
    for (int di = row; di < row + n && di <= SAND_R; ++di)
        for (int dj = -SAND_R; dj <= SAND_R; ++dj) {
            if (di * di + dj * dj > SAND_R * SAND_R) continue;
            const int i = base.i + di, j = base.j + dj;
            for (int y = base.y + 8; y >= base.y - 9; --y) {
                const int id = read(base.face, i, j, y);
                if (id == Vox::AIR) continue;
                if (id == Vox::SAND) out.push_back({base.face, i, j, y});
                break;
            }
        }
}

glm::dvec3 BotScan::sand_stand(const glm::dvec3& centre, int k) {
    // The 36 stands repeat, k = 37 being k = 1 again. For k = 8, n starts at 7, the inner ring
    // takes off 6, and ring 1 is left with n = 1: 45 degrees round, 100 out.
    int n = std::max(k - 1, 0) % (3 * SAND_RINGS * (SAND_RINGS + 1));
    int ring = 0;
    while (n >= 6 * (ring + 1)) n -= 6 * ++ring;
    const glm::dvec3 up = glm::normalize(centre);
    // Near the y axis a cross product with y would shrink towards zero and could not be
    // normalized, so x is used there.
    const glm::dvec3 side = glm::normalize(glm::cross(up, std::abs(up.y) >= 0.9 ? glm::dvec3(1.0, 0.0, 0.0)
                                                                               : glm::dvec3(0.0, 1.0, 0.0)));
    const glm::dvec3 ahead = glm::cross(up, side);
    // Each ring starts half a step on from the one inside it.
    const double a = 2.0 * M_PI * (n + 0.5 * ring) / (6.0 * (ring + 1));
    // The offset is flat, square to up at the centre, so the point lies above the centre's own
    // radius and is no ground height.
    return centre + (side * std::cos(a) + ahead * std::sin(a)) * (SAND_RING * (ring + 1));
}
