#include "creatures/water_fish.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "creatures/box_figure.h"
#include "planet/vox.h"
#include "world/world.h"

void WaterFish::step(double delta) {
    if (!_world) return;
    FishSchools::View v;
    v.planet = _world->profile.name;
    v.has_water = _world->profile.has_water;
    v.water = _world->profile.water;
    v.space_mode = _world->space_mode;
    v.player = _world->player_position();
    World& w = *_world;
    _schools.update(delta, v, [&w](const glm::dvec3& p) { return w.get_block_at(p) == Vox::WATER; });
    if (!w.platform().dedicated_server) _draw();
}

void WaterFish::_draw() {
    for (size_t k = 0; k < _looks.size(); ++k) {
        const FishSchools::Fish& f = _schools.pool()[k];
        if (!_looks[k]) {
            if (!f.busy) continue;
            const glm::dvec3 c = FishSchools::FISH_COLORS[size_t(f.colour) % FishSchools::FISH_COLORS.size()];
            const glm::dvec3 belly = c * 0.5 + glm::dvec3(0.45);
            std::vector<BoxFigure::Part> parts = {
                {"Body", -1, {0, 0, 0},
                 {{{0, 0, 0}, {0.07, 0.1, 0.26}, c}, {{0, -0.03, -0.02}, {0.06, 0.04, 0.18}, belly},
                  {{0, 0.06, 0.02}, {0.01, 0.04, 0.1}, c * 0.7}}},
                {"Tail", 0, {0, 0, 0.13}, {{{0, 0, 0.05}, {0.012, 0.1, 0.08}, c * 0.8}}},
            };
            _looks[k] = make_child<BoxFigure>(parts, f.scale);
        }
        BoxFigure& look = *_looks[k];
        look.visible = f.busy;
        if (!f.busy) continue;
        const glm::dvec3 up = glm::length(f.up) > 1e-9 ? glm::normalize(f.up) : glm::dvec3(0, 1, 0);
        look.position = glm::vec3(f.pos);
        glm::dvec3 fwd = f.fwd - up * glm::dot(f.fwd, up);
        if (glm::length(fwd) < 1e-9) fwd = glm::cross(up, glm::dvec3(1, 0, 0));
        fwd = glm::normalize(fwd);
        look.basis = glm::mat3(glm::vec3(glm::cross(fwd, up)), glm::vec3(up), glm::vec3(-fwd));
        look.pose(1, {0.0, f.tail, 0.0});
    }
}
