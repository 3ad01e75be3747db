// The dedicated server's transport and tick as it runs for real (a forked
// run_server on 127.0.0.1) against traffic meant to stall it: players editing
// while a flood of empty datagrams arrives, and the rate its tick keeps.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <glm/geometric.hpp>

#include "hostile_rig.h"
#include "net/net_catalog.h"
#include "net_rig.h"
#include "planet/geom.h"
#include "planet/vox.h"
#include "server_process.h"
#include "stepped_wall_clock.h"

using engine::NetArgs;
using engine::NetValue;
using Clock = std::chrono::steady_clock;

namespace {

// The server as its operator starts it, its world file in `dir`.
std::vector<std::string> server_args(const std::filesystem::path& dir) {
    return {"--server", "--world=" + (dir / "w.json").string()};
}

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Zero-length UDP datagrams to 127.0.0.1:port from a thread of its own, at
// a steady rate, for at most `seconds` and never more than rate * seconds.
class EmptyDatagrams {
public:
    EmptyDatagrams(int port, int per_second, double seconds) {
        _fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(uint16_t(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int most = int(per_second * seconds);
        _thread = std::thread([this, to, per_second, most] {
            const auto gap = std::chrono::nanoseconds(1000000000 / per_second);
            auto next = Clock::now();
            for (int k = 0; k < most && !_stop; ++k) {
                if (::sendto(_fd, "", 0, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) ++_sent;
                next += gap;
                std::this_thread::sleep_until(next);
            }
        });
    }
    ~EmptyDatagrams() {
        _stop = true;
        if (_thread.joinable()) _thread.join();
        if (_fd >= 0) ::close(_fd);
    }
    int sent() const { return _sent; }

private:
    int _fd = -1;
    std::atomic<bool> _stop{false};
    std::atomic<int> _sent{0};
    std::thread _thread;
};

// Players standing outside the landing guard, a few metres apart, each
// digging the ground at its feet and timing the server's answer to each dig.
class DiggingCrew {
public:
    explicit DiggingCrew(HostileRig& rig) : _rig(rig) {}

    bool assemble(int players) {
        std::vector<glm::dvec3> spots;
        for (int k = 0; k < players; ++k) {
            HostilePeer* p = _rig.join("digger" + std::to_string(k), "Копатель" + std::to_string(k));
            if (!p) return false;
            _peers.push_back(p);
            spots.push_back(landing_ground(62.0, 6.0 * k - 3.0 * (players - 1)));
        }
        _rig.walk(_peers, spots);
        _pending.resize(_peers.size());
        for (size_t k = 0; k < _peers.size(); ++k) {
            _peers[k]->net->rpc().set_handler(NetCatalog::NET, "put_block", [this, k](const NetArgs& a) { heard(k, a); });
            _peers[k]->net->rpc().set_handler(NetCatalog::NET, "claim_denied", [this](const NetArgs&) { ++denied; });
        }
        return true;
    }

    // Every player digs once; an answer still missing from the round before
    // stays missing.
    void dig_round() {
        ++_round;
        for (size_t k = 0; k < _peers.size(); ++k) {
            HostilePeer& p = *_peers[k];
            const int cell = int(_round % 9);
            const glm::dvec3 at = p.at + landing_east() * double(cell % 3 - 1) + landing_north() * double(cell / 3 - 1);
            const BlockCell c = Geom::block_at(at - glm::normalize(at) * 1.5);
            if (_pending[k].waiting) ++lost;
            _pending[k] = {true, c, Clock::now()};
            _rig.send(p, "ask_block",
                      {NetValue(int64_t(0)), NetValue(int64_t(c.face)), NetValue(int64_t(c.i)), NetValue(int64_t(c.j)),
                       NetValue(int64_t(c.y)), NetValue(int64_t(Vox::AIR))});
            // Out now, so the time counts from the request leaving.
            p.net->rpc().flush();
        }
    }

    int still_waiting() const {
        return int(std::count_if(_pending.begin(), _pending.end(), [](const Pending& p) { return p.waiting; }));
    }

    std::vector<double> delays_ms;
    int denied = 0;
    int lost = 0;

private:
    struct Pending {
        bool waiting = false;
        BlockCell cell;
        Clock::time_point sent;
    };

    void heard(size_t k, const NetArgs& a) {
        Pending& p = _pending[k];
        if (!p.waiting || a.size() < 5 || a[1].as_int() != p.cell.face || a[2].as_int() != p.cell.i ||
            a[3].as_int() != p.cell.j || a[4].as_int() != p.cell.y)
            return;
        delays_ms.push_back(ms_since(p.sent));
        p.waiting = false;
    }

    HostileRig& _rig;
    std::vector<HostilePeer*> _peers;
    std::vector<Pending> _pending;
    int64_t _round = 0;
};

}  // namespace

// Each empty datagram used to end the server's reading for the frame, so at
// a thousand a second the players' packets waited behind them for seconds.
// Ten players dig four times a second each for ten seconds through such a
// flood: every dig is answered within 100 ms, 99 in 100 within 50 ms.
TEST(ServerTransport, a_flood_of_empty_datagrams_does_not_hold_up_the_answers_to_edits) {
    TestDir dir;
    ServerProcess server;
    ASSERT_TRUE(server.start(dir.path, server_args(dir.path))) << server.log();
    HostileRig rig("127.0.0.1", server.port, dir.path / "clients");
    DiggingCrew crew(rig);
    ASSERT_TRUE(crew.assemble(10)) << server.log();

    EmptyDatagrams flood(server.port, 1000, 11.0);
    rig.run(0.5);
    for (int round = 0; round < 40; ++round) {
        crew.dig_round();
        rig.run(0.25);
    }
    for (int k = 0; k < 50 && crew.still_waiting() > 0; ++k) rig.run(0.02);
    EXPECT_GE(flood.sent(), 9000);

    EXPECT_EQ(crew.denied, 0) << server.log();
    EXPECT_EQ(crew.lost + crew.still_waiting(), 0) << "digs never answered";
    std::vector<double> d = crew.delays_ms;
    ASSERT_FALSE(d.empty());
    std::sort(d.begin(), d.end());
    const double p99 = d[std::min(d.size() - 1, d.size() * 99 / 100)];
    std::printf("answers: %zu, median %.1f ms, 99th percentile %.1f ms, slowest %.1f ms; empty datagrams %d\n",
                d.size(), d[d.size() / 2], p99, d.back(), flood.sent());
    EXPECT_LT(d.back(), 100.0) << "slowest answer";
    EXPECT_LT(p99, 50.0) << "99th percentile of " << d.size() << " answers";
    EXPECT_EQ(server.stop(), 0) << server.log();
}

// The server's tick runs at 15 a second by the wall clock, not a little
// slower for every frame that sleeps past its 1/60 s: the clock broadcast,
// due every 30 ticks, arrives every two seconds.
TEST(ServerTransport, the_tick_keeps_fifteen_a_second_by_the_wall_clock) {
    TestDir dir;
    ServerProcess server;
    ASSERT_TRUE(server.start(dir.path, server_args(dir.path))) << server.log();
    HostileRig rig("127.0.0.1", server.port, dir.path / "clients");
    HostilePeer* p = rig.join("watcher", "Часовщик");
    ASSERT_NE(p, nullptr) << server.log();
    std::vector<Clock::time_point> heard;
    p->net->rpc().set_handler(NetCatalog::NET, "world_clock", [&heard](const NetArgs&) { heard.push_back(Clock::now()); });
    for (int k = 0; k < 1400 && heard.size() < 7; ++k) rig.run(0.01);
    ASSERT_EQ(heard.size(), 7u) << server.log();
    const double seconds = std::chrono::duration<double>(heard.back() - heard.front()).count();
    const double rate = 6 * 30 / seconds;
    EXPECT_NEAR(rate, 15.0, 0.08) << "ticks a second over " << seconds << " s";
    EXPECT_EQ(server.stop(), 0) << server.log();
}

// ENet times its peers by the wall clock unless told otherwise; a step of
// an hour forward or back used to make every request still unanswered look
// an hour old, or an hour from now, and drop its player. Four players keep
// asking ten times a second (a dig on the landing point, refused, so every
// ask has an answer) through steps of +1 h, -2 h and +1 h of the machine's
// clock, the server's and their own, each while their asks are on the way:
// none is dropped, every ask is answered.
TEST(ServerTransport, steps_of_the_wall_clock_drop_no_player) {
    stepped_wall_clock::prepare();
    TestDir dir;
    ServerProcess server;
    ASSERT_TRUE(server.start(dir.path, server_args(dir.path))) << server.log();
    HostileRig rig("127.0.0.1", server.port, dir.path / "clients");
    std::vector<HostilePeer*> players;
    for (int k = 0; k < 4; ++k) {
        HostilePeer* p = rig.join("player" + std::to_string(k), "Игрок" + std::to_string(k));
        ASSERT_NE(p, nullptr) << server.log();
        rig.push(*p, landing_ground());
        players.push_back(p);
    }
    rig.run(0.5);
    const BlockCell c = Geom::block_at(landing_ground() - SpawnGuard::dir() * 1.5);
    int asks = 0;
    // Each step comes while every player's last ask is on its way.
    auto keep_asking = [&](double seconds, int64_t step_ms) {
        for (int k = 0; k < int(seconds * 10.0); ++k, ++asks) {
            for (HostilePeer* p : players) {
                rig.send(*p, "ask_block",
                         {NetValue(int64_t(0)), NetValue(int64_t(c.face)), NetValue(int64_t(c.i)),
                          NetValue(int64_t(c.j)), NetValue(int64_t(c.y)), NetValue(int64_t(Vox::AIR))});
                p->net->rpc().flush();
            }
            if (k == 0) stepped_wall_clock::step(step_ms);
            rig.run(0.1);
        }
    };
    constexpr int64_t HOUR_MS = 3600 * 1000;
    for (const int64_t step : {int64_t(0), HOUR_MS, -2 * HOUR_MS, HOUR_MS}) keep_asking(2.0, step);
    rig.run(0.5);
    for (HostilePeer* p : players) {
        EXPECT_FALSE(p->gone) << p->nick << "\n" << server.log();
        EXPECT_EQ(p->count("claim_denied"), asks) << p->nick;
    }
    EXPECT_EQ(server.stop(), 0) << server.log();
}
