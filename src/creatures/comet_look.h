#pragma once
// What the night's comet looks like: a glowing head with a soft halo, a dust
// trail streaming back along its path in its palette's colour and a blue ion
// tail pointing away from the sun. Presentation only.
#include <memory>
#include <optional>

#include <glm/vec3.hpp>

#include "creatures/comet_sky.h"
#include "engine/render/node_3d.h"

namespace engine {
class CpuParticles3D;
class Texture;
}  // namespace engine

class CometLook {
public:
    // Makes, moves or removes the comet node under `holder` to match the sky.
    void sync(engine::Node3D& holder, const std::optional<CometSky::Comet>& comet, const glm::dvec3& sun_dir);
    bool shown() const { return _node != nullptr; }

private:
    void _build(engine::Node3D& holder, int palette);

    engine::Node3D* _node = nullptr;
    engine::CpuParticles3D* _trail = nullptr;
    engine::CpuParticles3D* _ion = nullptr;
    std::shared_ptr<engine::Texture> _glow;
};
