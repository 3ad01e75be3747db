// The end of a world through the real hero: a death with no printable body
// writes the reason, deletes the slot, hides the hero and starts the
// game-over screen; nothing is saved or moved afterwards.
#include <gtest/gtest.h>

#include "frontend/game_over.h"
#include "hero_scene.h"
#include "items/items.h"
#include "props/bio_pod.h"

namespace {

struct DeletingSave : CountingSave {
    int deleted = 0;
    void delete_save() override { ++deleted; }
};

}  // namespace

TEST(GameOver, eleven_points_of_biomass_end_the_world) {
    DeletingSave save;
    HeroScene s(1, true, [&](HeroScene& h) { h.player->save = &save; });
    ASSERT_TRUE(s.run_until_idle());
    Player& hero = *s.player;
    hero.life().sleep.set_want_wake(false);
    auto pod = std::make_unique<Pod>();
    pod->fresh = false;
    pod->bio = {{Items::RATION, 1}, {Items::APPLE, 1}, {Items::MUSHROOM, 1}};
    pod->position = glm::vec3(hero.position_d() + glm::dvec3(hero.look().forward()) * 3.0);
    Pod* p = static_cast<Pod*>(s.world->add_child(std::move(pod)));
    ASSERT_LT(p->bio_total(), 12);

    hero.life().take_damage(25.0);
    EXPECT_EQ(save.deleted, 1);
    EXPECT_EQ(s.settings.get_text("game_over_reason", ""), "Биопринтеры пусты: сырья на новое тело не осталось.");
    auto* screen = dynamic_cast<GameOver*>(s.tree.root()->find_child("GameOver"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->reason, "Биопринтеры пусты: сырья на новое тело не осталось.");
    EXPECT_FALSE(hero.visible);

    // Frozen: no movement, no saving, further harm ignored.
    const glm::dvec3 at = hero.position_d();
    s.key(engine::Key::W, true);
    s.frames(30);
    EXPECT_LT(glm::distance(hero.position_d(), at), 1e-6);
    EXPECT_FALSE(hero.controls().save_game());
    hero.controls().autosave();
    EXPECT_EQ(save.writes, 0);
    hero.life().take_damage(5.0);
    EXPECT_EQ(save.deleted, 1);
}
