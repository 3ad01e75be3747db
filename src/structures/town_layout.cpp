/*
 * Builds the town as data: a grid of blocks plus lists of props, decor and beds, with nothing
 * written to a world here. make() clears the grid and runs the builders in a fixed order over it;
 * a later builder overwrites earlier blocks, and the tree planters read the grid to find open
 * lawn. Layer 0 is the ground surface and heights count up from there, while the base layer is
 * stored beside the grid. Random choices come from generators with fixed seeds, so the same code
 * gives the same town on each call.
 */
#include "structures/town_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/int_math.h"
#include "engine/core/rng.h"
#include "engine/noise/noise.h"
#include "world/item_ids.h"
#include "planet/geom.h"

namespace {

using K = TownProp::Kind;
constexpr double PI = std::numbers::pi;

// Converts degrees to radians, so its result goes straight into sin, cos and the rot fields.
double deg(double d) { return d * PI / 180.0; }
// A point r columns from the origin at theta degrees from north toward east.
glm::dvec2 polar(double r, double theta) { return {r * std::sin(deg(theta)), r * std::cos(deg(theta))}; }

TownDecor solid(std::string m, double x, double z, double rot = 0.0) {
    TownDecor d;
    d.m = std::move(m);
    d.x = x;
    d.z = z;
    d.rot = rot;
    d.solid = true;
    return d;
}

// The fixed order of the builders; each writes blocks and lists what it
// furnishes, so the prop ids follow from this order.
class Builders {
public:
    explicit Builders(TownLayout& t) : _t(t) {}

    void run() {
        // The lawn has to come first: free_spot() accepts grass alone, and the paving that follows
        // is what keeps trees off it.
        _t.box(-50, 49, -50, 49, 0, 0, Vox::GRASS);
        hedge();
        roads();
        plaza();
        house();
        park();
        orchard();
        pad();
        workshop();
        solar_field();
        gazebo();
        street_lamps();
        groves();
    }

private:
    // For props that face a way: front is a step in x and z toward the open side. The overload
    // below is for the other kinds and leaves it at zero.
    void prop(int item, int x, int z, int a, glm::ivec2 front) { _t.props.push_back({item, {x, z, a}, K::FRONT, front}); }
    void prop(int item, int x, int z, int a, K kind) { _t.props.push_back({item, {x, z, a}, kind, {0, 0}}); }
    void decor(TownDecor d) { _t.decor.push_back(std::move(d)); }

    // Free for a tree: the 5 x 5 around it is lawn with nothing above it.
    bool free_spot(int x, int z) const {
        for (int dx = -2; dx <= 2; ++dx)
            for (int dz = -2; dz <= 2; ++dz) {
                const int px = x + dx, pz = z + dz;
                // Rejects anything touching the hedge and also keeps index() below within the
                // grid. A trunk can stand at most 46 from the middle, so a canopy of radius 2 ends
                // at 48, one short of the hedge.
                if (std::abs(px) >= 49 || std::abs(pz) >= 49) return false;
                if (_t.peek(px, pz, 0) != Vox::GRASS) return false;
                // Looks at layer 1 alone. With trunks of 4 or more the leaves begin at layer 2, so
                // a neighbour's canopy does not refuse a spot but its trunk does.
                if (_t.grid[TownLayout::index(px, pz, 1)] != 0) return false;
            }
        return true;
    }

    // Leaves fill two wide layers below the trunk's top and two narrow ones at and above it. A
    // trunk of 4 gives radius 2 on layers 2 and 3 and radius 1 on layers 4 and 5.
    void tree(int x, int z, int trunk, engine::Rng& g) {
        for (int a = 1; a <= trunk; ++a) _t.put(x, z, a, Vox::LOG);
        for (int dy = -2; dy <= 1; ++dy) {
            const int r = dy < 0 ? 2 : 1;
            for (int dx = -r; dx <= r; ++dx)
                for (int dz = -r; dz <= r; ++dz) {
                    // Leaves the trunk's own column alone up to its top; the last layer closes it
                    // with a leaf.
                    if (dx == 0 && dz == 0 && dy < 1) continue;
                    // Drops a little over half of the corners. The draw comes before the bounds
                    // and occupancy tests, so a tree uses 16 draws (4 corners on 4 layers)
                    // wherever it stands and clipping does not shift the trees after it.
                    if (std::abs(dx) == r && std::abs(dz) == r && g.randf() < 0.55) continue;
                    const int px = x + dx, pz = z + dz, a = trunk + dy;
                    if (px < -50 || px >= 50 || pz < -50 || pz >= 50 || a < 0 || a >= TownLayout::H) continue;
                    // Fills untouched cells alone, so leaves do not eat into walls, roofs or other
                    // trunks.
                    if (_t.grid[TownLayout::index(px, pz, a)] == 0) _t.put(px, pz, a, Vox::LEAVES);
                }
        }
    }

