// Wild mushrooms and hanging apples in the hero's own scene: they are natural
// pickups that never expire, a gathered mushroom leaves its spot bare for
// three game days, and apples fall when the leaves above them decay.
#include <algorithm>

#include "creatures/creatures_part.h"
#include "creatures/wild_mushrooms.h"
#include "hero_scene.h"
#include "items/drop_item.h"
#include "items/items.h"
#include "items/natural_pickups.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "world/trees_part.h"

namespace {

struct Field {
    static constexpr int TOP = 66;
    HeroScene s;
    BlockCell c;

    Field() {
        EXPECT_TRUE(s.run_until_idle());
        c = s.spawn_cell();
        s.flatten(c, TOP, 7);
        s.stand(c, TOP);
    }
    Player& hero() { return *s.player; }
    CreaturesPart& creatures() { return *s.world->part<CreaturesPart>(); }
    Sky& sky() { return *s.world->part<SkyPart>()->sky(); }
    glm::dvec3 ground(int di, int dj = 0) const {
        return Geom::direction(c.face, c.i + di + 0.5, c.j + dj + 0.5) * (Geom::layer_radius(TOP) + 1.0);
    }
    // The pickups of a kind within 6 m of the test's spot (the chunk life
    // places wild ones of its own farther off).
    template <class T>
    std::vector<T*> all() const {
        std::vector<T*> out;
        for (engine::Node* n : s.world->children())
            if (auto* t = dynamic_cast<T*>(n); t && !n->is_queued_for_deletion() &&
                                                glm::length(t->object_position() - ground(3)) < 6.0)
                out.push_back(t);
        return out;
    }
    // Process frames of a long stretch of game time, in big steps, the hero
    // kept fed (its needs are not under test).
    void wait_seconds(double seconds) {
        for (double t = 0.0; t < seconds; t += 5.0) {
            s.player->life().survival.vitals.hunger = 20.0;
            s.player->life().survival.vitals.health = 20.0;
            s.tree.frame(5.0);
        }
        s.frames(2);
        EXPECT_TRUE(s.player->visible) << s.player->life().survival.stats.last_death_cause;
    }
};

}  // namespace

TEST(WildPickups, a_mushroom_stays_until_gathered_and_its_spot_regrows_after_three_days) {
    Field f;
    Player& hero = f.hero();
    AnimalLife& life = f.creatures().animals();
    const glm::dvec3 spot = f.ground(2);
    ASSERT_TRUE(life.put_mushroom(spot, Items::MUSH_BOROVIK));
    ASSERT_EQ(f.all<Mushroom>().size(), 1u);
    Mushroom* m = f.all<Mushroom>()[0];
    EXPECT_EQ(m->kind, Items::MUSH_BOROVIK);
    EXPECT_TRUE(f.all<DropItem>().empty()) << "a wild mushroom is no dropped item";
    // Longer than a dropped item lasts: it neither blinks nor goes.
    f.wait_seconds(DropItem::LIFETIME + 60.0);
    ASSERT_EQ(f.all<Mushroom>().size(), 1u);
    EXPECT_TRUE(m->sprite()->visible);

    // The hero gathers it with blows on day 40, looking down at it.
    f.sky().day = 40;
    hero.inv.inventory.clear();
    hero.inv.refresh_hotbar();
    const glm::dvec3 eye = hero.camera_position();
    const glm::dvec3 d = glm::normalize(spot + glm::normalize(spot) * 0.3 - eye);
    const glm::dvec3 up = hero.up_vector();
    hero.look().set_forward(glm::normalize(d - up * glm::dot(d, up)));
    hero.look().set_pitch(std::asin(glm::dot(d, up)));
    hero.apply_basis();
    f.s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, true));
    for (int n = 0; n < 120 && !f.all<Mushroom>().empty(); ++n) f.s.frame();
    f.s.input.push(engine::InputEvent::button_event(engine::MouseButton::LEFT, false));
    f.s.frame();
    EXPECT_TRUE(f.all<Mushroom>().empty());
    const std::vector<DropItem*> drops = f.all<DropItem>();
    const bool gathered = Contents::count(hero.inv.inventory, Items::MUSH_BOROVIK) > 0 ||
                          std::any_of(drops.begin(), drops.end(), [](DropItem* d) { return d->item == Items::MUSH_BOROVIK; });
    EXPECT_TRUE(gathered);
    EXPECT_EQ(life.mushrooms().mush_picked.at(WildMushrooms::mush_key(spot)), 40);

    // The spot stays bare through day 42 and grows again on day 43.
    struct Case {
        int64_t day;
        bool grows;
    };
    for (const Case& c : {Case{40, false}, Case{42, false}, Case{43, true}}) {
        SCOPED_TRACE(c.day);
        f.sky().day = c.day;
        EXPECT_EQ(life.put_mushroom(spot, Items::MUSH_BOROVIK), c.grows);
        EXPECT_EQ(f.all<Mushroom>().size(), c.grows ? 1u : 0u);
    }
}

TEST(WildPickups, apples_hang_under_the_crown_and_fall_when_the_tree_is_felled) {
    Field f;
    World& w = *f.s.world;
    // A small tree three columns off: a trunk of five logs and a crown of
    // leaves over air, hung with apples the game's way.
    const BlockCell t{f.c.face, f.c.i + 3, f.c.j, Field::TOP + 1};
    for (int y = t.y; y <= t.y + 4; ++y) w.set_block_ijy(t.face, t.i, t.j, y, Vox::LOG);
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj) w.set_block_ijy(t.face, t.i + di, t.j + dj, t.y + 5, Vox::LEAVES);
    ASSERT_TRUE(f.s.run_until_idle());
    // Eight leaves with air below (the ninth sits on the trunk), seven apples at most.
    EXPECT_EQ(f.creatures().animals().hang_apples_on(t.face, t.i, t.j, Field::TOP), 7);
    f.s.frames(2);
    std::vector<Apple*> apples = f.all<Apple>();
    ASSERT_EQ(apples.size(), 7u);
    EXPECT_TRUE(f.all<DropItem>().empty()) << "hanging apples are no dropped items";
    const double hanging = Geom::layer_radius(t.y + 5) + 0.5 - 0.45;
    for (const Apple* a : apples) EXPECT_NEAR(glm::length(a->place), hanging, 0.05);
    f.wait_seconds(DropItem::LIFETIME + 60.0);
    ASSERT_EQ(f.all<Apple>().size(), 7u) << "a hanging apple never expires";

    // The trunk is cut at its foot: it falls, its leaves decay, the apple drops.
    TreesPart& trees = *w.part<TreesPart>();
    ASSERT_TRUE(w.set_block_ijy(t.face, t.i, t.j, t.y, Vox::AIR));
    ASSERT_GT(trees.fell_tree(t.face, t.i, t.j, t.y), 0);
    for (int n = 0; n < 60 * 10 && !trees.decay_queue().empty(); ++n) f.s.frame();
    f.s.frames(2);
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj) EXPECT_EQ(w.get_block_ijy(t.face, t.i + di, t.j + dj, t.y + 5), Vox::AIR);
    apples = f.all<Apple>();
    ASSERT_EQ(apples.size(), 7u);
    const double lying = Geom::layer_radius(Field::TOP) + 1.0 + TreesPart::APPLE_LIFT;
    for (const Apple* a : apples) EXPECT_NEAR(glm::length(a->place), lying, 0.05) << "each apple lies on the ground";
}
