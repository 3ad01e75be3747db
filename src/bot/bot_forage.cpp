// Foraging: a bot short of food walks over the apples and the food drops
// lying near it, which the hero takes by touch; finding none while hungry
// it walks 40 to 60 m on in a fresh direction and looks again.
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "engine/core/log.h"
#include "items/drop_item.h"
#include "items/items.h"
#include "engine/physics/character_body.h"
#include "items/natural_pickups.h"
#include "planet/vox.h"
#include "player/player.h"
#include "world/world.h"

namespace {

constexpr double DROP_R = 25.0;
constexpr double FOOD_R = 40.0;
constexpr double FORAGE_MAX_T = 14.0;
constexpr double FORAGE_PAUSE = 40.0;

}  // namespace

bool Bot::_need_food() const {
    if (_forage_cd > 0.0 || !_p) return false;
    const int p = _food_points();
    const double f = _p->hunger();
    if (_o.role == "farmer" && job == "role") return p < 4 && f < 14.0;
    return (p < 8 && f < 16.0) || f < 11.0;
}

engine::Node* Bot::_find_food(double r) {
    if (!_world || !_p) return nullptr;
    const glm::dvec3 me = _p->position_d();
    engine::Node* best = nullptr;
    double best_d = r;
    std::erase_if(_ignored_food, [](const engine::NodeRef& n) { return !n.get(); });
    for (engine::Node* n : _world->children()) {
        auto* pick = dynamic_cast<Pickup*>(n);
        if (!pick || pick->picked() || n->is_queued_for_deletion()) continue;
        const auto* drop = dynamic_cast<DropItem*>(n);
        const bool food = dynamic_cast<Apple*>(n) || (drop && Items::is_food(drop->item));
        if (!food) continue;
        bool ignored = false;
        for (const engine::NodeRef& i : _ignored_food) ignored = ignored || i.get() == n;
        const glm::dvec3 at = pick->object_position();
        if (ignored || _in_hot(at)) continue;
        const double d = glm::distance(at, me);
        if (d < (drop ? std::min(r, DROP_R) : r) && d < best_d) {
            best_d = d;
            best = n;
        }
    }
    return best;
}

bool Bot::_forage_step() {
    if (!_p) return false;
    if (engine::Node* food = _find_food(FOOD_R)) {
        _food_node = food;
        _goto(static_cast<Pickup*>(food)->object_position(), "forage", 1.6);
        return state == "goto" || state == "forage";
    }
    // A ripe potato plant it may dig (bot_garden.cpp).
    if (engine::Node* plant = _ripe_potato(_p->position_d(), 60.0)) {
        _food_node = plant;
        _goto(static_cast<Pickup*>(plant)->object_position(), "harvest", 1.8);
        return true;
    }
    const double f = _p->hunger();
    if (f < 10.0 && _take_food_from_chests()) return true;
    // Felling an apple tree brings its apples down (bot_trees.cpp).
    if (_tool_for(Vox::LOG) >= 0 && _p->bag_room(Items::APPLE) > 0 && _now >= _builder->_no_apple_until) {
        _builder->_tree_apple = true;
        _enter("seek_tree");
        return true;
    }
    if (f < 11.0) {
        ++_food_miss;
        if (_food_miss % 4 == 1)
            _log_once("nofood",
                      engine::strf("ОТЧЁТ: еды рядом не нашёл (сытость %.0f/20, в сумке %d) - иду искать дальше", f,
                                   _food_points()),
                      300.0);
        // A fresh direction, out of every radiation zone and ban if it can be.
        const glm::dvec3 u = _body.up();
        glm::dvec3 goal = _p->position_d();
        for (int k = 0; k < 8; ++k) {
            const double turn = k < 4 ? _rng.randf_range(-1.2, 1.2) : _rng.randf_range(-M_PI, M_PI);
            glm::dvec3 dir = glm::angleAxis(turn, u) * _p->_fwd;
            dir = glm::normalize(dir - u * glm::dot(dir, u));
            goal = _p->position_d() + dir * _rng.randf_range(40.0, 60.0);
            if (!_in_hot(goal) && !_rad_banned(goal)) break;
        }
        // Fresh ground may have apple trees again.
        _builder->_no_apple_until = 0.0;
        _goto(goal, "", 5.0);
        return true;
    }
    _forage_cd = FORAGE_PAUSE;
    return false;
}

void Bot::_do_forage(double delta) {
    auto* food = static_cast<Pickup*>(_food_node.get());
    if (!food || food->picked() || food->is_queued_for_deletion()) {
        _body.release_all();
        _food_node = engine::NodeRef();
        _next();
        return;
    }
    if (_state_t > FORAGE_MAX_T) {
        _ignored_food.emplace_back(food);
        _body.release_all();
        _next();
        return;
    }
    // Taken by walking into it.
    const glm::dvec3 u = _body.up();
    glm::dvec3 flat = food->object_position() - _p->camera_position();
    flat -= u * glm::dot(flat, u);
    _body.turn_to(flat, delta, 6.0);
    _body.key(engine::Key::W, glm::length(flat) > 0.35);
    _body.mouse(false);
    if (glm::length(flat) < 0.8 && _p->body() && _p->body()->is_on_floor()) _body.jump();
}
