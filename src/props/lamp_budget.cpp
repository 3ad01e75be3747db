/*
 * Ranks a group's lights by distance from the player and hands out light and shadows in that
 * order. run_budget limits how often the work is done, gathers candidates into the reused _scratch
 * and passes them to pass, which sorts them and writes visibility, shadow and fire range onto the
 * lights. Lights of the off group are darkened while gathering and so take no place in the
 * ranking.
 */
#include "props/lamp_budget.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/render/light_3d.h"
#include "engine/scene/scene_tree.h"
#include "props/fire_flicker.h"
#include "world/followed_body.h"

namespace {

bool player_position(engine::SceneTree& scene, glm::dvec3& out) {
    engine::Node* p = scene.get_first_node_in_group("player");
    if (!p) return false;
    if (auto* f = dynamic_cast<FollowedBody*>(p)) {
        out = f->followed_position();
        return true;
    }
    if (auto* n3 = dynamic_cast<engine::Node3D*>(p)) {
        out = glm::dvec3(n3->global_position());
        return true;
    }
    return false;
}

}  // namespace

// The frame test comes before the countdown, so of several calls in one frame only the first has
// its delta subtracted.
void LampBudget::run_budget(engine::SceneTree& scene, double delta) {
    if (scene.frame_index() == _last_frame) return;
    _last_frame = scene.frame_index();
    _wait -= delta;
    if (_wait > 0.0) return;
    _wait = PERIOD;
    glm::dvec3 at;
    if (!player_position(scene, at)) return;
    ++_passes;
    _scratch.clear();
    for (engine::Node* n : scene.get_nodes_in_group(LIGHT_GROUP)) {
        auto* light = dynamic_cast<engine::Light3D*>(n);
        if (!light) continue;
        if (light->is_in_group(OFF_GROUP)) {
            light->visible = false;
            continue;
        }
        if (!light->is_inside_tree()) continue;
        const glm::dvec3 d = glm::dvec3(light->global_position()) - at;
        const auto* flicker = dynamic_cast<const FireFlicker*>(light->parent());
        _scratch.push_back({light, glm::dot(d, d), flicker ? flicker->fire_range : 0.0});
    }
    pass(_scratch);
}

void LampBudget::pass(std::vector<Candidate>& c) const {
    std::sort(c.begin(), c.end(), [](const Candidate& a, const Candidate& b) { return a.dist2 < b.dist2; });
    const int quota = mobile ? MAX_SHADOWED_MOBILE : MAX_SHADOWED;
    const double range2 = LIT_RANGE * LIT_RANGE;
    for (size_t i = 0; i < c.size(); ++i) {
        engine::Light3D* l = c[i].light;
        // i is the rank by distance: with a quota of 4, rank 5 at 20 m (400 < 676) is lit but
        // casts no shadow.
        const bool lit = int(i) < LIT_MAX && c[i].dist2 < range2;
        l->visible = lit;
        const bool shadowed = lit && int(i) < quota && shadows;
        if (l->shadow_enabled != shadowed) l->shadow_enabled = shadowed;
        // A fire without a shadow reaches 3 at most: a fire_range of 9 gives 3, and one of 2 stays
        // 2. Once it has a shadow again it gets its full range back.
        if (c[i].fire_range > 0.0)
            if (auto* omni = dynamic_cast<engine::OmniLight3D*>(l))
                omni->range = float(shadowed ? c[i].fire_range : std::min(c[i].fire_range, NO_SHADOW_FIRE_RANGE));
    }
}
