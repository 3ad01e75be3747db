#pragma once
// What a sparrow looks like: a small brown box figure with the parts Body,
// Head, WingL, WingR, Tail, LegL and LegR, scaled by the bird's SCALE and
// posed from its animation values. With the sparrow's model file each bird
// is a copy of the model, scaled alike, casting no shadow, its parts posed
// from their rest turn. Presentation only.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/node_3d.h"

class BoxFigure;
class ModelFigure;
class Sparrow;

class SparrowLooks {
public:
    static constexpr const char* MODEL = "models/Sparrow/sparrow.glb";
    // The model's parts the animation moves, in this order.
    enum Part : size_t { BODY, HEAD, WING_L, WING_R, TAIL, LEG_L, LEG_R, PART_COUNT };
    static const std::vector<std::string>& part_names();

    // The loaded sparrow model the looks copy; none: the box figures.
    std::shared_ptr<const engine::Node3D> model;
    void sync(engine::Node3D& holder, const std::vector<Sparrow*>& birds);
    const ModelFigure* figure_of(const Sparrow* s) const;

private:
    struct Look {
        const Sparrow* bird;
        engine::Node3D* node;
        BoxFigure* figure;
        ModelFigure* shape;
    };
    std::vector<Look> _looks;
};
