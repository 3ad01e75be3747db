#pragma once
// A relayed shot drawn on a client: a thin glowing beam from the shooter's
// gun to where the shot ended, fading out in a moment and then freed.
#include <glm/vec3.hpp>

#include "engine/render/mesh_instance_3d.h"

class ShotBeam final : public engine::MeshInstance3D {
public:
    static constexpr double LIFE = 0.18;
    static constexpr float WIDTH = 0.05f;

    ShotBeam(const glm::dvec3& from, const glm::dvec3& to, const glm::vec3& colour, bool hit);
    // The weapon's bolt colour (blaster blue, rifle orange), white for anything else.
    static glm::vec3 colour_of(int weapon);

protected:
    void _process(double delta) override;

private:
    double _left = LIFE;
};
