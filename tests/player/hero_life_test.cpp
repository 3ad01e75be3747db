// The hero's survival answered from the real World: the thorn plants the
// chunks register prick a hero who walks into them.
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "hero_scene.h"
#include "planet/chunk_key.h"
#include "world/world_plants.h"

namespace {

// A key no streamed chunk has, so the chunks around never replace the entry.
constexpr ChunkKey FAR_CHUNK{5, 270, 270};

}  // namespace

TEST(HeroThorns, a_registered_plant_pricks_every_0_8_s_for_2_and_pushes_the_hero_away) {
    struct Case {
        const char* name;
        double lift, radius;  // where the plant's thorn sits above the ground, its reach
        double off;           // how near the hero's axis the plant stands
    };
    const Case cases[] = {
        {"thorn bush walked into", 0.5, 0.6, 0.3},
        {"cactus pressed against", 0.9, 0.75, 0.6},  // its trunk keeps the hero 0.57 m off
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HeroScene s(1);
        ASSERT_TRUE(s.run_until_idle());
        const BlockCell c = s.spawn_cell();
        const int top = c.y - 3;
        s.flatten(c, top);
        s.stand(c, top);
        Player& hero = *s.player;
        HeroLife& life = hero.life();
        life.sleep.set_want_wake(false);
        s.frames(10);
        ASSERT_DOUBLE_EQ(hero.health(), 20.0);  // no plant yet, no prick

        // The plant grows beside the hero, on the ground, as the chunks place it.
        const glm::dvec3 u = s.up();
        const glm::dvec3 side = glm::normalize(glm::cross(u, hero.look().forward()));
        const glm::dvec3 start = hero.position_d();
        const glm::dvec3 feet = start - u * (Player::CAPSULE_HEIGHT / 2.0);
        const glm::dvec3 plant = feet + u * k.lift + side * k.off;
        s.world->plants().thorns().set_thorns(FAR_CHUNK, {plant}, {k.radius});

        // One frame; true when it pricked (health falls 2, whatever the
        // slow healing of a fed hero gives back meanwhile).
        auto pricked = [&] {
            const double before = hero.health();
            s.frame();
            return before - hero.health() > 1.5;
        };
        EXPECT_TRUE(pricked());
        EXPECT_EQ(life.survival.stats.cause(), "Колючки");
        // Pushed away from the plant along the ground.
        EXPECT_LT(glm::dot(hero.velocity, side), -1.0);
        int later = 0;
        for (int f = 0; f < 30; ++f) later += pricked();
        EXPECT_GT(glm::length(hero.position_d() - start), 0.5);

        // Held in the plant: the next prick comes when 0.8 s have passed.
        auto prick_frames = [&](int n) {
            std::vector<int> at;
            for (int f = 0; f < n; ++f) {
                hero.set_position_d(start);
                hero.velocity = glm::dvec3(0.0);
                if (pricked()) at.push_back(f);
            }
            return at;
        };
        const std::vector<int> held = prick_frames(int(2.0 * 60) - 31);
        ASSERT_EQ(later, 0);
        // Frames 48 and 96 after the first prick, give or take one.
        ASSERT_EQ(held.size(), 2u);
        EXPECT_NEAR(held[0] + 31, 48, 1);
        EXPECT_NEAR(held[1] - held[0], 48, 1);

        // The chunk that drops its plants takes its thorns along.
        s.world->plants().thorns().set_thorns(FAR_CHUNK, {}, {});
        EXPECT_TRUE(prick_frames(60).empty());
    }
}
