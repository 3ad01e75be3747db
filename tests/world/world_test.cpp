/*
 * Runs World inside a small scene and checks its settings, planet loading and leaving, view from
 * space, frame steps and shutdown. A callback given to the scene's constructor installs settings
 * or a platform, and the results are read from the World once it is built. After that, follow()
 * supplies a player and frame() runs one update; chunk streaming and the player's steps need both.
 * Tests that change a setting later do so through the source they installed and then tell World
 * which key to read again.
 */
#include "world/world.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/files/json_file.h"
#include "engine/no_assets.h"
#include "frontend/settings.h"
#include "engine/render/image.h"
#include "engine/render/mesh_instance_3d.h"
#include "houses/cave_life.h"
#include "sky/cloud_layer.h"
#include "sky/sky.h"
#include "world/chunk_pipeline.h"
#include "world/world_fixture.h"
#include "world/world_look.h"

namespace {

// The returned function owns the table, so callers may pass a temporary. An absent key gives
// nullopt, which is how World learns that a setting was not made and its default applies.
WorldSettings::Source settings_of(std::map<std::string, engine::KeyValue> table) {
    return [table = std::move(table)](std::string_view key) -> std::optional<engine::KeyValue> {
        auto it = table.find(std::string(key));
        if (it == table.end()) return std::nullopt;
        return it->second;
    };
}

}  // namespace

TEST(World, starts_with_its_permanent_children_in_order) {
    WorldScene s;
    std::vector<std::string> names;
    for (engine::Node* c : s.world->permanent_children()) names.push_back(c->name());
    // The World's own environment and lights, then its parts in start-up order.
    const std::vector<std::string> want = {"Environment", "Sun",  "Moon",   "ChunkBatches", "CaveLife",  "HouseLife", "Sky",
                                           "Rain",        "Snow", "Clouds", "WeatherFx", "WaterFish", "AnimalStep", "Music"};
    EXPECT_EQ(names, want);
    EXPECT_EQ(s.world->terrain().noise_count(), s.world->worker_count + 1);
}

TEST(WorldSettings, the_default_render_scale_gives_way_to_the_tier_and_a_chosen_one_stays) {
    struct Case {
        double setting;
        engine::RenderQuality quality;
        double want;
    };
    // The default value doubles as the sign for "not chosen": a setting equal to it takes the
    // LIGHT tier's scale, while 0.9 or 0.3 is used as it stands on either tier.
    const double dflt = WorldSettings::RENDER_SCALE_DEFAULT;
    const double light = engine::quality_row(engine::RenderQuality::LIGHT).render_scale;
    const Case cases[] = {
        {dflt, engine::RenderQuality::FULL, dflt},
        {dflt, engine::RenderQuality::LIGHT, light},
        {0.9, engine::RenderQuality::LIGHT, 0.9},  // the player's own pick, even above the tier's
        {0.3, engine::RenderQuality::LIGHT, 0.3},
        {0.9, engine::RenderQuality::FULL, 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setting << " at tier " << int(c.quality));
        EXPECT_DOUBLE_EQ(WorldSettings::view_scale(c.setting, c.quality), c.want);
    }
}

TEST(World, checks_render_distance_and_other_settings_with_a_warning_and_a_sound_value) {
    struct Case {
        const char* what;
        engine::KeyValue value;
        int want;
        bool warns;
    };
    // Numbers are rounded and then held within 2..16, so 9.6 becomes 10 silently, while 1000
    // becomes 16 and -5 becomes 2 with a warning. Values that are not numbers, the boolean
    // included, fall back to 8 rather than to the nearest limit.
    const Case cases[] = {
        {"plain", int64_t(6), 6, false},
        {"hand-edited 1000", int64_t(1000), 16, true},
        {"below the range", int64_t(0), 2, true},
        {"negative", int64_t(-5), 2, true},
        {"real", 9.6, 10, false},
        {"text", std::string("far"), 8, true},
        {"boolean", true, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string warnings;
        // The capture has to exist before the scene, since the settings are read while the scene
        // is being built.
        engine::ScopedLogCapture log([&](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Warning) warnings += std::string(text) + "\n";
        });
        WorldScene s([&](World& w) { w.set_settings_source(settings_of({{"render_distance", c.value}})); });
        EXPECT_EQ(s.world->render_distance, c.want);
        // Looks for the setting's name instead of an empty log, so a warning about something else
        // does not upset the result.
        EXPECT_EQ(warnings.find("render_distance") != std::string::npos, c.warns) << warnings;
    }
    // Missing settings fall back; brightness is kept within 0.6..1.6.
    for (auto [b, want] : {std::pair{2.0, 1.6}, {0.3, 0.6}, {1.2, 1.2}}) {
        // b = b makes a plain copy, because not every compiler accepts a structured binding
        // captured by reference.
        WorldScene s([&, b = b](World& w) { w.set_settings_source(settings_of({{"brightness", b}})); });
        EXPECT_FLOAT_EQ(s.world->look().env()->brightness, float(want));
    }
    WorldScene plain;
    EXPECT_EQ(plain.world->render_distance, 8);
    EXPECT_DOUBLE_EQ(plain.world->render_scale, 0.7);
    EXPECT_TRUE(plain.world->clouds_enabled);
}

