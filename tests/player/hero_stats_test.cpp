/*
 * Drives HeroStats with a clock the tests keep by hand and checks the death causes, kills, play
 * time, distance and planets it counts. Time passes when a test hands tick a later now, so twenty
 * seconds between hit and death cost no waiting. Kills need note_hit first and ticks after it,
 * since the watched creature is looked at during the ticks.
 */
#include "player/hero_stats.h"

#include <memory>

#include <gtest/gtest.h>

#include "creatures/creature_tag.h"
#include "engine/scene/node.h"

namespace {

struct FakeWolf : engine::Node, CreatureTag {
    explicit FakeWolf(std::string l = "Волк") : engine::Node("Wolf"), label(std::move(l)) {}
    std::string label;
    bool dead = false;
    std::string creature_label() const override { return label; }
    bool creature_dead() const override { return dead; }
    glm::dvec3 creature_position() const override { return glm::dvec3(0.0); }
};

// Works in tenths of a second; adding 0.5 rounds the step count, so 1.1 s gives 11 ticks even if
// the product lands just under 11. The caller's now moves along, so later calls continue the same
// clock.
void tick_for(HeroStats& s, double& now, double seconds) {
    for (int k = 0; k < int(seconds * 10 + 0.5); ++k) {
        now += 0.1;
        s.tick({.delta = 0.1, .position = {0.0, 3000.0, 0.0}, .planet = "Терра", .now_s = now});
    }
}

}  // namespace

TEST(HeroStatsCause, death_cause_rule) {
    struct Case {
        const char* noted;
        double age, hunger;
        const char* cause;
    };
    // Death comes at 100, so an age of 12.5 means noted at 87.5. That is too old to blame, and
    // hunger of 0 decides between starvation and unknown; an empty note falls through to hunger
    // even when fresh.
    const Case cases[] = {{"Зомби", 3.0, 10.0, "Зомби"},
                          {"Зомби", 12.5, 10.0, "Неизвестная причина"},
                          {"Зомби", 12.5, 0.0, "Голод"},
                          {"", 1.0, 0.0, "Голод"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.noted << " " << c.age);
        HeroStats s;
        s.note_cause(c.noted, 100.0 - c.age);
        s.count_death(100.0, c.hunger);
        EXPECT_EQ(s.last_death_cause, c.cause);
        EXPECT_EQ(s.count_of("deaths", c.cause), 1);
        // The death uses up the note, so a later death cannot inherit it.
        EXPECT_TRUE(s.cause().empty());
    }
}

TEST(HeroStatsKills, a_creature_dying_within_fifteen_seconds_of_the_last_hit_counts) {
    for (double dies_after : {10.0, 20.0}) {
        SCOPED_TRACE(dies_after);
        HeroStats s;
        auto wolf = std::make_unique<FakeWolf>();
        double now = 50.0;
        s.note_hit(wolf.get(), now);
        tick_for(s, now, dies_after);
        wolf->dead = true;
        // For the 10 s case the death is noticed by 11.5 s after the hit, still inside the 15.
        tick_for(s, now, 1.5);
        EXPECT_EQ(s.count_of("kills", "Волк"), dies_after < 15.0 ? 1 : 0);
        EXPECT_EQ(s.watched_mobs(), 0u);
    }
    // A creature freed before the tick looked counts as dead; an unlabelled node is never kept.
    HeroStats s;
    double now = 0.0;
    auto wolf = std::make_unique<FakeWolf>();
    s.note_hit(wolf.get(), now);
    // No tick ran since the hit, so the label counted below must have been kept by note_hit.
    wolf.reset();
    tick_for(s, now, 1.1);
    EXPECT_EQ(s.count_of("kills", "Волк"), 1);
    FakeWolf unlabelled("");
    s.note_hit(&unlabelled, now);
    s.note_hit(nullptr, now);
    EXPECT_EQ(s.watched_mobs(), 0u);
}

TEST(HeroStatsTick, time_distance_and_planets) {
    HeroStats s;
    double now = 0.0;
    s.tick({.delta = 0.5, .position = {0.0, 3000.0, 0.0}, .planet = "Терра", .now_s = now});
    s.tick({.delta = 0.5, .position = {2.0, 3000.0, 0.0}, .planet = "Терра", .now_s = now});
    s.tick({.delta = 0.5, .position = {500.0, 3000.0, 0.0}, .planet = "Терра", .now_s = now});  // a respawn jump
    s.tick({.delta = 0.5, .position = {501.0, 3000.0, 0.0}, .seated_or_aboard = true, .planet = "Арида", .now_s = now});
    s.tick({.delta = 0.5, .position = {501.0, 3000.0, 0.0}, .planet = "Арида", .now_s = now});  // once a second
    // The clock stands at 0 throughout, so the 2.5 is five deltas of 0.5. Of the moves, the first
    // 2 m count; the jump to 500 and the metre covered while seated do not.
    EXPECT_DOUBLE_EQ(s.stat("time"), 2.5);
    EXPECT_DOUBLE_EQ(s.stat("dist"), 2.0);
    EXPECT_EQ(s.stats["planets"], engine::Json::parse(R"(["Терра", "Арида"])"));
}

TEST(HeroStatsRecord, restore_cleans_what_it_reads) {
    HeroStats s;
    // Lists and maps are cleaned entry by entry, while a field of the wrong type goes as a whole.
    s.from_json(engine::Json::parse(
        R"({"time": 12.5, "dist": -4, "mined": "x", "planets": ["Терра", 3], "deaths": {"Голод": 2, "Огонь": -1, "Волк": "a"}, "kills": []})"));
    EXPECT_DOUBLE_EQ(s.stat("time"), 12.5);
    EXPECT_FALSE(s.stats.contains("dist"));
    EXPECT_FALSE(s.stats.contains("mined"));
    EXPECT_EQ(s.stats["planets"], engine::Json::parse(R"(["Терра"])"));
    EXPECT_EQ(s.stats["deaths"], engine::Json::parse(R"({"Голод": 2})"));
    EXPECT_FALSE(s.stats.contains("kills"));
    s.stat_count("deaths", "Голод");
    EXPECT_EQ(s.count_of("deaths", "Голод"), 3);
}
