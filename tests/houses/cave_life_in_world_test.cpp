// Cave life in the hero's own scene: a tunnel the hero digs deep under the
// spawn ages a game day by the sky clock, is dressed by the recheck, tears
// its webs on the hero's head and sickens the hero standing in a puddle; the
// journal goes to the age file under this world's key and comes back.
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio/sfx.h"
#include "engine/audio/null_audio.h"
#include "engine/core/log.h"
#include "houses/cave_life.h"
#include "houses/fake_cave_world.h"
#include "houses/houses_part.h"
#include "player/hero_life.h"
#include "player/hero_scene.h"
#include "sky/planet_table.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "world/world_blocks.h"

namespace {

std::filesystem::path temp_age_file() {
    static int n = 0;
    return std::filesystem::temp_directory_path() /
           ("lv_cave_world_" + std::to_string(::getpid()) + "_" + std::to_string(++n) + ".json");
}

std::unique_ptr<HeroScene> cave_scene(const std::filesystem::path& file, const std::string& key) {
    return std::make_unique<HeroScene>(1, true, [file, key](HeroScene& h) {
        HousesPart* houses = h.world->part<HousesPart>();
        houses->cave.file = file;
        houses->set_cave_world(std::make_unique<FakeCaveWorld>(houses->set_cave_world(nullptr), key));
    });
}

CaveLife* cave_of(HeroScene& s) { return s.world->part<HousesPart>()->cave_life(); }

// The hero's body centre standing on the floor of a cell.
glm::dvec3 standing_in(const GridCell& c) {
    return Geom::direction(c.face, c.i + 0.5, c.j + 0.5) * (Geom::layer_radius(c.y) + 0.95);
}

struct Tunnel {
    BlockCell at;  // the corridor's first floor-level cell
    int y = 0;
    int cells = 0;
};

// A corridor two cells high through solid stone, eight layers under the
// surface, with two-high pockets on both sides every other column: dug by
// the hero's own block path, as a pick would.
Tunnel dig_tunnel(HeroScene& s) {
    Tunnel t;
    const BlockCell sp = s.spawn_cell();
    const int surface = s.world->surface_layer(Geom::direction(sp.face, sp.i + 0.5, sp.j + 0.5));
    t.y = surface - 8;
    t.at = {sp.face, sp.i - 6, sp.j, t.y};
    for (int di = -8; di <= 8; ++di)
        for (int dj = -3; dj <= 3; ++dj)
            for (int y = t.y - 2; y <= t.y + 3; ++y) s.world->set_block_ijy(sp.face, sp.i + di, sp.j + dj, y, Vox::STONE);
    for (int di = -6; di <= 6; ++di)
        for (int dj : {0, -1, 1}) {
            if (dj != 0 && di % 2 != 0) continue;
            for (int y : {t.y, t.y + 1}) {
                EXPECT_TRUE(s.world->blocks().player_set_block(sp.face, sp.i + di, sp.j + dj, y, Vox::AIR));
                ++t.cells;
            }
        }
    return t;
}

}  // namespace

