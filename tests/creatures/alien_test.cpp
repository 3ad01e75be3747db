// The alien table and the step every kind shares, on the small flat world
// with a fake clock: blows, the shield, hurt and death, loot, kids, the act
// codes and a puppet following its rows.
#include "creatures/alien.h"

#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "creatures/alien_pack.h"
#include "creatures/alien_field.h"
#include "world/fake_object_net.h"
#include "net/mob_net.h"
#include "creatures/head_shots.h"

// The kind number is also the index into MobNet::MOB_HP, so the alien table and the server's list
// must keep one order; a kind added to one needs its row in the other.
TEST(AlienTable, rows_follow_the_kinds_and_match_the_server_hit_points) {
    for (int k = ALIEN_KIND_FIRST; k <= ALIEN_KIND_LAST; ++k) {
        SCOPED_TRACE(k);
        const AlienSpec& s = alien_spec(k);
        EXPECT_EQ(int(s.kind), k);
        // Offline and online fights last alike.
        EXPECT_EQ(s.hp, MobNet::MOB_HP[size_t(k)]);
        EXPECT_LE(alien_blow(s), AlienTuning::DAMAGE_CAP);
        for (const AlienLoot& l : s.loot) EXPECT_LE(l.min, l.max);
    }
    // The addresses are compared, not the values: a number outside the table gets the crawler's
    // own row by reference, so a bad kind still yields a usable spec.
    EXPECT_EQ(&alien_spec(99), &alien_spec(AlienKind::CRAWLER));
    struct Blow {
        AlienKind kind;
        double blow;
    };
    // alien_blow works the blow out from a row, so the results are pinned here by hand; a change
    // to a row or to the sum shows up as a different number.
    for (const Blow& b : {Blow{AlienKind::CRAWLER, 6}, Blow{AlienKind::LURKER, 12}, Blow{AlienKind::SAND_WORM, 18},
                          Blow{AlienKind::BROOD, 18}, Blow{AlienKind::KVARRA, 9}})
        EXPECT_DOUBLE_EQ(alien_blow(alien_spec(b.kind)), b.blow);
}

TEST(Alien, strikes_its_blow_at_most_every_delay_and_a_resin_walker_slows) {
    struct Case {
        AlienKind kind;
        int blow;
        double slow;
    };
    // Only the resin walker leaves a slow on the hero. The other two rows expect 0.0, which
    // catches a slow given by every kind alike.
    for (const Case c : {Case{AlienKind::CRAWLER, 6, 0.0}, Case{AlienKind::PRISONER, 9, 0.0},
                         Case{AlienKind::RESIN_WALKER, 9, 2.5}}) {
        SCOPED_TRACE(int(c.kind));
        Aliens a;
        a.hero_off(1.0);
        a.pack.make_alien(int(c.kind), Aliens::at());
        a.run(6.0);
        // Two blows are the least that give a gap to measure; with fewer, the loop over the gaps
        // below would pass without checking anything.
        ASSERT_GE(a.world.hit_times.size(), 2u);
        for (int h : a.world.hero_hits) EXPECT_EQ(h, c.blow);
        for (size_t k = 1; k < a.world.hit_times.size(); ++k)
            EXPECT_GE(a.world.hit_times[k] - a.world.hit_times[k - 1], alien_spec(c.kind).delay - 1e-9);
        EXPECT_DOUBLE_EQ(a.slowed, c.slow);
    }
}

