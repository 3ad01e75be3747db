// The house cat's walking: planning a walk (a ground path, a route through a
// door of its house, or the house's own cell paths), following it with stuck
// detection and replanning, the doors it opens and closes on its way, turning,
// hopping onto blocks and beds, keeping out of water and the slide move.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "creatures/mob_body.h"
#include "engine/scene/scene_tree.h"
#include "houses/house_cat.h"
#include "items/drop_item.h"
#include "items/items.h"
#include "planet/vox.h"
#include "props/placed_prop.h"
#include "world/world.h"

// Tries a ground path first, then one through a door. If both fail, _no_path is set to 8 and the
// cheaper cell route or a straight line is used; while it stays above zero, new walks skip the
// searches. The state becomes WALK, so a caller that wants another walking state must set it
// afterwards.
void HouseCat::_walk_to(const glm::dvec3& p, double speed, State then, bool replan) {
    _goal = p;
    _walk_speed = speed;
    _then = then;
    _stuck = 0.0;
    _progress = 0.0;
    _best = 1e18;
    // Only a fresh walk resets the count; a replan from _follow keeps it, otherwise the limit of
    // two would never be reached.
    if (!replan) _replans = 0;
    _path.clear();
    _index = 0;
    state = WALK;
    if (_no_path <= 0.0) {
        _path = life->walk_path(position(), p);
        if (_path.empty()) _path = _path_via_door(p);
        if (!_path.empty()) return;
        _no_path = 8.0;
    }
    if (_at_home()) {
        const BlockCell a = HouseLife::cell_of(position()), b = HouseLife::cell_of(p);
        const bool ia = life->in_house(house, a), ib = life->in_house(house, b);
        if (ia && ib) {
            _path = life->path(house, a, b);
        } else if (ia != ib) {
            DoorPass d;
            if (_best_door(p, ia, d)) {
                if (ib) {
                    // The far point lines the cat up with the door from outside. It is skipped
                    // when the cat is within 1 m of it or 1.6 m of the out point, which would make
                    // it walk back first.
                    if (_flat_dist(d.far) > 1.0 && _flat_dist(d.out) > 1.6) _path.push_back(d.far);
                    _path.push_back(d.out);
                    _path.push_back(d.in);
                    for (const glm::dvec3& q : life->path(house, HouseLife::cell_of(d.in), b)) _path.push_back(q);
                } else {
                    _path = life->path(house, a, HouseLife::cell_of(d.in));
                    _path.insert(_path.end(), {d.in, d.out, d.far});
                }
            }
        }
    }
    // The goal closes every fallback route, so the path is not empty even when no door or cell
    // path was found.
    _path.push_back(p);
}

// Returns an empty path unless the cat is at home and exactly one end is inside the house. The two
// searches stop on either side of the door and the crossing is added by hand. A missing first leg
// fails the route; a missing second leg becomes a straight line to p.
std::vector<glm::dvec3> HouseCat::_path_via_door(const glm::dvec3& p) {
    if (!_at_home()) return {};
    const bool ia = life->in_house(house, HouseLife::cell_of(position()));
    const bool ib = life->in_house(house, HouseLife::cell_of(p));
    if (ia == ib) return {};
    DoorPass d;
    if (!_best_door(p, ia, d)) return {};
    const glm::dvec3 near_side = ia ? d.in : d.out, far_side = ia ? d.out : d.in;
    std::vector<glm::dvec3> leg1 = life->walk_path(position(), near_side);
    if (leg1.empty()) return {};
    std::vector<glm::dvec3> leg2 = life->walk_path(far_side, p);
    leg1.push_back(far_side);
    if (leg2.empty()) leg1.push_back(p);
    else leg1.insert(leg1.end(), leg2.begin(), leg2.end());
    return leg1;
}

// Compares straight lines through each door, not real paths: 3 m to the entry plus 4 m beyond
// beats 2 plus 6. When it returns false, out is left untouched.
bool HouseCat::_best_door(const glm::dvec3& p, bool from_inside, DoorPass& out) const {
    double best = 1e18;
    bool found = false;
    for (const DoorPass& d : life->doors_of(house)) {
        const glm::dvec3 entry = from_inside ? d.in : d.out, exit = from_inside ? d.out : d.in;
        const double cost = glm::length(position() - entry) + glm::length(exit - p);
        if (cost < best) {
            best = cost;
            out = d;
            found = true;
        }
    }
    return found;
}

