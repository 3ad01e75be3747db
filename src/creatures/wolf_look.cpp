/*
 * Draws the wolves: sync keeps one figure for each wolf in the list and poses it on every call.
 * With a model the figure is a ModelFigure whose parts ease towards the angles from model_target;
 * without one it is built of boxes and pose_wolf sets the angles at once. Both ways read the
 * wolf's measured speed, state and jaw timer and change nothing in it. The gait phase lives in the
 * wolf's Look and carries over between calls.
 */
#include "creatures/wolf_look.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include <glm/geometric.hpp>

#include "creatures/box_figure.h"
#include "creatures/model_figure.h"
#include "creatures/wolf.h"

namespace {

// Part indices for pose(); the order must match the push_back order in wolf_parts().
enum BoxPart : size_t { BODY, HEAD, JAW, TAIL, LEG_FL, LEG_FR, LEG_BL, LEG_BR };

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
    // The 2.0 keeps the phase running at a standstill, so the tail still sways while the legs,
    // scaled by speed, rest.
    phase += delta * (2.0 + speed * 2.4);
    // At the walking speed of 1.5 the legs swing 0.27 radians; from about 3.9 up the cap of 0.7
    // holds.
    const double swing = std::min(0.7, speed * 0.18) * std::sin(phase);
    glm::dvec3 body(0.0), head(0.0), tail(-0.5, 0.0, 0.0), off(0.0);
    double legs_f = swing, legs_b = -swing, fold = 0.0;
    // The jaw opens with a positive angle here and a negative one in model_target.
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
    // legs_b starts as -swing and the right legs take the negated angle, so diagonal legs move
    // together. fold turns front and back legs in opposite directions for sleep.
    f.pose(LEG_FL, {legs_f + fold, 0, 0});
    f.pose(LEG_FR, {-legs_f + fold, 0, 0});
    f.pose(LEG_BL, {legs_b - fold, 0, 0});
    f.pose(LEG_BR, {-legs_b - fold, 0, 0});
}

// Where the model's parts are headed this step: the gait, then the pose of
// the state over it, then a bite's snap.
struct Target {
    std::array<glm::dvec3, WolfLooks::PART_COUNT> rot{};
    double rise = 0.0;
};

// What a state leaves unset keeps its gait value, so an angry wolf still runs with moving legs. ms
// drives the movements of a wolf at rest, when phase stands still.
Target model_target(const Wolf& w, double phase, double ms) {
    using P = WolfLooks::Part;
    Target t;
    const double mv = w.speed_now();
    // 4.5 lies between the walk, 1.5, and the angry run, 0.9 * 7.2 = 6.48. _pose_model uses the
    // same limit for its stride rate, so change both together.
    const bool running = mv > 4.5;
    t.rot[P::TAIL].y = 0.15 * std::sin(0.7 * phase);
    if (mv > 0.3 && w.state != Wolf::SLEEP && w.state != Wolf::DEAD) {
        const double amp = running ? 0.75 : 0.42;
        const double s0 = std::sin(phase), s1 = std::sin(phase + std::numbers::pi);
        t.rot[P::LEG_FL].x = t.rot[P::LEG_BR].x = s0 * amp;
        t.rot[P::LEG_FR].x = t.rot[P::LEG_BL].x = s1 * amp;
        // Each shin bends in one half of the swing only, front and back of a diagonal pair in
        // opposite halves: at s0 = -1 the front left shin is at -0.6 and the back right at 0.
        t.rot[P::SHIN_FL].x = -0.6 * std::max(0.0, -s0);
        t.rot[P::SHIN_BR].x = -0.6 * std::max(0.0, s0);
        t.rot[P::SHIN_FR].x = -0.6 * std::max(0.0, -s1);
        t.rot[P::SHIN_BL].x = -0.6 * std::max(0.0, s1);
        t.rise = std::abs(std::sin(phase)) * (running ? 0.05 : 0.02);
        if (running) {
            t.rot[P::BODY].x = 0.05 * std::sin(2.0 * phase);
            t.rot[P::HEAD].x = -0.15;
            t.rot[P::TAIL].x = 0.25;
        }
    }
    auto legs = [&t](double front, double back) {
        t.rot[P::LEG_FL].x = t.rot[P::LEG_FR].x = front;
        t.rot[P::LEG_BL].x = t.rot[P::LEG_BR].x = back;
    };
    auto back_shins = [&t](double a) { t.rot[P::SHIN_BL].x = t.rot[P::SHIN_BR].x = a; };
    switch (w.state) {
    case Wolf::SIT:
    case Wolf::HOWL:
        t.rise = -0.22;
        t.rot[P::BODY].x = 0.55;
        t.rot[P::BODY].z = 0.0;
        legs(-0.55, 0.85);
        back_shins(-1.9);
        t.rot[P::HEAD].x = w.state == Wolf::SIT ? -0.35 : 0.55;
        // The howl moves the jaw between -0.09 and -0.45, so the mouth does not quite close.
        t.rot[P::JAW].x = w.state == Wolf::SIT ? 0.0 : -0.45 * (0.6 + 0.4 * std::sin(0.2 * phase + 0.004 * ms));
        t.rot[P::TAIL].x = 0.6;
        break;
    case Wolf::SLEEP:
        t.rise = -0.36 + 0.01 * std::sin(0.0025 * ms);
        legs(1.45, 1.35);
        back_shins(-0.4);
        t.rot[P::HEAD].x = -0.25;
        t.rot[P::HEAD].y = 0.55;
        t.rot[P::JAW].x = 0.0;
        t.rot[P::TAIL] = {0.4, 1.1, 0.0};
        break;
    case Wolf::EAT:
        t.rot[P::LEG_FL].x = t.rot[P::LEG_FR].x = 0.25;
        t.rot[P::HEAD].x = -0.75;
        t.rot[P::JAW].x = -0.25 * std::abs(std::sin(0.012 * ms));
        break;
    case Wolf::STALK:
        t.rise = -0.1;
        t.rot[P::HEAD].x = -0.2;
        t.rot[P::JAW].x = 0.0;
        t.rot[P::TAIL].x = 0.5;
        break;
    case Wolf::GROWL:
    case Wolf::ANGRY:
        // Subtracted, not assigned, so the bounce of the gait survives.
        t.rise -= 0.04;
        t.rot[P::HEAD].x = -0.18;
        t.rot[P::JAW].x = -0.22;
        t.rot[P::TAIL].x = 0.2;
        break;
    case Wolf::DEAD:
        t.rise = -0.38;
        t.rot[P::BODY].z = 1.45;
        t.rot[P::HEAD].x = -0.2;
        t.rot[P::JAW].x = -0.2;
        break;
    default: break;
    }
    // Comes last so that the bite shows over whatever jaw angle the state chose.
    if (w.jaw() > 0.0) t.rot[P::JAW].x = -0.55;
    return t;
}

}  // namespace

