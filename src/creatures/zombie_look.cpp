/*
 * Keeps one look per walker: a copy of the loaded model with its clips, or a box figure posed by
 * calculation when the model cannot be loaded. Each sync first removes the looks whose walker has
 * left the list, then makes missing ones and places and animates the rest. A look's walker pointer
 * serves only for comparison, so it may outlive the walker until the next sync. The nodes hang
 * under the holder, and the looks merely point to them.
 */
#include "creatures/zombie_look.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "creatures/box_figure.h"
#include "creatures/zombie.h"
#include "engine/files/user_paths.h"
#include "engine/render/animation_player.h"
#include "props/prop_model.h"

namespace {

// These are indices into the list zombie_parts builds, so both must keep the same order; the limbs
// also name the body as parent 0.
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
        // Each limb hangs from its joint, so turning it swings the far end. A leg's joint is at
        // 0.68 and its box reaches 0.68 down, which puts the foot at 0.
        for (const auto& [name, x] : {std::tuple{"LegL", -0.14}, std::tuple{"LegR", 0.14}})
            p.push_back({name, 0, {x, 0.68, 0.0}, {{{0, -0.34, 0}, {0.2, 0.68, 0.22}, cloth}}});
        return p;
    }();
    return parts;
}

void pose_zombie(BoxFigure& f, const HostileWalker& z, double& phase, double delta) {
    const double speed = z.walk_speed();
    // The phase belongs to the caller and advances even at rest, so arms and body keep swaying
    // while the legs stand still. At speed 2 it gains 6.7 per second and the legs swing by 0.5;
    // from speed 2.4 the swing stays at 0.6.
    phase += delta * (1.5 + speed * 2.6);
    const double swing = std::min(0.6, speed * 0.25) * std::sin(phase);
    // Arms reach ahead; a strike lifts them high and brings them down.
    double arms = 1.35 + 0.08 * std::sin(phase * 0.5);
    if (z.anim_lock() > 0.0) {
        // The lock counts down, so t runs from 0 to 1 over the strike.
        const double t = 1.0 - z.anim_lock() / Zombie::ATTACK_CLIP;
        // The arms rise from 1.35 to 2.35 at t = 0.4, then fall to 0.75 at the end; at t = 0.2
        // they are at 1.85.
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

void ZombieLooks::_ensure_model() {
    if (_model_tried) return;
    // Set before loading, so a failed load is not repeated for every new walker.
    _model_tried = true;
    _scene = engine::load_glb(engine::resource_path(MODEL));
}

bool ZombieLooks::has_model() {
    _ensure_model();
    return _scene.ok;
}

std::string ZombieLooks::clip_of(const HostileWalker* z) const {
    for (const Look& l : _looks)
        if (l.zombie == z && l.anim) return l.anim->current();
    return {};
}

ZombieLooks::Look ZombieLooks::_make(engine::Node3D& holder, const HostileWalker* z) {
    _ensure_model();
    Look l;
    l.zombie = z;
    if (_scene.ok) {
        l.node = holder.make_child<engine::Node3D>("ZombieModel");
        // The model sits one level below the node: the node takes place and facing, the model only
        // the sinking.
        l.model = static_cast<engine::Node3D*>(l.node->add_child(PropModel::clone(*_scene.root)));
        l.anim = static_cast<engine::AnimationPlayer*>(
            l.node->add_child(std::make_unique<engine::AnimationPlayer>(_scene.animations, l.model)));
        l.anim->play("Idle", true);
        return l;
    }
    l.figure = holder.make_child<BoxFigure>(zombie_parts());
    l.node = l.figure;
    return l;
}

void ZombieLooks::sync(engine::Node3D& holder, const std::vector<HostileWalker*>& zombies, double delta) {
    std::erase_if(_looks, [&](const Look& l) {
        if (std::find(zombies.begin(), zombies.end(), l.zombie) != zombies.end()) return false;
        holder.remove_child(l.node);
        return true;
    });
    for (const HostileWalker* z : zombies) {
        // Robots and kind 17 get no look here.
        if (z->is_robot() || z->mob_kind() == 17) continue;
        auto it = std::find_if(_looks.begin(), _looks.end(), [z](const Look& l) { return l.zombie == z; });
        if (it == _looks.end()) {
            _looks.push_back(_make(holder, z));
            // Adding may have moved the vector's storage, so the iterator is taken afresh.
            it = _looks.end() - 1;
        }
        if (it->figure) {
            pose_zombie(*it->figure, *z, it->phase, delta);
            continue;
        }
        // The model climbs out of the ground and goes down into it with the body.
        BoxFigure::place_upright(*it->node, z->position(), z->facing());
        it->model->position = glm::vec3(0.0f, float(-z->sunk_depth()), 0.0f);
        const std::string clip = z->clip();
        const bool strike = clip == "Attack" || clip == "Attack2";
        // A strike restarts from its beginning each time the zombie strikes
        // (its lock jumps back up).
        const bool struck = z->anim_lock() > it->lock + 1e-9;
        // Stored only after the comparison, which needs the previous frame's lock.
        it->lock = z->anim_lock();
        // A clip that is already current is left running, or it would start over every frame. Two
        // equal strikes in a row share a name, so there the risen lock decides.
        if (it->anim->current() != clip || (strike && struck)) it->anim->play(clip, !strike, strike ? 0.0 : 0.15);
    }
}
