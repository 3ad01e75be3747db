// The bot about its house on the real hero of a headless game scene: at
// night its ladder sends a bot that cannot fight into its finished house to
// wait there; a neighbour's locked chest is opened by touching the
// neighbour's safe first; the ladder's loot rung picks up drops about and
// goes to search a grave; and the house plan's chest takes a full bag.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "bot/bot_house.h"
#include "creatures/creatures_part.h"
#include "creatures/zombie.h"
#include "engine/core/log.h"
#include "items/corpse.h"
#include "items/drop_item.h"
#include "items/items.h"
#include "planet/geom.h"
#include "player/hero_scene.h"
#include "props/placed_prop.h"
#include "props/fake_prop_net.h"
#include "props/prop_services.h"
#include "props/props_part.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "ui/hud.h"
#include "offline_bot.h"
#include "scene_sandbox.h"
#include "plan_prop_stand.h"
#include "scene_night.h"
#include "bot_test_seam.h"
#include "user_dir.h"

namespace {

// The server's side of the props as one player sees it: the bot is account
// 7; touching a safe of another account opens that owner's things, as the
// server answers a touch.
struct SafeServer final : FakePropNet {
    int touches = 0;
    std::string nick_of(int64_t acc) const override { return "сосед" + std::to_string(acc); }
    void ask_safe_touch(int planet, int64_t id) override {
        FakePropNet::ask_safe_touch(planet, id);
        ++touches;
    }
};

struct HomeLife : ::testing::Test, SceneSandbox {
    HomeLife() : SceneSandbox("bot_home_life") {}
    void make(const std::string& role) {
        ASSERT_TRUE(land());
        scene.flatten(base, top, 18);
        bot = add_offline_bot(scene, "Домосед", role, user, 7);
        scene.stand(base, top);
        ASSERT_TRUE(run(120, [&] { return bot->started(); }));
        BotBuilderTestSeam::kit(bot->builder()).skip();
        bot->job = "role";
        bot->enter("rest");
    }
    glm::dvec3 centre(int di, int dj) const { return Geom::block_center(base.face, base.i + di, base.j + dj, top + 1); }
    void night() { ASSERT_TRUE(set_scene_midnight(scene)); }
    // A prop set down by the hero's own placing on the ground at (di, dj).
    PlacedProp* place(int item, int di, int dj) {
        hero().inv.give(item, 1);
        EXPECT_TRUE(bot->crafter().hold(item));
        const auto read = [this](int f, int i, int j, int y) { return w().get_block_ijy(f, i, j, y); };
        const auto dir = BotHouse::aim_place(read, hero().camera_position(),
                                             GridCell{base.face, base.i + di, base.j + dj, top + 1}, 6.0);
        EXPECT_TRUE(dir);
        if (!dir) return nullptr;
        bot->body().snap(*dir);
        hero().update_target();
        hero().place_block();
        scene.frames(3);
        for (engine::Node* n : w().children())
            if (auto* p = dynamic_cast<PlacedProp*>(n);
                p && p->item == item && glm::distance(p->position, centre(di, dj)) < 1.2)
                return p;
        ADD_FAILURE() << "no prop placed: " << hero().hud->notice();
        return nullptr;
    }
};

}  // namespace

