#include "site_figures.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "shown_paint.h"

namespace {

using Look = GlbBuilder::Look;

constexpr float PI = 3.14159265f;

glm::quat about(const glm::vec3& axis, float degrees) { return glm::angleAxis(glm::radians(degrees), axis); }

// A fixed small hash: the scattered pieces lie the same on every run.
float draw(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return float(h & 0xFFFFu) / 65535.0f;
}

// An arch of boxes in the x-y plane of a node, its feet at x = ±rx on y = 0:
// segments from..to of `count` round the half ellipse (0 at the +x foot).
void arch(GlbBuilder& b, int node, float rx, float ry, float z, int count, int from, int to, const glm::vec2& thick,
          const Look& look) {
    for (int k = from; k < to; ++k) {
        const float a0 = PI * float(k) / float(count), a1 = PI * float(k + 1) / float(count);
        const glm::vec2 p0(rx * std::cos(a0), ry * std::sin(a0)), p1(rx * std::cos(a1), ry * std::sin(a1));
        const glm::vec2 d = p1 - p0, m = (p0 + p1) * 0.5f;
        const float turn = std::atan2(d.y, d.x);
        b.box(node, {glm::length(d) + thick.x * 0.6f, thick.x, thick.y}, {m.x, m.y, z}, look,
              glm::angleAxis(turn, glm::vec3(0, 0, 1)));
    }
}

// ---- the crash shuttle

struct ShuttlePaint {
    glm::vec3 hull, band, panel;
};

// The loose parts are nodes of their own at the top of the model, each
// centred on its origin, as the crash tears them off and throws them.
void shuttle(GlbBuilder& b, const ShuttlePaint& p) {
    const Look hull = shown(p.hull, 0.6f, 0.1f);
    const Look band = shown(p.band, 0.55f, 0.1f);
    const Look panel = shown(p.panel, 0.5f, 0.25f);
    const Look metal = shown({0.46f, 0.47f, 0.49f}, 0.45f, 0.15f);
    const Look soot = shown({0.36f, 0.33f, 0.31f}, 0.95f);
    const Look glass = shown({0.16f, 0.24f, 0.30f}, 0.15f, 0.2f);
    const Look nose = shown({0.30f, 0.26f, 0.24f}, 0.9f, 0.0f, {}, "heat");
    const Look shield = shown({0.24f, 0.21f, 0.20f}, 0.95f, 0.0f, {}, "heat");
    const glm::quat along_z = about({1, 0, 0}, 90.0f);
    const int body = b.node("Hull");
    b.box(body, {2.0f, 1.2f, 3.2f}, {0.0f, 0.0f, 0.4f}, hull);
    b.box(body, {2.04f, 0.26f, 3.0f}, {0.0f, 0.12f, 0.45f}, band);
    b.box(body, {1.4f, 0.04f, 1.3f}, {0.1f, 0.61f, -0.5f}, soot);
    b.box(body, {0.04f, 0.5f, 1.1f}, {1.01f, -0.2f, -0.7f}, soot);
    b.box(body, {1.1f, 0.32f, 0.06f}, {0.0f, 0.34f, -1.23f}, glass);
    b.box(body, {0.06f, 0.8f, 0.9f}, {-1.02f, 0.02f, 1.1f}, panel);
    b.box(body, {0.5f, 0.06f, 0.02f}, {-1.055f, 0.3f, 1.1f}, metal);  // the hatch's handle
    for (const float z : {-0.4f, 0.6f, 1.6f}) b.box(body, {2.06f, 0.03f, 0.04f}, {0.0f, -0.3f, z}, metal);  // seams
    const int heat = b.node("Nose");
    b.box(heat, {1.6f, 0.9f, 1.2f}, {0.0f, -0.08f, -1.6f}, nose);
    b.box(heat, {1.0f, 0.55f, 0.3f}, {0.0f, -0.14f, -2.3f}, nose);
    b.box(heat, {2.1f, 0.18f, 4.3f}, {0.0f, -0.66f, -0.05f}, shield);
    for (const float x : {-0.5f, 0.5f}) {
        const int e = b.node(x < 0.0f ? "EngineL" : "EngineR", -1, {x, -0.05f, 2.3f});
        b.cylinder(e, 0.34f, 0.42f, 0.6f, {0.0f, 0.0f, 0.0f}, metal, 12, along_z);
        b.box(e, {0.5f, 0.5f, 0.08f}, {0.0f, 0.0f, 0.32f}, shield);
    }
    b.box(b.node("Debris_FinTop", -1, {0.0f, 0.96f, 1.5f}), {0.12f, 0.75f, 1.0f}, {0.0f, 0.0f, 0.0f}, band);
    b.box(b.node("Debris_Panel1", -1, {1.04f, 0.0f, 0.1f}), {0.08f, 0.7f, 1.2f}, {0.0f, 0.0f, 0.0f}, panel);
    b.box(b.node("Debris_Panel2", -1, {-1.04f, 0.0f, -0.3f}), {0.08f, 0.7f, 1.2f}, {0.0f, 0.0f, 0.0f}, panel);
    const int antenna = b.node("Debris_Antenna", -1, {0.45f, 1.05f, -0.6f});
    b.cylinder(antenna, 0.03f, 0.05f, 0.9f, {0.0f, 0.0f, 0.0f}, metal, 8);
    b.box(antenna, {0.16f, 0.03f, 0.16f}, {0.0f, 0.42f, 0.0f}, metal);
}

void shuttle_standard(GlbBuilder& b) { shuttle(b, {{0.80f, 0.81f, 0.78f}, {0.93f, 0.45f, 0.12f}, {0.58f, 0.60f, 0.62f}}); }
void shuttle_desert(GlbBuilder& b) { shuttle(b, {{0.80f, 0.70f, 0.52f}, {0.55f, 0.30f, 0.16f}, {0.62f, 0.54f, 0.42f}}); }

// ---- the derelict sites

// The alien ship: a long hull of dark ribs along z, lit violet from inside,
// its plates torn away in places, the nose buried, the tail broken off.
// Inside stay clear: the nest at (0, 6) and the notes at (2, -10), (-3, 0), (3, 3.5).
void wreck(GlbBuilder& b) {
    const Look rib = shown({0.2f, 0.18f, 0.24f}, 0.55f, 0.4f);
    const Look plate = shown({0.28f, 0.25f, 0.32f}, 0.6f, 0.3f);
    const Look glow = shown({0.75f, 0.35f, 1.0f}, 0.4f, 0.0f, {0.75f, 0.35f, 1.0f});
    const Look egg = shown({0.36f, 0.42f, 0.26f}, 0.5f, 0.0f, {0.1f, 0.16f, 0.04f});
    const Look scorch = shown({0.1f, 0.09f, 0.1f}, 0.95f);
    const int root = b.node("Wreck");
    // Rolled a little onto its side where it came down.
    const int hull = b.node("Hull", root, {0.0f, -0.3f, 0.0f}, about({0, 0, 1}, 6.0f));
    constexpr int SEGS = 8;
    for (int k = 0; k < 9; ++k) {
        const float z = -18.0f + 4.0f * float(k);
        const float shrink = k == 0 ? 0.8f : 1.0f;
        // Some ribs broke at the crown or lost a side.
        const int from = k == 7 ? 3 : 0, to = k == 3 ? 6 : k == 8 ? 4 : SEGS;
        arch(b, hull, 5.2f * shrink, 6.3f * shrink, z, SEGS, from, to, {0.5f, 0.6f}, rib);
        arch(b, hull, 4.85f * shrink, 5.95f * shrink, z, SEGS, from, to, {0.1f, 0.3f}, glow);
    }
    // The spine along the crown, broken over the middle.
    b.box(hull, {0.7f, 0.5f, 13.0f}, {0.0f, 6.35f, -11.0f}, rib);
    b.box(hull, {0.7f, 0.5f, 9.0f}, {0.0f, 6.3f, 9.5f}, rib, about({1, 0, 0}, 3.0f));
    // Hull plates between the ribs, many torn away; the lowest ones of the
    // +x side are gone along most of the hull, so the way in stays open.
    for (int gap = 0; gap < 8; ++gap)
        for (int s = 0; s < SEGS; ++s) {
            if (draw(uint32_t(gap), uint32_t(s)) < 0.28f) continue;
            if (s < 2 && gap > 1 && gap < 6) continue;
            const float a0 = PI * float(s) / float(SEGS), a1 = PI * float(s + 1) / float(SEGS);
            const glm::vec2 p0(5.35f * std::cos(a0), 6.5f * std::sin(a0)), p1(5.35f * std::cos(a1), 6.5f * std::sin(a1));
            const glm::vec2 d = p1 - p0, m = (p0 + p1) * 0.5f;
            b.box(hull, {glm::length(d), 0.14f, 3.6f}, {m.x, m.y, -16.0f + 4.0f * float(gap)}, plate,
                  glm::angleAxis(std::atan2(d.y, d.x), glm::vec3(0, 0, 1)));
        }
    // The nose, tapering ahead and driven into the ground.
    const glm::quat ahead = about({1, 0, 0}, -90.0f);
    const int nose = b.node("Nose", root, {0.0f, 0.0f, -20.0f}, about({1, 0, 0}, 8.0f));
    b.cylinder(nose, 1.4f, 5.2f, 9.0f, {0.0f, 2.6f, -4.5f}, plate, 8, ahead);
    b.cylinder(nose, 0.6f, 1.4f, 1.6f, {0.0f, 2.6f, -9.8f}, rib, 8, ahead);
    b.box(nose, {3.2f, 0.35f, 2.4f}, {0.0f, 4.9f, -3.4f}, glow, about({1, 0, 0}, -20.0f));  // the dead eye of the bridge
    for (const float x : {-3.6f, 3.6f}) b.box(nose, {0.5f, 0.5f, 7.0f}, {x, 1.0f, -3.5f}, rib, about({0, 1, 0}, x > 0 ? -18.0f : 18.0f));
    // The broken tail beside the hull, with its fins and engine bells.
    const int tail = b.node("Tail", root, {8.5f, 0.0f, 25.0f}, about({0, 1, 0}, 28.0f) * about({0, 0, 1}, -14.0f));
    b.cylinder(tail, 4.2f, 3.0f, 7.0f, {0.0f, 3.2f, 0.0f}, plate, 8, ahead);
    b.box(tail, {0.4f, 4.2f, 3.6f}, {0.0f, 7.6f, 2.0f}, rib, about({1, 0, 0}, -18.0f));
    b.box(tail, {4.0f, 0.4f, 2.8f}, {-4.6f, 2.4f, 2.0f}, rib, about({0, 0, 1}, 20.0f));
    for (const float x : {-1.5f, 1.5f}) b.cylinder(tail, 1.0f, 1.4f, 1.8f, {x, 2.6f, 4.2f}, scorch, 10, about({1, 0, 0}, 90.0f));
    b.box(tail, {5.0f, 0.3f, 0.2f}, {0.0f, 3.2f, -3.55f}, glow);
    // The brood's clutch behind the nest, and chunks of hull strewn about.
    const int clutch = b.node("Clutch", root);
    for (int k = 0; k < 7; ++k) {
        const float x = -2.2f + 0.75f * float(k), z = 9.2f + 0.9f * draw(7u, uint32_t(k));
        b.cylinder(clutch, 0.22f, 0.32f, 0.7f, {x, 0.35f, z}, egg, 8);
    }
    const int strewn = b.node("Strewn", root);
    for (int k = 0; k < 14; ++k) {
        const float side = k % 2 == 0 ? 1.0f : -1.0f;
        const float x = side * (7.5f + 5.0f * draw(11u, uint32_t(k))), z = -30.0f + 60.0f * draw(13u, uint32_t(k));
        const glm::vec3 size(0.6f + 1.6f * draw(17u, uint32_t(k)), 0.2f + 0.4f * draw(19u, uint32_t(k)),
                             0.8f + 2.0f * draw(23u, uint32_t(k)));
        b.box(strewn, size, {x, size.y * 0.4f, z}, k % 3 == 0 ? rib : plate,
              about({0, 1, 0}, 360.0f * draw(29u, uint32_t(k))) * about({0, 0, 1}, 20.0f * draw(31u, uint32_t(k)) - 10.0f));
    }
}

// The ring of obelisks about a stepped altar, the amber crystal hanging
// over it. Clear: the guardian at (0, 4), the notes about 5.5–6.2 m out.
void outpost(GlbBuilder& b) {
    const Look stone = shown({0.3f, 0.27f, 0.26f}, 0.9f);
    const Look dark = shown({0.18f, 0.16f, 0.16f}, 0.9f);
    const Look glyph = shown({1.0f, 0.55f, 0.15f}, 0.4f, 0.0f, {0.9f, 0.45f, 0.1f});
    const Look crystal = shown({1.0f, 0.62f, 0.2f}, 0.2f, 0.0f, {1.0f, 0.55f, 0.15f});
    const int root = b.node("Outpost");
    const int ring = b.node("Obelisks", root);
    for (int k = 0; k < 8; ++k) {
        const float a = 2.0f * PI * float(k) / 8.0f + 0.2f;
        const glm::vec3 at(9.0f * std::cos(a), 0.0f, 9.0f * std::sin(a));
        const glm::quat face = glm::angleAxis(-a, glm::vec3(0, 1, 0));
        if (k == 3 || k == 6) {
            // Fallen outward, broken in two.
            const glm::quat lie = face * about({0, 0, 1}, -86.0f);
            b.box(ring, {1.1f, 3.4f, 1.1f}, at + face * glm::vec3(2.0f, 0.5f, 0.0f), stone, lie);
            b.box(ring, {0.9f, 2.0f, 0.9f}, at + face * glm::vec3(5.0f, 0.4f, 0.6f), stone, lie * about({1, 0, 0}, 12.0f));
            b.box(ring, {1.3f, 1.0f, 1.3f}, at + glm::vec3(0.0f, 0.5f, 0.0f), dark, face);
            continue;
        }
        const float h = 5.0f + 2.0f * draw(3u, uint32_t(k));
        b.box(ring, {1.3f, 0.5f, 1.3f}, at + glm::vec3(0.0f, 0.25f, 0.0f), dark, face);
        b.box(ring, {1.0f, h, 1.0f}, at + glm::vec3(0.0f, h * 0.5f, 0.0f), stone, face);
        b.box(ring, {0.7f, 0.7f, 0.7f}, at + glm::vec3(0.0f, h + 0.2f, 0.0f), stone, face * about({1, 0, 0}, 45.0f));
        // Glyphs on the inner face, toward the altar.
        for (int g = 0; g < 3; ++g)
            b.box(ring, {0.08f, 0.5f, 0.4f}, at + face * glm::vec3(-0.52f, 1.6f + 1.1f * float(g), 0.0f), glyph, face);
    }
    const int altar = b.node("Altar", root);
    b.box(altar, {4.0f, 0.3f, 4.0f}, {0.0f, 0.15f, 0.0f}, dark);
    b.box(altar, {3.0f, 0.3f, 3.0f}, {0.0f, 0.45f, 0.0f}, stone);
    b.box(altar, {1.8f, 0.7f, 1.2f}, {0.0f, 0.95f, 0.0f}, stone);
    b.box(altar, {1.9f, 0.06f, 1.3f}, {0.0f, 1.33f, 0.0f}, glyph);
    const int gem = b.node("Crystal", root, {0.0f, 3.5f, 0.0f});
    b.box(gem, {0.6f, 0.6f, 0.6f}, {0.0f, 0.0f, 0.0f}, crystal, about({1, 0, 0}, 45.0f) * about({0, 0, 1}, 35.0f));
    b.box(gem, {0.3f, 1.2f, 0.3f}, {0.0f, 0.0f, 0.0f}, crystal, about({0, 1, 0}, 45.0f));
    for (int k = 0; k < 10; ++k) {  // rubble of the ring
        const float a = 2.0f * PI * draw(5u, uint32_t(k)), r = 10.5f + 1.5f * draw(7u, uint32_t(k));
        b.box(root, glm::vec3(0.4f + 0.5f * draw(9u, uint32_t(k))), {r * std::cos(a), 0.15f, r * std::sin(a)}, stone,
              about({0, 1, 0}, 90.0f * draw(2u, uint32_t(k))));
    }
}

// A rusted wall about a yard with its gate to the south, the cells along
// the north wall, and the smelter in the east glowing at its mouth; tunnel
// holes dug beyond the gate. Clear: the hunter at (0, 2), the notes at
// (6, -4), (-9, 9), (9, 3).
void prison(GlbBuilder& b) {
    const Look rust = shown({0.45f, 0.26f, 0.16f}, 0.85f, 0.4f);
    const Look rust_old = shown({0.4f, 0.24f, 0.17f}, 0.9f, 0.3f);
    const Look dark = shown({0.24f, 0.16f, 0.12f}, 0.9f, 0.3f);
    const Look brick = shown({0.36f, 0.3f, 0.28f}, 0.95f);
    const Look fire = shown({1.0f, 0.45f, 0.1f}, 0.4f, 0.0f, {1.0f, 0.45f, 0.1f});
    const Look hole = shown({0.04f, 0.03f, 0.03f}, 1.0f);
    const int root = b.node("Prison");
    const int walls = b.node("Walls", root);
    constexpr float W = 14.5f, H = 4.0f;
    // Panels of 3 m round the square; some fallen, the gate left open.
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k < 10; ++k) {
            const float t = -13.5f + 3.0f * float(k);
            if (side == 1 && std::abs(t) < 3.0f) continue;  // the gate
            const bool broken = draw(uint32_t(side), uint32_t(k)) < 0.15f;
            const float h = broken ? 1.2f : H;
            // Sides: 0 north (-z), 1 south (+z, the gate), 2 west (-x), 3 east (+x).
            const bool across = side < 2;
            const float out = side % 2 == 0 ? -W : W;
            const glm::vec3 at = across ? glm::vec3(t, h * 0.5f, out) : glm::vec3(out, h * 0.5f, t);
            const glm::vec3 size = across ? glm::vec3(3.0f, h, 0.6f) : glm::vec3(0.6f, h, 3.0f);
            b.box(walls, size, at, draw(uint32_t(side) + 9u, uint32_t(k)) < 0.5f ? rust : rust_old);
            if (!broken) b.box(walls, size + glm::vec3(0.1f, -H + 0.2f, 0.1f), at + glm::vec3(0.0f, H * 0.5f - 0.3f, 0.0f), dark);
            // A post at each panel's end.
            const glm::vec3 post = across ? glm::vec3(t + 1.5f, 2.2f, out) : glm::vec3(out, 2.2f, t + 1.5f);
            if (k < 9) b.box(walls, {0.8f, 4.4f, 0.8f}, post, dark);
        }
    for (const float x : {-3.0f, 3.0f}) b.box(walls, {1.0f, 5.2f, 1.0f}, {x, 2.6f, W}, dark);  // the gate's posts
    b.box(walls, {5.0f, 0.5f, 0.5f}, {0.6f, 0.25f, W + 2.0f}, rust, about({0, 1, 0}, 18.0f));  // the fallen bar
    // The cells: a row of barred fronts against the north wall.
    const int cells = b.node("Cells", root);
    for (int c = 0; c < 4; ++c) {
        const float x0 = -12.0f + 5.0f * float(c);
        b.box(cells, {0.3f, 3.0f, 3.5f}, {x0, 1.5f, -12.0f}, brick);
        b.box(cells, {5.0f, 0.3f, 3.6f}, {x0 + 2.5f, 3.1f, -12.0f}, brick);
        for (int bar = 0; bar < 9; ++bar) {
            if (c == 2 && bar > 2 && bar < 7) continue;  // bent out: the cell that was broken open
            b.box(cells, {0.08f, 3.0f, 0.08f}, {x0 + 0.5f + 0.5f * float(bar), 1.5f, -10.2f}, rust);
        }
    }
    // The smelter: a brick furnace with its chimney, the mouth facing west.
    const int smelter = b.node("Smelter", root);
    b.box(smelter, {3.4f, 3.6f, 4.2f}, {12.2f, 1.8f, 5.0f}, brick);
    b.box(smelter, {0.1f, 1.1f, 1.6f}, {10.46f, 1.6f, 5.0f}, fire);
    b.box(smelter, {0.4f, 0.3f, 2.2f}, {10.4f, 2.3f, 5.0f}, dark);
    b.cylinder(smelter, 0.6f, 0.8f, 7.0f, {12.6f, 7.1f, 5.8f}, brick, 10);
    b.cylinder(smelter, 0.7f, 0.7f, 0.3f, {12.6f, 10.6f, 5.8f}, dark, 10);
    b.box(smelter, {1.6f, 0.6f, 1.0f}, {12.0f, 0.3f, 1.6f}, rust);   // slag carts
    b.box(smelter, {1.2f, 0.5f, 0.8f}, {12.4f, 0.25f, 8.6f}, rust);
    // Tunnel holes beyond the gate.
    const int holes = b.node("Holes", root);
    for (int k = 0; k < 5; ++k) {
        const float x = -7.0f + 3.5f * float(k), z = 17.0f + 3.0f * draw(37u, uint32_t(k));
        b.cylinder(holes, 0.9f, 1.0f, 0.04f, {x, 0.02f, z}, hole, 12);
        b.cylinder(holes, 1.3f, 1.5f, 0.25f, {x, 0.0f, z}, brick, 12);
    }
}