HouseCat::Heading HouseCat::_follow(double step) {
    if (_index >= _path.size()) {
        _arrive();
        return {};
    }
    const glm::dvec3 point = _path[_index];
    const double dist = _flat_dist(point);
    if (dist < 0.3) {
        ++_index;
        _best = 1e18;
        _progress = 0.0;
        return {};
    }
    // Two timers watch for trouble: _stuck grows while the cat barely moves and drains while it
    // does, and _progress counts the time since it last came 0.3 m nearer. The second catches a
    // cat that circles at full speed.
    if (_speed_now < 0.2) _stuck += step;
    else _stuck = std::max(0.0, _stuck - step);
    if (dist < _best - 0.3) {
        _best = dist;
        _progress = 0.0;
    } else {
        _progress += step;
    }
    if (_stuck > 3.0 || _progress > 4.0) {
        _stuck = _progress = 0.0;
        _best = 1e18;
        if (_replans < 2 && _no_path <= 0.0) {
            // _walk_to forces WALK, so the old state is put back; a cat in COME would otherwise
            // lose its special arrival.
            const State was = state;
            ++_replans;
            _walk_to(_goal, _walk_speed, _then, true);
            state = was;
        } else {
            _replans = 0;
            _no_path = std::max(_no_path, 8.0);
            _enter(IDLE);
        }
        return {};
    }
    glm::dvec3 dir = _flat_dir(position(), point);
    // After 0.7 s of being stuck it sidesteps, left unless that is blocked, about 73 degrees off
    // course but still gaining a little ground.
    if (_stuck > 0.7 && glm::length(dir) > 0.0) {
        glm::dvec3 side = glm::cross(_up(), dir);
        if (_blocked_ahead(side)) side = -side;
        dir = glm::normalize(0.3 * dir + side);
    }
    return {dir, _walk_speed};
}

void HouseCat::_arrive() {
    State then = state == COME ? SIT : _then;
    if (state == COME) then = SIT;
    if (then == EAT) {
        auto* drop = dynamic_cast<DropItem*>(_food.get());
        _food = {};
        // The food may have been taken or moved during the walk, so it must still exist within 1.2
        // m; otherwise the cat goes idle and is not tamed.
        if (drop && !drop->is_queued_for_deletion() && glm::length(drop->object_position() - position()) <= 1.2) {
            if (drop->count > 1) --drop->count;
            else drop->queue_free();
            _enter(EAT);
            _hearts_up(3);
            if (!tamed) {
                tamed = true;
                life->cat_tamed(*this);
            }
        } else {
            _enter(IDLE);
        }
        return;
    }
    _enter(then);
    if (then == SIT && _caller) {
        // Must follow _enter, which sets the timer to the state's own length.
        _timer = 6.0;
        _caller = false;
    }
}

