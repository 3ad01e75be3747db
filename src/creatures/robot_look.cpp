/*
 * Keeps scene nodes in step with the robots, spiders, lying bodies, ragdolls and bolts handed in
 * on each call. sync() and sync_spiders() drop the nodes whose subject is gone, make the ones that
 * are lacking and then place and pose what is left. Robots and spiders are matched to their looks
 * by pointer, the other kinds by index. A look is either a rigged copy of the model, loaded once
 * by _ensure_model(), or a box figure posed by the functions at the top. The lists hold bare node
 * pointers, so a node leaves the holder together with its entry.
 */
#include "creatures/robot_look.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "creatures/box_figure.h"
#include "creatures/robot.h"
#include "creatures/robot_rig.h"
#include "creatures/spider_rig.h"
#include "creatures/robot_bolt.h"
#include "creatures/robot_ragdoll.h"
#include "creatures/spider_bot.h"
#include "engine/render/light_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/gltf_scene.h"
#include "engine/files/user_paths.h"
#include "props/prop_model.h"

namespace {

// Indices into the list built by robot_parts(), in the order of its push_back calls; pose() is
// addressed with them, so a part inserted there must be inserted here too.
enum Part : size_t { PELVIS, TORSO, HEAD, ARM_L, ARM_R, LEG_L, LEG_R };
constexpr double HALF_PI = std::numbers::pi / 2.0;
// Shared by the rest height in robot_parts() and the drop in pose_lying(); the two must agree or a
// lying figure floats or sinks.
constexpr double PELVIS_Y = 0.95;

// Each part names its parent by index (-1 for the root) and gives its joint relative to that
// parent, followed by boxes around the joint. A leg's joint is at 0.95 - 0.05 = 0.90, and its foot
// box ends 0.86 + 0.03 = 0.89 below that, which leaves the sole 0.01 above the ground.
std::vector<BoxFigure::Part> robot_parts(bool gunner) {
    const glm::dvec3 metal(0.52, 0.55, 0.58), dark(0.2, 0.21, 0.23), plate(0.66, 0.68, 0.7), visor(1.0, 0.28, 0.18);
    std::vector<BoxFigure::Part> p;
    p.push_back({"Pelvis", -1, {0.0, PELVIS_Y, 0.0}, {{{0, 0, 0}, {0.4, 0.2, 0.24}, dark}}});
    p.push_back({"Torso", 0, {0.0, 0.1, 0.0},
                 {{{0, 0.32, 0}, {0.56, 0.5, 0.32}, metal},
                  {{0, 0.36, -0.17}, {0.4, 0.3, 0.03}, plate},
                  {{0, 0.05, 0}, {0.3, 0.14, 0.22}, dark}}});
    p.push_back({"Head", 1, {0.0, 0.62, 0.0},
                 {{{0, 0.15, 0}, {0.3, 0.28, 0.3}, metal},
                  {{0, 0.17, -0.155}, {0.24, 0.07, 0.02}, visor},
                  {{0.1, 0.34, 0.05}, {0.02, 0.14, 0.02}, dark}}});
    p.push_back({"ArmL", 1, {-0.36, 0.52, 0.0},
                 {{{0, -0.06, 0}, {0.18, 0.16, 0.18}, dark}, {{0, -0.32, 0}, {0.14, 0.5, 0.14}, metal}}});
    BoxFigure::Part right{"ArmR", 1, {0.36, 0.52, 0.0},
                          {{{0, -0.06, 0}, {0.18, 0.16, 0.18}, dark}, {{0, -0.32, 0}, {0.14, 0.5, 0.14}, metal}}};
    // The gun is two more boxes of the arm itself, so it follows the arm without a pose of its
    // own.
    if (gunner) {
        right.boxes.push_back({{0, -0.6, -0.1}, {0.1, 0.12, 0.42}, dark});
        right.boxes.push_back({{0, -0.6, -0.33}, {0.05, 0.05, 0.06}, visor});
    }
    p.push_back(right);
    // The negative x comes first so that LegL is pushed before LegR, as the indices LEG_L and
    // LEG_R expect.
    for (const double x : {-0.13, 0.13})
        p.push_back({x < 0 ? "LegL" : "LegR", 0, {x, -0.05, 0.0},
                     {{{0, -0.42, 0}, {0.16, 0.84, 0.18}, metal}, {{0, -0.86, -0.05}, {0.18, 0.06, 0.28}, dark}}});
    return p;
}

double smooth(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// On its back by `lie` (0 standing, 1 flat), arms and legs as given.
void pose_lying(BoxFigure& f, double lie, double sway) {
    const double k = smooth(lie);
    // At k = 1 the pelvis is pitched by 90 degrees and lowered by 0.95 - 0.14 = 0.81, so it rests
    // 0.14 above the ground, and the other parts follow as its descendants.
    f.pose(PELVIS, {HALF_PI * k, sway, 0.0}, glm::dvec3(1.0), {0.0, -(PELVIS_Y - 0.14) * k, 0.0});
}

// Gathers lie, sway, torso and arm angles from the state first, lets stagger, aim and strike work
// on top of them, and writes the parts only at the end. `phase` belongs to the look and must
// persist between calls.
void pose_robot(BoxFigure& f, const Robot& r, double& phase, double delta, bool ragdolls) {
    // A dead robot lies as its ragdoll where one is drawn.
    f.visible = !(ragdolls && r.state == Robot::DEAD);
    const double speed = r.net_puppet ? r.puppet_speed() : r.walk_speed();
    // The phase is summed step by step, not computed from a clock, so a change of speed alters the
    // pace without a jump in the stride. The swing grows with speed up to 0.7 rad, reached at
    // about 2.33 m/s, and is zero at a standstill.
    phase += delta * (2.0 + speed * 3.0);
    const double swing = std::min(0.7, speed * 0.3) * std::sin(phase);
    f.place(r.position(), r.facing());
    double lie = 0.0, sway = 0.0, torso = 0.0;
    double arm_l = 0.0, arm_r = 0.0;
    if (r.state == Robot::WAKE) {
        // It lies, stirs, then sits up and stands over the wake.
        lie = std::min(1.0, r.rise() * 1.6);
        // lie stays at 1 while rise() is above 0.625, so this shaking belongs almost wholly to the
        // time flat on the back.
        torso = r.rise() > 0.6 ? 0.15 * std::sin(r.clock() * 9.0) : 0.0;
    } else if (r.state == Robot::DEAD) {
        // Toppling takes 0.8 s: at 0.4 s lie is 0.5, which smooth() leaves at 0.5, a tilt of 45
        // degrees.
        lie = std::min(1.0, r.dead_time() / 0.8);
        arm_l = 0.4;
        arm_r = -0.3;
    } else if (r.state == Robot::BURN) {
        sway = 0.2 * std::sin(r.burn_time() * 7.0);
        torso = 0.25 + 0.1 * std::sin(r.burn_time() * 13.0);
    }
    torso -= 0.4 * r.stagger_pose();
    // Taking the larger angle lets aim and strike raise an arm above what the state gave it but
    // not lower it. A full aim of 1 brings the arm to the horizontal.
    arm_r = std::max(arm_r, HALF_PI * r.aim());
    arm_l = std::max(arm_l, 1.4 * r.strike_pose());
    // Without a blaster both arms strike; a gunner strikes with the left and keeps the right for
    // aiming.
    if (!r.has_blaster()) arm_r = std::max(arm_r, 1.4 * r.strike_pose());
    // Must come after the maxima above, because the windup replaces both arm angles, trembling
    // between 0.5 and 0.7 rad.
    if (r.state == Robot::WINDUP) arm_l = arm_r = 0.6 + 0.1 * std::sin(r.clock() * 30.0);
    pose_lying(f, lie, sway);
    f.pose(TORSO, {torso, 0.0, 0.0});
    f.pose(HEAD, {0.0, r.state == Robot::SCAN ? 0.8 * std::sin(r.clock() * 4.0) : 0.0, 0.0});
    // As soon as lie is above 0 the stride is dropped from arms and legs, so a figure on the
    // ground does not walk in place.
    f.pose(ARM_L, {arm_l + (lie > 0.0 ? 0.0 : swing * 0.5), 0.0, -0.08});
    f.pose(ARM_R, {arm_r - (lie > 0.0 ? 0.0 : swing * 0.5), 0.0, 0.08});
    f.pose(LEG_L, {lie > 0.0 ? 0.0 : swing, 0.0, 0.0});
    f.pose(LEG_R, {lie > 0.0 ? 0.0 : -swing, 0.0, 0.0});
}

engine::Node3D* make_bolt(engine::Node3D& holder) {
    auto* bolt = holder.make_child<engine::Node3D>("RobotBolt");
    // Each bolt gets its own material because place_bolt() recolours it in place; with a shared
    // one, a single reflected bolt would turn the rest pale.
    auto mat = std::make_shared<engine::StandardMaterial>();
    mat->albedo_color = {1.0f, 0.5125f, 0.4475f, 1.0f};
    mat->state.unshaded = true;
    auto* streak = bolt->make_child<engine::MeshInstance3D>("Streak");
    streak->mesh = engine::PrimitiveMeshes::make(engine::PrimitiveMeshes::capsule(0.055f, 0.7f, 6, 1), mat);
    // The capsule stands along y: laid along the bolt's z.
    streak->basis = glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, -1, 0));
    streak->cast_shadow = false;
    auto* light = bolt->make_child<engine::OmniLight3D>("BoltLight");
    light->color = {1.0f, 0.25f, 0.15f};
    light->energy = 2.2f;
    light->range = 5.0f;
    return bolt;
}

