// Each alien kind's way of hunting, as a scenario on the flat world with a
// fake clock: the crawler's leap, the lurker's cloak, the brood's kids, the
// guardian's sleep, the prisoner's frenzy, the pale's hearing, the
// matriarch's scream and the tunnel hunter's burrowing.
#include <gtest/gtest.h>

#include "creatures/alien.h"
#include "creatures/alien_field.h"

namespace {

using V = glm::dvec3;

double flat_dist(const V& a, const V& b) {
    const V u = glm::normalize(a);
    const V d = b - a;
    return glm::length(d - u * glm::dot(d, u));
}


}  // namespace

TEST(AlienWays, a_crawler_leaps_from_between_two_and_six_metres_at_most_every_two_point_eight_seconds) {
    Aliens a;
    a.hero_off(5.0);
    Alien* c = a.pack.make_alien(int(AlienKind::CRAWLER), Aliens::at());
    std::vector<double> leaps;
    double last_up = 0.0;
    a.run(3.5, [&] {
        const double up = glm::dot(c->velocity, glm::normalize(c->position()));
        if (up > 4.0 && last_up <= 4.0) leaps.push_back(a.world.clock);
        last_up = up;
    });
    ASSERT_GE(leaps.size(), 1u);
    EXPECT_LT(leaps[0], 0.1);
    for (size_t k = 1; k < leaps.size(); ++k) EXPECT_GE(leaps[k] - leaps[k - 1], 2.8 - 1e-9);
    // A crawler far off only runs.
    Aliens far;
    far.hero_off(20.0);
    Alien* f = far.pack.make_alien(int(AlienKind::CRAWLER), Aliens::at());
    far.run(0.5);
    EXPECT_LT(std::abs(glm::dot(f->velocity, glm::normalize(f->position()))), 0.01);
    EXPECT_NEAR(f->walk_speed(), 5.2, 0.2);
}

TEST(AlienWays, a_lurker_creeps_cloaked_from_afar_and_shows_itself_within_fourteen_metres) {
    struct Case {
        double hero;
        bool cloaked;
        double pace;
    };
    for (const Case c : {Case{30.0, true, 1.3}, Case{17.0, true, 2.6}, Case{10.0, false, 8.5}}) {
        SCOPED_TRACE(c.hero);
        Aliens a;
        a.hero_off(c.hero);
        Alien* l = a.pack.make_alien(int(AlienKind::LURKER), Aliens::at());
        a.run(0.3, [&] { a.world.hero_at = l->position() + Aliens::side(Aliens::at()) * c.hero; });
        EXPECT_EQ(l->cloaked(), c.cloaked);
        EXPECT_NEAR(l->walk_speed(), c.pace, 0.2);
    }
    // A hit from afar reveals it and it charges, shown, until its prey is
    // out of its sight.
    Aliens a;
    a.hero_off(30.0);
    Alien* l = a.pack.make_alien(int(AlienKind::LURKER), Aliens::at());
    a.run(0.2);
    ASSERT_TRUE(l->cloaked());
    l->take_damage(1);
    EXPECT_FALSE(l->cloaked());
    a.run(7.0, [&] { a.world.hero_at = l->position() + Aliens::side(Aliens::at()) * 30.0; });
    EXPECT_FALSE(l->cloaked());
    EXPECT_NEAR(l->walk_speed(), 8.5, 0.2);
    a.run(0.1, [&] { a.world.hero_at = l->position() + Aliens::side(Aliens::at()) * 50.0; });
    EXPECT_TRUE(l->cloaked());
}

TEST(AlienWays, a_brood_releases_two_crawlers_at_a_time_every_eleven_seconds_up_to_five) {
    Aliens a;
    a.hero_off(20.0);
    Alien* b = a.pack.make_alien(int(AlienKind::BROOD), Aliens::at());
    a.run(3.9);
    EXPECT_EQ(a.pack.aliens().size(), 1u);
    a.run(0.2);
    ASSERT_EQ(a.pack.aliens().size(), 3u);
    EXPECT_STREQ(b->clip(), "Spawn");
    for (const Alien* k : b->kids()) {
        EXPECT_EQ(k->kind, AlienKind::CRAWLER);
        EXPECT_GT(glm::dot(k->velocity, glm::normalize(k->position())), 0.0);  // tossed out
    }
    // The kids would run off to the hero: it stands far out of their sight.
    a.world.hero_at = b->position() + Aliens::side(Aliens::at()) * 25.0;
    a.run(11.0);
    EXPECT_EQ(a.pack.aliens().size(), 5u);
    a.run(11.0);
    EXPECT_EQ(a.pack.aliens().size(), 6u);  // one more fills the five
    a.run(11.0);
    EXPECT_EQ(b->kids().size(), 5u);
    EXPECT_EQ(a.pack.aliens().size(), 6u);
    // A dead kid leaves room for one more.
    b->kids()[0]->take_damage(99);
    a.run(12.0);
    EXPECT_EQ(b->kids().size(), 5u);
}