// Handles one door at a time: while one is held open, no other is looked for. It is let go if
// someone else closes or removes it.
void HouseCat::_doors(double step, const glm::dvec3& dir) {
    if (auto* d = dynamic_cast<PlacedProp*>(_door.get())) {
        if (d->is_queued_for_deletion()) {
            _door = {};
        } else if (!d->open) {
            _door = {};
        } else {
            _door_held += step;
            const double fd = _flat_dist(d->position);
            if (fd < 0.8) _door_passed = true;
            // Closing waits until the cat has been through and is 1.5 m away, or 8 s have passed,
            // and is put off while the player stands within 1.3 m of the door.
            if ((_door_passed && fd > 1.5) || _door_held > 8.0) {
                const std::optional<glm::dvec3> p = _player();
                if (!p || glm::length(*p - d->position) > 1.3) {
                    d->toggle_door(nullptr);
                    _door = {};
                }
            }
        }
        return;
    }
    _door = {};
    if (glm::length(dir) < 1e-9) return;
    _door_scan -= step;
    if (_door_scan > 0.0) return;
    _door_scan = 0.15;
    if (!life->world->tree()) return;
    for (engine::Node* n : life->world->tree()->get_nodes_in_group(PlacedProp::PROPS_GROUP)) {
        auto* d = dynamic_cast<PlacedProp*>(n);
        // Doors already open are skipped, so the cat does not take charge of closing them.
        if (!d || (d->item != Items::DOOR && d->item != Items::GATE) || d->open) continue;
        if (_flat_dist(d->position) > 1.15) continue;
        const glm::dvec3 up = glm::normalize(d->position);
        const double h = glm::dot(position() - d->position, up);
        if (h < -0.5 || h > 1.2) continue;
        if (glm::dot(_flat_dir(position(), d->position), dir) < 0.2) continue;
        d->toggle_door(nullptr);
        _door = engine::NodeRef(d);
        _door_passed = false;
        _door_held = 0.0;
        // Time lost against the closed door must not count toward a sidestep or replan.
        _stuck = 0.0;
        break;
    }
}

bool HouseCat::_blocked_ahead(const glm::dvec3& dir) const {
    const glm::dvec3 up = _up();
    const int b = life->world->get_block_at(position() + dir * 0.45 + up * 0.3);
    if (b != Vox::AIR && b != Vox::WATER) return true;
    if (!life->world->tree()) return false;
    const glm::dvec3 from = position() + up * 0.3;
    for (engine::Node* n : life->world->tree()->get_nodes_in_group(PlacedProp::PROPS_GROUP)) {
        auto* p = dynamic_cast<PlacedProp*>(n);
        // Beds are props and do not show up in the block lookup, so they are tested by distance:
        // centre less than 1.1 m ahead and less than 0.9 m off the line.
        if (!p || p->item != Items::BED) continue;
        const glm::dvec3 v = p->position - from;
        const double along = glm::dot(v, dir);
        if (along > 0.0 && along < 0.6 + 0.5 && glm::length(v - dir * along) < 0.9) return true;
    }
    return false;
}

// Probes 0.8 m ahead and just below the feet, then tries left, then right. With water on all three
// sides it returns zero and the cat stands still.
glm::dvec3 HouseCat::_avoid_water(const glm::dvec3& dir) const {
    const glm::dvec3 up = _up();
    auto water = [&](const glm::dvec3& d) { return life->world->get_block_at(position() + d * 0.8 - up * 0.3) == Vox::WATER; };
    if (!water(dir)) return dir;
    const glm::dvec3 side = glm::cross(up, dir);
    if (!water(side)) return side;
    if (!water(-side)) return -side;
    return glm::dvec3(0.0);
}

void HouseCat::_move(double step, Heading h) {
    _doors(step, h.dir);
    const glm::dvec3 up = _up();
    if (glm::length(h.dir) > 1e-9) {
        _face(h.dir, step);
        h.dir = _avoid_water(h.dir);
    }
    // Replaces the horizontal velocity outright but keeps the vertical part, so a fall or hop
    // carries on while the cat steers.
    _velocity = up * glm::dot(_velocity, up) + h.dir * h.speed;
    // Touching a wall is not enough to hop: something must stand ahead too, and 0.5 s must have
    // passed since the last hop.
    if (_body->on_floor() && _body->on_wall() && glm::dot(h.dir, h.dir) > 0.01 && _hop_left <= 0.0 &&
        _blocked_ahead(h.dir)) {
        _hop_left = 0.5;
        _velocity += up * STEP_UP_IMPULSE;
    }
    _hop_left -= step;
    const glm::dvec3 before = position();
    _velocity = _body->move_and_slide(_velocity, up, step);
    const glm::dvec3 moved = position() - before;
    // Measured from the ground really covered, so a cat pushing against a wall reads near zero,
    // which _follow relies on to notice it is stuck.
    _speed_now = glm::length(moved - up * glm::dot(moved, up)) / std::max(step, 0.001);
}

const PlacedProp* HouseCat::held_door() const { return dynamic_cast<const PlacedProp*>(_door.get()); }
