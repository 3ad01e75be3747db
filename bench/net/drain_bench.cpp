// The server's receive drain under a flood of empty datagrams: 50,000 a
// second at the server's port while ten players each send a reliable packet
// every frame and the server polls at 60 frames a second. Goal: no player
// lost and every packet delivered, with the drain's share of the frame shown.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/net/enet_transport.h"

namespace {

using engine::EnetTransport;
using engine::NetTransport;
using engine::TransportEvent;
using Clock = std::chrono::steady_clock;

constexpr int PLAYERS = 10;
constexpr int FLOOD_PER_SECOND = 50000;

// Empty datagrams at a steady rate from a thread of its own.
class EmptyFlood {
public:
    explicit EmptyFlood(int port) {
        _fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        _to.sin_family = AF_INET;
        _to.sin_port = htons(uint16_t(port));
        _to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Started last, because run() reads _fd and _to from its first pass.
        _thread = std::thread([this] { run(); });
    }
    ~EmptyFlood() {
        // The order matters: the flag ends the loop, the join waits out a send in progress, and
        // only then may the socket close.
        _stop = true;
        _thread.join();
        ::close(_fd);
    }
    long sent() const { return _sent; }

private:
    void run() {
        const auto start = Clock::now();
        while (!_stop) {
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            // The target comes from total elapsed time, so a late wake-up is made good: 200 µs
            // after the start 10 datagrams are due, and after a 1 ms oversleep 50 go out in one
            // burst.
            const long due = long(seconds * FLOOD_PER_SECOND);
            for (; _sent < due; ++_sent) ::sendto(_fd, "", 0, 0, reinterpret_cast<const sockaddr*>(&_to), sizeof _to);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    int _fd = -1;
    sockaddr_in _to{};
    std::atomic<bool> _stop{false};
    // Written by the flood thread and read by the benchmark thread through sent(), hence atomic.
    // It counts send attempts, since the result of sendto is ignored.
    std::atomic<long> _sent{0};
    std::thread _thread;
};

void BM_DrainEmptyFlood(benchmark::State& state) {
    // Port 0 lets the system pick a free port; the players and the flood then ask bound_port() for
    // it.
    auto server = EnetTransport::listen_on("127.0.0.1", 0, PLAYERS);
    std::vector<std::unique_ptr<EnetTransport>> players;
    for (int k = 0; k < PLAYERS; ++k) players.push_back(EnetTransport::connect("127.0.0.1", server->bound_port()));
    std::vector<TransportEvent> events;
    // Shares the events buffer with the server's polls and leaves the last player's events in it,
    // so it must be cleared again before the server's events are counted.
    auto service_players = [&] {
        for (auto& p : players) {
            events.clear();
            p->poll(events);
            p->flush();
        }
    };
    const auto join_end = Clock::now() + std::chrono::seconds(5);
    auto all_in = [&] {
        for (auto& p : players)
            if (!p->is_connected()) return false;
        return true;
    };
    // Server and players run on this one thread, so both ends are polled in turn until the
    // connections stand or five seconds pass.
    while (!all_in() && Clock::now() < join_end) {
        events.clear();
        server->poll(events);
        server->flush();
        service_players();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!all_in()) {
        state.SkipWithError("players did not join");
        return;
    }
    // Starts only once all players are in, so joining is not measured under load. It keeps sending
    // until the function returns, the final drain included.
    EmptyFlood flood(server->bound_port());
    const uint8_t move[32] = {};
    long sent = 0, delivered = 0, frames = 0;
    double drain_seconds = 0.0;
    const auto frame = std::chrono::microseconds(1000000 / 60);
    for (auto _ : state) {
        // One second of frames.
        auto next = Clock::now();
        for (int f = 0; f < 60; ++f) {
            next += frame;
            for (auto& p : players)
                if (p->is_connected()) sent += p->send(NetTransport::SERVER_ID, 0, engine::TransferMode::Reliable, move);
            service_players();
            events.clear();
            // Only the server's poll and flush are timed; the players' sends and polls stay
            // outside.
            const auto t0 = Clock::now();
            server->poll(events);
            server->flush();
            drain_seconds += std::chrono::duration<double>(Clock::now() - t0).count();
            ++frames;
            for (const TransportEvent& e : events) delivered += e.kind == TransportEvent::Kind::Packet;
            // Sleeps to an absolute deadline, so time spent working is not added to the frame: 60
            // frames of 16,666 µs take about one second.
            std::this_thread::sleep_until(next);
        }
    }
    // What is still on its way is let in before counting.
    for (int f = 0; f < 30; ++f) {
        service_players();
        events.clear();
        server->poll(events);
        server->flush();
        for (const TransportEvent& e : events) delivered += e.kind == TransportEvent::Kind::Packet;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    int lost = 0;
    for (auto& p : players) lost += !p->is_connected();
    state.counters["players_lost"] = lost;
    state.counters["packets_undelivered"] = double(sent - delivered);
    state.counters["flood_per_s"] = benchmark::Counter(double(flood.sent()), benchmark::Counter::kIsRate);
    // Mean drain time of one frame: 0.3 s over 300 frames gives 1 ms.
    state.counters["poll_ms"] = frames ? 1000.0 * drain_seconds / double(frames) : 0.0;
    if (lost > 0) state.SkipWithError("a player was lost under the flood");
}
// The thread mostly sleeps, so its CPU time would be far shorter than the run; real time is also
// what the flood_per_s rate is divided by.
BENCHMARK(BM_DrainEmptyFlood)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
