// Two bots on a dedicated server in one process (the loopback rig): one
// strikes the other, the server passes the blow on, and the struck bot
// pays it back; once one of them has counted itself square, the other's
// next blow is let go with "мы квиты". The blows are the heroes' own hands
// on the other figure's hit body, judged by the server.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "bot/bot.h"
#include "bot/bot_foe.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "bot/bot_house.h"
#include "bot/bot_relations.h"
#include "bot/bot_requests.h"
#include "creatures/night_watch.h"
#include "items/items.h"
#include "net/net_avatar.h"
#include "net/net_hitbox.h"
#include "net/kit_ledger.h"
#include "sky/sky_clock.h"
#include "sky/sky_part.h"
#include "structures/crashed_pod.h"
#include "net/net_rig.h"
#include "planet/vox.h"
#include "player/hero_scene.h"
#include "props/placed_prop.h"
#include "bot_test_seam.h"

namespace {

struct DuelBot {
    Bot* bot = nullptr;
    Net* net = nullptr;
    std::unique_ptr<HeroScene> hs;

    DuelBot(NetRig& rig, const std::string& home, const std::string& nick, const std::filesystem::path& user_dir) {
        hs = std::make_unique<HeroScene>(1, true, std::function<void(HeroScene&)>{}, [&](HeroScene& s) {
            net = static_cast<Net*>(s.tree.root()->add_child(std::make_unique<Net>(rig.config(home))));
            net->avatar_models = false;
            BotOptions o;
            o.bot_name = nick;
            o.role = "builder";
            o.host = "127.0.0.1";
            o.port = Net::PORT;
            BotLinks links;
            links.net = net;
            links.input = &s.input;
            links.settings = &s.settings;
            links.find_player = [&s]() -> std::pair<Player*, World*> { return {s.player, s.world}; };
            links.unix_clock = [&rig] { return 1.7e9 + rig.t; };
            links.user_dir = user_dir;
            // The bot joins; the game scene is built once the server answered.
            bot = static_cast<Bot*>(s.tree.root()->add_child(std::make_unique<Bot>(o, links, 11)));
            for (int k = 0; k < 60 * 8 && net->mode != Net::Mode::CLIENT; ++k) {
                rig.frame();
                s.tree.frame(engine::SceneTree::PHYSICS_DT);
            }
            return net;
        });
    }
};

// The time of day, to a hundredth, when the sun stands lowest under `up`.
double darkest_time(SkyClock& clock, const glm::dvec3& up) {
    double dark_t = 0.0, dark_h = 2.0;
    for (int k = 0; k < 100; ++k) {
        clock.time_of_day = k / 100.0;
        clock.advance(0.0);
        if (const double h = clock.sun_height(up); h < dark_h) dark_h = h, dark_t = clock.time_of_day;
    }
    return dark_t;
}

}  // namespace

// Two bots out of the spawn's guard, 2 m apart, each seeing the other's
// figure; A goes for B with its fists, as an attack request sets it off.
struct Duel : ::testing::Test {
    NetRig rig;
    LogLines log;
    std::unique_ptr<DuelBot> pa, pb;
    int peer_b = -1;

