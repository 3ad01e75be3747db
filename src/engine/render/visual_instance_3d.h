#pragma once
// Something drawn in 3D: render layers (20 bits, matched against the
// camera's and each light's cull mask), shadow casting, a culling margin and
// an optional material that overrides every surface.
#include <cstdint>
#include <memory>

#include "engine/render/aabb.h"
#include "engine/render/material.h"
#include "engine/render/node_3d.h"

namespace engine {

inline constexpr int RENDER_LAYER_COUNT = 20;
inline constexpr uint32_t ALL_RENDER_LAYERS = (1u << RENDER_LAYER_COUNT) - 1u;

class VisualInstance3D : public Node3D {
public:
    explicit VisualInstance3D(std::string name) : Node3D(std::move(name)) {}

    uint32_t layers = 1;  // bit i = layer i + 1
    bool cast_shadow = true;
    float extra_cull_margin = 0.0f;
    std::shared_ptr<Material> material_override;

    void set_layer(int index, bool on) {
        if (index < 0 || index >= RENDER_LAYER_COUNT) return;
        layers = on ? (layers | (1u << index)) : (layers & ~(1u << index));
    }
    bool has_layer(int index) const { return index >= 0 && index < RENDER_LAYER_COUNT && (layers >> index) & 1u; }

    // Bounds in local space, before the margin.
    virtual Aabb local_aabb() const = 0;
    // Called by the renderer before it reads the node's mesh: nodes that build
    // their mesh from properties (sprites, labels) rebuild it here when stale.
    virtual void sync_for_draw() {}
};

}  // namespace engine
