// A lightning strike in the hero's own scene, through the storm the World's
// sky part runs: the hero beside it is hurt, burns and learns the cause, and
// the chicken, wolf, zombie and alien beside it are hurt through the
// creatures' own keeping, while one farther off is not.
#include "creatures/creatures_part.h"
#include "hero_scene.h"
#include "sky/sky_part.h"
#include "sky/weather_fx.h"

namespace {

struct Field {
    static constexpr int TOP = 66;
    HeroScene s{1};
    BlockCell c;

    Field() {
        EXPECT_TRUE(s.run_until_idle());
        c = s.spawn_cell();
        s.flatten(c, TOP, 8);
        s.stand(c, TOP);
        hero().life().sleep.set_want_wake(false);
        hero().life().survival.vitals.health = 100.0;
    }
    Player& hero() { return *s.player; }
    CreaturesPart& creatures() { return *s.world->part<CreaturesPart>(); }
    glm::dvec3 ground(int di, int dj = 0) const {
        return Geom::direction(c.face, c.i + di + 0.5, c.j + dj + 0.5) * (Geom::layer_radius(TOP) + 1.0);
    }
};

}  // namespace

TEST(LightningScene, a_strike_hurts_the_hero_and_the_creatures_beside_it) {
    Field f;
    Player& hero = f.hero();
    CreaturesPart& part = f.creatures();
    Chicken* chicken = part.animals().spawn_hatched(f.ground(1), false, false, 0, 1000.0);
    Wolf* wolf = part.animals().spawn_wolf(f.ground(-1));
    Zombie* zombie = part.zombies().make_zombie(f.ground(0, 2));
    Alien* alien = part.aliens().make_alien(int(AlienKind::KVARRA), f.ground(0, -2));
    Wolf* far = part.animals().spawn_wolf(f.ground(7));
    ASSERT_TRUE(chicken && wolf && zombie && alien && far);
    const int chicken_hp = chicken->health, wolf_hp = wolf->health, zombie_hp = zombie->health;
    const int alien_hp = alien->health, far_hp = far->health;
    f.s.frames(1);

    WeatherFx* fx = f.s.world->part<SkyPart>()->weather_fx();
    ASSERT_NE(fx, nullptr);
    fx->strike(glm::normalize(f.ground(0)), 41, true);

    EXPECT_DOUBLE_EQ(hero.life().survival.vitals.health, 100.0 - 16.0);
    EXPECT_EQ(hero.life().survival.stats.cause(), "Молния");
    EXPECT_TRUE(hero.life().is_burning());
    EXPECT_EQ(f.s.hud->notice(), "В вас ударила молния!");
    EXPECT_LT(chicken->health, chicken_hp);
    EXPECT_LT(wolf->health, wolf_hp);
    EXPECT_LT(zombie->health, zombie_hp);
    EXPECT_LT(alien->health, alien_hp);
    EXPECT_EQ(far->health, far_hp);
}