TEST(Alien, the_raised_shield_lets_a_quarter_through_and_never_less_than_one) {
    Aliens a;
    a.hero_off(60.0);
    Alien* chief = a.pack.make_alien(int(AlienKind::KVARRA_CHIEF), Aliens::at());
    struct Pass {
        int in, out;
    };
    // With the shield down each hit passes whole, so the same inputs first come back unchanged.
    for (const Pass p : {Pass{1, 1}, Pass{4, 1}, Pass{10, 3}, Pass{2, 1}, Pass{6, 2}}) EXPECT_EQ(chief->shielded(p.in), p.in);
    chief->set_blocking(true);
    // A quarter of 10 is 2.5 and counts as 3, a quarter of 6 is 1.5 and counts as 2, and a quarter
    // of 2 is 0.5 and counts as 1. A hit of 1 would leave 0.25, but one point still gets through.
    for (const Pass p : {Pass{1, 1}, Pass{4, 1}, Pass{10, 3}, Pass{2, 1}, Pass{6, 2}}) EXPECT_EQ(chief->shielded(p.in), p.out);
    const int before = chief->health;
    // take_damage applies the shield itself: 10 goes in and 3 come off the health. A caller must
    // hand over the raw hit, or it would be cut twice.
    chief->take_damage(10, glm::dvec3(0.0));
    EXPECT_EQ(chief->health, before - 3);
}

TEST(Alien, dies_once_drops_its_loot_rows_and_leaves_after_its_death_clip) {
    Aliens a;
    a.hero_off(60.0);
    int died = 0;
    a.pack.on_died = [&](Alien&) { ++died; };
    Alien* brood = a.pack.make_alien(int(AlienKind::BROOD), Aliens::at());
    // 149 leaves it alive and one more point kills it, which pins the brood's health at exactly
    // 150.
    brood->take_damage(149, Aliens::at() + Aliens::side(Aliens::at()) * 2.0);
    EXPECT_FALSE(brood->dead());
    brood->take_damage(1);
    EXPECT_TRUE(brood->dead());
    // A second call on an alien already dead must do nothing, otherwise on_died would count 2 and
    // the loot would fall twice.
    brood->die_and_free();
    EXPECT_EQ(died, 1);
    std::set<ItemId> items;
    for (const auto& [pos, item] : a.world.drops) {
        items.insert(item);
        EXPECT_LT(glm::length(pos - Aliens::at()), 2.0);
    }
    EXPECT_EQ(items, (std::set<ItemId>{ItemIds::BROOD_CORE, ItemIds::CHITIN, ItemIds::LURKER_GLAND}));
    // A dead alien is struck no more and goes after 1.4 s.
    brood->take_damage(5);
    // Three drops for three different items means one drop for each loot row, and the late hit
    // added none.
    EXPECT_EQ(a.world.drops.size(), 3u);
    // After 1.0 s the body is still in the pack; the next 0.5 s makes 1.5 s, just past the end of
    // the clip, and the pack lets it go.
    a.run(1.0);
    EXPECT_EQ(a.pack.aliens().size(), 1u);
    a.run(0.5);
    EXPECT_TRUE(a.pack.aliens().empty());
}

TEST(Alien, a_knock_pushes_it_away_for_a_fifth_of_a_second_fading) {
    Aliens a;
    a.hero_off(60.0);
    Alien* p = a.pack.make_alien(int(AlienKind::PRISONER), Aliens::at());
    const glm::dvec3 s = Aliens::side(Aliens::at());
    // The second argument is where the hit came from. It lies on the side opposite to s, so the
    // push must go along s, and the dot products below come out positive.
    p->take_damage(1, Aliens::at() - s * 2.0);
    EXPECT_GT(p->frenzy(), 0.0);
    // The first sample falls halfway through the 0.2 s push, the second at 0.3 s, after its end.
    // By then the velocity has to be back at zero, while the ground gained stays.
    a.run(0.1);
    const double early = glm::dot(p->velocity, s);
    a.run(0.2);
    const double late = glm::dot(p->velocity, s);
    EXPECT_GT(early, 0.5);
    EXPECT_NEAR(late, 0.0, 1e-6);
    EXPECT_GT(glm::dot(p->position() - Aliens::at(), s), 0.2);
}

