#pragma once
// The model routines of props: loading a kind's model, fitting it into the
// kind's box, its height, and finding named nodes. A missing, truncated or
// malformed file, or a model whose bounds are empty, zero-thick or not finite,
// leaves the model unloaded or at its own scale: the caller falls back.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/render/aabb.h"
#include "engine/render/gltf_scene.h"

namespace engine {
class Node;
class Node3D;
}  // namespace engine

class PropModel {
public:
    static constexpr double MIN_EXTENT = 0.001;

    // The bounds of every mesh under `root`, in root's own space (root's own
    // transform left out); invalid when there is no mesh or a bound is not
    // finite.
    static engine::Aabb bounds(const engine::Node3D& root, bool* not_finite = nullptr);
    // Uniform scale into `want` (width and depth only with by_width), then
    // centred on the origin with its lowest point on it. False: left as is.
    static bool fit(engine::Node3D& model, const glm::dvec3& want, bool by_width = false);
    // Highest minus lowest y of the meshes under root; 0 without extent.
    static double height(const engine::Node3D& root);
    // The first node named `name` in a depth-first walk, the node itself first.
    static engine::Node* find_named(engine::Node* root, std::string_view name);
    // A copy of a subtree of plain 3D nodes and mesh instances (meshes and
    // materials shared); other node kinds are left out.
    static std::unique_ptr<engine::Node3D> clone(const engine::Node3D& root);
    // The triangles of every mesh under `root` (root's own transform
    // included), turned by `turn`, appended to the lists; meshes whose node
    // name begins with `skip_prefix` (when not empty) are left out.
    static void triangles(const engine::Node3D& root, const glm::mat3& turn, std::string_view skip_prefix,
                          std::vector<glm::vec3>& vertices, std::vector<int32_t>& indices);
    // Every node whose name begins with the prefix.
    static std::vector<engine::Node*> find_prefixed(engine::Node* root, std::string_view prefix);
};
