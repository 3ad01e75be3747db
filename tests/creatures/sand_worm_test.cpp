/*
 * Runs the sand worm, its body model and its spawner against a small fake world whose top layer is
 * sand. Desert wires the parts together: the dunes answer the block and hero queries, and the
 * alien pack makes the worms and steps them in ticks of 1/60 s. The worm tests place the hero and
 * step until a state or a time limit is reached, then read the worm and the hits and drops the
 * world recorded. The body test works on bare poses without a world, while the online test hangs a
 * fake net on the registry before the first worm is made.
 */
#include "creatures/sand_worm.h"

#include <cmath>

#include <gtest/gtest.h>

#include "creatures/flat_life.h"
#include "creatures/alien_pack.h"
#include "world/fake_object_net.h"
#include "creatures/sand_worm_body.h"
#include "creatures/worm_spawner.h"

namespace {

constexpr double DT = 1.0 / 60.0;

// Dunes: the flat world's top layer is sand, except where a test lays stone.
struct Dunes : FlatLife {
    Dunes() {}
    std::function<bool(int i, int j)> stone;
    // An entry in cells or a stone column falls through to FlatLife, so overrides win over the
    // sand. The stone function is tested before it is called, because calling an empty
    // std::function throws.
    int block_ijy(int f, int i, int j, int y) const override {
        if (y == TOP && f == 4 && !(stone && stone(i, j)) && !cells.count({f, i, j, y})) return Vox::SAND;
        return FlatLife::block_ijy(f, i, j, y);
    }
    std::optional<glm::dvec3> zone_centre;
    // Without a centre no point is in the zone. With one, it is a ball of 20 m whose edge no
    // longer counts.
    bool in_safe_spawn(const glm::dvec3& p) const override { return zone_centre && glm::length(p - *zone_centre) < 20.0; }
};

struct Desert {
    Dunes world;
    MobRegistry registry;
    // Stays below registry: members are built in order of declaration and this one is built from
    // it.
    AlienPack walkers{registry};
    FakeObjectNet net;
    glm::dvec3 den = FlatLife::ground(3000.5, 3000.5);
    Desert() {
        walkers.set_world(&world);
        walkers.set_seed(5);
    }
    // A point `metres` from the den along the face's i axis.
    static glm::dvec3 along(double metres, double across = 0.0) {
        // Metres per column, measured once between two neighbouring columns at the den. The same
        // scale serves both axes, which holds near the den only.
        static const double COL = glm::length(FlatLife::ground(3001.5, 3000.5) - FlatLife::ground(3000.5, 3000.5));
        return FlatLife::ground(3000.5 + metres / COL, 3000.5 + across / COL);
    }
    void run(double s) {
        // Adding 0.5 rounds to the nearest tick, where a plain cast could lose one to
        // floating-point error: 0.2 s is 12 ticks.
        for (int n = 0; n < int(s / DT + 0.5); ++n) walkers.physics_step(DT);
    }
    // The condition is tested before the first step, so one that already holds returns 0 at once.
    // Running out of time returns as well, so the caller has to check the condition again
    // afterwards.
    double run_until(const std::function<bool()>& done, double max_s) {
        double t = 0.0;
        while (!done() && t < max_s) {
            walkers.physics_step(DT);
            t += DT;
        }
        return t;
    }
    SandWorm* make_worm(const glm::dvec3& at) {
        // The cast is unchecked and relies on KIND naming a SandWorm; a null result stays null.
        return static_cast<SandWorm*>(walkers.make_alien(SandWorm::KIND, at));
    }
    // Takes away the part of the offset along the worm's up, which leaves the distance over the
    // ground: a hero 3 m across and 2 m higher counts as 3 m. The hero must be set, since hero_at
    // is dereferenced without a check.
    double flat_to_hero(const SandWorm& w) const {
        const glm::dvec3 u = glm::normalize(w.position());
        const glm::dvec3 to = *world.hero_at - w.position();
        return glm::length(to - u * glm::dot(to, u));
    }
};

}  // namespace

