// A pilot on the real hero of a headless game scene: once its rocket stands
// on the pad it walks to the ramp's foot, up the ramp, across the lower
// deck, up the ladder, sits in the pilot's seat, waits for a crew that does
// not exist, sets the course for the colony with TAB and takes off with Z.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "engine/core/log.h"
#include "items/items.h"
#include "player/hero_scene.h"
#include "bot/bot_house.h"
#include "items/ship_stages.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "props/placed_prop.h"
#include "sky/ship.h"
#include "sky/ship_autopilot.h"
#include "sky/ships_part.h"
#include "sky/solar_system.h"
#include "structures/crashed_pod.h"
#include "structures/structures_part.h"
#include "offline_bot.h"
#include "scene_sandbox.h"
#include "bot_test_seam.h"
#include "user_dir.h"

namespace {

struct Trip : ::testing::Test, SceneSandbox {
    Ship* ship = nullptr;

    Trip() : SceneSandbox("bot_trip", Clock::STILL) {}
    void make(const std::string& role, const std::string& nick, int half = 18) {
        ASSERT_TRUE(land());
        scene.flatten(base, top, half);
        const glm::dvec3 dir = Geom::direction(base.face, base.i + 0.5, base.j - 9.5);
        ship = scene.world->part<ShipsPart>()->make_ship(dir * (Geom::layer_radius(top + 1) + ShipAutopilot::BASE_LIFT));
        ASSERT_NE(ship, nullptr);
        // The hero's own ship offline, as the pad makes it.
        ship->system->ship = ship;
        bot = add_offline_bot(scene, nick, role, user, 11);
        scene.stand(base, top);
        ASSERT_TRUE(run(120, [&] { return bot->started(); }));
        // The role's own work: no house to build first.
        BotBuilderTestSeam::kit(bot->builder()).skip();
        bot->job = "role";
        bot->enter("rest");
        scene.frames(60);
    }
    // The call of a seated pilot starts the ride online; here the ride is
    // handed over as the call would set it.
    void start_ride() {
        BotTestSeam::ride(*bot) = Bot::Ride{};
        BotTestSeam::ride(*bot)->leg = "in";
        BotTestSeam::ride(*bot)->ship = ship;
        BotTestSeam::ride(*bot)->spot = CrewRules::spot_of(bot->options().bot_name);
        bot->enter("ride");
    }
    std::string tail() const {
        std::string out;
        for (size_t k = lines.size() > 25 ? lines.size() - 25 : 0; k < lines.size(); ++k) out += lines[k] + "\n";
        return out;
    }
};

}  // namespace

struct Pilot : Trip {
    void SetUp() override { make("explorer", "Пилот"); }
};

struct Crew : Trip {
    void SetUp() override { make("builder", "Попутчик"); }
};

TEST_F(Pilot, walks_into_its_ship_takes_the_seat_sets_the_course_and_takes_off) {
    ASSERT_TRUE(ship->landed);
    bot->home_centre = Geom::block_center(base.face, base.i, base.j, top + 1);
    bot->pad_at = ship->pos();
    // A spare bed is carried already, and the hero is fed.
    scene.player->inv.give(ItemIds::BED, 1);
    BotTestSeam::role_step(*bot);
    EXPECT_TRUE(BotTestSeam::rocket_ready(*bot));
    EXPECT_TRUE(said("ОТЧЁТ: ракета собрана и стоит на старте!"));
    ASSERT_TRUE(BotTestSeam::board_rec(*bot)) << tail();
    EXPECT_TRUE(said("ракета готова - сажусь и зову экипаж в колонию"));
    ASSERT_TRUE(run(60 * 90, [&] { return scene.player->in_ship; })) << bot->state << "\n" << tail();
    ASSERT_TRUE(run(60 * 2, [&] { return said("ОТЧЁТ: сел в кресло пилота - жду экипаж (до 15 мин)"); }))
        << tail();
    // Nobody of a crew role has a fresh record: it goes after 20 s.
    ASSERT_TRUE(run(60 * 40, [&] { return said("ОТЧЁТ: взлетаю! Курс - Сильва"); })) << tail();
    EXPECT_EQ(ship->system->target_index(), BotTestSeam::dest(*bot));
    ASSERT_TRUE(run(60 * 10, [&] { return !ship->landed; })) << tail();
    EXPECT_TRUE(BotTestSeam::in_flight(*bot));
}

