// Fallen into a pit, hungry, with apples lying up on its rim a few metres
// off. The walk to them ends short, under the rim (the nearest cell the
// search reaches) or on the first step cut, a few metres from the apples;
// that is no arrival. Taken for one, the run straight at the food failed,
// the apples were given up for good and the bot went off to look for food
// far away. The way out of the pit is taken instead, and the apples eaten.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "items/items_part.h"
#include "items/drop_item.h"
#include "items/pickup.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "player/hero_life.h"
#include "player/hero_scene.h"
#include "world/item_ids.h"
#include "bare_bot.h"
#include "offline_bot.h"
#include "sandbox_fixture.h"

namespace {

struct PitWalk : SandboxFixture {
    PitWalk() : SandboxFixture("pitwalk") {}
    Player& hero() { return *scene.player; }
    void block(int di, int dj, int y, int b) { w().set_block_ijy(base.face, base.i + di, base.j + dj, y, b); }
    int count(const std::string& text) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
};

}  // namespace

TEST_F(PitWalk, a_hungry_bot_down_a_pit_gets_out_to_the_apples_on_its_rim) {
    struct Case {
        const char* what;
        int depth;
        int half;       // the pit's half width: 0 a shaft, 1 three by three
        int apple_di;   // the apples' column off the pit's centre, on the rim
        std::vector<std::pair<ItemId, int>> bag;
        double within;  // seconds of play to the apples
    };
    const Case cases[] = {
        {"a shaft three deep, a shovel", 3, 0, 3, {{ItemIds::SHOVEL_IRON, 1}}, 20.0},
        {"three by three, three deep, a shovel", 3, 1, 3, {{ItemIds::SHOVEL_IRON, 1}}, 20.0},
        {"three by three, three deep, dirt to climb on", 3, 1, 3, {{Vox::DIRT, 8}}, 20.0},
        {"three by three, two deep, a shovel", 2, 1, 3, {{ItemIds::SHOVEL_IRON, 1}}, 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int di = -40; di <= 40; ++di)
            for (int dj = -40; dj <= 40; ++dj) {
                const bool pit = std::abs(di) <= c.half && std::abs(dj) <= c.half;
                const int ground = pit ? top - c.depth : top;
                for (int y = top - 12; y <= ground; ++y) block(di, dj, y, Vox::DIRT);
                for (int y = ground + 1; y <= top + 8; ++y) block(di, dj, y, Vox::AIR);
            }
        for (engine::Node* n : w().children())
            if (dynamic_cast<Pickup*>(n) || dynamic_cast<DropItem*>(n)) n->queue_free();
        ASSERT_TRUE(scene.run_until_idle());
        scene.stand(base, top - c.depth);
        bot = start_bare_bot(scene, "Заря", "friend", dir, c.bag, {base.face, base.i - 2, base.j + 30, top + 1});
        ASSERT_TRUE(bot->started());
        bot->job = "home";
        hero().life().survival.vitals.hunger = 9.0;
        const glm::dvec3 at =
            Geom::direction(base.face, base.i + c.apple_di + 0.5, base.j + 0.5) * Geom::layer_radius(top + 1);
        const engine::Node* apples = w().part<ItemsPart>()->drop_at(at + scene.up() * 0.3, Items::APPLE, 3);
        ASSERT_NE(apples, nullptr);
        lines.clear();
        bot->next();
        int frames = 0;
        const bool got = run_scene_frames(scene, int(60 * 90), [&] {
            ++frames;
            // The apples are the only food about: mushrooms that come up are taken away.
            for (engine::Node* n : w().children())
                if (n != apples && dynamic_cast<Pickup*>(n) && !n->is_queued_for_deletion()) n->queue_free();
            return bot->crafter().count(Items::APPLE) > 0 || bot->stats["eaten"] > 0;
        });
        EXPECT_TRUE(got);
        EXPECT_LE(frames, int(c.within * 60)) << "took " << frames / 60.0 << " s";
        EXPECT_EQ(count("еды рядом не нашёл"), 0) << "the apples were given up";
        if (testing::Test::HasFailure())
            for (const std::string& l : lines)
                if (l.find("кадров") == std::string::npos && l.find("[hud]") == std::string::npos)
                    std::printf("   %s\n", l.substr(0, 200).c_str());
        bot->body().release_all();
        bot->queue_free();
        scene.frames(2);
        bot = nullptr;
    }
}
