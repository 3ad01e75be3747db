/*
 * Follows a death from the grave to the next body, with LifeFixture supplying the host, the bag,
 * the pods and the sleep state. The bag goes into a grave first, and then a new body is sought.
 * Offline it comes from a pod holding enough food, here or in another planet's stored record, with
 * a menu when there is a choice and the end of the game when there is none. Online the pods are
 * left alone, and the hero wakes in a ship, a bed, a town house or at the landing point.
 */
#include "player/death_flow.h"

#include <gtest/gtest.h>

#include "life_fixture.h"

TEST(DeathFlowGrave, an_empty_bag_leaves_no_grave) {
    LifeFixture f;
    f.pod_at({0.0, 3000.0, 5.0}, {{Items::RATION, 2}});
    f.die();
    EXPECT_TRUE(f.graves().empty());
    for (const std::string& n : f.host.notices) EXPECT_EQ(n.find("могилка"), std::string::npos);
}

TEST(DeathFlowGrave, the_whole_bag_goes_into_the_grave_with_the_cause) {
    LifeFixture f;
    f.pod_at({0.0, 3000.0, 5.0}, {{Items::RATION, 2}});
    f.sf.inv.give(Items::PICK_STONE, 1);
    f.sf.inv.give(Items::FUR_COAT, 1);
    // The worn coat is also an item in the bag, so the grave must hold it once, and the worn slot
    // must be reset to -1 along with the emptied bag.
    f.sf.inv.equip_armor = Items::FUR_COAT;
    f.sf.s.stats.note_cause("Волк", f.sf.host.now - 1.0);
    f.die();
    ASSERT_EQ(f.graves().size(), 1u);
    const Corpse& g = *f.graves()[0];
    EXPECT_EQ(g.loot, (Inventory{{Items::PICK_STONE, 1}, {Items::FUR_COAT, 1}}));
    EXPECT_EQ(g.owner_name, "Ника");
    EXPECT_EQ(g.cause, "Волк");
    EXPECT_TRUE(f.sf.inv.inventory.empty());
    EXPECT_EQ(f.sf.inv.equip_armor, -1);
    EXPECT_EQ(f.sf.s.stats.count_of("deaths", "Волк"), 1);
    EXPECT_NE(std::find(f.host.notices.begin(), f.host.notices.end(),
                        "На месте гибели осталась могилка с вашими вещами - ищите голубой луч"),
              f.host.notices.end());
}

TEST(DeathFlowPods, no_pod_or_an_empty_one_ends_the_game) {
    LifeFixture f;
    f.die();
    EXPECT_EQ(f.host.ended, "Капсулы нет. Печатать тело не из чего и негде.");
    EXPECT_TRUE(f.host.hidden);
    LifeFixture g;
    g.pod_at({0.0, 3000.0, 5.0}, {{Items::RATION, 1}, {Items::APPLE, 1}, {Items::MUSHROOM, 1}});
    // Guards the setup: a print needs 12, and if these foods were ever worth that much together,
    // the pod would print and the case would mean something else.
    ASSERT_LT(PodAccess::find_pod_anywhere(g.host.world)->bio_total(), 12);
    g.die();
    EXPECT_EQ(g.host.ended, "Биопринтеры пусты: сырья на новое тело не осталось.");
    EXPECT_TRUE(g.death.pending());
    // Further deaths and hits change nothing.
    g.host.ended.clear();
    // The ended game leaves the death pending, and respawn does nothing in that state, so the
    // cleared text stays empty.
    g.death.respawn();
    EXPECT_TRUE(g.host.ended.empty());
    // The tutorial never ends the game.
    LifeFixture t;
    t.host.tut = true;
    t.die();
    EXPECT_TRUE(t.host.ended.empty());
}

