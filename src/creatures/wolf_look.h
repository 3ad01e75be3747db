#pragma once
// What a wolf looks like: a grey box figure (body, head with jaw, tail and
// four legs) that follows the wolf's place, facing and state: legs swing with
// its speed, it sits, curls up asleep, raises its head to howl, snaps its jaw
// when it bites and lies on its side when dead. Presentation only.
#include <utility>
#include <vector>

#include "engine/render/node_3d.h"

class BoxFigure;
class Wolf;

class WolfLooks {
public:
    void sync(engine::Node3D& holder, const std::vector<Wolf*>& wolves, double delta = 1.0 / 60.0);

private:
    struct Look {
        const Wolf* wolf;
        BoxFigure* figure;
        double phase;
    };
    std::vector<Look> _looks;
};
