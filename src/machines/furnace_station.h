#pragma once
// The furnace: a job station that needs no power, with a flickering fire
// light in front of it that never lights station models, a glowing fire
// surface that turns dark while idle, the fire's loop sound and its screen.
#include "machines/job_station.h"
#include "machines/screen_parts.h"

class FireFlicker;

namespace engine {
class MeshInstance3D;
class Material;
class Node3D;
}  // namespace engine

class FurnaceStation final : public JobStation {
public:
    static constexpr uint32_t OWN_FIRE_LAYER = 1u << 11;

    using JobStation::JobStation;
    void setup(PlacedProp& prop) override;

    FireFlicker* fire_light() const { return _fire; }
    engine::MeshInstance3D* fire_mesh() const { return _fire_mesh; }
    const ScreenParts& screen() const { return _screen; }

    // Every visual of the model goes to layer 12 alone, and the light sees
    // every layer but that one.
    static void own_light_layer(engine::Node3D& model, FireFlicker& light);
    // Shows or hides a fire light and moves it in or out of the light budget.
    static void show_fire_light(FireFlicker* light, bool on);

protected:
    void _burning_changed(PlacedProp& prop, bool on) override;
    void _update_screen(PlacedProp& prop) override;

private:
    FireFlicker* _fire = nullptr;
    engine::MeshInstance3D* _fire_mesh = nullptr;
    int _fire_surf = -1;
    std::shared_ptr<engine::Material> _fire_off_mat;
    ScreenParts _screen;
};