    void frame() {
        rig.frame();
        pa->hs->frame();
        pb->hs->frame();
    }
    bool run_until(double seconds, const std::function<bool()>& done) {
        for (int k = 0; k < int(seconds * 60); ++k) {
            frame();
            if (done()) return true;
        }
        return false;
    }
    void SetUp() override {
        rig.start_server();
        const std::filesystem::path shared = rig.dir.path / "bots_home";
        pa = std::make_unique<DuelBot>(rig, "a", "Аркаша", shared);
        pb = std::make_unique<DuelBot>(rig, "b", "Борька", shared);
        DuelBot& a = *pa;
        DuelBot& b = *pb;
        ASSERT_EQ(a.net->mode, Net::Mode::CLIENT);
        ASSERT_EQ(b.net->mode, Net::Mode::CLIENT);
        ASSERT_TRUE(run_until(10.0, [&] { return a.bot->started() && b.bot->started(); }));
        // Between jobs: no starting kit to fetch, no house to walk to, so
        // only what the duel starts moves them.
        for (DuelBot* p : {&a, &b}) {
            BotBuilderTestSeam::kit(p->bot->builder()).skip();
            p->bot->job = "role";
            p->bot->enter("rest");
        }

        // Out of the spawn's guard, where blows count. The server follows only
        // moves a body could make, so both heroes are carried there at a run,
        // two cells every quarter second over the top of the ground, and set
        // down 2 m apart on the same flat patch in both games.
        const BlockCell spawn = a.hs->spawn_cell();
        const auto top_of = [&](HeroScene& s, int di) {
            for (int y = spawn.y + 30; y > spawn.y - 30; --y) {
                const int blk = s.world->get_block_ijy(spawn.face, spawn.i + di, spawn.j, y);
                if (blk != Vox::AIR && blk != Vox::WATER) return y;
            }
            return spawn.y;
        };
        for (int di = 0; di <= 64; di += 2) {
            for (DuelBot* p : {&a, &b}) {
                const int at = di + (p == &b ? 2 : 0);
                p->hs->player->set_position_d(HeroScene::standing_on(BlockCell{spawn.face, spawn.i + at, spawn.j, 0},
                                                                     top_of(*p->hs, at)));
                p->hs->player->velocity = glm::dvec3(0.0);
            }
            run_until(0.25, [] { return false; });
        }
        const BlockCell there{spawn.face, spawn.i + 65, spawn.j, 0};
        const int top = top_of(*a.hs, 65);
        for (DuelBot* p : {&a, &b}) p->hs->flatten(there, top, 5);
        a.hs->stand(BlockCell{there.face, there.i - 1, there.j, 0}, top);
        b.hs->stand(BlockCell{there.face, there.i + 1, there.j, 0}, top);
        ASSERT_TRUE(run_until(2.0, [&] {
            return !SpawnGuard::contains(glm::dvec3(rig.server->net->peers.at(a.net->local_id()).pos)) &&
                   !SpawnGuard::contains(glm::dvec3(rig.server->net->peers.at(b.net->local_id()).pos));
        }));
        peer_b = b.net->local_id();
        ASSERT_TRUE(run_until(5.0, [&] {
            NetAvatar* fig = a.net->figures().avatar(peer_b);
            return fig && fig->hit() && glm::distance(fig->creature_position(), b.hs->player->position_d()) < 2.0;
        }));
        a.hs->player->inv.inventory.clear();
        b.hs->player->inv.inventory.clear();
    }
    // A prop from A's bag (the server's copy holds it too), set down by the
    // hero's own placing on a free cell at least min_off columns off and
    // 2 m clear of `clear_of`; null when none was placed.
    PlacedProp* a_places(ItemId item, int min_off, const glm::dvec3& clear_of = glm::dvec3(0.0)) {
        Player& hero = *pa->hs->player;
        Net& srv = *rig.server->net;
        const int64_t acc_a = srv.peers.at(pa->net->local_id()).acc;
        KitLedger::grant(*srv.world.accounts.find(acc_a), item, 1);
        hero.inv.give(item, 1);
        EXPECT_TRUE(pa->bot->crafter().hold(item));
        const BlockCell at = Geom::block_at(hero.position_d());
        const auto read = [&](int f, int i, int j, int y) { return pa->hs->world->get_block_ijy(f, i, j, y); };
        std::optional<glm::dvec3> dir;
        for (int y = at.y - 2; y <= at.y && !dir; ++y)
            for (int dj = -3; dj <= 3 && !dir; ++dj)
                for (int di = -3; di <= 3 && !dir; ++di)
                    if (std::abs(di) + std::abs(dj) >= min_off &&
                        glm::distance(BotGround::cell_centre({at.face, at.i + di, at.j + dj, y + 1}), clear_of) > 2.0)
                        dir = BotHouse::aim_place(read, hero.camera_position(),
                                                  GridCell{at.face, at.i + di, at.j + dj, y + 1}, 6.0);
        EXPECT_TRUE(dir);
        if (!dir) return nullptr;
        pa->bot->body().snap(*dir);
        hero.update_target();
        hero.place_block();
        // Once the server has it, B's game shows it too.
        PlacedProp* found = nullptr;
        run_until(2.0, [&] {
            for (engine::Node* n : pb->hs->world->children())
                if (auto* p = dynamic_cast<PlacedProp*>(n); p && p->item == item && p->built_by == acc_a) found = p;
            return found != nullptr;
        });
        EXPECT_NE(found, nullptr) << hero.hud->notice();
        return found;
    }
    // A blaster and cells in a bot's bag and in the server's copy of it (a
    // kit the server accepted), which its shots are judged by.
    void arm(DuelBot& p, int cells) {
        Net& srv = *rig.server->net;
        engine::Json& rec = *srv.world.accounts.find(srv.peers.at(p.net->local_id()).acc);
        KitLedger::grant(rec, ItemIds::BLASTER, 1);
        KitLedger::grant(rec, ItemIds::ENERGY_CELL, cells);
        p.hs->player->inv.give(ItemIds::BLASTER, 1);
        p.hs->player->inv.give(ItemIds::ENERGY_CELL, cells);
    }
    void provoke() {
        Bot& ab = *pa->bot;
        BotTestSeam::foe(ab) = BotFoe::of_player(*pa->net->figures().avatar(peer_b), peer_b);
        BotTestSeam::rev_peer(ab) = peer_b;
        BotTestSeam::rev_nick(ab) = "Борька";
        BotTestSeam::rev_until(ab) = ab.now() + 30.0;
        BotTestSeam::rev_hit_t(ab) = 0.0;
        BotTestSeam::set_mode(ab, "fight");
    }
};

