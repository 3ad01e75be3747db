#pragma once
// The hero picker's choice and its turntable, apart from its stage and
// controls: the code it opens on, stepping through the six professions with
// the sex kept, the boy and girl toggles, the greeting's time, the turning
// while idle and under a drag, and the model's fit on the disk.
#include <optional>

#include <glm/vec3.hpp>

#include "frontend/skins.h"

// Uniform scale and lift that make a model's box 1.8 tall with its bottom on
// the turntable's origin, which is the disk's top. (Sunk a metre lower, the
// feet would stand inside the disk and below the camera's view.)
struct ModelFit {
    double scale = 1.0;
    glm::dvec3 offset{0.0};
    static std::optional<ModelFit> of_box(const glm::dvec3& min, const glm::dvec3& max);
};

class PickerState {
public:
    static constexpr double TURN_DEGREES_PER_SECOND = 25.0;
    static constexpr double DRAG_DEGREES_PER_PIXEL = 0.6;
    static constexpr double MODEL_HEIGHT = 1.8;

    // start_code when it is 0 or more, else the setting "skin"; -1 gives 0.
    static int opening_code(int start_code, int skin_setting) {
        return Skins::valid(start_code >= 0 ? start_code : skin_setting);
    }

    explicit PickerState(int code) : _code(Skins::valid(code)) {}

    int code() const { return _code; }
    // Each change turns the model back to face the camera.
    void step(int delta) {
        const int p = ((Skins::prof(_code) + delta) % Skins::PROFESSIONS + Skins::PROFESSIONS) % Skins::PROFESSIONS;
        _code = Skins::make(p, Skins::female(_code));
        turn_degrees = 0.0;
    }
    void set_female(bool on) {
        _code = Skins::make(Skins::prof(_code), on);
        turn_degrees = 0.0;
    }

    // A greeting of this length starts (0 for a looping clip or none).
    void greet(double clip_seconds) { greet_left = clip_seconds; }
    // One frame; true when the greeting just ended (play "Idle" then).
    bool frame(double dt) {
        if (greet_left > 0.0) {
            greet_left -= dt;
            if (greet_left <= 0.0) {
                greet_left = 0.0;
                return true;
            }
            return false;
        }
        if (!dragging) turn_degrees += TURN_DEGREES_PER_SECOND * dt;
        return false;
    }
    void drag(double dx_pixels) {
        if (dragging) turn_degrees += DRAG_DEGREES_PER_PIXEL * dx_pixels;
    }

    double greet_left = 0.0;
    double turn_degrees = 0.0;
    bool dragging = false;

private:
    int _code;
};
