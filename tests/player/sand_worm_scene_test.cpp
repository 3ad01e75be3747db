// A sand worm and a Kvarra spear in the hero's own scene: the worm lies
// burrowed in the sand by the hero, surfaces under it on the World's ground,
// strikes and is named as the cause, its figure rises out of the sand and a
// blade brings it down; a spear thrown at the hero strikes its chest through
// the hero's spear rule.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/animation_player.h"

#include <algorithm>
#include <cmath>

#include "creatures/creatures_part.h"
#include "creatures/kvarra_spear.h"
#include "creatures/sand_worm.h"
#include "creatures/watcher.h"
#include "hero_scene.h"
#include "planet/vox.h"

namespace {

size_t figures_under(engine::Node& n, const char* name) {
    size_t k = 0;
    for (engine::Node* c : n.children()) k += c->name() == name;
    return k;
}

}  // namespace

TEST(SandWormScene, a_burrowed_worm_surfaces_under_the_hero_strikes_and_a_spear_strikes_its_chest) {
    constexpr int TOP = 66;
    HeroScene s(1);
    ASSERT_TRUE(s.run_until_idle());
    const BlockCell c = s.spawn_cell();
    s.flatten(c, TOP, 7, Vox::SAND);
    s.stand(c, TOP);
    Player& hero = *s.player;
    hero.life().sleep.set_want_wake(false);
    CreaturesPart* part = s.world->part<CreaturesPart>();
    ASSERT_NE(part, nullptr);
    engine::Node* step = s.world->find_child("AnimalStep");
    ASSERT_NE(step, nullptr);
    // The worm's body, its model from the game's resources (a watcher of the
    // World's woods may come and go as a figure of its own meanwhile).
    auto bodies = [&] { return figures_under(*step, "SandWorm"); };
    const size_t figures = bodies();

    const glm::dvec3 at = Geom::direction(c.face, c.i + 6.5, c.j + 0.5) * (Geom::layer_radius(TOP) + 1.0);
    auto* w = static_cast<SandWorm*>(part->aliens().make_alien(SandWorm::KIND, at));
    ASSERT_NE(w, nullptr);
    hero.life().survival.vitals.health = 60.0;
    double surfaced = -1.0, struck = -1.0;
    for (int n = 0; n < 60 * 8 && struck < 0.0; ++n) {
        s.now_ms += 1000.0 / 60.0;
        s.frame();
        if (surfaced < 0.0 && !w->burrowed()) surfaced = n / 60.0;
        if (hero.life().survival.vitals.health < 60.0) struck = n / 60.0;
    }
    ASSERT_GE(surfaced, 0.0) << "the worm never surfaced";
    ASSERT_GE(struck, surfaced) << "the worm never struck";
    EXPECT_DOUBLE_EQ(hero.life().survival.vitals.health, 60.0 - alien_blow(*w->spec));
    EXPECT_EQ(hero.life().survival.stats.cause(), "Песчаный червь");
    EXPECT_EQ(bodies(), figures + 1);
    EXPECT_GT(w->emerge(), 0.3);

    // Killed where it stands, it sinks and its figure goes with it.
    w->take_damage(w->spec->hp, hero.position_d());
    EXPECT_TRUE(w->dead());
    s.frames(int(SandWorm::DIE_TIME * 60) + 10);
    EXPECT_TRUE(part->aliens().worms().empty());
    EXPECT_EQ(bodies(), figures);

    // A spear from 12 m: 9 on the chest, named as the spear.
    hero.life().survival.vitals.health = 60.0;
    const glm::dvec3 thrower = Geom::direction(c.face, c.i - 5.5, c.j + 0.5) * (Geom::layer_radius(TOP) + 1.0);
    // The thrower aims where the World places the hero, as the hit test reads it.
    const glm::dvec3 prey = *s.world->player_position();
    Alien* k = part->aliens().make_alien(int(AlienKind::KVARRA), thrower);
    part->aliens().throw_spear(*k, prey, 0, false);
    k->mark_removed();
    for (int n = 0; n < 60 * 2 && hero.life().survival.vitals.health >= 60.0; ++n) {
        s.now_ms += 1000.0 / 60.0;
        s.frame();
    }
    EXPECT_DOUBLE_EQ(hero.life().survival.vitals.health, 60.0 - KvarraSpear::DAMAGE);
    EXPECT_EQ(hero.life().survival.stats.cause(), "Копьё Кварры");
}

