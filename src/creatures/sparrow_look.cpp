#include "creatures/sparrow_look.h"

#include <algorithm>

#include "creatures/box_figure.h"
#include "creatures/sparrow.h"

namespace {

enum Part : size_t { BODY, HEAD, WING_L, WING_R, TAIL, LEG_L, LEG_R };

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

}  // namespace

void SparrowLooks::sync(engine::Node3D& holder, const std::vector<Sparrow*>& birds) {
    std::erase_if(_looks, [&](const auto& l) {
        if (std::find(birds.begin(), birds.end(), l.first) != birds.end()) return false;
        holder.remove_child(l.second);
        return true;
    });
    for (const Sparrow* s : birds) {
        auto it = std::find_if(_looks.begin(), _looks.end(), [s](const auto& l) { return l.first == s; });
        if (it == _looks.end()) {
            _looks.push_back({s, holder.make_child<BoxFigure>(sparrow_parts(), Sparrow::SCALE)});
            it = _looks.end() - 1;
        }
        BoxFigure& f = *it->second;
        const SparrowPose& p = s->pose();
        f.place(s->position, s->facing());
        f.pose(BODY, glm::dvec3(0.0), p.body_scale);
        f.pose(HEAD, {p.head.x, p.head.y, p.head.z});
        f.pose(WING_L, {0, 0, p.wing_roll_l});
        f.pose(WING_R, {0, 0, p.wing_roll_r});
        f.pose(TAIL, {p.tail_pitch, 0, 0});
        f.pose(LEG_L, {p.legs_pitch, 0, 0});
        f.pose(LEG_R, {p.legs_pitch, 0, 0});
    }
}
