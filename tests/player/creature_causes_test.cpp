// Creatures in the hero's own scene: a bite or peck names the creature that
// gave it, a wolf that bites the hero to death ends the world with the
// wolf's advice, and a wolf the hero strikes down counts as a kill.
#include <algorithm>

#include "creatures/creatures_part.h"
#include "frontend/game_over.h"
#include "hero_scene.h"
#include "items/corpse.h"
#include "items/items.h"
#include "net/net_avatar.h"

namespace {

struct DeletingSave : CountingSave {
    int deleted = 0;
    void delete_save() override { ++deleted; }
};

// Flat stone around the spawn with the hero standing on it; every harm the
// hero takes is its own (no print grace, no sleep).
struct Field {
    static constexpr int TOP = 66;
    DeletingSave save;
    HeroScene s{1, true, [this](HeroScene& h) { h.player->save = &save; }};
    BlockCell c;

    Field() {
        EXPECT_TRUE(s.run_until_idle());
        c = s.spawn_cell();
        s.flatten(c, TOP, 7);
        s.stand(c, TOP);
        hero().life().sleep.set_want_wake(false);
    }
    Player& hero() { return *s.player; }
    AnimalLife& animals() { return s.world->part<CreaturesPart>()->animals(); }
    // A point on the ground `cells` columns along i from the hero's column.
    glm::dvec3 ground(int cells) const {
        return Geom::direction(c.face, c.i + cells + 0.5, c.j + 0.5) * (Geom::layer_radius(TOP) + 1.0);
    }
    // The player turns the view onto a point, as the mouse would.
    void aim_at(const glm::dvec3& at) {
        Player& h = hero();
        const glm::dvec3 up = h.up_vector();
        const glm::dvec3 d = glm::normalize(at - h.camera_position());
        glm::dvec3 flat = d - up * glm::dot(d, up);
        if (glm::length(flat) < 1e-6) return;
        h.look().set_forward(glm::normalize(flat));
        h.look().set_pitch(std::asin(std::clamp(glm::dot(d, up), -1.0, 1.0)));
        h.apply_basis();
    }
    // A little later on the hero's clock, so the next hit notes its own cause.
    void later() { s.now_ms += 1000.0; }
};

}  // namespace

TEST(CreatureCauses, a_hit_names_the_creature_it_came_from) {
    Field f;
    Player& hero = f.hero();
    AnimalLife& life = f.animals();
    NetAvatar::Services sv;
    sv.physics = &f.s.world->physics();
    sv.load_models = false;
    auto* other = static_cast<NetAvatar*>(f.s.world->add_child(std::make_unique<NetAvatar>(7, sv)));
    other->setup("Боря", 7);
    other->aim(f.ground(-3), glm::dvec3(1.0, 0.0, 0.0), glm::normalize(f.ground(-3)));
    f.s.frames(2);

    // Where the hit comes from, and how its creature leaves afterwards so
    // that each stands alone by the hero.
    struct Source {
        glm::dvec3 from;
        std::function<void()> leave;
    };
    auto chicken = [&](bool chick, bool rooster) {
        Chicken* b = life.spawn_hatched(f.ground(2), chick, rooster, 1, 0.0);
        return Source{b->position(), [b] { b->mark_removed(); }};
    };
    struct Case {
        const char* what;
        std::function<Source()> source;
        const char* cause;
    };
    const Case cases[] = {
        {"hen", [&] { return chicken(false, false); }, "Курица"},
        {"rooster", [&] { return chicken(false, true); }, "Петух"},
        {"chick, a future rooster", [&] { return chicken(true, true); }, "Цыплёнок"},
        {"wolf",
         [&] {
             Wolf* w = life.spawn_wolf(f.ground(2));
             return Source{w->position(), [w] { w->mark_removed(); }};
         },
         "Волк"},
        {"another player's figure", [&] { return Source{other->figure_position(), [] {}}; }, "Другой игрок"},
        {"nothing within 4.5 m", [&] { return Source{f.ground(5) + glm::normalize(f.ground(5)) * 3.0, [] {}}; },
         "Нападение"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.later();
        hero.life().survival.vitals.health = 20.0;
        const Source src = c.source();
        // The animals' own way of hurting the hero, as a bite or a peck lands.
        static_cast<WolfHost&>(life).hit_hero(2, src.from);
        EXPECT_EQ(hero.life().survival.stats.cause(), c.cause);
        EXPECT_DOUBLE_EQ(hero.life().survival.vitals.health, 18.0);
        src.leave();
        f.s.frames(2);
    }
}

TEST(CreatureCauses, a_wolf_bites_the_hero_to_death_and_the_end_names_it) {
    Field f;
    Player& hero = f.hero();
    hero.inv.inventory = {{Items::APPLE, 3}};
    Wolf* wolf = f.animals().spawn_wolf(f.ground(3));
    wolf->take_damage(1, hero.position_d());  // an angry wolf goes for the hero
    for (int n = 0; n < 60 * 20 && !f.s.tree.root()->find_child("GameOver"); ++n) {
        f.s.now_ms += 1000.0 / 60.0;
        f.s.frame();
    }
    auto* screen = dynamic_cast<GameOver*>(f.s.tree.root()->find_child("GameOver"));
    ASSERT_NE(screen, nullptr) << "the wolf never killed the hero";
    const HeroStats& stats = hero.life().survival.stats;
    EXPECT_EQ(stats.last_death_cause, "Волк");
    EXPECT_EQ(stats.count_of("deaths", "Волк"), 1);
    EXPECT_EQ(screen->last_cause, "Волк");
    EXPECT_NE(screen->report().find("Волки живут в лесу"), std::string::npos) << screen->report();
    EXPECT_EQ(f.save.deleted, 1);
    // The grave keeps the bag under the same cause.
    std::vector<Corpse*> graves;
    for (engine::Node* n : f.s.world->children())
        if (auto* g = dynamic_cast<Corpse*>(n)) graves.push_back(g);
    ASSERT_EQ(graves.size(), 1u);
    EXPECT_EQ(graves[0]->cause, "Волк");
}

TEST(CreatureCauses, a_wolf_the_hero_strikes_down_counts_as_a_kill) {
    Field f;
    Player& hero = f.hero();
    hero.life().survival.stats.set_grace_left(1.0e6);  // the fight, not the bites, is under test
    hero.inv.inventory.clear();
    hero.inv.refresh_hotbar();
    hero.inv.give(Items::PICK_STONE, 1);
    const auto& belt = hero.inv.hotbar;
    hero.inv.select(int(std::find(belt.begin(), belt.end(), Items::PICK_STONE) - belt.begin()));
    Wolf* wolf = f.animals().spawn_wolf(f.ground(2));
    const engine::AliveToken alive = wolf->creature_alive();

    f.s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, true));
    for (int n = 0; n < 60 * 30 && !alive.expired() && !wolf->creature_dead(); ++n) {
        f.aim_at(wolf->position() + wolf->mob_up() * 0.5);
        f.s.now_ms += 1000.0 / 60.0;
        f.s.frame();
    }
    f.s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, false));
    ASSERT_TRUE(alive.expired() || wolf->creature_dead()) << "the hero never struck the wolf down";
    // The kill is counted at the once-a-second look at the creatures hit.
    for (int n = 0; n < 90; ++n) {
        f.s.now_ms += 1000.0 / 60.0;
        f.s.frame();
    }
    EXPECT_EQ(hero.life().survival.stats.count_of("kills", "Волк"), 1);
    EXPECT_EQ(hero.life().survival.stats.watched_mobs(), 0u);
}
