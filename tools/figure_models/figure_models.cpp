// figure_models [out_dir]: writes the remote player figure's colonist model
// as a .glb file at its path under out_dir (default: the resource folder).
//
// The colonist faces +x in its own space (the figure turns it a quarter about
// up). Its bones are nodes under "Armature": Hips, Body, Head, LArm, RArm,
// LLeg, RLeg, each carrying its own part mesh and an "...Out" shell that the
// armour paint covers; clips turn the bones.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/files/user_paths.h"
#include "glb_builder.h"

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
    const Look skin = look({0.86f, 0.68f, 0.54f});
    const Look suit_in = look({0.26f, 0.32f, 0.42f});
    const Look jacket = look({0.2f, 0.42f, 0.68f}, 0.7f);
    const Look trousers = look({0.22f, 0.25f, 0.3f});
    const Look boots = look({0.16f, 0.12f, 0.1f});
    const Look hair = look({0.24f, 0.16f, 0.1f}, 1.0f);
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
    b.box(n.head, {0.24f, 0.27f, 0.22f}, {0.0f, 0.15f, 0.0f}, skin);
    b.box(n.head, {0.26f, 0.07f, 0.24f}, {-0.01f, 0.3f, 0.0f}, hair);
    b.box(n.head, {0.02f, 0.03f, 0.03f}, {0.12f, 0.18f, 0.055f}, eye);
    b.box(n.head, {0.02f, 0.03f, 0.03f}, {0.12f, 0.18f, -0.055f}, eye);
    const int head_out = b.node("HeadOut", n.head);
    b.box(head_out, {0.03f, 0.1f, 0.2f}, {0.125f, 0.17f, 0.0f}, look({0.3f, 0.34f, 0.38f}, 0.3f));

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

struct Model {
    const char* path;
    void (*build)(GlbBuilder&);
};

constexpr Model MODELS[] = {
    {"models/Colonist/colonist.glb", colonist},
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
    return failed == 0 ? 0 : 1;
}
