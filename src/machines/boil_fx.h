#pragma once
// What a pot or pan shows while it cooks: bubbles rising from the rim of the
// broth (a pan spits drops of oil instead) and soft puffs of steam drifting
// up. The emitters are made on the first boil and then only start and stop;
// what is already in the air lives out its time.
#include <cstdint>
#include <memory>

#include "engine/render/image.h"

struct MachineContext;

namespace engine {
class CpuParticles3D;
class Node3D;
class Texture;
}  // namespace engine

class BoilFx {
public:
    struct Ware {
        bool pan = false;
        double broth_y = 0.0;  // the contents' level in the prop's space
        double broth_r = 0.0;  // and their radius
    };

    // Makes the emitters under `parent` when first asked to boil.
    void set_on(engine::Node3D& parent, const Ware& ware, MachineContext& ctx, int64_t seed, bool on);
    bool built() const { return _bubbles != nullptr; }
    engine::CpuParticles3D* bubbles() const { return _bubbles; }
    engine::CpuParticles3D* steam() const { return _steam; }

    // 32 x 32 white texels whose opacity is a², a = 1 − (distance of the
    // texel's centre from the image centre) / 16: a puff with no edge.
    static engine::Image steam_puff();

private:
    void _build(engine::Node3D& parent, const Ware& ware, MachineContext& ctx, int64_t seed);

    engine::CpuParticles3D* _bubbles = nullptr;
    engine::CpuParticles3D* _steam = nullptr;
};
