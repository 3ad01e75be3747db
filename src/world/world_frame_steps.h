#pragma once
// The World's frame update as one table: which rows of the fixed frame order
// this component fills, and the World's own steps among them (night look,
// rain and snow, clouds, sound prewarm, starter site, far-object hiding).
// The chunk pipeline fills its own four rows at the end.
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "world/frame_neighbours.h"
#include "world/frame_step.h"
#include "world/world_component.h"

class PlaceholderNeighbours;
class World;

class WorldFrameSteps final : public WorldComponent {
public:
    static constexpr double PREWARM_FIRST = 8.0;
    static constexpr double PREWARM_EVERY = 0.4;

    // The rows that belong to other subsystems, in frame order.
    static constexpr FrameStep NEIGHBOUR_STEPS[] = {
        FrameStep::SKY_ADVANCE,   FrameStep::SKY_SUN,         FrameStep::SKY_MOON,       FrameStep::CAVE_DARKNESS,
        FrameStep::LAMP_BUDGET,   FrameStep::STORM_EFFECTS,   FrameStep::NIGHT_ZOMBIES,  FrameStep::BEACH_STONES,
        FrameStep::WILD_POTATOES, FrameStep::LANDING_PODS,    FrameStep::CHICKEN_RESPAWN, FrameStep::EGG_HATCHING,
        FrameStep::HELD_MOBS,     FrameStep::SPARROWS,        FrameStep::COMET,          FrameStep::WATCHER,
        FrameStep::LEAF_DECAY,    FrameStep::CLEAR_REPORTS,   FrameStep::WATER_FLOW,     FrameStep::PLANT_REBUILDS,
        FrameStep::WIRE_REFRESH,  FrameStep::GRASS_SPREAD,    FrameStep::ALIENS,         FrameStep::DERELICT_SITE,
        FrameStep::SPAWN_TOWN,    FrameStep::SAPLINGS,
    };
    // The World's own rows.
    static constexpr FrameStep OWN_STEPS[] = {
        FrameStep::NIGHT_LOOK,    FrameStep::RAIN_SNOW,    FrameStep::CLOUDS,
        FrameStep::SOUND_PREWARM, FrameStep::STARTER_SITE, FrameStep::FAR_OBJECTS,
    };

    explicit WorldFrameSteps(World& world);
    ~WorldFrameSteps() override;

    std::string_view component_name() const override { return "frame_steps"; }
    void start(World& world) override;

    // Tests hand in recording neighbours; null goes back to the placeholders.
    void set_neighbours(FrameNeighbours* n);
    FrameNeighbours& neighbours() { return *_n; }
    PlaceholderNeighbours& placeholders() { return *_own; }

    // The context of this frame: the player's up (more than 1 m from the
    // centre), else +y.
    FrameContext context(double delta) const;

    void _update_night_look();
    void _update_rain(double delta, const glm::dvec3& up);
    void _update_clouds(double delta);
    void _prewarm_sounds(double delta);
    void _update_starter_site();
    void _place_starter_ruins();

    int prewarm_index() const { return _prewarm_i; }

private:
    void _own_step(FrameStep step, double delta);

    World& _world;
    std::unique_ptr<PlaceholderNeighbours> _own;
    FrameNeighbours* _n = nullptr;
    int64_t _night_planet = -1;
    int64_t _night_idx = -999999;
    int _prewarm_i = 0;
    double _prewarm_t = PREWARM_FIRST;
};
