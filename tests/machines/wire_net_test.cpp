/*
 * Checks the wire geometry on plain data, without a scene. WireNet::frame gives a tile its axes,
 * dir_code turns a direction into a code from 0 to 3 in those axes, and rebuild returns one look
 * per tile, in tile order. The looks then feed device_stubs, so they must come from the same tile
 * list. Arms and stubs share the direction codes, which lets the tests compare the two ends of a
 * joint.
 */
#include "machines/wire_net.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "world/item_ids.h"

namespace {

// Floor tiles on a patch of the planet, laid by grid steps of the floor frame.
struct Floor {
    // A point 3000 from the planet's centre and off the coordinate axes, so the frame's axes don't
    // line up with the world's.
    glm::dvec3 origin = glm::normalize(glm::dvec3(0.3, 1.0, 0.2)) * 3000.0;
    WireFrame f = WireNet::frame(origin, glm::dvec3(0.0));
    std::vector<WireTile> tiles;
    // Steps go along the frame's x and z. The returned index also finds the tile's entry in the
    // result of rebuild.
    int at(int a, int b) {
        tiles.push_back({origin + f.x * double(a) + f.z * double(b), glm::dvec3(0.0)});
        return int(tiles.size()) - 1;
    }
};

int arm_count(const WireLook& l) { return int(l.arms.size()); }

}  // namespace

TEST(WireNet, frames_and_direction_codes) {
    const glm::dvec3 p = glm::normalize(glm::dvec3(0.3, 1.0, 0.2)) * 3000.0;
    // The last mount is a valid direction but only 0.05 long, which must count as no mount.
    for (const glm::dvec3& bad : {glm::dvec3(0.0), glm::dvec3(NAN, 0.0, 0.0), glm::dvec3(0.05, 0.0, 0.0)}) {
        const WireFrame f = WireNet::frame(p, bad);
        EXPECT_NEAR(glm::dot(f.n, glm::normalize(p)), 1.0, 1e-12) << "a zero, tiny or NaN mount lies on the floor";
    }
    const WireFrame f = WireNet::frame(p, glm::dvec3(0.0));
    EXPECT_EQ(WireNet::dir_code(f.x, f), 0);
    EXPECT_EQ(WireNet::dir_code(f.z, f), 1);
    EXPECT_EQ(WireNet::dir_code(-f.x, f), 2);
    // The part along the normal is ignored: five units of it don't hide the one unit along -z.
    EXPECT_EQ(WireNet::dir_code(-f.z + f.n * 5.0, f), 3);
    // This direction lies about 47.7° from x and 42.3° from z, so code 0 misses the limit and code
    // 1 is the first to fit.
    EXPECT_EQ(WireNet::dir_code(f.x + f.z * 1.1, f), 1) << "the first code within about 45.6°";
    EXPECT_EQ(WireNet::dir_code(f.x * 0.001, f), -1) << "too short";
    // The normal has no part in the plane of the tile, so no code is left.
    EXPECT_EQ(WireNet::dir_code(f.n, f), -1);
}

TEST(WireNet, floor_links_to_wall_but_never_to_ceiling) {
    const glm::dvec3 p = glm::normalize(glm::dvec3(0.3, 1.0, 0.2)) * 3000.0;
    const glm::dvec3 up = glm::normalize(p);
    const WireFrame f = WireNet::frame(p, glm::dvec3(0.0));
    // A wall tile half a step along and half a step up, its mount at a right angle to the floor's.
    EXPECT_TRUE(WireNet::can_link(p, up, p + f.x * 0.5 + up * 0.5, -f.x));
    EXPECT_FALSE(WireNet::can_link(p, up, p + up * 0.9, -up));
    // A zero mount and an explicit upward one both mean the floor, so neighbours given either way
    // must link.
    EXPECT_TRUE(WireNet::can_link(p, glm::dvec3(0.0), p + f.x, up));
}

