// Aliens in the hero's own scene: a crawler runs at the hero on the World's
// collision and bites, the bite names it, bare hands cannot hurt it and a
// pick strikes it down for a counted kill with its chitin in the World; a
// resin walker's blow slows the hero; the chief's horn sends the Kvarra
// warriors near the hero fleeing.
#include <algorithm>
#include <functional>
#include <string>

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
        hero().life().sleep.set_want_wake(false);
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
        h.look().set_forward(glm::normalize(flat));
        h.look().set_pitch(std::asin(std::clamp(glm::dot(d, up), -1.0, 1.0)));
        h.apply_basis();
    }
    void hold(ItemId item) {
        Player& h = hero();
        h.inv.inventory.clear();
        h.inv.refresh_hotbar();
        if (item < 0) return;
        h.inv.give(item, 1);
        const auto& belt = h.inv.hotbar;
        h.inv.select(int(std::find(belt.begin(), belt.end(), item) - belt.begin()));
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
    EXPECT_EQ(hero.life().survival.stats.cause(), "Цепень");
    hero.life().survival.stats.set_grace_left(1.0e6);  // the fight, not the bites, is under test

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
    int chitin = hero.inv.bag_contents().count(ItemIds::CHITIN) ? hero.inv.bag_contents().at(ItemIds::CHITIN) : 0;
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
    EXPECT_GT(hero.life().survival.damage.slow_left(), 2.0);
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

TEST(AlienScene, a_warrior_at_exactly_thirty_metres_does_not_flee_the_horn) {
    Field f;
    f.frame();
    const std::optional<glm::dvec3> p = f.s.world->player_position();
    ASSERT_TRUE(p.has_value());
    // Along the axis the hero stands farthest out on: adding 30 m there is exact.
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (std::abs((*p)[k]) > std::abs((*p)[axis])) axis = k;
    glm::dvec3 at = *p;
    at[axis] += (*p)[axis] > 0.0 ? -30.0 : 30.0;
    Alien* edge = f.aliens().make_alien(int(AlienKind::KVARRA), at);
    ASSERT_EQ(glm::length(edge->position() - *p), 30.0);
    f.hero().life().use_medicine(Items::CHIEF_HORN);
    EXPECT_DOUBLE_EQ(edge->flee, 0.0);
}

TEST(AlienScene, the_site_boss_dying_marks_its_planet_cleared_and_only_the_boss_does) {
    Field f;
    AlienPack& pack = f.aliens();
    Alien* crawler = pack.make_alien(int(AlienKind::CRAWLER), f.ground(6));
    Alien* boss = pack.make_alien(int(AlienKind::BROOD), f.ground(-6));
    pack.boss = boss;
    crawler->take_damage(99);
    EXPECT_TRUE(f.s.world->derelict_cleared.empty());
    boss->take_damage(200);
    EXPECT_EQ(f.s.world->derelict_cleared.count(f.s.world->planet_name()), 1u);
    EXPECT_EQ(pack.boss, nullptr);
}

TEST(AlienScene, a_fauna_planet_sends_its_pack_from_beyond_twenty_metres_about_the_hero) {
    HeroScene s(3);
    ASSERT_TRUE(s.run_until_idle());
    s.world->profile.fauna = "kuznya";
    AlienPack& pack = s.world->part<CreaturesPart>()->aliens();
    for (int n = 0; n < 60 * 10 && pack.aliens().empty(); ++n) {
        s.now_ms += 1000.0 / 60.0;
        s.frame();
    }
    ASSERT_FALSE(pack.aliens().empty()) << "no pack came in 10 s";
    EXPECT_GE(pack.aliens().size(), 2u);
    EXPECT_LE(pack.aliens().size(), 3u);
    for (const Alien* a : pack.aliens()) {
        EXPECT_EQ(a->kind, AlienKind::PRISONER);
        const double d = glm::length(a->position() - s.player->position_d());
        EXPECT_GT(d, 18.0);
        EXPECT_LT(d, 38.0);
    }
}

TEST(AlienScene, a_blaster_shot_at_an_aliens_body_hurts_it_and_one_at_its_head_kills_it) {
    Field f;
    Player& hero = f.hero();
    AlienPack& pack = f.aliens();
    f.hold(Items::BLASTER);
    hero.weapon_ammo[Items::BLASTER] = 12;
    for (int n = 0; n < 10; ++n) f.frame();
    struct Case {
        const char* where;
        double at;  // height on the body as a share of it
        bool dead;
    };
    for (const Case c : {Case{"the body", 0.45, false}, Case{"the head", 0.92, true}}) {
        SCOPED_TRACE(c.where);
        Alien* p = pack.make_alien(int(AlienKind::PRISONER), f.ground(6));
        // Held where it stands (its owner is elsewhere) so the aim is exact.
        p->net_puppet = true;
        f.frame();
        const int before = p->health;
        f.aim_at(p->position() + p->mob_up() * (p->hit_height() * c.at));
        f.s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, true));
        f.frame();
        f.s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, false));
        f.frame();
        EXPECT_LT(p->health, before);
        EXPECT_EQ(p->dead(), c.dead);
        for (int n = 0; n < 120; ++n) f.frame();
        pack.clear();
    }
}