void place_bolt(engine::Node3D& node, const RobotBolt& b) {
    const glm::dvec3 back = -b.dir();
    // x, y and back form a right-handed frame. For a flight along (0, 0, -1) with up (0, 1, 0),
    // back is (0, 0, 1), x is (1, 0, 0) and y is (0, 1, 0), the identity. Only x needs
    // normalizing, since up_ref() need not be perpendicular to the flight.
    const glm::dvec3 x = glm::normalize(glm::cross(b.up_ref(), back));
    const glm::dvec3 y = glm::cross(back, x);
    node.position = glm::vec3(b.position());
    node.basis = glm::mat3(glm::dmat3(x, y, back));
    // The colours are written both ways on each call: sync() pairs nodes with bolts by index, so
    // the node of a pale bolt may carry a red one after an earlier bolt has gone.
    const bool pale = b.reflected();
    for (engine::Node* c : node.children()) {
        if (auto* m = dynamic_cast<engine::MeshInstance3D*>(c)) {
            if (auto mat = std::dynamic_pointer_cast<engine::StandardMaterial>(m->mesh ? m->active_material(0) : nullptr))
                mat->albedo_color = pale ? glm::vec4(1.0f, 0.9f, 0.7f, 1.0f) : glm::vec4(1.0f, 0.5125f, 0.4475f, 1.0f);
        } else if (auto* l = dynamic_cast<engine::OmniLight3D*>(c)) {
            l->color = pale ? glm::vec3(1.0f, 0.8f, 0.5f) : glm::vec3(1.0f, 0.25f, 0.15f);
        }
    }
}