TEST(World, applies_the_phone_defaults_before_the_settings) {
    // No settings source is installed, so these values come from the platform alone.
    WorldScene s([](World& w) { w.set_platform({.mobile = true}); });
    EXPECT_EQ(s.world->render_distance, 4);
    EXPECT_EQ(s.world->worker_count, 2);
    EXPECT_EQ(s.world->mesh_applies_per_frame, 1);
    EXPECT_DOUBLE_EQ(s.world->max_fps, 60.0);
    EXPECT_FALSE(s.world->look().sun_light()->shadow_enabled);
}

TEST(World, the_sun_casts_shadows_unless_the_setting_or_a_phone_says_no) {
    struct Case {
        const char* what;
        std::optional<bool> setting;
        bool mobile;
        bool want;
    };
    // The last row is the one that settles precedence: a phone has no shadows even when the
    // player's setting asks for them.
    const Case cases[] = {
        {"no setting", std::nullopt, false, true},
        {"setting on", true, false, true},
        {"setting off", false, false, false},
        {"phone", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldScene s([&](World& w) {
            // Without a setting no source is installed at all, which differs from a source that
            // answers false.
            if (c.setting) w.set_settings_source(settings_of({{"shadows", *c.setting}}));
            w.set_platform({.mobile = c.mobile});
        });
        const engine::DirectionalLight3D& sun = *s.world->look().sun_light();
        EXPECT_EQ(sun.shadow_enabled, c.want);
        // The distance and biases are the same in all four cases, whether or not the shadow is
        // switched on.
        EXPECT_FLOAT_EQ(sun.shadow_max_distance, 110.0f);
        EXPECT_FLOAT_EQ(sun.shadow_bias, 0.02f);
        EXPECT_FLOAT_EQ(sun.shadow_normal_bias, 0.08f);
    }
}

TEST(World, live_render_distance_moves_the_fog_and_rebuilds_only_with_a_player_chunk) {
    std::map<std::string, engine::KeyValue> table{{"render_distance", int64_t(8)}};
    WorldScene s([&](World& w) {
        // Holds the table by reference, so the edits below are seen the next time World asks. The
        // table is declared before the scene and therefore outlives it.
        w.set_settings_source([&table](std::string_view k) -> std::optional<engine::KeyValue> {
            auto it = table.find(std::string(k));
            return it == table.end() ? std::nullopt : std::optional<engine::KeyValue>(it->second);
        });
    });
    s.world->load_planet(PlanetTable::profile_of(0));
    WorldLook& look = s.world->look();
    // The fog start follows the render distance at 8.8 per chunk: 8 gives 70.4 here, and 4 gives
    // 35.2 below.
    EXPECT_FLOAT_EQ(look.env()->fog_begin, 70.4f);
    EXPECT_FLOAT_EQ(look.env()->fog_end, 124.16f);
    table["render_distance"] = int64_t(4);
    s.world->apply_live_setting("render_distance");  // no player chunk yet: fog only
    EXPECT_EQ(s.world->render_distance, 4);
    EXPECT_FLOAT_EQ(look.env()->fog_begin, 35.2f);
    EXPECT_TRUE(s.world->pipeline().gen_queue().empty());
    s.follow();
    s.frame();
    // Counts running tasks as well as queued ones, because the frame may already have handed part
    // of the queue to workers.
    const size_t queued = s.world->pipeline().gen_queue().size() + s.world->pipeline().running_count();
    table["render_distance"] = int64_t(2);
    s.world->apply_live_setting("render_distance");
    EXPECT_LT(s.world->pipeline().gen_queue().size(), queued);
    // 49 is a 7 by 7 square of chunks, which reaches one chunk further than the distance of 2 on
    // each side of the player.
    EXPECT_LE(s.world->pipeline().loaded_chunk_count(), 49);
    s.world->apply_live_setting("unknown_key");  // ignored
}

TEST(World, a_planet_whose_beacon_model_is_missing_has_no_beacon) {
    // Declared ahead of the scene, so it is in place before the World is built and is destroyed
    // after it.
    NoAssets bare;
    WorldScene s;
    s.world->load_planet(PlanetTable::profile_of(1));
    EXPECT_EQ(s.world->beacon(), nullptr);
}

TEST(World, planet_load_takes_the_profile_and_leave_spares_permanent_and_kept_nodes) {
    WorldScene s;
    World& w = *s.world;
    w.load_planet(PlanetTable::profile_of(2));
    EXPECT_EQ(w.planet_name(), "Петра");
    EXPECT_DOUBLE_EQ(w.profile.toxic, 0.2);
    EXPECT_DOUBLE_EQ(w.planet_g, PlanetTable::profile_of(2).gravity);
    // A row without optional keys after one that had them gets the defaults.
    w.load_planet(PlanetTable::profile_of(0));
    EXPECT_DOUBLE_EQ(w.profile.toxic, 0.0);
    EXPECT_TRUE(w.profile.rain);
    EXPECT_FALSE(w.town_on);  // offline: no town
    EXPECT_EQ(w.world_seed, 1337);
    // The spawn point is 3 units above the surface layer of the column at 2176, 2176 on face 4, or
    // above layer 64 when the surface is lower. A surface at layer 50 would still give the radius
    // of layer 64 plus 3.
    EXPECT_NEAR(glm::length(w.get_spawn_position()), Geom::layer_radius(std::max(
        w.surface_layer(Geom::direction(4, 2176, 2176)), 64)) + 3.0, 1e-6);
    // A planet with a beacon row gets its beacon, the model file's figure
    // standing beside the landing point with its light.
    w.load_planet(PlanetTable::profile_of(1));
    ASSERT_NE(w.beacon(), nullptr);
    EXPECT_NE(w.beacon()->find_child("Model"), nullptr);
    EXPECT_NE(w.beacon()->find_child("Light"), nullptr);
    auto* beacon = dynamic_cast<engine::Node3D*>(w.beacon());
    ASSERT_NE(beacon, nullptr);
    // Both positions are reduced to unit vectors, so their heights drop out; the gap between the
    // directions times the planet's radius is the sideways distance along the ground.
    EXPECT_NEAR(glm::distance(glm::normalize(glm::dvec3(beacon->position)), glm::normalize(w.get_spawn_position())) *
                    Geom::RADIUS, World::BEACON_SIDE, 0.5);

    auto* ship = w.make_child<engine::Node3D>("Ship");
    auto* pod = w.make_child<engine::Node3D>("Pod");
    const size_t permanent = w.permanent_children().size();
    // Neither Ship nor Pod is a permanent child. Ship survives only because it is named in the
    // list of nodes to keep.
    w.leave_planet({ship});
    s.frame();
    // Children are looked up by name because the pod pointer may no longer be valid after the
    // frame.
    EXPECT_NE(w.find_child("Ship"), nullptr);
    EXPECT_EQ(w.find_child("Pod"), nullptr);
    (void)pod;
    for (const char* name : {"Sky", "Clouds", "WeatherFx", "WaterFish", "AnimalStep", "Music", "CaveLife", "HouseLife"})
        EXPECT_NE(w.find_child(name), nullptr) << name;
    EXPECT_EQ(w.permanent_children().size(), permanent);
}

TEST(World, space_mode_paints_the_proxy_once_and_switches_the_fog) {
    WorldScene s;
    World& w = *s.world;
    w.load_planet(PlanetTable::profile_of(0));
    WorldLook& look = w.look();
    w.look().set_space_mode(w, true);
    ASSERT_NE(look.proxy(), nullptr);
    EXPECT_TRUE(look.proxy()->visible);
    EXPECT_FALSE(look.env()->fog_enabled);
    w.look().set_space_mode(w, false);
    EXPECT_FALSE(look.proxy()->visible);
    EXPECT_TRUE(look.env()->fog_enabled);
    w.look().set_space_mode(w, true);
    // Entering space a second time on the same planet reuses the picture painted the first time,
    // so the count stays at 1.
    EXPECT_EQ(look.proxy_paint_count(), 1);
    // A planet change in space paints the new planet.
    w.load_planet(PlanetTable::profile_of(2));
    // World is still in space mode here, so loading the planet has to repaint the proxy by itself,
    // without another set_space_mode() call.
    EXPECT_EQ(look.proxy_paint_count(), 2);
    EXPECT_TRUE(look.proxy()->visible);
}

TEST(World, proxy_of_a_planet_without_water_has_no_sea_or_shore) {
    WorldScene s;
    s.world->load_planet(PlanetTable::profile_of(2));  // stone, no seas
    const engine::Image img = WorldLook::paint_proxy(*s.world);
    ASSERT_EQ(img.width(), 512);
    // Every seventh pixel in each direction is enough of a sample and keeps the test quick.
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7) {
            const glm::vec4 p = img.get_pixel(x, y);
            // A pixel counts as sea when its blue exceeds its red by more than 0.2: red 0.1 with
            // blue 0.5 would fail, while an even grey passes.
            EXPECT_FALSE(p.b > p.r + 0.2f) << x << "," << y;  // no blue sea
        }
}