    void hedge() {
        for (int s = -50; s <= 49; ++s) {
            // Leaves an opening six columns wide in all four sides; the brick posts at -4 and 3
            // then replace the hedge ends and rise one layer higher.
            if (s >= -3 && s <= 2) continue;
            _t.put(-50, s, 1, Vox::LEAVES);
            _t.put(49, s, 1, Vox::LEAVES);
            _t.put(s, -50, 1, Vox::LEAVES);
            _t.put(s, 49, 1, Vox::LEAVES);
        }
        for (const int s : {-4, 3}) {
            _t.box(-50, -50, s, s, 1, 2, Vox::STONE_BRICK);
            _t.box(49, 49, s, s, 1, 2, Vox::STONE_BRICK);
            _t.box(s, s, -50, -50, 1, 2, Vox::STONE_BRICK);
            _t.box(s, s, 49, 49, 1, 2, Vox::STONE_BRICK);
        }
    }

    void roads() {
        // Columns -2 to 1 are four wide and centred on 0, because column x covers x to x + 1. The
        // kerbs lie just outside, at -3 and 2. Where the two roads cross, the second one's kerbs
        // cut over the first until plaza() paves the crossing.
        _t.box(-2, 1, -50, 19, 0, 0, Vox::COBBLE);
        _t.box(-3, -3, -50, 19, 0, 0, Vox::STONE_BRICK);
        _t.box(2, 2, -50, 19, 0, 0, Vox::STONE_BRICK);
        _t.box(-50, 20, -2, 1, 0, 0, Vox::COBBLE);
        _t.box(-50, 20, -3, -3, 0, 0, Vox::STONE_BRICK);
        _t.box(-50, 20, 2, 2, 0, 0, Vox::STONE_BRICK);
        _t.box(3, 18, -36, -35, 0, 0, Vox::COBBLE);
        _t.box(24, 25, 3, 15, 0, 0, Vox::COBBLE);
    }

    void plaza() {
        // The full disc goes down first and the narrower rings are laid into it; the other way
        // round it would cover them.
        _t.ring(0, 0, 0.0, 12.5, 0, Vox::STONE_BRICK);
        _t.ring(0, 0, 12.5, 13.6, 0, Vox::STONE);
        _t.ring(0, 0, 8.8, 9.9, 0, Vox::COBBLE);
        _t.ring(0, 0, 0.0, 4.6, 0, Vox::COBBLE);
        decor(solid("fountain", 0, 0));
        for (int k = 0; k < 8; ++k) {
            const double th = 22.5 + 45.0 * k;
            const glm::dvec2 p = polar(7.2, th);
            decor(solid("bench", p.x, p.y, -deg(th)));
        }
        for (const glm::dvec2 p : {glm::dvec2(-4, 11), glm::dvec2(4, 11), glm::dvec2(-4, -11), glm::dvec2(4, -11),
                                   glm::dvec2(-11, -4), glm::dvec2(-11, 4), glm::dvec2(11, -4), glm::dvec2(11, 4)})
            decor(solid("planter", p.x, p.y));
        decor(solid("flagpole", -8.5, 9.5));
        decor(solid("flagpole", 8.5, 9.5));
        TownDecor board = solid("board", 5.5, -14.5);
        board.text =
            "ПОСЁЛОК КОЛОНИСТОВ\n\nДом с кроватями - к северу.\nСтартовый набор - в сундуке\nу твоей кровати.\n"
            "Мастерская - к юго-востоку.\n\nЗдесь нельзя строить и ломать.";
        decor(board);
        decor(solid("gate", 0, -46.5));
    }