TEST(CaveLifeInWorld, a_dug_tunnel_ages_grows_webs_and_puddles_that_touch_the_hero_and_its_ages_persist) {
    const std::filesystem::path file = temp_age_file();
    GridCell torn_web{}, some_dug{};
    {
        auto s = cave_scene(file, "slot:world_1");
        ASSERT_TRUE(s->run_until_idle());
        CaveLife* cave = cave_of(*s);
        ASSERT_NE(cave, nullptr);
        const Tunnel t = dig_tunnel(*s);
        EXPECT_EQ(cave->dug_count(), size_t(t.cells));
        some_dug = {t.at.face, t.at.i, t.at.j, t.y};
        // A dig just under the surface is no tunnel.
        const BlockCell sp = s->spawn_cell();
        const int surface = s->world->surface_layer(Geom::direction(sp.face, sp.i + 0.5, sp.j + 0.5));
        ASSERT_TRUE(s->world->blocks().player_set_block(sp.face, sp.i + 3, sp.j + 3, surface - 1, Vox::AIR));
        EXPECT_EQ(cave->dug_count(), size_t(t.cells));

        // The hero stands in the young tunnel: nothing grows yet.
        s->stand(t.at, t.y - 1);
        s->frames(30 * 60);
        EXPECT_TRUE(cave->webs().empty());
        // A game day and a half later the 45 s recheck dresses it.
        s->world->part<SkyPart>()->sky()->day += 1;
        s->world->part<SkyPart>()->sky()->time_of_day += 0.5;
        s->frames(46 * 60);
        ASSERT_FALSE(cave->webs().empty());
        ASSERT_FALSE(cave->puddles().empty());
        const ChunkKey k = cave->webs().begin()->second;
        engine::Node3D* node = cave->dressing_node(k);
        ASSERT_NE(node, nullptr);
        int meshes = 0;
        for (engine::Node* n : node->children()) meshes += n->name().rfind("Surface", 0) == 0;
        EXPECT_GE(meshes, 1);
        EXPECT_LE(meshes, 4);

        // Walking into a web tears it: 0.6 s slower, gone, remembered.
        torn_web = cave->webs().begin()->first;
        const GridCell feet{torn_web.face, torn_web.i, torn_web.j, torn_web.y - 1};
        s->player->set_position_d(standing_in(feet));
        s->player->velocity = glm::dvec3(0.0);
        // The hero is checked five times a second.
        for (int f = 0; f < 13 && cave->webs().count(torn_web); ++f) s->frame();
        EXPECT_EQ(cave->webs().count(torn_web), 0u);
        EXPECT_TRUE(cave->journal().torn_day(s->world->planet_name(), torn_web));
        const double slow = s->player->life().survival.damage.slow_left();
        EXPECT_GT(slow, CaveLife::WEB_SLOW - 2.0 / 60.0);
        EXPECT_LE(slow, CaveLife::WEB_SLOW);

        // Standing in a puddle: slowed at once, sick from the seventh check
        // on, with the notice.
        const GridCell puddle = cave->puddles().begin()->first;
        auto hold = [&](double seconds) {
            for (int f = 0; f < int(seconds * 60.0); ++f) {
                s->player->set_position_d(standing_in(puddle));
                s->player->velocity = glm::dvec3(0.0);
                s->frame();
            }
        };
        s->player->life().survival.vitals.poison_left = 0.0;
        hold(1.0);
        EXPECT_GT(s->player->life().survival.damage.slow_left(), 0.0);
        EXPECT_EQ(s->player->life().survival.vitals.poison_left, 0.0);
        EXPECT_NE(s->hud->notice(), CaveLife::TEXT_STINK);
        hold(0.5);
        EXPECT_GT(s->player->life().survival.vitals.poison_left, 2.5);
        EXPECT_EQ(s->hud->notice(), CaveLife::TEXT_STINK);
    }
    // Left: the journal is in the file under this world's key, and back on reload.
    {
        const engine::Json doc = *engine::read_json_file(file);
        ASSERT_TRUE(doc.contains("slot:world_1"));
        auto s = cave_scene(file, "slot:world_1");
        CaveLife* cave = cave_of(*s);
        const std::string& planet = s->world->planet_name();
        EXPECT_TRUE(cave->journal().dug_day(planet, some_dug));
        EXPECT_TRUE(cave->journal().torn_day(planet, torn_web));
    }
    // Another world on the device sees none of it.
    {
        auto s = cave_scene(file, "slot:world_2");
        EXPECT_EQ(cave_of(*s)->dug_count(), 0u);
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

TEST(CaveLifeInWorld, the_swarm_buzzes_and_a_torn_web_sounds_through_the_audio_layer) {
    Sfx sfx;
    engine::NullAudio audio;
    auto s = std::make_unique<HeroScene>(1, true, [&](HeroScene& h) {
        HousesPart* houses = h.world->part<HousesPart>();
        houses->cave.sfx = &sfx;
        houses->cave.audio = &audio;
    });
    ASSERT_TRUE(s->run_until_idle());
    CaveLife* cave = cave_of(*s);
    const Tunnel t = dig_tunnel(*s);
    s->stand(t.at, t.y - 1);
    s->world->part<SkyPart>()->sky()->day += 2;
    s->frames(46 * 60);
    ASSERT_FALSE(cave->puddles().empty());
    ASSERT_FALSE(cave->webs().empty());
    // The first swarm handed the cave sounds to a worker; the frame never
    // makes one itself. Wait for them as a player's frames would.
    auto cached = [&] {
        if (!sfx.memo_peek("cave_flies")) return false;
        for (int v = 0; v < 4; ++v)
            if (!sfx.memo_peek("cave_web" + std::to_string(v))) return false;
        return true;
    };
    for (int k = 0; k < 3000 && !cached(); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(cached());
    auto played = [&](auto pick) {
        for (const engine::NullPlayRecord& r : audio.plays())
            if (pick(r.stream)) return true;
        return false;
    };
    // Standing by a puddle: its swarm's loop starts.
    const GridCell puddle = cave->puddles().begin()->first;
    for (int f = 0; f < 30; ++f) {
        s->player->set_position_d(standing_in(puddle));
        s->frame();
    }
    const Sfx::Stream flies = sfx.memo_peek("cave_flies");
    EXPECT_TRUE(played([&](const engine::PcmStreamPtr& p) { return p == flies; }));
    // A web torn on the hero's head: one of the web sounds.
    const GridCell web = cave->webs().begin()->first;
    s->player->set_position_d(standing_in({web.face, web.i, web.j, web.y - 1}));
    for (int f = 0; f < 13 && cave->webs().count(web); ++f) s->frame();
    ASSERT_EQ(cave->webs().count(web), 0u);
    EXPECT_TRUE(played([&](const engine::PcmStreamPtr& p) {
        for (int v = 0; v < 4; ++v)
            if (p == sfx.memo_peek("cave_web" + std::to_string(v))) return true;
        return false;
    }));
    s.reset();  // the scene goes before the sounds it played
}

TEST(CaveLifeInWorld, a_file_that_cannot_be_written_is_said_once_and_the_ages_wait_in_memory) {
    // The age file's folder is a plain file: nothing can be written under it.
    const std::filesystem::path blocker = temp_age_file();
    { std::ofstream(blocker) << "x"; }
    const std::filesystem::path file = blocker / "cave_age.json";
    int warnings = 0;
    engine::ScopedLogCapture capture([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Warning && text.find("[caves]") != std::string_view::npos) ++warnings;
    });
    auto s = cave_scene(file, "slot:world_1");
    ASSERT_TRUE(s->run_until_idle());
    CaveLife* cave = cave_of(*s);
    const Tunnel t = dig_tunnel(*s);
    s->frames(95 * 60);  // three save times
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(cave->file_dirty()) << "kept for the next save time";
    EXPECT_EQ(cave->dug_count(), size_t(t.cells));
    // Room again: the next save time writes it all.
    std::filesystem::remove(blocker);
    std::filesystem::create_directory(blocker);
    s->frames(31 * 60);
    EXPECT_FALSE(cave->file_dirty());
    const std::optional<engine::Json> doc = engine::read_json_file(file);
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["slot:world_1"]["dug"][s->world->planet_name()].size(), size_t(t.cells));
    s.reset();
    std::error_code ec;
    std::filesystem::remove_all(blocker, ec);
}

TEST(CaveLifeInWorld, a_dig_counts_from_two_layers_under_the_surface_and_past_a_seam_is_kept_wrapped) {
    auto s = cave_scene(temp_age_file(), "");  // no key: the ages stay in memory
    CaveLife* cave = cave_of(*s);
    const std::string& planet = s->world->planet_name();
    struct Case {
        const char* what;
        int face, i, j;
        int below_surface;
        bool kept;
    };
    const Case cases[] = {
        {"one layer under the surface", 4, 2100, 2100, 1, false},
        {"at the surface", 4, 2101, 2100, 0, false},
        {"two layers under", 4, 2102, 2100, 2, true},
        {"past the face's low i edge", 4, -1, 2100, 5, true},
        {"past the face's high j edge", 2, 300, Geom::COLS, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ColumnRef col = Geom::wrap_column(c.face, c.i, c.j);
        const int surface = s->world->surface_layer(Geom::direction(col.face, col.i + 0.5, col.j + 0.5));
        const int y = surface - c.below_surface;
        cave->note_dug(c.face, c.i, c.j, y);
        EXPECT_EQ(bool(cave->journal().dug_day(planet, {col.face, col.i, col.j, y})), c.kept);
        if (c.i < 0 || c.j >= Geom::COLS) {
            EXPECT_NE(col.face, c.face) << "carried to the next face";
        }
    }
}

TEST(CaveLifeInWorld, a_planet_change_drops_every_dressing_and_keeps_the_ages) {
    auto s = cave_scene(temp_age_file(), "");
    ASSERT_TRUE(s->run_until_idle());
    CaveLife* cave = cave_of(*s);
    const Tunnel t = dig_tunnel(*s);
    s->stand(t.at, t.y - 1);
    s->world->part<SkyPart>()->sky()->day += 2;
    s->frames(46 * 60);
    ASSERT_FALSE(cave->webs().empty());
    ASSERT_FALSE(cave->bugs().empty());
    const ChunkKey k = cave->webs().begin()->second;
    ASSERT_TRUE(cave->dressed(k));
    const std::string home = s->world->planet_name();
    s->world->load_planet(PlanetTable::profile_of(1));
    EXPECT_NE(s->world->planet_name(), home);
    EXPECT_FALSE(cave->dressed(k));
    EXPECT_TRUE(cave->webs().empty());
    EXPECT_TRUE(cave->puddles().empty());
    EXPECT_TRUE(cave->bugs().empty());
    EXPECT_EQ(cave->queued_count(), 0u);
    EXPECT_EQ(cave->journal().dug_count(home), size_t(t.cells));
}
