#include "creatures/flytrap.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/core/hash.h"
#include "engine/core/rng.h"

void Flytrap::set_place(const glm::dvec3& p) {
    place = p;
    position = glm::vec3(p);
}

void Flytrap::align_to_surface() {
    if (!(glm::length(place) > 0.0)) return;
    const glm::dvec3 up = glm::normalize(place);
    const glm::dvec3 ref =
        std::abs(glm::dot(up, glm::dvec3(0.0, 1.0, 0.0))) > 0.95 ? glm::dvec3(1.0, 0.0, 0.0) : glm::dvec3(0.0, 1.0, 0.0);
    const glm::dvec3 east0 = glm::normalize(glm::cross(ref, up));
    const glm::dvec3 north0 = glm::cross(up, east0);
    engine::Rng rng(engine::hash_ints({int64_t(std::floor(place.x)), int64_t(std::floor(place.y)),
                                       int64_t(std::floor(place.z)), 0xF1A7}));
    const double a = rng.randf_range(0.0, 2.0 * std::numbers::pi);
    const glm::dvec3 east = east0 * std::cos(a) + north0 * std::sin(a);
    axes = glm::dmat3(east, up, glm::cross(east, up));
    basis = glm::mat3(axes);
}

void Flytrap::set_object_transform(const glm::dvec3& p, const glm::dmat3& b) {
    set_place(p);
    axes = b;
    basis = glm::mat3(b);
}

void Flytrap::set_player_if_empty(engine::Node* p) {
    if (!player) player = p;
}
