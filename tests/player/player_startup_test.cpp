// The hero's start-up: links, registration, the starting kit and pins, the
// creative set, loading on start.
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

#include "engine/render/camera_3d.h"
#include "frontend/skins.h"
#include "hero_scene.h"
#include "items/items.h"
#include "player/sleep_wake.h"

TEST(PlayerStartup, registers_with_world_and_hud_and_gives_the_kit) {
    HeroScene s(1, true, [](HeroScene& h) {
        h.save.current_hero = 8;  // scout, male
        h.save.current_hero_name = "  Вера  ";
    });
    Player& h = *s.player;
    EXPECT_EQ(s.world->player, &h);
    EXPECT_EQ(s.hud->player, &h);
    EXPECT_EQ(s.tree.get_first_node_in_group("player"), &h);
    ASSERT_NE(h.camera, nullptr);
    EXPECT_TRUE(h.camera->is_current());
    EXPECT_NEAR(h.camera->position.y, 0.72f, 1e-6f);
    EXPECT_NEAR(glm::distance(h.position_d(), s.world->get_spawn_position()), 0.0, 0.5);
    EXPECT_NEAR(glm::dot(h.look().forward(), h.up_vector()), 0.0, 1e-9);
    EXPECT_TRUE(h.pointer_captured);
    EXPECT_TRUE(h.life().sleep.want_wake());
    EXPECT_EQ(h.hero_skin, 8);
    EXPECT_EQ(h.hero_name, "Вера");
    std::vector<ItemId> want;
    for (const ItemStack& row : Skins::kit(8)) want.push_back(row.item);
    EXPECT_EQ(h.inv.hotbar, want);
    EXPECT_EQ(want.front(), Vox::TABLE);
    EXPECT_FALSE(h.inv.craft_state().creative);
}

TEST(PlayerStartup, creative_set_and_setting_gifts) {
    HeroScene s(1, true, [](HeroScene& h) { h.settings.set_v("creative", true); });
    Player& h = *s.player;
    EXPECT_TRUE(h.inv.craft_state().creative);
    for (int b = 1; b < Vox::COUNT; ++b) {
        if (Vox::is_placeable(b)) {
            EXPECT_GE(Contents::count(h.inv.inventory, b), 1) << b;
        }
    }
    EXPECT_EQ(Contents::count(h.inv.inventory, Items::PICK_IRON), 1);
    HeroScene ship(1, true, [](HeroScene& h) { h.settings.set_v("start_with_ship", true); });
    EXPECT_EQ(Contents::count(ship.player->inv.inventory, Items::SHIP), 1);
    EXPECT_EQ(Contents::count(ship.player->inv.inventory, Items::CHARCOAL), 6);
    // The hero's name falls back to the setting, then to the skin's title.
    h.set_hero(-1, " ");
    EXPECT_EQ(h.hero_name, std::string(Skins::title(0)));
    s.settings.set_v("hero_name", "Пётр");
    s.settings.set_v("skin", int64_t(3));
    h.set_hero(-1, "");
    EXPECT_EQ(h.hero_name, "Пётр");
    EXPECT_EQ(h.hero_skin, 3);
    h.set_hero(40, "Икс");
    EXPECT_EQ(h.hero_skin, 0);
}

TEST(PlayerStartup, load_on_start_applies_the_slot_once) {
    HeroScene s(1, true, [](HeroScene& h) {
        h.settings.set_v("load_on_start", true);
        h.save.record = engine::Json{{"version", 2}};
    });
    EXPECT_EQ(s.save.applied, 1);
    EXPECT_NE(s.save.applied_system, nullptr);
    EXPECT_EQ(s.hud->notice(), "Игра загружена");
    EXPECT_FALSE(s.settings.get_bool("load_on_start", true));
    EXPECT_FALSE(s.player->life().sleep.want_wake());
    // An empty slot applies nothing and shows nothing.
    HeroScene empty(1, true, [](HeroScene& h) { h.settings.set_v("load_on_start", true); });
    EXPECT_EQ(empty.save.applied, 0);
    EXPECT_NE(empty.hud->notice(), "Игра загружена");
}

TEST(PlayerStartup, without_a_world_the_hero_is_inert) {
    engine::SceneTree tree;
    auto scene = std::make_unique<engine::Node>("Game");
    Player* h = scene->make_child<Player>();
    tree.set_current_scene(std::move(scene));
    const glm::dvec3 before = h->position_d();
    for (int k = 0; k < 10; ++k) tree.frame(1.0 / 60.0);
    EXPECT_EQ(h->position_d(), before);
    EXPECT_EQ(h->body(), nullptr);
    h->inv.give(Items::APPLE, 200);  // no World: nothing to spill onto, no crash
    EXPECT_EQ(h->controls().save_game(), false);
}