// The broken greenhouse dome: its ribs rising from a low ring, a few still
// meeting at the crown, its glass walls broken, teal light from the pools
// and planters inside. Clear: the matriarch at (0, 3), the notes 9.3–11.3 m out.
void biolab(GlbBuilder& b) {
    const Look frame = shown({0.74f, 0.78f, 0.8f}, 0.4f, 0.4f);
    const Look ring = shown({0.5f, 0.54f, 0.56f}, 0.6f, 0.3f);
    const Look glass = shown({0.55f, 0.82f, 0.8f}, 0.1f, 0.2f);
    const Look soil = shown({0.22f, 0.16f, 0.1f}, 1.0f);
    const Look plant = shown({0.3f, 1.0f, 0.8f}, 0.5f, 0.0f, {0.12f, 0.5f, 0.4f});
    const Look pool = shown({0.3f, 1.0f, 0.8f}, 0.2f, 0.0f, {0.25f, 0.85f, 0.7f});
    const int root = b.node("Biolab");
    constexpr float R = 12.2f;
    const int base = b.node("Ring", root);
    for (int k = 0; k < 24; ++k) {
        const float a = 2.0f * PI * (float(k) + 0.5f) / 24.0f;
        const glm::quat face = glm::angleAxis(-a, glm::vec3(0, 1, 0));
        const glm::vec3 at(R * std::cos(a), 0.0f, R * std::sin(a));
        b.box(base, {0.4f, 0.5f, 3.3f}, at + glm::vec3(0.0f, 0.25f, 0.0f), ring, face);
        // Glass standing on the ring here and there, most of it in shards.
        if (draw(41u, uint32_t(k)) < 0.4f) {
            const float h = 1.0f + 1.8f * draw(43u, uint32_t(k));
            b.box(base, {0.06f, h, 3.0f}, at + glm::vec3(0.0f, 0.5f + h * 0.5f, 0.0f), glass, face);
        }
    }
    // Twelve ribs, each from the ring toward the crown; half of them broke off.
    const int ribs = b.node("Ribs", root);
    for (int k = 0; k < 12; ++k) {
        const float a = 2.0f * PI * float(k) / 12.0f;
        const int rib = b.node("Rib" + std::to_string(k), ribs, {0.0f, 0.0f, 0.0f}, glm::angleAxis(-a, glm::vec3(0, 1, 0)));
        const int whole = k % 3 == 0 ? 8 : k % 2 == 0 ? 5 : 3;
        arch(b, rib, R, 8.5f, 0.0f, 16, 0, whole, {0.18f, 0.22f}, frame);
    }
    b.cylinder(ribs, 0.6f, 0.6f, 0.3f, {0.0f, 8.45f, 0.0f}, frame, 12);  // the crown ring
    const int shards = b.node("Shards", root);
    for (int k = 0; k < 26; ++k) {
        const float a = 2.0f * PI * draw(47u, uint32_t(k)), r = 4.0f + 9.5f * draw(53u, uint32_t(k));
        if (r > 8.5f && r < 12.8f) continue;  // the notes lie in this band
        b.box(shards, {0.8f + 0.8f * draw(59u, uint32_t(k)), 0.03f, 0.5f + 0.6f * draw(61u, uint32_t(k))},
              {r * std::cos(a), 0.03f, r * std::sin(a)}, glass, about({0, 1, 0}, 360.0f * draw(67u, uint32_t(k))));
    }
    // Planters in two rows and the teal pools (walk-through, as water).
    const int beds = b.node("Planters", root);
    for (const float x : {-5.5f, 5.5f})
        for (const float z : {-4.0f, 0.5f}) {
            b.box(beds, {2.4f, 0.6f, 1.2f}, {x, 0.3f, z}, ring);
            b.box(beds, {2.2f, 0.06f, 1.0f}, {x, 0.62f, z}, soil);
            for (int p = 0; p < 4; ++p)
                b.box(beds, {0.12f, 0.5f + 0.5f * draw(71u, uint32_t(p) + uint32_t(x * 10.0f + z)), 0.12f},
                      {x - 0.8f + 0.55f * float(p), 0.9f, z}, plant, about({0, 0, 1}, 12.0f * float(p) - 18.0f));
        }
    const int water = b.node("WaterPools", root);
    b.cylinder(water, 2.2f, 2.2f, 0.05f, {-3.0f, 0.04f, 7.0f}, pool, 16);
    b.cylinder(water, 1.4f, 1.4f, 0.05f, {4.0f, 0.04f, 7.5f}, pool, 16);
    const int rims = b.node("PoolRims", root);
    b.cylinder(rims, 2.5f, 2.5f, 0.12f, {-3.0f, 0.0f, 7.0f}, ring, 16);
    b.cylinder(rims, 1.7f, 1.7f, 0.12f, {4.0f, 0.0f, 7.5f}, ring, 16);
}