TEST(AlienWays, a_guardian_sleeps_until_prey_nears_its_home_and_sleeps_again_after_eight_calm_seconds) {
    Aliens a;
    const V s = Aliens::side(Aliens::at());
    a.hero_off(20.0);
    Alien* g = a.pack.make_alien(int(AlienKind::GUARDIAN), Aliens::at());
    a.run(2.0);
    EXPECT_FALSE(g->awake());
    EXPECT_EQ(g->net_act(), 6);
    EXPECT_LT(flat_dist(g->position(), Aliens::at()), 1e-6);
    a.world.hero_at = Aliens::at() + s * 13.0;
    a.run(0.1);
    EXPECT_TRUE(g->awake());
    EXPECT_STREQ(g->clip(), "Wake");
    EXPECT_EQ(g->net_act(), 7);
    // The prey walks off beyond 22 m of home: the guardian goes back and,
    // calm at home for 8 s, falls asleep.
    a.world.hero_at = Aliens::at() + s * 40.0;
    a.run(2.0);
    EXPECT_TRUE(g->awake());
    a.run(8.0);
    EXPECT_FALSE(g->awake());
    // A hit wakes it on its owner's machine.
    g->take_damage(1);
    EXPECT_TRUE(g->awake());
}

TEST(AlienWays, a_hurt_prisoner_runs_in_frenzy_for_five_seconds) {
    Aliens a;
    a.hero_off(30.0);
    Alien* p = a.pack.make_alien(int(AlienKind::PRISONER), Aliens::at());
    const auto keep_away = [&] { a.world.hero_at = p->position() + Aliens::side(Aliens::at()) * 30.0; };
    a.run(0.3, keep_away);
    EXPECT_NEAR(p->walk_speed(), 3.2, 0.1);
    p->take_damage(1);
    a.run(1.0, keep_away);
    EXPECT_NEAR(p->walk_speed(), 5.6, 0.1);
    EXPECT_STREQ(p->clip(), "Walk");
    a.run(4.2, keep_away);
    EXPECT_NEAR(p->walk_speed(), 3.2, 0.1);
}

