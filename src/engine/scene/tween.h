#pragma once
// Property animations with easing, stepped by the scene tree each frame.
// Steps run one after another; parallel() makes the next step run together
// with the one before. A tween bound to a node stops when the node is freed.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/signal.h"

namespace engine {

class Node;

enum class Trans { Linear, Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };
enum class Ease { In, Out, InOut, OutIn };

// The eased fraction of t in 0..1.
double ease_value(double t, Trans trans, Ease ease);

class Tween {
public:
    // setter(value) each frame, value going from `from` to `to` over `duration` seconds.
    Tween& tween_method(std::function<void(double)> setter, double from, double to, double duration);
    // The same for any type with a + (b - a) * t (glm vectors, colours).
    template <class T>
    Tween& tween_value(std::function<void(const T&)> setter, T from, T to, double duration) {
        return tween_fraction([=](double t) { setter(from + (to - from) * t); }, duration);
    }
    // fn(eased fraction 0..1).
    Tween& tween_fraction(std::function<void(double)> fn, double duration);
    Tween& tween_callback(std::function<void()> fn);
    Tween& tween_interval(double seconds);

    Tween& set_trans(Trans trans);  // for the steps added after it
    Tween& set_ease(Ease ease);
    Tween& parallel();              // the next step joins the previous one
    Tween& set_parallel(bool all);  // every following step joins
    Tween& bind_node(const Node* node);
    Tween& set_loops(int loops);    // 0 = forever

    void kill() { _killed = true; }
    bool is_running() const { return !_killed && !_done; }

    // Advances by delta; false once finished or killed.
    bool step(double delta_seconds);

    Signal<> finished;

private:
    struct Step {
        int group;
        double duration;
        Trans trans;
        Ease ease;
        std::function<void(double)> fn;  // eased fraction
        bool callback;
        bool fired = false;
    };
    Tween& add(std::function<void(double)> fn, double duration, bool callback);

    std::vector<Step> _steps;
    Trans _trans = Trans::Linear;
    Ease _ease = Ease::InOut;
    bool _next_parallel = false;
    bool _all_parallel = false;
    int _group = 0;        // running group
    double _group_time = 0.0;
    int _loops = 1;
    int _loop = 0;
    bool _bound = false;
    AliveToken _owner;
    bool _killed = false;
    bool _done = false;
};

}  // namespace engine
