// The shared world end to end: the dedicated server in a child process on
// 127.0.0.1 with real ENet, two headless clients in this process, each with a
// World of its own. The server is killed outright after an autosave and
// started again on its file.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include <glm/geometric.hpp>

#include "engine/net/enet_transport.h"
#include "world/item_ids.h"
#include "net/account_keys.h"
#include "net/kit_rules.h"
#include "net/server_block_view.h"
#include "net/server_main.h"
#include "net/world_file.h"
#include "net_rig.h"
#include "server_process.h"
#include "planet/geom.h"
#include "planet/terrain.h"
#include "planet/vox.h"
#include "sky/planet_table.h"
#include "world/block_fakes.h"
#include "world/world_blocks.h"
#include "world/world_fixture.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using engine::Json;
using engine::NetArray;
using engine::NetDict;
using engine::NetValue;

namespace {

// A chunk of planet 0 as every stock client generates it from the world seed:
// what the server's own view of the blocks holds too.
void give_seed_data(World& w, const ChunkKey& key) {
    Terrain t(1);
    t.load_planet(PlanetTable::profile_of(0), Net::DEFAULT_SEED);
    ChunkPipeline& p = w.pipeline();
    p.get_or_create(key);
    p.push_result_for_test(*t.gen_chunk_data(t.noise(0), key.face, key.ci, key.cj));
    p.reap();
    p.apply_some();
}

// run_server in a child process on the server's folder and its world file.
bool start_server(ServerProcess& server, const fs::path& dir) {
    server.tune = [](Net::Config& config) {
        // The server judges on the seed's own ground, which both clients
        // generate too; the first push stands a player where the test says.
        config.rig_placement = true;
    };
    return server.start(dir, {"--server", "--world=" + (dir / "server_world.json").string()});
}

// A player's program without a window: Net at the root, a World in the scene.
struct Client {
    std::unique_ptr<WorldScene> scene;
    Net* net = nullptr;
    World* world() const { return scene->world; }

