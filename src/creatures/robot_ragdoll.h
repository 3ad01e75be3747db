#pragma once
// A wrecked guard robot flung out of a crashed shuttle: ten boxes joined like
// a skeleton (hinged knees and elbows, cone-and-twist neck, shoulders and
// hips), pulled toward the planet's centre, tumbling among the site's ground
// boxes and debris until all lie still, then frozen where they lie. It runs
// in a small dynamics world of its own around the crash site, in a frame
// centred there so single-precision bodies keep their accuracy on a planet
// thousands of metres across.
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

class btBoxShape;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btTypedConstraint;
class btMotionState;

class RobotRagdoll {
public:
    static constexpr double G = 22.0;
    static constexpr double STILL_SPEED = 0.25;
    static constexpr double STILL_SPIN = 0.6;
    static constexpr double KNEE_LO = -2.3, KNEE_HI = 0.0;
    static constexpr double ELBOW_LO = 0.0, ELBOW_HI = 2.2;

    enum class Joint { NONE, NECK, SHOULDER, ELBOW, HIP, KNEE };
    struct PartRow {
        std::string_view name;
        glm::dvec3 joint;   // in the robot's frame (feet at the origin, y up, -z forward)
        glm::dvec3 offset;  // of the box from the joint
        glm::dvec3 size;
        double mass;
        int parent;  // index of an earlier part, -1 for the torso
        Joint kind;
    };
    static const std::array<PartRow, 10>& parts();

    // The site's frame: its centre on the planet.
    explicit RobotRagdoll(const glm::dvec3& site);
    ~RobotRagdoll();
    RobotRagdoll(const RobotRagdoll&) = delete;
    RobotRagdoll& operator=(const RobotRagdoll&) = delete;

    // Ground and debris the ragdoll tumbles among (world positions).
    void add_ground_box(const glm::dvec3& centre, const glm::dmat3& basis, const glm::dvec3& half);
    void add_debris(const glm::dvec3& centre, const glm::dmat3& basis, const glm::dvec3& half, double mass,
                    const glm::dvec3& vel);
    // The robot's frame placed at `origin` with rotation `basis`; every body
    // starts with `vel` and `spin` plus a little of the seed's scatter.
    void build(const glm::dmat3& basis, const glm::dvec3& origin, const glm::dvec3& vel, const glm::dvec3& spin,
               int64_t seed);
    // One step of the site's world (the planet's pull, then the solver).
    void step(double dt);
    bool is_still() const;
    void freeze_all();
    bool frozen() const { return _frozen; }
    bool built() const { return !_parts.empty() || !_pose.empty(); }
    size_t joint_count() const { return _joints.size(); }
    size_t body_count() const;

    // Where a part's joint stands and how it is turned (world frame).
    glm::dvec3 part_position(size_t part) const;
    glm::dmat3 part_basis(size_t part) const;
    glm::dvec3 torso() const { return part_position(0); }
    glm::dvec3 head() const { return part_position(1); }
    double total_mass() const;

private:
    btRigidBody* _add(btCollisionShape* shape, double mass, const glm::dvec3& centre, const glm::dmat3& basis);

    glm::dvec3 _site;
    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btMotionState>> _motions;
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
    std::vector<btRigidBody*> _dynamic;  // debris and parts: what the planet pulls
    std::vector<btRigidBody*> _parts;
    std::vector<std::unique_ptr<btTypedConstraint>> _joints;
    bool _frozen = false;
    // Where each part lies once frozen; the bodies are gone by then.
    struct PartPose {
        glm::dvec3 position;
        glm::dmat3 basis;
    };
    std::vector<PartPose> _pose;
    void _let_go_of_world();
};
