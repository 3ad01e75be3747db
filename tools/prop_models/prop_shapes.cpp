/*
 * Builds the placed props from boxes and cylinders, mostly standing on y = 0 and centred on the
 * origin in x and z; the door and gate start at x = 0 instead, their turning edge. Parts that can
 * move get nodes of their own, placed at the point they turn about, and some also get a rotation
 * clip. `prop_shapes` pairs each function with its output path, and the caller runs it on an empty
 * builder before writing the file. Node and clip names are written as given, so renaming one here
 * changes what a reader of the model can look up.
 */
#include "prop_shapes.h"

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

namespace {

using V = glm::vec3;
using L = GlbBuilder::Look;


const L WOOD = GlbBuilder::paint({0.56f, 0.38f, 0.22f}, 0.85f);
const L WOOD_DARK = GlbBuilder::paint({0.38f, 0.25f, 0.14f}, 0.85f);
const L METAL = GlbBuilder::paint({0.62f, 0.64f, 0.67f}, 0.45f, 0.6f);
const L STEEL_DARK = GlbBuilder::paint({0.22f, 0.23f, 0.26f}, 0.5f, 0.5f);
const L WHITE = GlbBuilder::paint({0.88f, 0.88f, 0.86f}, 0.6f);
const L STONE = GlbBuilder::paint({0.5f, 0.49f, 0.47f}, 0.95f);
const L CLOTH = GlbBuilder::paint({0.72f, 0.2f, 0.18f}, 0.9f);
const L BLUE_CELL = GlbBuilder::paint({0.12f, 0.2f, 0.45f}, 0.3f, 0.3f);
// It emits light but has no name, so its material is called "paint" and a mesh made of it keeps
// the node's name.
const L GREEN_LED = GlbBuilder::paint({0.2f, 0.9f, 0.3f}, 0.4f, 0.0f, {0.2f, 0.9f, 0.3f});
const L COPPER = GlbBuilder::paint({0.78f, 0.45f, 0.25f}, 0.4f, 0.8f);
// The emission is zero, so the bulb is dark in the file and only its name marks it as a part that
// glows.
const L GLOW_BULB = GlbBuilder::paint({1.0f, 0.97f, 0.9f}, 0.3f, 0.0f, {0.0f, 0.0f, 0.0f}, "glow_bulb");
const L FIRE = GlbBuilder::paint({1.0f, 0.55f, 0.15f}, 0.5f, 0.0f, {1.0f, 0.5f, 0.1f}, "glow_fire");

// Takes degrees and normalises the axis, so the axis may have any length except zero.
glm::quat about(const V& axis, float deg) { return glm::angleAxis(glm::radians(deg), glm::normalize(axis)); }

// The node's origin is the hinge line and the panel spans x from 0.05 to 1.05, so turning the node
// swings the whole leaf about its edge.
void door(GlbBuilder& b) {
    const int hinge = b.node("Door");
    b.box(hinge, {1.0f, 2.06f, 0.08f}, {0.55f, 1.03f, 0.0f}, WOOD);
    for (float y : {0.45f, 1.03f, 1.6f}) b.box(hinge, {0.9f, 0.06f, 0.1f}, {0.55f, y, 0.0f}, WOOD_DARK);
    // The knob is a child of the hinge and swings with it. At 0.16 deep it sticks out 0.04 on both
    // sides of the 0.08 panel.
    const int knob = b.node("Latch_Knob", hinge);
    b.box(knob, {0.06f, 0.06f, 0.16f}, {0.95f, 1.0f, 0.0f}, METAL);
    // A turn of -90 degrees about +y takes +x to +z, so the leaf opens towards +z in 0.6 seconds.
    b.clip("Door_OpenAction", hinge, glm::quat(1, 0, 0, 0), about({0, 1, 0}, -90.0f), 0.6f);
}

void chest(GlbBuilder& b) {
    const int body = b.node("Body");
    b.box(body, {1.0f, 0.52f, 1.0f}, {0.0f, 0.26f, 0.0f}, WOOD);
    for (float x : {-0.35f, 0.35f}) b.box(body, {0.06f, 0.54f, 1.02f}, {x, 0.27f, 0.0f}, METAL);
    // The pivot is the top back edge of the body, at y = 0.52 and z = -0.5. The lid's box is
    // shifted 0.5 forward from there to cover the body again.
    const int lid = b.node("Lid", -1, {0.0f, 0.52f, -0.5f});
    b.box(lid, {1.0f, 0.26f, 1.0f}, {0.0f, 0.13f, 0.5f}, WOOD_DARK);
    const int latch = b.node("Latch", lid);
    b.box(latch, {0.12f, 0.14f, 0.04f}, {0.0f, 0.02f, 1.01f}, METAL);
    // A negative turn about +x lifts the front edge, which lies at +z from the pivot; a positive
    // one would push it down into the body. The latch, a child of the lid, rises too.
    b.clip("Chest_LidAction", lid, glm::quat(1, 0, 0, 0), about({1, 0, 0}, -75.0f), 0.5f);
}

void bed(GlbBuilder& b) {
    const int frame = b.node("Frame");
    b.box(frame, {2.0f, 0.3f, 1.0f}, {0.0f, 0.15f, 0.0f}, WOOD);
    b.box(frame, {0.08f, 0.6f, 1.0f}, {-0.96f, 0.3f, 0.0f}, WOOD_DARK);
    // The layers overlap in height so that no gaps show: the mattress spans 0.30 to 0.46, the
    // blanket 0.44 to 0.50 and the pillow 0.45 to 0.55. The blanket is 0.02 wider than the
    // mattress and hides its edges.
    const int mattress = b.node("Mattress", frame);
    b.box(mattress, {1.86f, 0.16f, 0.94f}, {0.04f, 0.38f, 0.0f}, WHITE);
    b.box(mattress, {1.1f, 0.06f, 0.96f}, {0.42f, 0.47f, 0.0f}, CLOTH);
    b.box(mattress, {0.35f, 0.1f, 0.6f}, {-0.7f, 0.5f, 0.0f}, WHITE);
}

void ladder(GlbBuilder& b) {
    const int n = b.node("Ladder");
    for (float x : {-0.33f, 0.33f}) b.box(n, {0.06f, 1.0f, 0.06f}, {x, 0.5f, 0.0f}, WOOD);
    // The rungs sit at 0.14, 0.38, 0.62 and 0.86, inside the one-unit height of the rails.
    for (int k = 0; k < 4; ++k) b.box(n, {0.62f, 0.04f, 0.05f}, {0.0f, 0.14f + 0.24f * k, 0.0f}, WOOD_DARK);
}

// Every picket and rail is a separate root node. The rails span the full unit of width, while the
// outer pickets stop at 0.36 + 0.06 = 0.42, so rails of fences one unit apart meet.
void fence(GlbBuilder& b) {
    const int c = b.node("Picket_C");
    b.box(c, {0.14f, 2.0f, 0.06f}, {0.0f, 1.0f, 0.0f}, WOOD);
    b.box(c, {0.1f, 0.1f, 0.06f}, {0.0f, 2.05f, 0.0f}, WOOD);
    for (float x : {-0.36f, 0.36f}) {
        const int p = b.node(x < 0 ? "Picket_L" : "Picket_R");
        b.box(p, {0.12f, 1.9f, 0.06f}, {x, 0.95f, 0.0f}, WOOD);
    }
    const int top = b.node("Rail_Top");
    b.box(top, {1.0f, 0.09f, 0.05f}, {0.0f, 1.62f, 0.045f}, WOOD_DARK);
    const int bottom = b.node("Rail_Bottom");
    b.box(bottom, {1.0f, 0.09f, 0.05f}, {0.0f, 0.5f, 0.045f}, WOOD_DARK);
}

// The frame spans x from 0.005 to 0.995, so the origin is at its side edge and turning the node
// swings the gate from there. Hinge and latch are children and follow. No clip is stored with this
// model.
void gate(GlbBuilder& b) {
    const int g = b.node("Gate");
    for (float x : {0.05f, 0.95f}) b.box(g, {0.09f, 2.0f, 0.07f}, {x, 1.0f, 0.0f}, WOOD_DARK);
    for (float y : {0.45f, 1.6f}) b.box(g, {0.9f, 0.09f, 0.06f}, {0.5f, y, 0.0f}, WOOD_DARK);
    for (int k = 0; k < 4; ++k) b.box(g, {0.11f, 1.85f, 0.05f}, {0.2f + 0.2f * k, 0.97f, 0.03f}, WOOD);
    const int hinge = b.node("Hinge_Top", g);
    b.box(hinge, {0.1f, 0.06f, 0.09f}, {0.03f, 1.7f, 0.0f}, METAL);
    const int latch = b.node("Latch", g);
    b.box(latch, {0.12f, 0.05f, 0.1f}, {0.93f, 1.1f, 0.05f}, METAL);
}

void stove(GlbBuilder& b) {
    const int n = b.node("Body");
    b.box(n, {1.0f, 0.9f, 0.935f}, {0.0f, 0.45f, 0.0f}, WHITE);
    b.box(n, {1.0f, 0.05f, 0.935f}, {0.0f, 0.925f, 0.0f}, STEEL_DARK);
    b.box(n, {0.8f, 0.5f, 0.02f}, {0.0f, 0.4f, 0.47f}, STEEL_DARK);
    b.box(n, {0.6f, 0.04f, 0.04f}, {0.0f, 0.7f, 0.49f}, METAL);
    // The four plates lie on the dark top, whose surface is at 0.925 + 0.025 = 0.95.
    for (float x : {-0.25f, 0.25f})
        for (float z : {-0.2f, 0.2f}) b.cylinder(n, 0.12f, 0.12f, 0.02f, {x, 0.96f, z}, STEEL_DARK, 14);
    b.box(n, {1.0f, 0.4f, 0.06f}, {0.0f, 1.15f, -0.44f}, WHITE);
    // The dark display on the back panel, which the stove screen's text and
    // bar stand just in front of (its lights stay on the white beside it).
    b.box(n, {0.61f, 0.19f, 0.01f}, {-0.063f, 1.228f, -0.405f}, STEEL_DARK);
}

// The upper wall of an open vessel: thin staves round a circle, so that what
// is inside (a pot's broth, a pan's oil) shows from above.
void vessel_wall(GlbBuilder& b, int n, float radius, float thick, float y0, float y1, const L& look) {
    constexpr int STAVES = 20;
    // Each stave takes a twentieth of the circle's length plus 8 % so that neighbours overlap and
    // no slits show. For a radius of 0.19 that is 0.0597 * 1.08, about 0.064.
    const float side = 2.0f * 3.14159265f * radius / float(STAVES) * 1.08f;
    for (int k = 0; k < STAVES; ++k) {
        const float a = 2.0f * 3.14159265f * float(k) / float(STAVES);
        // The turn by `a` about y points the stave's thin side outwards, matching the sine and
        // cosine of its place. At 90 degrees it stands at +x and faces +x; changing only one of
        // the two would set the staves askew.
        b.box(n, {side, y1 - y0, thick}, {radius * std::sin(a), 0.5f * (y0 + y1), radius * std::cos(a)}, look,
              about({0, 1, 0}, glm::degrees(a)));
    }
}

// Open at the top: the broth sits at 80 % of the pot's height, on the body.
void pot(GlbBuilder& b) {
    const int n = b.node("Pot");
    b.cylinder(n, 0.2f, 0.19f, 0.215f, {0.0f, 0.1075f, 0.0f}, METAL, 20);
    // The wall starts at 0.21, a little under the body's top at 0.215, so the joint is closed. The
    // rim is at 0.28, and 80 % of that is 0.224, just above the solid body.
    vessel_wall(b, n, 0.19f, 0.02f, 0.21f, 0.28f, METAL);
    for (float x : {-0.24f, 0.24f}) b.box(n, {0.08f, 0.03f, 0.06f}, {x, 0.24f, 0.0f}, STEEL_DARK);
}

// Hollow: a thin floor under the oil line the cookware lays at 0.018 m and a
// rim of short staves, so the oil and what fries in it show from above.
void pan(GlbBuilder& b) {
    const int n = b.node("Pan");
    b.cylinder(n, 0.165f, 0.16f, 0.012f, {0.0f, 0.006f, 0.0f}, STEEL_DARK, 16);
    constexpr int STAVES = 20;
    for (int k = 0; k < STAVES; ++k) {
        const float a = 2.0f * float(M_PI) * float(k) / STAVES;
        // Here the angle starts at +x, unlike in `vessel_wall`, so the turn is -(a + 90) to keep
        // the thin side along the radius. The staves span 0.005 to 0.05 and overlap the floor,
        // which ends at 0.012; their width of 0.058 exceeds a twentieth of the circle, about
        // 0.054.
        b.box(n, {0.058f, 0.045f, 0.014f}, {0.172f * std::cos(a), 0.0275f, 0.172f * std::sin(a)}, STEEL_DARK,
              about({0, 1, 0}, -(glm::degrees(a) + 90.0f)));
    }
    b.box(n, {0.34f, 0.025f, 0.05f}, {0.34f, 0.05f, 0.0f}, WOOD_DARK);
}

void solar(GlbBuilder& b) {
    const int n = b.node("Stand");
    for (float x : {-0.6f, 0.6f}) b.box(n, {0.06f, 0.6f, 0.06f}, {x, 0.3f, 0.0f}, METAL);
    // A separate root node that carries the tilt, so the cells are laid out flat in the panel's
    // own axes. The turn of 25 degrees about +x lowers the +z edge.
    const int panel = b.node("Panel", -1, {0.0f, 0.62f, 0.0f}, about({1, 0, 0}, 25.0f));
    b.box(panel, {1.6f, 0.05f, 0.95f}, {0.0f, 0.0f, 0.0f}, METAL);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 2; ++j)
            b.box(panel, {0.36f, 0.02f, 0.42f}, {-0.57f + 0.38f * i, 0.03f, -0.22f + 0.44f * j}, BLUE_CELL);
}