    void house() {
        // The outer walls stand on these bounds, 32 by 18 columns; hx and hz below count from the
        // corner (x0, z0).
        constexpr int x0 = -16, x1 = 15, z0 = 20, z1 = 37;
        _t.box(x0, x1, z0, z1, 0, 0, Vox::PLANKS);
        _t.box(x0, x1, z0, z1, 1, 6, Vox::AIR);
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) {
                const int hx = x - x0, hz = z - z0;
                const bool ew = hx == 0 || hx == 31, sn = hz == 0 || hz == 17;
                if (!ew && !sn) continue;
                // Full-height brick at the corners and at intervals along the walls. The columns
                // between are windows: hx = 7 on a long side gets a brick sill on layer 1, glass
                // on 2 and 3 and a metal lintel on 4.
                const bool pillar = (sn && (hx % 5 == 0 || hx == 31 || hx == 10 || hx == 21)) ||
                                    (ew && (hz == 0 || hz == 6 || hz == 12 || hz == 17));
                _t.put(x, z, 0, Vox::STONE_BRICK);
                if (pillar) {
                    _t.box(x, x, z, z, 1, 4, Vox::STONE_BRICK);
                } else {
                    _t.put(x, z, 1, Vox::STONE_BRICK);
                    _t.box(x, x, z, z, 2, 3, Vox::GLASS);
                    _t.put(x, z, 4, Vox::METAL_BLOCK);
                }
            }
        for (const int px : {-6, 5}) {
            _t.box(px, px, 21, 36, 1, 4, Vox::METAL_BLOCK);
            // Cuts the doorway into each inner wall just built; the two walls divide the house
            // into two bedrooms and a hall.
            _t.box(px, px, 34, 35, 1, 3, Vox::AIR);
        }
        _t.box(x0, x1, z0, z1, 5, 5, Vox::METAL_BLOCK);
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z)
                if (x == x0 || x == x1 || z == z0 || z == z1) _t.put(x, z, 6, Vox::STONE_BRICK);
        // Carved after the walls because column -1 is one of the pillars (hx = 15); built earlier,
        // the opening would be filled again.
        _t.box(-1, 0, 20, 20, 1, 3, Vox::AIR);
        _t.box(-3, 2, 17, 19, 4, 4, Vox::METAL_BLOCK);
        _t.box(-3, -3, 17, 17, 1, 3, Vox::STONE_BRICK);
        _t.box(2, 2, 17, 17, 1, 3, Vox::STONE_BRICK);
        _t.box(-2, 1, 17, 19, 0, 0, Vox::STONE_BRICK);
        _t.box(-2, -2, 20, 20, 1, 3, Vox::METAL_BLOCK);
        _t.box(1, 1, 20, 20, 1, 3, Vox::METAL_BLOCK);
        furnish_house();
    }

    void furnish_house() {
        TownDecor door;
        door.m = "auto_door";
        door.x = 0;
        // Column 20 covers 20 to 21, so 20.5 is the middle of the wall, and x = 0 is the seam
        // between the two open columns.
        door.z = 20.5;
        decor(door);
        prop(ItemIds::ELECTRIC_LAMP, -1, 18, 3, K::CEILING_LAMP);
        for (const int bx : {-15, -8, 6, 13})
            for (const int z : {22, 26, 30}) {
                // Puts the chest against a wall with its front to the room: beds at -15 and 6 have
                // the wall on their west side, while for -8 and 13 the chest moves one column east
                // to -7 and 14, beside the walls at -6 and 15.
                const bool faces_east = bx == -15 || bx == 6;
                // The index the bed is about to take. The chest is added straight after it, which
                // is why the pair below can use bed + 1; a prop slipped in between would tie the
                // bed to the wrong chest.
                const int bed = int(_t.props.size());
                prop(ItemIds::BED, bx, z, 1, K::BED);
                if (faces_east) prop(ItemIds::CHEST, bx, z + 1, 1, glm::ivec2(1, 0));
                else prop(ItemIds::CHEST, bx + 1, z + 1, 1, glm::ivec2(-1, 0));
                _t.beds.push_back({bed, bed + 1});
            }
        for (const int x : {-11, 10}) {
            for (const int z : {23, 27, 31}) prop(ItemIds::ELECTRIC_LAMP, x, z, 4, K::CEILING_LAMP);
            const double a = x < 0 ? -13.5 : 7.5, b = x < 0 ? -7.5 : 13.5;
            TownDecor p1 = solid("plant", a, 36.5), p2 = solid("plant", b, 36.5);
            decor(p1);
            decor(p2);
        }
        prop(ItemIds::STOVE, -4, 36, 1, glm::ivec2(0, -1));
        prop(ItemIds::STOVE, -3, 36, 1, glm::ivec2(0, -1));
        // The pots stand on layer 2 in the same columns as the stoves, so the two have to be moved
        // together.
        prop(ItemIds::POT, -4, 36, 2, K::POT);
        prop(ItemIds::POT, -3, 36, 2, K::POT);
        prop(Vox::TABLE, 2, 36, 1, glm::ivec2(0, -1));
        prop(Vox::TABLE, 3, 36, 1, glm::ivec2(0, -1));
        prop(ItemIds::CONTROLLER, -5, 31, 1, glm::ivec2(1, 0));
        prop(ItemIds::BATTERY, -5, 29, 1, glm::ivec2(1, 0));
        prop(ItemIds::BATTERY, -5, 28, 1, glm::ivec2(1, 0));
        for (const glm::ivec2 c : {glm::ivec2(-3, 24), glm::ivec2(2, 24), glm::ivec2(-3, 31), glm::ivec2(2, 31)})
            prop(ItemIds::ELECTRIC_LAMP, c.x, c.y, 4, K::CEILING_LAMP);
        decor(solid("dining", 0, 27.5));
        decor(solid("plant", 4.5, 21.5));
        decor(solid("plant", -4.5, 21.5));
        // Layer 6 is the first one above the roof slab on layer 5; the brick parapet of the same
        // height runs round the outer edge alone.
        for (const int x : {-12, -7, -2, 3, 8})
            for (const int z : {24, 31}) prop(ItemIds::SOLAR_PANEL, x, z, 6, glm::ivec2(0, -1));
    }

    void park() {
        for (int x = -44; x <= -22; ++x)
            for (int z = -40; z <= 40; ++z)
                if (x <= -43 || x >= -23 || z <= -39 || z >= 39) _t.put(x, z, 0, Vox::COBBLE);
        _t.box(-33, -32, -40, 40, 0, 0, Vox::COBBLE);
        for (int x = -42; x <= -24; ++x)
            for (int z = 17; z <= 31; ++z) {
                // An ellipse about (-33, 24) with half axes 6.5 and 4.5, measured at column
                // centres: up to 1.0 is water, up to 1.3 a sandy shore. Column (-40, 23) gives
                // about 1.006 and so is sand. It is written after the middle path, which it
                // therefore interrupts.
                const double qx = (x + 0.5 + 33.0) / 6.5, qz = (z + 0.5 - 24.0) / 4.5;
                const double q = std::sqrt(qx * qx + qz * qz);
                if (q <= 1.0) _t.put(x, z, 0, Vox::WATER);
                else if (q <= 1.3) _t.put(x, z, 0, Vox::SAND);
            }
        // Each planting builder seeds its own generator, so changes to one do not reshuffle the
        // trees of another.
        engine::Rng g(7331);
        for (int gx = -48; gx <= -18; gx += 6)
            for (int gz = -47; gz <= 43; gz += 6) {
                // Grid points are 6 apart and shift by at most 3, so trunks of this loop stay at
                // least 3 apart and do not refuse one another. A refused spot has used its two
                // position draws but not those for trunk and leaves, so paving that changes which
                // spots are free also changes the trees that follow.
                const int tx = gx + int(g.randi_range(0, 3));
                const int tz = gz + int(g.randi_range(0, 3));
                if (!free_spot(tx, tz)) continue;
                tree(tx, tz, int(g.randi_range(4, 6)), g);
            }
        for (const int z : {-30, -15, 12, 34}) {
            decor(solid("bench", -40.8, z + 0.5, -PI / 2));
            decor(solid("bench", -24.2, z + 0.5, PI / 2));
        }
        decor(solid("planter", -38.5, 24));
        decor(solid("planter", -27.5, 24));
        decor(solid("planter", -33, 30.5));
        for (const int z : {-36, -20, -6, 8, 36}) decor(solid("planter", -32, z + 0.5));
    }

    void orchard() {
        engine::Rng g(4242);
        for (const int x : {-13, -7, -1, 5, 11})
            for (const int z : {41, 46})
                if (free_spot(x, z)) tree(x, z, 4, g);
    }

    void pad() {
        _t.ring(32.0, -2.0, 0.0, 11.6, 0, Vox::STONE);
        _t.ring(32.0, -2.0, 0.0, 4.6, 0, Vox::METAL_BLOCK);
        // A raised rim one layer above the ground, with a strip of lawn between it and the stone
        // disc.
        _t.ring(32.0, -2.0, 12.4, 13.4, 1, Vox::METAL_BLOCK);
        // Opens the rim where the road from the west arrives, as wide as the road with its kerbs.
        // The check for metal leaves other cells untouched.
        for (int x = 17; x <= 22; ++x)
            for (int z = -3; z <= 2; ++z)
                if (_t.peek(x, z, 1) == Vox::METAL_BLOCK) _t.put(x, z, 1, Vox::AIR);
        TownDecor marks;
        marks.m = "pad_marks";
        marks.x = 32;
        marks.z = -2;
        marks.lift = 0.02;
        decor(marks);
        TownDecor rocket = solid("rocket", 32, -2, -PI / 2);
        rocket.light = glm::dvec3(0, 3.9, 0);
        rocket.light_color = glm::dvec3(1.0, 0.93, 0.8);
        rocket.light_range = 4.5;
        decor(rocket);
        // A decor entry carries a single light, so the second, higher one (6.9 against 3.9) gets
        // an entry of its own at the rocket's spot.
        TownDecor cockpit;
        cockpit.m = "_cockpit_light";
        cockpit.x = 32;
        cockpit.z = -2;
        cockpit.light = glm::dvec3(0, 6.9, 0);
        cockpit.light_color = glm::dvec3(0.85, 0.95, 1.0);
        cockpit.light_range = 4.0;
        decor(cockpit);
        decor(solid("gantry", 38.5, -2));
        for (int k = 0; k < 4; ++k) {
            const double th = 45.0 + 90.0 * k;
            // Radius 11 keeps the four lights on the stone disc, which ends at 11.6; the first
            // stands at about (39.8, 5.8).
            const glm::dvec2 p = glm::dvec2(32, -2) + polar(11, th);
            TownDecor f = solid("floodlight", p.x, p.y, -deg(th));
            f.light = glm::dvec3(0, 5.6, 0);
            f.light_color = glm::dvec3(1.0, 0.95, 0.85);
            f.light_range = 16.0;
            decor(f);
        }
    }

    void workshop() {
        _t.box(18, 30, -41, -31, 0, 0, Vox::STONE_BRICK);
        for (const glm::ivec2 c : {glm::ivec2(18, -41), glm::ivec2(30, -41), glm::ivec2(18, -31), glm::ivec2(30, -31),
                                   glm::ivec2(24, -41), glm::ivec2(24, -31)})
            _t.box(c.x, c.x, c.y, c.y, 1, 3, Vox::STONE_BRICK);
        _t.box(18, 30, -41, -31, 4, 4, Vox::METAL_BLOCK);
        // A low wall closing the north side between the corner posts. The work stations stand one
        // row in front of it and face away from it.
        _t.box(19, 29, -31, -31, 1, 1, Vox::STONE_BRICK);
        const int items[] = {Vox::TABLE, Vox::TABLE, Vox::FURNACE, Vox::FURNACE, Vox::CUTTER, ItemIds::SOCKET};
        const int xs[] = {20, 21, 25, 26, 28, 29};
        // Pairs items with xs by position, so both arrays and the count of 6 have to change
        // together.
        for (int k = 0; k < 6; ++k) prop(items[k], xs[k], -32, 1, glm::ivec2(0, -1));
        prop(ItemIds::ELECTRIC_LAMP, 21, -36, 3, K::CEILING_LAMP);
        prop(ItemIds::ELECTRIC_LAMP, 27, -36, 3, K::CEILING_LAMP);
        decor(solid("bench", 24.5, -38));
    }

    void solar_field() {
        for (const int z : {21, 27}) _t.box(20, 45, z, z, 0, 0, Vox::COBBLE);
        for (const int x : {22, 26, 30, 34, 38, 42})
            for (const int z : {18, 24}) prop(ItemIds::SOLAR_PANEL, x, z, 1, glm::ivec2(0, -1));
        prop(ItemIds::JUNCTION, 21, 16, 1, glm::ivec2(0, -1));
    }

    void gazebo() {
        constexpr int cx = 38, cz = -22;
        _t.box(cx - 3, cx + 3, cz - 3, cz + 3, 0, 0, Vox::STONE_BRICK);
        for (const int dx : {-3, 3})
            for (const int dz : {-3, 3}) _t.box(cx + dx, cx + dx, cz + dz, cz + dz, 1, 3, Vox::LOG);
        // A hollow stepped pyramid: the first square, of radius 4 on layer 4, overhangs the posts
        // by one, and each next one is a step higher and narrower until a single block closes it
        // on layer 8.
        for (int k = 0; k <= 4; ++k) {
            const int r = 4 - k;
            for (int dx = -r; dx <= r; ++dx)
                for (int dz = -r; dz <= r; ++dz)
                    if (std::max(std::abs(dx), std::abs(dz)) == r)
                        _t.put(cx + dx, cz + dz, 4 + k, k % 2 == 0 ? Vox::PLANKS : Vox::BRICK);
        }
        _t.box(3, 34, -22, -21, 0, 0, Vox::COBBLE);
        for (int k = 0; k < 4; ++k) {
            const double th = 45.0 + 90.0 * k;
            // The point (38.5, -21.5) is the middle of column (38, -22), the gazebo's centre. The
            // benches are turned half round compared with those of the plaza.
            const glm::dvec2 p = glm::dvec2(38.5, -21.5) + polar(1.9, th);
            decor(solid("bench", p.x, p.y, PI - deg(th)));
        }
        decor(solid("planter", 38.5, -21.5));
    }

    void street_lamp(double x, double z) {
        TownDecor d = solid("street_lamp", x, z);
        d.glow = glm::dvec3(0, 3.35, 0);
        d.pool = 4.5;
        decor(d);
    }

    void street_lamps() {
        for (const int z : {-44, -37, -30, -23, -16}) {
            // The middle of the first column outside the kerb, so the lamps line the road without
            // standing on it.
            street_lamp(-3.5, z);
            street_lamp(3.5, z);
        }
        for (const int x : {-44, -37, -30, -23, -16}) {
            street_lamp(x, -3.5);
            street_lamp(x, 3.5);
        }
        street_lamp(15, -3.5);
        street_lamp(15, 3.5);
        street_lamp(-3.5, 15.5);
        street_lamp(3.5, 15.5);
        for (int k = 0; k < 8; ++k) {
            const glm::dvec2 p = polar(11.3, 45.0 * k);
            street_lamp(p.x, p.y);
        }
        for (const glm::dvec2 p : {glm::dvec2(-43.5, -39.5), glm::dvec2(-21.5, -39.5), glm::dvec2(-43.5, 40.5),
                                   glm::dvec2(-21.5, 40.5), glm::dvec2(-43.5, 0.5), glm::dvec2(-21.5, 0.5)})
            street_lamp(p.x, p.y);
    }

    void groves() {
        engine::Rng g(90210);
        // Rows along the southern road. On the east side the trees at z = -37 and -23 are refused,
        // because the paths to the workshop and the gazebo run through their squares.
        for (const int z : {-40, -33, -26, -19})
            for (const int x : {-7, 6})
                if (free_spot(x, z + 3)) tree(x, z + 3, 4, g);
        for (int gx = 6; gx <= 41; gx += 7)
            for (int gz = -48; gz <= 43; gz += 7) {
                const int tx = gx + int(g.randi_range(0, 3));
                const int tz = gz + int(g.randi_range(0, 3));
                const double dx = tx + 0.5 - 32.0, dz = tz + 0.5 + 2.0;
                // Keeps the trees clear of the pad, measured from its centre (32, -2) to the
                // middle of the column; the raised rim ends at 13.4.
                if (std::sqrt(dx * dx + dz * dz) < 17.0) continue;
                // The solar panels are props and leave no blocks in the grid, so free_spot() would
                // see open lawn here; the area has to be left out by hand.
                if (tx >= 18 && tx <= 47 && tz >= 13 && tz <= 31) continue;
                // free_spot() does not look as high as the gazebo's overhanging roof. At 7 columns
                // away a canopy reaches to 5 from the centre, clear of the roof's 4.
                if (std::abs(tx - 38) <= 6 && std::abs(tz + 22) <= 6) continue;
                if (!free_spot(tx, tz)) continue;
                tree(tx, tz, int(g.randi_range(4, 6)), g);
            }
    }

    TownLayout& _t;
};

}  // namespace

