// Aliens in the hero's own scene: a crawler runs at the hero on the World's
// collision and bites, the bite names it, bare hands cannot hurt it and a
// pick strikes it down for a counted kill with its chitin in the World; a
// resin walker's blow slows the hero; the chief's horn sends the Kvarra
// warriors near the hero fleeing.
#include <algorithm>

#include "creatures/creatures_part.h"
#include "hero_scene.h"
#include "items/drop_item.h"
#include "items/items.h"

namespace {

struct Field {
    static constexpr int TOP = 66;
    HeroScene s{1};
    BlockCell c;

    Field() {
        EXPECT_TRUE(s.run_until_idle());
        c = s.spawn_cell();
        s.flatten(c, TOP, 7);
        s.stand(c, TOP);
        hero().life().sleep._want_wake = false;
        hero().life().survival.vitals.health = 100.0;
    }
    Player& hero() { return *s.player; }
    AlienPack& aliens() { return s.world->part<CreaturesPart>()->aliens(); }
    glm::dvec3 ground(int cells) const {
        return Geom::direction(c.face, c.i + cells + 0.5, c.j + 0.5) * (Geom::layer_radius(TOP) + 1.0);
    }
    void aim_at(const glm::dvec3& at) {
        Player& h = hero();
        const glm::dvec3 up = h.up_vector();
        const glm::dvec3 d = glm::normalize(at - h.camera_position());
        const glm::dvec3 flat = d - up * glm::dot(d, up);
        if (glm::length(flat) < 1e-6) return;
        h._fwd = glm::normalize(flat);
        h._pitch = std::asin(std::clamp(glm::dot(d, up), -1.0, 1.0));
        h._apply_basis();
    }
    void hold(ItemId item) {
        Player& h = hero();
        h.inv.inventory.clear();
        h._refresh_hotbar();
        if (item < 0) return;
        h.give(item, 1);
        const auto& belt = h.inv.hotbar;
        h._select(int(std::find(belt.begin(), belt.end(), item) - belt.begin()));
    }
    void frame() {
        s.now_ms += 1000.0 / 60.0;
        s.frame();
    }
};

}  // namespace

TEST(AlienScene, a_crawler_bites_the_hero_and_a_pick_not_bare_hands_strikes_it_down) {
    Field f;
    Player& hero = f.hero();
    Alien* crawler = f.aliens().make_alien(int(AlienKind::CRAWLER), f.ground(5));
    ASSERT_NE(crawler, nullptr);
    double bitten_at = -1.0;
    for (int n = 0; n < 60 * 6 && bitten_at < 0.0; ++n) {
        f.frame();
        if (hero.life().survival.vitals.health < 100.0) bitten_at = n / 60.0;
    }
    ASSERT_GE(bitten_at, 0.0) << "the crawler never reached the hero";
    EXPECT_DOUBLE_EQ(hero.life().survival.vitals.health, 100.0 - 6.0);
    EXPECT_EQ(hero.life().survival.stats._cause, "Цепень");
    hero.life().survival.stats._grace_left = 1.0e6;  // the fight, not the bites, is under test

    // Bare hands: the crawler takes no harm.
    f.hold(-1);
    f.s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, true));
    for (int n = 0; n < 60 * 2; ++n) {
        f.aim_at(crawler->position() + crawler->mob_up() * 0.35);
        f.frame();
    }
    EXPECT_EQ(crawler->health, 6);
    // A pick: three blows of two.
    f.hold(Items::PICK_STONE);
    for (int n = 0; n < 60 * 20 && !crawler->dead(); ++n) {
        f.aim_at(crawler->position() + crawler->mob_up() * 0.35);
        f.frame();
    }
    f.s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, false));
    ASSERT_TRUE(crawler->dead()) << "the hero never struck the crawler down";
    for (int n = 0; n < 120; ++n) f.frame();
    EXPECT_EQ(hero.life().survival.stats.count_of("kills", "Цепень"), 1);
    EXPECT_TRUE(f.aliens().aliens().empty());
    // Lying in the World, or already picked up by the hero beside it.
    int chitin = hero.bag_contents().count(ItemIds::CHITIN) ? hero.bag_contents().at(ItemIds::CHITIN) : 0;
    for (engine::Node* n : f.s.world->children())
        if (auto* d = dynamic_cast<DropItem*>(n); d && d->item == ItemIds::CHITIN) chitin += d->count;
    EXPECT_GE(chitin, 1);
    EXPECT_LE(chitin, 2);
}

TEST(AlienScene, a_resin_walker_rises_strikes_nine_and_slows_the_hero) {
    Field f;
    Player& hero = f.hero();
    f.aliens().make_alien(int(AlienKind::RESIN_WALKER), f.ground(2));
    for (int n = 0; n < 60 * 4 && hero.life().survival.vitals.health >= 100.0; ++n) f.frame();
    EXPECT_DOUBLE_EQ(hero.life().survival.vitals.health, 100.0 - 9.0);
    EXPECT_GT(hero.life().survival.damage._slow_left, 2.0);
}

TEST(AlienScene, the_chiefs_horn_sends_the_warriors_within_thirty_metres_fleeing) {
    Field f;
    AlienPack& pack = f.aliens();
    const glm::dvec3 step = f.ground(1) - f.ground(0);
    Alien* near = pack.make_alien(int(AlienKind::KVARRA), f.ground(6));
    Alien* far = pack.make_alien(int(AlienKind::KVARRA), f.ground(0) + step * 36.0);
    near->rage = 5.0;
    f.frame();
    f.hero().life().use_medicine(Items::CHIEF_HORN);
    EXPECT_GT(near->flee, 7.0);
    EXPECT_DOUBLE_EQ(near->rage, 0.0);
    EXPECT_DOUBLE_EQ(far->flee, 0.0);
    EXPECT_EQ(f.s.hud->notice(), "Рог вождя гудит над дюнами: воины Кварры бегут!");
}
