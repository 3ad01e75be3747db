#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "houses/house_net.h"
#include "net/world_file.h"
#include "net_rig.h"
#include "structures/spawn_town.h"
#include "planet/geom.h"
#include "sky/sky_clock.h"

using engine::Json;

TEST(NetServer, spawn_guard_is_the_square_column_over_the_landing_point) {
    struct Case {
        glm::dvec3 p;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0, 3000}, true},   {{55, -55, 3000}, true},  {{55.01, 0, 3000}, false}, {{0, -55.01, 10}, false},
        {{0, 0, 0.001}, true},  {{0, 0, 0}, false},       {{0, 0, -3000}, false},    {{10, 10, -1}, false},
        {{-55, 55, 1e6}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << " " << c.p.y << " " << c.p.z);
        EXPECT_EQ(SpawnGuard::contains(c.p), c.inside);
    }
    const glm::dvec3 u = SpawnGuard::dir();
    EXPECT_NEAR(u.z, 1.0, 1e-12);
}

TEST(NetServer, the_tick_runs_15_times_a_second_and_its_jobs_on_their_countdowns) {
    NetRig rig;
    rig.start_server();
    Net& n = *rig.server->net;
    rig.frame();
    // The first tick broadcasts the clock and takes an online sample.
    EXPECT_EQ(n.server_ticks(), 1);
    EXPECT_EQ(NetTestSeam::job_runs(n, ServerJob::CLOCK_BROADCAST), 1);
    EXPECT_EQ(NetTestSeam::job_runs(n, ServerJob::ONLINE_SAMPLE), 1);
    EXPECT_EQ(NetTestSeam::job_runs(n, ServerJob::SAVE), 0);
    n.save().mark_dirty();
    auto run_ticks = [&](int64_t until) {
        while (n.server_ticks() < until) rig.frame();
    };
    run_ticks(899);
    EXPECT_NEAR(rig.t, 898.0 / 15.0 + 1.0 / 60.0, 1e-6);  // 15 ticks a second of 1/60 s frames
    EXPECT_EQ(NetTestSeam::job_runs(n, ServerJob::SAVE), 0);
    EXPECT_TRUE(n.save().dirty());
    // The first autosave comes 60 s of tick time after the first tick.
    run_ticks(900);
    EXPECT_EQ(NetTestSeam::job_runs(n, ServerJob::SAVE), 1);
    EXPECT_FALSE(n.save().dirty());
    EXPECT_EQ(NetTestSeam::job_runs(n, ServerJob::CLOCK_BROADCAST), 30);
    EXPECT_EQ(NetTestSeam::job_runs(n, ServerJob::FLOOD_RESET), 60);
    EXPECT_EQ(NetTestSeam::job_runs(n, ServerJob::DROP_SWEEP), 2);
    EXPECT_EQ(NetTestSeam::job_runs(n, ServerJob::ONLINE_SAMPLE), 1);
    run_ticks(901);
    EXPECT_EQ(NetTestSeam::job_runs(n, ServerJob::ONLINE_SAMPLE), 2);
    EXPECT_EQ(n.online_log.size(), 2u);
    // The long half of the turn takes three quarters of the day.
    EXPECT_NEAR(n.sky_clock()->time_of_day, 0.3 + 901.0 / 15.0 * 0.5 / (SkyClock::DAY_LENGTH * 0.75), 1e-9);
    // Without changes there is nothing to save.
    run_ticks(1800);
    EXPECT_EQ(NetTestSeam::job_runs(n, ServerJob::SAVE), 2);
    EXPECT_FALSE(n.save().dirty());
    // A long frame gives one tick, missed ticks are not caught up.
    rig.frame(0.5);
    EXPECT_EQ(n.server_ticks(), 1801);
}

// A real loop's frames run a little past 1/60 s (the sleep overshoots); the
// countdown carries the overshoot, so a minute of such frames still gives
// 900 ticks.
TEST(NetServer, frames_a_little_long_still_give_15_ticks_a_second) {
    for (const double frame : {1.0 / 60.0, 0.0168, 0.017, 0.0175, 0.02, 0.03, 0.05}) {
        NetRig rig;
        rig.start_server();
        rig.run(60.0, frame);
        EXPECT_NEAR(double(rig.server->net->server_ticks()), 900.0, 1.0) << "frames of " << frame << " s";
    }
}

