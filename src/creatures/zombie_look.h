#pragma once
// What a zombie looks like: a figure of six boxes (head, torso, two arms held
// out ahead, two legs) that follows the zombie's place and facing, climbs out
// of the ground as it rises and goes down into it as it sinks, swings its
// legs with its pace and brings its arms down in a strike. Presentation only.
#include <vector>

#include "engine/render/node_3d.h"

class BoxFigure;
class Zombie;

class ZombieLooks {
public:
    void sync(engine::Node3D& holder, const std::vector<Zombie*>& zombies, double delta = 1.0 / 60.0);
    size_t count() const { return _looks.size(); }

private:
    struct Look {
        const Zombie* zombie;
        BoxFigure* figure;
        double phase;
    };
    std::vector<Look> _looks;
};
