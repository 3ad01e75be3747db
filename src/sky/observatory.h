#pragma once
// The observatory: a building set on the ground from the observatory item.
// Placing it activates it once: the planet in play gets its observatory mark
// in the solar system, and the names of the planets this opens come back for
// the placing player to announce. A static body with one 5 m box of
// collision; nothing else happens. It is neither saved nor stored with its
// planet; the mark is.
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/physics_types.h"
#include "engine/render/node_3d.h"

class SolarSystem;
class World;

class Observatory final : public engine::Node3D {
public:
    static constexpr double SIZE = 5.0;

    Observatory() : engine::Node3D("Observatory") {}
    ~Observatory() override;

    SolarSystem* system = nullptr;
    std::vector<std::string> opened;
    glm::dvec3 at{0.0};  // the ground point, planet space

    std::vector<std::string> activate();
    // Upright at `at`: y up, the slit side (+z) facing north.
    void align_to_surface();
    glm::dmat3 basis_d() const { return _basis; }
    engine::BodyId body() const { return _body; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    void _build();
    void _place_body();
    World* _world() const;
    glm::dmat3 _basis{1.0};
    bool _built = false;
    engine::BodyId _body = engine::NO_BODY;
};