void turbine(GlbBuilder& b) {
    const int mast = b.node("Mast");
    b.box(mast, {0.6f, 0.08f, 0.6f}, {0.0f, 0.04f, 0.0f}, STEEL_DARK);
    b.cylinder(mast, 0.04f, 0.07f, 1.55f, {0.0f, 0.8f, 0.0f}, WHITE, 10);
    b.box(mast, {0.16f, 0.16f, 0.36f}, {0.0f, 1.6f, 0.0f}, WHITE);
    // The rotor's origin is on its axle in front of the housing, so turning the node about its z
    // spins the hub and blades while the mast stands still.
    const int rotor = b.node("Rotor", -1, {0.0f, 1.6f, 0.2f});
    b.cylinder(rotor, 0.06f, 0.06f, 0.08f, {0.0f, 0.0f, 0.0f}, METAL, 10, about({1, 0, 0}, 90.0f));
    for (int k = 0; k < 3; ++k) {
        // The turn belongs to the blade's node, so one box serves all three at 0, 120 and 240
        // degrees. The box starts 0.03 from the axle, inside the hub's radius of 0.06, and reaches
        // out to 0.39.
        const glm::quat t = about({0, 0, 1}, 120.0f * k);
        const int blade = b.node("Blade" + std::to_string(k), rotor, glm::vec3(0.0f), t);
        b.box(blade, {0.06f, 0.36f, 0.015f}, {0.0f, 0.21f, 0.0f}, WHITE);
    }
}

