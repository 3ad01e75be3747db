/*
 * Runs one mouse as a small state machine, advanced by step once a frame. From hiding it comes out
 * when hero and cat are far enough, picks a goal, follows the path that house life gives, and on
 * arrival pauses or hides before the next goal. A scare breaks this off and sends it to the
 * nearest burrow. Position, facing and state are shared by all of this, and the figure is drawn
 * from them last. All random values come from house life, so life and house must be set before the
 * mouse can act.
 */
#include "houses/house_mouse.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "creatures/box_figure.h"
#include "houses/house_cat.h"
#include "houses/house_host.h"

namespace {

// Built once and shared by all mice. The order matters: the tail names part 0 as its parent, and
// _animate poses the body as 0 and the tail as 1.
const std::vector<BoxFigure::Part>& mouse_parts() {
    static const std::vector<BoxFigure::Part> parts = [] {
        const glm::dvec3 grey(0.53, 0.5, 0.49), dark(0.42, 0.39, 0.38), light(0.8, 0.76, 0.72),
            pink(0.93, 0.6, 0.64), black(0.03, 0.03, 0.03);
        std::vector<ModelBox> body = {
            {{0, 0.036, 0.012}, {0.066, 0.054, 0.1}, grey},        {{0, 0.01, 0.012}, {0.056, 0.01, 0.086}, light},
            {{0, 0.044, -0.058}, {0.05, 0.044, 0.046}, grey},      {{0, 0.036, -0.09}, {0.026, 0.024, 0.024}, light},
            {{0, 0.04, -0.104}, {0.01, 0.01, 0.008}, pink},
        };
        for (double s : {-1.0, 1.0}) {
            body.push_back({{s * 0.023, 0.074, -0.054}, {0.032, 0.032, 0.006}, dark});
            body.push_back({{s * 0.023, 0.073, -0.058}, {0.024, 0.024, 0.003}, pink});
            body.push_back({{s * 0.017, 0.052, -0.0815}, {0.008, 0.01, 0.004}, black});
            body.push_back({{s * 0.024, 0.006, -0.03}, {0.014, 0.012, 0.02}, pink});
            body.push_back({{s * 0.026, 0.006, 0.045}, {0.016, 0.012, 0.024}, pink});
        }
        std::vector<BoxFigure::Part> p;
        p.push_back({"Body", -1, {0, 0, 0}, body});
        p.push_back({"Tail", 0, {0, 0.03, 0.062}, {{{0, 0, 0.06}, {0.009, 0.009, 0.12}, {0.86, 0.62, 0.6}}}});
        return p;
    }();
    return parts;
}

// Removes the part of v along up, which must have length 1.
glm::dvec3 flat(const glm::dvec3& v, const glm::dvec3& up) { return v - up * glm::dot(v, up); }

}  // namespace

HouseMouse::HouseMouse() : engine::Node3D("HouseMouse") {
    _figure = make_child<BoxFigure>(mouse_parts(), SCALE);
    _figure->visible = false;
}

void HouseMouse::_set_pos(const glm::dvec3& p) {
    _pos = p;
    // Gives a facing only while there is none. The cross product with Y shrinks to nothing near
    // the poles, so X is used there.
    if (glm::length(_fwd) < 1e-6 && glm::length(p) > 1e-6) {
        const glm::dvec3 up = glm::normalize(p);
        _fwd = glm::normalize(glm::cross(up, std::abs(up.y) >= 0.95 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0)));
    }
}

void HouseMouse::start_hidden(const BurrowSpot& b, double t) {
    _burrow = b;
    _set_pos(b.mouth);
    _hide(t);
}

void HouseMouse::squeak() {
    ++_squeaks;
    if (!life || !life->host || !is_inside_tree()) return;
    // Cutting 0 to 3.999 to a whole number gives variants 0 to 3. A hidden mouse is heard more
    // quietly.
    life->host->play(HouseSound::SQUEAK, int(_rand(0.0, 3.999)), _pos, _rand(0.9, 1.15), _shown ? -2.0 : -9.0, 20.0);
}

