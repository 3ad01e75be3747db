/*
 * Blends between the near and far beam by one factor, which _move() brings towards the wanted end.
 */
#include "player/torch_beam.h"

#include <algorithm>
#include <cmath>

TorchLook TorchBeam::look(double k) {
    k = std::clamp(k, 0.0, 1.0);
    // At k = 0.5 the beam has 39 degrees, range 27.5 and energy 3.8.
    const auto mix = [k](double a, double b) { return a + (b - a) * k; };
    return {mix(NEAR.angle_degrees, FAR.angle_degrees), mix(NEAR.range, FAR.range), mix(NEAR.energy, FAR.energy)};
}

bool TorchBeam::_move(double delta) {
    if (std::abs(_far - _want) < 0.001) return false;
    const double step = RATE * delta;
    // The min and max stop exactly at _want.
    _far = _far < _want ? std::min(_far + step, _want) : std::max(_far - step, _want);
    return true;
}
