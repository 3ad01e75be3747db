#pragma once
// A creature drawn from coloured boxes on a small tree of named pivots (the
// built-in body of the animals that have no model file): built once from
// its parts, then placed on the planet and posed part by part each frame.
// Presentation only.
#include <memory>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "creatures/chicken_model.h"
#include "engine/render/node_3d.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

class BoxFigure final : public engine::Node3D {
public:
    struct Part {
        std::string name;
        int parent = -1;  // index of an earlier part, -1 for the root
        glm::dvec3 pivot{0.0};
        std::vector<ModelBox> boxes;
    };

    explicit BoxFigure(const std::vector<Part>& parts, double scale = 1.0);
    // Feet at p, facing f in the tangent plane of p's up: basis (f × up, up, -f).
    void place(const glm::dvec3& p, const glm::dvec3& f) { place_upright(*this, p, f); }
    // The same for any node standing on the planet.
    static void place_upright(engine::Node3D& n, const glm::dvec3& p, const glm::dvec3& f);
    // Euler angles (yaw about y, then pitch about x, then roll about z) and
    // scale of one part, at its pivot plus an offset.
    void pose(size_t part, const glm::dvec3& rot, const glm::dvec3& scale = glm::dvec3(1.0),
              const glm::dvec3& offset = glm::dvec3(0.0));
    // One part's own frame in its parent's, for bodies posed along a curve.
    void set_frame(size_t part, const glm::dvec3& at, const glm::dmat3& basis);
    void show(size_t part, bool on);
    size_t part_count() const { return _pivots.size(); }

    // One mesh of coloured boxes, lit and seen from both sides.
    static std::shared_ptr<engine::Mesh> boxes_mesh(const std::vector<ModelBox>& boxes);
    // The turn of Euler angles: yaw about y, then pitch about x, then roll about z.
    static glm::mat3 euler_yxz(const glm::dvec3& r);

private:
    std::vector<engine::Node3D*> _pivots;
    std::vector<glm::dvec3> _base;
};
