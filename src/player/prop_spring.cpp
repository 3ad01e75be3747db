/*
 * Plays a short scale animation on the visible drawn children of a prop. play only queues the
 * work; spring_now then gives each part its own tween, from squashed to stretched and back to the
 * scale it had. The parts are scaled, not the prop, so its own transform stays untouched.
 */
#include "player/prop_spring.h"

#include <memory>
#include <vector>

#include "engine/render/cpu_particles_3d.h"
#include "engine/render/visual_instance_3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"

namespace {

void spring_now(engine::Node& prop) {
    engine::SceneTree* tree = prop.tree();
    // Looked up again here because the prop may have left the tree since play queued the call.
    if (!tree) return;
    for (engine::Node* child : prop.children()) {
        // Drawn parts only: particle emitters, lights and sounds keep still.
        auto* part = dynamic_cast<engine::VisualInstance3D*>(child);
        if (!part || !part->visible || dynamic_cast<engine::CpuParticles3D*>(child)) continue;
        const glm::vec3 base = part->scale;
        // Set at once, so the part does not show at full size before its tween first runs. A
        // height scale of 2.0 goes to 1.64, then 2.12, then back to 2.0.
        part->scale = base * PropSpring::SQUASH;
        auto between = [part](glm::vec3 from, glm::vec3 to) {
            return [part, from, to](double f) { part->scale = from + (to - from) * float(f); };
        };
        std::shared_ptr<engine::Tween> t = tree->create_tween();
        t->bind_node(part);  // a prop taken down mid-spring stops it
        t->set_trans(engine::Trans::Sine).set_ease(engine::Ease::Out);
        t->tween_fraction(between(base * PropSpring::SQUASH, base * PropSpring::STRETCH),
                          PropSpring::STRETCH_SECONDS);
        t->set_ease(engine::Ease::InOut);
        t->tween_fraction(between(base * PropSpring::STRETCH, base), PropSpring::SETTLE_SECONDS);
    }
}

}  // namespace

void PropSpring::play(engine::Node& prop) {
    engine::SceneTree* tree = prop.tree();
    if (!tree) return;
    tree->call_deferred(&prop, [&prop] { spring_now(prop); });
}
