/*
 * Builds eight alien figures out of boxes, geometry first and motion after. Each kind's function
 * fills a Shape, build_shape turns it into nodes and boxes and hands back the node ids in Bones,
 * and common_clips uses those ids to add rotation tracks. Some kinds then add clips of their own
 * through sway. The order matters, since a track needs the id of a node that already exists.
 * Figures share no state: the results go into the builder passed in, and main gives each figure a
 * fresh one.
 */
#include "alien_figures.h"

#include <string>
#include <tuple>

#include <glm/gtc/quaternion.hpp>

namespace {

using Look = GlbBuilder::Look;

glm::quat about(const glm::vec3& axis, float degrees) { return glm::angleAxis(glm::radians(degrees), axis); }

// A clip of one bone from angle samples about an axis, evenly timed.
void sway(GlbBuilder& b, const std::string& name, int bone, const std::vector<float>& degrees, float seconds,
          const glm::vec3& axis = {1, 0, 0}) {
    std::vector<float> times;
    std::vector<glm::quat> turns;
    for (size_t k = 0; k < degrees.size(); ++k) {
        // Needs at least two samples, as the divisor is the count less one. Five samples over 2.4
        // s fall at 0, 0.6, 1.2, 1.8 and 2.4, so tracks of one clip may differ in sample count and
        // still end together.
        times.push_back(seconds * float(k) / float(degrees.size() - 1));
        turns.push_back(about(axis, degrees[k]));
    }
    b.track(name, bone, times, turns);
}

// One figure's shape: a body, a head ahead or on top, pairs of legs along
// the body, an optional pair of arms and a tail. The figure faces -z with y
// up and its feet on y = 0.
struct Shape {
    // The kinds fill this struct by position, so a field added, removed or moved here shifts the
    // values in each of their initialisers.
    const char* name;
    Look skin, accent, eyes;
    glm::vec3 body_size, body_at;  // the body box about the Body bone at the hips
    float hips;                    // height of the hips
    glm::vec3 head_size, head_at;  // about the Head bone on the body
    glm::vec3 head_bone;
    int leg_pairs;
    glm::vec3 leg_size;
    float leg_spread, leg_gap;  // half the side distance; distance between pairs along z
    // When false, the three arm fields below are not read; the armless kinds fill them with {} and
    // zeros.
    bool arms;
    glm::vec3 arm_size;
    float arm_height, arm_spread;
    float tail;  // length, 0: none
    float stride;  // degrees of a walking leg's swing
};

// Node ids from the builder. A tail of -1 means the figure has none, and empty lists mean no limbs
// to animate.
struct Bones {
    int root = -1, body = -1, head = -1, tail = -1;
    std::vector<int> legs, arms;
};

// Head, limbs and tail all hang from the Body node, so turning Body carries the whole figure, legs
// included. The stride is not used here; the callers pass it on to common_clips.
Bones build_shape(GlbBuilder& b, const Shape& s) {
    Bones n;
    n.root = b.node(s.name);
    const int arm = b.node("Armature", n.root);
    n.body = b.node("Body", arm, {0.0f, s.hips, 0.0f});
    b.box(n.body, s.body_size, s.body_at, s.skin);
    // Centred on the top face of the body, so half of this slab is sunk in and half stands out as
    // a ridge.
    b.box(n.body, s.body_size * glm::vec3(0.7f, 0.25f, 0.8f), s.body_at + glm::vec3(0.0f, s.body_size.y * 0.5f, 0.0f),
          s.accent);
    n.head = b.node("Head", n.body, s.head_bone);
    b.box(n.head, s.head_size, s.head_at, s.skin);
    // The eyes sit at the -z face of the head. For the crawler that face is at -0.1 - 0.13 = -0.23
    // and ez is -0.235, so an eye 0.02 deep runs from -0.245 to -0.225: its back is buried and its
    // front stands clear of the skin.
    const float ex = s.head_size.x * 0.25f, ez = s.head_at.z - s.head_size.z * 0.5f - 0.005f;
    for (float x : {-ex, ex}) b.box(n.head, {s.head_size.x * 0.16f, s.head_size.y * 0.14f, 0.02f},
                                    {x, s.head_at.y + s.head_size.y * 0.12f, ez}, s.eyes);
    for (int p = 0; p < s.leg_pairs; ++p) {
        // Centres the pairs on the hips, the foremost first: three pairs 0.2 apart stand at z =
        // -0.2, 0 and 0.2. A single pair lands at 0 whatever the gap.
        const float z = (float(p) - float(s.leg_pairs - 1) * 0.5f) * s.leg_gap;
        for (int side : {-1, 1}) {
            const std::string name = std::string(side < 0 ? "LLeg" : "RLeg") + std::to_string(p);
            const int l = b.node(name, n.body, {s.leg_spread * float(side), 0.0f, z});
            // Hung by its top end, so the leg swings from the hip. The foot reaches y = 0 when
            // leg_size.y equals hips.
            b.box(l, s.leg_size, {0.0f, -s.leg_size.y * 0.5f, 0.0f}, s.accent);
            // The order left, right, pair by pair is what common_clips relies on to find a leg's
            // side and pair from its index.
            n.legs.push_back(l);
        }
    }
    if (s.arms)
        for (int side : {-1, 1}) {
            const int a = b.node(side < 0 ? "LArm" : "RArm", n.body, {s.arm_spread * float(side), s.arm_height, 0.0f});
            b.box(a, s.arm_size, {0.0f, -s.arm_size.y * 0.5f, 0.0f}, s.skin);
            n.arms.push_back(a);
        }
    if (s.tail > 0.0f) {
        // The bone sits at the rear face of the body and the box starts there, so the tail wags
        // from its root.
        n.tail = b.node("Tail", n.body, {0.0f, s.body_at.y, s.body_at.z + s.body_size.z * 0.5f});
        b.box(n.tail, {s.body_size.x * 0.3f, s.body_size.y * 0.3f, s.tail}, {0.0f, 0.0f, s.tail * 0.5f}, s.accent);
    }
    return n;
}

// The clips every kind has: Idle, Walk, Run, Attack, Hurt, Die.
void common_clips(GlbBuilder& b, const Bones& n, float stride) {
    sway(b, "Idle", n.body, {0, 2, 0, -2, 0}, 2.4f);
    sway(b, "Idle", n.head, {0, -4, 0, 4, 0}, 2.4f, {0, 1, 0});
    // Run is the walk with 1.6 times the swing in 0.6 of the time: a stride of 35 degrees becomes
    // 56. Both clips start and end on the same angle, so they repeat without a jump.
    for (const auto& [clip, k, t] : {std::tuple{"Walk", 1.0f, 1.0f}, std::tuple{"Run", 1.6f, 0.6f}})
        for (size_t l = 0; l < n.legs.size(); ++l) {
            // Legs of one side alternate with the other side and with the pair ahead.
            const float a = stride * k * (((l / 2) + l) % 2 == 0 ? 1.0f : -1.0f);
            // For three pairs the signs come out + - - + + -, so diagonal legs move together. A
            // positive angle about x brings a hanging leg forward, towards -z.
            sway(b, clip, n.legs[l], {a, 0, -a, 0, a}, t);
        }
    for (size_t a = 0; a < n.arms.size(); ++a) {
        // Index 0 is the left arm. It starts back while the first left leg starts forward, giving
        // the usual opposite swing.
        const float s = a == 0 ? 1.0f : -1.0f;
        sway(b, "Walk", n.arms[a], {-20 * s, 0, 20 * s, 0, -20 * s}, 1.0f);
        sway(b, "Run", n.arms[a], {-40 * s, 0, 40 * s, 0, -40 * s}, 0.6f);
        sway(b, "Attack", n.arms[a], {0, 150, 40, 0}, 0.6f);
    }
    sway(b, "Run", n.body, {-8, -10, -8, -10, -8}, 0.6f);
    sway(b, "Attack", n.body, {0, -12, 10, 0}, 0.6f);
    sway(b, "Attack", n.head, {0, -20, 25, 0}, 0.6f);
    sway(b, "Hurt", n.body, {0, 14, 0}, 0.25f);
    sway(b, "Hurt", n.head, {0, 20, 0}, 0.25f);
    // Turns about z, so the figure topples sideways onto its left, and the last key stays at 90
    // instead of returning to rest.
    sway(b, "Die", n.body, {0, 40, 90}, 1.2f, {0, 0, 1});
    if (n.tail >= 0) {
        sway(b, "Idle", n.tail, {0, 10, 0, -10, 0}, 2.4f, {0, 1, 0});
        sway(b, "Walk", n.tail, {0, 15, 0, -15, 0}, 1.0f, {0, 1, 0});
    }
}

Look paint(const glm::vec3& c, float rough = 0.8f) { return GlbBuilder::paint(c, rough); }
Look glow(const glm::vec3& c) { return GlbBuilder::paint(c, 0.4f, 0.0f, c, "glow_eyes"); }

void crawler(GlbBuilder& b) {
    const Shape s{"Crawler", paint({0.45f, 0.52f, 0.2f}), paint({0.3f, 0.36f, 0.12f}), glow({0.9f, 0.9f, 0.2f}),
                  {0.5f, 0.28f, 0.62f}, {0, 0.05f, 0}, 0.36f, {0.3f, 0.22f, 0.26f}, {0, 0, -0.1f}, {0, 0.06f, -0.32f},
                  3, {0.07f, 0.36f, 0.07f}, 0.28f, 0.2f, false, {}, 0, 0, 0.0f, 35};
    const Bones n = build_shape(b, s);
    common_clips(b, n, s.stride);
}

void lurker(GlbBuilder& b) {
    const Shape s{"Lurker", paint({0.3f, 0.38f, 0.42f}, 0.5f), paint({0.2f, 0.26f, 0.3f}), glow({0.6f, 0.9f, 1.0f}),
                  {0.6f, 0.5f, 0.9f}, {0, 0.2f, 0}, 0.75f, {0.36f, 0.3f, 0.4f}, {0, 0.1f, -0.2f}, {0, 0.3f, -0.45f},
                  2, {0.12f, 0.75f, 0.12f}, 0.3f, 0.55f, false, {}, 0, 0, 0.8f, 30};
    const Bones n = build_shape(b, s);
    common_clips(b, n, s.stride);
}

void brood(GlbBuilder& b) {
    const Shape s{"Brood", paint({0.5f, 0.3f, 0.45f}), paint({0.36f, 0.2f, 0.32f}), glow({1.0f, 0.4f, 0.8f}),
                  {2.4f, 1.4f, 2.8f}, {0, 0.7f, 0.2f}, 0.5f, {1.0f, 0.8f, 0.9f}, {0, 0.2f, -0.3f}, {0, 0.8f, -1.2f},
                  3, {0.22f, 0.6f, 0.22f}, 1.25f, 0.9f, false, {}, 0, 0, 1.0f, 15};
    const Bones n = build_shape(b, s);
    common_clips(b, n, s.stride);
    // Spawn: the sac heaves and the head rears.
    sway(b, "Spawn", n.body, {0, -8, 6, -8, 0}, 1.0f);
    // Four keys against the body's five: the head holds -25 through the middle third of the
    // second.
    sway(b, "Spawn", n.head, {0, -25, -25, 0}, 1.0f);
}

void resin_walker(GlbBuilder& b) {
    const Shape s{"ResinWalker", paint({0.12f, 0.1f, 0.08f}, 0.2f), paint({0.28f, 0.16f, 0.05f}, 0.3f),
                  glow({1.0f, 0.55f, 0.1f}), {0.56f, 0.8f, 0.36f}, {0, 0.45f, 0}, 0.9f, {0.32f, 0.32f, 0.3f},
                  {0, 0.16f, 0}, {0, 0.9f, 0}, 1, {0.18f, 0.9f, 0.2f}, 0.14f, 0.0f, true, {0.14f, 0.8f, 0.14f},
                  0.8f, 0.36f, 0.0f, 25};
    const Bones n = build_shape(b, s);
    common_clips(b, n, s.stride);
    // Emerge: it rises out of the resin bent double and straightens.
    sway(b, "Emerge", n.body, {70, 40, 10, 0}, 1.3f);
    // Body and head both end at 0, the angle at which Idle starts, so one can follow the other
    // without a jump.
    sway(b, "Emerge", n.head, {40, 20, 0}, 1.3f);
}

void guardian(GlbBuilder& b) {
    const Shape s{"Guardian", paint({0.75f, 0.6f, 0.3f}, 0.4f), paint({0.45f, 0.38f, 0.22f}, 0.5f),
                  glow({1.0f, 0.7f, 0.2f}), {1.5f, 1.4f, 0.9f}, {0, 0.7f, 0}, 1.6f, {0.6f, 0.5f, 0.55f}, {0, 0.25f, 0},
                  {0, 1.45f, 0}, 1, {0.4f, 1.6f, 0.45f}, 0.42f, 0.0f, true, {0.36f, 1.4f, 0.36f}, 1.3f, 0.95f, 0.0f,
                  18};
    const Bones n = build_shape(b, s);
    common_clips(b, n, s.stride);
    // Sleep: bowed, arms hanging; Wake: it straightens.
    sway(b, "Sleep", n.body, {35, 36, 35}, 3.0f);
    // Two equal keys hold the head still; a single one would leave sway without an interval to
    // divide by.
    sway(b, "Sleep", n.head, {30, 30}, 3.0f);
    // Wake starts from the 35 and 30 degrees at which Sleep begins and ends. Change these
    // together, or the figure jumps on waking.
    sway(b, "Wake", n.body, {35, 10, -5, 0}, 1.5f);
    sway(b, "Wake", n.head, {30, 0, -10, 0}, 1.5f);
}

void prisoner(GlbBuilder& b) {
    const Shape s{"Prisoner", paint({0.55f, 0.48f, 0.42f}), paint({0.35f, 0.33f, 0.34f}, 0.5f),
                  glow({1.0f, 0.3f, 0.2f}), {0.42f, 0.62f, 0.26f}, {0, 0.33f, 0}, 0.9f, {0.26f, 0.28f, 0.26f},
                  {0, 0.14f, 0}, {0, 0.68f, 0}, 1, {0.15f, 0.9f, 0.16f}, 0.11f, 0.0f, true, {0.12f, 0.7f, 0.12f},
                  0.6f, 0.28f, 0.0f, 28};
    const Bones n = build_shape(b, s);
    common_clips(b, n, s.stride);
}

void hunter(GlbBuilder& b) {
    const Shape s{"Hunter", paint({0.4f, 0.22f, 0.15f}), paint({0.25f, 0.14f, 0.1f}), glow({1.0f, 0.2f, 0.1f}),
                  {1.3f, 0.8f, 1.9f}, {0, 0.3f, 0}, 0.7f, {0.7f, 0.5f, 0.6f}, {0, 0.0f, -0.25f}, {0, 0.35f, -0.9f},
                  2, {0.22f, 0.7f, 0.22f}, 0.6f, 1.0f, false, {}, 0, 0, 1.2f, 22};
    const Bones n = build_shape(b, s);
    common_clips(b, n, s.stride);
    // Emerge: it heaves up out of the ground; Burrow: it noses down into it.
    sway(b, "Emerge", n.body, {-50, -20, 5, 0}, 1.0f);
    // Ends turned down at 50 and 40 degrees rather than back at rest, as the figure is meant to be
    // gone by then.
    sway(b, "Burrow", n.body, {0, 20, 50}, 0.9f);
    sway(b, "Burrow", n.head, {0, 30, 40}, 0.9f);
}

void pale(GlbBuilder& b) {
    const Shape s{"Pale", paint({0.85f, 0.85f, 0.8f}, 0.6f), paint({0.7f, 0.72f, 0.7f}), glow({0.3f, 1.0f, 0.8f}),
                  {0.4f, 0.8f, 0.26f}, {0, 0.42f, 0}, 1.05f, {0.24f, 0.3f, 0.26f}, {0, 0.16f, -0.02f}, {0, 0.88f, 0},
                  1, {0.13f, 1.05f, 0.13f}, 0.11f, 0.0f, true, {0.1f, 0.95f, 0.1f}, 0.78f, 0.27f, 0.0f, 26};
    const Bones n = build_shape(b, s);
    common_clips(b, n, s.stride);
    // Scream (the matriarch wears this figure larger): head thrown back, arms out.
    sway(b, "Scream", n.head, {0, -45, -45, 0}, 1.4f);
    // The arms turn about z with opposite signs, left -60 and right +60, which lifts both away
    // from the body.
    for (size_t a = 0; a < n.arms.size(); ++a)
        sway(b, "Scream", n.arms[a], {0, a == 0 ? -60.0f : 60.0f, a == 0 ? -60.0f : 60.0f, 0}, 1.4f, {0, 0, 1});
}

}  // namespace

const std::vector<AlienFigure>& alien_figures() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // Paths are relative to the output folder; a new kind needs an entry here to be written.
    static const std::vector<AlienFigure> figures = {
        {"models/Crawler/crawler.glb", crawler},
        {"models/Lurker/lurker.glb", lurker},
        {"models/Brood/brood.glb", brood},
        {"models/ResinWalker/resin_walker.glb", resin_walker},
        {"models/Guardian/guardian.glb", guardian},
        {"models/Prisoner/prisoner.glb", prisoner},
        {"models/Hunter/hunter.glb", hunter},
        {"models/Pale/pale.glb", pale},
    };
    return figures;
}