TEST(SandWorm, spirals_in_burrowed_surfaces_under_the_prey_with_a_lunge_strikes_and_digs_back_in) {
    Desert d;
    d.world.hero_at = Desert::along(20.0);
    SandWorm* w = d.make_worm(d.den);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->burrowed());
    EXPECT_FALSE(w->body().collides());
    const double t_up = d.run_until([&] { return !w->burrowed(); }, 20.0);
    ASSERT_FALSE(w->burrowed()) << "it never surfaced";
    // From 20 m away it has to cover most of the way under the sand, so surfacing sooner than 15.5
    // m at run speed would mean it went too fast or came up too far out.
    EXPECT_GT(t_up, 15.5 / w->spec->run);  // it ran burrowed at its run speed at most
    EXPECT_LT(d.flat_to_hero(*w), AlienTuning::WORM_SURFACE + 0.2);
    EXPECT_STREQ(w->clip(), "Emerge");
    EXPECT_TRUE(w->body().collides());
    // The lunge out of the ground throws it up and at the prey.
    EXPECT_GT(glm::dot(w->velocity, glm::normalize(w->position())), 5.0);
    // The act code is what a puppet is driven by. Here 5 is surfacing, and further down 2 is the
    // strike, 4 the digging and bit 8 the burrow; the online test feeds the same codes back in.
    EXPECT_EQ(w->net_act(), 5);
    // Half out of the sand it raises dust.
    d.run(0.2);
    EXPECT_TRUE(w->dusty());

    // Up, it strikes for 18 and shows the strike as a lunge.
    d.run_until([&] { return !d.world.hero_hits.empty(); }, 4.0);
    // The wait ends on the tick of the first hit, so a second entry would mean two blows in one
    // tick.
    ASSERT_EQ(d.world.hero_hits.size(), 1u);
    EXPECT_EQ(d.world.hero_hits[0], 18);
    EXPECT_GT(w->lunge(), 0.5);
    EXPECT_EQ(w->net_act(), 2);

    // 3.2 s after surfacing it digs in and then must stay down 2.5 s, even
    // with the prey right at its side.
    d.run_until([&] { return w->digging(); }, 5.0);
    ASSERT_TRUE(w->digging());
    EXPECT_EQ(w->net_act(), 4);
    d.run_until([&] { return w->burrowed(); }, 2.0);
    ASSERT_TRUE(w->burrowed());
    // Read on the tick it went under, when the countdown has only just begun.
    EXPECT_NEAR(w->under_min(), AlienTuning::UNDER_MIN, 2 * DT);
    // Only bit 8 is compared, because the lower bits can carry another code beside it.
    EXPECT_EQ(w->net_act() & 8, 8);
    d.world.hero_at = w->position() + glm::cross(glm::normalize(w->position()), glm::dvec3(1, 0, 0)) * 1.0;
    // Ends 0.1 s before the minimum is over; the 0.3 s run below then carries it 0.2 s past.
    d.run(AlienTuning::UNDER_MIN - 0.1);
    EXPECT_TRUE(w->burrowed());
    d.world.hero_at = w->position() + glm::normalize(glm::cross(glm::normalize(w->position()), glm::dvec3(1, 0, 0)));
    d.run(0.3);
    EXPECT_FALSE(w->burrowed());
}

TEST(SandWorm, cannot_be_hurt_burrowed_and_killed_up_it_sinks_for_1_8_s_and_drops_its_teeth) {
    Desert d;
    d.world.hero_at = Desert::along(3.0);
    SandWorm* w = d.make_worm(d.den);
    w->take_damage(50, d.den);
    w->take_shot(50.0, d.den);
    // Neither kind of damage may count while it is burrowed, so the health is still exactly full
    // and one blow of hp kills it later.
    EXPECT_EQ(w->health, w->spec->hp);
    d.run_until([&] { return !w->burrowed(); }, 3.0);
    ASSERT_FALSE(w->burrowed());
    // Lets it rise out of the sand first, so that emerge has some height to fall from once it
    // dies.
    d.run(0.5);
    w->take_damage(w->spec->hp, d.den);
    EXPECT_TRUE(w->dead());
    EXPECT_TRUE(w->creature_dead());
    ASSERT_EQ(d.world.drops.size(), 1u);
    EXPECT_EQ(d.world.drops[0].second, ItemIds::WORM_TOOTH);
    // A second death does nothing; the body sinks away and is then gone.
    w->die_and_free();
    const double emerged = w->emerge();
    d.run(0.5);
    EXPECT_LT(w->emerge(), emerged);
    EXPECT_TRUE(w->pose().dying);
    EXPECT_EQ(d.walkers.worms().size(), 1u);
    // Half a second of the dying time has already run. The two extra ticks leave room for the pack
    // to drop the body.
    d.run(SandWorm::DIE_TIME - 0.5 + 2 * DT);
    EXPECT_TRUE(d.walkers.worms().empty());
    EXPECT_EQ(d.world.hero_hits.size(), 0u);
}

