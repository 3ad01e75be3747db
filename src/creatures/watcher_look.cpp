/*
 * Shows the current watcher as an animated model or, when that fails to load, as a figure of boxes
 * posed by hand. sync() does it all: it drops the node when the watcher changes or is gone, builds
 * a new one when needed, places it and then animates it. _anim tells the two looks apart, being
 * null for the box figure.
 */
#include "creatures/watcher_look.h"

#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

#include "creatures/box_figure.h"
#include "creatures/watcher.h"
#include "engine/files/user_paths.h"
#include "engine/render/animation_player.h"
#include "props/prop_model.h"

namespace {

// These values index the figure's parts in pose(), so they must keep the order in which
// watcher_parts() adds them. The parent number 0 given there is BODY.
enum Part : size_t { BODY, HEAD, LEG_L, LEG_R };

const std::vector<BoxFigure::Part>& watcher_parts() {
    static const std::vector<BoxFigure::Part> parts = [] {
        const glm::dvec3 skin(0.55, 0.56, 0.58), rags(0.12, 0.11, 0.13), eye(0.92, 0.94, 0.85);
        std::vector<BoxFigure::Part> p;
        p.push_back({"Body", -1, {0, 0, 0},
                     {{{0, 1.15, 0}, {0.42, 0.7, 0.24}, rags},
                      {{-0.27, 1.05, 0}, {0.1, 0.8, 0.12}, skin},
                      {{0.27, 1.05, 0}, {0.1, 0.8, 0.12}, skin}}});
        // The head turns about the neck at 1.52 m. Its eyes are centred at z -0.151, just past the
        // face at -0.15, so they stand out instead of sinking into it.
        p.push_back({"Head", 0, {0, 1.52, 0},
                     {{{0, 0.16, 0}, {0.3, 0.34, 0.3}, skin},
                      {{-0.07, 0.2, -0.151}, {0.06, 0.04, 0.01}, eye},
                      {{0.07, 0.2, -0.151}, {0.06, 0.04, 0.01}, eye}}});
        // Each leg's pivot is the hip at 0.8 m and its box hangs 0.4 m below, reaching from hip to
        // ground, so a rotation swings it like a pendulum.
        for (const auto& [name, x] : {std::tuple{"LegL", -0.11}, std::tuple{"LegR", 0.11}})
            p.push_back({name, 0, {x, 0.8, 0}, {{{0, -0.4, 0}, {0.14, 0.8, 0.16}, rags}}});
        return p;
    }();
    return parts;
}

}  // namespace

std::string WatcherLook::clip() const { return _anim ? _anim->current() : std::string(); }

void WatcherLook::_make(engine::Node3D& holder) {
    if (!_model_tried) {
        // Set before loading, so a failed read is not repeated for later watchers; they get the
        // box figure.
        _model_tried = true;
        _scene = engine::load_glb(engine::resource_path(MODEL));
    }
    if (_scene.ok) {
        _node = holder.make_child<engine::Node3D>("WatcherModel");
        // A copy goes into the tree, which leaves the loaded scene whole for the next watcher.
        auto* model = static_cast<engine::Node3D*>(_node->add_child(PropModel::clone(*_scene.root)));
        _anim = static_cast<engine::AnimationPlayer*>(
            _node->add_child(std::make_unique<engine::AnimationPlayer>(_scene.animations, model)));
        return;
    }
    _node = _figure = holder.make_child<BoxFigure>(watcher_parts());
}

void WatcherLook::sync(engine::Node3D& holder, const Watcher* w, double delta) {
    if (w && w->gone()) w = nullptr;
    if (w != _of && _node) {
        holder.remove_child(_node);
        // All three pointers lead to the removed node or into it, so they are cleared together.
        _node = nullptr;
        _figure = nullptr;
        _anim = nullptr;
    }
    _of = w;
    if (!w) return;
    if (!_node) _make(holder);
    BoxFigure::place_upright(*_node, w->position(), w->facing());
    if (_anim) {
        // Each clip loops; asking for the one playing changes nothing.
        if (_anim->current() != w->clip()) _anim->play(w->clip(), true, 0.2);
        return;
    }
    // Clips are C strings, so they are compared by text, not by address.
    const bool walking = std::strcmp(w->clip(), "Walk") == 0;
    // In radians: a walking cycle takes about 0.7 s, the slow sway of a peek about 5.2 s.
    _phase += delta * (walking ? 9.0 : 1.2);
    const bool peek = std::strcmp(w->clip(), "Peek") == 0;
    // Peeking it leans its head out to one side.
    _figure->pose(HEAD, {0.0, 0.0, peek ? 0.35 + 0.05 * std::sin(_phase) : 0.0});
    // The legs swing in opposition, up to 0.7 rad (40°) each way, and hang straight when it is not
    // walking.
    const double swing = walking ? 0.7 * std::sin(_phase) : 0.0;
    _figure->pose(LEG_L, {swing, 0.0, 0.0});
    _figure->pose(LEG_R, {-swing, 0.0, 0.0});
    // The head is the body's child, so this lean adds to its own 0.30 to 0.40 rad.
    _figure->pose(BODY, {0.0, 0.0, peek ? 0.12 : 0.0});
}
