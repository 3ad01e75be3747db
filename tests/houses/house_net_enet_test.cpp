// Houses and cats end to end: the dedicated server in a child process on
// 127.0.0.1 with real ENet and two headless clients in this process, each
// with a World whose house life is linked to the server. The server's file
// holds two infested houses and Аня's tamed cat; the server drives the cat
// from Аня's client while Боря's shows a puppet, a theft and a clear reach
// both, and after an autosave the server is killed and started again.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <glm/geometric.hpp>

#include "engine/net/enet_transport.h"
#include "houses/house_cat.h"
#include "houses/house_grid.h"
#include "houses/house_host.h"
#include "houses/house_life.h"
#include "houses/house_net.h"
#include "houses/houses_part.h"
#include "world/item_ids.h"
#include "net/account_keys.h"
#include "net/net_rig.h"
#include "net/server_main.h"
#include "net/server_process.h"
#include "net/world_file.h"
#include "planet/geom.h"
#include "sky/planet_table.h"
#include "world/block_fakes.h"
#include "world/world_fixture.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using engine::Json;
using engine::NetValue;

namespace {

// run_server in a child process on the server's folder and its world file.
bool start_server(ServerProcess& server, const fs::path& dir) {
    server.tune = [](Net::Config& config) {
        config.make_blocks = &JournalBlockView::make;
        config.rig_placement = true;
    };
    // Both starts in the test pass the same folder, so the second server reads the world file that
    // the first one saved.
    return server.start(dir, {"--server", "--world=" + (dir / "server_world.json").string()});
}

// The game's side of house life without a hero's HUD: the notices are kept.
struct NoticeHost final : HouseHost {
    // Texts are appended and never removed, so a notice that arrives during an earlier wait still
    // counts when told() is asked later.
    std::vector<std::string> notices;
    std::optional<double> clock_days() const override { return std::nullopt; }
    std::optional<double> sun_height(const glm::dvec3&) const override { return std::nullopt; }
    void notify(std::string_view text) override { notices.emplace_back(text); }
    int held_item() const override { return -1; }
    void consume(int) override {}
    void chest_changed(PlacedProp&) override {}
    bool talking() const override { return false; }
    double voice_level() const override { return 0.0; }
    bool touch_device() const override { return false; }
    void prewarm_sounds() override {}
    void play(HouseSound, int, const glm::dvec3&, double, double, double) override {}
    void purr(const void*, bool, const glm::dvec3&) override {}
    // The whole text must match, punctuation included.
    bool told(const std::string& t) const { return std::find(notices.begin(), notices.end(), t) != notices.end(); }
};

// The chunk covers columns 62 * 16 = 992 to 1007 on both axes. The chests at (996, 996) and (1004,
// 996) and the standing cell (1000, 1000) all lie in it, so block data for this one key is enough.
// Cells moved out of that range would need more keys in give_data.
const ChunkKey KEY{Geom::FACE_PX, 62, 62};
const BlockCell HOUSE1{KEY.face, 62 * 16 + 4, 62 * 16 + 4, 62};
const BlockCell HOUSE2{KEY.face, 62 * 16 + 12, 62 * 16 + 4, 62};
const BlockCell STAND{KEY.face, 62 * 16 + 8, 62 * 16 + 8, 62};
constexpr int64_t CID1 = 3000001, CID2 = 3000002, CAT = 4;

// The scene owns everything here: its tree holds the Net and its world's HousesPart holds the
// host. The raw pointers only observe them and must not be used once the scene is gone.
struct Client {
    std::unique_ptr<WorldScene> scene;
    Net* net = nullptr;
    NoticeHost* host = nullptr;
    World* world() const { return scene->world; }
    HouseLife& life() const { return *world()->part<HousesPart>()->house_life(); }