// Night, and no weapon: the bot walks into its house (a site whose house
// stands) and rests there, and asks the ladder again only to stay. Armed
// and healthy it goes about its role instead; weak with a weapon it hides.
TEST_F(HomeLife, at_night_a_bot_that_cannot_fight_waits_inside_its_house_and_an_armed_one_does_not) {
    make("builder");
    BotBuilderTestSeam::set_site(bot->builder(), GridCell{base.face, base.i + 4, base.j - 4, top + 1});
    night();
    ASSERT_TRUE(BotTestSeam::night(*bot));
    EXPECT_FALSE(BotTestSeam::inside_home(*bot));
    hero().inv.inventory.clear();
    hero().inv.give(Items::APPLE, 3);
    bot->next();
    EXPECT_EQ(bot->walker().after(), "rest");
    ASSERT_TRUE(run(60 * 20, [&] { return BotTestSeam::inside_home(*bot) && bot->state == "rest"; })) << bot->state;
    ASSERT_TRUE(run(60 * 12, [&] { return said("ночь, а бить нечем - пережду дома"); })) << bot->state;
    // Inside, every new decision is the same rest.
    for (int k = 0; k < 3; ++k) {
        bot->next();
        EXPECT_EQ(bot->state, "rest");
        EXPECT_TRUE(BotTestSeam::inside_home(*bot));
    }
    // Inside the walls a zombie farther than 2.5 m is no foe.
    CreaturesPart* creatures = w().part<CreaturesPart>();
    ASSERT_NE(creatures, nullptr);
    const glm::dvec3 me = hero().position_d();
    const glm::dvec3 east = glm::normalize(glm::cross(scene.up(), glm::dvec3(0, 1, 0)));
    Zombie* z = creatures->zombies().make_zombie(me + east * 7.0 + scene.up() * 0.4);
    ASSERT_NE(z, nullptr);
    EXPECT_FALSE(run(40, [&] { return !bot->mode().empty(); })) << bot->mode();
    z->mark_removed();
    scene.frame();

    struct Case {
        const char* name;
        bool weapon;
        double health, hunger;
        bool food;
        bool hides;
    };
    const Case cases[] = {
        {"armed and healthy", true, 12.0, 20.0, true, false},
        {"armed but weak", true, 9.0, 20.0, true, true},
        {"unarmed", false, 20.0, 20.0, true, true},
        {"hungry with nothing to eat", false, 20.0, 7.0, false, false},
        {"hungry with food", false, 20.0, 7.0, true, true},
    };
    for (const Case& c : cases) {
        hero().inv.inventory.clear();
        if (c.weapon) hero().inv.give(Items::AXE_IRON, 1);
        if (c.food) hero().inv.give(Items::APPLE, 3);
        hero().life().survival.vitals.health = c.health;
        hero().life().survival.vitals.hunger = c.hunger;
        bot->enter("idle");
        EXPECT_EQ(BotTestSeam::hide_step(*bot), c.hides) << c.name;
    }
    // By day nobody hides; standing on the wall line is not inside.
    hero().inv.inventory.clear();
    hero().inv.give(Items::APPLE, 3);
    hero().life().survival.vitals.health = 20.0;
    hero().life().survival.vitals.hunger = 20.0;
    Sky* sky = w().part<SkyPart>()->sky();
    sky->time_of_day = std::fmod(sky->time_of_day + 0.5, 1.0);
    sky->advance(0.0);
    EXPECT_FALSE(BotTestSeam::hide_step(*bot));
    const GridCell site = bot->builder().site();
    hero().set_position_d(HeroScene::standing_on(BlockCell{site.face, site.i, site.j + 3, 0}, top));
    scene.frames(10);
    EXPECT_FALSE(BotTestSeam::inside_home(*bot));
}

// A neighbour's chest (account 42) is locked to the bot; the neighbour's safe
// stands 5 m off. The bot touches the safe with the hero's own use, the
// server opens the neighbour's things, and the chest job goes on.
TEST_F(HomeLife, a_chest_locked_by_a_neighbour_opens_after_the_bot_touches_the_neighbour_s_safe) {
    make("raider");
    PlacedProp* chest = place(Items::CHEST, 2, 0);
    PlacedProp* safe = place(Items::SAFE, 0, 5);
    ASSERT_TRUE(chest && safe);
    chest->built_by = 42;
    safe->built_by = 42;
    chest->bio[Items::APPLE] = 3;
    SafeServer server;
    PropServices& services = w().part<PropsPart>()->services();
    services.net = &server;
    ASSERT_FALSE(chest->mine());

    BotTestSeam::chest_job(*bot) = {true, chest->position, "take_food"};
    bot->walker().approach(chest->position, "chest");
    ASSERT_TRUE(run(60 * 10, [&] { return bot->state == "crack" || (bot->state == "goto" && bot->walker().after() == "crack"); }))
        << bot->state;
    EXPECT_TRUE(said("сундук соседа заперт его сейфом - дотронусь до сейфа, чтобы открыть"));
    // The server records the touch and answers: the owner's things open.
    ASSERT_TRUE(run(60 * 15, [&] {
        if (server.touches > 0 && server.cracked.empty()) server.cracked.push_back(42);
        return said("дотронулся до сейфа соседа - его сундук теперь открыт");
    })) << bot->state;
    EXPECT_GE(server.touches, 1);
    ASSERT_TRUE(run(60 * 20, [&] { return said("взял еду из сундука"); })) << bot->state;
    EXPECT_EQ(bot->crafter().count(Items::APPLE), 3);
    services.net = nullptr;
}