// Sets both timers, and they run one after the other: freeze(2) holds the mouse for 2 seconds,
// then leaves a pause of 2 more in which it can flee again.
void HouseMouse::freeze(double t) {
    if (state != RUN && state != FLEE && state != PAUSE) return;
    state = PAUSE;
    _freeze = t;
    _timer = t;
}

void HouseMouse::take_damage(double, const glm::dvec3&) {
    if (is_out()) _die();
}

// Unlike a blow, this also kills a hidden mouse. The test keeps the death from being reported
// twice.
void HouseMouse::caught() {
    if (state != DEAD) _die();
}

void HouseMouse::_come_out(const glm::dvec3& at) {
    _set_pos(at);
    _shown = true;
    _next_goal();
}

void HouseMouse::_hide(double t) {
    state = HIDDEN;
    _timer = t;
    _shown = false;
}

void HouseMouse::_next_goal() {
    if (!life) return;
    const double r = _rand(0.0, 1.0);
    const BlockCell c0 = HouseLife::cell_of(_pos);
    const std::optional<ChestHole> hole = life->chest_hole(house);
    const std::vector<BurrowSpot> bs = life->burrows(house);
    // The odds are 45% chest, 40% random cell and 15% burrow. Without a chest hole or without
    // burrows, their share goes to the random cell.
    if (r < 0.45 && hole) {
        _path = life->path(house, c0, hole->cell);
        _path.push_back(hole->point);
        _goal = "chest";
    } else if (r < 0.85 || bs.empty()) {
        _path = life->path(house, c0, life->random_cell(house));
        _goal = "cell";
    } else {
        // The tiny subtraction keeps the index in range: with 3 burrows the highest draw is just
        // under 3 and gives 2.
        _burrow = bs[size_t(_rand(0.0, double(bs.size()) - 1e-9))];
        _path = life->path(house, c0, _burrow.cell);
        _path.push_back(_burrow.mouth);
        _goal = "burrow";
    }
    _index = 0;
    state = RUN;
    _fled = false;
    _speed = RUN_SPEED * _rand(0.85, 1.15);
}

// Needs life set, which step has checked. With no burrow left the mouse vanishes where it is.
void HouseMouse::_flee() {
    const std::vector<BurrowSpot> bs = life->burrows(house);
    if (bs.empty()) {
        _hide(_rand(4.0, 10.0));
        return;
    }
    size_t best = 0;
    for (size_t k = 1; k < bs.size(); ++k)
        if (glm::length(bs[k].mouth - _pos) < glm::length(bs[best].mouth - _pos)) best = k;
    _burrow = bs[best];
    _path = life->path(house, HouseLife::cell_of(_pos), _burrow.cell);
    _path.push_back(_burrow.mouth);
    _index = 0;
    _goal = "burrow";
    state = FLEE;
    _fled = true;
    _speed = FLEE_SPEED;
    squeak();
}

void HouseMouse::_move(double delta) {
    if (_index >= _path.size()) {
        _arrive();
        return;
    }
    const glm::dvec3 to = _path[_index];
    const glm::dvec3 d = to - _pos;
    const double step = _speed * delta;
    // Stops exactly on the point and drops the rest of the step. This also catches a distance of
    // zero, which could not be normalized below.
    if (glm::length(d) <= step) {
        _pos = to;
        ++_index;
        return;
    }
    _pos += glm::normalize(d) * step;
    const glm::dvec3 f = flat(d, glm::normalize(_pos));
    if (glm::length(f) > 1e-6) _fwd = glm::normalize(f);
}

void HouseMouse::_arrive() {
    if (_goal == "chest") {
        if (_rand(0.0, 1.0) < 0.6) {
            state = IN_CHEST;
            _timer = _rand(3.0, 6.0);
            _shown = false;
        } else {
            state = PAUSE;
            _timer = _rand(1.5, 3.0);
        }
    } else if (_goal == "burrow") {
        // After a flight it stays hidden longer, 4 to 10 seconds instead of 3 to 7.
        _hide(_fled ? _rand(4.0, 10.0) : _rand(3.0, 7.0));
    } else {
        state = PAUSE;
        _timer = _rand(1.0, 3.0);
    }
}