    // An account file meant for this client must already be in dir, because the Net gets that
    // folder as its user_dir.
    explicit Client(const fs::path& dir) {
        Net::Config config;
        config.user_dir = dir;
        fs::create_directories(dir);
        auto owned = std::make_unique<Net>(config);
        net = owned.get();
        WorldPartsSetup parts;
        parts.net = net;
        scene = std::make_unique<WorldScene>(
            [this](World& w) {
                w.render_distance = 1;
                auto h = std::make_unique<NoticeHost>();
                // The raw pointer is taken before the move, which leaves h empty.
                host = h.get();
                w.part<HousesPart>()->host = std::move(h);
            },
            parts);
        scene->tree.root()->add_child(std::move(owned));
        world()->load_planet(PlanetTable::profile_of(0));
        give_data(*world(), {KEY});
        // The planet's centre is the origin, so the normalized floor point is the local up and the
        // body sits 0.9 m above the floor.
        scene->body->pos = house_grid::floor_point(STAND) + glm::normalize(house_grid::floor_point(STAND)) * 0.9;
    }
    // Reports the body's fixed place to the server, which judges requests by where it has the
    // sender. Nothing else in this rig sends a hero's movement, so frames_until repeats the call.
    void stand() {
        const glm::dvec3 at = scene->body->pos;
        net->send(engine::NetTransport::SERVER_ID, "push",
                  {NetValue(glm::vec3(at)), NetValue(glm::vec3(0, 0, -1)), NetValue(glm::vec3(glm::normalize(at))),
                   NetValue(0), NetValue(0), NetValue(0)});
    }
};

// Steps all the given clients on this thread until done() holds or the time runs out. The limit is
// wall time, since the server runs in its own process, while a scene advances 1/60 s a round
// however long the round took. A timeout is not reported, so callers check the condition again
// afterwards. If done() holds at once, no frame is run.
void frames_until(const std::vector<Client*>& clients, const std::function<bool()>& done, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    auto last_push = Clock::now();
    while (!done() && Clock::now() < end) {
        for (Client* c : clients) c->scene->tree.frame(1.0 / 60.0);
        if (Clock::now() - last_push > std::chrono::milliseconds(500)) {
            last_push = Clock::now();
            for (Client* c : clients) c->stand();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

Json chest_row(const BlockCell& c) {
    const glm::dvec3 p = house_grid::floor_point(c);
    // The cross product with the Y axis gives a tangent to the ground. It would be zero, and
    // normalizing it meaningless, for a cell exactly on that axis.
    const glm::dvec3 up = glm::normalize(p), east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    return Json::array({ItemIds::CHEST, p.x, p.y, p.z, east.x, east.y, east.z, up.x, up.y, up.z, 0.0, 0.0, 0.0, -1, 0, 0,
                        0, -1, 0, 0, 0, 0});
}

// Loading takes a position from three numbers; a shorter array would read back as the origin.
Json vec(const glm::dvec3& v) { return Json::array({v.x, v.y, v.z}); }

}  // namespace

TEST(HousesEnet, the_server_drives_the_cat_tells_both_and_keeps_it_all_across_a_restart) {
    TestDir dir;
    const fs::path file = dir.path / "server" / "server_world.json";
    {
        ServerWorld seed;
        // The same key goes into the server's accounts and into the first client's folder, so that
        // client joins as acc, the account named as the cat's owner below. The second client has
        // no such file and stays a stranger to the cat.
        const std::string key = AccountKeys::new_key();
        const int64_t acc = seed.accounts.add("Аня", key);
        fs::create_directories(dir.path / "a");
        std::ofstream(dir.path / "a" / Net::ACCOUNT_FILE) << Json{{"account", acc}, {"key", key}}.dump();
        // The clock starts at 10 + 0.2 = 10.2 game days, which house 1's next theft time of 10.211
        // is measured from.
        seed.time = 0.2;
        seed.day = 10;
        seed.props[0][CID1] = chest_row(HOUSE1);
        seed.props[0][CID2] = chest_row(HOUSE2);
        // Apples are the chest's only goods, so the text of the theft notice is known in advance.
        seed.bio[0][CID1] = {{ItemIds::APPLE, 3}};
        // Face, column i, column j, layer and side; a row with fewer numbers is dropped on
        // loading.
        const Json row = Json::array({HOUSE1.face, HOUSE1.i, HOUSE1.j + 1, HOUSE1.y, 2});
        // House 1: its next theft about 15 s of play after the start.
        const Json h1 = {{"p", vec(house_grid::floor_point(HOUSE1))}, {"found", 9.0}, {"start", 10.0},
                         {"next", 10.2 + 0.011}, {"burrows", {row}}, {"stash", Json::object()}, {"mice", 3},
                         {"cleared", -1.0}, {"cat_since", -1.0}, {"regrow", -1.0}, {"cands", {row}}};
        // House 2: its mice all caught, so a guarding cat clears it at once.
        const Json h2 = {{"p", vec(house_grid::floor_point(HOUSE2))}, {"found", 9.0}, {"start", 10.0},
                         {"next", 1000.0}, {"burrows", {row}}, {"stash", {{"145", 2}}}, {"mice", 0},
                         {"cleared", -1.0}, {"cat_since", -1.0}, {"regrow", -1.0}, {"cands", {row}}};
        // The cat starts with no house, so the later change to CID2 can come only from the request
        // made in the test.
        const glm::dvec3 cat_at = house_grid::floor_point(STAND);
        const Json cat = {{"p", vec(cat_at)}, {"f", vec({0, 0, -1})}, {"st", 0}, {"coat", 1}, {"tamed", true},
                          {"acc", acc}, {"nick", "Аня"}, {"house", 0}, {"home", vec(cat_at)},
                          {"rest", vec({0, 0, 0})}, {"town", false}};
        // Planet, chest and cat ids are object keys and therefore text. next_cat stays one above
        // CAT, so a new cat cannot take its id.
        seed.house_net = Json{{"houses", {{"0", {{std::to_string(CID1), h1}, {std::to_string(CID2), h2}}}}},
                              {"cats", {{"0", {{std::to_string(CAT), cat}}}}},
                              {"next_cat", 5}};
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(WorldFile::save(file, seed));
    }
    ServerProcess server;
    ASSERT_TRUE(start_server(server, dir.path / "server")) << server.log();
    Client a(dir.path / "a"), b(dir.path / "b");
    const std::vector<Client*> both{&a, &b};
    ASSERT_TRUE(a.net->join("127.0.0.1", server.port, "Аня"));
    ASSERT_TRUE(b.net->join("127.0.0.1", server.port, "Боря"));
    frames_until(both, [&] { return a.net->peers.size() == 1 && b.net->peers.size() == 1; }, 10.0);
    ASSERT_EQ(a.net->peers.size(), 1u);
    a.scene->follow();
    b.scene->follow();

    // One driver: Аня owns the cat and drives it; Боря sees a puppet.
    frames_until(both, [&] {
        // The cat may be missing, or still a puppet, until the server's messages arrive, so the
        // wait covers both clients' final view.
        HouseCat* mine = a.life().cat_node();
        return mine && !mine->puppet && b.life().nearest_cat(b.scene->body->pos);
    }, 10.0);
    ASSERT_NE(a.life().cat_node(), nullptr);
    EXPECT_FALSE(a.life().cat_node()->puppet);
    HouseCat* puppet = b.life().nearest_cat(b.scene->body->pos);
    ASSERT_NE(puppet, nullptr);
    EXPECT_TRUE(puppet->puppet);
    EXPECT_EQ(b.life().cat_node(), nullptr) << "not Боря's cat";

    // Аня's cat takes house 2 as its own; the clear reaches both.
    const std::string cleared = "Кот переловил всех мышей! Всё, что они утащили, вернулось в сундук";
    // Sent by the owner's client, as the server refuses to rehome a cat for anyone else.
    a.net->rpc().call(engine::NetTransport::SERVER_ID, HouseNet::PATH, "ask_cat_home",
                      {NetValue(0), NetValue(CAT), NetValue(CID2), NetValue(glm::vec3(house_grid::floor_point(HOUSE2))),
                       NetValue(glm::vec3(0.0f))});
    frames_until(both, [&] { return a.host->told(cleared) && b.host->told(cleared); }, 10.0);
    EXPECT_TRUE(a.host->told(cleared));
    EXPECT_TRUE(b.host->told(cleared));

    // The theft from house 1 reaches both.
    const std::string theft = "Мыши утащили из сундука: Яблоко!";
    // The limit leaves room beyond the 15 s or so until the theft, part of which the waits above
    // have already used.
    frames_until(both, [&] { return a.host->told(theft) && b.host->told(theft); }, 40.0);
    EXPECT_TRUE(a.host->told(theft));
    EXPECT_TRUE(b.host->told(theft));

    // Autosave, kill, start again: the houses and the cat come back, asleep
    // with no driver.
    auto saved = [&] {
        ServerWorld w;
        // A file that cannot be loaded at this moment counts as not saved yet, and the next round
        // tries again.
        if (WorldFile::read(file, w) != WorldFile::Read::Loaded) return false;
        HouseNet n;
        n.load_data(w.house_net);
        // A non-empty stash and the cat's new house prove the save is later than both events; an
        // earlier autosave has the ids but fails here. The counts come first because operator[]
        // would insert a missing entry.
        return n.houses[0].count(CID1) && !n.houses[0][CID1].stash.empty() && n.cats[0].count(CAT) &&
               n.cats[0][CAT].house == CID2;
    };
    frames_until(both, saved, 75.0);
    ASSERT_TRUE(saved());
    // Without an orderly stop there is no final save, so what comes back is what the autosave
    // wrote.
    server.kill_hard();
    ServerProcess again;
    ASSERT_TRUE(start_server(again, dir.path / "server")) << again.log();
    ServerWorld back;
    ASSERT_EQ(WorldFile::read(file, back), WorldFile::Read::Loaded);
    HouseNet n;
    // Loading itself puts the cat to sleep and leaves it without a driver, whatever it was doing
    // when saved.
    n.load_data(back.house_net);
    ASSERT_EQ(n.cats[0].count(CAT), 1u);
    EXPECT_TRUE(n.cats[0][CAT].tamed);
    EXPECT_EQ(n.cats[0][CAT].st, HouseNet::ST_SLEEP);
    EXPECT_EQ(n.cats[0][CAT].driver, 0);
    EXPECT_EQ(n.houses[0].count(CID2), 1u);
    // A negative start marks a house without mice; it was seeded as 10.0.
    EXPECT_LT(n.houses[0][CID2].start, 0.0) << "house 2 stays cleared";
    // A new client on the restarted server greets and is shown the cat.
    Client c(dir.path / "c");
    ASSERT_TRUE(c.net->join("127.0.0.1", again.port, "Вика"));
    // Only the new client is stepped from here on, as the other two were joined to the killed
    // server.
    frames_until({&c}, [&] { return c.net->account != 0; }, 10.0);
    c.scene->follow();
    frames_until({&c}, [&] { return c.life().nearest_cat(c.scene->body->pos) != nullptr; }, 10.0);
    ASSERT_NE(c.life().nearest_cat(c.scene->body->pos), nullptr);
}
