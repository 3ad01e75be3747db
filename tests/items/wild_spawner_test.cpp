/*
 * Drives wild potato and beach stone spawning around a hero in a PickupScene, and checks how stone
 * times are kept on disk. Each spawner test sets the scene's clock or the hero's look by hand and
 * then calls the spawner directly, so time moves only when the test says so. A second scene
 * reading the same stone file stands for a restart. The StoneFile test needs no scene and feeds
 * load and save with good and broken files.
 */
#include "items/wild_spawner.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "items/natural_pickups.h"
#include "items/pickup_scene.h"
#include "items/potato_plant.h"
#include "items/stone_file.h"

namespace {

// The process id keeps runs going on at the same time apart, and clearing the folder first drops
// leftovers of an earlier run. The caller removes it when done.
std::filesystem::path temp_dir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("lv_wild_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST(WildSpawner, wild_potatoes_come_up_only_at_night_once_a_day_and_never_past_five) {
    PickupScene p;
    // A reference into the scene's own state, so later writes through clock are what the spawner
    // sees.
    std::optional<DayTime>& clock = p.stated_items().day;
    clock = DayTime{0.3, 1};
    WildSpawner& w = p.items.spawner();
    for (int k = 0; k < 5; ++k) w.update_wild_potato(p.items, 12.0);
    EXPECT_TRUE(p.all<PotatoPlant>().empty());  // by day
    clock->time_of_day = 0.6;
    w.update_wild_potato(p.items, 12.0);
    auto plants = p.all<PotatoPlant>();
    ASSERT_EQ(plants.size(), 1u);
    EXPECT_TRUE(plants[0]->wild);
    EXPECT_TRUE(plants[0]->ripe());
    ASSERT_TRUE(plants[0]->support.has_value());
    EXPECT_EQ(p.w.get_block_ijy(4, plants[0]->support->i, plants[0]->support->j, plants[0]->support->y), Vox::GRASS);
    const double d = glm::length(plants[0]->place - p.hero->pos);
    EXPECT_GE(d, 14.0);
    EXPECT_LE(d, 61.0);
    for (int k = 0; k < 5; ++k) w.update_wild_potato(p.items, 12.0);
    EXPECT_EQ(p.all<PotatoPlant>().size(), 1u);  // one a night per region
    // Six more tries, but only four add a plant: with day 1's they make five.
    for (int64_t day = 2; day <= 7; ++day) {
        clock->day = day;
        w.update_wild_potato(p.items, 12.0);
    }
    EXPECT_EQ(p.all<PotatoPlant>().size(), 5u);  // the region is full
    EXPECT_EQ(w.wild_days.size(), 1u);
    // The day is written down even when the region is full and nothing grows.
    EXPECT_EQ(w.wild_days.begin()->second, 7);  // the sixth day's try was spent
}

TEST(WildSpawner, online_the_wild_potato_is_asked_of_the_server_once_a_night) {
    PickupScene p(true);
    p.stated_items().day = DayTime{0.7, 3};
    p.items.spawner().update_wild_potato(p.items, 12.0);
    p.items.spawner().update_wild_potato(p.items, 12.0);
    EXPECT_EQ(p.net.named("z1_ask_wild_potato").size(), 1u);
    EXPECT_TRUE(p.all<PotatoPlant>().empty());
}

TEST(WildSpawner, one_beach_stone_at_a_time_and_the_next_after_1800_s_across_a_restart) {
    const auto dir = temp_dir("stones");
    const double start = 1.0e9;
    {
        // This scene ends before the next one is built, so only the file in dir carries the
        // stone's time over.
        PickupScene p(true);
        double& clock = p.stated_items().unix_now;
        clock = start;
        WildSpawner& w = p.items.spawner();
        w.stone_file = dir / StoneFile::NAME;
        // The cross product with up gives a level look, so that "behind the hero" is a direction
        // along the ground.
        p.hero->look = glm::normalize(glm::cross(glm::normalize(p.hero->pos), glm::dvec3(0, 1, 0)));
        w.update_stones(p.items, 3.1);
        auto stones = p.all<BeachStone>();
        ASSERT_EQ(stones.size(), 1u);
        // Behind the hero, 20 to 50 m away.
        const glm::dvec3 to = stones[0]->place - p.hero->pos;
        EXPECT_LT(glm::dot(to, p.hero->look), 0.0);
        EXPECT_GE(glm::length(to), 19.0);
        EXPECT_LE(glm::length(to), 51.0);
        // An hour is well past the 1800 s wait, so only the stone still lying there can hold back
        // a second.
        clock += 3600.0;
        w.update_stones(p.items, 4.1);
        EXPECT_EQ(p.all<BeachStone>().size(), 1u);  // the last one still lies
        stones[0]->touch(*p.hero);
        clock -= 3000.0;  // 600 s after the first
        w.update_stones(p.items, 4.1);
        EXPECT_TRUE(p.all<BeachStone>().empty());
    }
    {
        PickupScene p(true);  // a restart
        double& clock = p.stated_items().unix_now;
        // The new scene has no stone lying, so only the time read from the file can block one
        // here.
        clock = start + 600.0;
        WildSpawner& w = p.items.spawner();
        w.stone_file = dir / StoneFile::NAME;
        w.update_stones(p.items, 3.1);
        EXPECT_TRUE(p.all<BeachStone>().empty());
        clock += 1201.0;  // 1801 s after the first stone
        w.update_stones(p.items, 4.1);
        EXPECT_EQ(p.all<BeachStone>().size(), 1u);
    }
    std::filesystem::remove_all(dir);
}

TEST(WildSpawner, a_hero_looking_straight_down_gets_no_stone) {
    PickupScene p;
    // Looking along the inverse of up leaves no level part, hence no direction to call behind.
    p.hero->look = -glm::normalize(p.hero->pos);
    p.stated_items().unix_now = 5.0e8;
    p.items.spawner().update_stones(p.items, 3.1);
    EXPECT_TRUE(p.all<BeachStone>().empty());
}

TEST(WildSpawner, a_stone_prefers_sand_whenever_a_try_hits_it) {
    PickupScene p;
    p.stated_items().unix_now = 5.0e8;
    const glm::dvec3 up = glm::normalize(p.hero->pos);
    p.hero->look = glm::normalize(glm::cross(up, glm::dvec3(0, 1, 0)));
    // Sand everywhere behind the hero, 20 m and more away, in a band.
    const BlockCell at = Geom::block_at(p.hero->pos);
    int sand = 0;
    for (int di = -60; di <= 60; ++di)
        for (int dj = -60; dj <= 60; ++dj) {
            const glm::dvec3 c = Geom::block_center(4, at.i + di, at.j + dj, 61);
            const glm::dvec3 to = c - p.hero->pos;
            // Every odd di row is left as it was, so a try can also miss the sand and the
            // preference has something to decide.
            if (glm::dot(to, p.hero->look) < 0.0 && std::abs(di) % 2 == 0 && glm::length(to) > 35.0)
                sand += p.w.set_block_ijy(4, at.i + di, at.j + dj, 61, Vox::SAND);
        }
    ASSERT_GT(sand, 100);
    int on_sand = 0;
    for (int k = 0; k < 8; ++k) {
        WildSpawner fresh(100 + k);
        // Calling this directly skips the waiting rules of update_stones. A null result counts as
        // a miss.
        if (BeachStone* s = fresh.place_stone_behind(p.items, WildSpawner::region_key(0, p.hero->pos, 200))) {
            // Half a metre toward the planet's centre, to read the block under the stone and not
            // the cell it lies in.
            const BlockCell b = Geom::block_at(s->place - glm::normalize(s->place) * 0.5);
            on_sand += p.w.get_block_ijy(b.face, b.i, b.j, b.y) == Vox::SAND;
        }
    }
    EXPECT_GE(on_sand, 7);
}

TEST(StoneFile, bad_files_are_ignored_and_future_times_clamped) {
    const auto dir = temp_dir("file");
    const auto path = dir / StoneFile::NAME;
    // Load adds to the map it is given, so this entry must outlive every bad file below.
    std::map<std::string, double> regions{{"0:4:1:1", 10.0}};
    StoneFile::load(path, regions, 100.0);  // missing
    EXPECT_EQ(regions.size(), 1u);
    // A number too large for a double makes the whole file unreadable.
    for (const char* text : {"[1, 2]", "not json", "\"text\"", R"({"0:4:9:9": 1e400})"}) {
        // The temporary stream closes at the end of the statement, so load finds the text fully
        // written.
        std::ofstream(path) << text;
        StoneFile::load(path, regions, 100.0);
        EXPECT_EQ(regions.size(), 1u) << text;
    }
    // Bad entries are dropped one by one while good ones stay. 9e9 lies after the given now of 100
    // and is cut to 100.
    std::ofstream(path) << R"({"0:4:2:3": 50.5, "0:4:2:4": "x", "0:4:2:5": null, "0:4:2:7": 9e9})";
    StoneFile::load(path, regions, 100.0);
    EXPECT_EQ(regions.at("0:4:2:3"), 50.5);
    EXPECT_EQ(regions.count("0:4:2:4") + regions.count("0:4:2:5"), 0u);
    EXPECT_EQ(regions.at("0:4:2:7"), 100.0);
    ASSERT_TRUE(StoneFile::save(path, regions));
    std::map<std::string, double> back;
    // With now at 1000 no stored time lies in the future, so clamping cannot disturb the
    // comparison.
    StoneFile::load(path, back, 1000.0);
    EXPECT_EQ(back, regions);
    // A folder that cannot be made (a file stands in its place): skipped.
    std::ofstream(dir / "plain") << "x";
    EXPECT_FALSE(StoneFile::save(dir / "plain" / StoneFile::NAME, regions));
    std::filesystem::remove_all(dir);
}
