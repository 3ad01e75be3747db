/*
 * Lets a robot's body tumble as ten jointed boxes in a Bullet world of its own, with coordinates
 * measured from the site. Ground boxes, debris and the robot from build() are added first, then
 * step() is called repeatedly, pulling the moving bodies toward the planet's centre. freeze_all()
 * copies the final pose and drops the world; after that step() and the add calls do nothing, while
 * part_position() and part_basis() answer from the copy.
 */
#include "creatures/robot_ragdoll.h"

#include <cmath>
#include <numbers>

#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>

#include "engine/core/rng.h"

namespace {

btVector3 bt(const glm::dvec3& v) { return btVector3(btScalar(v.x), btScalar(v.y), btScalar(v.z)); }
glm::dvec3 gl(const btVector3& v) { return glm::dvec3(v.x(), v.y(), v.z()); }
btMatrix3x3 bt(const glm::dmat3& m) {
    // glm is column-major; Bullet's constructor takes rows.
    return btMatrix3x3(btScalar(m[0][0]), btScalar(m[1][0]), btScalar(m[2][0]), btScalar(m[0][1]), btScalar(m[1][1]),
                       btScalar(m[2][1]), btScalar(m[0][2]), btScalar(m[1][2]), btScalar(m[2][2]));
}
// The reverse of bt() above: Bullet's m[r] is a row and glm's out[c] a column, so m[0][2] goes to
// out[2][0].
glm::dmat3 gl(const btMatrix3x3& m) {
    glm::dmat3 out;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c][r] = m[r][c];
    return out;
}
btMatrix3x3 turn(const btVector3& axis, double a) { return btMatrix3x3(btQuaternion(axis, btScalar(a))); }

constexpr double HALF_PI = std::numbers::pi / 2.0;
// Used as both group and mask, so bodies of this world collide with one another unless a joint
// links them.
constexpr int GROUP_SITE = 1 << 9;

}  // namespace

const std::array<RobotRagdoll::PartRow, 10>& RobotRagdoll::parts() {
    using J = Joint;
    // A row holds the name, the joint in the robot's frame, the offset from joint to box centre,
    // the full box size, the mass, the parent's row and the kind of joint. LowerArm_L hangs on row
    // 2, UpperArm_L. The row number is also the part index used by part_position() and by the
    // drawn doll, so reordering rows means correcting the parents.
    static const std::array<PartRow, 10> rows = {{
        {"Torso", {0, 0.95, 0}, {0, 0.33, 0.03}, {0.52, 0.66, 0.42}, 12.0, -1, J::NONE},
        {"Head", {0, 1.52, 0}, {0, 0.14, 0}, {0.28, 0.28, 0.3}, 3.0, 0, J::NECK},
        {"UpperArm_L", {0.34, 1.42, 0}, {0, -0.14, 0}, {0.13, 0.32, 0.13}, 2.0, 0, J::SHOULDER},
        {"LowerArm_L", {0.34, 1.12, 0}, {0, -0.17, 0}, {0.12, 0.36, 0.13}, 1.5, 2, J::ELBOW},
        {"UpperArm_R", {-0.34, 1.42, 0}, {0, -0.14, 0}, {0.13, 0.32, 0.13}, 2.0, 0, J::SHOULDER},
        {"LowerArm_R", {-0.34, 1.12, 0}, {0, -0.17, 0}, {0.12, 0.36, 0.13}, 1.5, 4, J::ELBOW},
        {"Thigh_L", {0.13, 0.9, 0}, {0, -0.2, 0}, {0.15, 0.4, 0.16}, 4.0, 0, J::HIP},
        {"Shin_L", {0.13, 0.5, 0}, {0, -0.24, -0.02}, {0.16, 0.5, 0.22}, 3.0, 6, J::KNEE},
        {"Thigh_R", {-0.13, 0.9, 0}, {0, -0.2, 0}, {0.15, 0.4, 0.16}, 4.0, 0, J::HIP},
        {"Shin_R", {-0.13, 0.5, 0}, {0, -0.24, -0.02}, {0.16, 0.5, 0.22}, 3.0, 8, J::KNEE},
    }};
    return rows;
}

RobotRagdoll::RobotRagdoll(const glm::dvec3& site) : _site(site) {
    _config = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps bare pointers to these four objects, so they must outlive it.
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _config.get());
    // The planet's pull is applied per body toward its centre.
    _world->setGravity(btVector3(0, 0, 0));
}

RobotRagdoll::~RobotRagdoll() { _let_go_of_world(); }

