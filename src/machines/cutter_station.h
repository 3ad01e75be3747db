#pragma once
// The cutter: an electric job station that saws silicon into wafers. Its
// blade and hub spin up while it works and run down after, sparks fly and
// the slot glows while it cuts, the ingot slides through the saw over the
// job's time, and finished wafers pile up beside it. Its saw sound is made
// on a worker thread. A model without a blade has no sparks, sound or
// screen, only a power light on its front, and its jobs never advance.
#include <vector>

#include <glm/vec3.hpp>

#include "machines/job_station.h"
#include "machines/screen_parts.h"

namespace engine {
class CpuParticles3D;
class MeshInstance3D;
class Node3D;
}  // namespace engine

class CutterStation final : public JobStation {
public:
    using JobStation::JobStation;
    void setup(PlacedProp& prop) override;
    void step(PlacedProp& prop, double delta_seconds) override;

    void cutter_anim(PlacedProp& prop, double delta_seconds);
    // The axis of the smallest extent of the blade's box.
    static glm::vec3 spin_axis(const glm::vec3& box_size);
    bool has_blade() const { return _blade != nullptr; }
    double saw_speed() const { return _speed; }
    engine::Node3D* ingot() const { return _ingot; }
    glm::vec3 ingot_home() const { return _ingot_home; }
    const std::vector<engine::Node3D*>& wafers() const { return _wafers; }
    engine::CpuParticles3D* sparks() const { return _sparks; }
    glm::vec3 axis() const { return _axis; }
    const ScreenParts& screen() const { return _screen; }
    engine::MeshInstance3D* status_light() const { return _status; }

protected:
    void _burning_changed(PlacedProp& prop, bool on) override;
    void _update_screen(PlacedProp& prop) override;

private:
    engine::Node3D* _blade = nullptr;
    engine::Node3D* _hub = nullptr;
    engine::Node3D* _ingot = nullptr;
    engine::Node3D* _glow = nullptr;
    std::vector<engine::Node3D*> _wafers;
    engine::CpuParticles3D* _sparks = nullptr;
    engine::MeshInstance3D* _status = nullptr;
    glm::vec3 _axis{0.0f, 0.0f, 1.0f};
    glm::vec3 _ingot_home{0.0f};
    double _speed = 0.0;
    double _t = 0.0;
    ScreenParts _screen;
};