// A safe the server never opens to the bot: after 10 s the bot gives that
// owner's safes up for 1800 s, and a later job at the locked chest only
// tries the chest itself for 6 s and drops it.
TEST_F(HomeLife, a_neighbour_s_safe_that_does_not_open_is_left_alone_for_half_an_hour) {
    make("raider");
    PlacedProp* chest = place(Items::CHEST, 2, 0);
    PlacedProp* safe = place(Items::SAFE, 0, 4);
    ASSERT_TRUE(chest && safe);
    chest->built_by = 42;
    safe->built_by = 42;
    chest->bio[Items::APPLE] = 3;
    SafeServer server;
    PropServices& services = w().part<PropsPart>()->services();
    services.net = &server;
    ASSERT_FALSE(chest->mine());
    BotTestSeam::chest_job(*bot) = {true, chest->position, "take_food"};
    bot->walker().approach(chest->position, "chest");
    ASSERT_TRUE(run(60 * 30, [&] { return said("ОТЧЁТ: до сейфа соседа не добрался"); })) << bot->state;
    EXPECT_GE(server.touches, 1);
    ASSERT_EQ(BotTestSeam::crack_fail(*bot).count(42), 1u);
    EXPECT_NEAR(BotTestSeam::crack_fail(*bot)[42], bot->now() + 1800.0, 1.0);
    EXPECT_FALSE(BotTestSeam::chest_job(*bot).set);

    const int touches = server.touches;
    lines.clear();
    BotTestSeam::chest_job(*bot) = {true, chest->position, "take_food"};
    bot->walker().approach(chest->position, "chest");
    ASSERT_TRUE(run(60 * 15, [&] { return said("ОТЧЁТ: сундук не открывается"); })) << bot->state;
    EXPECT_FALSE(said("дотронусь до сейфа"));
    EXPECT_EQ(server.touches, touches);
    EXPECT_EQ(bot->crafter().count(Items::APPLE), 0);
    services.net = nullptr;
}

// The loot rung looks on every sixth ask of the ladder: a drop 12 m off is
// picked up with every drop about it; with no drop, a stranger's grave
// 30 m off is searched.
TEST_F(HomeLife, the_loot_rung_picks_up_drops_about_and_then_searches_a_grave) {
    make("builder");
    hero().inv.inventory.clear();
    auto drop_at = [&](int item, const glm::dvec3& at) {
        auto* d = w().make_child<DropItem>();
        d->setup(item, 1);
        d->set_place(at);
        d->align_to_surface();
        return d;
    };
    const glm::dvec3 up = scene.up();
    drop_at(Items::IRON_INGOT, centre(12, 0) - up * 0.5);
    drop_at(Items::COPPER_INGOT, centre(12, 2) - up * 0.5);
    // The ladder's first ask looks; the next five do not, though the drops lie there.
    bot->next();
    EXPECT_EQ(bot->state, "collect");
    for (int k = 0; k < 5; ++k) {
        bot->enter("idle");
        EXPECT_FALSE(BotTestSeam::loot_step(*bot)) << k;
    }
    bot->enter("idle");
    ASSERT_TRUE(BotTestSeam::loot_step(*bot));
    EXPECT_EQ(bot->state, "collect");
    ASSERT_TRUE(run(60 * 30, [&] { return bot->crafter().count(Items::COPPER_INGOT) == 1; })) << bot->state;
    EXPECT_EQ(bot->crafter().count(Items::IRON_INGOT), 1);

    // A stranger's grave, laid as the game lays one.
    auto made = std::make_unique<Corpse>();
    made->world = &w();
    made->owner_name = "Прохожий";
    made->loot[Items::GOLD_INGOT] = 2;
    hero().life().grave_made(*made);
    auto* grave = static_cast<Corpse*>(w().add_child(std::move(made)));
    grave->settle(centre(-14, 0) - up * 0.5, hero().look().forward());
    BotTestSeam::loot_scan_t(*bot) = 1;
    bot->enter("idle");
    ASSERT_TRUE(BotTestSeam::loot_step(*bot));
    EXPECT_EQ(bot->walker().after(), "recover");
    ASSERT_TRUE(run(60 * 40, [&] { return bot->crafter().count(Items::GOLD_INGOT) == 2; })) << bot->state;
    EXPECT_TRUE(run(60 * 5, [&] { return said("обыскал тело, вещи у меня"); }));
}