// The Kvarra's camp in the dunes: a palisade of bones with its way in to the
// south, five hide tents beside where the warriors come out, the fire in
// the middle. Clear: the chief at (0, -5.5), the notes, and each tent's
// doorstep (the warriors' spots).
void camp(GlbBuilder& b) {
    const Look bone = shown({0.86f, 0.82f, 0.7f}, 0.7f);
    const Look hide = shown({0.55f, 0.38f, 0.24f}, 0.95f);
    const Look hide_dark = shown({0.36f, 0.24f, 0.15f}, 0.95f);
    const Look wood = shown({0.35f, 0.24f, 0.15f}, 0.9f);
    const Look stone = shown({0.42f, 0.38f, 0.34f}, 0.9f);
    const Look ember = shown({1.0f, 0.5f, 0.15f}, 0.5f, 0.0f, {1.0f, 0.45f, 0.1f});
    const int root = b.node("Camp");
    const int fence = b.node("Palisade", root);
    for (int k = 0; k < 36; ++k) {
        const float a = 2.0f * PI * float(k) / 36.0f;
        if (std::abs(a - PI * 0.5f) < 0.22f) continue;  // the way in, to the south (+z)
        const glm::vec3 at(12.5f * std::cos(a), 0.0f, 12.5f * std::sin(a));
        const glm::quat face = glm::angleAxis(-a, glm::vec3(0, 1, 0));
        const float h = 2.2f + 0.8f * draw(73u, uint32_t(k));
        // A tusk: upright, then curving out at the tip.
        b.box(fence, {0.22f, h, 0.22f}, at + glm::vec3(0.0f, h * 0.5f, 0.0f), bone, face);
        b.box(fence, {0.16f, 0.9f, 0.16f}, at + face * glm::vec3(0.25f, h + 0.3f, 0.0f), bone, face * about({0, 0, 1}, -35.0f));
        if (k % 4 == 0) b.box(fence, {0.5f, 0.4f, 0.5f}, at + glm::vec3(0.0f, h + 0.1f, 0.0f), bone, face);  // a skull
    }
    // The tents stand back from the warriors' spots, their doors toward them.
    const glm::vec2 spots[5] = {{-4.2f, -3.6f}, {0.9f, -5.4f}, {4.5f, -3.4f}, {-5.2f, 2.0f}, {4.2f, 3.5f}};
    const glm::vec2 tents[5] = {{-6.2f, -5.3f}, {1.3f, -8.0f}, {6.6f, -5.0f}, {-7.6f, 2.9f}, {6.7f, 2.6f}};
    for (int t = 0; t < 5; ++t) {
        const int tent = b.node("Tent" + std::to_string(t + 1), root, {tents[t].x, 0.0f, tents[t].y});
        const glm::vec2 door = glm::normalize(spots[t] - tents[t]);
        b.cylinder(tent, 0.15f, 1.6f, 2.6f, {0.0f, 1.3f, 0.0f}, hide, 10);
        b.cylinder(tent, 0.5f, 0.55f, 0.3f, {0.0f, 2.3f, 0.0f}, hide_dark, 10);
        for (int p = 0; p < 3; ++p) {
            const float a = 2.0f * PI * float(p) / 3.0f;
            b.box(tent, {0.07f, 0.9f, 0.07f}, {0.15f * std::cos(a), 2.85f, 0.15f * std::sin(a)}, wood,
                  glm::angleAxis(0.35f, glm::vec3(std::sin(a), 0.0f, -std::cos(a))));
        }
        b.box(tent, {0.8f, 1.2f, 0.05f}, glm::vec3(door.x * 1.25f, 0.6f, door.y * 1.25f), hide_dark,
              glm::angleAxis(std::atan2(door.x, door.y), glm::vec3(0, 1, 0)) * about({1, 0, 0}, -26.0f));
    }
    // The fire: a ring of stones, crossed logs and the embers.
    const int fire = b.node("Fire", root, {0.0f, 0.0f, 2.5f});
    for (int k = 0; k < 9; ++k) {
        const float a = 2.0f * PI * float(k) / 9.0f;
        b.box(fire, {0.35f, 0.25f, 0.3f}, {0.85f * std::cos(a), 0.12f, 0.85f * std::sin(a)}, stone,
              glm::angleAxis(-a, glm::vec3(0, 1, 0)));
    }
    for (int k = 0; k < 3; ++k)
        b.box(fire, {1.1f, 0.16f, 0.16f}, {0.0f, 0.15f + 0.05f * float(k), 0.0f}, wood, about({0, 1, 0}, 60.0f * float(k)));
    b.cylinder(fire, 0.35f, 0.5f, 0.12f, {0.0f, 0.06f, 0.0f}, ember, 10);
    // Drying racks of bone by the fire.
    for (const float x : {-3.0f, 3.0f}) {
        const int rack = b.node(x < 0 ? "RackW" : "RackE", root, {x, 0.0f, 6.0f});
        for (const float dx : {-0.8f, 0.8f}) b.box(rack, {0.1f, 1.6f, 0.1f}, {dx, 0.8f, 0.0f}, bone);
        b.box(rack, {1.8f, 0.08f, 0.08f}, {0.0f, 1.5f, 0.0f}, bone);
        b.box(rack, {1.2f, 0.7f, 0.04f}, {0.0f, 1.1f, 0.0f}, hide);
    }
}

}  // namespace

const std::vector<AlienFigure>& site_figures() {
    static const std::vector<AlienFigure> figures = {
        {"models/CrashShuttle/shuttle.glb", shuttle_standard},
        {"models/CrashShuttleArida/shuttle_arida.glb", shuttle_desert},
        {"models/Wreck/wreck.glb", wreck},
        {"models/Outpost/outpost.glb", outpost},
        {"models/Prison/prison.glb", prison},
        {"models/Biolab/biolab.glb", biolab},
        {"models/Camp/camp.glb", camp},
    };
    return figures;
}
