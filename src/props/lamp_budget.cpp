#include "props/lamp_budget.h"

#include "engine/scene/scene_tree.h"

void LampBudget::run_budget(engine::SceneTree& scene, double delta) {
    if (scene.frame_index() == _last_frame) return;
    _last_frame = scene.frame_index();
    _wait -= delta;
    if (_wait > 0.0) return;
    _wait = PERIOD;
    if (!scene.get_first_node_in_group("player")) return;
    ++_passes;
}