TEST(NetServer, a_day_change_marks_the_world_changed) {
    NetRig rig;
    rig.start_server();
    Net& n = *rig.server->net;
    rig.frame();
    EXPECT_FALSE(n.save().dirty());
    n.sky_clock()->time_of_day = 1.0 - 0.5 / SkyClock::DAY_LENGTH;
    rig.run(0.6);
    EXPECT_TRUE(n.save().dirty());
}

TEST(NetServer, boot_reads_options_and_a_stored_seed_wins) {
    NetRig rig;
    std::filesystem::create_directories(rig.world_path().parent_path());
    ServerWorld stored;
    stored.seed = 9;
    stored.town = 2;
    stored.day = 40;
    stored.time = 0.5;
    ASSERT_TRUE(WorldFile::save(rig.world_path(), stored));
    LogLines log;
    rig.start_server({"--seed=5", "--port=27016"});
    Net& n = *rig.server->net;
    EXPECT_EQ(n.world_seed, 9);
    EXPECT_EQ(n.sky_clock()->day, 40);
    EXPECT_EQ(n.sky_clock()->time_of_day, 0.5);
    EXPECT_EQ(log.count("[net] мир загружен: правок 0, предметов 0, игроков 0, зерно 9"), 1);
    EXPECT_EQ(log.count("[net] сервер слушает порт 27016, зерно мира 9"), 1);
    // The stored layout is current: no town line.
    EXPECT_EQ(log.count("посёлок"), 0);
    rig.frame();
    EXPECT_EQ(log.count("[server] Lumivarden, зерно мира 9"), 1);
    EXPECT_EQ(log.count("[admin] не поднята"), 1);
    rig.run(29.9);
    EXPECT_EQ(log.count("[server] работает"), 0);
    rig.run(0.2);
    EXPECT_EQ(log.count("[server] работает, игроков 0"), 1);

    // A second server where the port is taken ends with code 1.
    LogLines log2;
    NetPeer second;
    second.net = static_cast<Net*>(second.tree.root()->add_child(
        std::make_unique<Net>(rig.config("second", {"--server", "--port=27015"}))));
    EXPECT_TRUE(second.net->boot_failed());
    EXPECT_TRUE(second.tree.quit_requested());
    EXPECT_EQ(second.tree.exit_code(), 1);
    EXPECT_EQ(log2.count("[net] не удалось занять порт 27015"), 1);
}

// A port that is not a number from 1 to 65535 ends the boot with code 1 and a
// line that names it; the server never listens on a port the system picked.
TEST(NetServer, a_bad_port_is_refused) {
    const char* bad[] = {"abc", "99999", "0", "-5", "27015x", "", " 27015", "65536"};
    for (const char* port : bad) {
        SCOPED_TRACE(port);
        NetRig rig;
        LogLines log;
        rig.start_server({std::string("--port=") + port});
        EXPECT_TRUE(rig.server->net->boot_failed());
        EXPECT_FALSE(rig.server->net->is_server());
        EXPECT_EQ(rig.server->tree.exit_code(), 1);
        EXPECT_EQ(log.count(std::string("[net] не удалось занять порт ") + port + ": нужно целое число от 1 до 65535"),
                  1);
        EXPECT_EQ(log.count("сервер слушает"), 0);
    }
    NetRig rig;
    rig.start_server({"--port=65535"});
    EXPECT_TRUE(rig.server->net->is_server());
}

