#pragma once
// What a wolf looks like: a grey box figure (body, head with jaw, tail and
// four legs) that follows the wolf's place, facing and state: legs swing with
// its speed, it sits, curls up asleep, raises its head to howl, snaps its jaw
// when it bites and lies on its side when dead. With the wolf's model file
// the wolf is a copy of the model, its twelve named parts eased each step
// toward the pose of its gait and state. Presentation only.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/node_3d.h"

class BoxFigure;
class ModelFigure;
class Wolf;

class WolfLooks {
public:
    static constexpr const char* MODEL = "models/Wolf/wolf.glb";
    // The model's parts the animation moves, in this order.
    enum Part : size_t { BODY, HEAD, JAW, TAIL, LEG_FL, LEG_FR, LEG_BL, LEG_BR, SHIN_FL, SHIN_FR, SHIN_BL, SHIN_BR,
                         PART_COUNT };
    static const std::vector<std::string>& part_names();
    // The model lies this far above the wolf's feet.
    static constexpr double MODEL_LIFT = 0.022;

    // The loaded wolf model the looks copy; none: the box figures.
    std::shared_ptr<const engine::Node3D> model;
    void sync(engine::Node3D& holder, const std::vector<Wolf*>& wolves, double delta = 1.0 / 60.0);
    // The model figure of a wolf's look, null for a box figure or an unknown wolf.
    const ModelFigure* figure_of(const Wolf* w) const;

private:
    // One part's eased pose: its turn (pitch, yaw, roll) and, for the body, its rise.
    struct Eased {
        glm::dvec3 rot{0.0};
        double rise = 0.0;
    };
    struct Look {
        const Wolf* wolf;
        engine::Node3D* node;
        BoxFigure* figure;       // boxes when there is no model
        ModelFigure* shape;      // the model's copy
        double phase;
        std::array<Eased, PART_COUNT> now{};
    };
    void _pose_model(Look& l, double delta);
    std::vector<Look> _looks;
    double _clock_ms = 0.0;
};
