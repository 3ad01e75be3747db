/*
 * Drives a child light from smooth noise, so energy and colour rise and fall together. Energy and
 * colour settings are read each frame, but the constructor uses fire_range only once.
 */
#include "props/fire_flicker.h"

#include <algorithm>

#include "engine/render/light_3d.h"
#include "props/lamp_budget.h"

namespace {

engine::NoiseParams flicker_noise(int64_t seed) {
    engine::NoiseParams p;
    p.seed = seed;
    p.frequency = 1.0;
    return p;
}

}  // namespace

FireFlicker::FireFlicker(int64_t seed) : engine::Node3D("FireFlicker"), _noise(flicker_noise(seed)) {
    _light = make_child<engine::OmniLight3D>("Light");
    _light->color = color_base;
    _light->range = float(fire_range);
    _light->attenuation = 0.9f;
    _light->shadow_enabled = false;
    _light->add_to_group(LampBudget::LIGHT_GROUP);
}

void FireFlicker::_process(double delta) {
    if (!_light->visible) return;
    _t += delta * flicker_speed;
    // Maps noise from -1..1 to 0..1; with the defaults, energy stays between 3 and 4.
    const double f = std::clamp((_noise.get2(_t, 0.0) + 1.0) * 0.5, 0.0, 1.0);
    _light->energy = float(base_energy + f * flicker_amplitude);
    _light->color = color_base + (color_hot - color_base) * float(f);
}