TEST_F(Crew, walks_up_the_ramp_to_its_spot_stands_aboard_and_leaves_when_no_pilot_sits) {
    start_ride();
    ASSERT_TRUE(run(60 * 60, [&] { return BotTestSeam::ride(*bot) && BotTestSeam::ride(*bot)->leg == "wait"; })) << bot->state << "\n" << tail();
    EXPECT_TRUE(said("в ракете, жду взлёта"));
    const glm::dvec3 local = BotTestSeam::to_ship(*bot, *ship, scene.player->position_d());
    EXPECT_LT(std::hypot(local.x - BotTestSeam::ride(*bot)->spot.x, local.z - BotTestSeam::ride(*bot)->spot.z), 0.5);
    EXPECT_NEAR(local.y - ShipFrame::FEET, ShipFrame::DECK1, 0.3);
    // Its record says it stands aboard.
    bot->publish();
    const auto& all = bot->board().all();
    ASSERT_TRUE(all.count("Попутчик"));
    EXPECT_TRUE(all.at("Попутчик")["aboard"].get<bool>());
    // No pilot sits in any seat: after a minute it walks back out.
    ASSERT_TRUE(run(60 * 80, [&] { return said("исследователь ушёл из кресла - выхожу из ракеты"); })) << tail();
    ASSERT_TRUE(run(60 * 30, [&] { return !BotTestSeam::ride(*bot); })) << tail();
    const glm::dvec3 out = BotTestSeam::to_ship(*bot, *ship, scene.player->position_d());
    EXPECT_GT(out.z, ShipFrame::R_OUT);
    EXPECT_FALSE(BotTestSeam::in_flight(*bot));
}

TEST_F(Trip, an_explorer_uses_its_loaded_pad_until_the_ship_stands_on_it) {
    make("explorer", "Стартёр");
    // No ship yet: the one of the fixture goes, and a pad is set down by the
    // hero's own placing and loaded with all four stages.
    ship->queue_free();
    scene.frame();
    const GridCell padc{base.face, base.i + 4, base.j, top + 1};
    scene.player->inv.give(ItemIds::LAUNCH_PAD, 1);
    ASSERT_TRUE(bot->crafter().hold(ItemIds::LAUNCH_PAD));
    const auto read = [this](int f, int i, int j, int y) { return scene.world->get_block_ijy(f, i, j, y); };
    const auto dir = BotHouse::aim_place(read, scene.player->camera_position(), padc, 6.0);
    ASSERT_TRUE(dir);
    bot->body().snap(*dir);
    scene.player->update_target();
    scene.player->place_block();
    scene.frames(5);
    PlacedProp* pad = nullptr;
    for (engine::Node* n : scene.world->children())
        if (auto* p = dynamic_cast<PlacedProp*>(n); p && p->item == ItemIds::LAUNCH_PAD) pad = p;
    ASSERT_NE(pad, nullptr);
    bot->pad_at = pad->position;
    for (const ShipStage& s : ShipStages::stages())
        for (const ItemCount& c : s.need_list()) pad->bio[c.item] += c.count;
    ASSERT_EQ(ShipStages::pad_stage(pad->bio), ShipStages::STAGE_COUNT);
    ASSERT_TRUE(BotTestSeam::role_step(*bot));
    EXPECT_EQ(BotTestSeam::pad_job(*bot), "finish");
    ASSERT_TRUE(run(60 * 20, [&] { return BotTestSeam::rocket_ready(*bot); })) << bot->state << "\n" << tail();
    EXPECT_TRUE(said("ОТЧЁТ: ракета собрана и стоит на старте!"));
    Ship* built = BotTestSeam::my_ship(*bot);
    ASSERT_NE(built, nullptr);
    EXPECT_LT(glm::distance(built->pos(), pad->position), 4.0);
}