// The order must match the Part indices, since _pose_model passes those to pose() as numbers.
const std::vector<std::string>& WolfLooks::part_names() {
    static const std::vector<std::string> names = {"Body",  "Head",  "Jaw",   "Tail",   "LegFL",  "LegFR",
                                                   "LegBL", "LegBR", "ShinFL", "ShinFR", "ShinBL", "ShinBR"};
    return names;
}

// Null for a wolf drawn from boxes as well as for one that sync has not met.
const ModelFigure* WolfLooks::figure_of(const Wolf* w) const {
    for (const Look& l : _looks)
        if (l.wolf == w) return l.shape;
    return nullptr;
}

void WolfLooks::_pose_model(Look& l, double delta) {
    const Wolf& w = *l.wolf;
    // Walking at 1.5 advances the phase by 5.1 radians a second, running at 7.2 by 15.84.
    l.phase += delta * w.speed_now() * (w.speed_now() > 4.5 ? 2.2 : 3.4);
    const Target t = model_target(w, l.phase, _clock_ms);
    // The share of the remaining gap closed in this step: at 0.05 s the body takes 0.45, the legs
    // 0.7 and the jaw 0.9. The clamp stops a long step from overshooting.
    const double k_body = std::clamp(9.0 * delta, 0.0, 1.0), k_jaw = std::clamp(18.0 * delta, 0.0, 1.0),
                 k_leg = std::clamp(14.0 * delta, 0.0, 1.0);
    for (size_t p = 0; p < PART_COUNT; ++p) {
        const double k = p == JAW ? k_jaw : p >= LEG_FL ? k_leg : k_body;
        l.now[p].rot += (t.rot[p] - l.now[p].rot) * k;
    }
    l.now[BODY].rise += (t.rise - l.now[BODY].rise) * k_body;
    const glm::dvec3 up = glm::normalize(w.position());
    l.shape->place(w.position() + up * MODEL_LIFT, w.facing());
    for (size_t p = 0; p < PART_COUNT; ++p)
        l.shape->pose(p, l.now[p].rot, glm::dvec3(1.0), p == BODY ? glm::dvec3(0.0, l.now[p].rise, 0.0) : glm::dvec3(0.0));
}

void WolfLooks::sync(engine::Node3D& holder, const std::vector<Wolf*>& wolves, double delta) {
    _clock_ms += delta * 1000.0;
    // Compares wolf pointers without following them, so a wolf in _looks may already be destroyed.
    // The node must leave holder here, before the Look that points to it is erased.
    std::erase_if(_looks, [&](const Look& l) {
        if (std::find(wolves.begin(), wolves.end(), l.wolf) != wolves.end()) return false;
        holder.remove_child(l.node);
        return true;
    });
    for (const Wolf* w : wolves) {
        auto it = std::find_if(_looks.begin(), _looks.end(), [w](const Look& l) { return l.wolf == w; });
        if (it == _looks.end()) {
            Look l{w, nullptr, nullptr, nullptr, 0.0};
            // The kind of figure is fixed when the Look is made; a model set later reaches only
            // wolves met after that.
            if (model) {
                l.shape = static_cast<ModelFigure*>(holder.add_child(std::make_unique<ModelFigure>(*model, part_names())));
                l.node = l.shape;
            } else {
                l.figure = holder.make_child<BoxFigure>(wolf_parts());
                l.node = l.figure;
            }
            _looks.push_back(l);
            // push_back may move the storage, so the iterator is taken anew.
            it = _looks.end() - 1;
        }
        if (it->shape)
            _pose_model(*it, delta);
        else
            pose_wolf(*it->figure, *w, it->phase, delta);
    }
}
