#pragma once
// What one frame draws, gathered from the scene tree by collect_frame() as
// plain data: the camera, the lights within the budget, the culled draw
// items in order, and the canvas items. Both backends consume it, so the
// null backend sees exactly what the GL one would draw.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/render/aabb.h"
#include "engine/render/canvas_item.h"
#include "engine/render/environment.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/multi_mesh.h"

namespace engine {

struct FrameCamera {
    bool valid = false;
    glm::dvec3 position{0.0};
    glm::dmat3 rotation{1.0};  // camera to world
    float fov_y_degrees = 70.0f;
    float near_m = 0.05f;
    float far_m = 4000.0f;
    uint32_t cull_mask = 0;
};

struct FrameLight {
    enum class Kind { Directional, Omni, Spot };
    Kind kind = Kind::Directional;
    glm::dvec3 position{0.0};
    glm::vec3 direction{0, 0, -1};  // where the light shines
    glm::vec3 color{1};  // linear: the node's sRGB colour decoded
    float energy = 1;
    float range = 5;
    float attenuation = 1;
    float spot_cos = 0.7f;
    float spot_attenuation = 1;
    bool shadow = false;
    float shadow_max_distance = 100;
    float shadow_bias = 0.02f;
    float shadow_normal_bias = 0.08f;
    uint32_t cull_mask = 0;
};

struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const MultiMesh> multimesh;  // set for instanced draws
    int surface = 0;
    std::shared_ptr<const Material> material;   // nullptr: the default material
    glm::dmat4 world{1.0};
    uint32_t layers = 1;
    bool cast_shadow = true;
    bool in_view = true;     // false: only drawn into the shadow map
    double view_depth = 0;   // distance to the camera, for sorting
    glm::dvec3 centre{0.0};  // world bounding sphere
    double radius = 0;
    uint32_t light_mask = 0; // bit i: frame light i reaches this item
    // Bit i: part i of a surface split into parts is drawn (of the view's
    // copy: those in the frustum; of a caster's: those whose shadow can
    // reach the view). A surface without parts is drawn whole.
    uint32_t part_mask = ~0u;
};

// Triangles (or lines) the item draws: its parts' under the mask, times the instances.
int64_t drawn_primitives(const DrawItem& item);

struct CanvasDraw {
    int layer = 0;
    int z = 0;
    int order = 0;  // tree order
    glm::vec2 offset{0};
    glm::vec4 modulate{1};
    bool clip = false;
    Rect2 clip_rect;  // window pixels
    std::shared_ptr<const ShaderMaterial> material;
    // The item's own list: valid until the tree changes, so a packet is
    // consumed in the frame that collected it.
    const std::vector<CanvasCommand>* commands = nullptr;
};

struct FramePacket {
    glm::ivec2 window_size{0};
    FrameCamera camera;
    std::shared_ptr<const Environment> environment;  // nullptr: defaults
    std::vector<FrameLight> lights;                  // directional first
    std::vector<DrawItem> opaque;                    // front to back
    std::vector<DrawItem> transparent;               // back to front
    std::vector<DrawItem> shadow_casters;
    std::vector<CanvasDraw> canvas;                  // in draw order
    int64_t nodes_visited = 0;
    int64_t instances_culled = 0;
};

struct CollectOptions {
    int max_lights = 16;
    double small_radius = 0;  // bounding radius (m) up to which small_range applies; 0: no such rule
    double small_range = 0;   // metres beyond which small things are culled, in view and shadow alike
};

// Walks the tree under root. Nodes in a hidden Node3D subtree or a hidden
// canvas branch are skipped.
FramePacket collect_frame(Node* root, glm::ivec2 window_size, const CollectOptions& options = {});

}  // namespace engine
