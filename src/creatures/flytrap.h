#pragma once
// A flytrap of the desert's sand, as the World's desert life grows it: a
// rooted plant standing on the local up, turned about it at random, with the
// local hero as its only prey. It never moves and has no network identity;
// every client grows the same ones where the chunk's seed puts them. It is
// kept as decor with its chunk: an unloading chunk stores its place, and the
// plant comes back there with a new prey when the chunk is meshed again.
// Its bite and its look come with its own behaviour; until then it stands
// where it grew.
#include <string>
#include <string_view>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "creatures/creature_tag.h"
#include "engine/render/node_3d.h"
#include "engine/scene/node_ref.h"
#include "planet/world_object.h"

class Flytrap final : public engine::Node3D, public WorldObject, public CreatureTag {
public:
    static constexpr int HP = 10;
    // Its body: an upright capsule standing on its origin.
    static constexpr double CAPSULE_RADIUS = 0.3;
    static constexpr double CAPSULE_HEIGHT = 1.6;
    static constexpr double CAPSULE_CENTRE = 0.8;

    Flytrap() : engine::Node3D("Flytrap") {}

    glm::dvec3 place{0.0};
    glm::dmat3 axes{1.0};  // east, up, east x up
    engine::NodeRef player;  // the prey; null once it is gone
    int health = HP;
    bool needs_tool = false;
    bool _dead = false;

    void set_place(const glm::dvec3& p);
    // Stands it on the local up, turned about it by an angle drawn from its
    // spot, so that every client turns the same plant the same way.
    void align_to_surface();

    // WorldObject
    std::string_view object_kind() const override { return "Flytrap"; }
    glm::dvec3 object_position() const override { return place; }
    glm::dmat3 object_basis() const override { return axes; }
    void set_object_transform(const glm::dvec3& p, const glm::dmat3& b) override;
    bool object_shown() const override { return visible; }
    void set_object_shown(bool shown) override { visible = shown; }
    bool dead() const override { return _dead; }
    void set_player_if_empty(engine::Node* p) override;

    // CreatureTag
    std::string creature_label() const override { return "Мухоловка"; }
    bool creature_dead() const override { return _dead; }
    glm::dvec3 creature_position() const override { return place; }
};
