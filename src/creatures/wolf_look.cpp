#include "creatures/wolf_look.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "creatures/box_figure.h"
#include "creatures/wolf.h"

namespace {

enum Part : size_t { BODY, HEAD, JAW, TAIL, LEG_FL, LEG_FR, LEG_BL, LEG_BR };

const std::vector<BoxFigure::Part>& wolf_parts() {
    static const std::vector<BoxFigure::Part> parts = [] {
        const glm::dvec3 grey(0.46, 0.45, 0.43), dark(0.30, 0.29, 0.28), pale(0.68, 0.66, 0.62);
        std::vector<BoxFigure::Part> p;
        p.push_back({"Body", -1, {0.0, 0.62, 0.0},
                     {{{0, 0, 0}, {0.36, 0.34, 0.95}, grey}, {{0, -0.12, 0.05}, {0.3, 0.12, 0.7}, pale},
                      {{0, 0.12, -0.3}, {0.4, 0.16, 0.3}, dark}}});
        p.push_back({"Head", 0, {0.0, 0.16, -0.5},
                     {{{0, 0.02, -0.1}, {0.26, 0.24, 0.26}, grey}, {{0, -0.03, -0.3}, {0.14, 0.12, 0.18}, pale},
                      {{0, 0.0, -0.4}, {0.06, 0.05, 0.04}, {0.08, 0.07, 0.07}},
                      {{-0.08, 0.18, -0.04}, {0.06, 0.1, 0.04}, dark}, {{0.08, 0.18, -0.04}, {0.06, 0.1, 0.04}, dark},
                      {{-0.07, 0.07, -0.23}, {0.03, 0.03, 0.02}, {0.9, 0.75, 0.2}},
                      {{0.07, 0.07, -0.23}, {0.03, 0.03, 0.02}, {0.9, 0.75, 0.2}}}});
        p.push_back({"Jaw", 1, {0.0, -0.09, -0.22}, {{{0, -0.02, -0.08}, {0.12, 0.05, 0.16}, pale}}});
        p.push_back({"Tail", 0, {0.0, 0.1, 0.47}, {{{0, -0.12, 0.14}, {0.1, 0.1, 0.4}, dark}}});
        const double lx = 0.12, fz = -0.36, bz = 0.36;
        for (const auto& [name, x, z] : {std::tuple{"LegFL", -lx, fz}, std::tuple{"LegFR", lx, fz},
                                         std::tuple{"LegBL", -lx, bz}, std::tuple{"LegBR", lx, bz}})
            p.push_back({name, 0, {x, -0.14, z}, {{{0, -0.24, 0}, {0.09, 0.48, 0.09}, grey}}});
        return p;
    }();
    return parts;
}

void pose_wolf(BoxFigure& f, const Wolf& w, double& phase, double delta) {
    const double speed = w.speed_now();
    phase += delta * (2.0 + speed * 2.4);
    const double swing = std::min(0.7, speed * 0.18) * std::sin(phase);
    glm::dvec3 body(0.0), head(0.0), tail(-0.5, 0.0, 0.0), off(0.0);
    double legs_f = swing, legs_b = -swing, fold = 0.0;
    const double jaw = w.jaw() > 0.0 || w.state == Wolf::GROWL ? 0.45 : w.state == Wolf::HOWL ? 0.35 : 0.0;
    switch (w.state) {
    case Wolf::SIT:
        body.x = 0.45;
        off.y = -0.18;
        legs_b = -1.2;
        legs_f = -0.45;
        tail.x = 0.9;
        break;
    case Wolf::SLEEP:
        off.y = -0.4;
        fold = 1.4;
        head = {0.25, 0.6, 0.0};
        tail = {0.2, -1.0, 0.0};
        break;
    case Wolf::HOWL:
        body.x = 0.45;
        off.y = -0.18;
        legs_b = -1.2;
        legs_f = -0.45;
        head.x = 0.9;
        break;
    case Wolf::GROWL:
    case Wolf::ANGRY:
        head.x = -0.25;
        tail.x = -1.0;
        break;
    case Wolf::DEAD:
        body.z = 1.5;
        off.y = -0.42;
        break;
    default: tail.z = 0.2 * std::sin(phase * 0.7); break;
    }
    f.place(w.position(), w.facing());
    f.pose(BODY, body, glm::dvec3(1.0), off);
    f.pose(HEAD, head);
    f.pose(JAW, {jaw, 0.0, 0.0});
    f.pose(TAIL, tail);
    f.pose(LEG_FL, {legs_f + fold, 0, 0});
    f.pose(LEG_FR, {-legs_f + fold, 0, 0});
    f.pose(LEG_BL, {legs_b - fold, 0, 0});
    f.pose(LEG_BR, {-legs_b - fold, 0, 0});
}

}  // namespace

void WolfLooks::sync(engine::Node3D& holder, const std::vector<Wolf*>& wolves, double delta) {
    std::erase_if(_looks, [&](const Look& l) {
        if (std::find(wolves.begin(), wolves.end(), l.wolf) != wolves.end()) return false;
        holder.remove_child(l.figure);
        return true;
    });
    for (const Wolf* w : wolves) {
        auto it = std::find_if(_looks.begin(), _looks.end(), [w](const Look& l) { return l.wolf == w; });
        if (it == _looks.end()) {
            _looks.push_back({w, holder.make_child<BoxFigure>(wolf_parts()), 0.0});
            it = _looks.end() - 1;
        }
        pose_wolf(*it->figure, *w, it->phase, delta);
    }
}
