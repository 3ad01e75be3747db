#include "creatures/sparrow_look.h"

#include <algorithm>

#include "creatures/box_figure.h"
#include "creatures/model_figure.h"
#include "engine/render/visual_instance_3d.h"
#include "creatures/sparrow.h"

namespace {


const std::vector<BoxFigure::Part>& sparrow_parts() {
    static const std::vector<BoxFigure::Part> parts = [] {
        const glm::dvec3 brown(0.55, 0.42, 0.30), dark(0.33, 0.24, 0.16), breast(0.74, 0.69, 0.60);
        std::vector<BoxFigure::Part> p;
        p.push_back({"Body", -1, {0, 0.055, 0},
                     {{{0, 0, 0}, {0.06, 0.055, 0.1}, brown}, {{0, -0.012, -0.012}, {0.05, 0.04, 0.07}, breast}}});
        p.push_back({"Head", 0, {0, 0.035, -0.045},
                     {{{0, 0.012, -0.012}, {0.045, 0.042, 0.045}, brown},
                      {{0, 0.03, -0.012}, {0.04, 0.008, 0.04}, dark},
                      {{0, -0.005, -0.04}, {0.012, 0.012, 0.018}, {0.25, 0.2, 0.12}},
                      {{0, -0.012, -0.03}, {0.03, 0.012, 0.01}, {0.1, 0.08, 0.07}}}});
        p.push_back({"WingL", 0, {-0.03, 0.012, 0}, {{{-0.004, -0.004, 0.012}, {0.008, 0.036, 0.078}, dark}}});
        p.push_back({"WingR", 0, {0.03, 0.012, 0}, {{{0.004, -0.004, 0.012}, {0.008, 0.036, 0.078}, dark}}});
        p.push_back({"Tail", 0, {0, 0.008, 0.05}, {{{0, 0, 0.03}, {0.035, 0.008, 0.06}, dark}}});
        p.push_back({"LegL", 0, {-0.012, -0.025, 0}, {{{0, -0.015, 0}, {0.006, 0.03, 0.006}, {0.5, 0.38, 0.3}}}});
        p.push_back({"LegR", 0, {0.012, -0.025, 0}, {{{0, -0.015, 0}, {0.006, 0.03, 0.006}, {0.5, 0.38, 0.3}}}});
        return p;
    }();
    return parts;
}

// The pose values of the bird onto either figure (both have the same parts).
template <class Figure>
void pose_bird(Figure& f, const Sparrow& s) {
    using P = SparrowLooks::Part;
    const SparrowPose& p = s.pose();
    f.place(s.position, s.facing());
    f.pose(P::BODY, glm::dvec3(0.0), p.body_scale);
    f.pose(P::HEAD, {p.head.x, p.head.y, p.head.z});
    f.pose(P::WING_L, {0, 0, p.wing_roll_l});
    f.pose(P::WING_R, {0, 0, p.wing_roll_r});
    f.pose(P::TAIL, {p.tail_pitch, 0, 0});
    f.pose(P::LEG_L, {p.legs_pitch, 0, 0});
    f.pose(P::LEG_R, {p.legs_pitch, 0, 0});
}

void no_shadows(engine::Node& n) {
    if (auto* v = dynamic_cast<engine::VisualInstance3D*>(&n)) v->cast_shadow = false;
    for (engine::Node* c : n.children()) no_shadows(*c);
}

}  // namespace

const std::vector<std::string>& SparrowLooks::part_names() {
    static const std::vector<std::string> names = {"Body", "Head", "WingL", "WingR", "Tail", "LegL", "LegR"};
    return names;
}

const ModelFigure* SparrowLooks::figure_of(const Sparrow* s) const {
    for (const Look& l : _looks)
        if (l.bird == s) return l.shape;
    return nullptr;
}

void SparrowLooks::sync(engine::Node3D& holder, const std::vector<Sparrow*>& birds) {
    std::erase_if(_looks, [&](const Look& l) {
        if (std::find(birds.begin(), birds.end(), l.bird) != birds.end()) return false;
        holder.remove_child(l.node);
        return true;
    });
    for (const Sparrow* s : birds) {
        auto it = std::find_if(_looks.begin(), _looks.end(), [s](const Look& l) { return l.bird == s; });
        if (it == _looks.end()) {
            Look l{s, nullptr, nullptr, nullptr};
            if (model) {
                l.shape = static_cast<ModelFigure*>(holder.add_child(std::make_unique<ModelFigure>(*model, part_names())));
                // The model is in metres of a real bird; the game's are larger.
                if (auto* copy = l.shape->child_count() ? dynamic_cast<engine::Node3D*>(l.shape->children()[0]) : nullptr)
                    copy->scale = glm::vec3(float(Sparrow::SCALE));
                no_shadows(*l.shape);
                l.node = l.shape;
            } else {
                l.figure = holder.make_child<BoxFigure>(sparrow_parts(), Sparrow::SCALE);
                l.node = l.figure;
            }
            _looks.push_back(l);
            it = _looks.end() - 1;
        }
        if (it->shape)
            pose_bird(*it->shape, *s);
        else
            pose_bird(*it->figure, *s);
    }
}
