#pragma once
// The sliding double door of the town's long house: its two leaves part when
// a player comes near, the indicator turns from orange to green and a motor
// sound plays; a second after the last player has gone the door closes. The
// collision boxes always stand where the leaves are.
#include <array>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_player.h"
#include "engine/physics/physics_types.h"
#include "engine/render/material.h"
#include "engine/render/node_3d.h"

class StructureSounds;
class StructuresHost;
namespace engine {
class AudioPlayer;
class PhysicsWorld;
}  // namespace engine

class TownAutoDoor final : public engine::Node3D {
public:
    static constexpr double SENSE = 2.6;
    static constexpr double SLIDE = 0.98;
    static constexpr double OPEN_TIME = 0.45;
    static constexpr double HOLD = 1.0;
    static constexpr double CHECK = 0.1;
    static constexpr glm::vec3 LAMP_OPEN{0.1f, 1.0f, 0.35f};
    static constexpr glm::vec3 LAMP_SHUT{1.0f, 0.55f, 0.1f};
    static constexpr glm::dvec3 LEAF_BOX{1.0, 2.98, 0.3};

    TownAutoDoor() : engine::Node3D("AutoDoor") {}
    ~TownAutoDoor() override;

    // Where the players are: the local hero's group is read from the tree,
    // remote figures from the host (none without one); the motor's sound
    // from the sounds (silent without). Both the game's, outliving the door.
    void link(const StructuresHost* host, StructureSounds* sounds) {
        _host = host;
        _sounds = sounds;
    }

    // Finds the leaves and the lamp in the model, gives the body (the
    // model's parent) its leaf boxes in the physics world.
    void setup(engine::Node* model, engine::Node3D* body, engine::PhysicsWorld* physics);

    double opening() const { return _k; }
    bool wanted_open() const { return _want; }
    int slides_played() const { return _slides; }
    engine::Node3D* leaf(int k) const { return _leaves[size_t(k)]; }
    glm::vec3 lamp_colour() const;
    // The box of a leaf, in planet coordinates (centre and half extents along its axes).
    glm::dvec3 box_centre(int k) const;

    // One step of the door at a time (the frame update calls it).
    void step(double delta, const std::vector<glm::dvec3>& players);

protected:
    void _process(double delta) override;
    // The boxes go while the physics world still exists.
    void _exit_tree() override;

private:
    void _place_boxes();
    const StructuresHost* _host = nullptr;
    StructureSounds* _sounds = nullptr;
    void _remove_boxes();
    std::array<engine::Node3D*, 2> _leaves{nullptr, nullptr};
    std::array<float, 2> _rest{0.0f, 0.0f};
    std::array<engine::BodyId, 2> _boxes{engine::NO_BODY, engine::NO_BODY};
    std::array<glm::mat4, 2> _to_body{};  // leaf's parent frame relative to the body
    std::vector<std::shared_ptr<engine::StandardMaterial>> _lamps;
    std::unique_ptr<engine::AudioPlayer> _sound;
    engine::Node3D* _body = nullptr;
    engine::PhysicsWorld* _physics = nullptr;
    double _k = 0.0;
    bool _want = false;
    double _hold = 0.0;
    double _check = 0.0;
    int _slides = 0;
};