TEST_F(Duel, a_bot_struck_by_another_pays_it_back_and_they_end_square_within_a_minute) {
    provoke();
    const bool square = run_until(60.0, [&] { return log.count("мы квиты") > 0; });
    EXPECT_GE(log.count("[bot Борька] меня ударил Аркаша - даю сдачи"), 1);
    EXPECT_TRUE(square);
    // One blow lowers the relation once per fight, however many health
    // losses the notice is blamed for.
    EXPECT_DOUBLE_EQ(pb->bot->requests().relations().score("Аркаша"), -3.0);
}

TEST_F(Duel, an_armed_bot_answers_a_blow_with_its_blaster) {
    arm(*pb, 2);
    ASSERT_TRUE(BotTestSeam::gun_ready(*pb->bot));
    provoke();
    ASSERT_TRUE(run_until(20.0, [&] { return log.count("[bot Борька] меня ударил Аркаша - отвечаю из бластера") > 0; }));
    EXPECT_EQ(pb->bot->mode(), "gun");
    // It shoots the hero's own blaster: shots leave and strike A.
    const double hp_a = pa->hs->player->health();
    EXPECT_TRUE(run_until(20.0, [&] { return BotTestSeam::gun_shots(*pb->bot) >= 2; })) << "mode " << pb->bot->mode();
    EXPECT_TRUE(run_until(20.0, [&] { return pa->hs->player->health() < hp_a; }));
}

