/*
 * Works out which way each wire tile and device stub points and where its orange edge lies.
 * Directions are codes 0 to 3 for +x, +z, -x and -z of a surface frame, and an arm pairs such a
 * code with the code of its orange side. Arm a has side a+1 where a chain enters a tile and a+3
 * where it leaves, so the two ends of a link agree. rebuild finds neighbours, walks the chains and
 * picks sprites; device_stubs then reads those looks, which must come from the same tile list in
 * the same order.
 */
#include "machines/wire_net.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <glm/geometric.hpp>

#include "world/item_ids.h"
#include "planet/vox.h"

namespace {

// The % operator keeps the sign of a negative value, so the second step brings codes back to 0..3:
// -1 gives 3.
int mod4(int v) { return ((v % 4) + 4) % 4; }

bool finite(const glm::dvec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Position order: x, then y, then z, values within 0.001 counting as equal.
bool before(const glm::dvec3& a, const glm::dvec3& b) {
    for (int k = 0; k < 3; ++k) {
        // Rounding noise on one axis must not outrank a real difference on the next: x of 5.0004
        // against 5.0 is passed over and y decides.
        if (std::abs(a[k] - b[k]) <= 0.001) continue;
        return a[k] < b[k];
    }
    return false;
}

// Kinds whose mount has to pass can_link before they join a wire tile; the other devices join by
// distance and direction alone.
bool mounted_kind(int kind) { return kind == ItemIds::ELECTRIC_LAMP || kind == ItemIds::POWER_SWITCH; }

// Tiles bucketed by cells of the neighbour distance, so a rebuild looks only
// at the tiles beside each one.
struct TileGrid {
    std::unordered_map<int64_t, std::vector<int>> cells;
    // Different cells can hash to one key, so a bucket may hold distant tiles as well, and near
    // may report a tile twice. Callers must check the distance themselves and tolerate repeats.
    static int64_t key(int64_t a, int64_t b, int64_t c) { return (a * 73856093) ^ (b * 19349663) ^ (c * 83492791); }
    static int64_t q(double v) { return int64_t(std::floor(v / WireNet::NEIGHBOR_DIST)); }
    explicit TileGrid(const std::vector<WireTile>& t) {
        for (int i = 0; i < int(t.size()); ++i)
            cells[key(q(t[size_t(i)].position.x), q(t[size_t(i)].position.y), q(t[size_t(i)].position.z))].push_back(i);
    }
    // Cells are as wide as the neighbour distance, so the 27 cells around p cover everything
    // within that range.
    template <class F>
    void near(const glm::dvec3& p, F&& f) const {
        const int64_t x = q(p.x), y = q(p.y), z = q(p.z);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy)
                for (int64_t dz = -1; dz <= 1; ++dz) {
                    auto it = cells.find(key(x + dx, y + dy, z + dz));
                    if (it == cells.end()) continue;
                    for (int j : it->second) f(j);
                }
    }
};

}  // namespace

// Copper wire is not in the list; WireQueue::step tests for it separately.
bool WireNet::is_device(int kind) {
    switch (kind) {
        case ItemIds::SOLAR_PANEL:
        case ItemIds::WIND_TURBINE:
        case ItemIds::BATTERY:
        case ItemIds::CONTROLLER:
        case ItemIds::STOVE:
        case ItemIds::CONDUIT:
        case ItemIds::JUNCTION:
        case ItemIds::SOCKET:
        case Vox::CUTTER:
        case ItemIds::ELECTRIC_LAMP:
        case ItemIds::RECYCLER:
        case ItemIds::POWER_SWITCH:
            return true;
        default:
            return false;
    }
}

glm::dvec3 WireNet::mount_or_up(const glm::dvec3& position, const glm::dvec3& mount) {
    // The finite test also stops an infinite mount, which would pass the length test and normalize
    // to NaN.
    if (finite(mount) && glm::length(mount) >= 0.1) return glm::normalize(mount);
    const double len = glm::length(position);
    return len > 0.0 ? position / len : glm::dvec3(0.0, 1.0, 0.0);
}

WireFrame WireNet::frame(const glm::dvec3& position, const glm::dvec3& mount) {
    const double len = glm::length(position);
    const glm::dvec3 up = len > 0.0 ? position / len : glm::dvec3(0.0, 1.0, 0.0);
    WireFrame f;
    f.n = mount_or_up(position, mount);
    // Floors and ceilings take x from up, not from n, so both share the same x while z is reversed
    // between them. The reference axis changes near the y axis, where the cross product would
    // shrink towards zero.
    if (std::abs(glm::dot(f.n, up)) > 0.9) {
        const glm::dvec3 ref = std::abs(glm::dot(up, glm::dvec3(0.0, 1.0, 0.0))) > 0.95 ? glm::dvec3(1.0, 0.0, 0.0)
                                                                                        : glm::dvec3(0.0, 1.0, 0.0);
        f.x = glm::normalize(glm::cross(ref, up));
    } else {
        // On an upright wall x runs level along it and z comes out as -up, so code 1 points down
        // and code 3 up.
        f.x = glm::normalize(glm::cross(up, f.n));
    }
    f.z = glm::cross(f.x, f.n);
    return f;
}

