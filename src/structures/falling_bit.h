#pragma once
// A part torn off a falling pod: it flies off on its own, pulled toward the
// planet and slowed by the air, tumbling and burning, and shrinks away over
// the last 40 % of its four seconds. It collides with nothing.
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/audio/audio_player.h"
#include "engine/render/node_3d.h"

class StructureSounds;

namespace engine {
class CpuParticles3D;
}

class FallingBit final : public engine::Node3D {
public:
    static constexpr double LIFE = 4.0;
    static constexpr double G = 12.0;
    static constexpr double SHRINK_FROM = 2.4;
    static constexpr int FIRE_PARTICLES = 30;

    FallingBit() : engine::Node3D("FallingBit") {}
    ~FallingBit() override;

    glm::dvec3 velocity{0.0};
    glm::dvec3 spin{0.0};  // rad/s about each axis, set by the pod

    // Small glowing balls of fire stream off it as it flies.
    void burn(int64_t seed);
    // The clank of its tearing away: the impact sound of kind 1 for `seed`,
    // built on a worker, played on arrival if the part still flies.
    void clank(StructureSounds& sounds, int64_t seed);

    double age() const { return _t; }
    const engine::CpuParticles3D* fire() const { return _fire; }
    const engine::AudioPlayer* clank_player() const { return _clank.get(); }
    void frame(double delta_seconds);

protected:
    void _process(double delta_seconds) override { frame(delta_seconds); }

private:
    double _t = 0.0;
    glm::dvec3 _pos{0.0};
    bool _placed = false;
    engine::CpuParticles3D* _fire = nullptr;
    std::unique_ptr<engine::AudioPlayer> _clank;
};