TEST_F(Duel, a_shuttle_falls_by_two_armed_bots_and_both_race_for_it_and_shoot_the_rival) {
    for (DuelBot* p : {pa.get(), pb.get()}) arm(*p, 3);
    // A's world proposes a landing 9 m off, as its landing timer does; the
    // server decides and tells every player on the planet.
    const glm::dvec3 me = pa->hs->player->position_d();
    const glm::dvec3 up = glm::normalize(me);
    glm::dvec3 side = glm::cross(up, glm::dvec3(0, 1, 0));
    side = glm::normalize(side);
    const glm::dvec3 spot = glm::normalize(me + side * 9.0) * (glm::length(me) - 1.9);
    pa->net->ask_server("z2_ask_crash", {engine::NetValue(int64_t(0)), engine::NetValue(glm::vec3(spot)),
                                         engine::NetValue(int64_t(777)), engine::NetValue(std::string())});
    ASSERT_TRUE(run_until(10.0, [&] { return BotTestSeam::pod_target(*pa->bot) && BotTestSeam::pod_target(*pb->bot); }));
    EXPECT_EQ(log.count("[bot Аркаша] вижу падающий челнок в"), 1);
    EXPECT_EQ(log.count("[bot Борька] вижу падающий челнок в"), 1);
    EXPECT_LT(glm::distance(BotTestSeam::pod_pos(*pa->bot), spot), 1.0);
    // Each finds the other at the spot and opens fire.
    EXPECT_TRUE(run_until(30.0, [&] { return log.count("у челнока чужой - ") > 0; }));
    EXPECT_TRUE(pa->bot->mode() == "gun" || pb->bot->mode() == "gun");
}

TEST_F(Duel, at_night_a_bot_sleeps_in_its_own_bed_and_gets_up_in_the_morning) {
    Player& hero = *pa->hs->player;
    Net& srv = *rig.server->net;
    // A bed from A's bag, which the server's copy of the bag holds too, set
    // down by the hero's own placing 2 m off.
    KitLedger::grant(*srv.world.accounts.find(srv.peers.at(pa->net->local_id()).acc), ItemIds::BED, 1);
    hero.inv.give(ItemIds::BED, 1);
    ASSERT_TRUE(pa->bot->crafter().hold(ItemIds::BED));
    const BlockCell at = Geom::block_at(hero.position_d());
    const auto read = [&](int f, int i, int j, int y) { return pa->hs->world->get_block_ijy(f, i, j, y); };
    const int floor = at.y - 1;
    // The first free floor cell 2 m off where it stands.
    std::optional<glm::dvec3> dir;
    for (int y = floor - 1; y <= floor + 1 && !dir; ++y)
        for (int di = -3; di <= 3 && !dir; ++di)
            for (int dj = -3; dj <= 3 && !dir; ++dj)
                if (std::abs(di) + std::abs(dj) >= 2)
                    dir = BotHouse::aim_place(read, hero.camera_position(), GridCell{at.face, at.i + di, at.j + dj, y + 1}, 6.0);
    ASSERT_TRUE(dir);
    pa->bot->body().snap(*dir);
    hero.update_target();
    hero.place_block();
    run_until(1.0, [] { return false; });
    ASSERT_NE(BotTestSeam::my_bed(*pa->bot), nullptr) << hero.hud->notice();

    // Night on the server's clock, which every client follows.
    SkyClock& clock = *srv.sky_clock();
    const glm::dvec3 up = glm::normalize(hero.position_d());
    const auto time_with_sun = [&](bool high) {
        double best_t = 0.0, best_h = high ? -2.0 : 2.0;
        for (int k = 0; k < 100; ++k) {
            clock.time_of_day = k / 100.0;
            clock.advance(0.0);
            const double h = clock.sun_height(up);
            if (high ? h > best_h : h < best_h) best_h = h, best_t = clock.time_of_day;
        }
        return best_t;
    };
    clock.time_of_day = time_with_sun(false);
    clock.advance(0.0);
    // The night is seen as the bot next asks its ladder what to do, once
    // its game has the server's clock.
    ASSERT_TRUE(run_until(10.0, [&] { return BotTestSeam::night(*pa->bot); }));
    pa->bot->next();
    ASSERT_TRUE(run_until(20.0, [&] { return BotTestSeam::is_sleeping(*pa->bot); })) << "state " << pa->bot->state;
    EXPECT_EQ(log.count("[bot Аркаша] ночь - иду спать в свою кровать"), 1);
    EXPECT_EQ(log.count("[bot Аркаша] лёг спать в свою кровать"), 1);
    // It sleeps on through the night and gets up when the morning comes.
    run_until(3.0, [] { return false; });
    EXPECT_TRUE(BotTestSeam::is_sleeping(*pa->bot));
    clock.time_of_day = time_with_sun(true);
    clock.advance(0.0);
    EXPECT_TRUE(run_until(20.0, [&] { return log.count("[bot Аркаша] утро - встаю") > 0; }));
    EXPECT_FALSE(BotTestSeam::is_sleeping(*pa->bot));
}