TEST(WireNet, shapes_get_a_sprite_that_continues_the_orange_side) {
    {
        Floor lone;
        lone.at(0, 0);
        const WireLook l = WireNet::rebuild(lone.tiles, {})[0];
        EXPECT_TRUE(l.arms.empty());
        // A tile without neighbours still gets a sprite to draw, unrotated.
        EXPECT_EQ(l.pick.sprite, WireSprite::STRAIGHT);
        EXPECT_EQ(l.pick.rotation, 0);
    }
    {
        Floor line;
        for (int a = 0; a < 4; ++a) line.at(a, 0);
        const std::vector<WireLook> looks = WireNet::rebuild(line.tiles, {});
        for (const WireLook& l : looks) {
            EXPECT_EQ(l.pick.sprite, WireSprite::STRAIGHT);
            for (const auto& [arm, side] : l.arms) EXPECT_EQ(side, 3) << "the orange side stays on one side";
        }
        // Keys are the arm's direction code, values the code of the side the orange lies on. Tile
        // 1 has neighbours at codes 0 and 2, and both arms keep the orange toward -z.
        EXPECT_EQ(looks[1].arms, (std::map<int, int>{{0, 3}, {2, 3}}));
    }
    {
        Floor ell;
        ell.at(0, 0);
        const int corner = ell.at(1, 0);
        ell.at(1, 1);
        const std::vector<WireLook> looks = WireNet::rebuild(ell.tiles, {});
        const WireLook& c = looks[size_t(corner)];
        // The line comes from -x and turns to +z. The orange runs along the outside of the bend:
        // -z on the first arm, +x on the second.
        EXPECT_EQ(c.arms, (std::map<int, int>{{2, 3}, {1, 0}}));
        EXPECT_NE(c.pick.sprite, WireSprite::STRAIGHT);
        EXPECT_EQ(c.pick.score, 6) << "both arms and both sides match";
    }
    // Three neighbours make a T and four a full cross; the centre must give two arms in both.
    for (int arms : {3, 4}) {
        SCOPED_TRACE(arms);
        Floor cross;
        const int centre = cross.at(0, 0);
        cross.at(1, 0);
        cross.at(-1, 0);
        cross.at(0, 1);
        if (arms == 4) cross.at(0, -1);
        const std::vector<WireLook> looks = WireNet::rebuild(cross.tiles, {});
        EXPECT_EQ(arm_count(looks[size_t(centre)]), 2) << "only the chain through it";
    }
}

TEST(WireNet, a_closed_ring_is_walked_from_its_first_tile) {
    Floor ring;
    // Leaving out (1, 1) gives eight tiles, each with two neighbours along the ring.
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            if (a != 1 || b != 1) ring.at(a, b);
    const std::vector<WireLook> looks = WireNet::rebuild(ring.tiles, {});
    int two = 0;
    for (const WireLook& l : looks) {
        EXPECT_GE(arm_count(l), 1);
        two += arm_count(l) == 2;
    }
    // Eight tiles less the two at the walk's ends leaves six with both arms.
    EXPECT_EQ(two, 6) << "the walk's first and last tile meet with one arm each";
}

TEST(WireNet, a_tile_beside_a_device_grows_an_arm_toward_it) {
    Floor f;
    f.at(0, 0);
    f.at(1, 0);
    WireDevice panel;
    panel.kind = ItemIds::SOLAR_PANEL;
    // Two steps along x puts the panel one step past tile 1, at that tile's code 0.
    panel.position = f.origin + f.f.x * 2.0;
    panel.anchor = panel.position;
    const std::vector<WireLook> looks = WireNet::rebuild(f.tiles, {panel});
    EXPECT_EQ(looks[1].arms.size(), 2u);
    EXPECT_EQ(looks[1].arms.count(0), 1u);
    // The panel's stub toward the tile takes the tile's side for the arm back.
    const std::array<WireStub, 4> stubs = WireNet::device_stubs(0, {panel}, f.tiles, looks);
    // Stubs are indexed by direction code from the device: the tile lies toward -x of the panel,
    // so code 2 shows and code 0 does not.
    EXPECT_TRUE(stubs[2].shown);
    EXPECT_EQ(stubs[2].side, looks[1].arms.at(0));
    EXPECT_FALSE(stubs[0].shown);
}

TEST(WireNet, lamps_draw_no_stub_toward_each_other_and_a_switch_on_a_wire_none_at_all) {
    Floor f;
    WireDevice a, b;
    a.kind = b.kind = ItemIds::ELECTRIC_LAMP;
    a.position = a.anchor = f.origin;
    b.position = b.anchor = f.origin + f.f.x * 1.0;
    for (const WireStub& s : WireNet::device_stubs(0, {a, b}, {}, {})) EXPECT_FALSE(s.shown);
    b.kind = ItemIds::BATTERY;
    // The neighbour stands one step along x, hence index 0. Only its kind has changed, so the lamp
    // pair alone suppressed the stub.
    EXPECT_TRUE(WireNet::device_stubs(0, {a, b}, {}, {})[0].shown);
    // The copy keeps the lamp's position, so the tile laid next is its direct neighbour.
    WireDevice sw = a;
    sw.kind = ItemIds::POWER_SWITCH;
    sw.on_wire = true;
    f.at(1, 0);
    for (const WireStub& s : WireNet::device_stubs(0, {sw}, f.tiles, WireNet::rebuild(f.tiles, {}))) EXPECT_FALSE(s.shown);
}
