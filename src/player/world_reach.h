#pragma once
// What the reach rays find on the real World: the collision world's bodies
// along the camera's forward, the hero excluded. Placed props answer through
// their bodies; creatures, pods, graves and plants answer once they exist.
#include <functional>

#include <glm/vec3.hpp>

#include "engine/physics/physics_types.h"
#include "player/hand_reach.h"

class Corpse;
class GraveVisitor;
class Pod;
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

    void set_hero_body(engine::BodyId body) { _hero_body = body; }
    void set_reach(double reach) { _reach = reach; }
    // The hero that hits pods and graves, opens them, and whose panel they show in.
    void set_hero(engine::Node* hero, GraveVisitor* visitor) {
        _prop.hero = hero;
        _prop.visitor = visitor;
    }

    ViewTarget cube_prop_aim() override;
    HandProp* pod_in_reach() override;

    static constexpr double PROP_REACH = 4.0;

private:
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
    std::function<Eye()> _eye;
    double _reach;
    engine::BodyId _hero_body = engine::NO_BODY;
};