TEST(NetServer, the_spawn_town_is_laid_out_once_per_layout_version) {
    NetRig rig;
    std::filesystem::create_directories(rig.world_path().parent_path());
    ServerWorld stored;
    auto row_at = [](double x, double y, double z) {
        Json r = Json::array({115, x, y, z});
        for (int k = 4; k < 22; ++k) r.push_back(0);
        return r;
    };
    stored.props[0][700005] = row_at(500, 500, -2900);  // a town id anywhere
    stored.props[0][2000001] = row_at(10, -20, 2990);   // in the guard
    stored.props[0][2000002] = row_at(80, 0, 2990);     // outside
    stored.props[1][2000003] = row_at(0, 0, 2990);      // another planet
    stored.bio[0][2000001] = {{101, 1}};
    stored.edits[0][GridCell{Geom::FACE_PZ, 2176, 2176, 64}] = 0;  // the landing point
    stored.edits[0][GridCell{Geom::FACE_PX, 100, 100, 64}] = 3;
    ASSERT_TRUE(WorldFile::save(rig.world_path(), stored));
    LogLines log;
    rig.start_server();
    Net& n = *rig.server->net;
    EXPECT_EQ(n.town_version, 2);
    EXPECT_EQ(n.world.props[0].size(), 76u);  // the town's 75 and the one outside
    EXPECT_TRUE(n.world.props[0].count(2000002));
    for (const auto& [id, row] : SpawnTown::rows()) EXPECT_EQ(n.world.props[0].at(id), row) << id;
    EXPECT_EQ(n.world.props[1].size(), 1u);
    EXPECT_FALSE(n.world.bio[0].count(2000001));
    EXPECT_EQ(n.world.edits[0].size(), 1u);
    EXPECT_EQ(log.count("[net] посёлок на точке высадки: раскладка 2, предметов 75 (убрано 2, правок снято 1)"), 1);
    // Written at once.
    EXPECT_FALSE(n.save().dirty());
    EXPECT_EQ(WorldFile::from_json(*engine::read_json_file(rig.world_path())).town, 2);
}

TEST(NetServer, peer_ids_are_never_given_twice_in_a_worlds_life) {
    NetRig rig;
    rig.start_server();
    NetPeer& a = rig.join("a", "Аня");
    NetPeer& b = rig.join("b", "Боря");
    EXPECT_EQ(a.net->rpc().local_id(), 2);
    EXPECT_EQ(b.net->rpc().local_id(), 3);
    // The server stops (saving at exit because the world changed) and starts
    // again on the same file, with a fresh transport.
    rig.clients.clear();
    rig.server.reset();
    EXPECT_EQ(WorldFile::from_json(*engine::read_json_file(rig.world_path())).next_peer, 4);
    engine::LoopbackHub fresh;
    std::swap(rig.hub, fresh);
    rig.start_server();
    NetPeer& c = rig.join("c", "Вика");
    EXPECT_EQ(c.net->rpc().local_id(), 4);
}

TEST(NetServer, a_world_file_that_will_not_parse_is_kept_and_never_overwritten) {
    NetRig rig;
    std::filesystem::create_directories(rig.world_path().parent_path());
    std::ofstream(rig.world_path()) << "{\"seed\": 4, \"edits\": {";
    LogLines log;
    rig.start_server({"--seed=7"});
    Net& n = *rig.server->net;
    EXPECT_EQ(n.world_seed, 7);
    int broken = 0;
    for (const auto& e : std::filesystem::directory_iterator(rig.world_path().parent_path()))
        broken += e.path().filename().string().find("-broken-") != std::string::npos;
    EXPECT_EQ(broken, 1);
    EXPECT_EQ(WorldFile::from_json(*engine::read_json_file(rig.world_path())).seed, 7);
    EXPECT_GE(log.count("не читается"), 1);
}

