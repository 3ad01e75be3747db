/*
 * Adds up distance from speed and time, and answers with a sound event once a full stride or rung
 * is covered; ladder and floor share _dist.
 */
#include "player/step_pacer.h"

StepPacer::Event StepPacer::step(double delta, const Body& b) {
    if (b.on_ladder && !b.in_ship && !b.on_floor) {
        if (b.speed < LADDER_MIN_SPEED) {
            _dist = 0.0;
            return {};
        }
        _dist += b.speed * delta;
        if (_dist < LADDER_EVERY) return {};
        _dist = 0.0;
        return {Sound::LADDER, false};
    }
    if (b.in_ship || !b.on_floor || b.speed < WALK_MIN_SPEED) {
        _dist = 0.0;
        return {Sound::STOP, false};
    }
    _dist += b.speed * delta;
    if (_dist < STEP_EVERY) return {};
    // The overshoot is dropped, so one long frame gives a single step.
    _dist = 0.0;
    return {Sound::STEP, b.speed > b.walk_speed * RUN_FACTOR};
}
