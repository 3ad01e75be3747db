// Sparrows: flights and their arcs, landings without footing, the decision
// ladder, chases, scares, chirps at night, and the flock spawner.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <tuple>

#include <glm/geometric.hpp>

#include "creatures/model_figure.h"
#include "creatures/model_shelf.h"
#include "creatures/sparrow.h"
#include "creatures/sparrow_flocks.h"
#include "creatures/sparrow_look.h"
#include "engine/render/mesh.h"
#include "engine/render/visual_instance_3d.h"
#include "engine/core/rng.h"
#include "planet/geom.h"
#include "planet/vox.h"

// The one way in past the bird's public side: a flight, a choice, a chase,
// a leave or a chirp started by hand.
struct SparrowTestSeam {
    static void fly_to(Sparrow& s, const glm::dvec3& dest, Sparrow::State land_as) { s._fly_to(dest, land_as); }
    // Runs one decision at once. Its draws come from the host, so a test fills the script
    // beforehand.
    static void decide(Sparrow& s) { s._decide(); }
    static bool start_chase(Sparrow& s) { return s._start_chase(); }
    static void leave(Sparrow& s, const std::optional<glm::dvec3>& from) { s._leave(from); }
    static void chirp(Sparrow& s, double delay) { s._chirp(delay); }
};

namespace {

// Stone up to layer 64 with grass on top, air above, cells overridable; a
// hero anywhere; day or night; draws from a seeded generator or a script.
struct Glade final : SparrowHost {
    static constexpr int TOP = 64;
    // Keyed by face, i, j and layer, and looked up before the terrain, so an entry can add a block
    // or carve one away as air.
    std::map<std::tuple<int, int, int, int>, int> cells;
    std::optional<glm::dvec3> hero;
    double sun = 1.0;
    engine::Rng rng{7};
    // Used up from the front before the generator is asked. A test can thus fix the first draw
    // alone and leave the later ones to the seed.
    std::vector<double> script;
    int chirps = 0;

    // The point lies on the upper face of the grass, which is the lower radius of the layer above
    // TOP.
    static glm::dvec3 ground(double i, double j) { return Geom::direction(4, i, j) * (Geom::layer_radius(TOP + 1)); }
    // Lays a sheet of leaves n by n columns and one layer thick. At the default layer 70 five
    // layers of air, 65 to 69, stay free above the grass.
    void leaves(int i0, int j0, int n, int y = 70) {
        for (int i = i0; i < i0 + n; ++i)
            for (int j = j0; j < j0 + n; ++j) cells[{4, i, j, y}] = Vox::LEAVES;
    }
    int block_ijy(int f, int i, int j, int y) const override {
        const auto it = cells.find({f, i, j, y});
        if (it != cells.end()) return it->second;
        return y < TOP ? Vox::STONE : y == TOP ? Vox::GRASS : Vox::AIR;
    }
    std::optional<glm::dvec3> hero_position() const override { return hero; }
    double sun_height(const glm::dvec3&) const override { return sun; }
    double uniform() override {
        if (!script.empty()) {
            const double v = script.front();
            script.erase(script.begin());
            return v;
        }
        return rng.randf();
    }
    void chirp(const Sparrow&) override { ++chirps; }
    // The interface's answers this fake keeps as they are.
    bool chunk_ready_at(const glm::dvec3& /*pos*/) const override { return true; }
    bool has_sky() const override { return true; }
};

// Rounds to whole ticks, so 0.25 s is 15 of them, and stops as soon as the bird is freed, so that
// a freed bird is not stepped again.
void run(Sparrow& s, double seconds) {
    for (int k = 0; k < int(seconds * 60.0 + 0.5) && !s.freed(); ++k) s.physics_step(1.0 / 60.0);
}

// Compares distances from the planet's centre, so a move along the ground does not count as
// height.
double height_above(const glm::dvec3& p, const glm::dvec3& base) { return glm::length(p) - glm::length(base); }

}  // namespace

