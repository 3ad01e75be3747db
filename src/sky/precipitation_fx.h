#pragma once
// The rain and snow particle systems around the player and the rain mask
// that keeps them out of houses: switched on and placed every frame from
// the precipitation state, the mask rebuilt within its block budget while
// anything falls.
#include <memory>

#include "sky/precipitation.h"
#include "sky/rain_mask.h"

namespace engine {
class CpuParticles3D;
class Node;
class ShaderMaterial;
class Texture;
}  // namespace engine

class PrecipitationFx {
public:
    // Makes the systems "Rain" and "Snow" under `parent`, hidden.
    void build(engine::Node& parent);
    bool built() const { return _rain && _snow; }
    void show(const PrecipitationState& s);
    // Advances the mask; uploads it when a rebuild is whole.
    void update_mask(const glm::dvec3& player, const glm::dvec3& up, double delta, const SkyBlocks& blocks);

    engine::CpuParticles3D* rain() const { return _rain; }
    engine::CpuParticles3D* snow() const { return _snow; }
    const RainMask& mask() const { return _mask; }
    const std::shared_ptr<engine::ShaderMaterial>& rain_material() const { return _rain_mat; }

private:
    engine::CpuParticles3D* _rain = nullptr;
    engine::CpuParticles3D* _snow = nullptr;
    std::shared_ptr<engine::ShaderMaterial> _rain_mat, _snow_mat;
    std::shared_ptr<engine::Texture> _mask_tex;
    RainMask _mask;
};
