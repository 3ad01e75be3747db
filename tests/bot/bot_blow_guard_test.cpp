// A digging bot's blows and another player's body: a body in the ray, one
// moving in and out beside it, or one right behind the block being mined
// takes no blow; the foe of a fight still does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "net/fake_avatar_link.h"
#include "net/net_avatar.h"
#include "net/net_hitbox.h"
#include "offline_bot.h"
#include "scene_sandbox.h"
#include "planet/geom.h"
#include "player/hero_scene.h"
#include "world/item_ids.h"
#include "user_dir.h"

namespace {

struct BlowGuard : ::testing::Test, SceneSandbox {
    FakeAvatarLink link;
    NetAvatar* fig = nullptr;

    BlowGuard() : SceneSandbox("bot_blow_guard", Clock::STILL, 2) {}
    void SetUp() override {
        ASSERT_TRUE(land());
        scene.flatten(base, top, 10, Vox::DIRT);
        scene.stand(base, top);
        bot = add_offline_bot(scene, "Копарь", "builder", user, 7);
        ASSERT_TRUE(run(120, [&] { return bot->started(); }));
        scene.player->inv.inventory.clear();
        scene.player->inv.give(ItemIds::PICK_STONE, 1);
        BotBuilderTestSeam::earth(bot->builder()) = {};
        NetAvatar::Services sv;
        sv.link = &link;
        sv.physics = &scene.world->physics();
        sv.load_models = false;
        fig = static_cast<NetAvatar*>(scene.world->add_child(std::make_unique<NetAvatar>(9, sv)));
        fig->setup("Соседка", 9);
        figure_at(0.0, 5.0);
        fig->step(1.0);
    }
    // The figure's feet on the ground at (di, dj) columns off the hero's
    // column centre, facing the hero.
    void figure_at(double di, double dj) {
        const glm::dvec3 feet = Geom::direction(base.face, base.i + di + 0.5, base.j + dj + 0.5) *
                                (Geom::layer_radius(top) + 1.0);
        const glm::dvec3 up = glm::normalize(feet);
        const glm::dvec3 toward = scene.player->position_d() - feet;
        fig->aim(feet, toward - up * glm::dot(toward, up), up);
    }
};

}  // namespace

TEST_F(BlowGuard, a_digging_bot_strikes_no_player_in_beside_or_behind_its_ray) {
    // Stone two columns ahead at eye height is dug; the figure stands in column 1.
    struct Case {
        const char* what;
        std::function<glm::dvec2(int)> place;  // where the figure stands at frame f
    };
    const Case cases[] = {
        {"standing in the ray", [](int) { return glm::dvec2(1.0, 0.0); }},
        // 3 m to and fro across the ray at walking pace (4 m/s at 60 frames a second).
        {"walking across the ray", [](int f) {
             const double s = std::fmod(f * 4.0 / 60.0, 6.0);
             return glm::dvec2(1.0, s < 3.0 ? s - 1.5 : 4.5 - s);
         }},
        // Just clear of the ray, and a frame's walk (0.12 m) into it
        // whenever the bot swings: in by the time the hands strike.
        {"stepping in as the bot swings", [this](int) {
             return glm::dvec2(1.0, bot->body().mouse_held() ? 0.30 : 0.42);
         }},
        {"right behind the block", [](int) { return glm::dvec2(3.0, 0.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link.blows.clear();
        std::vector<GridCell> cells;
        for (int y = top + 2; y > top; --y) {
            scene.world->set_block_ijy(base.face, base.i + 2, base.j, y, Vox::STONE);
            cells.push_back(cell(2, 0, y));
        }
        ASSERT_TRUE(scene.run_until_idle());
        BotBuilderTestSeam::dig_q(bot->builder()) = cells;
        bot->enter("dig");
        for (int f = 0; f < 60 * 8; ++f) {
            const glm::dvec2 at = c.place(f);
            figure_at(at.x, at.y);
            fig->step(1.0);
            scene.frame();
        }
        EXPECT_TRUE(link.blows.empty()) << link.blows.size() << " blows";
        figure_at(0.0, 5.0);
        fig->step(1.0);
    }
}

TEST_F(BlowGuard, the_foe_of_a_fight_is_in_the_aim_to_be_struck) {
    figure_at(1.0, 0.0);
    fig->step(1.0);
    const glm::dvec3 chest = fig->hit()->head_shape()->centre;
    bot->body().snap(chest - scene.player->camera_position());
    EXPECT_TRUE(bot->body().body_in_aim());
    bot->body().foe_in_aim_ok = true;
    EXPECT_FALSE(bot->body().body_in_aim());
}