// Ten boxes, one per ragdoll part, the head with its visor; with the
// robot's model each part is its limb, set back by the limb's offset from
// its joint (the ragdoll's bodies sit at their boxes' centres).
engine::Node3D* make_doll(engine::Node3D& holder, const engine::Node3D* model) {
    // The parts must be added in the order of RobotRagdoll::parts(), because sync() finds a part's
    // transform by counting these children.
    auto* doll = holder.make_child<engine::Node3D>("RobotRagdoll");
    for (const RobotRagdoll::PartRow& p : RobotRagdoll::parts()) {
        auto* part = doll->make_child<engine::Node3D>(std::string(p.name));
        // Looked up limb by limb, so a name the model lacks falls back to a box while the other
        // parts still use the model.
        if (const engine::Node3D* l3 = model ? RobotRig::find(*model, p.name) : nullptr) {
            engine::Node3D* copy = static_cast<engine::Node3D*>(part->add_child(PropModel::clone(*l3)));
            copy->position = -glm::vec3(p.offset);
            copy->basis = glm::mat3(1.0f);
            continue;
        }
        const bool joint = p.name.find("Lower") == 0 || p.name.find("Shin") == 0;
        std::vector<ModelBox> boxes{{p.offset, p.size, joint ? glm::dvec3(0.2, 0.21, 0.23) : glm::dvec3(0.52, 0.55, 0.58)}};
        // The head is 0.3 deep, so its front face is at -0.15; the visor, centred 0.001 beyond it
        // and 0.01 thick, stands out by 0.006.
        if (p.name == "Head") boxes.push_back({p.offset + glm::dvec3(0, 0.02, -0.151), {0.22, 0.06, 0.01}, {0.35, 0.1, 0.08}});
        auto* mesh = part->make_child<engine::MeshInstance3D>("Mesh");
        mesh->mesh = BoxFigure::boxes_mesh(boxes);
    }
    return doll;
}

