/*
 * Builds three hostile figures from boxes hung on node trees in a GlbBuilder: a robot, a spider
 * and a zombie. The robot takes its joints and sizes from the ragdoll's table, while the other two
 * are laid out by hand in fixed measures. Nodes are made parent first, since a child needs its
 * parent's index, and a box is placed relative to its node. The zombie alone gets clips here,
 * keyed bone by bone through a helper that makes timed rotations from lists of angles.
 */
#include "hostile_figures.h"

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "creatures/robot_ragdoll.h"

namespace hostile_figures {

namespace {

using Look = GlbBuilder::Look;

// The ragdoll's table holds doubles, the builder takes floats.
glm::vec3 v(const glm::dvec3& d) { return glm::vec3(d); }

// One bone's turn about an axis through evenly timed angle samples.
void turns(GlbBuilder& b, const std::string& clip, int bone, const std::vector<float>& degrees, float seconds,
           const glm::vec3& axis = {1, 0, 0}) {
    // Needs at least two samples, because the spacing divides by their count less one. Three
    // samples over 2 s land at 0, 1 and 2 s; five over 1.1 s come 0.275 s apart.
    std::vector<float> times;
    std::vector<glm::quat> qs;
    for (size_t k = 0; k < degrees.size(); ++k) {
        times.push_back(seconds * float(k) / float(degrees.size() - 1));
        qs.push_back(glm::angleAxis(glm::radians(degrees[k]), glm::normalize(axis)));
    }
    b.track(clip, bone, times, qs);
}

}  // namespace

// The parts hang flat under one root, so the table's order doesn't matter. A part whose name
// matches no branch below still gets its plain box.
void robot(GlbBuilder& b) {
    const Look metal = GlbBuilder::paint({0.52f, 0.55f, 0.58f}, 0.45f, 0.6f);
    const Look plate = GlbBuilder::paint({0.66f, 0.68f, 0.7f}, 0.4f, 0.5f);
    const Look dark = GlbBuilder::paint({0.2f, 0.21f, 0.23f}, 0.7f, 0.3f);
    const Look stripe = GlbBuilder::paint({0.78f, 0.42f, 0.1f}, 0.6f);
    const Look visor = GlbBuilder::paint({1.0f, 0.12f, 0.05f}, 0.3f, 0.0f, {1.0f, 0.12f, 0.05f}, "glow_visor");
    const int root = b.node("CrashRobot");
    // Each limb hangs from its joint as the ragdoll's bodies do: the same
    // table, so the model covers the ragdoll's boxes wherever they tumble.
    for (const RobotRagdoll::PartRow& p : RobotRagdoll::parts()) {
        const std::string name(p.name);
        const int n = b.node(name, root, v(p.joint));
        const glm::vec3 at = v(p.offset), size = v(p.size);
        // rfind from position 0 tests a prefix, so one test serves names that differ only in their
        // ending.
        const bool joint = name.rfind("Lower", 0) == 0 || name.rfind("Shin", 0) == 0;
        b.box(n, size, at, joint ? dark : metal);
        if (name == "Torso") {
            // The front is -z. The plate stands 0.035 out of the chest and 0.005 inside it,
            // leaving no gap; the stripe stands 0.0425 out, so it stays in front wherever the two
            // overlap.
            b.box(n, {size.x * 0.78f, size.y * 0.46f, 0.04f}, at + glm::vec3(0.0f, 0.08f, -size.z * 0.5f - 0.015f), plate);
            b.box(n, {size.x * 0.5f, 0.05f, 0.045f}, at + glm::vec3(0.0f, -0.12f, -size.z * 0.5f - 0.02f), stripe);
            b.box(n, {size.x * 0.6f, size.y * 0.2f, size.z * 0.9f}, at + glm::vec3(0.0f, -size.y * 0.5f, 0.0f), dark);
            b.box(n, {0.3f, 0.36f, 0.12f}, at + glm::vec3(0.0f, 0.04f, size.z * 0.5f + 0.05f), dark);  // the pack
        } else if (name == "Head") {
            b.box(n, {size.x * 0.82f, 0.07f, 0.03f}, at + glm::vec3(0.0f, 0.02f, -size.z * 0.5f - 0.01f), visor);
            b.box(n, {0.025f, 0.16f, 0.025f}, at + glm::vec3(size.x * 0.3f, size.y * 0.5f + 0.08f, 0.05f), dark);
            b.box(n, {size.x * 1.06f, 0.05f, size.z * 1.06f}, at + glm::vec3(0.0f, -size.y * 0.5f + 0.02f, 0.0f), dark);
        } else if (name.rfind("UpperArm", 0) == 0) {
            // Leaving out the part's offset centres the pad near the joint, not the limb's middle.
            b.box(n, {0.2f, 0.14f, 0.2f}, glm::vec3(0.0f, -0.02f, 0.0f), plate);  // the shoulder pad
        } else if (name.rfind("LowerArm", 0) == 0) {
            b.box(n, {0.15f, 0.1f, 0.15f}, at + glm::vec3(0.0f, -size.y * 0.5f - 0.03f, 0.0f), metal);  // the fist
        } else if (name.rfind("Thigh", 0) == 0) {
            b.box(n, {size.x * 1.1f, 0.08f, size.z * 1.1f}, glm::vec3(0.0f, -0.02f, 0.0f), dark);
        } else if (name.rfind("Shin", 0) == 0) {
            b.box(n, {size.x * 0.9f, 0.1f, 0.05f}, glm::vec3(0.0f, -0.03f, -size.z * 0.5f + 0.01f), plate);  // the knee
            b.box(n, {size.x * 1.1f, 0.07f, size.z * 1.3f}, at + glm::vec3(0.0f, -size.y * 0.5f + 0.03f, -0.04f), dark);
        }
    }
}

void spider(GlbBuilder& b) {
    const Look shell = GlbBuilder::paint({0.3f, 0.31f, 0.33f}, 0.5f, 0.5f);
    const Look dark = GlbBuilder::paint({0.16f, 0.16f, 0.18f}, 0.7f, 0.3f);
    const Look eye = GlbBuilder::paint({1.0f, 0.12f, 0.05f}, 0.3f, 0.0f, {1.0f, 0.12f, 0.05f}, "glow_eyes");
    const int root = b.node("SpiderBot");
    // The leg measures depend on this height: 0.62 here, plus 0.05 up to the knee, less the lower
    // leg's reach of 0.64, ends the feet at 0.03.
    const int body = b.node("Body", root, {0.0f, 0.62f, 0.0f});
    b.box(body, {0.7f, 0.28f, 0.9f}, {0.0f, 0.0f, 0.0f}, shell);
    b.box(body, {0.5f, 0.12f, 0.6f}, {0.0f, 0.12f, 0.05f}, dark);
    b.box(body, {0.4f, 0.16f, 0.2f}, {0.0f, -0.02f, -0.5f}, dark);  // the head
    for (float x : {-0.12f, 0.12f}) b.box(body, {0.08f, 0.06f, 0.03f}, {x, 0.02f, -0.61f}, eye);
    for (const int side : {1, -1})
        for (int k = 0; k < 3; ++k) {
            const std::string key = std::string(side > 0 ? "L" : "R") + std::to_string(k + 1);
            const float z = -0.3f + 0.3f * float(k), sx = float(side);
            const int leg = b.node("Leg_" + key, body, {sx * 0.34f, 0.0f, z});
            b.box(leg, {0.6f, 0.07f, 0.07f}, {sx * 0.3f, 0.05f, 0.0f}, dark);
            // The foot is a child at the leg's outer end: turning the leg carries it along,
            // turning the foot bends the knee.
            const int foot = b.node("Foot_" + key, leg, {sx * 0.6f, 0.05f, 0.0f});
            b.box(foot, {0.09f, 0.09f, 0.09f}, {0.0f, 0.0f, 0.0f}, shell);  // the knee
            b.box(foot, {0.07f, 0.62f, 0.07f}, {0.0f, -0.33f, 0.0f}, shell);
        }
}

void zombie(GlbBuilder& b) {
    const Look skin = GlbBuilder::paint({0.35f, 0.55f, 0.3f}, 0.9f);
    const Look cloth = GlbBuilder::paint({0.24f, 0.34f, 0.44f}, 0.9f);
    const Look rag = GlbBuilder::paint({0.3f, 0.27f, 0.22f}, 0.95f);
    const Look socket = GlbBuilder::paint({0.08f, 0.1f, 0.06f}, 0.9f);
    const int root = b.node("Zombie");
    const int arm = b.node("Armature", root);
    // Facing -z, feet on y = 0, as the body's frame.
    const int body = b.node("Body", arm, {0.0f, 0.68f, 0.0f});
    b.box(body, {0.5f, 0.66f, 0.28f}, {0.0f, 0.32f, 0.0f}, cloth);
    b.box(body, {0.52f, 0.1f, 0.3f}, {0.0f, 0.02f, 0.0f}, rag);
    b.box(body, {0.2f, 0.2f, 0.02f}, {0.1f, 0.45f, 0.15f}, rag);  // a torn patch on the back
    const int head = b.node("Head", body, {0.0f, 0.68f, 0.0f});
    b.box(head, {0.42f, 0.42f, 0.42f}, {0.0f, 0.19f, 0.0f}, skin);
    // The face lies at z = -0.21. Sockets 0.01 thick centred at -0.211 stand 0.006 out of it, so
    // the surfaces don't coincide and flicker.
    for (float x : {-0.1f, 0.1f}) b.box(head, {0.09f, 0.06f, 0.01f}, {x, 0.24f, -0.211f}, socket);
    b.box(head, {0.16f, 0.04f, 0.01f}, {0.0f, 0.08f, -0.211f}, socket);  // the mouth
    int arms[2], legs[2];
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -0.34f : 0.34f;
        arms[side] = b.node(side == 0 ? "ArmL" : "ArmR", body, {x, 0.65f, -0.02f});
        b.box(arms[side], {0.18f, 0.62f, 0.2f}, {0.0f, -0.28f, 0.0f}, skin);
        b.box(arms[side], {0.2f, 0.22f, 0.22f}, {0.0f, -0.05f, 0.0f}, cloth);  // the sleeve
        // Legs hang from the armature, not the body, so the body's sway and lean leave the feet in
        // place. The hip height and the leg's length are both 0.68, which puts the soles on y = 0.
        legs[side] = b.node(side == 0 ? "LegL" : "LegR", arm, {x * 0.41f, 0.68f, 0.0f});
        b.box(legs[side], {0.2f, 0.68f, 0.22f}, {0.0f, -0.34f, 0.0f}, cloth);
        b.box(legs[side], {0.22f, 0.08f, 0.3f}, {0.0f, -0.64f, -0.04f}, rag);
    }
    // Arms held out ahead (about x, positive lifts a hanging arm forward).
    for (int a : arms) turns(b, "Idle", a, {78, 82, 78}, 2.0f);
    // Every track below ends on the angle it began with, so a repeated clip doesn't jump.
    turns(b, "Idle", body, {0, 3, 0, -3, 0}, 2.0f, {0, 0, 1});
    turns(b, "Idle", head, {0, 8, 0, -8, 0}, 3.0f, {0, 1, 0});
    turns(b, "Walk", legs[0], {24, 0, -24, 0, 24}, 1.1f);
    turns(b, "Walk", legs[1], {-24, 0, 24, 0, -24}, 1.1f);
    // The arms bob and the body rocks twice while the legs make one full stride, the arms in
    // opposite phase.
    turns(b, "Walk", arms[0], {74, 84, 74, 84, 74}, 1.1f);
    turns(b, "Walk", arms[1], {84, 74, 84, 74, 84}, 1.1f);
    turns(b, "Walk", body, {-4, 4, -4, 4, -4}, 1.1f, {0, 0, 1});
    // A strike: both arms raised high and brought down; the second, one arm.
    for (int a : arms) turns(b, "Attack", a, {80, 150, 160, 40, 80}, 0.83f);
    turns(b, "Attack", body, {0, -8, -10, 12, 0}, 0.83f);
    // The right arm drops from 170 to 30 degrees between about 0.42 and 0.62 s. The clip's other
    // tracks share its five samples and 0.83 s, which keeps them in step.
    turns(b, "Attack2", arms[1], {80, 160, 170, 30, 80}, 0.83f);
    turns(b, "Attack2", arms[0], {80, 70, 70, 80, 80}, 0.83f);
    turns(b, "Attack2", body, {0, 10, 14, -10, 0}, 0.83f, {0, 1, 0});
    // The watcher leans out from behind a trunk and draws back.
    turns(b, "Peek", body, {0, 24, 28, 24, 0}, 2.4f, {0, 0, 1});
    // The head's tilt adds to the body's about the same axis: at 1.2 s it leans 28 + 18 = 46
    // degrees.
    turns(b, "Peek", head, {0, 14, 18, 14, 0}, 2.4f, {0, 0, 1});
    // Here the arms start from hanging at 0, not held out near 80 as in the other clips.
    for (int a : arms) turns(b, "Peek", a, {0, 10, 12, 10, 0}, 2.4f);
}

}  // namespace hostile_figures