TEST(DeathFlowPods, one_pod_prints_at_once_and_the_last_body_warns) {
    LifeFixture f;
    Pod* pod = f.pod_at({0.0, 3000.0, 5.0}, {{Items::RATION, 2}});
    // These are set to bad values so that the checks below show the new body resetting them, with
    // hunger going from 2 up to 10.
    f.sf.v.hunger = 2.0;
    f.sf.v.poison_left = 10.0;
    f.sf.v.toxin = 50.0;
    f.sf.s.burning.burn_left = 2.0;
    f.die();
    // Two rations are worth 16 and one only 8, short of the 12 needed. Whole items are taken, so
    // both go and nothing is left over.
    EXPECT_TRUE(pod->bio.empty());
    // Lying in the pod a little off its middle line, to rise out over the side.
    const glm::dvec3 lying = pod->position_d() + glm::normalize(pod->position_d()) * 0.45 +
                             glm::normalize(glm::dvec3(pod->basis[2])) * SleepWake::WAKE_SIDE_OFFSET;
    EXPECT_NEAR(glm::distance(f.sf.host.pos, lying), 0.0, 1e-3);
    EXPECT_DOUBLE_EQ(f.sf.v.health, 20.0);
    EXPECT_DOUBLE_EQ(f.sf.v.hunger, 10.0);
    EXPECT_DOUBLE_EQ(f.sf.v.poison_left, 0.0);
    EXPECT_DOUBLE_EQ(f.sf.v.toxin, 0.0);
    EXPECT_FALSE(f.sf.s.burning.is_burning());
    EXPECT_DOUBLE_EQ(f.sf.s.stats.grace_left(), 6.0);
    EXPECT_TRUE(f.sleep.waking());
    EXPECT_TRUE(pod->lid_open());
    const std::string warn = "ЭТО ПОСЛЕДНЕЕ ТЕЛО! Положите еду в капсулу - иначе следующая смерть станет концом игры";
    EXPECT_EQ(f.host.last(), warn);
    // A second death within the grace does not happen.
    f.sf.v.health = 0.0;
    f.death.respawn();
    // The pod is empty by now, so a death that counted would end the game. Grace instead puts
    // health back to 1.
    EXPECT_DOUBLE_EQ(f.sf.v.health, 1.0);
    EXPECT_TRUE(f.host.ended.empty());
    // The wake-up ends with the same note; then the next death ends the game.
    for (int k = 0; k < 30; ++k) f.sleep.update_wake(0.1);
    EXPECT_EQ(f.host.last(), warn);
    // Without grace the death counts again, and the empty pod can no longer print.
    f.sf.s.stats.set_grace_left(0.0);
    f.die();
    EXPECT_EQ(f.host.ended, "Биопринтеры пусты: сырья на новое тело не осталось.");
}

TEST(DeathFlowPods, a_pod_on_another_planet_prints_there_without_a_menu) {
    LifeFixture f;
    // The stray 7 among the pods and the record for planet 2 that is only a string must both be
    // skipped. That leaves one usable pod, which is why no menu opens.
    f.host.store[1] = engine::Json::parse(R"({"pods": [{"pos": [0, 3000, 9], "bio": {"161": 4}}, 7]})");
    f.host.store[2] = engine::Json::parse(R"("not a record")");
    f.die();
    EXPECT_TRUE(f.host.menu_buttons.empty());
    EXPECT_EQ(f.host.active, 1);
    EXPECT_EQ(f.host.notices.back(), "Тело напечатано в капсуле на планете Арида. Печатей осталось: 1");
    EXPECT_NEAR(f.sf.host.pos.z, 9.0, SleepWake::WAKE_SIDE_OFFSET + 0.01);
}