// Night at the bot is not yet night at a bed across the planet's curve, nor
// long night: a bot that set out for the town's bed as its own night fell
// found the morning there, slept none or half a minute and walked back. A
// bed whose morning comes before the walk and half a minute of sleep is
// not walked to; the same bed in a long night is.
TEST_F(Duel, a_bed_whose_morning_comes_before_the_walk_and_a_short_sleep_is_not_gone_to) {
    PlacedProp* bed = a_places(ItemIds::BED, 2);
    ASSERT_NE(bed, nullptr);
    ASSERT_NE(BotTestSeam::my_bed(*pa->bot), nullptr);
    SkyClock& clock = *rig.server->net->sky_clock();
    const glm::dvec3 up = glm::normalize(bed->position);
    const double dark_t = darkest_time(clock, up);
    // The clock's times a second apart from the darkest hour to the dawn at the bed.
    SkyClock probe(clock);
    probe.from_server = true;
    probe.time_of_day = dark_t;
    probe.advance(0.0);
    std::vector<double> times;
    while (probe.sun_height(up) < NightWatch::NIGHT_SUN && times.size() < 1000) {
        times.push_back(probe.time_of_day);
        probe.advance(1.0);
    }
    ASSERT_GT(times.size(), 60u);
    struct Case {
        double before_dawn;  // seconds of night left at the bed
        bool sleeps;
    };
    // Each case from where A placed the bed: the day's work between them walks it off.
    Player& hero = *pa->hs->player;
    const glm::dvec3 start = hero.position_d();
    for (const Case k : {Case{12.0, false}, Case{double(times.size() - 1), true}}) {
        SCOPED_TRACE(k.before_dawn);
        hero.set_position_d(start);
        hero.velocity = glm::dvec3(0.0);
        clock.time_of_day = times[times.size() - 1 - size_t(k.before_dawn)];
        clock.advance(0.0);
        // Once A's game has the server's new time.
        const double set = clock.time_of_day;
        ASSERT_TRUE(run_until(5.0, [&] {
            const SkyClock* seen = SkyPart::clock_of(*pa->hs->world);
            return seen && std::abs(seen->time_of_day - set) < 0.005;
        }));
        ASSERT_TRUE(BotTestSeam::night(*pa->bot));
        pa->bot->next();
        EXPECT_EQ(run_until(20.0, [&] { return BotTestSeam::is_sleeping(*pa->bot); }), k.sleeps)
            << "state " << pa->bot->state;
    }
    EXPECT_EQ(log.count("[bot Аркаша] до кровати не успею до утра - займусь делами"), 1);
    EXPECT_EQ(log.count("[bot Аркаша] ночь - иду спать в свою кровать"), 1);
}

