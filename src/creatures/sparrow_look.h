#pragma once
// What a sparrow looks like: a small brown box figure with the parts Body,
// Head, WingL, WingR, Tail, LegL and LegR, scaled by the bird's SCALE and
// posed from its animation values. With the sparrow's model file each bird
// is a copy of the model, scaled alike, casting no shadow, its parts posed
// from their rest turn; from LOD_DIST of the eye on, one merged mesh of the
// whole bird (built once) is drawn in the model's place. Presentation only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/node_3d.h"

namespace engine {
class Mesh;
}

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
    // `eye`: where the birds are seen from; none: near.
    void sync(engine::Node3D& holder, const std::vector<Sparrow*>& birds, const std::optional<glm::dvec3>& eye = {});
    const ModelFigure* figure_of(const Sparrow* s) const;
    // Whether a bird's look is its far mesh now.
    bool shown_far(const Sparrow* s) const;
    // The whole model as one unindexed mesh coloured per vertex, each mesh
    // moved by its nodes' chain below the root; null without triangles.
    static std::shared_ptr<engine::Mesh> far_mesh(const engine::Node3D& model);

private:
    struct Look {
        const Sparrow* bird;
        engine::Node3D* node;
        BoxFigure* figure;
        ModelFigure* shape;
        engine::Node3D* far = nullptr;  // the far mesh's node under the model's copy
    };
    void _show_far(Look& l, bool far);
    std::vector<Look> _looks;
    std::shared_ptr<engine::Mesh> _far;
    bool _far_built = false;
};