// A loaded hero stays where the save put it until the ground under it can be
// stood on: on a loaded machine the blocks arrive well before their shape,
// and a hero let go on blocks without one fell through the planet and was
// put back somewhere else.
TEST(PlayerStartup, a_loaded_hero_waits_for_solid_ground) {
    struct Gate {
        std::mutex m;
        std::condition_variable cv;
        bool open = false;
        void wait() {
            std::unique_lock<std::mutex> l(m);
            cv.wait(l, [this] { return open; });
        }
        void release() {
            {
                std::lock_guard<std::mutex> l(m);
                open = true;
            }
            cv.notify_all();
        }
        ~Gate() { release(); }  // a failed assertion must not leave a task waiting
    } gate;                     // before the scene: its end waits for the held tasks
    HeroScene s(1, true, [](HeroScene& h) {
        h.settings.set_v("load_on_start", true);
        h.save.record = engine::Json{{"version", 2}};
    });
    ASSERT_EQ(s.save.applied, 1);
    // The blocks come in; every mesh, and so every collision shape, is held.
    ChunkPipeline& p = s.world->pipeline();
    ChunkJobs jobs = p.jobs();
    jobs.mesh = [mesh = jobs.mesh, &gate](const MeshJob& j) {
        gate.wait();
        return mesh(j);
    };
    p.set_jobs(jobs);
    const glm::dvec3 start = s.player->position_d();
    const double held_s = 2.0 * SleepWake::GROUND_WAIT;  // longer than any wait for blocks
    for (int k = 0; k < int(held_s / engine::SceneTree::PHYSICS_DT); ++k) {
        s.tree.frame(engine::SceneTree::PHYSICS_DT);
        s.input.end_frame();
    }
    bool ground_known = false;
    for (double d = 0.5; d < 4.6; d += 1.0) ground_known |= s.world->get_block_at(start - s.up() * d) != Vox::AIR;
    EXPECT_TRUE(ground_known);
    EXPECT_LT(glm::distance(s.player->position_d(), start), 1e-6);

    gate.release();
    ASSERT_TRUE(s.run_until_idle());
    s.frames(60);
    EXPECT_TRUE(s.player->body()->is_on_floor());
    EXPECT_LT(glm::distance(s.player->position_d(), start), 1.5);  // dropped onto the ground below
}

// A loaded hero whose ground has not even been generated yet (a slow machine
// streams a whole view first) is held however long that takes: let go after
// the usual wait, it fell through the planet and came back at the spawn,
// out of the tunnel it was saved in.
TEST(PlayerStartup, a_loaded_hero_waits_for_its_ground_to_be_generated) {
    struct Gate {
        std::mutex m;
        std::condition_variable cv;
        bool open = false;
        void wait() {
            std::unique_lock<std::mutex> l(m);
            cv.wait(l, [this] { return open; });
        }
        void release() {
            {
                std::lock_guard<std::mutex> l(m);
                open = true;
            }
            cv.notify_all();
        }
        ~Gate() { release(); }
    } gate;
    HeroScene s(1, true, [](HeroScene& h) {
        h.settings.set_v("load_on_start", true);
        h.save.record = engine::Json{{"version", 2}};
    });
    ASSERT_EQ(s.save.applied, 1);
    ChunkPipeline& p = s.world->pipeline();
    ChunkJobs jobs = p.jobs();
    jobs.generate = [generate = jobs.generate, &gate](int slot, const ChunkKey& key) {
        gate.wait();
        return generate(slot, key);
    };
    p.set_jobs(jobs);
    const glm::dvec3 start = s.player->position_d();
    const double held_s = 3.0 * SleepWake::GROUND_WAIT;
    for (int k = 0; k < int(held_s / engine::SceneTree::PHYSICS_DT); ++k) {
        s.tree.frame(engine::SceneTree::PHYSICS_DT);
        s.input.end_frame();
    }
    EXPECT_EQ(s.world->get_block_at(start - s.up() * 1.5), Vox::AIR);  // nothing generated yet
    EXPECT_LT(glm::distance(s.player->position_d(), start), 1e-6);

    gate.release();
    ASSERT_TRUE(s.run_until_idle());
    s.frames(60);
    EXPECT_TRUE(s.player->body()->is_on_floor());
    EXPECT_LT(glm::distance(s.player->position_d(), start), 1.5);
}