// The body is part 0 and the legs follow as L1, L2, L3, R1, R2, R3, the order pose_spider() counts
// on. Leg 1 of each side is at z = -0.3, toward the eyes. The shins end 0.28 + 0.31 = 0.59 below
// the body's centre at 0.62.
std::vector<BoxFigure::Part> spider_parts() {
    const glm::dvec3 shell(0.3, 0.31, 0.33), dark(0.16, 0.16, 0.18), eye(1.0, 0.12, 0.05);
    std::vector<BoxFigure::Part> p;
    p.push_back({"Body", -1, {0.0, 0.62, 0.0},
                 {{{0, 0, 0}, {0.7, 0.28, 0.9}, shell},
                  {{0, 0.12, 0.05}, {0.5, 0.12, 0.6}, dark},
                  {{-0.12, 0.02, -0.46}, {0.08, 0.06, 0.03}, eye},
                  {{0.12, 0.02, -0.46}, {0.08, 0.06, 0.03}, eye}}});
    for (const int side : {1, -1})
        for (int k = 0; k < 3; ++k) {
            const double z = -0.3 + 0.3 * k;
            const std::string name = std::string("Leg_") + (side > 0 ? "L" : "R") + std::to_string(k + 1);
            p.push_back({name, 0, {-side * 0.34, 0.0, z},
                         {{{-side * 0.3, 0.05, 0}, {0.6, 0.07, 0.07}, dark},
                          {{-side * 0.6, -0.28, 0}, {0.07, 0.62, 0.07}, shell}}});
        }
    return p;
}

void pose_spider(BoxFigure& f, const SpiderBot& s, double& phase, double delta) {
    const double fold = s.fold();
    // Relative to full speed and faded out by the fold, so a completely folded spider neither
    // steps nor bobs.
    const double speed = std::min(s.walk_speed() / SpiderBot::SPIDER_SPEED, 1.0) * (1.0 - fold);
    phase += delta * (3.0 + 11.0 * speed);
    // One half sine over the last 0.45 s of the lock: 0 at 0.45, full at 0.225 and 0 again at the
    // end. The clamp holds it at 0 while a longer lock is still above 0.45.
    const double bite = s.anim_lock() > 0.0 ? std::sin(std::numbers::pi * std::clamp(1.0 - s.anim_lock() / 0.45, 0.0, 1.0)) : 0.0;
    f.place(s.position(), s.facing());
    // The height runs from 0.62 standing to 0.22 folded, with two small bobs per stride. The pose
    // takes it as a shift from the rest height, so a full fold gives -0.40.
    const double h = 0.62 + (0.22 - 0.62) * fold + std::sin(2.0 * phase) * 0.03 * speed;
    f.pose(0, {-0.25 * bite, 0.0, 0.0}, glm::dvec3(1.0), {0.0, h - 0.62, 0.0});
    for (size_t k = 0; k < 6; ++k) {
        const double side = k < 3 ? 1.0 : -1.0;
        const size_t n = k % 3;
        // Two alternating tripods: L1, L3 and R2 against L2, R1 and R3.
        const double offset = ((side > 0) == (n != 1)) ? 0.0 : std::numbers::pi;
        const double swing = std::sin(phase + offset) * 0.35 * speed;
        // The cosine is positive just while the swing is increasing, so a leg is raised as it
        // moves that way and stays down for the other half of the cycle.
        const double lift = std::max(std::cos(phase + offset), 0.0) * 0.35 * speed;
        // Index 0 is the body, hence 1 + k. `side` mirrors the roll so that left and right legs
        // lift alike.
        f.pose(1 + k, {0.0, swing, side * (lift + 0.9 * fold)});
    }
}

}  // namespace

