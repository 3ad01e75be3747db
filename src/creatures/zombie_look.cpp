#include "creatures/zombie_look.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "creatures/box_figure.h"
#include "creatures/zombie.h"

namespace {

enum Part : size_t { BODY, ARM_L, ARM_R, LEG_L, LEG_R };

const std::vector<BoxFigure::Part>& zombie_parts() {
    static const std::vector<BoxFigure::Part> parts = [] {
        const glm::dvec3 skin(0.35, 0.55, 0.3), cloth(0.24, 0.34, 0.44);
        std::vector<BoxFigure::Part> p;
        p.push_back({"Body", -1, {0.0, 0.0, 0.0},
                     {{{0, 1.55, 0}, {0.42, 0.42, 0.42}, skin},
                      {{0, 1.0, 0}, {0.5, 0.66, 0.28}, cloth},
                      // dark eye sockets, so the figure has a face to turn toward its prey
                      {{-0.1, 1.6, -0.211}, {0.09, 0.06, 0.01}, {0.08, 0.1, 0.06}},
                      {{0.1, 1.6, -0.211}, {0.09, 0.06, 0.01}, {0.08, 0.1, 0.06}}}});
        for (const auto& [name, x] : {std::tuple{"ArmL", -0.34}, std::tuple{"ArmR", 0.34}})
            p.push_back({name, 0, {x, 1.33, -0.16}, {{{0, -0.28, 0}, {0.18, 0.62, 0.2}, skin}}});
        for (const auto& [name, x] : {std::tuple{"LegL", -0.14}, std::tuple{"LegR", 0.14}})
            p.push_back({name, 0, {x, 0.68, 0.0}, {{{0, -0.34, 0}, {0.2, 0.68, 0.22}, cloth}}});
        return p;
    }();
    return parts;
}

void pose_zombie(BoxFigure& f, const Zombie& z, double& phase, double delta) {
    const double speed = z.walk_speed();
    phase += delta * (1.5 + speed * 2.6);
    const double swing = std::min(0.6, speed * 0.25) * std::sin(phase);
    // Arms reach ahead; a strike lifts them high and brings them down.
    double arms = 1.35 + 0.08 * std::sin(phase * 0.5);
    if (z.anim_lock() > 0.0) {
        const double t = 1.0 - z.anim_lock() / Zombie::ATTACK_CLIP;
        arms = t < 0.4 ? 1.35 + t / 0.4 * 1.0 : 2.35 - (t - 0.4) / 0.6 * 1.6;
    }
    const bool one_arm = std::strcmp(z.clip(), "Attack2") == 0;
    f.place(z.position(), z.facing());
    f.pose(BODY, {0.0, 0.0, 0.06 * std::sin(phase * 0.5)}, glm::dvec3(1.0), {0.0, -z.sunk_depth(), 0.0});
    f.pose(ARM_L, {arms, 0.0, 0.0});
    f.pose(ARM_R, {one_arm ? 1.35 : arms, 0.0, 0.0});
    f.pose(LEG_L, {swing, 0.0, 0.0});
    f.pose(LEG_R, {-swing, 0.0, 0.0});
}

}  // namespace

void ZombieLooks::sync(engine::Node3D& holder, const std::vector<Zombie*>& zombies, double delta) {
    std::erase_if(_looks, [&](const Look& l) {
        if (std::find(zombies.begin(), zombies.end(), l.zombie) != zombies.end()) return false;
        holder.remove_child(l.figure);
        return true;
    });
    for (const Zombie* z : zombies) {
        if (z->is_robot() || z->mob_kind() == 17) continue;
        auto it = std::find_if(_looks.begin(), _looks.end(), [z](const Look& l) { return l.zombie == z; });
        if (it == _looks.end()) {
            _looks.push_back({z, holder.make_child<BoxFigure>(zombie_parts()), 0.0});
            it = _looks.end() - 1;
        }
        pose_zombie(*it->figure, *z, it->phase, delta);
    }
}
