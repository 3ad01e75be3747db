#include "keep_figures.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "shown_paint.h"

namespace {

using Look = GlbBuilder::Look;

glm::quat about(const glm::vec3& axis, float degrees) { return glm::angleAxis(glm::radians(degrees), axis); }

// A low metal tomb 1.96 m long (x), 0.72 m high and 0.96 m wide standing on
// its origin; the lid hinges on its back edge (-z) and "Open" swings it up.
void grave(GlbBuilder& b) {
    // Little metal: without reflections to show, a metallic tomb reads as a hole in the grass.
    const Look hull = shown({0.3f, 0.33f, 0.38f}, 0.45f, 0.25f);
    const Look rim = shown({0.42f, 0.45f, 0.5f}, 0.4f, 0.25f);
    const Look dark = shown({0.08f, 0.09f, 0.1f}, 0.8f);
    const Look glow = shown({0.35f, 0.85f, 1.0f}, 0.3f, 0.0f, {0.35f, 0.85f, 1.0f}, "glow_grave");
    const int root = b.node("Grave");
    const int base = b.node("Tomb", root);
    b.box(base, {1.96f, 0.08f, 0.96f}, {0.0f, 0.04f, 0.0f}, dark);   // the foot
    b.box(base, {1.86f, 0.44f, 0.86f}, {0.0f, 0.3f, 0.0f}, hull);
    b.box(base, {1.9f, 0.05f, 0.9f}, {0.0f, 0.5f, 0.0f}, rim);
    b.box(base, {1.6f, 0.03f, 0.6f}, {0.0f, 0.51f, 0.0f}, dark);     // the hollow under the lid
    for (const float z : {-0.435f, 0.435f}) b.box(base, {1.5f, 0.03f, 0.01f}, {0.0f, 0.3f, z}, glow);  // side seams
    const int lid = b.node("Lid", root, {0.0f, 0.525f, -0.45f});
    b.box(lid, {1.94f, 0.12f, 0.94f}, {0.0f, 0.06f, 0.45f}, rim);
    b.box(lid, {1.7f, 0.07f, 0.7f}, {0.0f, 0.155f, 0.45f}, hull);
    // A bar across and one along: the marker of the fallen.
    b.box(lid, {1.0f, 0.02f, 0.07f}, {0.0f, 0.2f, 0.45f}, glow);
    b.box(lid, {0.07f, 0.02f, 0.44f}, {-0.2f, 0.2f, 0.45f}, glow);
    // Opening lifts the front edge up and back over the hinge.
    b.track("Open", lid, {0.0f, 0.35f, 0.7f}, {about({1, 0, 0}, 0.0f), about({1, 0, 0}, -55.0f), about({1, 0, 0}, -105.0f)});
}

// The landing pod, 2 m long (x), 1 m wide: a white tub with its glass lid
// hinged at the -x end, the control panel on the +z side where the screen's
// text and LEDs go (x 0.22 .. 0.62 and 0.7, y about 0.47, face at z 0.525).
void pod(GlbBuilder& b) {
    const Look shell = shown({0.86f, 0.87f, 0.86f}, 0.5f, 0.1f);
    const Look trim = shown({0.34f, 0.37f, 0.41f}, 0.5f, 0.3f);
    const Look dark = shown({0.12f, 0.13f, 0.15f}, 0.7f);
    const Look bed = shown({0.26f, 0.36f, 0.44f}, 0.9f);
    const Look screen = shown({0.03f, 0.06f, 0.08f}, 0.2f);
    const Look glass = shown({0.42f, 0.55f, 0.62f}, 0.1f, 0.2f);
    const Look strip = shown({0.3f, 0.95f, 1.0f}, 0.3f, 0.0f, {0.3f, 0.95f, 1.0f});
    const int root = b.node("Pod");
    const int tub = b.node("Tub", root);
    b.box(tub, {1.9f, 0.12f, 0.9f}, {0.0f, 0.06f, 0.0f}, dark);  // the skid
    b.box(tub, {2.0f, 0.46f, 1.0f}, {0.0f, 0.35f, 0.0f}, shell);
    b.box(tub, {1.8f, 0.04f, 0.9f}, {0.0f, 0.6f, 0.0f}, trim);
    b.box(tub, {1.7f, 0.06f, 0.7f}, {0.0f, 0.62f, 0.0f}, bed);
    b.box(tub, {0.3f, 0.1f, 0.5f}, {-0.72f, 0.68f, 0.0f}, bed);  // the head rest
    for (const float x : {-1.0f, 1.0f}) b.box(tub, {0.04f, 0.3f, 0.7f}, {x * 1.0f, 0.34f, 0.0f}, trim);  // end caps
    // The control panel and its dark screen face.
    b.box(tub, {0.66f, 0.32f, 0.03f}, {0.46f, 0.47f, 0.51f}, trim);
    b.box(tub, {0.42f, 0.2f, 0.01f}, {0.42f, 0.47f, 0.52f}, screen);
    b.box(tub, {0.08f, 0.22f, 0.01f}, {0.7f, 0.472f, 0.52f}, screen);  // behind the four LEDs
    const int strips = b.node("PodStrip", root);
    for (const float z : {-0.505f, 0.505f}) b.box(strips, {1.6f, 0.03f, 0.01f}, {-0.1f, 0.25f, z}, strip);
    b.box(strips, {0.01f, 0.03f, 0.7f}, {-1.022f, 0.25f, 0.0f}, strip);
    // The lid turns about its own z at the hinge: +62° lifts its free end.
    const int lid = b.node("Lid", root, {-0.95f, 0.64f, 0.0f});
    b.box(lid, {1.9f, 0.06f, 0.06f}, {0.95f, 0.03f, -0.45f}, trim);
    b.box(lid, {1.9f, 0.06f, 0.06f}, {0.95f, 0.03f, 0.45f}, trim);
    b.box(lid, {0.06f, 0.06f, 0.9f}, {1.87f, 0.03f, 0.0f}, trim);
    b.box(lid, {0.06f, 0.14f, 0.9f}, {0.03f, 0.07f, 0.0f}, trim);
    b.box(lid, {1.8f, 0.05f, 0.84f}, {0.95f, 0.12f, 0.0f}, glass);
    b.box(lid, {1.5f, 0.06f, 0.64f}, {1.0f, 0.17f, 0.0f}, glass);
    const int lamp = b.node("LidLight", lid);
    b.box(lamp, {0.3f, 0.03f, 0.12f}, {0.16f, 0.16f, 0.0f}, strip);
}

// A spawn beacon: a ringed mast on a footing with its lamp at 3.2 m in the
// planet's light, some 3.8 m high, standing on its origin.
void beacon(GlbBuilder& b, const glm::vec3& light, const glm::vec3& paint) {
    const Look metal = shown({0.5f, 0.52f, 0.55f}, 0.45f, 0.4f);
    const Look dark = shown({0.16f, 0.17f, 0.19f}, 0.7f, 0.2f);
    const Look band = shown(paint, 0.55f, 0.1f);
    const Look lamp = shown(light, 0.3f, 0.0f, light, "glow_beacon");
    const int root = b.node("Beacon");
    const int mast = b.node("Mast", root);
    b.cylinder(mast, 0.6f, 0.7f, 0.2f, {0.0f, 0.1f, 0.0f}, dark, 8);
    for (int k = 0; k < 4; ++k) {
        const glm::quat turn = about({0, 1, 0}, 45.0f + 90.0f * float(k));
        b.box(mast, {0.08f, 0.6f, 0.45f}, turn * glm::vec3(0.0f, 0.45f, 0.28f), metal, turn);  // the fins
    }
    b.cylinder(mast, 0.16f, 0.22f, 2.9f, {0.0f, 1.65f, 0.0f}, metal, 10);
    for (const float y : {0.9f, 1.8f, 2.6f}) b.cylinder(mast, 0.25f, 0.25f, 0.12f, {0.0f, y, 0.0f}, band, 10);
    b.cylinder(mast, 0.34f, 0.26f, 0.12f, {0.0f, 3.05f, 0.0f}, dark, 10);
    b.cylinder(mast, 0.2f, 0.2f, 0.4f, {0.0f, 3.3f, 0.0f}, lamp, 10);
    b.cylinder(mast, 0.08f, 0.32f, 0.14f, {0.0f, 3.57f, 0.0f}, dark, 10);
    b.box(mast, {0.03f, 0.3f, 0.03f}, {0.0f, 3.78f, 0.0f}, metal);  // the aerial
}

void beacon_arida(GlbBuilder& b) { beacon(b, {1.0f, 0.62f, 0.25f}, {0.78f, 0.62f, 0.4f}); }
void beacon_petra(GlbBuilder& b) { beacon(b, {0.4f, 1.0f, 0.3f}, {0.42f, 0.5f, 0.36f}); }
void beacon_silva(GlbBuilder& b) { beacon(b, {0.35f, 0.95f, 0.9f}, {0.25f, 0.5f, 0.48f}); }
void beacon_serdolik(GlbBuilder& b) { beacon(b, {1.0f, 0.25f, 0.08f}, {0.6f, 0.24f, 0.16f}); }
void beacon_kuznya(GlbBuilder& b) { beacon(b, {1.0f, 0.45f, 0.1f}, {0.36f, 0.34f, 0.32f}); }

}  // namespace

const std::vector<AlienFigure>& keep_figures() {
    static const std::vector<AlienFigure> figures = {
        {"models/Grave/grave.glb", grave},
        {"models/Pod/pod.glb", pod},
        {"models/Beacons/beacon_arida.glb", beacon_arida},
        {"models/Beacons/beacon_petra.glb", beacon_petra},
        {"models/Beacons/beacon_silva.glb", beacon_silva},
        {"models/Beacons/beacon_serdolik.glb", beacon_serdolik},
        {"models/Beacons/beacon_kuznya.glb", beacon_kuznya},
    };
    return figures;
}