TEST(World, the_frame_update_skips_player_steps_without_a_player) {
    WorldScene s;
    int always = 0, with_player = 0;
    // SKY_ADVANCE stands for the steps that run in each frame, and SAPLINGS for those that wait
    // until there is a player.
    s.world->add_frame_step(FrameStep::SKY_ADVANCE, [&](double) { ++always; });
    s.world->add_frame_step(FrameStep::SAPLINGS, [&](double) { ++with_player; });
    s.frame();
    EXPECT_EQ(always, 1);
    EXPECT_EQ(with_player, 0);
    EXPECT_EQ(s.world->pipeline().loaded_chunk_count(), 0);  // nothing streams before a player
    s.follow();
    s.frame();
    EXPECT_EQ(with_player, 1);
}

TEST(World, leaving_the_scene_waits_for_every_task) {
    // Held by pointer so that the test can destroy the scene at a chosen moment, while workers are
    // still busy.
    auto s = std::make_unique<WorldScene>([](World& w) { w.render_distance = 2; });
    s->world->load_planet(PlanetTable::profile_of(0));
    s->follow();
    s->frame();
    // Without a task in progress the reset below would show nothing about waiting, so the test
    // stops here if none is running.
    ASSERT_GT(s->world->pipeline().running_count(), 0);
    s.reset();  // must neither hang nor touch freed memory (the sanitizer builds watch)
}

