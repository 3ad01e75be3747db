/*
 * Checks which steps the World runs in a frame, in what order and under which conditions, and
 * separately how precipitation is computed. A recording neighbour object and callbacks for the
 * rows of other components write to one shared log, so a whole frame can be compared with a fixed
 * list. Tests without a player or with the tutorial expect a shortened form of that list. The
 * ruins test uses a plain scene without the recorder, and the last test calls the calculation
 * without any World.
 */
#include "world/world_frame_steps.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sky/planet_table.h"
#include "structures/ruins.h"
#include "tutorial/tutorial.h"
#include "world/placeholder_neighbours.h"
#include "world/precipitation.h"
#include "world/world_fixture.h"

namespace {

// Every neighbour of the frame update at once: each call leaves its row's
// name in the log.
struct RecordingNeighbours final : FrameNeighbours {
    // Entries come from run, from the methods that write their own name and from the callbacks
    // FrameScene adds. Sharing one log is what makes their order comparable.
    std::vector<std::string> log;
    int64_t day = 0;
    bool raining = false;
    int rows = 89;
    std::vector<int> prewarmed;
    std::vector<PrecipitationState> precip;
    std::vector<CloudState> clouds;
    std::vector<std::pair<int64_t, int64_t>> nights;

    // Takes the name from the step table, while methods such as update_clouds spell theirs out;
    // both must match the names in FULL_ORDER.
    void run(FrameStep step, const FrameContext&) override { log.emplace_back(frame_step_row(step).name); }
    int64_t sky_day() const override { return day; }
    void sky_set_night(int64_t d, int64_t planet) override {
        log.emplace_back("night_look");
        nights.emplace_back(d, planet);
    }
    bool sky_raining() const override { return raining; }
    bool sky_weather_off() const override { return false; }
    double sky_cloud_amount() const override { return 0.6; }
    double sky_cloud_white() const override { return 0.8; }
    bool has_precipitation() const override { return true; }
    // Leaves the log alone, as music_rain and prewarm_row do: an entry here would be one that
    // FULL_ORDER does not list.
    void update_rain_mask(const glm::dvec3&, double) override {}
    double snow_share_at(const glm::dvec3&) override { return 0.5; }
    double storm_heavy() const override { return 0.0; }
    void set_precipitation(const PrecipitationState& s) override {
        log.emplace_back("rain_snow");
        precip.push_back(s);
    }
    void music_rain(bool, double) override {}
    bool has_cloud_layer() const override { return true; }
    void update_clouds(double, const glm::dvec3&, const CloudState& s) override {
        log.emplace_back("clouds");
        clouds.push_back(s);
    }
    int prewarm_rows() const override {
        // The interface makes this method const, yet the call has to be logged. The row count is
        // asked for from the first frame on, long before the first sound is due, so the step shows
        // up in a single-frame log.
        const_cast<RecordingNeighbours*>(this)->log.emplace_back("sound_prewarm");
        return rows;
    }
    void prewarm_row(int row) override { prewarmed.push_back(row); }
    void place_crash_site() override { log.emplace_back("starter_site"); }
    void place_starter_ruins(const glm::dvec3&, int64_t) override {}
};

struct FrameScene {
    WorldScene s;
    RecordingNeighbours n;
    FrameScene() {
        s.world->load_planet(PlanetTable::profile_of(0));
        // The World keeps this address, and the callbacks below capture this, so a FrameScene must
        // stay where it was built and not be copied or moved.
        s.world->frame_steps().set_neighbours(&n);
        // The rows that other components fill, seen from here.
        for (FrameStep st : {FrameStep::FAR_OBJECTS, FrameStep::PLAYER_CHUNK, FrameStep::REAP, FrameStep::APPLY,
                             FrameStep::DISPATCH})
            s.world->add_frame_step(st, [this, st](double) { n.log.emplace_back(frame_step_row(st).name); });
    }
    std::vector<std::string> one_frame() {
        // Cleared first, so the result holds the entries of this frame alone and nothing from
        // earlier ones.
        n.log.clear();
        ++n.day;  // a new day every frame: the night look acts every frame
        s.frame();
        return n.log;
    }
};

// Order matters twice: the full list is compared entry by entry, and the test without a player
// takes its first eight entries. A row added among those eight changes that number too. The last
// five rows come from the callbacks in FrameScene.
const std::vector<std::string> FULL_ORDER = {
    "sky_advance",   "sky_sun",        "sky_moon",      "night_look",      "cave_darkness", "lamp_budget",
    "storm_effects", "rain_snow",      "clouds",        "sound_prewarm",   "starter_site",  "night_zombies",
    "beach_stones",  "wild_potatoes",  "landing_pods",  "chicken_respawn", "egg_hatching",  "held_mobs",
    "sparrows",      "comet",          "watcher",       "leaf_decay",      "clear_reports", "water_flow",
    "plant_rebuilds", "wire_refresh",  "grass_spread",  "aliens",          "derelict_site", "spawn_town",
    "saplings",      "far_objects",    "player_chunk",  "reap",            "apply",         "dispatch",
};

// Works on its own copy, so FULL_ORDER stays whole, and the remaining rows keep their order.
std::vector<std::string> without(std::vector<std::string> v, const std::vector<std::string>& gone) {
    std::erase_if(v, [&](const std::string& x) { return std::find(gone.begin(), gone.end(), x) != gone.end(); });
    return v;
}

}  // namespace