TEST(SandWorm, keeps_to_sand_dirt_and_grass_turning_along_the_edge_or_standing_when_no_way_is_good) {
    struct Case {
        const char* what;
        std::function<bool(int i, int j)> stone;
        bool moves;
    };
    const int edge = 3003;  // stone from this column on, about 2.5 m ahead
    const Case cases[] = {
        {"stone ahead: along the edge", [edge](int i, int) { return i >= edge; }, true},
        {"stone all round beyond a cell", [](int i, int j) { return std::abs(i - 3000) > 1 || std::abs(j - 3000) > 1; },
         false},
    };
    // Each case gets a fresh Desert, so that neither the worm nor the stone of one reaches the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desert d;
        d.world.stone = c.stone;
        d.world.hero_at = Desert::along(30.0);
        SandWorm* w = d.make_worm(d.den);
        const glm::dvec3 start = w->position();
        double worst = 0.0;
        for (int n = 0; n < 60 * 6; ++n) {
            d.walkers.physics_step(DT);
            const BlockCell cell = Geom::block_at(w->position() - glm::normalize(w->position()) * 0.5);
            // Stays exactly 0.0 unless a tick finds the worm over a stone column, so the check
            // below can compare without a tolerance.
            if (c.stone(cell.i, cell.j)) worst = std::max(worst, glm::length(w->position() - start));
        }
        EXPECT_EQ(worst, 0.0) << "it crossed onto stone";
        // The edge is about 2.5 m ahead, so getting more than 3 m away takes a turn along it. In
        // the other case the sand is 3 by 3 cells, 2999 to 3001, whose corners are about 2.1 m
        // from the den.
        if (c.moves) EXPECT_GT(glm::length(w->position() - start), 3.0);
        else EXPECT_LT(glm::length(w->position() - start), 2.5);
    }
}

TEST(SandWormBody, rises_out_of_the_ground_curls_forward_and_lunges_within_0_6_s) {
    SandWormBody::Pose down;
    for (const auto& p : SandWormBody::parts(down)) EXPECT_LE(p.at.y, 0.0);
    SandWormBody::Pose up;
    up.emerge = 1.0;
    const auto parts = SandWormBody::parts(up);
    EXPECT_GT(parts[0].at.y, 2.5);                                       // the head stands high
    EXPECT_LT(parts[0].at.z, 0.0);                                       // and leans forward
    for (size_t k = 1; k < parts.size(); ++k) EXPECT_LT(parts[k].at.y, parts[k - 1].at.y + 1e-9);
    // A lunge half-way bends the body 1.2 rad more: the head reaches farther forward.
    SandWormBody::Pose lunge = up;
    lunge.lunge = 0.3;
    EXPECT_LT(SandWormBody::parts(lunge)[0].at.z, parts[0].at.z - 0.5);
    // Just after a strike lunge() reads above 0.5, so 0.3 is a later moment than the 0.5 tried
    // next: the jaw passes from -0.7 to 0.55 between the two.
    EXPECT_DOUBLE_EQ(SandWormBody::jaw_opening(lunge), 0.55);
    lunge.lunge = 0.5;
    EXPECT_DOUBLE_EQ(SandWormBody::jaw_opening(lunge), -0.7);
    SandWormBody::Pose dying = up;
    dying.dying = true;
    EXPECT_DOUBLE_EQ(SandWormBody::bend(dying), 1.8);
    EXPECT_DOUBLE_EQ(SandWormBody::jaw_opening(dying), 0.2);
    // Each part's frame is orthonormal.
    for (const auto& p : parts) {
        EXPECT_NEAR(glm::length(p.basis[0]), 1.0, 1e-9);
        EXPECT_NEAR(glm::dot(p.basis[0], p.basis[1]), 0.0, 1e-9);
    }
}