// The house plan's chest is the bot's own: a full bag (30 of 49 cells) goes
// into it, and once the house stands the other bots read where it is.
TEST_F(HomeLife, the_house_chest_takes_a_full_bag_and_is_published_for_the_other_bots) {
    make("farmer");
    BotBuilderTestSeam::set_site(bot->builder(), GridCell{base.face, base.i + 4, base.j - 4, top + 1});
    PlacedProp* house_chest = stand_plan_prop(w(), bot->builder(), "chest", Items::CHEST);
    ASSERT_NE(house_chest, nullptr);
    // A chest of its own nearer by is not the house's.
    PlacedProp* near = place(Items::CHEST, 2, 0);
    ASSERT_NE(near, nullptr);
    ASSERT_TRUE(bot->own_chest());
    EXPECT_LT(glm::distance(*bot->own_chest(), house_chest->position), 0.01);

    hero().inv.inventory.clear();
    const int stack = Items::stack_of(Vox::STONE);
    hero().inv.give(Vox::STONE, stack * 29);
    ASSERT_EQ(Items::cells_used(hero().inv.bag_contents()), 29);
    EXPECT_FALSE(BotTestSeam::deposit_step(*bot));
    hero().inv.give(Vox::STONE, stack);
    ASSERT_TRUE(BotTestSeam::deposit_step(*bot));
    EXPECT_EQ(BotTestSeam::chest_job(*bot).mode, "store");
    EXPECT_LT(glm::distance(BotTestSeam::chest_job(*bot).pos, house_chest->position), 0.01);

    bot->publish();
    bot->board().refresh();
    const engine::Json& rec = bot->board().all().at("Домосед");
    ASSERT_TRUE(rec.contains("chest") && rec.contains("farm_chest"));
    EXPECT_LT(glm::distance(*BotShared::to_v3(rec["farm_chest"]), house_chest->position), 0.01);
    EXPECT_FALSE(rec.contains("public_chest"));
    // While the house is still the job the chest is not offered.
    bot->job = "home";
    bot->publish();
    bot->board().refresh();
    EXPECT_FALSE(bot->board().all().at("Домосед").contains("chest"));
}