TEST(NetServer, the_house_section_survives_a_restart) {
    NetRig rig;
    std::filesystem::create_directories(rig.world_path().parent_path());
    ServerWorld stored;
    stored.town = 2;
    const Json row = Json::array({4, 2176, 2180, 65, 1});
    stored.house_net = Json{
        {"houses",
         {{"0",
           {{"1000007",
             {{"p", {1.0, 2990.0, 3.0}}, {"found", 2.5}, {"start", 3.0}, {"next", 3.1}, {"burrows", {row}},
              {"stash", {{"141", 2}}}, {"mice", 2}, {"cleared", -1.0}, {"cat_since", -1.0}, {"regrow", 3.05},
              {"cands", {row}}}}}}}},
        {"cats",
         {{"0",
           {{"3",
             {{"p", {1.0, 2990.0, 3.0}}, {"f", {0.0, 0.0, -1.0}}, {"st", 3}, {"coat", 2}, {"tamed", true},
              {"acc", 77}, {"nick", "Боб"}, {"house", 1000007}, {"home", {1.0, 2990.0, 3.0}},
              {"rest", {0.0, 0.0, 0.0}}, {"town", false}}}}}}},
        {"next_cat", 4}};
    ASSERT_TRUE(WorldFile::save(rig.world_path(), stored));
    rig.start_server();
    rig.server->net->save().mark_dirty();
    rig.server.reset();  // the final save on stop
    EXPECT_EQ(WorldFile::from_json(*engine::read_json_file(rig.world_path())).house_net, stored.house_net);
}

TEST(NetServer, a_failed_save_keeps_the_world_changed) {
    NetRig rig;
    rig.start_server();
    Net& n = *rig.server->net;
    n.world_file = rig.dir.path / "a folder";
    std::filesystem::create_directories(n.world_file);
    n.save().mark_dirty();
    LogLines log;
    n.save().save_world();
    EXPECT_EQ(log.count("[net] не удалось записать мир"), 1);
    EXPECT_TRUE(n.save().dirty());
    // The next autosave tries again and succeeds once the path is writable.
    std::filesystem::remove(n.world_file);
    n.save().save_world();
    EXPECT_FALSE(n.save().dirty());
}

// A stop whose save fails (a full or read-only disk) tries once more, says
// that the session's changes are lost, and reports it to the caller; the old
// file stays. A clean stop of an unchanged world writes nothing.
TEST(NetServer, a_save_that_fails_at_the_stop_is_tried_again_and_reported) {
    NetRig rig;
    rig.start_server();
    Net& n = *rig.server->net;
    const std::filesystem::path kept = n.world_file;
    const auto before = std::filesystem::last_write_time(kept);
    n.world_file = rig.dir.path / "a folder";
    std::filesystem::create_directories(n.world_file);
    n.save().mark_dirty();
    LogLines log;
    EXPECT_FALSE(n.save().save_at_stop());
    EXPECT_EQ(log.count("[net] не удалось записать мир"), 2);
    EXPECT_EQ(log.count("ещё одна попытка"), 1);
    EXPECT_EQ(log.count("изменения этой сессии потеряны"), 1);
    EXPECT_TRUE(n.save().dirty());
    // Leaving the tree does not try a third time, and the answer stands.
    rig.server.reset();
    EXPECT_EQ(log.count("[net] не удалось записать мир"), 2);
    EXPECT_EQ(std::filesystem::last_write_time(kept), before);

    NetRig clean;
    clean.start_server();
    clean.frame();
    LogLines quiet;
    EXPECT_TRUE(clean.server->net->save().save_at_stop());
    EXPECT_EQ(quiet.count("мир"), 0);
}