// A wreck came down by the bot's bed, its guard's body lying there: the bed
// lies in the ground where the guard would rise, and the bot beside it just
// outside. The night's walk to the bed was refused, and the bot rested by
// it, three times a night; now the night goes to work and the guard lies on.
TEST_F(Duel, at_night_a_bed_in_a_guarded_wrecks_ground_is_not_walked_to) {
    PlacedProp* bed = a_places(ItemIds::BED, 2);
    ASSERT_NE(bed, nullptr);
    ASSERT_NE(BotTestSeam::my_bed(*pa->bot), nullptr);
    Player& hero = *pa->hs->player;
    // 17 m beyond the bed, away from the hero.
    const glm::dvec3 up = glm::normalize(bed->position);
    glm::dvec3 away = bed->position - hero.position_d();
    away = glm::normalize(away - up * glm::dot(away, up));
    const glm::dvec3 spot = bed->position + away * 17.0;
    World& w = *pa->hs->world;
    auto* pod = w.make_child<CrashedPod>();
    pod->world = &w;
    pod->late = true;
    pod->start(spot, away, {}, 17);
    pod->set_age(CrashedPod::FIRE_TIME + 60.0);
    run_until(1.0, [] { return false; });
    ASSERT_TRUE(pod->guard().has_body());
    ASSERT_NE(pa->bot->walk_barred(bed->position, "sleep"), "");
    SkyClock& clock = *rig.server->net->sky_clock();
    const double dark_t = darkest_time(clock, up);
    clock.time_of_day = dark_t;
    clock.advance(0.0);
    ASSERT_TRUE(run_until(10.0, [&] { return BotTestSeam::night(*pa->bot); }));
    pa->bot->next();
    run_until(10.0, [] { return false; });
    EXPECT_EQ(log.count("[bot Аркаша] ночь - иду спать в свою кровать"), 0);
    EXPECT_FALSE(BotTestSeam::is_sleeping(*pa->bot));
    EXPECT_TRUE(pod->guard().has_body());
    EXPECT_EQ(hero.health(), 20.0);
}

TEST_F(Duel, a_walk_to_bed_that_ends_a_step_short_still_sleeps_within_a_players_reach_of_it) {
    // A town bed among others is often reached no nearer than a little over
    // 3 m: the way ends there every time, and a bot that asked for 3 m gave
    // up its bed three times a night.
    Player& hero = *pa->hs->player;
    PlacedProp* bed = a_places(ItemIds::BED, 2);
    ASSERT_NE(bed, nullptr);
    ASSERT_NE(BotTestSeam::my_bed(*pa->bot), nullptr);
    // Carried a step at a time to a floor cell 3.2 to 3.8 m from the bed,
    // resting there: an errand's walk would carry it off again.
    const BlockCell at = Geom::block_at(hero.position_d());
    std::optional<glm::dvec3> spot;
    for (int di = -5; di <= 5 && !spot; ++di)
        for (int dj = -5; dj <= 5 && !spot; ++dj) {
            const GridCell c{at.face, at.i + di, at.j + dj, at.y};
            const glm::dvec3 feet = HeroScene::standing_on(c, at.y - 1);
            const double d = glm::distance(bed->position, feet);
            if (d > 3.3 && d < 3.7 && pa->bot->walker().free_stand(c)) spot = feet;
        }
    ASSERT_TRUE(spot);
    const glm::dvec3 from = hero.position_d();
    for (int k = 1; k <= 4; ++k) {
        pa->bot->enter("rest");
        hero.set_position_d(from + (*spot - from) * (k / 4.0));
        hero.velocity = glm::dvec3(0.0);
        run_until(0.25, [] { return false; });
    }
    run_until(0.5, [] { return false; });
    const double off = glm::distance(bed->position, hero.position_d());

    ASSERT_GT(off, 3.0);
    ASSERT_LT(off, 4.0);
    SkyClock& clock = *rig.server->net->sky_clock();
    const glm::dvec3 up = glm::normalize(hero.position_d());
    const double dark_t = darkest_time(clock, up);
    clock.time_of_day = dark_t;
    clock.advance(0.0);
    ASSERT_TRUE(run_until(10.0, [&] { return BotTestSeam::night(*pa->bot); }));
    // Where the walk to the bed ended.
    pa->bot->enter("sleep");
    EXPECT_TRUE(run_until(2.0, [&] { return BotTestSeam::is_sleeping(*pa->bot); })) << "state " << pa->bot->state;
    EXPECT_EQ(log.count("не дошёл до своей кровати"), 0);
}

