#pragma once
// What a sparrow looks like: a small brown box figure with the parts Body,
// Head, WingL, WingR, Tail, LegL and LegR, scaled by the bird's SCALE and
// posed from its animation values. Presentation only.
#include <utility>
#include <vector>

#include "engine/render/node_3d.h"

class BoxFigure;
class Sparrow;

class SparrowLooks {
public:
    void sync(engine::Node3D& holder, const std::vector<Sparrow*>& birds);

private:
    std::vector<std::pair<const Sparrow*, BoxFigure*>> _looks;
};
