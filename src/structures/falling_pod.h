#pragma once
// A falling pod: a burning supply shuttle that comes down from the sky along
// a slanted straight line to a target on the ground at 31 m/s, glowing hotter
// as it falls, and on arrival leaves a crashed pod at the ground point there.
// Creation order: set world, variant, seed_val, crash_id (and net), add it to
// the World under the name "FallingPod", then set `target`; while the target
// is the zero vector it waits. One seed gives one fall on every peer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/rng.h"
#include "engine/render/node_3d.h"
#include "structures/structure_sounds.h"

class ObjectNet;
class World;

namespace engine {
class CpuParticles3D;
class OmniLight3D;
class StandardMaterial;
class Texture;
}  // namespace engine

class FallingPod final : public engine::Node3D {
public:
    static constexpr double START_ALT = 260.0;
    static constexpr double SPEED = 31.0;
    static constexpr double SLANT = 0.6;
    static constexpr const char* NODE_NAME = "FallingPod";

    FallingPod();
    ~FallingPod() override;

    World* world = nullptr;  // without it the pod vanishes at the end of the fall
    std::string variant;     // "arida" or empty
    int64_t seed_val = 0;    // 0: the pod draws its own
    int64_t crash_id = -1;   // the online crash id; -1 for a local fall
    ObjectNet* net = nullptr;  // handed on to the wreck (online dismantling)
    glm::dvec3 target{0.0};
    StructureSounds* sounds = nullptr;  // the roar and the boom (the game's); silent when none

    // Where every fall onto `target` with this seed begins: 260 m up and
    // 156 m aside, in a direction drawn from seed + 4242.
    static glm::dvec3 start_point(const glm::dvec3& target, int64_t seed);
    // The length of every fall: sqrt(260^2 + 156^2) / 31, about 9.78 s.
    static double fall_time();

    static constexpr const char* TEAR_NAMES[] = {"Debris_Antenna", "Debris_Panel1", "Debris_Panel2", "Debris_FinTop"};

    int64_t seed() const { return _seed; }
    // The parts torn off so far, in order (the wreck lies without them).
    const std::vector<std::string>& lost_parts() const { return _lost; }
    struct Tear {
        double at = 0.0;  // share of the fall
        std::string part;
    };
    const std::vector<Tear>& tear_plan() const { return _tears; }
    bool landed() const { return _done; }
    double distance() const { return _dist; }
    // The roar's and the boom's players, null until made.
    const engine::AudioPlayer* roar_player() const { return _roar.get(); }
    const engine::AudioPlayer* boom_player() const { return _boom.get(); }
    // The smoke it leaves along its line, null before it enters the tree.
    const engine::CpuParticles3D* smoke() const { return _smoke; }
    // One frame of the fall; the landing at its end.
    void frame(double delta_seconds);

protected:
    void _enter_tree() override;
    void _process(double delta_seconds) override { frame(delta_seconds); }

private:
    void _build();
    void _begin();
    void _land();
    void _tear_off(const std::string& part);
    void _start_sounds();
    void _roar_arrived(engine::PcmStreamPtr s);

    int64_t _seed = 0;
    engine::Rng _rng;
    double _roll = 0.0, _roll_speed = 0.0;
    bool _began = false, _done = false, _built = false;
    glm::dvec3 _start{0.0}, _dir{0.0, -1.0, 0.0};
    double _length = 0.0, _dist = 0.0;
    std::vector<std::shared_ptr<engine::StandardMaterial>> _heat;
    engine::OmniLight3D* _light = nullptr;
    std::shared_ptr<engine::Texture> _puff;  // shared by the trail and the smoke, and handed to torn-off parts
    engine::CpuParticles3D* _trail = nullptr;
    engine::CpuParticles3D* _smoke = nullptr;
    engine::Node3D* _model = nullptr;
    std::vector<Tear> _tears;
    std::vector<std::string> _lost;
    int _roar_kind = 0;
    bool _boom_drawn = false;
    std::unique_ptr<engine::AudioPlayer> _roar, _boom;
};