TEST(Sparrow, flights_last_by_distance_and_rise_in_an_arc) {
    struct Case {
        const char* what;
        double up, away;  // the destination from the bird, metres
        double duration, arc;
    };
    // The numbers fit a speed of 7.5 m/s with at least 0.5 s, and an arc of 1.5 m plus 0.18 m for
    // each metre. The leaving flight covers the root of 18² + 30², about 34.99 m: 34.99 / 7.5 is
    // 4.665 s, and 1.5 + 0.18 * 34.99 is 7.8 m.
    const Case cases[] = {
        {"to its own place", 0.0, 0.0, 0.5, 1.5},
        {"15 m across", 0.0, 15.0, 2.0, 4.2},
        {"the leaving flight", 18.0, 30.0, 4.665, 7.8},
    };
    for (const Case& c : cases) {
        Glade g;
        Sparrow s(&g);
        s.position = Glade::ground(2000.5, 2000.5);
        const glm::dvec3 u = s.up();
        const glm::dvec3 e = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), u));
        SparrowTestSeam::fly_to(s, s.position + u * c.up + e * c.away, Sparrow::GROUND);
        EXPECT_NEAR(s.fly_duration(), c.duration, 0.01) << c.what;
        EXPECT_NEAR(s.arc(), c.arc, 0.01) << c.what;
        // Start and end are the same place here, so all the height at half time, 0.25 of 0.5 s,
        // comes from the arc and must be its full 1.5 m.
        if (c.up == 0.0 && c.away == 0.0) {
            const glm::dvec3 start = s.position;
            run(s, 0.25);
            EXPECT_NEAR(height_above(s.position, start), 1.5, 0.05) << c.what;
        }
    }
}

TEST(Sparrow, the_leaving_flight_frees_the_bird_at_its_end) {
    Glade g;
    Sparrow s(&g);
    s.position = Glade::ground(2000.5, 2000.5);
    SparrowTestSeam::leave(s, std::nullopt);
    EXPECT_EQ(s.land_as(), Sparrow::LEAVE);
    // The flight lasts about 4.665 s, so the bird is still there at 4.6 s and gone by 4.8 s.
    run(s, 4.6);
    EXPECT_FALSE(s.freed());
    run(s, 0.2);
    EXPECT_TRUE(s.freed());
}

TEST(Sparrow, a_landing_without_footing_and_nowhere_to_settle_leaves_for_good) {
    Glade g;
    // A bird over a hole in everything: every landing finds air.
    for (int y = 0; y < 128; ++y)
        for (int i = 1990; i < 2030; ++i)
            for (int j = 1990; j < 2030; ++j) g.cells[{4, i, j, y}] = Vox::AIR;
    Sparrow s(&g);
    s.position = Glade::ground(2010.5, 2010.5);
    // The home is in the hole too, 20 columns from its edge, so a search around it finds no
    // footing either.
    s.home = s.position;
    SparrowTestSeam::fly_to(s, s.position, Sparrow::PERCH);
    // A flight to its own place takes 0.5 s, so the landing has failed by now and the next flight
    // has just begun.
    run(s, 0.6);
    EXPECT_EQ(s.bad_landings(), 1);
    EXPECT_EQ(s.state, Sparrow::FLY);
    EXPECT_EQ(s.land_as(), Sparrow::LEAVE);
    run(s, 5.0);
    EXPECT_TRUE(s.freed());
}

TEST(Sparrow, the_decision_ladder_falls_through_rung_by_rung) {
    // With the hero 20 m off and a draw of 0.2 every rung may be tried: no
    // ground (all stone), no shore, no mate: it ends on a perch search.
    Glade g;
    // Turns the grass to stone on 60 by 60 columns around the bird and the hero. The glade has no
    // water and the bird no flock, which shuts the shore and the mate as well.
    for (int i = 1980; i < 2040; ++i)
        for (int j = 1980; j < 2040; ++j) g.cells[{4, i, j, Glade::TOP}] = Vox::STONE;
    // The sheet covers columns 1985 to 2024 with the home beneath it, so the last rung has
    // somewhere to perch.
    g.leaves(1985, 1985, 40);
    Sparrow s(&g);
    s.position = Glade::ground(2000.5, 2000.5);
    s.home = Glade::ground(2005.5, 2005.5);
    g.hero = Glade::ground(2018.5, 2000.5);
    // Fixes the first draw only; the perch search goes on with the seeded generator.
    g.script = {0.2};
    SparrowTestSeam::decide(s);
    EXPECT_EQ(s.state, Sparrow::FLY);
    EXPECT_EQ(s.land_as(), Sparrow::PERCH);

    // With grass near the hero, rung a flies there, more than 4.5 m from it.
    Glade grass;
    // A fresh host, because the first one keeps its stone and leaves.
    Sparrow t(&grass);
    t.position = Glade::ground(2000.5, 2000.5);
    t.home = t.position;
    grass.hero = Glade::ground(2018.5, 2000.5);
    grass.script = {0.2};
    SparrowTestSeam::decide(t);
    EXPECT_EQ(t.land_as(), Sparrow::GROUND);
    EXPECT_GT(glm::length(t.fly_to() - *grass.hero), 4.5);
    EXPECT_LT(glm::length(t.fly_to() - *grass.hero), 9.5);
}