TEST_F(HomeLife, silicon_wafers_come_from_the_house_cutter_output_first_then_one_job_loaded) {
    make("builder");
    BotBuilder& b = bot->builder();
    BotBuilderTestSeam::set_site(b, GridCell{base.face, base.i + 4, base.j - 4, top + 1});
    hero().inv.inventory.clear();
    hero().inv.give(ItemIds::SILICON, 1);
    hero().inv.craft_state().mark_crafted(Vox::CUTTER);
    // No cutter at the house yet: the fetcher reports it and looks elsewhere.
    bot->crafter().set_lack(ItemIds::SILICON_WAFER);
    EXPECT_FALSE(b.lack_material());
    EXPECT_TRUE(said("нужна станция, её нет у дома"));

    PlacedProp* cutter = stand_plan_prop(w(), b, "cutter", Vox::CUTTER);
    ASSERT_NE(cutter, nullptr);
    const auto wafer_jobs = [&] {
        int n = 0;
        for (const PlacedProp::SmeltJob& j : cutter->smelt_jobs) n += j.out == ItemIds::SILICON_WAFER;
        return n;
    };

    // Finished wafers wait inside: they come out, and nothing goes in on that visit.
    cutter->bio[ItemIds::SILICON_WAFER] = 2;
    bot->crafter().set_lack(ItemIds::SILICON_WAFER);
    ASSERT_TRUE(b.lack_material());
    EXPECT_EQ(BotTestSeam::stjob(*bot), -1);
    ASSERT_TRUE(run(60 * 30, [&] { return bot->crafter().count(ItemIds::SILICON_WAFER) == 2; })) << "state " << bot->state;
    EXPECT_EQ(wafer_jobs(), 0);
    EXPECT_EQ(bot->crafter().count(ItemIds::SILICON), 1);

    // Empty now: the silicon in the bag is loaded as one job.
    bot->crafter().set_lack(ItemIds::SILICON_WAFER);
    ASSERT_TRUE(b.lack_material());
    ASSERT_TRUE(run(60 * 30, [&] { return wafer_jobs() == 1; })) << "state " << bot->state;
    EXPECT_TRUE(said("заложил: " + std::string(Items::name_of(ItemIds::SILICON_WAFER))));
    EXPECT_EQ(bot->crafter().count(ItemIds::SILICON), 0);
    // The same output already under way is not queued twice.
    EXPECT_FALSE(bot->station_make(ItemIds::SILICON_WAFER));
    EXPECT_TRUE(said("делается - пока займусь другим"));
    EXPECT_EQ(wafer_jobs(), 1);
}

// A bag panel left open (a bare-handed blow on a table opens its crafting,
// the use key with nothing aimed opens the bag) takes the pointer and turns
// the use action off: a hungry bot with apples only in its bag, its belt
// full of blocks, tried bite after bite and starved. It shuts the panel with
// the hero's own menu key and eats.
TEST_F(HomeLife, a_hungry_bot_shuts_a_panel_left_open_and_eats_the_apples_from_its_bag) {
    make("farmer");
    struct Case {
        const char* name;
        bool crafting;
    };
    const Case cases[] = {{"bag panel", false}, {"crafting panel at a table", true}};
    for (const Case& c : cases) {
        hero().inv.inventory.clear();
        for (int block : {Vox::COBBLE, Vox::DIRT, Vox::PLANKS, Vox::LOG, Vox::SAND, Vox::GLASS, Vox::STONE_BRICK,
                          Vox::BRICK})
            hero().inv.give(block, 4);
        hero().inv.give(Items::APPLE, 5);
        ASSERT_LT(bot->crafter().count(Items::APPLE), 6) << c.name;
        if (c.crafting) {
            const BlockCell at = Geom::block_at(hero().position_d());
            ASSERT_TRUE(w().set_block_ijy(at.face, at.i + 1, at.j, at.y, Vox::TABLE)) << c.name;
            hero().controls().toggle_crafting();
        } else {
            hero().controls().toggle_personal();
        }
        ASSERT_TRUE(hero().hud->crafting_open || hero().hud->personal_open) << c.name;
        hero().life().survival.vitals.hunger = 5.0;
        bot->enter("rest");
        EXPECT_TRUE(run(60 * 20, [&] { return bot->crafter().count(Items::APPLE) < 5; })) << c.name;
        EXPECT_FALSE(hero().hud->crafting_open || hero().hud->personal_open) << c.name;
        EXPECT_FALSE(hero().hud->pause_open) << c.name;
        EXPECT_GT(hero().hunger(), 5.0) << c.name;
        hero().life().survival.vitals.hunger = 20.0;
        scene.frames(200);
    }
}
