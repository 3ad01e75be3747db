#pragma once
// What the reach rays find on the real World: the collision world's bodies
// along the camera's forward, the hero excluded. Placed props, lamps and
// other players' hit bodies answer through their bodies; mushrooms and potato
// plants by their own shapes; creatures through their own aim. Blocks in
// front hide what lies behind them.
#include <functional>

#include <glm/vec3.hpp>

#include "engine/physics/physics_types.h"
#include "player/hand_reach.h"
#include "props/damageable.h"

class Corpse;
class GraveVisitor;
class Pickup;
class PlacedProp;
class PlantDigger;
class Pod;
class PropUser;
class World;
namespace engine {
class Node;
}

class WorldReach final : public HandReach {
public:
    struct Eye {
        glm::dvec3 position{0.0};
        glm::dvec3 forward{0.0, 0.0, -1.0};
    };

    WorldReach(World& world, std::function<Eye()> eye, double reach)
        : _world(world), _eye(std::move(eye)), _reach(reach) {}

    static constexpr double PROP_REACH = 4.0;

    void set_hero_body(engine::BodyId body) { _hero_body = body; }
    void set_reach(double reach) { _reach = reach; }
    // Who uses and strikes the props the prop ray finds.
    void set_prop_user(PropUser* user) { _touch.user = user; }
    // The hero that hits pods and graves, opens them, and whose panel they show in.
    void set_hero(engine::Node* hero, GraveVisitor* visitor) {
        _prop.hero = hero;
        _prop.visitor = visitor;
    }

    ViewTarget cube_prop_aim() override;
    // The same ray: the cell in front of a pod's hit face, for a block set
    // against the pod.
    std::optional<BlockCell> pod_place_cell() override;
    // A pod or grave first, else a placed prop, else a body that takes blows
    // itself (a crashed pod), else a pickup (a potato plant).
    HandProp* pod_in_reach() override;
    // Kerosene lamps (only rays that look for their layer find them), else
    // the nearest of a creature, another player's hit body and a strikeable
    // pickup.
    HandStrikeable* mob_in_reach() override;
    // The layer other players' hit bodies stand on, alone or with the first.
    static constexpr int PLAYER_HIT_LAYER = 5;
    // The placed prop along the camera's forward within 4 m, if any.
    PlacedProp* prop_in_reach();

    // Who digs up the potato plants the prop ray finds (the hero).
    PlantDigger* digger = nullptr;

private:
    // The node the 4 m prop ray hits among the World's children, if any.
    engine::Node* _node_under_prop_ray() const;
    // The first lamp or strikeable body along the eye's ray, short of the
    // first block; `at` becomes its distance.
    HandStrikeable* _body_in_reach(double& at);
    // The World's child, or grandchild, that owns a body; none when it goes.
    engine::Node* _owner_of(const void* user) const;
    // How far the eye's ray runs before the first block, at most the reach.
    double _open_reach(const glm::dvec3& origin, const glm::dvec3& dir, double reach) const;
    // The nearest pickup of kind T along the eye's ray within `reach`, not
    // behind a block.
    template <class T>
    T* _pickup_in_reach(double reach);

    // A placed prop under the prop ray as the hands see it.
    struct PropTouch final : HandProp {
        PlacedProp* prop = nullptr;
        PropUser* user = nullptr;
        Kind prop_kind() const override { return Kind::PLACED_PROP; }
        void hit() override;
        void use() override;
    };

    struct LampStrike final : HandStrikeable {
        Damageable* lamp = nullptr;
        void take_damage(double amount, const glm::dvec3& from) override {
            if (lamp) lamp->take_damage(amount, from);
        }
    };

    // A pod or grave under the prop ray, as the mining step sees it.
    struct ContainerProp final : HandProp {
        Pod* pod = nullptr;
        Corpse* grave = nullptr;
        engine::Node* hero = nullptr;
        GraveVisitor* visitor = nullptr;
        Kind prop_kind() const override { return pod ? Kind::POD : Kind::GRAVE; }
        void hit() override;
        void use() override;
        void toggle_pod_panel() override;
    };
    ContainerProp _prop;

    World& _world;
    PropTouch _touch;
    LampStrike _lamp;
    std::function<Eye()> _eye;
    double _reach;
    engine::BodyId _hero_body = engine::NO_BODY;
};
