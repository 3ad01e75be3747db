#pragma once
// What the watcher looks like: a tall, thin, grey-skinned figure in dark rags
// with pale eyes, its head tilted out from behind the trunk while it peeks,
// legs swinging when it walks off. Presentation only.
#include "engine/render/node_3d.h"

class BoxFigure;
class Watcher;

class WatcherLook {
public:
    void sync(engine::Node3D& holder, const Watcher* w, double delta = 1.0 / 60.0);
    bool shown() const { return _figure != nullptr; }

private:
    const Watcher* _of = nullptr;
    BoxFigure* _figure = nullptr;
    double _phase = 0.0;
};
