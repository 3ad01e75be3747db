#pragma once
// What the watcher looks like: a tall, thin, grey-skinned figure in dark rags
// with pale eyes, its head tilted out from behind the trunk while it peeks,
// legs swinging when it walks off. With the zombie's model file it is that
// model, playing the watcher's clip ("Peek", "Idle", "Walk"). Presentation
// only.
#include <string>

#include "engine/render/gltf_scene.h"
#include "engine/render/node_3d.h"

class BoxFigure;
class Watcher;

namespace engine {
class AnimationPlayer;
}

class WatcherLook {
public:
    static constexpr const char* MODEL = "models/zombie/zombie.glb";

    void sync(engine::Node3D& holder, const Watcher* w, double delta = 1.0 / 60.0);
    bool shown() const { return _node != nullptr; }
    // The clip its model plays; empty for the box figure or when not shown.
    std::string clip() const;

private:
    void _make(engine::Node3D& holder);

    engine::GltfScene _scene;  // read once, on the first watcher
    bool _model_tried = false;
    const Watcher* _of = nullptr;
    engine::Node3D* _node = nullptr;  // the figure, or the model's holder
    BoxFigure* _figure = nullptr;
    engine::AnimationPlayer* _anim = nullptr;
    double _phase = 0.0;
};