glm::dvec3 WireNet::dir_vec(int code, const WireFrame& f) {
    switch (mod4(code)) {
        case 0: return f.x;
        case 1: return f.z;
        case 2: return -f.x;
        default: return -f.z;
    }
}

int WireNet::dir_code(const glm::dvec3& offset, const WireFrame& f) {
    // Dropping the part along n lets a tile round a floor and wall edge still get a direction. An
    // offset lying almost wholly along n has none and gives -1.
    const glm::dvec3 p = offset - f.n * glm::dot(offset, f.n);
    const double len2 = glm::dot(p, p);
    if (len2 < 0.0001) return -1;
    const glm::dvec3 d = p / std::sqrt(len2);
    // An exact diagonal scores 0.707 against two codes, and the lower one wins.
    for (int c = 0; c < 4; ++c)
        if (glm::dot(d, dir_vec(c, f)) > 0.7) return c;
    return -1;
}

bool WireNet::can_link(const glm::dvec3& pa, const glm::dvec3& ma, const glm::dvec3& pb, const glm::dvec3& mb) {
    const double c = glm::dot(mount_or_up(pa, ma), mount_or_up(pb, mb));
    // Floor against floor gives 1 and floor against wall 0, which both link; floor against ceiling
    // gives -1 and fails both tests.
    return c > 0.9 || std::abs(c) < 0.3;
}

const std::map<int, int>& WireNet::sprite_arms(WireSprite s) {
    // Each sprite has one entering arm (side = arm + 1) and one leaving arm (side = arm + 3), and
    // turning keeps those differences. Whatever pair of arms a walk produces, some sprite and turn
    // therefore fits it exactly.
    static const std::map<int, int> STRAIGHT{{2, 3}, {0, 3}};
    static const std::map<int, int> CORNER_A{{2, 1}, {3, 0}};
    static const std::map<int, int> CORNER_B{{2, 3}, {3, 2}};
    return s == WireSprite::STRAIGHT ? STRAIGHT : s == WireSprite::CORNER_A ? CORNER_A : CORNER_B;
}

// Tries the three sprites in four turns each; k turns move arm a0 to a0 - k, and its side
// likewise. For wanted {0:1, 2:1} the straight sprite at k = 2 matches both arms and scores 6.
// Ties keep the earlier candidate, so a single arm gets the straight sprite and an empty map gets
// it unturned.
WirePick WireNet::pick_sprite(const std::map<int, int>& wanted) {
    WirePick best;
    for (WireSprite s : {WireSprite::STRAIGHT, WireSprite::CORNER_A, WireSprite::CORNER_B}) {
        const std::map<int, int>& arms = sprite_arms(s);
        for (int k = 0; k < 4; ++k) {
            int score = 0;
            for (const auto& [a0, s0] : arms) {
                auto w = wanted.find(mod4(a0 - k));
                if (w == wanted.end())
                    score -= 1;
                else
                    score += w->second == mod4(s0 - k) ? 3 : -3;
            }
            for (const auto& [c, side] : wanted)
                if (!arms.count(mod4(c + k))) score -= 2;
            if (score > best.score) best = {s, k, score};
        }
    }
    return best;
}

