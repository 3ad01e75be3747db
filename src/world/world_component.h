#pragma once
// A part of the World owned by one subsystem: its own state, its frame steps
// (hooked into the fixed order of frame_step.h) and its share of the planet
// load and leave. The World calls every component at the same moments, so a
// planet change resets them all together and no subsystem reopens the World.
#include <string_view>

class World;

class WorldComponent {
public:
    virtual ~WorldComponent() = default;
    virtual std::string_view component_name() const = 0;

    // Start-up, after the World built its own parts; may add frame steps.
    virtual void start(World& /*world*/) {}
    // Planet load, before the new profile is taken: drop everything of the
    // old planet. Every pipeline task has already been waited for.
    virtual void clear_planet(World& /*world*/) {}
    // Planet load, after the new profile and noise sets are in place: prepare
    // what generation tasks will read (they start on the next frame at the
    // earliest).
    virtual void prepare_planet(World& /*world*/) {}
    // Planet leave: empty this subsystem's registers of the planet.
    virtual void leave_planet(World& /*world*/) {}
    // The World leaves the scene.
    virtual void stop(World& /*world*/) {}
};