namespace {

void look_at_point(Player& p, const glm::dvec3& at) {
    const glm::dvec3 up = p.up_vector();
    const glm::dvec3 d = glm::normalize(at - p.camera_position());
    p.look().set_forward(glm::normalize(d - up * glm::dot(d, up)));
    p.look().set_pitch(std::asin(std::clamp(glm::dot(d, up), -1.0, 1.0)));
    p.update_target();
}

}  // namespace

// The watcher in the hero's scene: behind a trunk of the World it peeks at
// the hero's own camera, hides and runs when looked at, and vanishes with
// its figure once the hero looks away.
TEST(WatcherScene, peeks_from_behind_a_trunk_at_the_heros_camera_hides_when_seen_and_vanishes_unseen) {
    constexpr int TOP = 66;
    HeroScene s(2);
    ASSERT_TRUE(s.run_until_idle());
    const BlockCell c = s.spawn_cell();
    s.flatten(c, TOP, 7);
    for (int y = TOP + 1; y <= TOP + 4; ++y) s.world->set_block_ijy(c.face, c.i + 24, c.j, y, Vox::LOG);
    ASSERT_TRUE(s.run_until_idle());
    s.stand(c, TOP);
    Player& hero = *s.player;
    hero.life().sleep.set_want_wake(false);
    CreaturesPart* part = s.world->part<CreaturesPart>();
    ASSERT_NE(part, nullptr);
    ASSERT_NE(part->watchers(), nullptr);
    const glm::dvec3 trunk = Geom::block_center(c.face, c.i + 24, c.j, TOP + 2);
    // The hero looks the other way, so a spot in view but out of the cone exists.
    look_at_point(hero, hero.camera_position() * 2.0 - trunk);
    Watcher* w = nullptr;
    for (int n = 0; n < 40 && !w; ++n) w = part->watchers()->spawn();
    ASSERT_NE(w, nullptr) << "no spot behind the trunk";
    // Behind our trunk or another plain log of the World's trees.
    const BlockCell tree = Geom::block_at(w->tree_pos);
    EXPECT_EQ(s.world->get_block_ijy(tree.face, tree.i, tree.j, tree.y), Vox::LOG);
    s.frames(2);
    engine::Node* step = s.world->find_child("AnimalStep");
    ASSERT_NE(step, nullptr);
    // Drawn as the zombie's model, peeking.
    ASSERT_EQ(figures_under(*step, "WatcherModel"), 1u);
    const auto clip = [step]() -> std::string {
        engine::Node* m = step->find_child("WatcherModel");
        auto* anim = m ? dynamic_cast<engine::AnimationPlayer*>(m->find_child("AnimationPlayer")) : nullptr;
        return anim ? anim->current() : std::string();
    };
    EXPECT_EQ(clip(), "Peek");
    EXPECT_EQ(w->state(), Watcher::St::PEEK);

    look_at_point(hero, w->position() + s.up() * 1.2);
    s.frames(2);
    EXPECT_NE(w->state(), Watcher::St::PEEK);
    std::set<std::string> clips{clip()};
    for (int n = 0; n < 60 * 2 && w->state() != Watcher::St::FLEE; ++n) {
        look_at_point(hero, w->position() + s.up() * 1.2);
        s.frames(1);
        clips.insert(clip());
    }
    EXPECT_EQ(w->state(), Watcher::St::FLEE);
    EXPECT_TRUE(clips.count("Idle")) << "it stood back behind the trunk";
    look_at_point(hero, hero.camera_position() * 2.0 - w->position());
    s.frames(3);
    EXPECT_EQ(part->watchers()->current(), nullptr);
    EXPECT_EQ(figures_under(*step, "WatcherModel"), 0u);
}