TEST(DeathFlowPods, two_pods_open_the_menu_with_the_one_here_first) {
    LifeFixture f;
    // The stored pod belongs to the other planet, yet the menu must list the pod here first, so
    // choice 0 below means the local one.
    f.host.store[1] = engine::Json::parse(R"({"pods": [{"pos": [0, 3000, 9], "bio": {"161": 3}}]})");
    Pod* here = f.pod_at({0.0, 3000.0, 5.0}, {{Items::RATION, 2}});
    f.die();
    EXPECT_TRUE(f.death.choosing_pod());
    EXPECT_TRUE(f.host.hidden);
    EXPECT_EQ(f.host.menu_buttons,
              (std::vector<std::string>{"Терра (здесь) — капсула 1 · печатей: 1", "Арида — капсула 1 · печатей: 2"}));
    // Harm while choosing is ignored (the survival host reads the same flag).
    f.sf.host.pending = f.death.pending();
    f.sf.s.damage.take_damage(5.0);
    EXPECT_DOUBLE_EQ(f.sf.v.health, 0.0);
    f.host.menu_choice(0);
    EXPECT_FALSE(f.death.choosing_pod());
    EXPECT_FALSE(f.host.hidden);
    EXPECT_TRUE(here->bio.empty());
    // The count covers the pods on all planets: the one here is now empty, and the 2 prints left
    // are those on the other planet.
    EXPECT_EQ(f.host.notices.back(), "Тело напечатано. Осталось печатей: 2");
}

TEST(DeathFlowPods, without_a_hud_the_first_choice_prints) {
    LifeFixture f;
    f.host.hud = false;
    f.pod_at({0.0, 3000.0, 5.0}, {{Items::RATION, 2}});
    Pod* second = f.pod_at({0.0, 3000.0, 15.0}, {{Items::RATION, 2}});
    f.die();
    EXPECT_FALSE(f.death.choosing_pod());
    // With no HUD to show a menu, the first pod is used straight away. The second keeps its full
    // 16, two rations at 8 each.
    EXPECT_EQ(second->bio_total(), 16);
}

TEST(DeathFlowOnline, ship_bed_town_or_landing_point) {
    struct Case {
        const char* what;
        bool ship;
        int bed_planet;  // -1: no bed
        int beds;
        const char* notice;
    };
    // The ship rows fix the order: a bed on this planet comes before the ship, and the ship comes
    // before a bed on another planet.
    const Case cases[] = {
        {"ship here, bed elsewhere", true, 1, 0, "Вы очнулись в своей ракете"},
        {"ship here, bed here", true, 0, 0, "Вы очнулись в своей кровати"},
        {"bed on another planet", false, 1, 0, "Вы очнулись в своей кровати"},
        {"town beds", false, -1, 3, "Вы проснулись в доме колонистов, кровать 1. Стартовый набор - в сундуке у кровати"},
        {"nothing", false, -1, 0, "Вы очнулись у точки высадки"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LifeFixture f;
        f.host.net = true;
        f.pod_at({0.0, 3000.0, 5.0}, {{Items::RATION, 2}});
        if (c.ship) f.host.ship_deck = glm::dvec3(20.0, 3001.0, 0.0);
        if (c.bed_planet >= 0) f.host.home_bed = std::make_pair(glm::dvec3(0.0, 3000.0, 30.0), c.bed_planet);
        f.host.beds = c.beds;
        // One item is enough for a grave, since an empty bag would leave none to check.
        f.sf.inv.give(Items::STICK, 1);
        f.sf.v.hunger = 0.0;
        f.die();
        EXPECT_EQ(f.host.last(), c.notice);
        EXPECT_EQ(f.host.pushes, 1);
        EXPECT_DOUBLE_EQ(f.sf.v.health, 20.0);
        EXPECT_DOUBLE_EQ(f.sf.v.hunger, 10.0);
        // Waking online gives no grace, unlike the 6 seconds after a pod print.
        EXPECT_DOUBLE_EQ(f.sf.s.stats.grace_left(), 0.0);
        // Only the row with a bed on planet 1 and no ship travels. With the ship here, the same
        // bed causes no change of planet.
        EXPECT_EQ(f.host.planet_changes, !c.ship && c.bed_planet == 1 ? 1 : 0);
        EXPECT_EQ(f.graves().size(), 1u);
        EXPECT_EQ(f.graves()[0]->owner_acc, 9);
        if (const Pod* pod = PodAccess::find_pod_anywhere(f.host.world)) {
            EXPECT_EQ(pod->bio_total(), 16);  // online pods print nothing
        }
    }
}
