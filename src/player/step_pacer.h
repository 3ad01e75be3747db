#pragma once
// When the hero's feet sound: a ladder rung every 0.9 m of climbing, a step
// every 2.1 m walked on the floor, running above 1.25 × the walking speed;
// standing still, jumping or sitting stops a step that still sounds. The
// surface under the feet is the caller's to find when a step is due.
class StepPacer {
public:
    static constexpr double LADDER_EVERY = 0.9;
    static constexpr double STEP_EVERY = 2.1;
    static constexpr double LADDER_MIN_SPEED = 0.4;
    static constexpr double WALK_MIN_SPEED = 0.6;
    static constexpr double RUN_FACTOR = 1.25;

    struct Body {
        bool on_ladder = false;
        bool in_ship = false;
        bool on_floor = false;
        double speed = 0.0;
        double walk_speed = 4.8;
    };
    enum class Sound { NONE, STOP, LADDER, STEP };
    struct Event {
        Sound sound = Sound::NONE;
        bool running = false;
    };

    Event step(double delta_seconds, const Body& body);
    double walked() const { return _dist; }

private:
    double _dist = 0.0;
};