// Each kind's own way, played in the hero's scene on the World's own
// collision and clock: the alien is set down by the standing hero and the
// scene runs until the way shows or the time is up.
TEST(AlienScene, each_kind_shows_its_way_by_the_hero) {
    struct Case {
        const char* way;
        AlienKind kind;
        int cells;  // where it is set down, columns from the hero
        double seconds;
        std::function<bool(Alien&, AlienPack&)> shown;
    };
    const Case cases[] = {
        {"a crawler leaps at the hero", AlienKind::CRAWLER, 5, 2.0,
         [](Alien& a, AlienPack&) { return glm::dot(a.velocity, a.mob_up()) > 3.0; }},
        {"a lurker creeps up cloaked", AlienKind::LURKER, 16, 0.5, [](Alien& a, AlienPack&) { return a.cloaked(); }},
        {"a brood releases crawlers", AlienKind::BROOD, 12, 5.0,
         [](Alien& a, AlienPack& p) { return a.kids().size() == 2 && p.aliens().size() == 3; }},
        {"a guardian wakes as the hero nears its home", AlienKind::GUARDIAN, 10, 0.5,
         [](Alien& a, AlienPack&) { return a.awake(); }},
        {"a tunnel hunter surfaces by the hero", AlienKind::HUNTER, 9, 6.0,
         [](Alien& a, AlienPack&) { return !a.burrowed(); }},
        {"a matriarch screams", AlienKind::MATRIARCH, 12, 5.0,
         [](Alien& a, AlienPack&) { return std::string(a.clip()) == "Scream"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        Field f;
        f.hero().life().survival.stats.set_grace_left(1.0e6);
        Alien* a = f.aliens().make_alien(int(c.kind), f.ground(c.cells));
        ASSERT_NE(a, nullptr);
        bool shown = false;
        for (int n = 0; n < int(c.seconds * 60) && !shown; ++n) {
            f.frame();
            shown = c.shown(*a, f.aliens());
        }
        EXPECT_TRUE(shown);
    }
    // A hurt prisoner runs in frenzy; a still hero 10 m off is not heard by the pale.
    Field f;
    Alien* p = f.aliens().make_alien(int(AlienKind::PRISONER), f.ground(12));
    Alien* pale = f.aliens().make_alien(int(AlienKind::PALE), f.ground(-10));
    for (int n = 0; n < 20; ++n) f.frame();
    p->take_damage(1);
    double fastest = 0.0;
    for (int n = 0; n < 60; ++n) {
        f.frame();
        fastest = std::max(fastest, p->walk_speed());
    }
    EXPECT_GT(fastest, 4.5);
    EXPECT_DOUBLE_EQ(pale->alert, 0.0);
}
