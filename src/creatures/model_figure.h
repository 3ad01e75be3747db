#pragma once
// A creature drawn from its model file: a copy of the loaded model (meshes
// shared) with its named parts found anywhere below it, each keeping its rest
// position and turn, so that the creature's animation only adds offsets to
// the pose the model was made in. Placed on the planet like a box figure.
// Presentation only.
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/render/node_3d.h"

class ModelFigure final : public engine::Node3D {
public:
    ModelFigure(const engine::Node3D& model, const std::vector<std::string>& part_names);
    // Whether every named part was found.
    bool complete() const;
    bool has(size_t part) const { return part < _parts.size() && _parts[part].node != nullptr; }
    size_t part_count() const { return _parts.size(); }
    engine::Node3D* part(size_t part) const { return has(part) ? _parts[part].node : nullptr; }
    glm::vec3 rest_position(size_t part) const { return has(part) ? _parts[part].at : glm::vec3(0.0f); }

    // Feet at p, facing f in the tangent plane of p's up: basis (f × up, up, -f).
    void place(const glm::dvec3& p, const glm::dvec3& f);
    // A part at its rest position plus an offset, turned from its rest turn
    // by Euler angles (pitch about x, yaw about y, roll about z; applied yaw,
    // then pitch, then roll) and scaled. Missing parts are skipped.
    void pose(size_t part, const glm::dvec3& rot, const glm::dvec3& scale = glm::dvec3(1.0),
              const glm::dvec3& offset = glm::dvec3(0.0));

private:
    struct Part {
        engine::Node3D* node = nullptr;
        glm::vec3 at{0.0f};
        glm::mat3 turn{1.0f};
        glm::vec3 scale{1.0f};
    };
    std::vector<Part> _parts;
};
