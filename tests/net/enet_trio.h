#pragma once
// A real dedicated server and two clients over ENet on the loopback (the
// server on a port the system picks, so parallel tests never collide), and
// a client's state push as the game sends it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/net/enet_transport.h"
#include "net_rig.h"

struct EnetTrio {
    TestDir dir;
    int port = 0;
    NetPeer s, ca, cb;
    Net* server = nullptr;
    Net* na = nullptr;
    Net* nb = nullptr;

    Net::Config config(const std::string& who, std::vector<std::string> args) {
        Net::Config c;
        c.args = std::move(args);
        c.listen = [this](int) -> std::unique_ptr<engine::NetTransport> {
            auto t = engine::EnetTransport::listen_on("127.0.0.1", 0, Net::MAX_PLAYERS);
            if (t) port = t->bound_port();
            return t;
        };
        c.user_dir = dir.path / who;
        std::filesystem::create_directories(c.user_dir);
        c.make_blocks = &JournalBlockView::make;
        c.rig_placement = true;
        return c;
    }
    // The server and both clients' nodes; false when the server found no port.
    bool start() {
        server = static_cast<Net*>(s.tree.root()->add_child(
            std::make_unique<Net>(config("server", {"--server", "--world=" + (dir.path / "w.json").string()}))));
        if (port <= 0) return false;
        na = static_cast<Net*>(ca.tree.root()->add_child(std::make_unique<Net>(config("a", {}))));
        nb = static_cast<Net*>(cb.tree.root()->add_child(std::make_unique<Net>(config("b", {}))));
        return true;
    }
    // Both clients ask to join as "Аня" and "Боря".
    bool join() { return na->join("127.0.0.1", port, "Аня") && nb->join("127.0.0.1", port, "Боря"); }
};

inline void push_at(Net& n, const glm::dvec3& p) {
    n.send(engine::NetTransport::SERVER_ID, "push",
           {engine::NetValue(glm::vec3(p)), engine::NetValue(glm::vec3(0, 0, -1)),
            engine::NetValue(glm::vec3(p / glm::length(p))), engine::NetValue(0), engine::NetValue(0),
            engine::NetValue(0)});
}
