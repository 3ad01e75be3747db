/*
 * Holds the transforms and colours of a mesh's instances as two lists of equal length, and caches
 * the bounds around them. Edits to either list raise the version.
 */
#include "engine/render/multi_mesh.h"

#include <algorithm>

namespace engine {

// Resets every instance to the identity transform and white, including those that were already
// set.
void MultiMesh::set_instance_count(int count) {
    count = std::max(0, count);
    _transforms.assign(size_t(count), glm::mat4(1.0f));
    _colors.assign(size_t(count), glm::vec4(1.0f));
    ++_version;
}

int MultiMesh::visible_instance_count() const {
    // A limit above the list is cut to it: 25 visible of 10 instances gives 10.
    return _visible < 0 ? instance_count() : std::min(_visible, instance_count());
}

void MultiMesh::set_instance_transform(int i, const glm::mat4& t) {
    if (i < 0 || i >= instance_count()) return;
    _transforms[size_t(i)] = t;
    ++_version;
}

void MultiMesh::set_instance_color(int i, const glm::vec4& c) {
    if (i < 0 || i >= instance_count()) return;
    _colors[size_t(i)] = c;
    ++_version;
}

void MultiMesh::set_instances(std::vector<glm::mat4> transforms, std::vector<glm::vec4> colors) {
    _transforms = std::move(transforms);
    // A missing or wrongly sized colour list becomes all white, which keeps one colour per
    // transform.
    if (colors.size() != _transforms.size()) colors.assign(_transforms.size(), glm::vec4(1.0f));
    _colors = std::move(colors);
    ++_version;
}

Aabb MultiMesh::aabb() const {
    const uint64_t mv = mesh ? mesh->version() : 0;
    if (_aabb_version == _version && _aabb_mesh_version == mv) return _aabb;
    Aabb out;
    if (mesh) {
        const Aabb local = mesh->aabb();
        for (int i = 0; i < visible_instance_count(); ++i) out.merge(local.transformed(_transforms[size_t(i)]));
    }
    _aabb = out;
    _aabb_version = _version;
    _aabb_mesh_version = mv;
    return out;
}

}  // namespace engine