TEST(WormSpawner, two_worms_a_day_a_third_of_a_day_apart_on_sand_and_never_by_the_camp_underground_or_in_a_ship) {
    struct Case {
        const char* what;
        std::function<void(WormSpawner::Frame&, Desert&)> set;
        bool comes;
    };
    const Case cases[] = {
        {"open dunes", [](WormSpawner::Frame&, Desert&) {}, true},
        {"in a ship", [](WormSpawner::Frame& f, Desert&) { f.in_ship = true; }, false},
        {"110 m from the camp", [](WormSpawner::Frame& f, Desert&) { f.camp = Desert::along(110.0); }, false},
        {"130 m from the camp", [](WormSpawner::Frame& f, Desert&) { f.camp = Desert::along(130.0); }, true},
        {"5 m under the surface",
         [](WormSpawner::Frame& f, Desert&) { f.player = glm::normalize(f.player) * (FlatLife::floor_r() - 5.0); }, false},
        {"stone all round", [](WormSpawner::Frame&, Desert& d) { d.world.stone = [](int, int) { return true; }; }, false},
        {"a worm 100 m off",
         [](WormSpawner::Frame&, Desert& d) { d.make_worm(Desert::along(100.0)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desert d;
        WormSpawner spawner(d.walkers, d.world);
        WormSpawner::Frame f;
        f.player = d.den;
        c.set(f, d);
        // Counted after the case's setup, since one case puts a worm there itself and must see no
        // second one.
        const size_t before = d.walkers.worms().size();
        SandWorm* w = nullptr;
        // At most 25 s of ticks, ending with the first worm, so the count can grow by one only.
        for (int n = 0; n < 60 * 25 && !w; ++n) w = spawner.update(DT, f);
        EXPECT_EQ(w != nullptr, c.comes);
        EXPECT_EQ(d.walkers.worms().size(), before + (c.comes ? 1u : 0u));
        if (!w) continue;
        EXPECT_TRUE(w->burrowed());
        const double r = glm::distance(w->position(), d.den);
        EXPECT_GE(r, WormSpawner::RING_MIN - 1.0);
        EXPECT_LE(r, WormSpawner::RING_MAX + 1.0);
    }

    // On a fake clock of 900-s days: the second worm waits a third of a day
    // and for the first to be 150 m away, a third never comes that day, and
    // the next day counts afresh.
    Desert d;
    WormSpawner spawner(d.walkers, d.world);
    WormSpawner::Frame f;
    f.player = d.den;
    std::vector<double> came;
    // Steps the spawner alone, one update a second. The pack is stepped just once after each
    // arrival, to clear away the worm marked removed; a worm still near would hold back the next,
    // as the 100 m case shows.
    auto run = [&](double seconds) {
        for (int n = 0; n < int(seconds); ++n)
            if (SandWorm* w = spawner.update(1.0, f)) {
                came.push_back(spawner.clock());
                w->mark_removed();  // gone before the next one is due
                d.walkers.physics_step(DT);
            }
    };
    // Stops short of the 900-s day. Two worms at least 300 s apart fit in, and a third would show
    // in the count.
    run(890.0);
    ASSERT_EQ(came.size(), 2u);
    EXPECT_GE(came[1] - came[0], 300.0);
    // The day comes from the frame and not from the seconds run, so it has to be moved on by hand.
    f.day = 1;
    run(900.0);
    EXPECT_EQ(came.size(), 4u);
}

TEST(SandWorm, online_the_owner_claims_it_the_puppet_shows_the_burrow_bit_and_a_strike_on_another_player_goes_to_the_server) {
    Desert d;
    // Set before the spawner runs, because the claim is asked for as the worm appears.
    d.registry.net = &d.net;
    d.registry.planet = [] { return 0; };
    WormSpawner spawner(d.walkers, d.world);
    WormSpawner::Frame f;
    f.player = d.den;
    SandWorm* w = nullptr;
    for (int n = 0; n < 60 * 25 && !w; ++n) w = spawner.update(DT, f);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(d.net.count("ask_mob_claim"), 1);
    EXPECT_EQ(d.net.asks[0].args[2].as_int(), SandWorm::KIND);
    EXPECT_EQ(d.net.asks[0].args[4].as_int(), w->spec->hp);
    // Plays the server's answer to the claim by hand: this side now owns the worm and runs its
    // strikes.
    d.registry.set_mob_owner(w->net_id, true);
    // The nearest player is another one: the blow goes through the server.
    d.net.nearest = ObjectNet::PlayerBody{w->position() + glm::normalize(glm::cross(w->position(), glm::dvec3(1, 0, 0))) * 2.0, 9};
    d.run_until([&] { return d.net.count("ask_mob_attack") > 0; }, 6.0);
    ASSERT_EQ(d.net.count("ask_mob_attack"), 1);
    EXPECT_EQ(d.net.asks.back().args[0].as_int(), 9);
    EXPECT_DOUBLE_EQ(d.net.asks.back().args[1].as_real(), 18.0);
    // The blow must not also land on the local hero.
    EXPECT_TRUE(d.world.hero_hits.empty());

    // A puppet follows the act code: burrowed, surfacing, the strike as a lunge.
    SandWorm* p = d.make_worm(Desert::along(5.0));
    // The false makes this side a follower, so from here on the worm shows what net_aim tells it.
    d.registry.add_mirrored(*p, 4242, false);
    ASSERT_TRUE(p->net_puppet);
    p->net_aim(p->position(), glm::dvec3(1, 0, 0), glm::normalize(p->position()), 8 | 1);
    d.run(0.1);
    EXPECT_TRUE(p->burrowed());
    // The same position with bit 8 gone: the code alone brings it up.
    p->net_aim(p->position(), glm::dvec3(1, 0, 0), glm::normalize(p->position()), 5);
    d.run(0.5);
    EXPECT_FALSE(p->burrowed());
    EXPECT_GT(p->emerge(), 0.5);
    p->net_aim(p->position(), glm::dvec3(1, 0, 0), glm::normalize(p->position()), 2);
    d.run(DT);
    EXPECT_GT(p->lunge(), 0.5);
}
