/*
 * Builds the held models out of boxes and cylinders, in coordinates where -z is forward. Each
 * function adds a main node, hangs its shapes on the index it gets back and adds child nodes for
 * parts that must be found or moved separately. `hand_shapes` pairs these functions with output
 * paths; the caller runs each on an empty builder and writes the result. The looks are shared
 * constants, so parts with the same look end up with one material within a file.
 */
#include "hand_shapes.h"

#include <glm/gtc/quaternion.hpp>

namespace {

using V = glm::vec3;
using L = GlbBuilder::Look;


const L GUNMETAL = GlbBuilder::paint({0.24f, 0.26f, 0.3f}, 0.45f, 0.7f);
const L PLATE = GlbBuilder::paint({0.7f, 0.72f, 0.76f}, 0.35f, 0.8f);
const L GRIP = GlbBuilder::paint({0.12f, 0.12f, 0.13f}, 0.9f);
// The emission repeats the colour, so the part shines in its own tint. The name goes to the
// material; it reaches a mesh only where such a part is a node's first shape.
const L CELL_BLUE = GlbBuilder::paint({0.35f, 0.85f, 1.0f}, 0.3f, 0.0f, {0.35f, 0.85f, 1.0f}, "glow_cell");
const L CELL_ORANGE = GlbBuilder::paint({1.0f, 0.45f, 0.2f}, 0.3f, 0.0f, {1.0f, 0.45f, 0.2f}, "glow_cell");
const L GLASS = GlbBuilder::paint({0.2f, 0.35f, 0.45f}, 0.1f, 0.2f);
const L HILT = GlbBuilder::paint({0.55f, 0.57f, 0.6f}, 0.3f, 0.9f);
const L HILT_BAND = GlbBuilder::paint({0.1f, 0.1f, 0.11f}, 0.8f);
const L BLADE = GlbBuilder::paint({1.0f, 1.0f, 1.0f}, 0.2f, 0.0f, {1.0f, 1.0f, 1.0f}, "glow_blade");
const L CERAMIC = GlbBuilder::paint({0.9f, 0.88f, 0.82f}, 0.5f);
const L SCREEN = GlbBuilder::paint({0.3f, 0.85f, 0.55f}, 0.3f, 0.0f, {0.15f, 0.5f, 0.3f}, "glow_screen");
const L TIN = GlbBuilder::paint({0.6f, 0.62f, 0.64f}, 0.4f, 0.8f);
const L WATER = GlbBuilder::paint({0.2f, 0.45f, 0.75f}, 0.1f);
const L HANDLE = GlbBuilder::paint({0.35f, 0.24f, 0.14f}, 0.8f);

// Cylinders are built upright along y. A quarter turn about x takes +y to +z, so the height
// argument becomes a length along the barrel.
const glm::quat ALONG_Z = glm::angleAxis(glm::radians(90.0f), V(1.0f, 0.0f, 0.0f));

// The parts meet end to end: the body reaches forward to z = -0.12, where the barrel starts, and
// the barrel ends at -0.24.
void blaster(GlbBuilder& b) {
    const int body = b.node("Blaster");
    b.box(body, {0.06f, 0.07f, 0.2f}, {0.0f, 0.0f, -0.02f}, GUNMETAL);
    b.box(body, {0.05f, 0.02f, 0.16f}, {0.0f, 0.045f, -0.03f}, PLATE);
    b.box(body, {0.045f, 0.12f, 0.05f}, {0.0f, -0.08f, 0.05f}, GRIP);
    b.box(body, {0.03f, 0.03f, 0.06f}, {0.0f, 0.0f, 0.06f}, CELL_BLUE);
    b.cylinder(body, 0.018f, 0.022f, 0.12f, {0.0f, 0.005f, -0.18f}, GUNMETAL, 10, ALONG_Z);
    b.cylinder(body, 0.024f, 0.024f, 0.015f, {0.0f, 0.005f, -0.235f}, CELL_BLUE, 10, ALONG_Z);
    // An empty node marks the muzzle. It sits just ahead of the glowing ring, whose front is at
    // -0.235 - 0.0075 = -0.2425, so move it along with the barrel.
    b.node("B_Tip", body, {0.0f, 0.005f, -0.245f});
}

void rifle(GlbBuilder& b) {
    const int body = b.node("Rifle");
    b.box(body, {0.07f, 0.09f, 0.42f}, {0.0f, 0.0f, 0.0f}, GUNMETAL);
    b.box(body, {0.06f, 0.12f, 0.22f}, {0.0f, -0.02f, 0.31f}, GRIP);  // stock
    b.box(body, {0.045f, 0.12f, 0.05f}, {0.0f, -0.1f, 0.1f}, GRIP);
    b.box(body, {0.05f, 0.03f, 0.12f}, {0.0f, -0.055f, -0.08f}, CELL_ORANGE);
    b.cylinder(body, 0.016f, 0.02f, 0.36f, {0.0f, 0.01f, -0.39f}, PLATE, 10, ALONG_Z);
    b.cylinder(body, 0.026f, 0.026f, 0.03f, {0.0f, 0.01f, -0.575f}, CELL_ORANGE, 10, ALONG_Z);
    // The scope's shapes are placed relative to this node, 0.075 above the rifle's origin. Its
    // foot spans 0.03 to 0.06 in the rifle's height and so joins the body, whose top is 0.045, to
    // the tube.
    const int scope = b.node("Scope", body, {0.0f, 0.075f, -0.02f});
    b.cylinder(scope, 0.022f, 0.022f, 0.2f, {0.0f, 0.0f, 0.0f}, GUNMETAL, 12, ALONG_Z);
    b.cylinder(scope, 0.02f, 0.02f, 0.005f, {0.0f, 0.0f, -0.1f}, GLASS, 12, ALONG_Z);
    b.box(scope, {0.02f, 0.03f, 0.04f}, {0.0f, -0.03f, 0.0f}, GUNMETAL);
    // Level with the ring's front face: -0.575 - 0.015 = -0.59.
    b.node("R_Muzzle", body, {0.0f, 0.01f, -0.59f});
}

void saber(GlbBuilder& b) {
    // The blade grows along its node's z from the hilt's top, so its node
    // sits there and its mesh runs forwards (-z) from it.
    const int hilt = b.node("Hilt");
    b.cylinder(hilt, 0.022f, 0.024f, 0.26f, {0.0f, 0.0f, 0.0f}, HILT, 14, ALONG_Z);
    for (float z : {0.04f, 0.07f, 0.1f}) b.cylinder(hilt, 0.026f, 0.026f, 0.014f, {0.0f, 0.0f, z}, HILT_BAND, 14, ALONG_Z);
    b.cylinder(hilt, 0.03f, 0.026f, 0.03f, {0.0f, 0.0f, -0.14f}, HILT_BAND, 14, ALONG_Z);
    b.box(hilt, {0.012f, 0.02f, 0.03f}, {0.0f, 0.026f, 0.0f}, CELL_BLUE);
    // The collar's front is at -0.14 - 0.015 = -0.155, which is this node's z. The blade is 0.9
    // long and centred at -0.45, so it runs from 0 to -0.9 and stays attached to the hilt when the
    // node is scaled along z.
    const int blade = b.node("Blade", hilt, {0.0f, 0.0f, -0.155f});
    b.cylinder(blade, 0.012f, 0.014f, 0.9f, {0.0f, 0.0f, -0.45f}, BLADE, 12, ALONG_Z);
    // A child of the blade, so it follows the blade's transform. It is wider and, at 0.92 long,
    // sticks out 0.01 past both ends.
    const int glow = b.node("BladeGlow", blade);
    b.cylinder(glow, 0.022f, 0.024f, 0.92f, {0.0f, 0.0f, -0.45f}, BLADE, 12, ALONG_Z);
}

void pager(GlbBuilder& b) {
    const int body = b.node("Pager");
    b.box(body, {0.12f, 0.04f, 0.18f}, {0.0f, 0.0f, 0.0f}, GRIP);
    b.box(body, {0.09f, 0.005f, 0.08f}, {0.0f, 0.0225f, -0.03f}, SCREEN);
    for (float x : {-0.03f, 0.0f, 0.03f}) b.box(body, {0.02f, 0.008f, 0.02f}, {x, 0.022f, 0.05f}, PLATE);
    b.cylinder(body, 0.006f, 0.006f, 0.05f, {0.045f, 0.045f, -0.07f}, PLATE, 8);
}

void bowl(GlbBuilder& b, const V& soup, const V& bits) {
    const int body = b.node("Bowl");
    b.cylinder(body, 0.11f, 0.07f, 0.08f, {0.0f, 0.04f, 0.0f}, CERAMIC, 18);
    b.cylinder(body, 0.1f, 0.1f, 0.01f, {0.0f, 0.075f, 0.0f}, GlbBuilder::paint(soup, 0.3f), 18);
    for (const V& at : {V(0.03f, 0.082f, 0.02f), V(-0.04f, 0.082f, -0.01f), V(0.01f, 0.082f, -0.05f)})
        b.box(body, {0.025f, 0.012f, 0.025f}, at, GlbBuilder::paint(bits, 0.6f));
}

void bucket(GlbBuilder& b, bool water) {
    const int body = b.node("Bucket");
    b.cylinder(body, 0.14f, 0.11f, 0.26f, {0.0f, 0.13f, 0.0f}, TIN, 16);
    b.box(body, {0.3f, 0.015f, 0.015f}, {0.0f, 0.3f, 0.0f}, HANDLE);
    // The posts run from 0.23 to 0.30, overlapping the rim at 0.26 below and the handle bar above.
    for (float x : {-0.145f, 0.145f}) b.box(body, {0.012f, 0.07f, 0.012f}, {x, 0.265f, 0.0f}, TIN);
    if (water) b.cylinder(body, 0.13f, 0.13f, 0.01f, {0.0f, 0.23f, 0.0f}, WATER, 16);
}

}  // namespace

// The lambdas fix the extra arguments of `bowl` and `bucket`, giving every entry the same call
// with just a builder. Two entries with one path would overwrite each other's file.
std::vector<PropShape> hand_shapes() {
    return {
        {"models/Blaster/blaster.glb", blaster},
        {"models/Rifle/rifle.glb", rifle},
        {"models/Saber/saber.glb", saber},
        {"models/Pager/pager.glb", pager},
        {"models/Soup/soup.glb", [](GlbBuilder& b) { bowl(b, {0.75f, 0.45f, 0.2f}, {0.9f, 0.85f, 0.6f}); }},
        {"models/Soup/mushroom_soup.glb", [](GlbBuilder& b) { bowl(b, {0.6f, 0.5f, 0.35f}, {0.45f, 0.3f, 0.2f}); }},
        {"models/Soup/chicken_soup.glb", [](GlbBuilder& b) { bowl(b, {0.9f, 0.75f, 0.35f}, {0.95f, 0.9f, 0.8f}); }},
        {"models/Household/bucket.glb", [](GlbBuilder& b) { bucket(b, false); }},
        {"models/Household/bucket_water.glb", [](GlbBuilder& b) { bucket(b, true); }},
    };
}
