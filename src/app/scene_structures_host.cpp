/*
 * Answers the structures' questions from the net link and the sky part, and places the starter
 * pod; a missing source gives false, nullopt or an empty list.
 */
#include "app/scene_structures_host.h"

#include <chrono>
#include <memory>

#include <glm/geometric.hpp>

#include "net/net.h"
#include "props/bio_pod.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "world/world.h"

void SceneStructuresHost::place_pod(World& world, const glm::dvec3& at, const glm::dvec3& along) {
    auto pod = std::make_unique<Pod>();
    // Set before add_child, so the pod already has its world when it joins the tree.
    pod->world = &world;
    pod->position = glm::vec3(at);
    Pod* p = static_cast<Pod*>(world.add_child(std::move(pod)));
    // The direction from the origin serves as up: a pod at (0, 500, 0) gets (0, 1, 0). A zero
    // position has no direction, so it must not be passed.
    p->align_to_grid(along, glm::normalize(at));
    p->open_lid();
}

bool SceneStructuresHost::fresh_account() const { return _net && _net->fresh_account; }

bool SceneStructuresHost::server_kit_kept() const { return _net && _net->server_kit().size() > 0; }

std::optional<double> SceneStructuresHost::sun_height(const glm::dvec3& up) const {
    if (!_sky || !_sky->sky()) return std::nullopt;
    return _sky->sky()->sun_height(up);
}

std::optional<double> SceneStructuresHost::time_of_day() const {
    if (!_sky || !_sky->sky()) return std::nullopt;
    return _sky->sky()->time_of_day;
}

// The steady clock never runs backwards, but its start is arbitrary, so only the difference
// between two readings means anything.
double SceneStructuresHost::clock_ms() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::vector<glm::dvec3> SceneStructuresHost::other_players() const {
    std::vector<glm::dvec3> at;
    if (!_net) return at;
    for (const auto& [peer, ref] : _net->figures().all())
        if (auto* a = dynamic_cast<engine::Node3D*>(ref.get())) at.push_back(glm::dvec3(a->global_position()));
    return at;
}