TEST(WorldFrameSteps, runs_every_step_in_the_fixed_order_with_a_player) {
    FrameScene f;
    f.s.follow();
    EXPECT_EQ(f.one_frame(), FULL_ORDER);
}

TEST(WorldFrameSteps, without_a_player_only_the_sky_and_weather_steps_run) {
    FrameScene f;
    // Eight entries reach from sky_advance to rain_snow; clouds is the first row that needs a
    // player.
    const std::vector<std::string> want(FULL_ORDER.begin(), FULL_ORDER.begin() + 8);
    EXPECT_EQ(f.one_frame(), want);
    EXPECT_EQ(f.s.world->pipeline().player_chunk(), ChunkPipeline::NO_CHUNK);  // nothing streams
    // The rain step still hands over a state without a player, so there is an entry to read here.
    EXPECT_FALSE(f.n.precip.back().falling);
}

TEST(WorldFrameSteps, the_tutorial_suppresses_world_events_only) {
    FrameScene f;
    f.s.follow();
    f.s.world->tutorial = f.s.world->make_child<Tutorial>();
    EXPECT_EQ(f.one_frame(),
              without(FULL_ORDER, {"night_zombies", "landing_pods", "comet", "watcher", "aliens", "derelict_site"}));
}

TEST(WorldFrameSteps, night_look_changes_once_a_day_and_with_the_planet) {
    FrameScene f;
    f.s.frame();
    f.s.frame();
    // Both frames have day 0. The first one still sets the look, so day 0 is not taken as already
    // done, and the second adds nothing.
    ASSERT_EQ(f.n.nights.size(), 1u);
    f.n.day = 1;
    f.s.frame();
    // The day stays 1, so the third call can only come from the change of planet and its seed.
    f.s.world->load_planet(PlanetTable::profile_of(2));
    f.s.frame();
    ASSERT_EQ(f.n.nights.size(), 3u);
    EXPECT_EQ(f.n.nights[1], (std::pair<int64_t, int64_t>(1, PlanetTable::profile_of(0).seed)));
    EXPECT_EQ(f.n.nights[2], (std::pair<int64_t, int64_t>(1, PlanetTable::profile_of(2).seed)));
}

