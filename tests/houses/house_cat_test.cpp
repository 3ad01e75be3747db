// The house cat in the hero's scene: a tamed cat sleeps on its house's bed by
// day and wakes at nightfall; a wild one begs from a hero holding food and
// flees one who comes empty-handed; a puppet jumps to a far report and glides
// to a near one.
#include "house_scene.h"

namespace {

// Lets the scene run 150 frames before the cat is made, then ties it to the house by the chest
// key, the same key the test uses to ask for the bed. Its home is a different floor cell from the
// one it starts on.
HouseCat* tame_cat_at_home(HouseScene& h) {
    HouseLife& life = h.life();
    h.frames(150);
    auto* cat = h.world().make_child<HouseCat>(life, 0);
    // Positions are measured from the planet's centre, so a normalized position is the local up;
    // the cat starts 0.3 above the floor.
    cat->place_at(h.floor(3, 0) + glm::normalize(h.floor(3, 0)) * 0.3);
    cat->init_facing();
    cat->tamed = true;
    cat->house = h.chest_key();
    cat->home = h.floor(6, 2);
    return cat;
}

}  // namespace

TEST(HouseCatScene, a_tamed_cat_sleeps_on_the_bed_by_day_and_wakes_at_night) {
    HouseScene h;
    h.hero().set_position_d(HeroScene::standing_on(h.cell(-10, 0), HouseScene::TOP));
    h.sky().time_of_day = 0.2;
    HouseCat* cat = tame_cat_at_home(h);
    ASSERT_TRUE(h.life().house_ready(h.chest_key()));
    const glm::dvec3 bed = h.life().bed_point(h.chest_key());
    // A zero vector would turn into NaN when normalized below, so the bed point must be a real
    // place first.
    ASSERT_GT(glm::length(bed), 1.0);
    bool slept_on_bed = false;
    for (int k = 0; k < 60 * 30 && !slept_on_bed; ++k) {
        h.frame();
        const glm::dvec3 d = cat->position() - bed;
        const glm::dvec3 up = glm::normalize(bed);
        // Taking away the part along up leaves the distance sideways, so the cat's height over the
        // bed point does not count.
        slept_on_bed = cat->state == HouseCat::SLEEP && glm::length(d - up * glm::dot(d, up)) < 1.0;
    }
    EXPECT_TRUE(slept_on_bed);
    h.sky().time_of_day = 0.75;
    h.frames(30);
    EXPECT_NE(cat->state, HouseCat::SLEEP) << "night wakes a tamed cat";
}

TEST(HouseCatScene, a_wild_cat_begs_for_food_and_flees_an_empty_hand) {
    HouseScene h;
    HouseLife& life = h.life();
    h.frames(60);
    auto* cat = h.world().make_child<HouseCat>(life, 2);
    const glm::dvec3 up = h.hero().up_vector();
    cat->place_at(h.floor(-5, 0) + up * 0.3);
    cat->init_facing();
    h.hold(Items::FISH_CARP, 1);
    h.frames(180);
    EXPECT_EQ(cat->state, HouseCat::BEG);
    EXPECT_LT(glm::length(cat->position() - h.hero().position_d()), 2.6) << "it trots up to about 1.4 m";
    // Empty-handed within 3.2 m: it runs.
    h.hero().inv.select(7);
    // The hero lands 1.5 ahead of the cat and 0.9 up, about 1.75 m away, well inside the 3.2 m.
    h.hero().set_position_d(cat->position() + up * 0.9 + glm::normalize(cat->facing()) * 1.5);
    h.frames(5);
    EXPECT_EQ(cat->state, HouseCat::FLEE);
}

TEST(HouseCatScene, a_puppet_jumps_to_a_far_report_and_glides_to_a_near_one) {
    HouseScene h;
    auto* cat = h.world().make_child<HouseCat>(h.life(), 1);
    const glm::dvec3 up = h.hero().up_vector();
    cat->place_at(h.floor(-3, 0) + up * 0.05);
    cat->init_facing();
    // The first report is given before the cat becomes a puppet, so it already has a target, at
    // its own place.
    cat->net_target(h.floor(-3, 0), cat->facing(), HouseCat::SIT);
    cat->set_puppet(true, true);
    h.frames(2);
    const glm::dvec3 far = h.floor(-3, 12);
    cat->net_target(far, cat->facing(), HouseCat::WALK);
    h.frame();
    EXPECT_LT(glm::length(cat->position() - far), 1e-6) << "more than 8 m: at once";
    // Three cells back from the last report, under the 8 m limit. After one frame the gap must
    // have shrunk, yet stay over 0.5.
    const glm::dvec3 near = h.floor(-3, 9);
    cat->net_target(near, cat->facing(), HouseCat::WALK);
    h.frame();
    const double left = glm::length(cat->position() - near);
    EXPECT_GT(left, 0.5) << "nearer: a glide, not a jump";
    EXPECT_LT(left, glm::length(far - near));
    EXPECT_EQ(cat->state, HouseCat::WALK);
}