TEST(Alien, act_codes_carry_the_clip_state_and_the_cloak) {
    Aliens a;
    a.hero_off(60.0);
    Alien* g = a.pack.make_alien(int(AlienKind::GUARDIAN), Aliens::at());
    EXPECT_EQ(g->net_act(), 6);  // asleep
    Alien* h = a.pack.make_alien(int(AlienKind::HUNTER), Aliens::at() + Aliens::side(Aliens::at()) * 5.0);
    EXPECT_TRUE(h->burrowed());
    // The cloak adds 8 to a clip code from 0 to 7: standing is 0, so still and burrowed is 0 + 8 =
    // 8. The puppet test below sends 8 + 1 for a cloaked walk in the same way.
    EXPECT_EQ(h->net_act(), 8);  // still and burrowed
    Alien* c = a.pack.make_alien(int(AlienKind::CRAWLER), Aliens::at() - Aliens::side(Aliens::at()) * 5.0);
    c->play("Spawn", 1.0);
    EXPECT_EQ(c->net_act(), 4);
    c->play("Emerge", 1.0);
    EXPECT_EQ(c->net_act(), 5);
    c->play("Hurt", 0.25);
    EXPECT_EQ(c->net_act(), 2);
    // With the idle clip on, the code comes from the velocity: 6 m/s gives 3 although no running
    // clip was asked for.
    c->play("Idle", 0.0);
    c->velocity = Aliens::side(Aliens::at()) * 6.0;
    EXPECT_EQ(c->net_act(), 3);
}

TEST(Alien, a_puppet_follows_its_rows_cloak_and_shield) {
    Aliens a;
    a.hero_off(60.0);
    const glm::dvec3 p0 = Aliens::at(), s = Aliens::side(p0), u = glm::normalize(p0);
    Alien* chief = a.pack.make_alien(int(AlienKind::KVARRA_CHIEF), p0);
    Alien* lurker = a.pack.make_alien(int(AlienKind::LURKER), p0 + s * 4.0);
    chief->net_puppet = lurker->net_puppet = true;
    // Code 7 depends on the kind: for the chief it means the raised shield, while a guardian sends
    // the same 7 as it wakes.
    chief->net_aim(p0 + s * 1.0, s, u, 7);
    lurker->net_aim(p0 + s * 4.0, s, u, 8 + 1);
    // Each puppet got a single row, yet the chief ends within 1 cm of a place 1 m off: it keeps
    // gliding to the last row between rows.
    a.run(1.0);
    EXPECT_TRUE(chief->blocking());
    EXPECT_STREQ(chief->clip(), "Block");
    EXPECT_LT(glm::length(chief->position() - (p0 + s)), 0.01);
    EXPECT_TRUE(lurker->cloaked());
    EXPECT_STREQ(lurker->clip(), "Walk");
    // A puppet's hits are shielded too, on every client.
    EXPECT_EQ(chief->shielded(10), 3);
    // The act code is a state and not a switch to flip, so a row with 0 lowers the shield whatever
    // came before.
    chief->net_aim(p0 + s * 1.0, s, u, 0);
    a.run(0.1);
    EXPECT_FALSE(chief->blocking());
}