TEST(AlienWays, the_pale_hear_a_running_hero_or_its_noise_but_not_a_still_one_past_six_metres) {
    struct Case {
        const char* what;
        double hero_pace;
        bool quiet;
        double noise;
        bool alerted;
    };
    const Case cases[] = {
        {"still, 10 m off", 0.0, false, 0.0, false},
        {"walking at 4 m/s", 4.0, false, 0.0, false},
        {"running at 7 m/s", 7.0, false, 0.0, true},
        {"running at 7 m/s in quiet boots", 7.0, true, 0.0, false},
        {"sprinting at 10 m/s in quiet boots", 10.0, true, 0.0, true},
        {"still but noisy", 0.0, false, 1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Aliens a;
        a.pack.quiet = [&](int) { return c.quiet; };
        a.pack.noise = [&](int) { return c.noise; };
        Alien* p = a.pack.make_alien(int(AlienKind::PALE), Aliens::at());
        const V s = Aliens::side(Aliens::at());
        const V fwd = glm::normalize(glm::cross(glm::normalize(Aliens::at()), s));
        double t = 0.0;
        bool alerted = false;
        a.world.hero_at = Aliens::at() + s * 10.0;
        a.run(2.0, [&] {
            t += ALIEN_DT;
            // The hero paces sideways at 10 m from the pale.
            a.world.hero_at = p->position() + s * 10.0 + fwd * (c.hero_pace * t);
            alerted = alerted || p->alert > 0.0;
        });
        EXPECT_EQ(alerted, c.alerted);
    }
    // Within six metres the pale always sense the prey.
    Aliens a;
    a.hero_off(5.0);
    Alien* p = a.pack.make_alien(int(AlienKind::PALE), Aliens::at());
    a.run(0.1);
    EXPECT_GT(p->alert, 0.0);
    EXPECT_STREQ(p->clip(), "Run");
}

TEST(AlienWays, the_matriarch_screams_waking_the_pale_within_forty_metres_and_releasing_pale_kids) {
    Aliens a;
    const V s = Aliens::side(Aliens::at());
    a.hero_off(25.0);
    Alien* m = a.pack.make_alien(int(AlienKind::MATRIARCH), Aliens::at());
    Alien* near = a.pack.make_alien(int(AlienKind::PALE), Aliens::at() - s * 30.0);
    Alien* far = a.pack.make_alien(int(AlienKind::PALE), Aliens::at() - s * 45.0);
    m->set_spawn_cooldown(0.0);
    a.run(ALIEN_DT);
    EXPECT_STREQ(m->clip(), "Scream");
    EXPECT_EQ(m->net_act(), 4);
    EXPECT_GT(near->alert, 9.9);
    EXPECT_DOUBLE_EQ(far->alert, 0.0);
    ASSERT_EQ(m->kids().size(), 2u);
    for (const Alien* k : m->kids()) EXPECT_EQ(k->kind, AlienKind::PALE);
    // Busy screaming it stands.
    EXPECT_LT(m->walk_speed(), 1e-6);
    a.run(12.1);
    EXPECT_EQ(m->kids().size(), 4u);
    a.run(12.1);
    EXPECT_EQ(m->kids().size(), 4u);
}

TEST(AlienWays, a_tunnel_hunter_glides_burrowed_surfaces_by_its_prey_and_digs_in_again) {
    Aliens a;
    a.hero_off(20.0);
    Alien* h = a.pack.make_alien(int(AlienKind::HUNTER), Aliens::at());
    ASSERT_TRUE(h->burrowed());
    EXPECT_FALSE(h->body().collides());
    // Burrowed: no hit lands, no sound, no feedback.
    int cries = 0;
    a.pack.hurt_sound = [&cries](const Alien&) { ++cries; };
    h->take_damage(50);
    EXPECT_EQ(h->health, 120);
    EXPECT_EQ(cries, 0);
    double surfaced = -1.0;
    a.run(4.0, [&] {
        if (surfaced >= 0.0 || h->burrowed()) return;
        surfaced = a.world.clock;
        EXPECT_STREQ(h->clip(), "Emerge");
        EXPECT_TRUE(h->busy());
    });
    ASSERT_GT(surfaced, 0.0);
    EXPECT_TRUE(h->body().collides());
    EXPECT_LT(flat_dist(h->position(), *a.world.hero_at), 3.6);
    h->take_damage(10);
    EXPECT_EQ(h->health, 110);
    EXPECT_EQ(cries, 1);
    // It comes up for 1 s, stays up five, then digs in for 0.9 s (a blow's
    // lock may hold it a little) and stays down 2.5 s.
    a.world.hero_at = h->position() + Aliens::side(Aliens::at()) * 2.0;
    double dug = -1.0;
    a.run(8.0, [&] {
        a.world.hero_at = h->position() + Aliens::side(Aliens::at()) * 2.0;
        if (dug < 0.0 && h->burrowed()) dug = a.world.clock;
    });
    ASSERT_GT(dug, 0.0);
    EXPECT_NEAR(dug - surfaced, 1.0 + 5.0 + 0.9, 0.65);
    EXPECT_TRUE(h->burrowed() || a.world.clock - dug >= 2.5 - 1e-9);
    Aliens b;
    b.hero_off(2.0);
    Alien* g = b.pack.make_alien(int(AlienKind::HUNTER), Aliens::at());
    g->set_under_min(2.5);
    double up_at = -1.0;
    b.run(3.0, [&] {
        b.world.hero_at = g->position() + Aliens::side(Aliens::at()) * 2.0;
        if (up_at < 0.0 && !g->burrowed()) up_at = b.world.clock;
    });
    // Just dug in, it may not surface for 2.5 s even with prey at its side.
    EXPECT_GE(up_at, 2.5 - 1e-9);
}
