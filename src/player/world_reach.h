#pragma once
// What the reach rays find on the real World: the collision world's bodies
// along the camera's forward, the hero excluded. Placed props answer through
// their bodies; mushrooms and potato plants by their own shapes; creatures,
// pods and graves answer once they exist. Blocks in front hide what lies
// behind them.
#include <functional>

#include <glm/vec3.hpp>

#include "engine/physics/physics_types.h"
#include "player/hand_reach.h"

class PlantDigger;
class Pickup;
class World;

class WorldReach final : public HandReach {
public:
    struct Eye {
        glm::dvec3 position{0.0};
        glm::dvec3 forward{0.0, 0.0, -1.0};
    };

    WorldReach(World& world, std::function<Eye()> eye, double reach)
        : _world(world), _eye(std::move(eye)), _reach(reach) {}

    void set_hero_body(engine::BodyId body) { _hero_body = body; }
    void set_reach(double reach) { _reach = reach; }

    ViewTarget cube_prop_aim() override;
    HandStrikeable* mob_in_reach() override;
    HandProp* pod_in_reach() override;

    static constexpr double PROP_REACH = 4.0;
    // Who digs up the potato plants the prop ray finds (the hero).
    PlantDigger* digger = nullptr;

private:
    // The nearest pickup of kind T along the eye's ray within `reach`, not
    // behind a block.
    template <class T>
    T* _pickup_in_reach(double reach);

    World& _world;
    std::function<Eye()> _eye;
    double _reach;
    engine::BodyId _hero_body = engine::NO_BODY;
};