TEST(AlienStep, the_walking_way_keeps_out_of_water_and_the_protected_zone) {
    struct Zone : AlienField {
        glm::dvec3 centre{0.0};
        double r = 0.0;
        // A radius of 0 turns the zone off, which the cases without a zone rely on.
        bool in_safe_spawn(const glm::dvec3& p) const override { return r > 0.0 && glm::length(p - centre) < r; }
        glm::dvec3 out_of_safe_spawn(const glm::dvec3& p, const glm::dvec3& u) const override {
            glm::dvec3 v = p - centre;
            // Taking out the part along u keeps the way out flat on the ground. Right at the
            // centre nothing is left to normalize, so the zero vector is returned instead of a
            // division by zero.
            v -= u * glm::dot(v, u);
            return glm::length(v) > 1e-9 ? glm::normalize(v) : glm::dvec3(0.0);
        }
    };
    struct Case {
        const char* what;
        bool water_ahead, water_left, water_right;
        double zone_at;  // the zone's centre along the way to the prey, 0: none
        double zone_r;
        bool moves_ahead;
        int side;  // -1 left, +1 right, 0 none
        bool still;
    };
    // In the fifth case the centre is 2 m ahead with radius 1.5, so a point 1 m ahead is 1 m from
    // the centre and inside. In the last case the centre is 0.5 m behind with radius 3, so the
    // alien starts inside.
    const Case cases[] = {
        {"open ground: straight on", false, false, false, 0, 0, true, 0, false},
        {"water ahead: the first dry side", true, false, false, 0, 0, false, 1, false},
        {"water ahead and on that side: the other", true, true, false, 0, 0, false, -1, false},
        {"water all round: it stops at the shore", true, true, true, 0, 0, false, 0, true},
        {"the zone 1 m ahead: it stops at its edge", false, false, false, 2.0, 1.5, false, 0, true},
        {"inside the zone: it walks out, away from its centre", false, false, false, -0.5, 3.0, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Aliens a;
        Zone z;
        a.pack.set_world(&z);
        const glm::dvec3 at = Aliens::at(), u = glm::normalize(at), ahead = Aliens::side(at);
        // Side 1 in the cases is along this vector and -1 against it. water_left wets this side,
        // which is why the third case expects -1.
        const glm::dvec3 first = glm::normalize(glm::cross(u, ahead));
        z.hero_at = at + ahead * 20.0;
        if (c.zone_r > 0.0) z.centre = at + ahead * c.zone_at, z.r = c.zone_r;
        Alien* p = a.pack.make_alien(int(AlienKind::PRISONER), at);
        const auto wet = [&](const glm::dvec3& d) {
            // The point 0.3 m below foot level lies in the ground block, not in the air cell the
            // alien would walk through; d has length 1, so it is the ground one metre off.
            const BlockCell b = Geom::block_at(at + d - u * 0.3);
            z.cells[{b.face, b.i, b.j, b.y}] = Vox::WATER;
        };
        if (c.water_ahead) wet(ahead);
        if (c.water_left) wet(first);
        if (c.water_right) wet(-first);
        // One step is enough to see the choice, and the alien has not yet moved on to ground where
        // the answer would differ.
        a.run(ALIEN_DT);
        const glm::dvec3 v = p->velocity - u * glm::dot(p->velocity, u);
        if (c.still) {
            EXPECT_LT(glm::length(v), 1e-6);
            continue;
        }
        // 3.2 m/s is the prisoner's calm pace. The whole of it must point ahead, so even a slight
        // turn aside would lower the dot product and fail.
        if (c.moves_ahead) {
            EXPECT_NEAR(glm::dot(v, ahead), 3.2, 1e-6);
        }
        if (c.side != 0) {
            EXPECT_NEAR(glm::dot(v, first) * c.side, 3.2, 1e-6);
        }
        // Only the direction is checked here, not the pace: any motion with a part leading away
        // from the centre will do.
        if (c.zone_at < 0.0) {
            EXPECT_GT(glm::dot(v, at - z.centre), 0.0);
        }
    }
}

// A body on the ground against a wall across the way ahead.
static std::unique_ptr<MobBody> walled_body(const glm::dvec3& pos, const glm::dvec3& into) {
    // The pointer keeps its fake type until the wall is up, since the MobBody handed back is what
    // the alien sees; the return converts it and passes on ownership.
    auto body = std::make_unique<FakeMobBody>(FlatLife::floor_r(), pos);
    body->put_wall(into);
    return body;
}

TEST(AlienStep, a_wall_is_hopped_at_most_every_half_second_and_a_pinned_alien_steers_aside) {
    struct Walled : AlienField {
        glm::dvec3 into{0.0};
        std::unique_ptr<MobBody> make_body(const glm::dvec3& pos) override {
            return walled_body(pos, into);
        }
    };
    for (const bool block_ahead : {true, false}) {
        SCOPED_TRACE(block_ahead ? "a block ahead: it hops" : "a wall with no block: it steers aside");
        Aliens a;
        Walled w;
        a.pack.set_world(&w);
        const glm::dvec3 at = Aliens::at(), u = glm::normalize(at), ahead = Aliens::side(at);
        // make_body reads this when the alien's body is made, so it has to be set before
        // make_alien.
        w.into = ahead;
        w.hero_at = at + ahead * 20.0;
        if (block_ahead) {
            // This is the cell 0.63 m ahead and 0.3 m above the feet. The body's wall stops the
            // alien in both runs; only this block tells it that there is something to hop on.
            const BlockCell b = Geom::block_at(at + ahead * (0.33 + 0.3) + u * 0.3);
            w.cells[{b.face, b.i, b.j, b.y}] = Vox::STONE;
        }
        Alien* p = a.pack.make_alien(int(AlienKind::PRISONER), at);
        std::vector<double> hops;
        double t = 0.0, last = 0.0, sideways_at = -1.0;
        a.run(2.5, [&] {
            t += ALIEN_DT;
            const double up = glm::dot(p->velocity, glm::normalize(p->position()));
            // A hop counts on the step in which the upward speed crosses 5 m/s, so one that stays
            // above it for several steps is still counted once.
            if (up > 5.0 && last <= 5.0) hops.push_back(t);
            last = up;
            const glm::dvec3 v = p->velocity - u * glm::dot(p->velocity, u);
            const glm::dvec3 side = glm::normalize(glm::cross(u, ahead));
            // 0.8 is the cosine of about 37 degrees, and either side will do. The speed is tested
            // first so that a standing alien's near zero velocity is never normalized.
            if (sideways_at < 0.0 && glm::length(v) > 1.0 && std::abs(glm::dot(glm::normalize(v), side)) > 0.8)
                sideways_at = t;
        });
        if (block_ahead) {
            ASSERT_GE(hops.size(), 2u);
            EXPECT_LT(hops[0], 0.05);
            for (size_t k = 1; k < hops.size(); ++k) EXPECT_GE(hops[k] - hops[k - 1], 0.5 - 1e-9);
        } else {
            // Without a block it never hops. It has to be pinned for more than half a second
            // before it turns aside, and the turn must come within the next tenth.
            EXPECT_TRUE(hops.empty());
            EXPECT_GT(sideways_at, 0.5);
            EXPECT_LT(sideways_at, 0.6);
        }
    }
}

TEST(Alien, a_shot_high_on_its_own_capsule_is_a_head_shot_that_kills_the_weak_and_doubles_on_bosses) {
    struct Case {
        AlienKind kind;
        int dmg, head;  // the head rule's damage for a shot of dmg
    };
    // The crawler and the pale get KILL whatever the shot's damage, while the guardian and the
    // brood take twice the shot: 5 becomes 10 and 7 becomes 14.
    for (const Case c : {Case{AlienKind::CRAWLER, 5, HeadShots::KILL}, Case{AlienKind::PALE, 5, HeadShots::KILL},
                         Case{AlienKind::GUARDIAN, 5, 10}, Case{AlienKind::BROOD, 7, 14}}) {
        SCOPED_TRACE(std::string(alien_spec(c.kind).name));
        Aliens a;
        a.hero_off(60.0);
        Alien* al = a.pack.make_alien(int(c.kind), Aliens::at());
        const std::optional<HeadShape> shape = al->head_shape();
        ASSERT_TRUE(shape.has_value());
        const glm::dvec3 u = glm::normalize(al->position());
        const double h = al->hit_height();
        EXPECT_NEAR(shape->height, h, 1e-9);
        // Heights are measured from the alien's position up its own capsule, so nine tenths counts
        // as the head and the middle as the body for a small kind and a large one alike.
        EXPECT_TRUE(HeadShots::head_hit(*shape, al->position() + u * (h * 0.9)));
        EXPECT_FALSE(HeadShots::head_hit(*shape, al->position() + u * (h * 0.5)));
        EXPECT_EQ(HeadShots::head_damage(al->strength(), c.dmg), c.head);
    }
}

TEST(AlienStep, unloaded_ground_holds_it_gone_ground_or_a_fall_deep_under_the_surface_lets_it_go) {
    struct Case {
        const char* what;
        GroundState ground;
        double depth;  // below the ground's surface
        bool stays, moved;
    };
    const Case cases[] = {
        {"solid ground: it walks", GROUND_SOLID, 0.0, true, true},
        {"ground without collision yet: held still", GROUND_SOFT, 0.0, true, false},
        {"no ground loaded: released", GROUND_NONE, 0.0, false, false},
        {"fallen 70 m under the surface: released", GROUND_SOLID, 70.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Aliens a;
        a.registry.net = &a.net;
        a.registry.planet = [] { return 0; };
        a.world.ground_is = c.ground;
        const glm::dvec3 at = Aliens::at() - glm::normalize(Aliens::at()) * c.depth;
        // The hero stands by the surface point and not by at, so in the deep case it does not sink
        // along with the alien.
        a.world.hero_at = Aliens::at() + Aliens::side(Aliens::at()) * 10.0;
        Alien* p = a.pack.spawn_alien(int(AlienKind::PRISONER), at);
        // The alien is marked as this machine's own, since the checks below are about an owner
        // walking it, holding it or giving it back.
        a.registry.set_mob_owner(p->net_id, true);
        a.run(0.5);
        EXPECT_EQ(!a.pack.aliens().empty(), c.stays);
        // A released alien has left the pack, so p is read only when the case expects it to stay.
        // At 3.2 m/s half a second is about 1.6 m, well past the 0.5 m limit.
        if (c.stays) {
            EXPECT_EQ(glm::length(p->position() - at) > 0.5, c.moved);
        }
        // The run spans many steps, yet giving the alien back must be asked exactly once, and
        // never for one merely held still.
        EXPECT_EQ(a.net.count("ask_mob_free"), c.stays ? 0 : 1);
    }
}

TEST(AlienStep, a_burrowed_hunter_glides_on_under_a_wall_that_stops_one_walking) {
    struct Walled : AlienField {
        glm::dvec3 into{0.0};
        std::unique_ptr<MobBody> make_body(const glm::dvec3& pos) override {
            return walled_body(pos, into);
        }
    };
    Aliens a;
    Walled w;
    a.pack.set_world(&w);
    const glm::dvec3 at = Aliens::at(), ahead = Aliens::side(at);
    w.into = ahead;
    w.hero_at = at + ahead * 20.0;
    Alien* h = a.pack.make_alien(int(AlienKind::HUNTER), at);
    // The prisoner starts 3 m to the side and gets a walled body of its own, so both meet the same
    // obstacle on the same way.
    Alien* p = a.pack.make_alien(int(AlienKind::PRISONER), at + glm::normalize(glm::cross(glm::normalize(at), ahead)) * 3.0);
    const glm::dvec3 p0 = p->position();
    a.run(1.0);
    EXPECT_TRUE(h->burrowed());
    EXPECT_GT(glm::dot(h->position() - at, ahead), 5.0);
    // Only progress along the way ahead is measured, because a pinned prisoner may well have
    // steered sideways by now.
    EXPECT_LT(glm::dot(p->position() - p0, ahead), 0.05);
    // A burrowed body does not collide, so no floor carries it; the step itself has to keep it at
    // ground height.
    EXPECT_NEAR(glm::length(h->position()), FlatLife::floor_r(), 1e-6);
}