// A ramp that would hang over a slope: before boarding, the pilot fills the
// ground before it with cobble through the house builder, says when the
// walkway is done and boards after that.
TEST_F(Pilot, fills_the_ground_before_a_hanging_ramp_with_cobble_before_it_boards) {
    ASSERT_TRUE(ship->landed);
    bot->home_centre = Geom::block_center(base.face, base.i, base.j, top + 1);
    bot->pad_at = ship->pos();
    scene.player->inv.give(ItemIds::BED, 1);
    // Cobble for the fill, with some to spare for a block to stand on.
    scene.player->inv.give(Vox::COBBLE, 96);
    // Three layers cut away under the ramp's reach.
    World& w = *scene.world;
    const int ty = Geom::block_at(BotTestSeam::from_ship(*bot, *ship, {0.0, -0.9, 0.0})).y;
    for (double z = 2.0; z <= 9.0; z += 0.5)
        for (double x : {-0.6, 0.0, 0.6}) {
            const BlockCell c = Geom::block_at(BotTestSeam::from_ship(*bot, *ship, {x, -0.9, z}));
            for (int y = ty - 2; y <= ty; ++y) w.set_block_ijy(c.face, c.i, c.j, y, Vox::AIR);
        }
    // The hero stands beyond the ramp's end, so no walk to the work crosses the hull.
    scene.stand(Geom::block_at(BotTestSeam::from_ship(*bot, *ship, {0.0, -0.9, 11.0})), ty);
    scene.frames(2);
    const std::optional<HousePlan> plan = BotTestSeam::walkway_plan(*bot, *ship);
    ASSERT_TRUE(plan);
    ASSERT_FALSE(plan->blocks.empty());
    BotTestSeam::role_step(*bot);
    EXPECT_TRUE(said("трап висит над склоном - ровняю землю перед ракетой")) << tail();
    EXPECT_EQ(BotTestSeam::work(*bot), "walk");
    EXPECT_FALSE(BotTestSeam::board_rec(*bot)) << "boarded before the walkway was laid";
    ASSERT_TRUE(run(60 * 240, [&] { return said("дорожка к трапу готова"); })) << bot->state << "\n" << tail();
    for (const PlanBlock& b : plan->blocks) {
        const glm::dvec3 l = BotTestSeam::to_ship(*bot, *ship, BotGround::cell_centre(b.cell));
        EXPECT_EQ(bot->ground().block_at(b.cell), Vox::COBBLE) << "at " << l.x << ", " << b.cell.y - ty << ", " << l.z;
    }
    EXPECT_TRUE(BotTestSeam::work(*bot).empty());
    // Once per process: the ramp now lies on the filled ground and boarding follows.
    ASSERT_TRUE(run(60 * 30, [&] { return said("ракета готова - сажусь и зову экипаж в колонию"); })) << tail();
}

// A walkway the bag cannot finish: half its cells want a block no errand
// fetches. The builder stops with those cells open; the walkway is not
// reported done, and the cells left are named.
TEST_F(Pilot, a_walkway_left_with_cells_open_is_reported_with_them_not_as_done) {
    ASSERT_TRUE(ship->landed);
    bot->home_centre = Geom::block_center(base.face, base.i, base.j, top + 1);
    bot->pad_at = ship->pos();
    scene.player->inv.give(Vox::COBBLE, 96);
    World& w = *scene.world;
    const int ty = Geom::block_at(BotTestSeam::from_ship(*bot, *ship, {0.0, -0.9, 0.0})).y;
    for (double z = 2.0; z <= 9.0; z += 0.5)
        for (double x : {-0.6, 0.0, 0.6}) {
            const BlockCell c = Geom::block_at(BotTestSeam::from_ship(*bot, *ship, {x, -0.9, z}));
            for (int y = ty - 2; y <= ty; ++y) w.set_block_ijy(c.face, c.i, c.j, y, Vox::AIR);
        }
    scene.stand(Geom::block_at(BotTestSeam::from_ship(*bot, *ship, {0.0, -0.9, 11.0})), ty);
    scene.frames(2);
    std::optional<HousePlan> plan = BotTestSeam::walkway_plan(*bot, *ship);
    ASSERT_TRUE(plan);
    ASSERT_GE(plan->blocks.size(), 4u);
    // The top layer's cells are to be smooth stone, which only the world holds.
    int open = 0;
    for (PlanBlock& b : plan->blocks)
        if (b.cell.y == ty) {
            b.block = Vox::STONE;
            ++open;
        }
    ASSERT_GT(open, 0);
    BotTestSeam::work(*bot) = "walk";
    bot->builder().use_plan(*plan);
    ASSERT_TRUE(run(60 * 240, [&] { return said("дорожка к трапу"); })) << bot->state << "\n" << tail();
    EXPECT_FALSE(said("дорожка к трапу готова")) << tail();
    EXPECT_TRUE(said("ОТЧЁТ: дорожка к трапу не готова - нет " + std::to_string(open) + " блоков")) << tail();
    EXPECT_TRUE(BotTestSeam::work(*bot).empty());
    for (const PlanBlock& b : plan->blocks) {
        if (b.cell.y >= ty) continue;
        EXPECT_EQ(bot->ground().block_at(b.cell), Vox::COBBLE);
    }
}