std::vector<WireLook> WireNet::rebuild(const std::vector<WireTile>& tiles, const std::vector<WireDevice>& devices) {
    const int n = int(tiles.size());
    std::vector<WireFrame> frames;
    frames.reserve(size_t(n));
    for (const WireTile& t : tiles) frames.push_back(frame(t.position, t.mount));
    std::vector<std::array<int, 4>> nb(size_t(n), {-1, -1, -1, -1});
    std::vector<std::array<bool, 4>> dev(size_t(n), {false, false, false, false});
    const TileGrid grid(tiles);
    for (int i = 0; i < n; ++i) {
        const WireTile& a = tiles[size_t(i)];
        // In tile order, so a later tile in a direction replaces an earlier one.
        std::vector<int> near;
        grid.near(a.position, [&](int j) { near.push_back(j); });
        // The grid reports tiles cell by cell, so the sort is what restores list order.
        std::sort(near.begin(), near.end());
        for (int j : near) {
            if (j == i) continue;
            const WireTile& b = tiles[size_t(j)];
            if (glm::length(b.position - a.position) > NEIGHBOR_DIST) continue;
            if (!can_link(a.position, a.mount, b.position, b.mount)) continue;
            const int d = dir_code(b.position - a.position, frames[size_t(i)]);
            if (d >= 0) nb[size_t(i)][size_t(d)] = j;
        }
        for (int d = 0; d < 4; ++d) {
            // A device is considered only where no tile was found, so a direction never holds
            // both.
            if (nb[size_t(i)][size_t(d)] >= 0) continue;
            const glm::dvec3 dv = dir_vec(d, frames[size_t(i)]);
            for (const WireDevice& g : devices) {
                const glm::dvec3 off = g.anchor - a.position;
                const double len = glm::length(off);
                // Anchors nearer than 0.3 count as lying on the tile itself, too close to give it
                // an arm.
                if (len < 0.3 || len > NEIGHBOR_DIST || glm::dot(off / len, dv) <= 0.7) continue;
                if (mounted_kind(g.kind) && !can_link(a.position, a.mount, g.position, g.mount)) continue;
                dev[size_t(i)][size_t(d)] = true;
                break;
            }
        }
    }
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[size_t(i)] = i;
    // Walks start in position order rather than list order, with list order kept for equal
    // positions.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return before(tiles[size_t(a)].position, tiles[size_t(b)].position); });
    std::vector<char> walked(static_cast<size_t>(n), 0);
    std::vector<WireLook> looks(static_cast<size_t>(n));
    // Follows one chain, giving each tile at most an entering and a leaving arm. Leaving by code 0
    // puts orange on side 3; the next tile in the same plane is entered by its arm 2, whose side
    // is also 3. At a branch only the lowest free code is followed.
    auto walk = [&](int start) {
        int prev = -1, cur = start;
        while (cur >= 0 && !walked[size_t(cur)]) {
            walked[size_t(cur)] = 1;
            const auto& nbs = nb[size_t(cur)];
            int in = -1, out = -1;
            // If another tile has taken the slot towards prev, no entering arm is found here and a
            // device may fill it.
            if (prev >= 0)
                for (int c = 0; c < 4; ++c)
                    if (nbs[size_t(c)] == prev) {
                        in = c;
                        break;
                    }
            for (int c = 0; c < 4; ++c)
                if (c != in && nbs[size_t(c)] >= 0 && !walked[size_t(nbs[size_t(c)])]) {
                    out = c;
                    break;
                }
            bool out_device = false;
            // Devices fill whichever role the tiles left open, entering first. A lone tile between
            // devices at codes 0 and 2 gets {0:1, 2:1}, a straight run.
            for (int c = 0; c < 4; ++c) {
                if (!dev[size_t(cur)][size_t(c)]) continue;
                if (in < 0) {
                    in = c;
                } else if (out < 0 && c != in) {
                    out = c;
                    out_device = true;
                }
            }
            if (in >= 0) looks[size_t(cur)].arms[in] = mod4(in + 1);
            if (out >= 0) looks[size_t(cur)].arms[out] = mod4(out + 3);
            // Without a leaving arm there is no slot to index, and a device's slot holds no tile
            // to go on to.
            if (out < 0 || out_device) break;
            prev = cur;
            cur = nbs[size_t(out)];
        }
    };
    // Chain ends go first, so a run is walked from end to end; starting in the middle would follow
    // just one half. The second pass takes what is left, such as closed rings.
    for (int i : order) {
        if (walked[size_t(i)]) continue;
        int count = 0;
        for (int v : nb[size_t(i)]) count += v >= 0;
        if (count <= 1) walk(i);
    }
    for (int i : order)
        if (!walked[size_t(i)]) walk(i);
    for (WireLook& l : looks) l.pick = pick_sprite(l.arms);
    return looks;
}

