/*
 * Turns a list of timed steps into calls of their functions, with an eased fraction worked out for
 * each call. The builder methods queue steps through add(), which gives each one a group number;
 * steps sharing a number run together and groups run in rising order. step() advances the current
 * group by the frame's time, carries what is left into the next, and handles looping, killing and
 * the finished signal. Curve and ease are copied into a step when it is added, so set_trans() and
 * set_ease() must come before the steps they shape.
 */
#include "engine/scene/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"

namespace engine {
namespace {

constexpr double PI = 3.14159265358979323846;

// Gives the accelerating form of each curve; ease_value() derives the other three eases from it by
// mirroring and halving. Results may leave 0..1: Back at t = 0.5 gives 0.25 * (1.35079 - 1.70158),
// about -0.088.
double ease_in(double t, Trans trans) {
    switch (trans) {
        case Trans::Linear: return t;
        case Trans::Sine: return 1.0 - std::cos(t * PI / 2.0);
        case Trans::Quad: return t * t;
        case Trans::Cubic: return t * t * t;
        case Trans::Quart: return t * t * t * t;
        case Trans::Quint: return t * t * t * t * t;
        // The power alone gives about 0.001 at t = 0, so the start is pinned to exactly 0.
        case Trans::Expo: return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
        case Trans::Circ: return 1.0 - std::sqrt(std::max(0.0, 1.0 - t * t));
        case Trans::Back: {
            const double s = 1.70158;
            return t * t * ((s + 1.0) * t - s);
        }
        case Trans::Elastic:
            if (t <= 0.0 || t >= 1.0) return t;
            return -std::pow(2.0, 10.0 * (t - 1.0)) * std::sin((t - 1.075) * (2.0 * PI) / 0.3);
        // The pieces describe a bounce that settles at the end, so time is flipped going in and
        // the result coming out.
        case Trans::Bounce: {
            double u = 1.0 - t, r;
            if (u < 1.0 / 2.75) r = 7.5625 * u * u;
            else if (u < 2.0 / 2.75) { u -= 1.5 / 2.75; r = 7.5625 * u * u + 0.75; }
            else if (u < 2.5 / 2.75) { u -= 2.25 / 2.75; r = 7.5625 * u * u + 0.9375; }
            else { u -= 2.625 / 2.75; r = 7.5625 * u * u + 0.984375; }
            return 1.0 - r;
        }
    }
    return t;
}

}  // namespace

double ease_value(double t, Trans trans, Ease ease) {
    t = std::clamp(t, 0.0, 1.0);
    switch (ease) {
        case Ease::In: return ease_in(t, trans);
        case Ease::Out: return 1.0 - ease_in(1.0 - t, trans);
        // Each half runs the curve at double speed and half height. With Quad, t = 0.25 gives 0.5
        // * 0.5 * 0.5 = 0.125, and t = 0.75 mirrors it to 0.875.
        case Ease::InOut:
            return t < 0.5 ? ease_in(t * 2.0, trans) * 0.5 : 1.0 - ease_in((1.0 - t) * 2.0, trans) * 0.5;
        case Ease::OutIn:
            return t < 0.5 ? (1.0 - ease_in(1.0 - t * 2.0, trans)) * 0.5 : 0.5 + ease_in(t * 2.0 - 1.0, trans) * 0.5;
    }
    return t;
}

Tween& Tween::add(std::function<void(double)> fn, double duration, bool callback) {
    int group = _steps.empty() ? 0 : _steps.back().group + 1;
    // Joining reuses the last step's group: A, parallel(), B, C get groups 0, 0, 1. For the first
    // step there is nothing to join, and the request is still used up.
    if (!_steps.empty() && (_next_parallel || _all_parallel)) group = _steps.back().group;
    _next_parallel = false;
    _steps.push_back(Step{group, std::max(0.0, duration), _trans, _ease, std::move(fn), callback});
    return *this;
}

Tween& Tween::tween_method(std::function<void(double)> setter, double from, double to, double duration) {
    return tween_fraction([=](double t) { setter(from + (to - from) * t); }, duration);
}

Tween& Tween::tween_fraction(std::function<void(double)> fn, double duration) { return add(std::move(fn), duration, false); }

Tween& Tween::tween_callback(std::function<void()> fn) {
    return add([f = std::move(fn)](double) { f(); }, 0.0, true);
}

// An interval is a callback step that does nothing, but its duration still counts towards the
// group's length and so holds the next group back.
Tween& Tween::tween_interval(double seconds) { return add([](double) {}, seconds, true); }

Tween& Tween::set_trans(Trans trans) { _trans = trans; return *this; }
Tween& Tween::set_ease(Ease ease) { _ease = ease; return *this; }
Tween& Tween::parallel() { _next_parallel = true; return *this; }
Tween& Tween::set_parallel(bool all) { _all_parallel = all; return *this; }
// A negative count becomes 0, which step() treats as endless.
Tween& Tween::set_loops(int loops) { _loops = std::max(0, loops); return *this; }

Tween& Tween::bind_node(const Node* node) {
    _bound = node != nullptr;
    if (node) _owner = node->alive_token();
    return *this;
}

bool Tween::step(double delta) {
    if (_killed || _done) return false;
    // The owner is checked before any step function runs, so a setter that captured the node is
    // not called once its token has expired.
    if (_bound && _owner.expired()) {
        _killed = true;
        return false;
    }
    if (_steps.empty()) {
        _done = true;
        finished.emit();
        return false;
    }
    double left = delta;
    // A long frame may finish several groups; time carries over between them.
    for (int guard = 0; guard < 10000; ++guard) {
        const int last_group = _steps.back().group;
        double group_len = 0.0;
        for (const Step& s : _steps)
            if (s.group == _group) group_len = std::max(group_len, s.duration);
        _group_time += left;
        // Capping at the group's length makes its longest step end on exactly t = 1, even when the
        // frame overshoots.
        const double used = std::min(_group_time, group_len);
        for (Step& s : _steps) {
            if (s.group != _group) continue;
            if (s.callback) {
                // The fired flag keeps a callback to one call per loop while longer steps of its
                // group go on over later frames.
                if (!s.fired && used >= s.duration) {
                    s.fired = true;
                    s.fn(1.0);
                }
                continue;
            }
            const double t = s.duration <= 0.0 ? 1.0 : std::min(1.0, used / s.duration);
            s.fn(ease_value(t, s.trans, s.ease));
            if (_killed) return false;
        }
        if (_group_time < group_len) return true;
        // With a 0.5 s group at 0.4 s, a delta of 0.3 makes 0.7, and the next group starts with
        // 0.2 s.
        left = _group_time - group_len;
        _group_time = 0.0;
        ++_group;
        if (_group > last_group) {
            ++_loop;
            if (_loops != 0 && _loop >= _loops) {
                _done = true;
                finished.emit();
                return false;
            }
            _group = 0;
            for (Step& s : _steps) s.fired = false;
            // With no time left, the new loop waits for the next frame; otherwise its first
            // setters would overwrite the end values just set.
            if (left <= 0.0) return true;
        }
    }
    return true;
}

}  // namespace engine
