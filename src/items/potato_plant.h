#pragma once
// A planted potato: an area "Potato" on a tilled cell that ripens when its
// time runs out. Until plants are drawn it keeps its cells, its clock and
// which look (sprout or ripe bush) it would show.
#include <algorithm>
#include <string_view>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/node.h"
#include "planet/block_cell.h"
#include "planet/world_object.h"

class PotatoPlant final : public engine::Node, public WorldObject {
public:
    PotatoPlant() : engine::Node("Potato") {}

    engine::Node* world = nullptr;
    BlockCell support{};  // the zero cell stands for none
    BlockCell cell{};
    bool wild = false;
    double grow_left = 0.0;  // seconds until ripe, 0 = ripe
    bool ripe_look = true;
    glm::dvec3 position{0.0};
    glm::dmat3 basis{1.0};
    bool visible = true;

    bool ripe() const { return grow_left <= 0.0; }
    void _refresh() { ripe_look = ripe(); }

    std::string_view object_kind() const override { return "Potato"; }
    glm::dvec3 object_position() const override { return position; }
    glm::dmat3 object_basis() const override { return basis; }
    void set_object_transform(const glm::dvec3& p, const glm::dmat3& b) override {
        position = p;
        basis = b;
    }
    bool object_shown() const override { return visible; }
    void set_object_shown(bool shown) override { visible = shown; }

protected:
    void _process(double delta_seconds) override {
        if (grow_left <= 0.0) return;
        grow_left = std::max(0.0, grow_left - delta_seconds);
        if (ripe() != ripe_look) _refresh();
    }
};