void RobotLooks::sync_spiders(engine::Node3D& holder, const std::vector<SpiderBot*>& spiders, double delta) {
    // The stored pointer is only compared here, not followed, so the spider may already have been
    // destroyed. The node must leave the holder in the same pass, as the entry is the only record
    // of it here.
    std::erase_if(_spiders, [&](const SpiderLook& l) {
        if (std::find(spiders.begin(), spiders.end(), l.spider) != spiders.end()) return false;
        holder.remove_child(l.node);
        return true;
    });
    for (const SpiderBot* s : spiders) {
        auto it = std::find_if(_spiders.begin(), _spiders.end(), [s](const SpiderLook& l) { return l.spider == s; });
        if (it == _spiders.end()) {
            _ensure_model();
            SpiderLook l;
            l.spider = s;
            if (_spider) {
                l.node = holder.make_child<engine::Node3D>("SpiderModel");
                auto* model = static_cast<engine::Node3D*>(l.node->add_child(PropModel::clone(*_spider)));
                l.rig = SpiderRig::rig(*model, int64_t(holder.child_count()) * 7919 + 29);
                // A copy that cannot be rigged is taken out again, and the null node sends the
                // code on to the box figure.
                if (!l.rig) {
                    holder.remove_child(l.node);
                    l.node = nullptr;
                }
            }
            // `figure` is set only on this path, so a look has either a figure or a rig, and the
            // posing below relies on that.
            if (!l.node) l.node = l.figure = holder.make_child<BoxFigure>(spider_parts());
            _spiders.push_back(std::move(l));
            // push_back may have moved the whole vector, so the iterator has to be taken anew.
            it = _spiders.end() - 1;
        }
        if (it->figure) {
            pose_spider(*it->figure, *s, it->phase, delta);
            continue;
        }
        BoxFigure::place_upright(*it->node, s->position(), s->facing());
        it->rig->pose(*s, delta);
    }
}

const SpiderRig* RobotLooks::rig_of(const SpiderBot* s) const {
    for (const SpiderLook& l : _spiders)
        if (l.spider == s) return l.rig.get();
    return nullptr;
}

// Defaulted here and not in the header, where RobotRig and SpiderRig are only declared: destroying
// their unique_ptrs needs the complete types.
RobotLooks::RobotLooks() = default;
RobotLooks::~RobotLooks() = default;
RobotLooks::RobotLooks(RobotLooks&&) noexcept = default;
RobotLooks& RobotLooks::operator=(RobotLooks&&) noexcept = default;

void RobotLooks::_ensure_model() {
    if (_model_tried) return;
    // Set before the loading, so a file that is absent or unusable is tried once and not again for
    // each new robot.
    _model_tried = true;
    // Read once; every robot gets a copy of its nodes over the shared meshes.
    engine::GltfScene scene = engine::load_glb(engine::resource_path(MODEL));
    // A file that loads but has no "Torso" is turned down as well; _model then stays null and
    // _make() builds boxes.
    if (scene.ok && RobotRig::find(*scene.root, "Torso")) _model = std::move(scene.root);
    engine::GltfScene gun = engine::load_glb(engine::resource_path(BLASTER_MODEL));
    if (gun.ok) _blaster = std::move(gun.root);
    engine::GltfScene spider = engine::load_glb(engine::resource_path(SPIDER_MODEL));
    if (spider.ok && RobotRig::find(*spider.root, "Body")) _spider = std::move(spider.root);
}

// Loads the files itself if need be, so the answer does not depend on sync() having run before.
bool RobotLooks::has_model() {
    _ensure_model();
    return _model != nullptr;
}

const RobotRig* RobotLooks::rig_of(const Robot* r) const {
    for (const Look& l : _looks)
        if (l.robot == r) return l.rig.get();
    return nullptr;
}

// `r` is null for the lying bodies, which have no robot behind them; it is stored for matching and
// not followed here.
RobotLooks::Look RobotLooks::_make(engine::Node3D& holder, const Robot* r, bool gunner) {
    _ensure_model();
    Look l;
    l.robot = r;
    if (_model) {
        l.node = holder.make_child<engine::Node3D>("RobotModel");
        auto* model = static_cast<engine::Node3D*>(l.node->add_child(PropModel::clone(*_model)));
        l.rig = RobotRig::rig(*model, int64_t(holder.child_count()) * 7919 + 17);
        // The gun hangs on the lower right arm so that it moves with the rig. If the blaster file
        // or that limb is absent, the robot is still drawn, just without a gun.
        if (gunner && _blaster && l.rig && l.rig->limb(RobotRig::LOWER_R)) {
            // In the right hand, turned to point ahead, its grip in the fist.
            auto* gun = static_cast<engine::Node3D*>(l.rig->limb(RobotRig::LOWER_R)->add_child(PropModel::clone(*_blaster)));
            gun->scale = glm::vec3(1.15f);
            gun->basis = glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(1, 0, 0)));
            gun->position = {0.0f, -0.405f, 0.046f};
        }
        if (l.rig) return l;
        // Otherwise the copy without a rig would stay in the scene beside the boxes.
        holder.remove_child(l.node);
        l.node = nullptr;
    }
    l.figure = holder.make_child<BoxFigure>(robot_parts(gunner));
    l.node = l.figure;
    return l;
}

