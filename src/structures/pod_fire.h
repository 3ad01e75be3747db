#pragma once
// The pods' fire and smoke as particles: flames of a size that lick up
// from the hull, the smoke column, and the one-shot bursts of the impact
// and the burn-down. Flames and fireballs are soft puffs added to the light
// behind them; dirt and sparks are small tumbling cubes. Every emitter works
// in world space, so its puffs stay where they rose while the wreck's
// frame is tilted or the pod moves on.
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

namespace engine {
class CpuParticles3D;
class Node;
class Texture;
}  // namespace engine

namespace PodFire {

enum class Burst { IMPACT_FIREBALL, IMPACT_DIRT, IMPACT_SPARKS, BURN_FIREBALL, BURN_SPARKS };

struct BurstRow {
    int particles;
    double life;
    float height;  // above the node, along its up
    float speed_min, speed_max;
    float scale_min, scale_max;
    float gravity;  // along the radial up; negative pulls down
    glm::vec3 colours[3];
    int colour_count;
    bool glowing;
    bool cubes;
};

const BurstRow& burst_row(Burst b);

// A continuous flame of size `s` with `particles` puffs, rising along the
// node's local up; `up` is the radial up in world space for its lift.
engine::CpuParticles3D* flame(engine::Node& parent, double s, int particles, const glm::dvec3& up, int64_t seed,
                              const std::shared_ptr<engine::Texture>& puff);
// The wreck's smoke column, at the wreck's local (0, 1.2, 0.6).
engine::CpuParticles3D* smoke_column(engine::Node& parent, const glm::dvec3& up, int64_t seed,
                                     const std::shared_ptr<engine::Texture>& puff);
// A one-shot burst that removes itself when its last particle has died.
engine::CpuParticles3D* burst(engine::Node& parent, Burst b, const glm::dvec3& up, int64_t seed,
                              const std::shared_ptr<engine::Texture>& puff);
// Sets a flame's largest particle scale for size `s` raised to `top`
// (the flare-up).
void raise_flame(engine::CpuParticles3D& f, double s, double top);

}  // namespace PodFire
