// figure_models [out_dir]: writes the remote player figure's colonist model
// the alien kinds' figures, the Kvarra warrior's, chief's and sand worm's,
// the crash guard robot, the spider and the zombie, the flytrap, wolf,
// sparrow and the caves' pale figure, the grave, the landing pod and the
// spawn beacons, the crash shuttles and the derelict sites as .glb files at their
// paths under out_dir (default: the resource folder), and the colonist's
// twelve skin pictures.
//
// The skin parts of the colonist (face, hands, inner suit, jacket,
// trousers, boots, hair or hat, visor) sample one small picture, each part
// its own cell, so that a skin is only a repainting of the cells: the
// profession's outfit and the hero's sex. The engineer's is embedded in the
// model; the figure swaps in the others by code.
//
// The colonist faces +x in its own space (the figure turns it a quarter about
// up). Its bones are nodes under "Armature": Hips, Body, Head, LArm, RArm,
// LLeg, RLeg, each carrying its own part mesh and an "...Out" shell that the
// armour paint covers; clips turn the bones.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/files/user_paths.h"
#include "engine/render/image.h"
#include "alien_figures.h"
#include "glb_builder.h"
#include "hostile_figures.h"
#include "keep_figures.h"
#include "site_figures.h"
#include "wild_figures.h"