// The tick goes on changing the world while its autosave is written: rows
// replaced, taken away and added, edits written and cleared. The file holds
// the world exactly as it stood at the autosave's tick, and a stop taken
// while a write is still going writes the latest world before it returns.
TEST(NetServer, an_autosave_written_while_the_world_changes_holds_its_tick_and_a_stop_the_latest) {
    NetRig rig;
    rig.start_server();
    Net& n = *rig.server->net;
    auto row = [](double item, double x) {
        return Json::array({item, x, 2.0, 3000.0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 4, 1, 2, 65, -1, 0, 0, 0, 7});
    };
    // Large enough that the write is still going while the tick changes things.
    for (int k = 0; k < 20000; ++k) n.world.props[0][100000 + k] = row(115, k);
    for (int k = 0; k < 200000; ++k) n.world.edits[0][GridCell{1, 100 + k % 400, 100 + k / 400, 64}] = 1;
    n.save().mark_dirty();
    while (NetTestSeam::job_runs(n, ServerJob::SAVE) == 0) rig.frame();
    const bool wrote_beside_changes = n.save().save_running();
    ServerWorld at_tick;
    at_tick.props = n.world.props;
    at_tick.edits = n.world.edits;

    struct Change {
        const char* what;
        std::function<void(ServerWorld&)> apply;
    };
    const Change changes[] = {
        {"rows replaced", [&](ServerWorld& w) { for (int k = 0; k < 20000; k += 3) w.props[0][100000 + k] = row(116, -k); }},
        {"rows taken", [](ServerWorld& w) { for (int k = 1; k < 20000; k += 3) w.props[0].erase(100000 + k); }},
        {"rows added", [&](ServerWorld& w) { for (int k = 0; k < 500; ++k) w.props[2][k] = row(117, k); }},
        {"edits written", [](ServerWorld& w) { for (int k = 0; k < 200000; k += 2) w.edits[0][GridCell{1, 100 + k % 400, 100 + k / 400, 64}] = 0; }},
        {"edits cleared", [](ServerWorld& w) { for (int k = 1; k < 200000; k += 4) w.edits[0].erase(GridCell{1, 100 + k % 400, 100 + k / 400, 64}); }},
        {"edits on a new planet", [](ServerWorld& w) { w.edits[3][GridCell{2, 5, 5, 70}] = 4; }},
    };
    for (const Change& c : changes) {
        c.apply(n.world);
        rig.frame();
    }
    ASSERT_TRUE(n.save().collect_save(true));
    ServerWorld back;
    ASSERT_EQ(WorldFile::read(rig.world_path(), back), WorldFile::Read::Loaded);
    EXPECT_TRUE(back.props == at_tick.props);
    EXPECT_TRUE(back.edits == at_tick.edits);
    EXPECT_TRUE(wrote_beside_changes);

    // Another write in flight, then more changes and the stop.
    n.save().mark_dirty();
    n.save().autosave();
    EXPECT_TRUE(n.save().save_running());
    for (const Change& c : changes) c.apply(n.world);
    n.world.props[0][7] = row(118, 1);
    n.save().mark_dirty();
    EXPECT_TRUE(n.save().save_at_stop());
    EXPECT_FALSE(n.save().save_running());
    EXPECT_FALSE(n.save().dirty());
    ASSERT_EQ(WorldFile::read(rig.world_path(), back), WorldFile::Read::Loaded);
    EXPECT_TRUE(back.props == n.world.props);
    EXPECT_TRUE(back.edits == n.world.edits);
    EXPECT_EQ(back.props[0][7], n.world.props[0][7]);
}

// The autosave writes a copy taken at its tick from a worker: changes made
// while it is written wait for the next save, and a write that fails leaves
// the world changed once its result is collected.
TEST(NetServer, the_autosave_writes_a_copy_in_the_background_and_a_failed_one_stays_changed) {
    NetRig rig;
    rig.start_server();
    Net& n = *rig.server->net;
    n.world.bio[0][5] = {{145, 1}};
    n.save().mark_dirty();
    n.save().autosave();
    EXPECT_FALSE(n.save().dirty());
    n.world.bio[0][6] = {{145, 2}};
    n.save().mark_dirty();
    ASSERT_TRUE(n.save().collect_save(true));
    EXPECT_FALSE(n.save().save_running());
    ServerWorld back;
    ASSERT_EQ(WorldFile::read(rig.world_path(), back), WorldFile::Read::Loaded);
    EXPECT_EQ(back.bio[0].count(5), 1u);
    EXPECT_EQ(back.bio[0].count(6), 0u);
    EXPECT_TRUE(n.save().dirty());

    n.world_file = rig.dir.path / "a folder";
    std::filesystem::create_directories(n.world_file);
    LogLines log;
    n.save().autosave();
    EXPECT_FALSE(n.save().dirty());
    EXPECT_FALSE(n.save().collect_save(true));
    EXPECT_TRUE(n.save().dirty());
    EXPECT_EQ(log.count("[net] не удалось записать мир"), 1);
    // A stop waits for a write still going before its own.
    std::filesystem::remove(n.world_file);
    n.save().autosave();
    EXPECT_TRUE(n.save().save_at_stop());
    EXPECT_FALSE(n.save().save_running());
}