// Runs from freeze_all() and again from the destructor, which is why an empty _world returns at
// once. The order is strict: joints refer to bodies, and bodies to their motion states and shapes,
// so each goes before what it points to. _dynamic and _parts are only views into _bodies.
void RobotRagdoll::_let_go_of_world() {
    if (!_world) return;
    for (auto& j : _joints) _world->removeConstraint(j.get());
    for (auto& b : _bodies) _world->removeRigidBody(b.get());
    _joints.clear();
    _dynamic.clear();
    _parts.clear();
    _bodies.clear();
    _motions.clear();
    _shapes.clear();
    _world.reset();
    _solver.reset();
    _broadphase.reset();
    _dispatcher.reset();
    _config.reset();
}

btRigidBody* RobotRagdoll::_add(btCollisionShape* shape, double mass, const glm::dvec3& centre, const glm::dmat3& basis) {
    // btScalar is normally a float, which at a million metres from the origin resolves only about
    // 6 cm; measured from the site the numbers stay small.
    btTransform t(bt(basis), bt(centre - _site));
    _motions.push_back(std::make_unique<btDefaultMotionState>(t));
    btVector3 inertia(0, 0, 0);
    // Mass 0 is Bullet's mark for a static body: it keeps zero inertia, stays out of _dynamic and
    // so gets no pull in step().
    if (mass > 0.0) shape->calculateLocalInertia(btScalar(mass), inertia);
    btRigidBody::btRigidBodyConstructionInfo info(btScalar(mass), _motions.back().get(), shape, inertia);
    _bodies.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody* b = _bodies.back().get();
    _world->addRigidBody(b, GROUP_SITE, GROUP_SITE);
    if (mass > 0.0) _dynamic.push_back(b);
    return b;
}

void RobotRagdoll::add_ground_box(const glm::dvec3& centre, const glm::dmat3& basis, const glm::dvec3& half) {
    if (!_world) return;  // frozen: nothing tumbles any more
    _shapes.push_back(std::make_unique<btBoxShape>(bt(half)));
    _add(_shapes.back().get(), 0.0, centre, basis);
}

// Debris falls and collides like the limbs but is not entered in _parts, so neither is_still() nor
// the frozen pose takes account of it. A mass of 0 would make it static.
void RobotRagdoll::add_debris(const glm::dvec3& centre, const glm::dmat3& basis, const glm::dvec3& half, double mass,
                              const glm::dvec3& vel) {
    if (!_world) return;
    _shapes.push_back(std::make_unique<btBoxShape>(bt(half)));
    btRigidBody* b = _add(_shapes.back().get(), mass, centre, basis);
    b->setLinearVelocity(bt(vel));
    b->setDamping(0.05f, 0.8f);
}

void RobotRagdoll::build(const glm::dmat3& basis, const glm::dvec3& origin, const glm::dvec3& vel, const glm::dvec3& spin,
                         int64_t seed) {
    if (built()) return;
    engine::Rng rng(seed);
    const auto jitter = [&rng]() {
        return glm::dvec3(rng.randf_range(-1.0, 1.0), rng.randf_range(-1.0, 1.0), rng.randf_range(-1.0, 1.0));
    };
    for (const PartRow& p : parts()) {
        _shapes.push_back(std::make_unique<btBoxShape>(bt(p.size * 0.5)));
        // Joint plus offset gives the box centre in the robot's frame, which is then turned and
        // moved into the world: the Head's centre is 1.52 + 0.14 = 1.66 above the origin.
        btRigidBody* b = _add(_shapes.back().get(), p.mass, origin + basis * (p.joint + p.offset), basis);
        b->setDamping(0.05f, 0.8f);
        // Small fast parts would pass through thin ground in one step.
        b->setCcdMotionThreshold(btScalar(0.05));
        b->setCcdSweptSphereRadius(btScalar(0.04));
        // Each part departs from the common velocity by up to 0.6 m/s per axis, and from the
        // common spin by up to 2 rad/s, so the limbs do not all start alike.
        b->setLinearVelocity(bt(vel + jitter() * 0.6));
        b->setAngularVelocity(bt(spin + jitter() * 2.0));
        _parts.push_back(b);
    }
    for (size_t k = 0; k < parts().size(); ++k) {
        const PartRow& p = parts()[k];
        if (p.parent < 0) continue;
        const PartRow& q = parts()[size_t(p.parent)];
        btRigidBody& a = *_parts[size_t(p.parent)];
        btRigidBody& b = *_parts[k];
        // The joint's frame in each body (bodies share the robot's rotation).
        const btVector3 in_a = bt(p.joint - (q.joint + q.offset));
        // Both points are measured from box centres, where the bodies have their origins. For the
        // Head, in_a has y = 1.52 - (0.95 + 0.33) = 0.24 and in_b has y = -0.14, which is the same
        // neck point seen from each body.
        const btVector3 in_b = bt(-p.offset);
        if (p.kind == Joint::KNEE || p.kind == Joint::ELBOW) {
            // The hinge's z runs along the robot's side axis.
            const btMatrix3x3 f = turn(btVector3(0, 1, 0), HALF_PI);
            auto h = std::make_unique<btHingeConstraint>(a, b, btTransform(f, in_a), btTransform(f, in_b));
            if (p.kind == Joint::KNEE) h->setLimit(btScalar(KNEE_LO), btScalar(KNEE_HI));
            else h->setLimit(btScalar(ELBOW_LO), btScalar(ELBOW_HI));
            _joints.push_back(std::move(h));
        } else {
            // The twist axis (x) runs along the limb: up into the head, down the arms and legs.
            const bool neck = p.kind == Joint::NECK;
            const btMatrix3x3 f = turn(btVector3(0, 0, 1), neck ? HALF_PI : -HALF_PI);
            auto c = std::make_unique<btConeTwistConstraint>(a, b, btTransform(f, in_a), btTransform(f, in_b));
            // Limits in radians: the shoulder swings about 86 degrees, the hip 63 and the neck 32.
            // Equal spans in both directions make the cone round.
            const double swing = neck ? 0.55 : p.kind == Joint::SHOULDER ? 1.5 : 1.1;
            const double twist = neck ? 0.7 : p.kind == Joint::SHOULDER ? 0.8 : 0.35;
            c->setLimit(btScalar(swing), btScalar(swing), btScalar(twist));
            _joints.push_back(std::move(c));
        }
        // `true` stops linked bodies from colliding. Their boxes overlap at the joint, the upper
        // arm ending at 1.12 and the lower arm starting at 1.13, and contacts there would push
        // them apart.
        _world->addConstraint(_joints.back().get(), true);
    }
}