namespace {

using Look = GlbBuilder::Look;

glm::quat about(const glm::vec3& axis, float degrees) { return glm::angleAxis(glm::radians(degrees), axis); }

Look look(glm::vec3 c, float rough = 0.8f, std::string name = {}) {
    Look l;
    l.color = c;
    l.roughness = rough;
    l.name = std::move(name);
    return l;
}

// The skin picture: a 4 × 4 grid of 16-pixel cells, one per skin part.
enum class Part { SKIN, SUIT_IN, JACKET, TROUSERS, BOOTS, HAIR, VISOR, FACE, COUNT };
constexpr int CELL = 16, GRID = 4, PICTURE = CELL * GRID;
// Faces sample inside their cell with a margin, so that filtering never
// reaches the next cell's colour.
constexpr int CELL_MARGIN = 3;

glm::vec4 cell_rect(Part part) {
    const int k = int(part);
    const float x0 = float((k % GRID) * CELL + CELL_MARGIN), y0 = float((k / GRID) * CELL + CELL_MARGIN);
    const float x1 = x0 + float(CELL - 2 * CELL_MARGIN), y1 = y0 + float(CELL - 2 * CELL_MARGIN);
    return glm::vec4(x0, y0, x1, y1) / float(PICTURE);
}

Look skin_part(Part part, float rough = 0.8f) {
    Look l = look({1.0f, 1.0f, 1.0f}, rough);
    l.texture_rect = cell_rect(part);
    return l;
}

enum class Pattern { PLAIN, CROSS, CAMO, PLAID };

// One profession's outfit, colours in sRGB.
struct Outfit {
    const char* id;
    glm::vec3 suit_in, jacket, trousers, boots;
    glm::vec3 hat;  // painted over the hair when hat_covers_hair
    glm::vec3 visor;
    Pattern jacket_pattern, suit_pattern;
    bool hat_covers_hair;
};

constexpr Outfit OUTFITS[] = {
    {"eng", {0.80f, 0.40f, 0.10f}, {0.95f, 0.52f, 0.13f}, {0.88f, 0.46f, 0.12f}, {0.20f, 0.15f, 0.11f},
     {0.96f, 0.82f, 0.16f}, {0.30f, 0.33f, 0.36f}, Pattern::PLAIN, Pattern::PLAIN, true},
    {"sci", {0.55f, 0.70f, 0.86f}, {0.94f, 0.94f, 0.91f}, {0.28f, 0.30f, 0.34f}, {0.16f, 0.13f, 0.12f},
     {0.0f, 0.0f, 0.0f}, {0.12f, 0.13f, 0.16f}, Pattern::PLAIN, Pattern::PLAIN, false},
    {"pil", {0.30f, 0.34f, 0.24f}, {0.46f, 0.29f, 0.16f}, {0.62f, 0.56f, 0.40f}, {0.14f, 0.10f, 0.08f},
     {0.0f, 0.0f, 0.0f}, {0.20f, 0.21f, 0.23f}, Pattern::PLAIN, Pattern::PLAIN, false},
    {"farm", {0.72f, 0.20f, 0.16f}, {0.26f, 0.42f, 0.66f}, {0.24f, 0.38f, 0.60f}, {0.36f, 0.24f, 0.14f},
     {0.90f, 0.78f, 0.42f}, {0.30f, 0.33f, 0.36f}, Pattern::PLAIN, Pattern::PLAID, true},
    {"scout", {0.30f, 0.37f, 0.22f}, {0.36f, 0.42f, 0.26f}, {0.30f, 0.34f, 0.22f}, {0.22f, 0.17f, 0.12f},
     {0.30f, 0.38f, 0.24f}, {0.18f, 0.20f, 0.18f}, Pattern::CAMO, Pattern::CAMO, true},
    {"med", {0.90f, 0.92f, 0.92f}, {0.96f, 0.97f, 0.97f}, {0.82f, 0.86f, 0.88f}, {0.30f, 0.32f, 0.35f},
     {0.0f, 0.0f, 0.0f}, {0.50f, 0.70f, 0.78f}, Pattern::CROSS, Pattern::PLAIN, false},
};

// In the order of the profession table, whose ids name the skin files.
static_assert(std::size(OUTFITS) == 6, "one outfit per profession");

// A fixed small hash for the camouflage spots: the pictures come out the same on every run.
uint32_t spot_hash(uint32_t x, uint32_t y, uint32_t salt) {
    uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

void paint_cell(engine::Image& img, Part part, glm::vec3 colour, Pattern pattern) {
    const int cx = (int(part) % GRID) * CELL, cy = (int(part) / GRID) * CELL;
    for (int y = 0; y < CELL; ++y)
        for (int x = 0; x < CELL; ++x) {
            glm::vec3 c = colour;
            switch (pattern) {
                case Pattern::PLAIN: break;
                case Pattern::CROSS: {
                    // Bars two pixels wide and six long, in the middle of the face.
                    const int ax = std::abs(2 * x - (CELL - 1)), ay = std::abs(2 * y - (CELL - 1));
                    if ((ax <= 1 && ay <= 5) || (ay <= 1 && ax <= 5)) c = {0.82f, 0.12f, 0.12f};
                    break;
                }
                case Pattern::CAMO: {
                    // Blotches of two pixels: dark leaf and earth over the base green.
                    const uint32_t h = spot_hash(uint32_t(x / 2), uint32_t(y / 2), uint32_t(part));
                    if (h % 5 == 0) c = colour * 0.62f;
                    else if (h % 5 == 1) c = glm::vec3(0.42f, 0.34f, 0.22f);
                    break;
                }
                case Pattern::PLAID:
                    // Flannel: darker bands every fourth row and column, darkest where they cross.
                    if (x % 4 == 0 || y % 4 == 0) c = colour * 0.72f;
                    if (x % 4 == 0 && y % 4 == 0) c = colour * 0.45f;
                    break;
            }
            img.set_pixel(cx + x, cy + y, glm::vec4(glm::clamp(c, 0.0f, 1.0f), 1.0f));
        }
}

// The head's cell: skin, and for a woman a fringe and strands down both
// sides in her hair colour (under any hat). Every face of the head samples
// this cell, so it holds nothing that belongs to the front alone.
// Rows and columns count from the corner of the part the faces sample.
void paint_face(engine::Image& img, glm::vec3 skin, std::optional<glm::vec3> hair) {
    paint_cell(img, Part::FACE, skin, Pattern::PLAIN);
    if (!hair) return;
    const int cx = (int(Part::FACE) % GRID) * CELL, cy = (int(Part::FACE) / GRID) * CELL;
    const int span = CELL - 2 * CELL_MARGIN;
    for (int y = 0; y < CELL; ++y)
        for (int x = 0; x < CELL; ++x) {
            const int sx = std::clamp(x - CELL_MARGIN, 0, span - 1), sy = std::clamp(y - CELL_MARGIN, 0, span - 1);
            const bool fringe = sy <= 1;
            const bool strand = sy <= 6 && (sx <= 1 || sx >= span - 2);
            if (fringe || strand) img.set_pixel(cx + x, cy + y, glm::vec4(*hair, 1.0f));
        }
}

// The picture of one look: the profession's outfit; a woman's hair is
// auburn and her skin a touch lighter.
engine::Image skin_picture(const Outfit& o, bool female) {
    engine::Image img(PICTURE, PICTURE, engine::ImageFormat::RGBA8);
    img.fill({0.5f, 0.5f, 0.5f, 1.0f});
    const glm::vec3 skin = female ? glm::vec3(0.93f, 0.77f, 0.65f) : glm::vec3(0.86f, 0.68f, 0.54f);
    const glm::vec3 hair = female ? glm::vec3(0.52f, 0.24f, 0.12f) : glm::vec3(0.24f, 0.16f, 0.10f);
    paint_cell(img, Part::SKIN, skin, Pattern::PLAIN);
    paint_cell(img, Part::SUIT_IN, o.suit_in, o.suit_pattern);
    paint_cell(img, Part::JACKET, o.jacket, o.jacket_pattern);
    paint_cell(img, Part::TROUSERS, o.trousers, o.jacket_pattern == Pattern::CAMO ? Pattern::CAMO : Pattern::PLAIN);
    paint_cell(img, Part::BOOTS, o.boots, Pattern::PLAIN);
    paint_cell(img, Part::HAIR, o.hat_covers_hair ? o.hat : hair, Pattern::PLAIN);
    paint_cell(img, Part::VISOR, o.visor, Pattern::PLAIN);
    paint_face(img, skin, female ? std::optional<glm::vec3>(hair) : std::nullopt);
    return img;
}

struct Bones {
    int hips, body, head, larm, rarm, lleg, rleg;
};

// A looping clip from angle samples: each row is one key, every bone its swing.
void sway(GlbBuilder& b, const std::string& name, int bone, const std::vector<float>& degrees, float seconds,
          const glm::vec3& axis = {0, 0, 1}, glm::quat base = glm::quat(1, 0, 0, 0)) {
    std::vector<float> times;
    std::vector<glm::quat> turns;
    for (size_t k = 0; k < degrees.size(); ++k) {
        times.push_back(seconds * float(k) / float(degrees.size() - 1));
        turns.push_back(base * about(axis, degrees[k]));
    }
    b.track(name, bone, times, turns);
}

void colonist(GlbBuilder& b) {
    b.texture(skin_picture(OUTFITS[0], false));
    const Look skin = skin_part(Part::SKIN);
    const Look suit_in = skin_part(Part::SUIT_IN);
    const Look jacket = skin_part(Part::JACKET, 0.7f);
    const Look trousers = skin_part(Part::TROUSERS);
    const Look boots = skin_part(Part::BOOTS);
    const Look hair = skin_part(Part::HAIR, 1.0f);
    const Look pack = look({0.5f, 0.45f, 0.3f}, 0.9f, "PackShell");
    const Look eye = look({0.05f, 0.05f, 0.06f}, 0.4f);

    const int root = b.node("Colonist");
    const int arm = b.node("Armature", root);
    Bones n{};
    n.hips = b.node("Hips", arm, {0.0f, 0.95f, 0.0f});
    n.body = b.node("Body", n.hips);
    b.box(n.body, {0.24f, 0.6f, 0.4f}, {0.0f, 0.32f, 0.0f}, suit_in);
    const int body_out = b.node("BodyOut", n.body);
    b.box(body_out, {0.28f, 0.5f, 0.44f}, {0.0f, 0.38f, 0.0f}, jacket);
    const int packn = b.node("Pack", n.body);
    b.box(packn, {0.16f, 0.42f, 0.34f}, {-0.2f, 0.36f, 0.0f}, pack);

    n.head = b.node("Head", n.body, {0.0f, 0.64f, 0.0f});
    b.box(n.head, {0.24f, 0.27f, 0.22f}, {0.0f, 0.15f, 0.0f}, skin_part(Part::FACE));
    b.box(n.head, {0.26f, 0.07f, 0.24f}, {-0.01f, 0.3f, 0.0f}, hair);
    b.box(n.head, {0.02f, 0.03f, 0.03f}, {0.12f, 0.18f, 0.055f}, eye);
    b.box(n.head, {0.02f, 0.03f, 0.03f}, {0.12f, 0.18f, -0.055f}, eye);
    const int head_out = b.node("HeadOut", n.head);
    b.box(head_out, {0.03f, 0.1f, 0.2f}, {0.125f, 0.17f, 0.0f}, skin_part(Part::VISOR, 0.3f));

    // The right side is +z when facing +x with y up.
    for (int side : {-1, 1}) {
        const bool right = side > 0;
        const int a = b.node(right ? "RArm" : "LArm", n.body, {0.0f, 0.56f, 0.27f * float(side)});
        b.box(a, {0.12f, 0.56f, 0.12f}, {0.0f, -0.26f, 0.0f}, suit_in);
        b.box(a, {0.11f, 0.1f, 0.11f}, {0.0f, -0.6f, 0.0f}, skin);
        const int ao = b.node(right ? "RArmOut" : "LArmOut", a);
        b.box(ao, {0.14f, 0.34f, 0.14f}, {0.0f, -0.15f, 0.0f}, jacket);
        const int l = b.node(right ? "RLeg" : "LLeg", n.hips, {0.0f, 0.0f, 0.11f * float(side)});
        b.box(l, {0.15f, 0.84f, 0.15f}, {0.0f, -0.42f, 0.0f}, trousers);
        b.box(l, {0.24f, 0.1f, 0.16f}, {0.04f, -0.9f, 0.0f}, boots);
        const int lo = b.node(right ? "RLegOut" : "LLegOut", l);
        b.box(lo, {0.17f, 0.4f, 0.17f}, {0.0f, -0.2f, 0.0f}, trousers);
        if (right)
            n.rarm = a, n.rleg = l;
        else
            n.larm = a, n.lleg = l;
    }

    // Idle: the arms hang and sway a little, the chest breathes.
    sway(b, "Idle", n.larm, {2, -2, 2}, 2.4f);
    sway(b, "Idle", n.rarm, {-2, 2, -2}, 2.4f);
    sway(b, "Idle", n.body, {0, 1.5f, 0}, 2.4f);
    // Walk and run: legs and arms in opposite swing.
    sway(b, "Walk", n.lleg, {25, 0, -25, 0, 25}, 1.0f);
    sway(b, "Walk", n.rleg, {-25, 0, 25, 0, -25}, 1.0f);
    sway(b, "Walk", n.larm, {-20, 0, 20, 0, -20}, 1.0f);
    sway(b, "Walk", n.rarm, {20, 0, -20, 0, 20}, 1.0f);
    sway(b, "Run", n.lleg, {45, 0, -40, 0, 45}, 0.6f);
    sway(b, "Run", n.rleg, {-40, 0, 45, 0, -40}, 0.6f);
    sway(b, "Run", n.larm, {-45, 0, 40, 0, -45}, 0.6f);
    sway(b, "Run", n.rarm, {40, 0, -45, 0, 40}, 0.6f);
    sway(b, "Run", n.body, {-10, -12, -10, -12, -10}, 0.6f);
    // Jump: knees up, arms out.
    sway(b, "Jump", n.lleg, {0, 35, 20}, 0.5f);
    sway(b, "Jump", n.rleg, {0, 15, 10}, 0.5f);
    sway(b, "Jump", n.larm, {0, 60, 40}, 0.5f, {1, 0, 0});
    sway(b, "Jump", n.rarm, {0, -60, -40}, 0.5f, {1, 0, 0});
    // Attack (mining and hitting): the right arm chops down.
    sway(b, "Attack", n.rarm, {0, 150, 40, 0}, 0.5f);
    sway(b, "Attack", n.body, {0, 6, -8, 0}, 0.5f);
    // Eat: the right hand to the mouth and back.
    sway(b, "Eat", n.rarm, {0, 120, 110, 120, 0}, 1.2f);
    sway(b, "Eat", n.head, {0, -8, -4, -8, 0}, 1.2f);
    // Greet: the right arm raised and waving.
    const glm::quat up_arm = about({1, 0, 0}, -160.0f);
    sway(b, "Greet", n.rarm, {0, 25, -25, 25, -25, 0}, 1.4f, {1, 0, 0}, up_arm);
    // The farmer's own greeting: both arms up and waving, mirrored, with a
    // springy nod of the chest.
    const glm::quat up_left_arm = about({1, 0, 0}, 160.0f);
    sway(b, "Greet_farm", n.rarm, {0, 25, -25, 25, -25, 0}, 1.4f, {1, 0, 0}, up_arm);
    sway(b, "Greet_farm", n.larm, {0, -25, 25, -25, 25, 0}, 1.4f, {1, 0, 0}, up_left_arm);
    sway(b, "Greet_farm", n.body, {0, -4, 0, -4, 0, 0}, 1.4f);
}

// A Kvarra of the desert camp: a lean, tall warrior in dune-silk wraps with a
// bone mask and a spear in the right hand; the chief is heavier, with a horn
// at the belt and a round hide shield on the left arm. It faces -z with y up
// and its feet at the origin; limbs swing about x. Clips: Idle, Walk, Run,
// Attack, Throw (the spear arm back and over), Hurt, Die, and for the chief
// Horn (the horn to the mask) and Block (the shield raised before him).
void kvarra_figure(GlbBuilder& b, bool chief) {
    const Look skin = look({0.62f, 0.46f, 0.3f}, 0.85f);
    const Look wrap = look(chief ? glm::vec3(0.55f, 0.18f, 0.1f) : glm::vec3(0.78f, 0.66f, 0.44f), 0.95f);
    const Look dark = look({0.22f, 0.16f, 0.12f}, 0.9f);
    const Look bone = look({0.9f, 0.86f, 0.74f}, 0.6f);
    const Look eye = look({0.95f, 0.55f, 0.15f}, 0.4f);
    const Look shaft = look({0.38f, 0.25f, 0.14f}, 0.8f);
    const Look tip = GlbBuilder::paint({0.1f, 0.09f, 0.12f}, 0.4f, 0.3f);
    const glm::vec3 x(1, 0, 0);
    const float w = chief ? 1.15f : 1.0f;  // the chief is broader

    const int root = b.node(chief ? "KvarraChief" : "Kvarra");
    const int hips = b.node("Hips", root, {0.0f, 1.0f, 0.0f});
    const int body = b.node("Body", hips);
    b.box(body, {0.42f * w, 0.62f, 0.26f * w}, {0.0f, 0.32f, 0.0f}, wrap);
    b.box(body, {0.46f * w, 0.1f, 0.3f * w}, {0.0f, 0.02f, 0.0f}, dark);  // belt
    const int head = b.node("Head", body, {0.0f, 0.66f, 0.0f});
    b.box(head, {0.26f, 0.3f, 0.26f}, {0.0f, 0.16f, 0.0f}, skin);
    b.box(head, {0.28f, 0.22f, 0.04f}, {0.0f, 0.16f, -0.14f}, bone);  // the mask
    b.box(head, {0.05f, 0.03f, 0.02f}, {-0.06f, 0.2f, -0.165f}, eye);
    b.box(head, {0.05f, 0.03f, 0.02f}, {0.06f, 0.2f, -0.165f}, eye);
    b.box(head, {0.3f, 0.08f, 0.3f}, {0.0f, 0.33f, 0.0f}, wrap);      // head wrap
    if (chief)
        for (int side : {-1, 1})  // horns of bone on the head wrap
            b.box(head, {0.05f, 0.22f, 0.05f}, {0.12f * float(side), 0.46f, 0.02f}, bone);
    int arms[2] = {0, 0}, legs[2] = {0, 0};
    for (int side : {-1, 1}) {
        const bool right = side > 0;
        const int a = b.node(right ? "RArm" : "LArm", body, {0.27f * w * float(side), 0.58f, 0.0f});
        b.box(a, {0.12f, 0.6f, 0.12f}, {0.0f, -0.28f, 0.0f}, skin);
        b.box(a, {0.14f, 0.14f, 0.14f}, {0.0f, -0.12f, 0.0f}, wrap);
        const int l = b.node(right ? "RLeg" : "LLeg", hips, {0.11f * w * float(side), 0.0f, 0.0f});
        b.box(l, {0.15f, 0.96f, 0.15f}, {0.0f, -0.48f, 0.0f}, wrap);
        b.box(l, {0.17f, 0.1f, 0.24f}, {0.0f, -0.95f, -0.03f}, dark);
        arms[right ? 1 : 0] = a;
        legs[right ? 1 : 0] = l;
    }
    // The spear stands upright in the right hand, tip up.
    const int spear = b.node("Spear", arms[1], {0.0f, -0.56f, 0.0f});
    b.cylinder(spear, 0.025f, 0.025f, 1.5f, {0.0f, 0.35f, 0.0f}, shaft, 5);
    b.cylinder(spear, 0.0f, 0.06f, 0.26f, {0.0f, 1.23f, 0.0f}, tip, 4);
    if (chief) {
        const int shield = b.node("Shield", arms[0], {-0.09f, -0.35f, 0.0f});
        b.cylinder(shield, 0.36f, 0.36f, 0.06f, {0.0f, 0.0f, 0.0f}, dark, 10, about({0, 0, 1}, 90.0f));
        b.cylinder(shield, 0.1f, 0.1f, 0.08f, {-0.02f, 0.0f, 0.0f}, bone, 8, about({0, 0, 1}, 90.0f));
        const int horn = b.node("Horn", body, {0.2f, 0.02f, -0.1f});
        b.cylinder(horn, 0.02f, 0.07f, 0.36f, {0.0f, 0.0f, 0.0f}, bone, 6, about(x, 70.0f));
    }
    const int larm = arms[0], rarm = arms[1], lleg = legs[0], rleg = legs[1];
    sway(b, "Idle", body, {0, 2, 0}, 2.6f, x);
    sway(b, "Idle", larm, {0, -3, 0}, 2.6f, x);
    sway(b, "Walk", lleg, {25, 0, -25, 0, 25}, 1.0f, x);
    sway(b, "Walk", rleg, {-25, 0, 25, 0, -25}, 1.0f, x);
    sway(b, "Walk", larm, {-18, 0, 18, 0, -18}, 1.0f, x);
    sway(b, "Run", lleg, {45, 0, -40, 0, 45}, 0.6f, x);
    sway(b, "Run", rleg, {-40, 0, 45, 0, -40}, 0.6f, x);
    sway(b, "Run", larm, {-40, 0, 40, 0, -40}, 0.6f, x);
    sway(b, "Run", body, {-10, -12, -10, -12, -10}, 0.6f, x);
    // A thrust of the spear: the arm forward and back.
    sway(b, "Attack", rarm, {0, 70, 20, 0}, 0.6f, x);
    sway(b, "Attack", body, {0, -8, -4, 0}, 0.6f, x);
    // The throw: back over the shoulder, then out at 0.42 s.
    sway(b, "Throw", rarm, {0, -150, -160, 40, 0}, 0.75f, x);
    sway(b, "Throw", body, {0, 8, 10, -12, 0}, 0.75f, x);
    sway(b, "Hurt", body, {0, 12, 0}, 0.25f, x);
    sway(b, "Hurt", head, {0, 15, 0}, 0.25f, x);
    sway(b, "Die", hips, {0, 40, 85, 90}, 1.4f, x);
    if (chief) {
        sway(b, "Horn", larm, {0, -110, -120, -110, 0}, 1.25f, x);
        sway(b, "Horn", head, {0, 10, 12, 10, 0}, 1.25f, x);
        sway(b, "Block", larm, {0, -80, -85, -85, -85, 0}, 3.0f, x);
    }
}

// The sand worm's body parts, posed by the game along the body's curve: the
// "Head" with four "Jaw_1".."Jaw_4" hinged round its mouth, and seven ringed
// segments "Seg_1".."Seg_7", each standing on its own origin with y along
// the body. No clips: the game bends the body itself.
void sand_worm(GlbBuilder& b) {
    const Look hide = look({0.72f, 0.58f, 0.38f}, 0.9f);
    const Look ring = look({0.55f, 0.42f, 0.27f}, 0.95f);
    const Look mouth = look({0.35f, 0.12f, 0.1f}, 0.7f);
    const Look tooth = look({0.92f, 0.88f, 0.78f}, 0.5f);
    const int root = b.node("SandWorm");
    const int head = b.node("Head", root);
    b.cylinder(head, 0.46f, 0.55f, 0.62f, {0.0f, 0.0f, 0.0f}, hide, 9);
    b.cylinder(head, 0.3f, 0.3f, 0.04f, {0.0f, 0.31f, 0.0f}, mouth, 9);
    for (int k = 1; k <= 7; ++k) {
        const float r = 0.62f - 0.03f * float(k);
        const int seg = b.node("Seg_" + std::to_string(k), root);
        b.cylinder(seg, r, r, 0.56f, {0.0f, 0.0f, 0.0f}, hide, 9);
        b.cylinder(seg, r + 0.04f, r + 0.04f, 0.08f, {0.0f, 0.27f, 0.0f}, ring, 9);
    }
    const glm::vec3 rims[4] = {{0.0f, 0.3f, -0.42f}, {0.42f, 0.3f, 0.0f}, {0.0f, 0.3f, 0.42f}, {-0.42f, 0.3f, 0.0f}};
    for (int k = 0; k < 4; ++k) {
        const int jaw = b.node("Jaw_" + std::to_string(k + 1), head, rims[k], about({0, 1, 0}, 90.0f * float(k)));
        b.box(jaw, {0.3f, 0.6f, 0.14f}, {0.0f, 0.3f, 0.0f}, hide);
        b.box(jaw, {0.2f, 0.16f, 0.18f}, {0.0f, 0.5f, 0.04f}, tooth);
    }
}

void kvarra(GlbBuilder& b) { kvarra_figure(b, false); }
void kvarra_chief(GlbBuilder& b) { kvarra_figure(b, true); }

struct Model {
    const char* path;
    void (*build)(GlbBuilder&);
};

constexpr Model MODELS[] = {
    {"models/Colonist/colonist.glb", colonist},
    {hostile_figures::ROBOT_PATH, hostile_figures::robot},
    {hostile_figures::ZOMBIE_PATH, hostile_figures::zombie},
    {hostile_figures::SPIDER_PATH, hostile_figures::spider},
    {"models/Kvarra/kvarra.glb", kvarra},
    {"models/Kvarra/chief.glb", kvarra_chief},
    {"models/SandWorm/sand_worm.glb", sand_worm},
};

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? std::filesystem::path(argv[1]) : engine::resource_dir();
    int failed = 0;
    for (const Model& m : MODELS) {
        GlbBuilder b;
        m.build(b);
        const std::string path = (out / m.path).string();
        if (!b.write(path)) {
            std::fprintf(stderr, "figure_models: cannot write %s\n", path.c_str());
            ++failed;
        } else {
            std::printf("%s\n", path.c_str());
        }
    }
    std::vector<AlienFigure> figures = alien_figures();
    for (const AlienFigure& f : wild_figures()) figures.push_back(f);
    for (const AlienFigure& f : keep_figures()) figures.push_back(f);
    for (const AlienFigure& f : site_figures()) figures.push_back(f);
    for (const AlienFigure& f : figures) {
        GlbBuilder b;
        f.build(b);
        const std::string path = (out / f.path).string();
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        if (!b.write(path)) {
            std::fprintf(stderr, "figure_models: cannot write %s\n", path.c_str());
            ++failed;
        } else {
            std::printf("%s\n", path.c_str());
        }
    }
    for (const Outfit& o : OUTFITS)
        for (bool female : {false, true}) {
            const std::string path =
                (out / "models/Colonist/skins" / (std::string(o.id) + (female ? "_f.png" : "_m.png"))).string();
            std::error_code ec;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
            if (!skin_picture(o, female).save_png(path)) {
                std::fprintf(stderr, "figure_models: cannot write %s\n", path.c_str());
                ++failed;
            } else {
                std::printf("%s\n", path.c_str());
            }
        }
    return failed == 0 ? 0 : 1;
}