TEST_F(Duel, a_lightning_strike_is_no_players_blow) {
    Player& hero = *pa->hs->player;
    // What the storm does to a hero: the damage and its notice.
    hero.life().take_damage(3.0);
    hero.notify("В вас ударила молния!");
    run_until(2.0, [] { return false; });
    EXPECT_EQ(log.count("меня ударил"), 0);
    EXPECT_EQ(pa->bot->mode(), "");
    for (const BotPeer& e : pa->bot->roster()) EXPECT_EQ(pa->bot->requests().relations().score(e.nick), 0.0) << e.nick;
    // Nor is it taken for one as the cause of the harm.
    EXPECT_EQ(BotTestSeam::hurt_why(*pa->bot).find("удар игрока"), std::string::npos) << BotTestSeam::hurt_why(*pa->bot);
}

// A's chest beside A's safe is locked to B. B's chest job goes to A's safe,
// touches it with the hero's own hand, the server records that B may use
// A's things, and B comes back and takes the food out piece by piece.
TEST_F(Duel, a_neighbour_s_locked_chest_opens_once_the_bot_has_touched_the_neighbour_s_safe) {
    Net& srv = *rig.server->net;
    const int64_t acc_a = srv.peers.at(pa->net->local_id()).acc;
    const int64_t acc_b = srv.peers.at(pb->net->local_id()).acc;
    // A sets both down, the chest clear of the safe.
    PlacedProp* safe = a_places(ItemIds::SAFE, 3);
    ASSERT_NE(safe, nullptr);
    PlacedProp* chest = a_places(ItemIds::CHEST, 2, safe->position);
    ASSERT_NE(chest, nullptr);
    ASSERT_GT(glm::distance(safe->position, chest->position), 1.0);
    // Three apples inside, in the server's record of the chest.
    srv.world.bio[0][chest->net_id][ItemIds::APPLE] = 3;
    ASSERT_FALSE(chest->mine());

    Bot& bb = *pb->bot;
    BotTestSeam::chest_job(bb) = {true, chest->position, "take_food"};
    bb.walker().approach(chest->position, "chest");
    ASSERT_TRUE(run_until(20.0, [&] {
        return log.count("[bot Борька] дотронулся до сейфа соседа - его сундук теперь открыт") > 0;
    })) << bb.state;
    EXPECT_EQ(log.count("[bot Борька] сундук соседа заперт его сейфом - дотронусь до сейфа, чтобы открыть"), 1);
    const auto& thieves = srv.world.cracked[acc_a];
    EXPECT_NE(std::find(thieves.begin(), thieves.end(), acc_b), thieves.end());
    ASSERT_TRUE(run_until(30.0, [&] { return bb.crafter().count(ItemIds::APPLE) == 3; }))
        << bb.state << ", apples " << bb.crafter().count(ItemIds::APPLE);
    EXPECT_TRUE(run_until(5.0, [&] { return log.count("[bot Борька] взял еду из сундука") > 0; }));
}

