/*
 * Builds simple models out of boxes and cylinders and hands them out as a list pairing a resource
 * path with a builder. Nothing is built while the list is made; a model takes shape when the
 * caller runs its builder on a GlbBuilder. Each builder opens a named root node, adds its parts
 * under it in metres, and gives a child node to a part that has to be found or moved on its own.
 * The builders share the paint constants below, which they only read, so they can run in any
 * order.
 */
#include "town_shapes.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace {

using V = glm::vec3;
using L = GlbBuilder::Look;

const L STONE = GlbBuilder::paint({0.72f, 0.7f, 0.66f}, 0.85f);
const L STONE_DARK = GlbBuilder::paint({0.5f, 0.49f, 0.47f}, 0.9f);
const L WATER = GlbBuilder::paint({0.25f, 0.55f, 0.75f}, 0.1f);
const L WOOD = GlbBuilder::paint({0.55f, 0.38f, 0.22f}, 0.8f);
const L WOOD_DARK = GlbBuilder::paint({0.36f, 0.24f, 0.14f}, 0.85f);
const L IRON = GlbBuilder::paint({0.22f, 0.23f, 0.25f}, 0.5f, 0.7f);
const L STEEL = GlbBuilder::paint({0.66f, 0.68f, 0.72f}, 0.35f, 0.8f);
const L WHITE = GlbBuilder::paint({0.9f, 0.9f, 0.88f}, 0.5f, 0.2f);
const L RED = GlbBuilder::paint({0.75f, 0.16f, 0.12f}, 0.6f);
const L LEAF = GlbBuilder::paint({0.25f, 0.55f, 0.22f}, 0.9f);
const L SOIL = GlbBuilder::paint({0.3f, 0.2f, 0.12f}, 1.0f);
const L BOARD = GlbBuilder::paint({0.2f, 0.3f, 0.26f}, 0.9f);
const L LAMP_GLOW = GlbBuilder::paint({1.0f, 0.86f, 0.55f}, 0.3f, 0.0f, {1.0f, 0.8f, 0.45f}, "glow_lamp");
const L FLOOD_GLOW = GlbBuilder::paint({1.0f, 0.97f, 0.88f}, 0.3f, 0.0f, {1.0f, 0.95f, 0.85f}, "glow_flood");
const L DOOR_LAMP = GlbBuilder::paint({1.0f, 0.55f, 0.1f}, 0.3f, 0.0f, {1.0f, 0.55f, 0.1f}, "dr_lamp");
const L DOOR_GLASS = GlbBuilder::paint({0.45f, 0.6f, 0.66f}, 0.15f, 0.3f);
const L PAINT = GlbBuilder::paint({0.85f, 0.82f, 0.3f}, 0.7f);
// The black glow colour is there only to reach the material name that follows it, so the fish does
// not shine.
const L FISH = GlbBuilder::paint({0.95f, 0.42f, 0.08f}, 0.5f, 0.0f, {0.0f, 0.0f, 0.0f}, "fish_body");

glm::quat about_y(float deg) { return glm::angleAxis(glm::radians(deg), V(0, 1, 0)); }
glm::quat about_x(float deg) { return glm::angleAxis(glm::radians(deg), V(1, 0, 0)); }

// Parts are placed by their centre, so a part stands on the ground when its y is half its height:
// the 0.2 high floor sits at 0.1. The column is 3.0 high around 1.7 and so starts at 0.2, on top
// of that floor.
void fountain(GlbBuilder& b) {
    const int n = b.node("Fountain");
    // The square basin: a rim of four walls around a low floor.
    b.box(n, {7.2f, 0.2f, 7.2f}, {0, 0.1f, 0}, STONE_DARK);
    for (int k = 0; k < 4; ++k) {
        // One turn serves both the wall's place and its facing. At k = 1 the centre moves from z
        // 3.45 to x 3.45 and the long side turns with it, closing the square.
        const glm::quat q = about_y(90.0f * k);
        b.box(n, {7.2f, 0.75f, 0.35f}, q * V(0, 0.375f, 3.45f), STONE, q);
    }
    b.cylinder(n, 0.45f, 0.6f, 3.0f, {0, 1.7f, 0}, STONE);
    for (int k = 0; k < 4; ++k) {
        const glm::quat q = about_y(90.0f * k);
        b.box(n, {0.22f, 0.22f, 0.7f}, q * V(0, 1.83f, 1.3f), STONE_DARK, q);
    }
    b.cylinder(n, 0.85f, 0.45f, 0.35f, {0, 3.0f, 0}, STONE);
    b.cylinder(n, 0.12f, 0.16f, 0.6f, {0, 3.35f, 0}, STONE_DARK);
    // The water gets nodes of its own, apart from the stone. Its surface lies at 0.625, below the
    // rim's top at 0.75.
    const int basin = b.node("WaterBasin", n);
    b.box(basin, {6.5f, 0.05f, 6.5f}, {0, 0.6f, 0}, WATER);
    const int top = b.node("WaterTop", n);
    // A cylinder's first radius is the top one. The bowl widens from 0.45 to 0.85 and ends at
    // 3.175, so this disc, with its top at 3.14, stays just inside the lip.
    b.cylinder(top, 0.78f, 0.78f, 0.04f, {0, 3.12f, 0}, WATER);
}

