#pragma once
// One one-shot burst of small particles in planet space, as the hands ask for
// it (chips, a dust ring, sparks). Whoever draws particles turns it into an
// emitter; without one the shot is simply not shown.
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

struct ParticleShot {
    enum class Emission { POINT, RING };

    glm::dvec3 position{0.0};
    glm::dmat3 basis{1.0};          // columns east, up (the local up), east x up
    int amount = 10;
    double lifetime = 0.7;
    double explosiveness = 1.0;     // share of the particles born at once
    Emission emission = Emission::POINT;
    double ring_radius = 0.0, ring_inner_radius = 0.0, ring_height = 0.0;
    glm::dvec3 direction{0.0, 1.0, 0.0};  // in the shot's basis
    double spread_degrees = 60.0;
    double speed_min = 1.0, speed_max = 1.0;
    double damping_min = 0.0, damping_max = 0.0;
    glm::dvec3 gravity{0.0};        // world space
    double scale_min = 1.0, scale_max = 1.0;
    glm::vec4 colour_start{1.0f};
    glm::vec4 colour_end{1.0f};
    glm::dvec3 mesh_size{0.09};     // a box of this size per particle
    bool unshaded = false;
    bool alpha_blend = false;
    bool sparkles = false;          // small unshaded glints among the dust
};
