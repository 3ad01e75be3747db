/*
 * Checks which steps the World runs in a frame and in what order. A recording part hooks into each
 * frame step and writes the step's name to a log, and FrameScene runs one frame on a loaded planet
 * and returns that log. The tests compare it with the full list for a followed player, for no
 * player and for a running tutorial.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sky/planet_table.h"
#include "world/frame_step.h"
#include "world/world_component.h"
#include "world/world_fixture.h"

namespace {

// A part that fills every row of the frame order and leaves the row's name
// in the log, in place of the parts of every subsystem.
struct RecordingPart final : WorldComponent {
    // Must be set before the first frame. The step callbacks read it through this when they run,
    // so it may still be null while they are registered.
    std::vector<std::string>* log = nullptr;
    std::string_view component_name() const override { return "recording"; }
    void start(World& world) override {
        for (size_t s = 0; s < size_t(FrameStep::COUNT); ++s) {
            const FrameStep step = FrameStep(s);
            world.add_frame_step(step, [this, step](double) { log->emplace_back(frame_step_row(step).name); });
        }
    }
};

struct FrameScene {
    // Declared before the scene, because the scene's setup takes its address and its steps write
    // to it; it is also destroyed after the scene.
    std::vector<std::string> log;
    // Only the World's own parts besides the recorder.
    WorldScene s{[this](World& w) { w.add_component(std::make_unique<RecordingPart>()).log = &log; },
                 WorldPartsSetup{.only = std::vector<WorldPart>{}}};
    FrameScene() { s.world->load_planet(PlanetTable::profile_of(0)); }
    std::vector<std::string> one_frame() {
        // Drops what earlier frames logged, so the result covers exactly one frame.
        log.clear();
        s.frame();
        return log;
    }
};

const std::vector<std::string> FULL_ORDER = {
    "sky_advance",   "sky_sun",        "sky_moon",      "night_look",      "cave_darkness", "lamp_budget",
    "storm_effects", "rain_snow",      "clouds",        "sound_prewarm",   "starter_site",  "night_zombies",
    "beach_stones",  "wild_potatoes",  "landing_pods",  "chicken_respawn", "egg_hatching",  "held_mobs",
    "sparrows",      "comet",          "watcher",       "leaf_decay",      "clear_reports", "water_flow",
    "plant_rebuilds", "wire_refresh",  "grass_spread",  "aliens",          "derelict_site", "spawn_town",
    "saplings",      "far_objects",    "player_chunk",  "reap",            "apply",         "chunk_life",
    "dispatch",
};

// Keeps the order of what remains, so a comparison also proves that no other step is missing or
// moved. A name that is not in the list is ignored silently.
std::vector<std::string> without(std::vector<std::string> v, const std::vector<std::string>& gone) {
    std::erase_if(v, [&](const std::string& x) { return std::find(gone.begin(), gone.end(), x) != gone.end(); });
    return v;
}

}  // namespace

TEST(WorldFrameOrder, runs_every_step_in_the_fixed_order_with_a_player) {
    FrameScene f;
    f.s.follow();
    EXPECT_EQ(f.one_frame(), FULL_ORDER);
}

TEST(WorldFrameOrder, without_a_player_only_the_sky_and_weather_steps_run) {
    FrameScene f;
    // The first eight names run from sky_advance to rain_snow. A step added among them shifts this
    // boundary.
    const std::vector<std::string> want(FULL_ORDER.begin(), FULL_ORDER.begin() + 8);
    EXPECT_EQ(f.one_frame(), want);
    EXPECT_EQ(f.s.world->pipeline().player_chunk(), ChunkPipeline::NO_CHUNK);  // nothing streams
}

TEST(WorldFrameOrder, the_tutorial_suppresses_world_events_only) {
    FrameScene f;
    f.s.follow();
    f.s.world->tutorial_present = true;  // as the tutorial's part sets it with its node
    EXPECT_EQ(f.one_frame(),
              without(FULL_ORDER, {"night_zombies", "landing_pods", "comet", "watcher", "aliens", "derelict_site"}));
}