    Client(const fs::path& dir) {
        Net::Config config;
        config.user_dir = dir;
        fs::create_directories(dir);
        auto owned = std::make_unique<Net>(config);
        net = owned.get();
        WorldPartsSetup parts;
        parts.net = net;
        scene = std::make_unique<WorldScene>(std::function<void(World&)>{}, parts);
        scene->tree.root()->add_child(std::move(owned));
        world()->load_planet(PlanetTable::profile_of(0));
    }
    void stand(const glm::dvec3& at) {
        net->send(engine::NetTransport::SERVER_ID, "push",
                  {NetValue(glm::vec3(at)), NetValue(glm::vec3(0, 0, -1)), NetValue(glm::vec3(glm::normalize(at))),
                   NetValue(0), NetValue(0), NetValue(0)});
    }
};

struct Session {
    std::vector<Client*> clients;
    void frames_until(const std::function<bool()>& done, double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && Clock::now() < end) {
            for (Client* c : clients) c->scene->tree.frame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

}  // namespace

TEST(SharedWorldEnet, edits_relay_claims_refuse_and_the_world_survives_a_kill) {
    TestDir dir;
    // B is a known player whose stored kit holds what it will give to the
    // world below: the server takes every put out of that kit.
    {
        ServerWorld seed;
        const std::string key = AccountKeys::new_key();
        const int64_t acc = seed.accounts.add("Боря", key);
        Json inv = {{std::to_string(ItemIds::SAFE), 1}, {std::to_string(ItemIds::CHEST), 1}, {std::to_string(ItemIds::APPLE), 15}};
        (*seed.accounts.find(acc))["kit"] = KitRules::clean(Json{{"inv", inv}});
        fs::create_directories(dir.path / "server");
        ASSERT_TRUE(WorldFile::save(dir.path / "server" / "server_world.json", seed));
        fs::create_directories(dir.path / "b");
        std::ofstream(dir.path / "b" / Net::ACCOUNT_FILE) << Json{{"account", acc}, {"key", key}}.dump();
        // A digs with the tools its kit holds and builds with its stone.
        const std::string key_a = AccountKeys::new_key();
        const int64_t acc_a = seed.accounts.add("Аня", key_a);
        Json tools = {{std::to_string(ItemIds::SHOVEL_IRON), 1}, {std::to_string(ItemIds::PICK_IRON), 1},
                      {std::to_string(Vox::STONE), 1}};
        (*seed.accounts.find(acc_a))["kit"] = KitRules::clean(Json{{"inv", tools}});
        ASSERT_TRUE(WorldFile::save(dir.path / "server" / "server_world.json", seed));
        fs::create_directories(dir.path / "a");
        std::ofstream(dir.path / "a" / Net::ACCOUNT_FILE) << Json{{"account", acc_a}, {"key", key_a}}.dump();
    }
    ServerProcess server;
    ASSERT_TRUE(start_server(server, dir.path / "server")) << server.log();
    Client a(dir.path / "a"), b(dir.path / "b");
    Session s{{&a, &b}};
    ASSERT_TRUE(a.net->join("127.0.0.1", server.port, "Аня"));
    ASSERT_TRUE(b.net->join("127.0.0.1", server.port, "Боря"));
    s.frames_until([&] { return a.net->peers.size() == 1 && b.net->peers.size() == 1; }, 10.0);
    ASSERT_EQ(a.net->peers.size(), 1u);

    // Both see the same chunk of the seed's ground, far from the landing
    // point: A digs the top of one column and builds over the next.
    const ChunkKey key{Geom::FACE_PX, 62, 62};
    give_seed_data(*a.world(), key);
    give_seed_data(*b.world(), key);
    const std::map<int, PlanetEdits> no_edits;
    ServerBlockView ground(Net::DEFAULT_SEED, no_edits);
    auto top_of = [&](int i, int j) {
        GridCell c{key.face, i, j, Geom::LAYERS - 1};
        while (c.y > 1 && block_passable(ground.block(0, c))) --c.y;
        return c;
    };
    const GridCell dig = top_of(62 * 16 + 5, 62 * 16 + 5);
    GridCell build = top_of(62 * 16 + 6, 62 * 16 + 5);
    ++build.y;
    const GridCell refused{dig.face, dig.i + 1, dig.j, top_of(dig.i + 1, dig.j).y};
    const int dig_was = ground.block(0, dig), refused_was = ground.block(0, refused);
    const glm::dvec3 here = Geom::block_center(dig.face, dig.i, dig.j, dig.y + 1);
    a.stand(here);
    b.stand(here);
    s.frames_until([] { return false; }, 0.3);

    // A digs and builds; B sees both cells within half a second, and A's
    // dig pays out only when the server has agreed.
    ASSERT_EQ(b.world()->get_block_ijy(dig.face, dig.i, dig.j, dig.y), dig_was);
    ASSERT_NE(dig_was, Vox::AIR);
    bool paid = false;
    ASSERT_EQ(a.world()->blocks().player_write_block(dig.face, dig.i, dig.j, dig.y, Vox::AIR), BlockWrite::SENT);
    a.world()->blocks().await_server_edit(dig, Vox::AIR, [&](bool ok) { paid = ok; });
    ASSERT_EQ(a.world()->blocks().player_write_block(build.face, build.i, build.j, build.y, Vox::STONE), BlockWrite::SENT);
    const auto sent = Clock::now();
    s.frames_until([&] {
        return b.world()->get_block_ijy(dig.face, dig.i, dig.j, dig.y) == Vox::AIR &&
               b.world()->get_block_ijy(build.face, build.i, build.j, build.y) == Vox::STONE;
    }, 2.0);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - sent).count(), 0.5);
    EXPECT_EQ(b.world()->get_block_ijy(build.face, build.i, build.j, build.y), Vox::STONE);
    s.frames_until([&] { return paid; }, 1.0);
    EXPECT_TRUE(paid);
    EXPECT_EQ(a.world()->get_block_ijy(dig.face, dig.i, dig.j, dig.y), Vox::AIR);

