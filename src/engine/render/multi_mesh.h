#pragma once
// One mesh drawn many times in one call, each instance with its own
// transform (relative to the owning node) and colour (multiplied into the
// vertex colour, and readable as COLOR in a shader).
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/aabb.h"
#include "engine/render/mesh.h"

namespace engine {

class MultiMesh {
public:
    std::shared_ptr<Mesh> mesh;

    void set_instance_count(int count);
    int instance_count() const { return int(_transforms.size()); }
    // -1: all instances are drawn.
    void set_visible_instance_count(int count) { _visible = count; }
    int visible_instance_count() const;

    void set_instance_transform(int i, const glm::mat4& t);
    // An sRGB tint, decoded for drawing (alpha as it is).
    void set_instance_color(int i, const glm::vec4& c);
    const glm::mat4& instance_transform(int i) const { return _transforms[size_t(i)]; }
    const glm::vec4& instance_color(int i) const { return _colors[size_t(i)]; }
    // Replace everything at once (the fast path for builders on a worker).
    void set_instances(std::vector<glm::mat4> transforms, std::vector<glm::vec4> colors = {});

    const std::vector<glm::mat4>& transforms() const { return _transforms; }
    const std::vector<glm::vec4>& colors() const { return _colors; }
    Aabb aabb() const;
    uint64_t version() const { return _version; }

private:
    std::vector<glm::mat4> _transforms;
    std::vector<glm::vec4> _colors;
    int _visible = -1;
    uint64_t _version = 1;
    mutable Aabb _aabb;
    mutable uint64_t _aabb_version = 0;
    mutable uint64_t _aabb_mesh_version = 0;
};

}  // namespace engine
