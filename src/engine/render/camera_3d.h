#pragma once
// A perspective camera. The renderer draws through the current camera: the
// one made current last, else the first camera found in tree order.
#include <cstdint>

#include <glm/mat4x4.hpp>

#include "engine/render/node_3d.h"
#include "engine/render/visual_instance_3d.h"

namespace engine {

class Camera3D : public Node3D {
public:
    explicit Camera3D(std::string name = "Camera3D") : Node3D(std::move(name)) {}

    float fov_y_degrees = 70.0f;
    float near_m = 0.05f;
    float far_m = 4000.0f;
    uint32_t cull_mask = ALL_RENDER_LAYERS;

    // Makes this the current camera of its tree (clears the flag on others).
    void make_current();
    bool is_current() const { return _current; }
    void clear_current() { _current = false; }

protected:
    void _enter_tree() override { add_to_group("_cameras"); }

private:
    bool _current = false;
};

}  // namespace engine