TEST(Sparrow, a_chase_needs_a_mate_on_a_perch_or_the_ground) {
    Glade g;
    auto flock = std::make_shared<Sparrow::Flock>();
    // The flock holds plain pointers while this vector owns the birds, so they must live as long
    // as the flock is in use.
    std::vector<std::unique_ptr<Sparrow>> birds;
    for (int k = 0; k < 3; ++k) {
        birds.push_back(std::make_unique<Sparrow>(&g));
        birds.back()->position = Glade::ground(2000.5 + k, 2000.5);
        birds.back()->home = birds.back()->position;
        birds.back()->flock = flock;
        flock->push_back(birds.back().get());
    }
    birds[1]->state = Sparrow::SLEEP;
    birds[2]->state = Sparrow::DRINK;
    // One mate sleeps and the other drinks, and neither may be drawn into a chase, so the call
    // refuses.
    EXPECT_FALSE(SparrowTestSeam::start_chase(*birds[0]));
    birds[2]->state = Sparrow::GROUND;
    // Nothing but the third bird's state has changed since the refusal, so that state decides it.
    // Starting the chase puts both birds into CHASE and gives the follower its leader.
    ASSERT_TRUE(SparrowTestSeam::start_chase(*birds[0]));
    EXPECT_EQ(birds[0]->state, Sparrow::CHASE);
    EXPECT_EQ(birds[2]->state, Sparrow::CHASE);
    EXPECT_EQ(birds[2]->chase_lead(), birds[0].get());
    EXPECT_EQ(birds[1]->state, Sparrow::SLEEP);
    // A follower whose leader is gone goes back to a perch.
    birds[0]->free();
    run(*birds[2], 1.0 / 60.0);
    EXPECT_NE(birds[2]->state, Sparrow::CHASE);
}

TEST(Sparrow, a_scare_sends_only_the_mates_on_the_ground_away) {
    Glade g;
    // Leaves over the birds and their homes, so that a frightened bird has perches to flee to.
    g.leaves(1995, 1995, 30);
    auto flock = std::make_shared<Sparrow::Flock>();
    std::vector<std::unique_ptr<Sparrow>> birds;
    const Sparrow::State states[] = {Sparrow::GROUND, Sparrow::GROUND, Sparrow::PERCH, Sparrow::DRINK, Sparrow::SLEEP};
    for (int k = 0; k < 5; ++k) {
        birds.push_back(std::make_unique<Sparrow>(&g));
        Sparrow& b = *birds.back();
        b.position = Glade::ground(2000.5 + k * 3.0, 2000.5);
        b.home = Glade::ground(2011.5, 2011.5);
        b.flock = flock;
        b.state = states[k];
        flock->push_back(&b);
    }
    g.hero = birds[0]->position + birds[0]->up() * 0.5;
    // Only the first bird is stepped, so the second can have taken off only because the scare was
    // passed on through the flock.
    run(*birds[0], 1.0 / 60.0);
    EXPECT_EQ(birds[0]->state, Sparrow::FLY);
    EXPECT_EQ(birds[1]->state, Sparrow::FLY);
    EXPECT_EQ(birds[2]->state, Sparrow::PERCH);
    EXPECT_EQ(birds[3]->state, Sparrow::DRINK);
    EXPECT_EQ(birds[4]->state, Sparrow::SLEEP);
}

TEST(Sparrow, no_chirp_at_night_but_the_timer_is_reset) {
    Glade g;
    g.sun = -0.3;
    Sparrow s(&g);
    s.position = Glade::ground(2000.5, 2000.5);
    SparrowTestSeam::chirp(s, 0.0);
    EXPECT_EQ(g.chirps, 0);
    // Put back to at least 3 s even though no sound was made; a timer left at zero would be due
    // again on the next tick.
    EXPECT_GE(s.chirp_left(), 3.0);
    g.sun = 0.5;
    SparrowTestSeam::chirp(s, 0.0);
    EXPECT_EQ(g.chirps, 1);
    // Asleep, the timer does not run down.
    s.state = Sparrow::SLEEP;
    g.sun = -0.3;
    const double left = s.chirp_left();
    // The state and not the dark is what holds the timer: the silent call above still reset it at
    // night. The value must come out untouched, hence the exact comparison.
    run(s, 1.0);
    EXPECT_DOUBLE_EQ(s.chirp_left(), left);
}