// For each direction a wire tile is preferred, and other devices are tried only without one. Stubs
// towards conduits get their sides last, once the others are known.
std::array<WireStub, 4> WireNet::device_stubs(int self, const std::vector<WireDevice>& devices,
                                              const std::vector<WireTile>& tiles, const std::vector<WireLook>& looks) {
    std::array<WireStub, 4> stubs{};
    const WireDevice& me = devices[size_t(self)];
    if (me.kind == ItemIds::CONDUIT) return stubs;
    if (me.kind == ItemIds::POWER_SWITCH && me.on_wire) return stubs;
    const WireFrame f = frame(me.position, me.mount);
    const glm::dvec3 up = glm::normalize(me.position);
    // Here a is the switch. The pair joins when one is roughly above the other, within about 37
    // degrees of a's up, or when both share a wall facing; side by side on a floor they do not.
    auto switch_pair_ok = [&](const WireDevice& a, const WireDevice& b, const glm::dvec3& off) {
        const double len = glm::length(off);
        if (len > 0.01 && std::abs(glm::dot(off / len, glm::normalize(a.position))) > 0.8) return true;
        if (glm::length(a.mount) < 0.1 || glm::length(b.mount) < 0.1) return false;
        const glm::dvec3 ma = glm::normalize(a.mount), mb = glm::normalize(b.mount);
        return glm::dot(ma, mb) > 0.9 && std::abs(glm::dot(ma, glm::normalize(a.position))) < 0.9;
    };
    for (int d = 0; d < 4; ++d) {
        const glm::dvec3 dv = dir_vec(d, f);
        WireStub& s = stubs[size_t(d)];
        for (size_t t = 0; t < tiles.size(); ++t) {
            const glm::dvec3 off = tiles[t].position - me.anchor;
            const double len = glm::length(off);
            if (len < 0.3 || len > NEIGHBOR_DIST || glm::dot(off / len, dv) <= 0.7) continue;
            if (mounted_kind(me.kind) && !can_link(me.position, me.mount, tiles[t].position, tiles[t].mount)) continue;
            const int back = mod4(d + 2);
            // The tile's arm facing back is d + 2, and the stub copies its orange side. A tile
            // without that arm gets the entering side: for d = 0, back is 2 and the side 3.
            s.side = mod4(back + 1);
            if (t < looks.size())
                if (auto a = looks[t].arms.find(back); a != looks[t].arms.end()) s.side = a->second;
            break;
        }
        if (s.side >= 0) continue;
        for (int o = 0; o < int(devices.size()); ++o) {
            if (o == self) continue;
            const WireDevice& g = devices[size_t(o)];
            if (me.kind == ItemIds::ELECTRIC_LAMP && g.kind == ItemIds::ELECTRIC_LAMP) continue;
            const glm::dvec3 off = g.anchor - me.anchor;
            const double len = glm::length(off);
            if (len > PANEL_LINK_DIST || len < 1e-9) continue;
            if ((me.kind == ItemIds::POWER_SWITCH || g.kind == ItemIds::POWER_SWITCH) &&
                !(me.kind == ItemIds::POWER_SWITCH ? switch_pair_ok(me, g, off) : switch_pair_ok(g, me, -off)))
                continue;
            if (glm::dot(off / len, dv) <= 0.8) continue;
            // Position order gives the two ends opposite roles, so they agree without consulting
            // each other: the earlier device at d = 0 takes side 3, and the later one, looking
            // back along 2, also takes 3.
            s.side = before(me.position, g.position) ? mod4(d + 3) : mod4(d + 1);
            s.free = g.kind == ItemIds::CONDUIT;
            break;
        }
    }
    int fixed = -1;
    for (int d = 0; d < 4; ++d)
        if (stubs[size_t(d)].side >= 0 && !stubs[size_t(d)].free) {
            fixed = d;
            break;
        }
    bool first_free = true;
    for (int d = 0; d < 4; ++d) {
        WireStub& s = stubs[size_t(d)];
        if (s.side < 0 || !s.free) continue;
        bool out_role;
        // Free stubs take the role opposite to the first fixed stub, so the orange runs on through
        // the device: fixed {0:1} makes a free stub at 2 leave with side 1. With no fixed stub the
        // first free one enters and the rest leave.
        if (fixed >= 0)
            out_role = stubs[size_t(fixed)].side == mod4(fixed + 1);
        else
            out_role = !first_free;
        first_free = false;
        s.side = out_role ? mod4(d + 3) : mod4(d + 1);
    }
    for (int d = 0; d < 4; ++d) {
        WireStub& s = stubs[size_t(d)];
        s.shown = s.side >= 0;
        s.rotation = mod4(4 - d);
        // An unmirrored stub turned to d has orange on d + 3, so entering stubs are the mirrored
        // ones.
        s.mirrored = s.shown && s.side != mod4(3 - s.rotation);
    }
    if (me.kind == ItemIds::CONTROLLER) {
        std::vector<int> on;
        for (int d = 0; d < 4; ++d)
            if (stubs[size_t(d)].shown) on.push_back(d);
        // An odd difference means a right angle: codes 0 and 3 merge, while 0 and 2 stay separate
        // stubs. The first stub carries the corner for both, so the second is hidden.
        if (on.size() == 2 && mod4(on[1] - on[0]) % 2 == 1) {
            std::map<int, int> want{{on[0], stubs[size_t(on[0])].side}, {on[1], stubs[size_t(on[1])].side}};
            stubs[size_t(on[0])].corner = true;
            stubs[size_t(on[0])].corner_pick = pick_sprite(want);
            stubs[size_t(on[1])].shown = false;
        }
    }
    (void)up;
    return stubs;
}