void street_lamp(GlbBuilder& b) {
    const int n = b.node("StreetLamp");
    b.box(n, {0.3f, 0.2f, 0.3f}, {0, 0.1f, 0}, IRON);
    b.cylinder(n, 0.06f, 0.08f, 3.1f, {0, 1.65f, 0}, IRON);
    b.box(n, {0.44f, 0.08f, 0.44f}, {0, 3.62f, 0}, IRON);
    // The glowing box spans 3.2 to 3.56: it rests on the post's end and stops 0.02 under the cap.
    // Change one height and the others have to follow.
    b.box(n, {0.32f, 0.36f, 0.32f}, {0, 3.38f, 0}, LAMP_GLOW);
}

void floodlight(GlbBuilder& b) {
    const int n = b.node("Floodlight");
    b.box(n, {0.5f, 0.25f, 0.5f}, {0, 0.125f, 0}, IRON);
    b.box(n, {0.16f, 5.4f, 0.16f}, {0, 2.8f, 0}, STEEL);
    b.box(n, {0.9f, 0.45f, 0.2f}, {0, 5.6f, 0.1f}, IRON, about_x(-20.0f));
    // Takes the same tilt as the housing, so that the glowing face stays parallel to it.
    b.box(n, {0.8f, 0.36f, 0.05f}, {0, 5.58f, 0.2f}, FLOOD_GLOW, about_x(-20.0f));
}

void bench(GlbBuilder& b) {
    const int n = b.node("Bench");
    for (float x : {-0.7f, 0.7f}) b.box(n, {0.1f, 0.45f, 0.45f}, {x, 0.225f, 0}, IRON);
    b.box(n, {1.7f, 0.07f, 0.48f}, {0, 0.47f, 0}, WOOD);
    // The negative turn about x leans the top of the back towards -z, away from the seat, so the
    // bench faces +z.
    b.box(n, {1.7f, 0.35f, 0.06f}, {0, 0.75f, -0.24f}, WOOD, about_x(-10.0f));
}

void planter(GlbBuilder& b) {
    const int n = b.node("Planter");
    b.box(n, {1.0f, 0.5f, 1.0f}, {0, 0.25f, 0}, STONE);
    // The soil reaches 0.525, a little over the stone's 0.5; at equal heights the two faces would
    // flicker.
    b.box(n, {0.86f, 0.05f, 0.86f}, {0, 0.5f, 0}, SOIL);
    // Turned by 45 degrees, the corners reach 0.7 * 0.707 = 0.495 from the middle, just within the
    // planter's half width of 0.5.
    b.box(n, {0.7f, 0.5f, 0.7f}, {0, 0.8f, 0}, LEAF, about_y(45.0f));
}

void plant(GlbBuilder& b) {
    const int n = b.node("Plant");
    b.cylinder(n, 0.25f, 0.2f, 0.45f, {0, 0.225f, 0}, RED);
    b.cylinder(n, 0.03f, 0.03f, 0.5f, {0, 0.7f, 0}, WOOD_DARK);
    b.box(n, {0.55f, 0.55f, 0.55f}, {0, 1.1f, 0}, LEAF, about_y(30.0f));
}

void flagpole(GlbBuilder& b) {
    const int n = b.node("Flagpole");
    b.box(n, {0.4f, 0.2f, 0.4f}, {0, 0.1f, 0}, STONE);
    b.cylinder(n, 0.04f, 0.05f, 6.0f, {0, 3.1f, 0}, STEEL);
    b.box(n, {1.2f, 0.7f, 0.02f}, {0.62f, 5.6f, 0}, RED);
    // Thicker than the flag by 0.001, so the stripe shows on both sides instead of sharing a plane
    // with the red.
    b.box(n, {1.2f, 0.24f, 0.021f}, {0.62f, 5.4f, 0}, WHITE);
}

