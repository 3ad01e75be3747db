#pragma once
// The soft look of the pods' fire and smoke: round puffs that fade to their
// rim, drawn facing the camera, added to the light behind them for fire.
#include <memory>

#include "engine/render/image.h"

namespace engine {
class CpuParticles3D;
class Texture;
}  // namespace engine

namespace SoftPuffs {

// A 64 x 64 white puff: opaque at the centre, 0.55 at 45 % of the radius,
// clear at the rim.
engine::Image image();
// The puff texture, made once by its owner and shared by its emitters.
std::shared_ptr<engine::Texture> texture();
// Gives `p` a 1 x 1 puff that takes its colour and opacity from the
// emitter's ramp; additive when `fire`.
void apply(engine::CpuParticles3D& p, const std::shared_ptr<engine::Texture>& puff, bool fire);

}  // namespace SoftPuffs
