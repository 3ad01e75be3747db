#pragma once
// A perimeter turret: a fixed gun post of boxes whose head turns toward its
// hero. Within 26 m in clear sight its eye turns from blue to red, the hero
// is warned, and after a 1.3 s lock it hits for 6 every 1.1 s while the hero
// stays in range and sight. Five tool strikes take it apart for two chips
// and six metal fragments. No network identity; it aims at the one hero it
// is given, and the hero's hands strike it through its box body as they
// strike a pod.
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/physics_world.h"
#include "engine/render/node_3d.h"
#include "engine/scene/node_ref.h"
#include "items/hand_prop.h"

class Prey;
class World;
namespace engine {
class StandardMaterial;
}

class Turret final : public engine::Node3D, public HandProp {
public:
    static constexpr double RANGE = 26.0;
    static constexpr double DAMAGE = 6.0;
    static constexpr double LOCK_TIME = 1.3;
    static constexpr double SHOT_DELAY = 1.1;
    static constexpr int HITS_TOTAL = 5;
    static constexpr double SENSOR = 2.3;
    static constexpr double TURN = 3.0;
    static constexpr const char* TEXT_SPOTTED = "Турель периметра засекла вас";
    static constexpr const char* TEXT_TAKEN = "Турель разобрана: микросхемы, фрагменты";
    static constexpr const char* CAUSE = "Турель";
    static constexpr glm::dvec3 BODY{0.9, 2.4, 0.9};  // the box body, centred BODY.y / 2 up

    Turret() : engine::Node3D("Turret") {}

    engine::NodeRef player;  // the target; none: idle
    World* world = nullptr;  // for the line of sight; none: always clear
    engine::PhysicsWorld* physics = nullptr;  // for the box body; none: no body
    glm::dvec3 place{0.0};
    glm::dmat3 axes{1.0};

    void set_place(const glm::dvec3& p);
    void align_to_surface();
    void step(double dt);
    // One dismantling strike by `by`; true when it took the turret apart.
    bool hit(Prey* by);
    // HandProp: the hero's hands strike it (with a tool item in hand, the
    // hands say); the striker is the hero it aims at.
    Kind prop_kind() const override { return Kind::TURRET; }
    void hit() override;

    bool alerted() const { return _alerted; }
    double lock() const { return _lock; }
    double head_yaw() const { return _yaw; }
    int hits() const { return _hits; }
    bool eye_red() const;

protected:
    void _physics_process(double dt) override { step(dt); }
    void _enter_tree() override;
    void _exit_tree() override { _remove_body(); }

private:
    void _add_body();
    void _remove_body();
    void _build_look();
    void _lose();
    bool _sees(const glm::dvec3& target) const;

    bool _alerted = false;
    double _lock = 0.0;
    double _cool = 0.0;
    int _hits = 0;
    double _yaw = 0.0;
    bool _taken = false;
    engine::BodyId _body = engine::NO_BODY;
    engine::Node3D* _head = nullptr;
    std::shared_ptr<engine::StandardMaterial> _eye;
};
