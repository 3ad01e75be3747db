#pragma once
// A placed lamp: a small trigger box on the lamp layer, a child of the World,
// lit under the lamp budget. Until lamps are drawn it keeps its id and place.
#include <cstdint>
#include <string_view>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/node.h"
#include "planet/world_object.h"

class PlacedLamp : public engine::Node, public WorldObject {
public:
    PlacedLamp() : engine::Node("PlacedLamp") {}

    int64_t net_id = -1;
    glm::dvec3 position{0.0};
    glm::dmat3 basis{1.0};
    bool visible = true;

    std::string_view object_kind() const override { return "PlacedLamp"; }
    glm::dvec3 object_position() const override { return position; }
    glm::dmat3 object_basis() const override { return basis; }
    void set_object_transform(const glm::dvec3& p, const glm::dmat3& b) override {
        position = p;
        basis = b;
    }
    bool object_shown() const override { return visible; }
    void set_object_shown(bool shown) override { visible = shown; }
};