void RobotRagdoll::step(double dt) {
    if (_frozen) return;
    for (btRigidBody* b : _dynamic) {
        if (b->getInvMass() <= 0.0f) continue;
        const glm::dvec3 at = _site + gl(b->getCenterOfMassPosition());
        const double mass = 1.0 / double(b->getInvMass());
        // The planet's centre is the origin, so the pull is along -at, and scaling by mass gives
        // light and heavy parts the same acceleration G. Bullet clears forces after a step, so
        // this is repeated each time.
        b->applyCentralForce(bt(-glm::normalize(at) * G * mass));
        // Bullet would put slow bodies to sleep and then ignore the pull.
        b->activate();
    }
    // With 0 substeps Bullet advances once by exactly dt, without splitting or interpolating.
    _world->stepSimulation(btScalar(dt), 0, btScalar(dt));
}

// Looks at the robot's parts only. With none, before build() or after freezing, the answer is
// true.
bool RobotRagdoll::is_still() const {
    for (const btRigidBody* b : _parts)
        if (b->getLinearVelocity().length() >= STILL_SPEED || b->getAngularVelocity().length() >= STILL_SPIN) return false;
    return true;
}

void RobotRagdoll::freeze_all() {
    if (_frozen) return;
    // Frozen, the robot is only its pose: the site's world (a quarter of a
    // megabyte of pools) goes, or every crash a long walk passes keeps one.
    for (size_t k = 0; k < _parts.size(); ++k) _pose.push_back({part_position(k), part_basis(k)});
    // Set only after the loop: once it is true, part_position() and part_basis() read _pose, which
    // is still being filled from the live bodies up to here.
    _frozen = true;
    _let_go_of_world();
}

// Counts ground boxes and debris too, and falls to 0 after freezing.
size_t RobotRagdoll::body_count() const { return _bodies.size(); }

double RobotRagdoll::total_mass() const {
    double m = 0.0;
    for (const PartRow& p : parts()) m += p.mass;
    return m;
}

glm::dvec3 RobotRagdoll::part_position(size_t part) const {
    if (_frozen) return part < _pose.size() ? _pose[part].position : _site;
    if (part >= _parts.size()) return _site;
    const btTransform& t = _parts[part]->getWorldTransform();
    const PartRow& p = parts()[part];
    // The body's origin is its box centre; taking off the turned offset gives the joint.
    return _site + gl(t.getOrigin()) - gl(t.getBasis()) * p.offset;
}

glm::dmat3 RobotRagdoll::part_basis(size_t part) const {
    if (_frozen) return part < _pose.size() ? _pose[part].basis : glm::dmat3(1.0);
    if (part >= _parts.size()) return glm::dmat3(1.0);
    return gl(_parts[part]->getWorldTransform().getBasis());
}