void battery(GlbBuilder& b) {
    const int n = b.node("Case");
    b.box(n, {0.6f, 0.82f, 0.5f}, {0.0f, 0.41f, 0.0f}, STEEL_DARK);
    b.box(n, {0.62f, 0.08f, 0.52f}, {0.0f, 0.6f, 0.0f}, GREEN_LED);
    // The two terminals differ in metal, copper at -x, and stand on the case's top at 0.82.
    for (float x : {-0.16f, 0.16f}) b.cylinder(n, 0.04f, 0.04f, 0.08f, {x, 0.86f, 0.0f}, x < 0 ? COPPER : METAL, 8);
}

void controller(GlbBuilder& b) {
    const int n = b.node("Case");
    b.box(n, {0.666f, 0.9f, 0.2f}, {0.0f, 0.45f, -0.02f}, METAL);
    b.box(n, {0.5f, 0.3f, 0.02f}, {0.0f, 0.62f, 0.09f}, BLUE_CELL);
    // An empty node 0.01 in front of the blue panel, whose face is at 0.10. If the panel moves,
    // this has to move with it.
    b.node("ScreenAnchor", -1, {0.0f, 0.62f, 0.11f});
    for (int k = 0; k < 3; ++k) b.box(n, {0.06f, 0.06f, 0.03f}, {-0.15f + 0.15f * k, 0.3f, 0.1f}, GREEN_LED);
}