TEST(WorldFrameSteps, sounds_prewarm_after_8_s_then_one_row_every_0_4_s) {
    FrameScene f;
    f.n.rows = 3;
    f.s.follow();
    // 479 frames are 7.98 s and 481 are 8.02 s, so the two further frames cross the mark even if
    // rounding shifts it by one frame.
    for (int n = 0; n < 479; ++n) f.s.frame();  // just under 8 s at 60 frames a second
    EXPECT_TRUE(f.n.prewarmed.empty());
    for (int n = 0; n < 2; ++n) f.s.frame();
    EXPECT_EQ(f.n.prewarmed, (std::vector<int>{0}));
    // 24 frames make 0.4 s, so this is four intervals: two for rows 1 and 2, and two more in which
    // nothing may follow, because there are only 3 rows.
    for (int n = 0; n < 24 * 4; ++n) f.s.frame();
    EXPECT_EQ(f.n.prewarmed, (std::vector<int>{0, 1, 2}));  // every row once, then nothing
}

TEST(WorldFrameSteps, starter_ruins_follow_the_crash_site_once_at_the_city_centre) {
    WorldScene s;
    s.world->load_planet(PlanetTable::profile_of(0));
    s.follow();
    // The ruins are expected at the city centre, so the rest means nothing on a planet without a
    // city.
    ASSERT_TRUE(s.world->terrain().city_site().present);
    EXPECT_FALSE(s.world->_wreck_placed);
    s.frame();  // the placeholder site marks itself placed
    EXPECT_TRUE(s.world->_wreck_placed);
    // The crash site and the ruins are not placed in the same frame; the ruins appear one frame
    // later.
    EXPECT_EQ(s.world->find_child("StarterRuins"), nullptr);
    s.frame();
    auto* ruins = dynamic_cast<Ruins*>(s.world->find_child("StarterRuins"));
    ASSERT_NE(ruins, nullptr);
    EXPECT_EQ(ruins->centre, s.world->terrain().city_site().centre);
    s.frame();
    EXPECT_EQ(s.world->find_child("StarterRuins2"), nullptr);
}

TEST(Precipitation, falls_below_the_cloud_base_and_mixes_rain_and_snow) {
    struct Case {
        const char* what;
        double alt, snow;
        bool raining, space, falling, rain, snow_on;
    };
    const Case cases[] = {
        {"rain on the ground", 2.0, 0.0, true, false, true, true, false},
        {"at 292 m", 292.0, 0.0, true, false, true, true, false},
        {"above 292 m", 292.5, 0.0, true, false, false, false, false},
        {"mixed zone", 2.0, 0.5, true, false, true, true, true},
        {"deep snow", 2.0, 0.99, true, false, true, false, true},
        {"no rain", 2.0, 0.5, false, false, false, false, false},
        {"in space", 2.0, 0.0, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrecipitationInput in;
        in.raining = c.raining;
        in.space = c.space;
        in.has_player = true;
        // On the z axis the height over the 3000 m radius is simply alt, and the emitter's height
        // can be read from z alone.
        in.player_pos = glm::dvec3(0, 0, 3000.0 + c.alt);
        in.snow_share = c.snow;
        const PrecipitationState s = Precipitation::compute(in);
        EXPECT_EQ(s.falling, c.falling);
        EXPECT_EQ(s.rain_on, c.rain);
        EXPECT_EQ(s.snow_on, c.snow_on);
        if (s.falling) {
            // The emitter hangs 14 m above the player but no higher than 294 m. At 2 m it is at 16
            // m; at 292 m the sum of 306 is cut to 294, just 2 m overhead.
            EXPECT_DOUBLE_EQ(s.emitter_pos.z, 3000.0 + std::min(c.alt + 14.0, 294.0));
        }
    }
    PrecipitationInput storm;
    storm.raining = storm.has_player = true;
    storm.player_pos = glm::dvec3(3001.0, 0, 0);
    storm.heavy = 1.0;
    EXPECT_DOUBLE_EQ(Precipitation::compute(storm).rain_ratio, 1.0);
    // The input is reused, so raining and the position stay set. Without the storm and with half
    // snow, the rain ratio drops from 1.0 to 0.31.
    storm.heavy = 0.0;
    storm.snow_share = 0.5;
    EXPECT_DOUBLE_EQ(Precipitation::compute(storm).rain_ratio, 0.31);
}