void board(GlbBuilder& b) {
    const int n = b.node("Board");
    for (float x : {-0.95f, 0.95f}) b.box(n, {0.1f, 2.2f, 0.1f}, {x, 1.1f, 0}, WOOD_DARK);
    b.box(n, {1.8f, 1.2f, 0.08f}, {0, 1.55f, 0}, BOARD);
    b.box(n, {2.0f, 0.1f, 0.3f}, {0, 2.22f, 0}, WOOD);
}

void gate(GlbBuilder& b) {
    const int n = b.node("Gate");
    for (float x : {-3.6f, 3.6f}) b.box(n, {0.6f, 4.0f, 0.6f}, {x, 2.0f, 0}, STONE);
    // The pillars' outer faces are at 3.6 + 0.3 = 3.9, which gives the beam's 7.8. The way through
    // is 6.6 wide and the sign's lower edge hangs at 3.35.
    b.box(n, {7.8f, 0.6f, 0.7f}, {0, 4.2f, 0}, STONE_DARK);
    b.box(n, {3.0f, 0.5f, 0.1f}, {0, 3.6f, -0.3f}, BOARD);
}

void auto_door(GlbBuilder& b) {
    const int n = b.node("AutoDoorFrame");
    b.box(n, {0.2f, 3.0f, 0.4f}, {-1.05f, 1.5f, 0}, STEEL);
    b.box(n, {0.2f, 3.0f, 0.4f}, {1.05f, 1.5f, 0}, STEEL);
    b.box(n, {2.3f, 0.25f, 0.4f}, {0, 3.05f, 0}, STEEL);
    b.box(n, {0.3f, 0.12f, 0.05f}, {0, 3.05f, 0.22f}, DOOR_LAMP);
    for (int k = 0; k < 2; ++k) {
        // Each leaf hangs from its own node, so moving the node slides the panel and its glass
        // together. The leaves meet with a gap of 0.02, and their outer edges at 0.99 run 0.04
        // into the posts, which leaves no slit at the sides.
        const int leaf = b.node(k == 0 ? "DoorL" : "DoorR", n, {k == 0 ? -0.5f : 0.5f, 0.0f, 0.0f});
        b.box(leaf, {0.98f, 2.9f, 0.1f}, {0, 1.47f, 0}, IRON);
        b.box(leaf, {0.6f, 1.4f, 0.11f}, {0, 1.9f, 0}, DOOR_GLASS);
    }
}

void dining(GlbBuilder& b) {
    const int n = b.node("Dining");
    b.box(n, {4.0f, 0.08f, 1.2f}, {0, 0.76f, 0}, WOOD);
    for (float x : {-1.8f, 1.8f})
        for (float z : {-0.5f, 0.5f}) b.box(n, {0.08f, 0.76f, 0.08f}, {x, 0.38f, z}, WOOD_DARK);
    for (float z : {-0.9f, 0.9f}) b.box(n, {3.6f, 0.06f, 0.35f}, {0, 0.45f, z}, WOOD);
}

void pad_marks(GlbBuilder& b) {
    const int n = b.node("PadMarks");
    for (int k = 0; k < 4; ++k) {
        // The extra 45 degrees puts the marks on the diagonals, each running from 5 to 8 metres
        // out from the centre.
        const glm::quat q = about_y(45.0f + 90.0f * k);
        b.box(n, {0.35f, 0.01f, 3.0f}, q * V(0, 0.005f, 6.5f), PAINT, q);
    }
    b.box(n, {3.0f, 0.01f, 0.35f}, {0, 0.005f, 0}, PAINT);
    b.box(n, {0.35f, 0.01f, 3.0f}, {0, 0.005f, 0}, PAINT);
}

void rocket(GlbBuilder& b) {
    const int n = b.node("Rocket");
    for (int k = 0; k < 4; ++k) {
        const glm::quat q = about_y(90.0f * k);
        // A fin spans 0.85 to 1.95 from the axis, so its root is sunk 0.15 into the radius of the
        // hull and no gap shows against the round side.
        b.box(n, {0.12f, 1.6f, 1.1f}, q * V(0, 0.8f, 1.4f), RED, q);
    }
    b.cylinder(n, 1.0f, 1.0f, 6.0f, {0, 3.6f, 0}, WHITE, 16);
    b.cylinder(n, 0.05f, 1.0f, 2.2f, {0, 7.7f, 0}, RED, 16);
    b.cylinder(n, 0.7f, 0.9f, 0.6f, {0, 0.3f, 0}, IRON, 16);
    b.box(n, {0.5f, 0.5f, 0.05f}, {0, 6.0f, 1.0f}, DOOR_GLASS);
}