// A farmer's chest, as the shared records name it: A puts its spare food in
// through the window (the server passes the contents on), and B, hungry,
// walks over and takes it. A record with a nonsense chest is skipped.
TEST_F(Duel, a_hungry_bot_takes_food_from_the_farm_chest_another_bot_publishes) {
    Player& hero = *pa->hs->player;
    Net& srv = *rig.server->net;
    const int64_t acc_a = srv.peers.at(pa->net->local_id()).acc;
    PlacedProp* chest = a_places(ItemIds::CHEST, 2);
    ASSERT_NE(chest, nullptr);
    const glm::dvec3 spot = chest->position;

    // A's spare food goes in, keeping its own food points.
    KitLedger::grant(*srv.world.accounts.find(acc_a), ItemIds::APPLE, 12);
    hero.inv.give(ItemIds::APPLE, 12);
    BotTestSeam::chest_job(*pa->bot) = {true, spot, "give_food"};
    pa->bot->walker().approach(spot, "chest");
    ASSERT_TRUE(run_until(30.0, [&] { return log.count("[bot Аркаша] положил еду в сундук") > 0; }));
    const int put = 12 - pa->bot->crafter().count(ItemIds::APPLE);
    ASSERT_GT(put, 0);
    EXPECT_GE(BotTestSeam::food_points(*pa->bot), BotTestSeam::food_keep(*pa->bot));

    // The records B reads: a farmer's chest at A's, and one that is no place.
    Bot& bb = *pb->bot;
    engine::Json farmer = {{"name", "Фермер"}, {"role", "farmer"}, {"server", bb.server_key()}, {"planet", 0},
                           {"farm_chest", BotShared::v3(spot)}};
    engine::Json liar = {{"name", "Врун"}, {"role", "farmer"}, {"server", bb.server_key()}, {"planet", 0},
                         {"farm_chest", "у колодца"}};
    bb.board().publish(liar);
    bb.board().refresh();
    pb->hs->player->life().survival.vitals.hunger = 9.0;
    EXPECT_FALSE(BotTestSeam::take_food_from_chests(bb));
    bb.board().publish(farmer);
    bb.board().refresh();
    // The ladder's food rung finds nothing about but that chest.
    bb.next();
    EXPECT_EQ(BotTestSeam::chest_job(bb).mode, "take_food");
    EXPECT_EQ(bb.state == "goto" ? bb.walker().after() : bb.state, "chest");
    // Fed again, so that no meal cuts the fetching short.
    pb->hs->player->life().survival.vitals.hunger = 20.0;
    ASSERT_TRUE(run_until(30.0, [&] { return log.count("[bot Борька] взял еду из сундука") > 0; })) << bb.state;
    EXPECT_EQ(bb.crafter().count(ItemIds::APPLE), put);
}

// The pager rung: with every part but the chip the bot asks its neighbours
// for one in its shared record; given the chip, with a work table by it, it
// makes the pager, which the server's record of its bag then holds too.
TEST_F(Duel, a_bot_asks_for_the_pager_s_chip_and_makes_the_pager_once_it_has_the_parts) {
    Bot& ab = *pa->bot;
    Player& hero = *pa->hs->player;
    Net& srv = *rig.server->net;
    const int64_t acc_a = srv.peers.at(pa->net->local_id()).acc;
    const auto grant = [&](ItemId item, int n) {
        KitLedger::grant(*srv.world.accounts.find(acc_a), item, n);
        hero.inv.give(item, n);
    };
    ASSERT_NE(a_places(ItemId(Vox::TABLE), 2), nullptr);
    hero.inv.craft_state().mark_crafted(ItemIds::COPPER_WIRE);  // the pager's recipe is open
    grant(ItemIds::COPPER_WIRE, 2);
    grant(ItemId(Vox::GLASS), 1);
    grant(ItemIds::METAL_FRAGMENT, 2);
    BotTestSeam::wants(ab).clear();
    BotTestSeam::pager_next(ab) = 0.0;  // the ladder may have tried the locked recipe already
    EXPECT_FALSE(BotTestSeam::pager_step(ab));
    EXPECT_EQ(ab.wants().count(ItemIds::CHIP), 1u);
    EXPECT_EQ(log.count("[bot Аркаша] на пейджер нужна микросхема - прошу у соседей"), 1);
    ab.publish();
    ab.board().refresh();
    EXPECT_TRUE(ab.board().all().at("Аркаша").contains("wants"));
    EXPECT_FALSE(BotTestSeam::pager_step(ab)) << "tried again within 90 s";

    grant(ItemIds::CHIP, 1);
    BotTestSeam::pager_next(ab) = 0.0;
    EXPECT_TRUE(BotTestSeam::pager_step(ab));
    ASSERT_TRUE(run_until(20.0, [&] { return ab.crafter().count(ItemIds::PAGER) > 0; })) << ab.state;
    EXPECT_EQ(ab.crafter().count(ItemIds::CHIP), 0);
    EXPECT_FALSE(BotTestSeam::pager_step(ab)) << "a bot with a pager makes no other";
}
