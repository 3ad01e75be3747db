/*
 * Builds the crash robot as a set of boxed limbs, taking joint, offset and size from the ragdoll's
 * part table so that both keep the same shape. The loop makes a node for each row, gives it the
 * limb's box, then picks trim by the part's name. Trim is measured either from the box's faces,
 * and so follows a changed size, or from the joint.
 */
#include "robot_figures.h"

#include <string>

#include "creatures/robot_ragdoll.h"

namespace robot_figures {

namespace {

using Look = GlbBuilder::Look;

glm::vec3 v(const glm::dvec3& d) { return glm::vec3(d); }

}  // namespace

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
        // The joint places the node and the offset moves just the box, so turning the node swings
        // the limb about its joint.
        const int n = b.node(name, root, v(p.joint));
        const glm::vec3 at = v(p.offset), size = v(p.size);
        const bool joint = name.rfind("Lower", 0) == 0 || name.rfind("Shin", 0) == 0;
        b.box(n, size, at, joint ? dark : metal);
        if (name == "Torso") {
            b.box(n, {size.x * 0.78f, size.y * 0.46f, 0.04f}, at + glm::vec3(0.0f, 0.08f, -size.z * 0.5f - 0.015f), plate);
            b.box(n, {size.x * 0.5f, 0.05f, 0.045f}, at + glm::vec3(0.0f, -0.12f, -size.z * 0.5f - 0.02f), stripe);
            b.box(n, {size.x * 0.6f, size.y * 0.2f, size.z * 0.9f}, at + glm::vec3(0.0f, -size.y * 0.5f, 0.0f), dark);
            // The pack is sunk 0.01 into the back and stands 0.11 out of it.
            b.box(n, {0.3f, 0.36f, 0.12f}, at + glm::vec3(0.0f, 0.04f, size.z * 0.5f + 0.05f), dark);  // the pack
        } else if (name == "Head") {
            b.box(n, {size.x * 0.82f, 0.07f, 0.03f}, at + glm::vec3(0.0f, 0.02f, -size.z * 0.5f - 0.01f), visor);
            // Raised by half its own 0.16 height, so the rod stands exactly on the head's top.
            b.box(n, {0.025f, 0.16f, 0.025f}, at + glm::vec3(size.x * 0.3f, size.y * 0.5f + 0.08f, 0.05f), dark);
            b.box(n, {size.x * 1.06f, 0.05f, size.z * 1.06f}, at + glm::vec3(0.0f, -size.y * 0.5f + 0.02f, 0.0f), dark);
        } else if (name.rfind("UpperArm", 0) == 0) {
            b.box(n, {0.2f, 0.14f, 0.2f}, glm::vec3(0.0f, -0.02f, 0.0f), plate);  // the shoulder pad
        } else if (name.rfind("LowerArm", 0) == 0) {
            // Overlaps the forearm's end by 0.02 and reaches 0.08 below it.
            b.box(n, {0.15f, 0.1f, 0.15f}, at + glm::vec3(0.0f, -size.y * 0.5f - 0.03f, 0.0f), metal);  // the fist
        } else if (name.rfind("Thigh", 0) == 0) {
            b.box(n, {size.x * 1.1f, 0.08f, size.z * 1.1f}, glm::vec3(0.0f, -0.02f, 0.0f), dark);
        } else if (name.rfind("Shin", 0) == 0) {
            b.box(n, {size.x * 0.9f, 0.1f, 0.05f}, glm::vec3(0.0f, -0.03f, -size.z * 0.5f + 0.01f), plate);  // the knee
            // Deeper than the shin and shifted toward -z to form a toe; its underside lies 0.005
            // below the shin's box.
            b.box(n, {size.x * 1.1f, 0.07f, size.z * 1.3f}, at + glm::vec3(0.0f, -size.y * 0.5f + 0.03f, -0.04f), dark);
        }
    }
}

}  // namespace robot_figures