// The explorer's site survey asks whether a rocket on the plan's launch pad
// would bring its ramp down on ground near the pad's floor.
TEST_F(Pilot, a_site_whose_pad_looks_over_a_drop_fails_the_ramp_test) {
    const GridCell site{base.face, base.i - 9, base.j + 2, top + 1};
    const std::optional<GridCell> pad = BotPlans::world_plan("explorer", site).pad;
    ASSERT_TRUE(pad);
    EXPECT_TRUE(BotTestSeam::pad_ramp_ok(*bot, site));
    // The ground 4.5 m before the pad two layers lower.
    const glm::dvec3 centre = BotGround::cell_centre(*pad);
    const glm::dvec3 up = glm::normalize(centre);
    const glm::dvec3 ref = std::abs(up.y) > 0.95 ? glm::dvec3(1.0, 0.0, 0.0) : glm::dvec3(0.0, 1.0, 0.0);
    const glm::dvec3 forward = glm::cross(glm::normalize(glm::cross(ref, up)), up);
    const BlockCell hole = Geom::block_at(centre + forward * 4.5);
    for (int y = top - 1; y <= top; ++y) scene.world->set_block_ijy(hole.face, hole.i, hole.j, y, Vox::AIR);
    scene.frames(2);
    EXPECT_FALSE(BotTestSeam::pad_ramp_ok(*bot, site));
}

TEST_F(Crew, a_moment_off_the_stand_is_no_flight_and_a_ship_back_after_a_flight_lets_it_out) {
    start_ride();
    ASSERT_TRUE(run(60 * 60, [&] { return BotTestSeam::ride(*bot) && BotTestSeam::ride(*bot)->leg == "wait"; }))
        << bot->state << "\n" << tail();
    // Online the crew sees another's ship through the server's rows: a ship
    // its driver nudged reads as flying for a push or two, then stands.
    ship->remote = true;
    const glm::dmat4 at = ship->transform();
    auto row = [&](int phase, int frames) {
        for (int n = 0; n < frames; ++n) {
            ship->net_update(at, phase, -1, false);
            scene.frame();
        }
    };
    for (int k = 0; k < 3; ++k) {
        row(Ship::PHASE_ASCENT, 40);
        row(Ship::PHASE_IDLE, 60 * 5);
    }
    EXPECT_FALSE(said("ракета вернулась")) << tail();
    EXPECT_FALSE(said("летим:")) << tail();
    ASSERT_TRUE(BotTestSeam::ride(*bot));
    EXPECT_EQ(BotTestSeam::ride(*bot)->leg, "wait");
    // A take-off that stays off the stand is a flight: standing again after
    // it, off the colony, the crew walks out.
    row(Ship::PHASE_ASCENT, 60 * 4);
    EXPECT_TRUE(said("летим:")) << tail();
    row(Ship::PHASE_IDLE, 60 * 5);
    EXPECT_TRUE(said("ОТЧЁТ: ракета вернулась - выхожу")) << tail();
}

// A shuttle falls 12 m beside the ship while the bot is aboard for the
// flight, within the berth a walk gives its wreck and the waking distance of
// its guard. A run from it took a crew member off its spot on the deck while
// the pilot still counted it aboard, and ended a seated pilot's boarding: it
// got up and never took off. Aboard, the bot stays put.
namespace {

struct AboardRow {
    const char* name;
    const char* role;
};

constexpr double LANDING_SIDE = 12.0;

}  // namespace

struct AboardLanding : Trip, ::testing::WithParamInterface<AboardRow> {};

TEST_P(AboardLanding, a_shuttle_falling_beside_the_ship_is_not_run_from_off_the_deck) {
    const AboardRow row = GetParam();
    make(row.role, "Борт");
    if (HasFatalFailure()) return;
    const bool pilot = std::string(row.role) == "explorer";
    if (pilot) {
        bot->home_centre = Geom::block_center(base.face, base.i, base.j, top + 1);
        bot->pad_at = ship->pos();
        scene.player->inv.give(ItemIds::BED, 1);
        BotTestSeam::role_step(*bot);
        ASSERT_TRUE(run(60 * 90, [&] { return said("ОТЧЁТ: сел в кресло пилота"); })) << tail();
    } else {
        start_ride();
        ASSERT_TRUE(run(60 * 60, [&] { return BotTestSeam::ride(*bot) && BotTestSeam::ride(*bot)->leg == "wait"; }))
            << bot->state << "\n" << tail();
    }
    const glm::dvec3 beside = glm::normalize(BotTestSeam::from_ship(*bot, *ship, {LANDING_SIDE, 0.0, 0.0}));
    scene.world->part<StructuresPart>()->landing().spawn_falling_pod(*scene.world,
                                                                     beside * Geom::layer_radius(top + 1), "", 4, -1);
    auto aboard = [&] {
        if (pilot) return scene.player->in_ship;
        const glm::dvec3 l = BotTestSeam::to_ship(*bot, *ship, scene.player->position_d());
        return BotTestSeam::ride(*bot) && BotTestSeam::ride(*bot)->leg == "wait" &&
               std::hypot(l.x, l.z) < ShipFrame::R_IN;
    };
    bool stayed = true, ran = false;
    auto watch = [&] {
        stayed = stayed && aboard();
        ran = ran || bot->mode().rfind("flee", 0) == 0;
    };
    ASSERT_TRUE(run(60 * 15, [&] {
        watch();
        for (engine::Node* n : scene.world->children())
            if (dynamic_cast<CrashedPod*>(n)) return true;
        return false;
    }));
    // Its guard rises at the bot within its waking distance, and the bot
    // still does not run: the pilot takes off with no crew to wait for, the
    // crew member stands at its spot until its pilot does.
    if (pilot) {
        EXPECT_TRUE(run(60 * 40, [&] {
            watch();
            return said("ОТЧЁТ: взлетаю!");
        })) << bot->state << "\n" << tail();
    } else {
        run(60 * 20, [&] {
            watch();
            return false;
        });
    }
    EXPECT_TRUE(stayed) << bot->state << "\n" << tail();
    EXPECT_FALSE(ran) << tail();
}