void HouseMouse::_die() {
    squeak();
    // Set before house life is told, so the mouse already counts as dead there.
    state = DEAD;
    _dying = 0.3;
    if (life) life->mouse_gone(*this);
}

void HouseMouse::step(double delta) {
    if (state == DEAD) {
        _dying -= delta;
        // Shrinks with the time left: at 0.15 of 0.3 seconds it is half size, and never below
        // 0.05.
        if (_figure) _figure->scale = glm::vec3(float(std::max(0.05, _dying / 0.3)));
        if (_dying <= 0.0) queue_free();
        return;
    }
    if (!life || !life->world) return;
    const std::optional<glm::dvec3> hero = life->hero_position();
    if (!hero) return;
    _clock += delta;
    const double dp = glm::length(*hero - _pos);
    const HouseCat* cat = life->nearest_cat(_pos);
    const double dc = cat ? glm::length(cat->position() - _pos) : 999.0;
    // The gap between the two limits stops flickering: with the hero at 3.5 a running mouse goes
    // on, but a hidden one stays in.
    const bool safe = dp > SAFE_PLAYER && dc > SAFE_CAT;
    const bool scared = dp < SCARE_PLAYER || dc < SCARE_CAT;
    switch (state) {
    case HIDDEN:
    case IN_CHEST:
        _timer -= delta;
        if (_timer <= 0.0) {
            if (!safe) _timer = _rand(2.0, 4.0);
            else if (state == HIDDEN) _come_out(_burrow.mouth);
            else {
                const std::optional<ChestHole> h = life->chest_hole(house);
                _come_out(h ? h->point : _pos);
            }
        }
        break;
    case PAUSE:
        // A frozen mouse neither counts down its pause nor notices a scare, so the cat can reach
        // it.
        if (_freeze > 0.0) {
            _freeze -= delta;
            break;
        }
        if (scared) _flee();
        else if ((_timer -= delta) <= 0.0) _next_goal();
        break;
    case RUN:
        if (scared) _flee();
        else _move(delta);
        break;
    // A fleeing mouse checks for no new scare; it runs on to its burrow.
    case FLEE: _move(delta); break;
    case DEAD: break;
    }
    if (_shown) {
        _squeak_left -= delta;
        if (_squeak_left <= 0.0) {
            _squeak_left = _rand(4.0, 9.0);
            squeak();
        }
    }
    _animate();
}

void HouseMouse::_animate() {
    if (!_figure) return;
    _figure->visible = _shown;
    if (!_shown) return;
    const glm::dvec3 up = glm::normalize(_pos);
    _figure->place(_pos, _fwd);
    const bool running = state == RUN || state == FLEE;
    const double f = state == FLEE ? 34.0 : 26.0;
    double lift = 0.0, pitch = -0.08, tail_yaw = 0.3 * std::sin(2.0 * _clock), tail_pitch = 0.0;
    if (running) {
        lift = std::abs(std::sin(f * _clock)) * 0.012 * SCALE;
        pitch = 0.05 * std::sin(f * _clock);
        tail_yaw = 0.45 * std::sin(14.0 * _clock);
        tail_pitch = 0.15;
    } else if (std::fmod(_clock, 2.0) < 1.0) {
        pitch = -0.08 + 0.04 * std::sin(9.0 * _clock);
    }
    (void)up;
    // The figure is built at SCALE, so the lift is divided by it again: the hop is at most 0.012
    // in the model's own units.
    _figure->pose(0, {pitch, 0.0, 0.0}, glm::dvec3(1.0), {0.0, lift / SCALE, 0.0});
    _figure->pose(1, {tail_pitch, tail_yaw, 0.0});
}