void junction(GlbBuilder& b) {
    const int n = b.node("Box");
    b.box(n, {0.5f, 0.5f, 0.22f}, {0.0f, 0.25f, 0.0f}, METAL);
    // The cover spans z from 0.105 to 0.135, so its back is sunk in the box, whose front is at
    // 0.11.
    b.box(n, {0.44f, 0.44f, 0.03f}, {0.0f, 0.25f, 0.12f}, STEEL_DARK);
    b.cylinder(n, 0.03f, 0.03f, 0.06f, {0.0f, 0.52f, 0.0f}, COPPER, 8);
}

void safe(GlbBuilder& b) {
    const int n = b.node("Body");
    b.box(n, {0.86f, 1.28f, 0.84f}, {0.0f, 0.64f, 0.0f}, STEEL_DARK);
    // The node is a child of the body but stays at its origin, so the plate, dial and handle are
    // all given in the body's coordinates.
    const int door = b.node("Door", n);
    b.box(door, {0.72f, 1.1f, 0.04f}, {0.0f, 0.64f, 0.43f}, METAL);
    b.cylinder(door, 0.09f, 0.09f, 0.04f, {0.0f, 0.7f, 0.47f}, STEEL_DARK, 16, about({1, 0, 0}, 90.0f));
    b.box(door, {0.05f, 0.22f, 0.05f}, {0.25f, 0.64f, 0.47f}, METAL);
}