void gantry(GlbBuilder& b) {
    const int n = b.node("Gantry");
    for (float x : {-0.7f, 0.7f})
        for (float z : {-0.7f, 0.7f}) b.box(n, {0.14f, 9.0f, 0.14f}, {x, 4.5f, z}, STEEL);
    for (int k = 1; k <= 4; ++k) b.box(n, {1.6f, 0.1f, 1.6f}, {0, 2.2f * k, 0}, IRON);
    // The arm shares the height of the third deck, 2.2 * 3 = 6.6, and overlaps its edge. If the
    // deck spacing changes, this has to change too.
    b.box(n, {2.6f, 0.12f, 0.4f}, {-1.9f, 6.6f, 0}, IRON);
}

void fish(GlbBuilder& b) {
    const int n = b.node("Fish");
    b.box(n, {0.07f, 0.09f, 0.26f}, {0, 0, -0.02f}, FISH);
    // The node sits where the body ends, -0.02 + 0.13 = 0.11, and the fin extends from there, so
    // turning the node swings the tail about its joint. Unlike the standing props, the fish has
    // its origin inside the body.
    const int tail = b.node("Tail", n, {0, 0, 0.11f});
    b.box(tail, {0.015f, 0.09f, 0.1f}, {0, 0, 0.05f}, FISH);
}

void crate(GlbBuilder& b, const L& body, const L& band) {
    const int n = b.node("Crate");
    b.box(n, {1.5f, 1.0f, 1.1f}, {0, 0.5f, 0}, body);
    for (float x : {-0.6f, 0.6f}) b.box(n, {0.1f, 1.02f, 1.12f}, {x, 0.5f, 0}, band);
    // The node lies on the top rear edge and acts as the hinge. The lid's box is shifted forward
    // by 0.55 to cover the crate again, so a turn about x opens it without moving the rear edge.
    const int lid = b.node("CrateLid", n, {0, 1.0f, -0.55f});
    b.box(lid, {1.52f, 0.16f, 1.12f}, {0, 0.08f, 0.55f}, band);
}

}  // namespace

std::vector<PropShape> town_shapes() {
    const L supply = GlbBuilder::paint({0.48f, 0.52f, 0.3f}, 0.8f), tools = GlbBuilder::paint({0.3f, 0.34f, 0.4f}, 0.6f, 0.4f);
    const L med = GlbBuilder::paint({0.9f, 0.9f, 0.88f}, 0.5f), tech = GlbBuilder::paint({0.2f, 0.3f, 0.42f}, 0.5f, 0.5f);
    // The crate lambdas copy their body paint, because those looks are locals that are gone by the
    // time a builder runs. The band paints live at file scope and need no capture.
    return {
        {"models/SpawnTown/fountain.glb", fountain},
        {"models/SpawnTown/street_lamp.glb", street_lamp},
        {"models/SpawnTown/floodlight.glb", floodlight},
        {"models/SpawnTown/bench.glb", bench},
        {"models/SpawnTown/planter.glb", planter},
        {"models/SpawnTown/plant.glb", plant},
        {"models/SpawnTown/flagpole.glb", flagpole},
        {"models/SpawnTown/board.glb", board},
        {"models/SpawnTown/gate.glb", gate},
        {"models/SpawnTown/auto_door.glb", auto_door},
        {"models/SpawnTown/dining.glb", dining},
        {"models/SpawnTown/pad_marks.glb", pad_marks},
        {"models/SpawnTown/rocket.glb", rocket},
        {"models/SpawnTown/gantry.glb", gantry},
        {"models/SpawnTown/fish.glb", fish},
        {"models/Crates/crate_supply.glb", [supply](GlbBuilder& b) { crate(b, supply, IRON); }},
        {"models/Crates/crate_tools.glb", [tools](GlbBuilder& b) { crate(b, tools, PAINT); }},
        {"models/Crates/crate_med.glb", [med](GlbBuilder& b) { crate(b, med, RED); }},
        {"models/Crates/crate_tech.glb", [tech](GlbBuilder& b) { crate(b, tech, STEEL); }},
    };
}
