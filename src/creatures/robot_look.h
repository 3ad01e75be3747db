#pragma once
// What the guard robots and their bolts look like: a grey machine of boxes
// with a red visor (the gunner with a blaster in its right hand) that follows
// each robot's place and facing and is posed from its state: lying on its
// back and getting up while it wakes, the arm raised as it aims, the fists
// thrown in a strike, leaning back when staggered, shaking while it burns
// and toppling when it dies; the bodies still lying by their wrecks; and
// each bolt as a glowing red streak with its own light, pale once a saber
// turned it; and a thrown body as the ten boxes of its ragdoll where they
// tumble and lie. With the robot's model file the robots, bodies and
// ragdolls are its limbs, rigged and posed by code, the gunner's blaster in
// its right hand. Presentation only.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/node_3d.h"

class BoxFigure;
class RobotRig;
class SpiderRig;
class Robot;
class RobotBolt;
class RobotRagdoll;
class SpiderBot;

class RobotLooks {
public:
    static constexpr const char* MODEL = "models/CrashRobot/robot.glb";
    static constexpr const char* BLASTER_MODEL = "models/Blaster/blaster.glb";
    static constexpr const char* SPIDER_MODEL = "models/SpiderBot/spider_bot.glb";

    RobotLooks();
    ~RobotLooks();
    RobotLooks(RobotLooks&&) noexcept;
    RobotLooks& operator=(RobotLooks&&) noexcept;
    struct LyingBody {
        glm::dvec3 at{0.0};
        glm::dvec3 up{0.0, 1.0, 0.0};
        glm::dvec3 facing{1.0, 0.0, 0.0};
    };

    void sync(engine::Node3D& holder, const std::vector<Robot*>& robots, const std::vector<LyingBody>& bodies,
              const std::vector<RobotBolt>& bolts, const std::vector<const RobotRagdoll*>& ragdolls = {},
              double delta = 1.0 / 60.0);
    // The desert's spiders: a low body on six legs, crouched while dormant.
    void sync_spiders(engine::Node3D& holder, const std::vector<SpiderBot*>& spiders, double delta = 1.0 / 60.0);
    size_t robot_count() const { return _looks.size(); }
    // Dead robots are drawn as their ragdolls, not toppled figures.
    bool dead_as_ragdolls = true;
    size_t bolt_count() const { return _bolts.size(); }

    // Whether the looks are the model's (false: boxes), once known.
    bool has_model();
    // The rig of a robot's look, null for a box figure or an unknown robot.
    const RobotRig* rig_of(const Robot* r) const;
    const SpiderRig* rig_of(const SpiderBot* s) const;

private:
    struct Look {
        const Robot* robot = nullptr;
        engine::Node3D* node = nullptr;   // the figure or the model's holder
        BoxFigure* figure = nullptr;      // boxes when there is no model
        std::unique_ptr<RobotRig> rig;    // the model's limbs
        double phase = 0.0;
    };
    // A robot's figure under `holder`: the model's copy when there is one.
    Look _make(engine::Node3D& holder, const Robot* r, bool gunner);
    void _ensure_model();

    std::unique_ptr<engine::Node3D> _model, _blaster, _spider;
    bool _model_tried = false;
    std::vector<Look> _looks;
    std::vector<Look> _bodies;
    std::vector<engine::Node3D*> _bolts;
    std::vector<engine::Node3D*> _dolls;
    struct SpiderLook {
        const SpiderBot* spider = nullptr;
        engine::Node3D* node = nullptr;
        BoxFigure* figure = nullptr;
        std::unique_ptr<SpiderRig> rig;
        double phase = 0.0;
    };
    std::vector<SpiderLook> _spiders;
};