void socket(GlbBuilder& b) {
    const int n = b.node("Plate");
    b.box(n, {0.5f, 0.58f, 0.2f}, {0.0f, 0.29f, 0.0f}, WHITE);
    // The holes are discs turned to face +z. They stand 0.015 proud of the plate, as do the front
    // of the light below them and its edges.
    for (float x : {-0.08f, 0.08f}) b.cylinder(n, 0.025f, 0.025f, 0.02f, {x, 0.32f, 0.105f}, STEEL_DARK, 8,
                                           about({1, 0, 0}, 90.0f));
    b.box(n, {0.06f, 0.06f, 0.02f}, {0.0f, 0.12f, 0.105f}, GREEN_LED);
}

void elamp(GlbBuilder& b) {
    const int base = b.node("Base");
    b.cylinder(base, 0.1f, 0.13f, 0.04f, {0.0f, 0.02f, 0.0f}, METAL, 14);
    // Base and bulb need separate nodes because a mesh is named after its first shape's look: this
    // one becomes "glow_bulb", while the base keeps its own name.
    const int bulb = b.node("Bulb");
    b.cylinder(bulb, 0.07f, 0.1f, 0.11f, {0.0f, 0.095f, 0.0f}, GLOW_BULB, 14);
}

void power_switch(GlbBuilder& b) {
    const int base = b.node("Base");
    b.box(base, {0.22f, 0.06f, 0.3f}, {0.0f, 0.03f, 0.0f}, STEEL_DARK);
    // The pivot is on the base's top and the lever's boxes rise from it, so the lever leans about
    // its foot. The rest turn of 30 degrees tips it towards +z.
    const int lever = b.node("Lever", -1, {0.0f, 0.06f, 0.0f}, about({1, 0, 0}, 30.0f));
    b.box(lever, {0.04f, 0.1f, 0.04f}, {0.0f, 0.05f, 0.0f}, CLOTH);
    b.box(lever, {0.07f, 0.03f, 0.05f}, {0.0f, 0.105f, 0.0f}, CLOTH);
}

void recycler(GlbBuilder& b) {
    const int n = b.node("Body");
    b.box(n, {1.0f, 0.75f, 1.0f}, {0.0f, 0.375f, 0.0f}, METAL);
    b.box(n, {0.8f, 0.25f, 0.6f}, {0.0f, 0.88f, -0.1f}, STEEL_DARK);
    for (const char* r : {"RollerA", "RollerB"}) {
        // r[6] is the last letter of the name, so "RollerA" goes to x = -0.15 and the other to
        // 0.15. A name with fewer letters would break this test.
        const int roller = b.node(r, -1, {r[6] == 'A' ? -0.15f : 0.15f, 0.9f, -0.1f});
        b.cylinder(roller, 0.08f, 0.08f, 0.55f, {0.0f, 0.0f, 0.0f}, STEEL_DARK, 10, about({1, 0, 0}, 90.0f));
    }
    const int fan = b.node("Fan", -1, {0.36f, 0.4f, 0.51f});
    for (int k = 0; k < 2; ++k) b.box(fan, {0.22f, 0.04f, 0.01f}, {0.0f, 0.0f, 0.0f}, STEEL_DARK);
    // These names count from 1, unlike the scraps below, which start at 0. The lights come to x =
    // -0.27, -0.19 and -0.11.
    for (int k = 1; k <= 3; ++k) {
        const int led = b.node("Led" + std::to_string(k), -1, {-0.35f + 0.08f * k, 0.62f, 0.505f});
        b.box(led, {0.04f, 0.04f, 0.01f}, {0.0f, 0.0f, 0.0f}, GREEN_LED);
    }
    for (int k = 0; k < 4; ++k) {
        const int scrap = b.node("Scrap" + std::to_string(k), -1, {-0.2f + 0.13f * k, 1.02f, -0.1f});
        b.box(scrap, {0.08f, 0.05f, 0.06f}, {0.0f, 0.0f, 0.0f}, COPPER);
    }
    b.node("ScreenAnchor", -1, {-0.2f, 0.45f, 0.51f});
}