BlockId TownLayout::peek(int x, int z, int a) const {
    if (x < -HALF || x >= HALF || z < -HALF || z >= HALF || a < 0 || a >= H) return -1;
    // Cells store the id plus one, so id 0 differs from an untouched cell, which reads as -1 just
    // like a point outside the grid.
    return BlockId(int(grid[index(x, z, a)]) - 1);
}

void TownLayout::put(int x, int z, int a, BlockId b) {
    // Writes outside the town are dropped without notice, so box() and ring() may run over the
    // edge.
    if (x < -HALF || x >= HALF || z < -HALF || z >= HALF || a < 0 || a >= H) return;
    grid[index(x, z, a)] = uint8_t(b + 1);
}

void TownLayout::box(int x0, int x1, int z0, int z1, int a0, int a1, BlockId b) {
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z)
            for (int a = a0; a <= a1; ++a) put(x, z, a, b);
}

void TownLayout::ring(double cx, double cz, double r0, double r1, int a, BlockId b) {
    const int lo_x = int(std::floor(cx - r1)) - 1, hi_x = int(std::ceil(cx + r1)) + 1;
    const int lo_z = int(std::floor(cz - r1)) - 1, hi_z = int(std::ceil(cz + r1)) + 1;
    for (int x = lo_x; x <= hi_x; ++x)
        for (int z = lo_z; z <= hi_z; ++z) {
            const double dx = x + 0.5 - cx, dz = z + 0.5 - cz;
            const double r = std::sqrt(dx * dx + dz * dz);
            // Both limits are inclusive and measured to column centres. With r1 = 4.6 round the
            // origin, column (4, 0) at 4.53 is in and (4, 1) at 4.74 is out. Where two rings share
            // a limit, the later call wins.
            if (r >= r0 && r <= r1) put(x, z, a, b);
        }
}