TEST(SparrowFlocks, at_most_two_flocks_and_a_gone_flock_frees_its_slot) {
    Glade g;
    g.hero = Glade::ground(2000.5, 2000.5);
    g.leaves(1960, 1960, 80);
    SparrowFlocks flocks(g);
    const SparrowFlocks::Planet planet;
    // The checks come every 6 s; draws of 0 always want a flock.
    for (int n = 0; n < 6; ++n) {
        // Refilled before each check, since the draws are used up and a leftover generator draw
        // could decline the flock.
        g.script = std::vector<double>(400, 0.0);
        flocks.update(SparrowFlocks::SPARROW_CHECK, planet);
    }
    EXPECT_EQ(flocks.flock_count(), 2);
    // The sequence counts the flocks ever started, so the checks refused at the limit must not
    // raise it.
    EXPECT_EQ(flocks.flock_seq(), 2);
    // Every bird of one flock leaves: the next check may start another.
    for (Sparrow* s : flocks.living())
        if (s->flock_id == 1) s->free();
    g.script = std::vector<double>(400, 0.0);
    flocks.update(SparrowFlocks::SPARROW_CHECK, planet);
    EXPECT_EQ(flocks.flock_count(), 2);
    // The newcomer takes the next number, 3, and does not reuse the 1 of the flock that left.
    EXPECT_EQ(flocks.flock_seq(), 3);
}

TEST(SparrowFlocks, nothing_spawns_where_or_when_birds_may_not_live) {
    struct Case {
        const char* what;
        bool leaves;
        double sun;
        SparrowFlocks::Planet planet;
    };
    const Case cases[] = {
        {"no leaf block within 14 tries", false, 1.0, {}},
        {"night at the hero", true, -0.3, {}},
        {"the desert planet", true, 1.0, {false, true, true}},
        {"a planet without trees", true, 1.0, {false, false, false}},
        {"space", true, 1.0, {true, false, true}},
    };
    for (const Case& c : cases) {
        Glade g;
        g.hero = Glade::ground(2000.5, 2000.5);
        g.sun = c.sun;
        if (c.leaves) g.leaves(1960, 1960, 80);
        SparrowFlocks flocks(g);
        // Draws of 0 always want a flock, so none appearing is due to the case's condition and not
        // to chance.
        g.script = std::vector<double>(400, 0.0);
        // One step of 5 s is enough for a fresh spawner's first check; the far birds further down
        // are freed by the same step.
        flocks.update(5.0, c.planet);
        EXPECT_EQ(flocks.flock_count(), 0) << c.what;
    }
    // Birds far behind are freed at the check.
    Glade g;
    g.hero = Glade::ground(2000.5, 2000.5);
    SparrowFlocks flocks(g);
    // Placed directly, without the conditions of a check, 300 columns from the hero. This glade
    // has no leaves, so no new flock can hide that the old one went.
    flocks.spawn_flock(Glade::ground(2300.5, 2000.5), 4);
    EXPECT_EQ(flocks.living().size(), 4u);
    flocks.update(5.0, SparrowFlocks::Planet{});
    EXPECT_TRUE(flocks.living().empty());
}

namespace {

// Searches the node and everything below it, and stops at the first visible instance that casts a
// shadow. Nodes of other types give a null cast and only pass the search on to their children.
bool any_shadow(const engine::Node& n) {
    if (const auto* v = dynamic_cast<const engine::VisualInstance3D*>(&n); v && v->cast_shadow) return true;
    for (const engine::Node* c : n.children())
        if (any_shadow(*c)) return true;
    return false;
}

}  // namespace

