#pragma once
// A scene node with a place in 3D: position, rotation basis and scale relative
// to the nearest Node3D ancestor, and a visibility that hides the subtree.
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/node.h"

namespace engine {

class Node3D : public Node {
public:
    explicit Node3D(std::string name = "Node3D") : Node(std::move(name)) {}

    glm::vec3 position{0.0f};
    glm::mat3 basis{1.0f};  // rotation (orthonormal)
    glm::vec3 scale{1.0f};
    bool visible = true;

    // Local transform: translate * basis * scale.
    glm::mat4 local_matrix() const;
    // Composed with every Node3D ancestor (a plain Node in between passes the
    // transform through unchanged).
    glm::mat4 global_matrix() const;
    glm::vec3 global_position() const { return glm::vec3(global_matrix()[3]); }
    void set_global_position(const glm::vec3& p);
    // Visible itself and through every Node3D ancestor.
    bool is_visible_in_tree() const;

    // Turns -Z toward target (in the parent's space) with the given up.
    void look_at(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});
    void rotate(const glm::vec3& axis, float radians);
    // -Z of the global basis: where a camera or light faces.
    glm::vec3 global_forward() const;

    static Node3D* parent_3d(const Node* n);
};

}  // namespace engine
