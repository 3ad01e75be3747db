#pragma once
// A flytrap of the desert's sand, as the World's desert life grows it: a
// rooted plant standing on the local up, turned about it at random, with the
// local hero as its only prey. It never moves and has no network identity;
// every client grows the same ones where the chunk's seed puts them. It is
// kept as decor with its chunk: an unloading chunk stores its place, and the
// plant comes back there with a new prey when the chunk is meshed again.
// It sways, leans its head toward the hero within 8 m, snaps when the hero
// comes within 2.3 m (at most every 1.8 s), and a snap that finds the hero
// within 2.6 m bites for 8 and holds the legs for 1.2 s. Beaten down, it
// leaves trap nectar.
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "creatures/creature_tag.h"
#include "creatures/flytrap_host.h"
#include "engine/render/node_3d.h"
#include "engine/scene/node_ref.h"
#include "planet/world_object.h"
#include "items/hand_strikeable.h"

class Flytrap final : public engine::Node3D, public WorldObject, public CreatureTag, public HandStrikeable {
public:
    static constexpr int HP = 10;
    // Its body: an upright capsule standing on its origin.
    static constexpr double CAPSULE_RADIUS = 0.3;
    static constexpr double CAPSULE_HEIGHT = 1.6;
    static constexpr double CAPSULE_CENTRE = 0.8;
    static constexpr double SNAP_RANGE = 2.3;
    static constexpr double BITE_RANGE = 2.6;
    static constexpr double BITE_DAMAGE = 8.0;
    static constexpr double SNAP_EVERY = 1.8;
    static constexpr double SNAP_TIME = 0.55;
    static constexpr double BITE_AT = 0.32;  // snap time left when the jaws close
    static constexpr double HOLD_SLOW = 1.2;
    static constexpr double OPEN = 0.0, SHUT = 0.95;
    static constexpr double LEAN_NEAR = 8.0;
    static constexpr double DIE_TIME = 0.35;
    static constexpr const char* HOLD_TEXT = "Цветок-ловушка схватил за ногу!";
    static constexpr const char* MODEL = "models/Flytrap/flytrap.glb";
    // The model's nodes the animation moves: the head and its petals.
    static constexpr const char* HEAD_NODE = "Head";
    static constexpr const char* PETAL_NODES[] = {"Petal_1", "Petal_2", "Petal_3"};

    Flytrap() : engine::Node3D("Flytrap") {}

    glm::dvec3 place{0.0};
    glm::dmat3 axes{1.0};  // east, up, east x up
    engine::NodeRef player;  // the prey; null once it is gone
    int health = HP;
    // Bare hands may strike it.
    bool tool_only = false;
    // The snap's sound and the nectar's drop (the game's, shared by every
    // plant and outliving them); none: silent, and the nectar goes nowhere.
    FlytrapHost* host = nullptr;
    // The loaded plant model its look copies; none: the built-in figure.
    std::shared_ptr<const engine::Node3D> model_source;

    // One physics step (the plant's own, 60 a second).
    void step(double dt);
    // A blow or a shot of `amount` (cut to a whole number) hit points.
    void take_damage(double amount, const glm::dvec3& from) override;
    bool needs_tool() const override { return tool_only; }
    // The petals' closure (0 open, 1 shut) and the head's lean, for the look.
    double closure() const;
    glm::dvec3 lean() const;
    // In the middle of a snap.
    bool snapping() const { return _snap > 0.0; }
    // Shuts the jaws now for `left` seconds, as a snap that bit (a picture's set-up).
    void hold_snap(double left) {
        _snap = left;
        _bitten = true;
    }
    bool has_look() const { return _head != nullptr; }
    // Whether the look is a copy of the model file (false: the built-in figure).
    bool look_from_model() const { return _from_model; }
    engine::Node3D* head_node() const { return _head; }
    const std::vector<engine::Node3D*>& petal_nodes() const { return _petals; }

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

protected:
    void _physics_process(double dt) override { step(dt); }

private:
    bool _dead = false;
    double _cd = 0.5;
    double _snap = 0.0;
    bool _bitten = false;
    double _t = 0.0;
    double _squash = 0.0;   // time left of a hit's squash
    double _dying = -1.0;   // time since death, below 0 while alive

    std::optional<glm::dvec3> _prey_at() const;
    void _build_look();
    void _build_figure();
    void _pose();
    engine::Node3D* _model = nullptr;
    engine::Node3D* _head = nullptr;
    std::vector<engine::Node3D*> _petals;
    bool _from_model = false;
    // The rest pose the animation starts from each step.
    glm::vec3 _head_at{0.0f};
    glm::mat3 _head_turn{1.0f};
    std::vector<glm::mat3> _petal_turns;
};
