/*
 * Builds four creatures out of boxes and cylinders and offers them as a table that pairs a model
 * path with the function that builds it. Each builder mixes its paints, makes a root node, then
 * hangs named child nodes below it and attaches shapes to them. A node call returns the number
 * that later calls take as parent, so a parent has to be made before its children. Positions are
 * in the parent's frame, which makes a node's origin the point its part turns about.
 */
#include "wild_figures.h"

#include <cmath>
#include <string>
#include <tuple>

#include <glm/gtc/quaternion.hpp>

#include "shown_paint.h"

namespace {

using Look = GlbBuilder::Look;

// The axis goes to angleAxis as given, so it must have length one. In a product of two turns the
// right-hand factor acts first: tilt about x, then heading about y.
glm::quat about(const glm::vec3& axis, float degrees) { return glm::angleAxis(glm::radians(degrees), axis); }

// A rooted stem with a fanged head on top. The petals' rest turn leans them
// out (open); the plant's code closes them by turning each about its own x,
// the line along the petal's base.
void flytrap(GlbBuilder& b) {
    const Look stem = shown({0.30f, 0.46f, 0.20f}, 0.85f);
    const Look leaf = shown({0.40f, 0.58f, 0.24f}, 0.8f);
    const Look dry = shown({0.52f, 0.46f, 0.28f}, 0.95f);
    const Look bulb = shown({0.48f, 0.16f, 0.14f}, 0.7f);
    const Look petal = shown({0.66f, 0.20f, 0.20f}, 0.6f);
    const Look throat = shown({0.95f, 0.55f, 0.45f}, 0.5f, 0.0f, {0.25f, 0.06f, 0.04f});
    const Look tooth = shown({0.93f, 0.90f, 0.76f}, 0.5f);
    const int root = b.node("Flytrap");
    const int base = b.node("Stem", root);
    b.cylinder(base, 0.05f, 0.08f, 1.1f, {0.0f, 0.55f, 0.0f}, stem, 8);
    b.cylinder(base, 0.16f, 0.2f, 0.08f, {0.0f, 0.04f, 0.0f}, dry, 8);  // the sand-caked root
    // Leaves about the foot, each a long blade tipped up.
    for (int k = 0; k < 5; ++k) {
        const float a = 72.0f * float(k) + 20.0f;
        // The turn is used twice, on the centre and on the box itself, so the blade swings around
        // the stem's foot instead of spinning in place.
        const glm::quat turn = about({0, 1, 0}, a) * about({1, 0, 0}, -14.0f);
        b.box(base, {0.14f, 0.03f, 0.5f}, turn * glm::vec3(0.0f, 0.1f, -0.28f), leaf, turn);
    }
    // The height also sets the heading: 0.45 gives 135 degrees and 0.78 gives 234, so moving a
    // leaf up or down also turns it around the stem.
    for (const float y : {0.45f, 0.78f}) {
        const glm::quat turn = about({0, 1, 0}, y * 300.0f) * about({1, 0, 0}, -30.0f);
        b.box(base, {0.1f, 0.02f, 0.3f}, glm::vec3(0.0f, y, 0.0f) + turn * glm::vec3(0.0f, 0.0f, -0.16f), leaf, turn);
    }
    // The stem ends at 1.1 and the bulb starts at 1.15 + 0.02 - 0.1 = 1.07, so the two overlap by
    // 0.03 and show no gap.
    const int head = b.node("Head", base, {0.0f, 1.15f, 0.0f});
    b.cylinder(head, 0.17f, 0.1f, 0.2f, {0.0f, 0.02f, 0.0f}, bulb, 10);
    b.cylinder(head, 0.12f, 0.15f, 0.03f, {0.0f, 0.13f, 0.0f}, throat, 10);
    for (int k = 0; k < 3; ++k) {
        const glm::quat yaw = about({0, 1, 0}, 120.0f * float(k));
        // The yaw turns both the hinge point and the petal, which keeps local x along the bulb's
        // edge and local +z toward the middle for all three. The -46 degrees tip the top outward;
        // a positive turn about local x raises the petal again.
        const int p = b.node("Petal_" + std::to_string(k + 1), head, yaw * glm::vec3(0.0f, 0.1f, -0.12f),
                             yaw * about({1, 0, 0}, -46.0f));
        // Half the height, 0.21, as the centre puts the lower edge on the hinge.
        b.box(p, {0.3f, 0.42f, 0.04f}, {0.0f, 0.21f, 0.0f}, petal);
        // The petal's own surface lies at z = 0.02 and this slab reaches 0.027, so it stands clear
        // of it and the two do not flicker.
        b.box(p, {0.22f, 0.34f, 0.01f}, {0.0f, 0.2f, 0.022f}, throat);  // the inner face, toward the middle
        // Teeth sit at x = -0.12, -0.04, 0.04 and 0.12, their lower ends sunk 0.025 into the
        // petal's top edge at 0.42.
        for (int t = 0; t < 4; ++t)
            b.box(p, {0.03f, 0.09f, 0.03f}, {-0.12f + 0.08f * float(t), 0.44f, 0.02f}, tooth);
    }
}

// A grey wolf facing -z. Body carries the head (with its jaw), the tail and
// the legs; each leg its shin with the paw.
void wolf(GlbBuilder& b) {
    const Look grey = shown({0.47f, 0.46f, 0.44f}, 0.95f);
    const Look dark = shown({0.27f, 0.26f, 0.25f}, 0.95f);
    const Look pale = shown({0.72f, 0.70f, 0.66f}, 0.95f);
    const Look nose = shown({0.06f, 0.05f, 0.05f}, 0.5f);
    const Look eye = shown({0.95f, 0.72f, 0.18f}, 0.4f, 0.0f, {0.2f, 0.14f, 0.02f});
    const Look mouth = shown({0.45f, 0.12f, 0.12f}, 0.7f);
    const int root = b.node("Wolf");
    // The height matches the legs: 0.62 - 0.14 - 0.22 puts the shin joint at 0.26, and the paw's
    // sole is 0.26 below it, on y = 0. Change one of these and the others must follow.
    const int body = b.node("Body", root, {0.0f, 0.62f, 0.0f});
    b.box(body, {0.36f, 0.34f, 0.9f}, {0.0f, 0.0f, 0.02f}, grey);
    b.box(body, {0.42f, 0.4f, 0.34f}, {0.0f, 0.03f, -0.3f}, grey);    // the shoulders
    b.box(body, {0.3f, 0.12f, 0.72f}, {0.0f, -0.14f, 0.04f}, pale);   // the belly
    // Its top at 0.24 just clears the shoulders' top at 0.23; any lower and the grey would cover
    // its front part.
    b.box(body, {0.3f, 0.08f, 0.6f}, {0.0f, 0.2f, -0.05f}, dark);     // the dark saddle
    b.box(body, {0.32f, 0.3f, 0.14f}, {0.0f, -0.02f, -0.5f}, pale);   // the chest ruff
    const int head = b.node("Head", body, {0.0f, 0.16f, -0.5f});
    b.box(head, {0.28f, 0.26f, 0.26f}, {0.0f, 0.02f, -0.1f}, grey);
    b.box(head, {0.16f, 0.12f, 0.2f}, {0.0f, -0.01f, -0.31f}, pale);  // the muzzle
    b.box(head, {0.07f, 0.05f, 0.04f}, {0.0f, 0.04f, -0.42f}, nose);
    for (const float x : {-0.08f, 0.08f}) {
        // The sign follows the side, so both ears lean outward at the tip.
        b.box(head, {0.07f, 0.12f, 0.04f}, {x, 0.19f, -0.03f}, dark, about({0, 0, 1}, x > 0 ? -10.0f : 10.0f));
        b.box(head, {0.04f, 0.03f, 0.02f}, {x * 0.9f, 0.07f, -0.235f}, eye);
    }
    const int jaw = b.node("Jaw", head, {0.0f, -0.08f, -0.2f});
    b.box(jaw, {0.13f, 0.05f, 0.18f}, {0.0f, -0.01f, -0.1f}, pale);
    // With the jaw at rest this strip lies just inside the muzzle's underside, so it shows only
    // once the jaw drops.
    b.box(jaw, {0.1f, 0.01f, 0.14f}, {0.0f, 0.016f, -0.1f}, mouth);
    const int tail = b.node("Tail", body, {0.0f, 0.1f, 0.46f});
    b.box(tail, {0.1f, 0.1f, 0.2f}, {0.0f, -0.04f, 0.1f}, grey, about({1, 0, 0}, 30.0f));
    b.box(tail, {0.13f, 0.13f, 0.24f}, {0.0f, -0.15f, 0.27f}, dark, about({1, 0, 0}, 40.0f));
    b.box(tail, {0.08f, 0.08f, 0.08f}, {0.0f, -0.25f, 0.38f}, pale);
    // The wolf looks along -z, so negative z is the front pair and negative x its left.
    for (const auto& [name, x, z] : {std::tuple{"FL", -0.12f, -0.36f}, std::tuple{"FR", 0.12f, -0.36f},
                                     std::tuple{"BL", -0.12f, 0.34f}, std::tuple{"BR", 0.12f, 0.34f}}) {
        const bool back = name[0] == 'B';
        // The std::string is needed because name is a plain char pointer, and two of those cannot
        // be joined with +.
        const int leg = b.node(std::string("Leg") + name, body, {x, -0.14f, z});
        b.box(leg, {back ? 0.13f : 0.1f, 0.3f, back ? 0.16f : 0.12f}, {0.0f, -0.09f, back ? 0.02f : 0.0f}, grey);
        // The thigh reaches down to -0.24, past this joint at -0.22, which keeps the knee covered.
        const int shin = b.node(std::string("Shin") + name, leg, {0.0f, -0.22f, 0.0f});
        b.box(shin, {0.07f, 0.24f, 0.08f}, {0.0f, -0.12f, 0.0f}, grey);
        b.box(shin, {0.09f, 0.05f, 0.12f}, {0.0f, -0.235f, -0.02f}, dark);  // the paw
    }
}

// A brown sparrow facing -z, some 0.1 m long (the game scales it up).
void sparrow(GlbBuilder& b) {
    const Look brown = shown({0.55f, 0.40f, 0.27f}, 0.9f);
    const Look dark = shown({0.30f, 0.21f, 0.14f}, 0.9f);
    const Look breast = shown({0.78f, 0.72f, 0.62f}, 0.9f);
    const Look cap = shown({0.45f, 0.45f, 0.46f}, 0.9f);
    const Look beak = shown({0.28f, 0.22f, 0.14f}, 0.6f);
    const Look black = shown({0.05f, 0.05f, 0.05f}, 0.4f);
    const Look leg = shown({0.55f, 0.42f, 0.32f}, 0.8f);
    const int root = b.node("Sparrow");
    const int body = b.node("Body", root, {0.0f, 0.055f, 0.0f});
    b.box(body, {0.06f, 0.055f, 0.1f}, {0.0f, 0.0f, 0.0f}, brown);
    b.box(body, {0.052f, 0.04f, 0.07f}, {0.0f, -0.014f, -0.014f}, breast);
    b.box(body, {0.04f, 0.012f, 0.05f}, {0.0f, 0.027f, 0.01f}, dark);  // streaks on the back
    const int head = b.node("Head", body, {0.0f, 0.035f, -0.045f});
    b.box(head, {0.045f, 0.042f, 0.045f}, {0.0f, 0.012f, -0.012f}, brown);
    b.box(head, {0.04f, 0.008f, 0.036f}, {0.0f, 0.033f, -0.012f}, cap);
    b.box(head, {0.03f, 0.014f, 0.008f}, {0.0f, -0.004f, -0.036f}, black);  // the bib
    b.box(head, {0.012f, 0.01f, 0.016f}, {0.0f, 0.006f, -0.04f}, beak);
    // Set on the sides of the head, whose half width is 0.0225; the eyes reach 0.0245 and so stand
    // out by 0.002.
    for (const float x : {-0.023f, 0.023f}) b.box(head, {0.003f, 0.008f, 0.008f}, {x, 0.018f, -0.022f}, black);
    for (const float side : {-1.0f, 1.0f}) {
        // The pivot lies on the body's side face, half of 0.06 from the middle, and the side
        // factor mirrors the offsets so that both wings lie outside it.
        const int w = b.node(side < 0 ? "WingL" : "WingR", body, {side * 0.03f, 0.012f, 0.0f});
        b.box(w, {0.008f, 0.036f, 0.078f}, {side * 0.004f, -0.004f, 0.012f}, dark);
        b.box(w, {0.009f, 0.012f, 0.05f}, {side * 0.005f, 0.01f, 0.0f}, brown);
    }
    const int tail = b.node("Tail", body, {0.0f, 0.008f, 0.05f});
    b.box(tail, {0.034f, 0.008f, 0.06f}, {0.0f, 0.0f, 0.03f}, dark);
    for (const float side : {-1.0f, 1.0f}) {
        const int l = b.node(side < 0 ? "LegL" : "LegR", body, {side * 0.012f, -0.025f, 0.0f});
        // The leg hangs from its hip: 0.055 - 0.025 - 0.03 brings its lower end to y = 0.
        b.box(l, {0.005f, 0.03f, 0.005f}, {0.0f, -0.015f, 0.0f}, leg);
        b.box(l, {0.012f, 0.003f, 0.016f}, {0.0f, -0.029f, -0.004f}, leg);  // the toes
    }
}

// The deep caves' figure: tall and thin, pale with a faint cold glow, its
// long arms hanging, black hollows for eyes. Faces +z; the head's middle
// is about 1.98 m up.
void whisperer(GlbBuilder& b) {
    const Look pale = shown({0.84f, 0.86f, 0.88f}, 0.7f, 0.0f, {0.12f, 0.15f, 0.2f});
    const Look grey = shown({0.62f, 0.64f, 0.68f}, 0.8f, 0.0f, {0.06f, 0.08f, 0.1f});
    const Look hollow = shown({0.02f, 0.02f, 0.03f}, 0.9f);
    const int root = b.node("Whisperer");
    // This node stays at the origin, so heights below are measured from the ground. Legs and feet
    // are attached straight to it and cannot be posed apart from the trunk.
    const int body = b.node("Body", root);
    for (const float x : {-0.1f, 0.1f}) {
        b.cylinder(body, 0.05f, 0.035f, 1.05f, {x, 0.53f, 0.0f}, pale, 8);
        b.box(body, {0.08f, 0.03f, 0.2f}, {x, 0.015f, 0.05f}, grey);  // long feet
    }
    // The trunk is stacked with overlaps: hips 1.0 to 1.3, chest 1.27 to 1.77, neck 1.75 to 1.91,
    // and the head from 1.83.
    b.cylinder(body, 0.17f, 0.12f, 0.3f, {0.0f, 1.15f, 0.0f}, grey, 10);  // the hips
    b.cylinder(body, 0.2f, 0.13f, 0.5f, {0.0f, 1.52f, 0.0f}, pale, 10);   // the narrow chest
    for (int k = 0; k < 4; ++k) b.box(body, {0.3f, 0.015f, 0.02f}, {0.0f, 1.42f + 0.07f * float(k), 0.14f}, grey);  // ribs
    b.cylinder(body, 0.04f, 0.05f, 0.16f, {0.0f, 1.83f, 0.0f}, pale, 8);  // the neck
    const int head = b.node("Head", body, {0.0f, 1.98f, 0.0f});
    b.box(head, {0.22f, 0.3f, 0.24f}, {0.0f, 0.0f, 0.0f}, pale);
    b.box(head, {0.16f, 0.08f, 0.16f}, {0.0f, -0.16f, 0.03f}, pale);  // the long chin
    // The hollows are dark plates, not holes: centred at 0.121, they stand 0.011 out from the face
    // at 0.12.
    for (const float x : {-0.055f, 0.055f}) b.box(head, {0.07f, 0.09f, 0.02f}, {x, 0.03f, 0.121f}, hollow);
    b.box(head, {0.08f, 0.03f, 0.02f}, {0.0f, -0.12f, 0.111f}, hollow);  // the mouth
    for (const float side : {-1.0f, 1.0f}) {
        // Arms to below the knees, bent a little forward, with long fingers.
        const int arm = b.node(side < 0 ? "ArmL" : "ArmR", body, {side * 0.23f, 1.72f, 0.0f},
                               about({1, 0, 0}, -8.0f) * about({0, 0, 1}, side * 6.0f));
        // Centred half its length below the shoulder, so a turn of the node swings the whole arm
        // from its top end.
        b.cylinder(arm, 0.04f, 0.03f, 1.1f, {0.0f, -0.55f, 0.0f}, pale, 8);
        // The fingers start at -1.08, inside the arm that ends at -1.1, and reach -1.28.
        for (int f = 0; f < 3; ++f)
            b.box(arm, {0.012f, 0.2f, 0.012f}, {-0.025f + 0.025f * float(f), -1.18f, 0.02f}, grey);
    }
}

}  // namespace

const std::vector<AlienFigure>& wild_figures() {
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference. The builders are only listed here, not run.
    static const std::vector<AlienFigure> figures = {
        {"models/Flytrap/flytrap.glb", flytrap},
        {"models/Wolf/wolf.glb", wolf},
        {"models/Sparrow/sparrow.glb", sparrow},
        {"models/Whisperer/whisperer.glb", whisperer},
    };
    return figures;
}