    // B's safe claims the land: A's next edit there is refused, A's cell stays.
    const glm::dvec3 at = Geom::block_center(dig.face, dig.i + 2, dig.j, dig.y + 1);
    const glm::dvec3 up = glm::normalize(at), east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    auto row = [&](int item, const glm::dvec3& p) {
        return NetArray{NetValue(item), NetValue(p.x), NetValue(p.y), NetValue(p.z), NetValue(east.x), NetValue(east.y),
                        NetValue(east.z), NetValue(up.x), NetValue(up.y), NetValue(up.z), NetValue(0.0), NetValue(0.0),
                        NetValue(0.0), NetValue(-1), NetValue(0), NetValue(0), NetValue(0), NetValue(-1), NetValue(0),
                        NetValue(0), NetValue(0)};
    };
    const int64_t safe = int64_t(b.net->local_id()) * 1000000 + 900001;
    const int64_t chest = safe + 1;
    b.net->ask_server("ask_prop", {NetValue(0), NetValue(safe), NetValue(row(ItemIds::SAFE, at))});
    b.net->ask_server("ask_prop", {NetValue(0), NetValue(chest), NetValue(row(ItemIds::CHEST, at + east))});
    b.net->ask_server("ask_chest_put", {NetValue(0), NetValue(chest), NetValue(ItemIds::APPLE), NetValue(12)});
    // 113 cutters B never had: refused, the chest stays without them.
    b.net->ask_server("ask_chest_put", {NetValue(0), NetValue(chest), NetValue(ItemIds::PLASMA_CUTTER), NetValue(113)});
    NetDict loot;
    loot.set(NetValue(int64_t(ItemIds::APPLE)), NetValue(3));
    b.net->ask_server("ask_corpse", {NetValue(0), NetValue(chest + 1), NetValue(glm::vec3(at)),
                                     NetValue(glm::vec3(east)), NetValue(glm::vec3(up)), NetValue(loot)});
    s.frames_until([] { return false; }, 0.3);
    bool answered = false, agreed = true;
    static_cast<BlockNet&>(*a.net).ask_block(0, refused.face, refused.i, refused.j, refused.y, Vox::AIR);
    a.world()->blocks().await_server_edit(refused, Vox::AIR, [&](bool ok) {
        answered = true;
        agreed = ok;
    });
    s.frames_until([&] { return answered; }, 2.0);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(agreed);
    EXPECT_EQ(a.world()->get_block_ijy(refused.face, refused.i, refused.j, refused.y), refused_was);
    EXPECT_EQ(b.world()->get_block_ijy(refused.face, refused.i, refused.j, refused.y), refused_was);

    // Wait for the autosave, then kill the server without a word.
    const fs::path file = dir.path / "server" / "server_world.json";
    auto saved = [&] {
        ServerWorld w;
        if (WorldFile::read(file, w) != WorldFile::Read::Loaded) return false;
        return w.edits[0].count(dig) && w.bio[0][chest].count(ItemIds::APPLE) && w.corpses[0].count(chest + 1);
    };
    s.frames_until([&] {
        static auto last = Clock::now();
        if (Clock::now() - last < std::chrono::seconds(1)) return false;
        last = Clock::now();
        a.stand(here);
        b.stand(here);
        return saved();
    }, 75.0);
    ASSERT_TRUE(saved());
    server.kill_hard();

    ServerProcess again;
    ASSERT_TRUE(start_server(again, dir.path / "server")) << again.log();
    ServerWorld back;
    ASSERT_EQ(WorldFile::read(file, back), WorldFile::Read::Loaded);
    EXPECT_EQ(back.edits[0].at(dig), Vox::AIR);
    EXPECT_EQ(back.edits[0].at(build), Vox::STONE);
    EXPECT_EQ(back.edits[0].count(refused), 0u);
    EXPECT_EQ(back.props[0].count(safe), 1u);
    EXPECT_EQ(back.bio[0][chest][ItemIds::APPLE], 12);
    EXPECT_EQ(back.bio[0][chest].count(ItemIds::PLASMA_CUTTER), 0u);
    // Everything B gave to the world left the kit the server keeps for it.
    const Json* b_rec = back.accounts.find(b.net->account);
    ASSERT_NE(b_rec, nullptr);
    EXPECT_EQ((*b_rec)["kit"]["inv"], Json::object());
    EXPECT_EQ(back.corpses[0][chest + 1].loot[ItemIds::APPLE], 3);
    // The restarted server still knows the claim: a new client's edit there is refused.
    Client c(dir.path / "c");
    Session s2{{&c}};
    ASSERT_TRUE(c.net->join("127.0.0.1", again.port, "Вика"));
    s2.frames_until([&] { return c.net->account != 0; }, 10.0);
    give_seed_data(*c.world(), key);
    c.stand(here);
    s2.frames_until([] { return false; }, 0.3);
    bool c_answered = false, c_agreed = true;
    static_cast<BlockNet&>(*c.net).ask_block(0, refused.face, refused.i, refused.j, refused.y, Vox::AIR);
    c.world()->blocks().await_server_edit(refused, Vox::AIR, [&](bool ok) {
        c_answered = true;
        c_agreed = ok;
    });
    s2.frames_until([&] { return c_answered; }, 3.0);
    EXPECT_TRUE(c_answered);
    EXPECT_FALSE(c_agreed);
}
