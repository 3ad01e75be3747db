#pragma once
// The stove's oven: an electric job station whose window glows and whose
// fire light shines while it bakes, with the oven's loop sound and the stove
// screen, which also tells the time of a pot or pan cooking on the stove.
// A small light on its front shows green while the grid powers it, red when not.
#include "machines/job_station.h"
#include "machines/screen_parts.h"

class FireFlicker;

namespace engine {
class MeshInstance3D;
}

class OvenStation final : public JobStation {
public:
    static constexpr float OVEN_WINDOW_Y = 0.47f;
    static constexpr float OVEN_WINDOW_Z = 0.434f;
    static constexpr glm::vec3 STATUS_LIGHT_AT{0.32f, 0.86f, 0.4275f};

    using JobStation::JobStation;
    void setup(PlacedProp& prop) override;
    void step(PlacedProp& prop, double delta_seconds) override;

    engine::MeshInstance3D* glow() const { return _glow; }
    FireFlicker* fire_light() const { return _fire; }
    engine::MeshInstance3D* status_light() const { return _status; }
    const ScreenParts& screen() const { return _screen; }
    void update_screen(PlacedProp& prop) { _update_screen(prop); }

protected:
    void _burning_changed(PlacedProp& prop, bool on) override;
    void _update_screen(PlacedProp& prop) override;

private:
    engine::MeshInstance3D* _glow = nullptr;
    FireFlicker* _fire = nullptr;
    engine::MeshInstance3D* _status = nullptr;
    ScreenParts _screen;
};