void fish_trap(GlbBuilder& b) {
    const int n = b.node("Cage");
    // A quarter turn about z lays the cylinders along x. The cage and its hoops must share it, and
    // the hoops' larger radius of 0.255 keeps them outside the cage's 0.24.
    const glm::quat lying = about({0, 0, 1}, 90.0f);
    b.cylinder(n, 0.24f, 0.24f, 0.9f, {0.0f, 0.25f, 0.0f}, GlbBuilder::paint({0.45f, 0.36f, 0.2f}, 0.9f), 10, lying);
    for (float x : {-0.42f, -0.15f, 0.15f, 0.42f})
        b.cylinder(n, 0.255f, 0.255f, 0.03f, {x, 0.25f, 0.0f}, WOOD_DARK, 10, lying);
}

void dining_table(GlbBuilder& b) {
    const int n = b.node("Table");
    b.box(n, {1.0f, 0.06f, 1.0f}, {0.0f, 0.77f, 0.0f}, WOOD);
    // The legs end at 0.74, exactly where the 0.06 thick top begins.
    for (float x : {-0.42f, 0.42f})
        for (float z : {-0.42f, 0.42f}) b.box(n, {0.07f, 0.74f, 0.07f}, {x, 0.37f, z}, WOOD_DARK);
}

void workbench(GlbBuilder& b) {
    const int n = b.node("Bench");
    b.box(n, {1.0f, 0.14f, 1.0f}, {0.0f, 0.93f, 0.0f}, WOOD);
    for (float x : {-0.42f, 0.42f})
        for (float z : {-0.42f, 0.42f}) b.box(n, {0.1f, 0.86f, 0.1f}, {x, 0.43f, z}, WOOD_DARK);
    b.box(n, {0.9f, 0.05f, 0.9f}, {0.0f, 0.25f, 0.0f}, WOOD_DARK);
    // The tools are children of the bench, with heights chosen to rest on its top at 1.0: the
    // saw's blade is 0.01 thick and centred at 1.005. Raising the top means raising them too.
    const int saw = b.node("Saw", n);
    b.box(saw, {0.45f, 0.01f, 0.12f}, {0.1f, 1.005f, 0.2f}, METAL);
    b.box(saw, {0.12f, 0.03f, 0.05f}, {-0.17f, 1.015f, 0.2f}, WOOD_DARK);
    const int hammer = b.node("Hammer", n);
    b.box(hammer, {0.05f, 0.03f, 0.3f}, {-0.25f, 1.015f, -0.2f}, WOOD_DARK);
    b.box(hammer, {0.12f, 0.05f, 0.05f}, {-0.25f, 1.025f, -0.35f}, STEEL_DARK);
}

void furnace(GlbBuilder& b) {
    const int n = b.node("Body");
    b.box(n, {1.0f, 1.0f, 1.0f}, {0.0f, 0.5f, 0.0f}, STONE);
    b.box(n, {0.5f, 0.2f, 0.5f}, {0.0f, 1.1f, -0.1f}, STONE);
    // The fire box's mouth: a dark frame around the flames, which stand in it.
    b.box(n, {0.55f, 0.06f, 0.02f}, {0.0f, 0.545f, 0.5f}, STEEL_DARK);
    b.box(n, {0.55f, 0.06f, 0.02f}, {0.0f, 0.155f, 0.5f}, STEEL_DARK);
    for (float x : {-0.245f, 0.245f}) b.box(n, {0.06f, 0.45f, 0.02f}, {x, 0.35f, 0.5f}, STEEL_DARK);
    // The sloping screen panel over the front edge, which the furnace screen lies on.
    b.box(n, {0.5f, 0.2f, 0.03f}, {0.0f, 1.115f, 0.29f}, STEEL_DARK, about({1, 0, 0}, -47.2f));
    // The node is at the flame's middle, so the clip rocks it about that point. It reaches z =
    // 0.525, in front of the frame at 0.51, and its look names the mesh "glow_fire".
    const int flame = b.node("Flame", -1, {0.0f, 0.3f, 0.505f});
    b.box(flame, {0.4f, 0.25f, 0.04f}, {0.0f, 0.0f, 0.0f}, FIRE);
    // Swings from -4 to 4 degrees in 0.4 seconds; the node's rest pose is upright, midway between
    // the two.
    b.clip("Fire", flame, about({0, 0, 1}, -4.0f), about({0, 0, 1}, 4.0f), 0.4f);
}

