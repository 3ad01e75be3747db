#pragma once
// A grave: a static body "Corpse" holding what a dead hero carried. Graves
// never rise. A grave whose time of death is unset when it enters the tree
// dies at that moment.
#include <chrono>
#include <string>
#include <string_view>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/node.h"
#include "items/contents.h"
#include "planet/world_object.h"

class Corpse final : public engine::Node, public WorldObject {
public:
    Corpse() : engine::Node("Corpse") {}

    engine::Node* world = nullptr;
    Inventory loot;
    bool risen = false;
    std::string owner_name;
    double died_unix = 0.0;  // Unix seconds
    std::string cause;       // the death cause label
    glm::dvec3 position{0.0};
    glm::dmat3 basis{1.0};
    bool visible = true;

    void raise_as_zombie() {}

    std::string_view object_kind() const override { return "Corpse"; }
    glm::dvec3 object_position() const override { return position; }
    glm::dmat3 object_basis() const override { return basis; }
    void set_object_transform(const glm::dvec3& p, const glm::dmat3& b) override {
        position = p;
        basis = b;
    }
    bool object_shown() const override { return visible; }
    void set_object_shown(bool shown) override { visible = shown; }

protected:
    void _enter_tree() override {
        if (died_unix <= 0.0)
            died_unix = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
};