int TownLayout::compute_base_layer() {
    using engine::NoiseKind;
    const engine::Noise hn(engine::NoiseParams{NoiseKind::Simplex, 1337, 0.006, 4, 2.0, 0.5});
    const engine::Noise dn(engine::NoiseParams{NoiseKind::Simplex, 1337 + 91, 0.035, 2, 2.0, 0.5});
    double sum = 0.0;
    // Ten steps each way from -45 to 45 give the 100 samples that the average below divides by; a
    // different step needs a different divisor.
    for (int x = -45; x <= 45; x += 10)
        for (int z = -45; z <= 45; z += 10) {
            const glm::dvec3 p = Geom::direction(Geom::FACE_PZ, CENTRE + x + 0.5, CENTRE + z + 0.5) * Geom::RADIUS;
            const double h = Geom::GROUND + 16.0 * hn.get3(p) + 2.5 * dn.get3(p);
            // Clamped per sample, before averaging, so a single extreme peak or pit counts no
            // further than these limits.
            sum += std::clamp(h, 4.0, 118.0);
        }
    // Rounds the mean to a whole layer and keeps the town at least two layers above TERRA_WATER,
    // even where the sampled ground lies lower.
    return std::max(int(engine::round_half_away(sum / 100.0)), TERRA_WATER + 2);
}

TownLayout TownLayout::make(int base_layer) {
    TownLayout t;
    t.base = base_layer;
    // The grid needs its full size before the builders run, since put() checks coordinates but not
    // the vector's length.
    t.grid.assign(size_t(W) * W * H, 0);
    Builders(t).run();
    return t;
}
