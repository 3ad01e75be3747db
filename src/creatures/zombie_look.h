#pragma once
// What a zombie looks like: a figure of six boxes (head, torso, two arms held
// out ahead, two legs) that follows the zombie's place and facing, climbs out
// of the ground as it rises and goes down into it as it sinks, swings its
// legs with its pace and brings its arms down in a strike. With the zombie's
// model file it is the model, playing the zombie's own clip. Presentation
// only.
#include <memory>
#include <vector>

#include "engine/render/gltf_scene.h"
#include "engine/render/node_3d.h"

class BoxFigure;
class HostileWalker;

namespace engine {
class AnimationPlayer;
}

class ZombieLooks {
public:
    static constexpr const char* MODEL = "models/zombie/zombie.glb";

    void sync(engine::Node3D& holder, const std::vector<HostileWalker*>& zombies, double delta = 1.0 / 60.0);
    size_t count() const { return _looks.size(); }
    // Whether zombies are drawn from the model (false: boxes), once known.
    bool has_model();
    // The clip a zombie's model plays, empty for a box figure.
    std::string clip_of(const HostileWalker* z) const;

private:
    struct Look {
        const HostileWalker* zombie = nullptr;
        engine::Node3D* node = nullptr;  // the figure, or the model's holder
        BoxFigure* figure = nullptr;
        engine::Node3D* model = nullptr;
        engine::AnimationPlayer* anim = nullptr;
        double phase = 0.0;
        double lock = 0.0;  // the strike lock last seen
    };
    Look _make(engine::Node3D& holder, const HostileWalker* z);
    void _ensure_model();

    engine::GltfScene _scene;  // read once; every zombie gets a copy of its nodes
    bool _model_tried = false;
    std::vector<Look> _looks;
};
