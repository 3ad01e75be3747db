#pragma once
// What the aliens look like: each kind's model from the resource folder,
// scaled by its row, playing the clip the alien's state names (looping
// walks and idles, one-shots once); without the model file, one box of the
// kind's body size. A cloaked lurker turns nearly see-through, a burrowed
// hunter or worm hides under its mound. Presentation only.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/node_3d.h"

class Alien;
namespace engine {
class AnimationPlayer;
class StandardMaterial;
}  // namespace engine

class AlienLooks {
public:
    void sync(engine::Node3D& holder, const std::vector<Alien*>& aliens);
    size_t count() const { return _looks.size(); }
    // The look of one alien: whether its model came from a file, and the
    // clip it plays now ("" for a box).
    bool has_model(const Alien* a) const;
    std::string clip_of(const Alien* a) const;

private:
    struct Look {
        const Alien* alien = nullptr;
        engine::Node3D* root = nullptr;
        engine::Node3D* model = nullptr;
        engine::Node3D* mound = nullptr;
        engine::AnimationPlayer* anim = nullptr;
        std::vector<std::shared_ptr<engine::StandardMaterial>> cloak;
        std::string clip;
        double lock_seen = 0.0;
        bool cloaked = false;
    };
    static Look _build(engine::Node3D& holder, const Alien& a);
    static void _pose(Look& l);
    std::vector<Look> _looks;
};
