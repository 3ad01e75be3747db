#pragma once
// A dedicated server and its clients in one process: every peer has a scene
// tree of its own with Net under the root, all joined by the loopback
// transport and driven by one fake clock.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/net/loopback_transport.h"
#include "engine/scene/scene_tree.h"
#include "journal_block_view.h"
#include "net/net.h"
#include "net_test_seam.h"

struct TestDir {
    std::filesystem::path path;
    TestDir() {
        char tmpl[] = "/tmp/lv_net_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TestDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct NetPeer {
    engine::SceneTree tree;
    Net* net = nullptr;
    std::vector<std::string> seen;  // signals in order
    bool frozen = false;            // a stalled program: no frames at all
};

struct NetRig {
    TestDir dir;
    engine::LoopbackHub hub;
    double t = 0.0;
    std::unique_ptr<NetPeer> server;
    std::vector<std::unique_ptr<NetPeer>> clients;
    // The admin page's port on 127.0.0.1 when a server is given a password.
    int admin_port = Net::ADMIN_PORT;
    // The server's blocks: the rig's scenes stand on made-up ground, not the
    // seed's; a test of the judges gives ground of its own.
    std::function<std::unique_ptr<BlockView>(const std::map<int, PlanetEdits>&)> make_blocks = &JournalBlockView::make;
    // The scenes put players where they stand by their first push and move
    // them between planets by asking; a test of those judges turns it off.
    bool rig_placement = true;

    std::filesystem::path world_path() const { return dir.path / "server" / "server_world.json"; }

    Net::Config config(const std::string& who, std::vector<std::string> args = {}) {
        Net::Config c;
        c.args = std::move(args);
        c.clock = [this] { return t; };
        c.unix_clock = [this] { return 1.7e9 + t; };
        c.listen = [this](int) -> std::unique_ptr<engine::NetTransport> { return hub.listen(); };
        c.connect = [this](const std::string& host, int) -> std::unique_ptr<engine::NetTransport> {
            if (host == "bad address") return nullptr;
            return hub.connect();
        };
        c.user_dir = dir.path / who;
        c.admin_port = admin_port;
        c.make_blocks = make_blocks;
        c.rig_placement = rig_placement;
        std::filesystem::create_directories(c.user_dir);
        return c;
    }

    static void watch(NetPeer& p) {
        Net& n = *p.net;
        n.connected.connect([&p] { p.seen.push_back("connected"); });
        n.connect_failed.connect([&p](std::string why) { p.seen.push_back("failed: " + why); });
        n.disconnected.connect([&p] { p.seen.push_back("disconnected"); });
    }

    NetPeer& start_server(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--server", "--world=" + world_path().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        server = std::make_unique<NetPeer>();
        server->net = static_cast<Net*>(server->tree.root()->add_child(std::make_unique<Net>(config("server", args))));
        watch(*server);
        return *server;
    }

    NetPeer& add_client(const std::string& home) {
        clients.push_back(std::make_unique<NetPeer>());
        NetPeer& p = *clients.back();
        p.net = static_cast<Net*>(p.tree.root()->add_child(std::make_unique<Net>(config(home))));
        watch(p);
        return p;
    }

    NetPeer& join(const std::string& home, const std::string& nick) {
        NetPeer& p = add_client(home);
        p.net->join("127.0.0.1", Net::PORT, nick);
        run(0.3);
        return p;
    }

    void frame(double dt = 1.0 / 60.0) {
        t += dt;
        if (server && !server->frozen) server->tree.frame(dt);
        for (auto& c : clients)
            if (!c->frozen) c->tree.frame(dt);
    }

    void run(double seconds, double dt = 1.0 / 60.0) {
        const int frames = int(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) frame(dt);
    }
};

// Collects every log line while alive.
struct LogLines {
    std::vector<std::string> lines;
    engine::ScopedLogCapture cap{[this](engine::LogLevel, std::string_view t) { lines.emplace_back(t); }};
    int count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
};

// Takes a client's player to `at` on `planet`: the server has it there at
// once (the rig's scenes stand on made-up ground the seed's terrain does not
// share), and its state row follows as it would from a stock client.
inline void go_to(NetRig& rig, NetPeer& p, const glm::dvec3& at, int planet = 0) {
    Net& srv = *rig.server->net;
    const int id = p.net->local_id();
    NetTestSeam::place_peer(srv, id, planet, at);
    const glm::dvec3 up = glm::length(at) > 1.0 ? at / glm::length(at) : glm::dvec3(0.0, 1.0, 0.0);
    p.net->send(engine::NetTransport::SERVER_ID, "push",
                {engine::NetValue(glm::vec3(at)), engine::NetValue(glm::vec3(0, 0, -1)), engine::NetValue(glm::vec3(up)),
                 engine::NetValue(0), engine::NetValue(0), engine::NetValue(planet)});
    rig.run(0.05);
}

// A fresh login's first push in a rig scene stands where the test puts it:
// the server has the peer there first (a stock client's login placement is
// the landing point, a bed or a ship), once a planet.
inline void arrive(Net& server, const Net& client, const glm::dvec3& at, int planet = 0) {
    const PushJudge::Place* p = server.peer_place(client.local_id());
    if (p && (!p->placed || p->planet != planet)) NetTestSeam::place_peer(server, client.local_id(), planet, at);
}