TEST(SparrowLook, the_model_bird_is_scaled_up_casts_no_shadow_and_beats_its_wings_with_the_flight) {
    ModelShelf shelf;
    Glade g;
    Sparrow s(&g);
    s.position = Glade::ground(2000.5, 2000.5);
    SparrowTestSeam::leave(s, std::nullopt);
    // Brings the bird into mid-flight, so that its wings are turned when the figure is built.
    run(s, 0.4);
    engine::Node3D holder("Holder");
    SparrowLooks looks;
    looks.model = shelf.get(SparrowLooks::MODEL, "Body");
    ASSERT_NE(looks.model, nullptr);
    looks.sync(holder, {&s});
    const ModelFigure* fig = looks.figure_of(&s);
    ASSERT_NE(fig, nullptr);
    EXPECT_TRUE(fig->complete());
    EXPECT_FALSE(any_shadow(*fig));
    // The scale sits on the figure's first child, the copy of the model, and not on the figure
    // itself.
    const auto* copy = dynamic_cast<const engine::Node3D*>(fig->children()[0]);
    EXPECT_FLOAT_EQ(copy->scale.x, float(Sparrow::SCALE));
    // The wings' turn is the flight's roll about the body's length.
    for (const auto& [part, roll] : {std::pair{SparrowLooks::WING_L, s.pose().wing_roll_l},
                                     std::pair{SparrowLooks::WING_R, s.pose().wing_roll_r}}) {
        // A roll r about z takes the up axis to (-sin r, cos r, 0), so atan2(-x, y) gives r back:
        // 0.5 rad turns it to about (-0.479, 0.878, 0), which reads as 0.5 again.
        const glm::vec3 up = fig->part(part)->basis * glm::vec3(0, 1, 0);
        EXPECT_NEAR(std::atan2(-double(up.x), double(up.y)), roll, 1e-4);
    }
    // Without this, wings that never moved would pass the comparison above with a roll of 0 on
    // both sides.
    EXPECT_GT(std::abs(s.pose().wing_roll_l), 0.05);
    // Gone from the flock, gone from the holder.
    looks.sync(holder, {});
    EXPECT_EQ(holder.child_count(), 0);
}

TEST(SparrowLook, from_fourteen_metres_of_the_eye_the_bird_is_one_merged_mesh_in_the_models_colours) {
    ModelShelf shelf;
    Glade g;
    Sparrow s(&g);
    s.position = Glade::ground(2000.5, 2000.5);
    engine::Node3D holder("Holder");
    SparrowLooks looks;
    looks.model = shelf.get(SparrowLooks::MODEL, "Body");
    ASSERT_NE(looks.model, nullptr);
    const auto far = SparrowLooks::far_mesh(*looks.model);
    ASSERT_NE(far, nullptr);
    ASSERT_EQ(far->surface_count(), 1);
    const engine::SurfaceArrays& a = far->surface(0).arrays;
    EXPECT_TRUE(a.indices.empty());
    // With no index list, every three vertices in a row form one triangle, so the count must
    // divide by three.
    EXPECT_EQ(a.vertices.size() % 3, 0u);
    // One colour for each vertex lets a single surface carry the colours of all the merged parts.
    EXPECT_EQ(a.colors.size(), a.vertices.size());
    // It spans the bird as the model stands: feet on the ground, 0.2 m from beak to tail.
    glm::vec3 lo(1e9f), hi(-1e9f);
    // The bounds start inside out, so the first vertex replaces both.
    for (const glm::vec3& v : a.vertices) lo = glm::min(lo, v), hi = glm::max(hi, v);
    EXPECT_NEAR(lo.y, 0.0f, 0.005f);
    EXPECT_NEAR(hi.z - lo.z, 0.2f, 0.01f);
    const glm::dvec3 up = glm::normalize(s.position);
    struct Case {
        const char* what;
        std::optional<glm::dvec3> eye;
        bool far;
    };
    // The eye stands straight above the bird, a metre short of the switching distance and then a
    // metre past it.
    const Case cases[] = {
        {"no eye", std::nullopt, false},
        {"near", s.position + up * (Sparrow::LOD_DIST - 1.0), false},
        {"far", s.position + up * (Sparrow::LOD_DIST + 1.0), true},
        {"near again", s.position + up * 2.0, false},
    };
    // All cases use the same looks in this order, so the last one checks that the near model comes
    // back after the far mesh was shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        looks.sync(holder, {&s}, c.eye);
        EXPECT_EQ(looks.shown_far(&s), c.far);
        const engine::Node* copy = looks.figure_of(&s)->children()[0];
        for (const engine::Node* k : copy->children()) {
            const auto* n3 = dynamic_cast<const engine::Node3D*>(k);
            // Exactly one side may show. Near, the Far node gives true == false and is hidden,
            // while another part gives false == false and is visible; when far, both turn round.
            EXPECT_EQ(n3->visible, (k->name() == "Far") == c.far) << k->name();
        }
    }
}
