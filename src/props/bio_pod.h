#pragma once
// The bioprinter pod: a static body "Pod" on the planet whose contents are the
// raw material of new bodies. Until printing and its model exist it keeps its
// contents, its place and whether its lid was opened. A fresh pod that enters
// the tree empty loads two rations, as a landing pod does.
#include <string_view>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/node.h"
#include "items/contents.h"
#include "items/item_ids.h"
#include "planet/world_object.h"

class Pod final : public engine::Node, public WorldObject {
public:
    static constexpr int START_RATIONS = 2;

    Pod() : engine::Node("Pod") {}

    engine::Node* world = nullptr;
    Inventory bio;  // biomass items loaded, item id -> count
    bool fresh = true;
    bool lid_open = false;
    glm::dvec3 position{0.0};
    glm::dmat3 basis{1.0};
    bool visible = true;

    // Swings the lid open, once.
    void open_lid() { lid_open = true; }

    std::string_view object_kind() const override { return "Pod"; }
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
        if (fresh && bio.empty()) Contents::add(bio, ItemIds::RATION, START_RATIONS);
        fresh = false;
    }
};