INSTANTIATE_TEST_SUITE_P(Rows, AboardLanding,
                         ::testing::Values(AboardRow{"crew_on_the_deck", "builder"},
                                           AboardRow{"pilot_in_the_seat", "explorer"}),
                         [](const auto& i) { return std::string(i.param.name); });

// A crashed shuttle lies 16 to 18 m from the ship on the pad, on either side
// or by the ramp, and its guard has risen while the pilot sits waiting for
// its crew. The robot walks up and shoots through the hull: the pilot was
// shot dead in its seat waiting out the crew's count. It takes off at once,
// unhurt, with whoever stands aboard.
namespace {

struct GuardRow {
    const char* name;
    double x, z;  // the wreck, in ship coordinates (the ramp toward +z)
};

// Seed 17 arms the guard with a blaster.
constexpr int64_t GUNNER_SEED = 17;

}  // namespace

struct GuardByPad : Trip, ::testing::WithParamInterface<GuardRow> {};

TEST_P(GuardByPad, a_seated_pilot_takes_off_at_once_and_unhurt) {
    const GuardRow row = GetParam();
    make("explorer", "Борт", 40);
    if (HasFatalFailure()) return;
    bot->home_centre = Geom::block_center(base.face, base.i, base.j, top + 1);
    bot->pad_at = ship->pos();
    scene.player->inv.give(ItemIds::BED, 1);
    BotTestSeam::role_step(*bot);
    ASSERT_TRUE(run(60 * 90, [&] { return said("ОТЧЁТ: сел в кресло пилота"); })) << tail();
    const double ground = Geom::layer_radius(top + 1);
    const glm::dvec3 spot = glm::normalize(BotTestSeam::from_ship(*bot, *ship, {row.x, 0.0, row.z})) * ground;
    const glm::dvec3 along = glm::normalize(BotTestSeam::from_ship(*bot, *ship, {row.x, 0.0, row.z + 1.0})) * ground;
    auto* pod = scene.world->make_child<CrashedPod>();
    pod->world = scene.world;
    pod->late = true;
    pod->start(spot, glm::normalize(along - spot), {}, GUNNER_SEED);
    pod->set_age(CrashedPod::FIRE_TIME + 60.0);
    pod->guard().raise_body();
    // The guard's bursts go by the player's clock.
    double least_hp = 20.0;
    const bool up = [&] {
        for (int n = 0; n < 60 * 30; ++n) {
            scene.now_ms += 1000.0 / 60.0;
            scene.frame();
            least_hp = std::min(least_hp, scene.player->health());
            if (!ship->landed) return true;
        }
        return false;
    }();
    EXPECT_TRUE(up) << bot->state << "\n" << tail();
    EXPECT_TRUE(said("ОТЧЁТ: к ракете идёт охрана челнока - взлетаю сейчас")) << tail();
    EXPECT_EQ(least_hp, 20.0) << "no bolt before the take-off";
    EXPECT_FALSE(said("ОТЧЁТ: погиб")) << tail();
}

INSTANTIATE_TEST_SUITE_P(Rows, GuardByPad,
                         ::testing::Values(GuardRow{"beside_16m", 16.0, 0.0}, GuardRow{"by_the_ramp_17m", 0.0, 17.0},
                                           GuardRow{"behind_18m", 0.0, -18.0}),
                         [](const auto& i) { return std::string(i.param.name); });
