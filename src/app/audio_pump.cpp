/*
 * Hands one camera's pose to the sound device as the listener and then advances the device, so the
 * update works with this frame's pose.
 */
#include "app/audio_pump.h"

#include "engine/render/camera_3d.h"
#include "engine/scene/scene_tree.h"

void AudioPump::_process(double delta_seconds) {
    // The camera the renderer draws through: the current one, else the first.
    engine::Camera3D* camera = nullptr;
    for (engine::Node* n : tree()->get_nodes_in_group("_cameras")) {
        auto* c = dynamic_cast<engine::Camera3D*>(n);
        if (!c) continue;
        if (!camera) camera = c;
        if (c->is_current()) {
            camera = c;
            break;
        }
    }
    // With no camera the listener stays as last set, yet the device still advances.
    if (camera) {
        const glm::dmat4 m(camera->global_matrix());
        engine::AudioListener ear;
        ear.position = glm::dvec3(m[3]);
        // A camera looks along its negative z.
        ear.forward = -glm::dvec3(m[2]);
        ear.up = glm::dvec3(m[1]);
        _audio.set_listener(ear);
    }
    _audio.update(delta_seconds);
}