void RobotLooks::sync(engine::Node3D& holder, const std::vector<Robot*>& robots, const std::vector<LyingBody>& bodies,
                      const std::vector<RobotBolt>& bolts, const std::vector<const RobotRagdoll*>& ragdolls,
                      double delta) {
    std::erase_if(_looks, [&](const Look& l) {
        if (std::find(robots.begin(), robots.end(), l.robot) != robots.end()) return false;
        holder.remove_child(l.node);
        return true;
    });
    for (const Robot* r : robots) {
        auto it = std::find_if(_looks.begin(), _looks.end(), [r](const Look& l) { return l.robot == r; });
        if (it == _looks.end()) {
            // Whether the look carries a gun is settled here once; a later change of has_blaster()
            // does not rebuild it.
            _looks.push_back(_make(holder, r, r->has_blaster()));
            it = _looks.end() - 1;
        }
        if (it->figure) {
            pose_robot(*it->figure, *r, it->phase, delta, dead_as_ragdolls);
            continue;
        }
        // A dead robot lies as its ragdoll where one is drawn.
        it->node->visible = !(dead_as_ragdolls && r->state == Robot::DEAD);
        BoxFigure::place_upright(*it->node, r->position(), r->facing());
        it->rig->pose(*r, delta);
    }
    // These looks are all made alike, with no robot and no gun, so any of them can serve any body
    // and surplus ones are simply taken off the end.
    while (_bodies.size() > bodies.size()) {
        holder.remove_child(_bodies.back().node);
        _bodies.pop_back();
    }
    while (_bodies.size() < bodies.size()) _bodies.push_back(_make(holder, nullptr, false));
    for (size_t k = 0; k < bodies.size(); ++k) {
        Look& b = _bodies[k];
        if (b.rig) {
            BoxFigure::place_upright(*b.node, bodies[k].at, bodies[k].facing);
            b.rig->pose_lying();
            continue;
        }
        BoxFigure& f = *b.figure;
        f.place(bodies[k].at, bodies[k].facing);
        // Flat on the back and turned by 0.3 rad; the poses after it bend head and limbs unevenly
        // so that the body looks fallen, not laid out.
        pose_lying(f, 1.0, 0.3);
        f.pose(HEAD, {0.0, 0.5, 0.3});
        f.pose(ARM_L, {0.3, 0.0, -1.1});
        f.pose(ARM_R, {-0.5, 0.0, 0.7});
        f.pose(LEG_L, {0.25, 0.0, -0.2});
        f.pose(LEG_R, {-0.1, 0.0, 0.15});
    }
    while (_dolls.size() > ragdolls.size()) {
        holder.remove_child(_dolls.back());
        _dolls.pop_back();
    }
    while (_dolls.size() < ragdolls.size()) _dolls.push_back(make_doll(holder, _model.get()));
    for (size_t k = 0; k < ragdolls.size(); ++k) {
        size_t n = 0;
        // n advances only for Node3D children and thus stays equal to the part's row in
        // RobotRagdoll::parts().
        for (engine::Node* c : _dolls[k]->children()) {
            auto* part = dynamic_cast<engine::Node3D*>(c);
            if (!part) continue;
            part->position = glm::vec3(ragdolls[k]->part_position(n));
            part->basis = glm::mat3(ragdolls[k]->part_basis(n));
            ++n;
        }
    }
    while (_bolts.size() > bolts.size()) {
        holder.remove_child(_bolts.back());
        _bolts.pop_back();
    }
    while (_bolts.size() < bolts.size()) _bolts.push_back(make_bolt(holder));
    // The loops above have made both lists equally long, so one index serves both.
    for (size_t k = 0; k < bolts.size(); ++k) place_bolt(*_bolts[k], bolts[k]);
}
