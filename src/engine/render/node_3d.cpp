/*
 * Composes transforms and visibility up the chain of Node3D ancestors, and turns a node's basis.
 * Nothing is cached: global values are worked out from the ancestors on each call.
 */
#include "engine/render/node_3d.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/geometric.hpp>

namespace engine {

Node3D* Node3D::parent_3d(const Node* n) {
    for (Node* p = n->parent(); p; p = p->parent())
        if (auto* p3 = dynamic_cast<Node3D*>(p)) return p3;
    return nullptr;
}

glm::mat4 Node3D::local_matrix() const {
    glm::mat4 m(basis);
    // Scaling the columns applies scale before the rotation, so it stretches along the node's own
    // axes.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

glm::mat4 Node3D::global_matrix() const {
    const Node3D* p = parent_3d(this);
    return p ? p->global_matrix() * local_matrix() : local_matrix();
}

void Node3D::set_global_position(const glm::vec3& p) {
    const Node3D* par = parent_3d(this);
    // The parent's inverse takes the global point into the parent's space, where position is kept.
    position = par ? glm::vec3(glm::inverse(par->global_matrix()) * glm::vec4(p, 1.0f)) : p;
}

bool Node3D::is_visible_in_tree() const {
    for (const Node3D* n = this; n; n = parent_3d(n))
        if (!n->visible) return false;
    return true;
}

void Node3D::look_at(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 d = target - position;
    if (glm::dot(d, d) < 1e-12f) return;
    // The basis looks along -Z, so z points away from the target: a target at (0, 0, -5) seen from
    // the origin gives z = (0, 0, 1) and, with up +y, the identity basis.
    const glm::vec3 z = -glm::normalize(d);
    glm::vec3 u = up;
    // An up almost parallel to z would make the cross product below vanish, so another axis stands
    // in.
    if (std::fabs(glm::dot(glm::normalize(u), z)) > 0.999f) u = std::fabs(z.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 x = glm::normalize(glm::cross(u, z));
    const glm::vec3 y = glm::cross(z, x);
    basis = glm::mat3(x, y, z);
}

void Node3D::rotate(const glm::vec3& axis, float radians) {
    if (glm::dot(axis, axis) < 1e-12f) return;
    // Multiplying from the left turns about an axis given in the parent's space, not the node's
    // own.
    basis = glm::mat3(glm::rotate(glm::mat4(1.0f), radians, glm::normalize(axis))) * basis;
}

glm::vec3 Node3D::global_forward() const {
    const glm::mat4 m = global_matrix();
    const glm::vec3 z(m[2]);
    return glm::dot(z, z) > 0.0f ? -glm::normalize(z) : glm::vec3(0, 0, -1);
}

}  // namespace engine