TEST(World, a_missing_or_malformed_settings_file_gives_the_defaults) {
    // One folder per process: several builds may run this test at once.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lv_world_settings_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* what;
        const char* text;  // nullptr: no file
        int want_rd;
    };
    // A value that is not a number gives the default of 8, but 1000 is a readable number and is
    // brought down to the limit of 16.
    const Case cases[] = {
        {"missing", nullptr, 8},
        {"garbage", "\x01\x02 not an ini file ]]]\n=\n", 8},
        {"render distance not a number", "[game]\nrender_distance=\"weit\"\n", 8},
        {"render distance 1000", "[game]\nrender_distance=1000\n", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path file = dir / "settings.cfg";
        // Removes what the previous case wrote, so each case sees only its own text and a null
        // text really means no file.
        std::filesystem::remove(file);
        if (c.text) engine::write_file_atomic(file, c.text);
        Settings settings(file, false);
        WorldScene s([&](World& w) {
            // The source refers to settings, which is declared before the scene and so lives
            // longer than the World that calls it.
            w.set_settings_source([&settings](std::string_view k) { return settings.get_v(k); });
        });
        EXPECT_EQ(s.world->render_distance, c.want_rd);
        // None of the files mentions these two settings, so they must keep their defaults even
        // when the rest of the text is garbage.
        EXPECT_DOUBLE_EQ(s.world->render_scale, 0.7);
        EXPECT_TRUE(s.world->clouds_enabled);
    }
    std::filesystem::remove_all(dir);
}

TEST(World, frame_steps_run_in_the_fixed_order_whatever_order_they_were_added) {
    WorldScene s;
    // Some frame steps are skipped while there is no player, so one is supplied before the frame
    // is run.
    s.follow();
    std::vector<int> order;
    // Each step records its expected rank. They are added as 3, 1, 2, 0 and must still run as 0,
    // 1, 2, 3.
    s.world->add_frame_step(FrameStep::DISPATCH, [&](double) { order.push_back(3); });
    s.world->add_frame_step(FrameStep::SKY_SUN, [&](double) { order.push_back(1); });
    s.world->add_frame_step(FrameStep::WATER_FLOW, [&](double) { order.push_back(2); });
    s.world->add_frame_step(FrameStep::SKY_ADVANCE, [&](double) { order.push_back(0); });
    s.frame();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}
