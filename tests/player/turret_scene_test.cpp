// The derelict site's perimeter turrets in the hero's own scene: the built
// site stands two of them on its ground, each with a box body, and the
// hero's pick, swung at one through the hands as at a pod, takes it apart
// for its chips and fragments.
#include <algorithm>
#include <cmath>

#include "creatures/creatures_part.h"
#include "creatures/turret.h"
#include "hero_scene.h"
#include "items/contents.h"
#include "items/items.h"
#include "sky/solar_system.h"

namespace {

constexpr int OUTPOST_PLANET = 4;  // the planet whose site is the outpost

}  // namespace

TEST(TurretScene, the_built_site_stands_turrets_the_hero_takes_apart_with_a_pick) {
    HeroScene s(2);
    ASSERT_TRUE(s.run_until_idle());
    auto* sys = dynamic_cast<SolarSystem*>(s.world->parent()->find_child("SolarSystem"));
    ASSERT_NE(sys, nullptr);
    sys->change_planet(OUTPOST_PLANET);
    ASSERT_TRUE(s.run_until_idle());
    CreaturesPart& part = *s.world->part<CreaturesPart>();
    const DerelictSite& site = part.derelict();
    ASSERT_FALSE(site.empty());
    Player& hero = *s.player;
    hero.life().sleep.set_want_wake(false);
    hero.life().survival.stats.set_grace_left(1.0e6);  // the turrets' shots are not under test

    // Near the site: it is built once its ground is loaded.
    hero.set_position_d(site.origin() + site.dir() * 3.0);
    hero.velocity = glm::dvec3(0.0);
    for (int k = 0; k < 60 * 20 && !part.derelict_node(); ++k) {
        s.frame();
        if (k % 60 == 0) s.run_until_idle();
    }
    ASSERT_NE(part.derelict_node(), nullptr);
    const std::vector<Turret*> turrets = part.turrets();
    ASSERT_EQ(turrets.size(), 2u);
    Turret& t = *turrets[0];
    const glm::dvec3 up = glm::normalize(t.place);

    // Its box body stops a ray along its own east axis at 1.2 m up.
    const glm::dvec3 mid = t.place + up * 1.2;
    const auto hit = s.world->physics().ray_cast(mid + t.axes[0] * 3.0, mid);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->user, static_cast<void*>(static_cast<engine::Node*>(&t)));
    EXPECT_NEAR(glm::distance(hit->position, mid), Turret::BODY.x * 0.5, 0.05);

    // The hero stands 2.5 m from it, toward the site, on flat ground and
    // swings a pick at it.
    const glm::dvec3 side = glm::normalize(site.origin() - t.place - up * glm::dot(site.origin() - t.place, up));
    const BlockCell ground = Geom::block_at(t.place - up * 0.5);
    const BlockCell stand = Geom::block_at(t.place + side * 2.5 - up * 0.5);
    s.flatten(stand, ground.y, 1);
    s.stand(stand, ground.y);
    hero.inv.inventory.clear();
    hero.inv.refresh_hotbar();
    hero.inv.give(Items::PICK_STONE, 1);
    const auto& belt = hero.inv.hotbar;
    hero.inv.select(int(std::find(belt.begin(), belt.end(), Items::PICK_STONE) - belt.begin()));
    s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, true));
    for (int k = 0; k < 60 * 12 && part.turrets().size() == 2; ++k) {
        const glm::dvec3 d = glm::normalize(mid - hero.camera_position());
        const glm::dvec3 u = hero.up_vector();
        hero.look().set_forward(glm::normalize(d - u * glm::dot(d, u)));
        hero.look().set_pitch(std::asin(std::clamp(glm::dot(d, u), -1.0, 1.0)));
        hero.apply_basis();
        s.now_ms += 1000.0 / 60.0;
        s.frame();
    }
    s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, false));
    s.frame();
    EXPECT_EQ(part.turrets().size(), 1u) << "the pick never took the turret apart";
    EXPECT_EQ(Contents::count(hero.inv.inventory, ItemIds::CHIP), 2);
    EXPECT_EQ(Contents::count(hero.inv.inventory, ItemIds::METAL_FRAGMENT), 6);
}