void cutter(GlbBuilder& b) {
    const int n = b.node("Base");
    b.box(n, {1.0f, 0.7f, 1.0f}, {0.0f, 0.35f, 0.0f}, METAL);
    b.box(n, {0.9f, 0.05f, 0.9f}, {0.0f, 0.725f, 0.0f}, STEEL_DARK);
    // The control console at the front right, tilted back; the screen and its lights lie on it.
    b.box(n, {0.36f, 0.24f, 0.05f}, {0.27f, 0.87f, 0.32f}, STEEL_DARK, about({1, 0, 0}, -20.05f));
    // The hub lies along x, so the blade stands upright in the y-z plane. Its radius of 0.22 takes
    // it down to 0.63, through the table top at 0.75. As a child of the hub it turns with it about
    // x.
    const int hub = b.node("Hub", -1, {0.0f, 0.85f, 0.0f});
    b.cylinder(hub, 0.05f, 0.05f, 0.1f, {0.0f, 0.0f, 0.0f}, STEEL_DARK, 10, about({0, 0, 1}, 90.0f));
    const int blade = b.node("Blade", hub);
    b.cylinder(blade, 0.22f, 0.22f, 0.01f, {0.0f, 0.0f, 0.0f}, METAL, 20, about({0, 0, 1}, 90.0f));
    const int ingot = b.node("Ingot", -1, {-0.2f, 0.78f, 0.0f});
    b.box(ingot, {0.25f, 0.06f, 0.12f}, {0.0f, 0.0f, 0.0f}, COPPER);
    const int slot = b.node("SlotGlow", -1, {0.3f, 0.5f, 0.505f});
    b.box(slot, {0.2f, 0.03f, 0.01f}, {0.0f, 0.0f, 0.0f}, GREEN_LED);
    for (int k = 0; k < 4; ++k) {
        // Steps of 0.012 for discs 0.01 thick leave gaps of 0.002, so the wafers show as a stack.
        // Their centres rise from 0.76 to 0.796.
        const int w = b.node("Wafer" + std::to_string(k), -1, {-0.3f, 0.76f + 0.012f * k, -0.25f});
        b.cylinder(w, 0.08f, 0.08f, 0.01f, {0.0f, 0.0f, 0.0f}, BLUE_CELL, 14);
    }
}

}  // namespace

// The functions only describe shapes; nothing is built until the caller invokes an entry. Each
// path is joined to the output folder, so it must stay relative and differ from the others.
std::vector<PropShape> prop_shapes() {
    return {
        {"models/door/door.glb", door},
        {"models/Household/chest.glb", chest},
        {"models/bed/bed.glb", bed},
        {"models/ladder/ladder.glb", ladder},
        {"models/fence/fence_picket.glb", fence},
        {"models/gate/gate_picket.glb", gate},
        {"models/Household/stove.glb", stove},
        {"models/Household/pot.glb", pot},
        {"models/Household/frying_pan.glb", pan},
        {"models/solar_panel/solar_panel.glb", solar},
        {"models/WindTurbine/wind_turbine.glb", turbine},
        {"models/Battery/battery.glb", battery},
        {"models/Controller/controller.glb", controller},
        {"models/Junction/junction.glb", junction},
        {"models/Household/safe.glb", safe},
        {"models/Socket/socket.glb", socket},
        {"models/ElectricLamp/electric_lamp.glb", elamp},
        {"models/PowerSwitch/power_switch.glb", power_switch},
        {"models/Recycler/recycler.glb", recycler},
        {"models/FishTrap/fish_trap.glb", fish_trap},
        {"models/DiningTable/dining_table.glb", dining_table},
        {"models/Household/workbench.glb", workbench},
        {"models/Household/furnace.glb", furnace},
        {"models/Cutter/cutter.glb", cutter},
    };
}
