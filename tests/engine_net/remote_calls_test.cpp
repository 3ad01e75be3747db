/*
 * Runs RemoteCalls ends against each other over an in-memory LoopbackHub, so a test decides when
 * packets move and what they contain. A call made on one end waits in the hub until the receiving
 * end is polled, which checks it against its declaration and then runs the handler or counts a
 * drop. Tests can also reach into the hub to reorder waiting packets or inject forged ones that no
 * sender would encode. Most tests share the Rig, whose handlers write what ran into one list.
 */
#include "engine/net/remote_calls.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/net/loopback_transport.h"
#include "engine/net/net_codec.h"

using namespace engine;

namespace {

// One server and two clients over the loopback hub, each with the same
// declarations, and a log of which end ran which call from whom.
struct Rig {
    // Declared before the three ends, so it is destroyed after them; they hold transports that
    // came from it.
    LoopbackHub hub;
    // The clock of all three ends. It stands still until a test moves it, which makes time limits
    // exact.
    double now = 0.0;
    RemoteCalls server{[this] { return now; }};
    RemoteCalls a{[this] { return now; }};
    RemoteCalls b{[this] { return now; }};
    std::vector<std::string> ran;

    Rig() {
        for (auto* rc : {&server, &a, &b}) {
            declare_all(*rc);
            const std::string who = rc == &server ? "S" : rc == &a ? "A" : "B";
            for (const char* name : {"ask_block", "put_block", "push", "sync", "voice_up", "hello"}) {
                // The end, its letter and the method name are captured by value because the loop
                // variables are gone when a call arrives. The captured pointers lead into this
                // Rig, so it must stay where it was built.
                rc->set_handler("Net", name, [this, rc, who, name](const NetArgs& args) {
                    // The sender is asked for while the handler runs, from the end that received
                    // the call. A line reads like "A:put_block from 1 9": end, method, sender id,
                    // arguments.
                    std::string line = who + ":" + name + " from " + std::to_string(rc->sender_id());
                    for (const NetValue& v : args) {
                        line += ' ';
                        if (v.is(NetKind::Int)) line += std::to_string(v.as_int());
                        if (v.is(NetKind::Text)) line += *v.text();
                        // The r marks a real, so a test can see that an integer arrived converted.
                        // Bytes add nothing but the space.
                        if (v.is(NetKind::Real)) line += 'r' + std::to_string(v.as_real());
                    }
                    ran.push_back(line);
                });
            }
        }
        // The server has to listen before the clients connect, since connecting to a hub without a
        // listener fails. The pump afterwards completes the connections, so the ids are known when
        // a test starts.
        server.set_transport(hub.listen());
        a.set_transport(hub.connect());
        b.set_transport(hub.connect());
        pump();
    }
    // Each end gets the same declarations, as sender and receiver both check calls against their
    // own. The second field of an RpcArg is its default; where it is empty the caller must pass
    // the argument. The number before the argument list is the channel, 2 for voice_up and 0 for
    // the rest.
    static void declare_all(RemoteCalls& rc) {
        const RpcArg i{NetKind::Int, {}};
        rc.declare({"Net", "ask_block", RpcAuthority::AnyPeer, TransferMode::Reliable, 0, {i, i}});
        rc.declare({"Net", "put_block", RpcAuthority::ServerOnly, TransferMode::Reliable, 0, {i}});
        rc.declare({"Net", "push", RpcAuthority::AnyPeer, TransferMode::UnreliableOrdered, 0,
                    {i, RpcArg{NetKind::Int, NetValue(int64_t(0))}}});
        rc.declare({"Net", "sync", RpcAuthority::ServerOnly, TransferMode::UnreliableOrdered, 0, {i}});
        rc.declare({"Net", "voice_up", RpcAuthority::AnyPeer, TransferMode::UnreliableOrdered, 2,
                    {RpcArg{NetKind::Bytes, {}}}});
        rc.declare({"Net", "hello", RpcAuthority::AnyPeer, TransferMode::Reliable, 0,
                    {RpcArg{NetKind::Text, {}}, RpcArg{NetKind::Real, NetValue(1.5)}}});
    }
    void pump() {
        // Several rounds, because an end polled early in a round may be sent something by an end
        // polled later in it.
        for (int i = 0; i < 3; ++i)
            for (auto* rc : {&server, &a, &b}) rc->poll();
    }
    int id_a() const { return a.local_id(); }
};

}  // namespace

TEST(RemoteCalls, requests_carry_their_sender_and_broadcasts_skip_the_sender) {
    Rig r;
    ASSERT_EQ(r.server.local_id(), 1);
    ASSERT_GT(r.id_a(), 1);
    ASSERT_NE(r.a.local_id(), r.b.local_id());
    EXPECT_TRUE(r.a.call(1, "Net", "ask_block", {NetValue(4), NetValue(5)}));
    r.pump();
    ASSERT_EQ(r.ran, std::vector<std::string>{"S:ask_block from " + std::to_string(r.id_a()) + " 4 5"});
    r.ran.clear();
    // A broadcast reaches every client, the requester included, and never
    // the server that sends it.
    EXPECT_TRUE(r.server.call(0, "Net", "put_block", {NetValue(9)}));
    r.pump();
    // Which client runs first is not part of the promise, so the lines are sorted before
    // comparing.
    std::sort(r.ran.begin(), r.ran.end());
    EXPECT_EQ(r.ran, (std::vector<std::string>{"A:put_block from 1 9", "B:put_block from 1 9"}));
}

TEST(RemoteCalls, scheme_violations_are_dropped) {
    Rig r;
    const int a = r.id_a();
    struct Case {
        const char* name;
        std::function<void()> send;
    };
    auto forge = [&](int endpoint, int from, const char* method, NetArgs args, int channel = 0) {
        // encode_call checks against the sender's declaration, so forge the
        // bad kinds straight into the packet.
        NetBytes p;
        // A packet is the method id followed by the encoded arguments. Injecting it skips the
        // checks that call makes on the sending side and leaves the server's own checks to catch
        // it.
        NetCodec::put_u32(RemoteCalls::method_id("Net", method), p);
        NetCodec::encode_args(args, p);
        r.hub.inject(endpoint, from, channel, p);
    };
    const Case cases[] = {
        {"server-only from a client", [&] { forge(1, a, "put_block", {NetValue(1)}); }},
        {"wrong kind", [&] { forge(1, a, "ask_block", {NetValue(1), NetValue("x")}); }},
        {"too few", [&] { forge(1, a, "ask_block", {NetValue(1)}); }},
        {"too many", [&] { forge(1, a, "ask_block", {NetValue(1), NetValue(2), NetValue(3)}); }},
        {"wrong channel", [&] { forge(1, a, "ask_block", {NetValue(1), NetValue(2)}, 2); }},
        {"unknown method", [&] { forge(1, a, "no_such_thing", {}); }},
        {"garbage", [&] { r.hub.inject(1, a, 0, {1, 2}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t before = r.server.dropped();
        c.send();
        r.pump();
        // Exactly one more: a bad packet is counted once, however many rules it breaks, and no
        // handler sees it.
        EXPECT_EQ(r.server.dropped(), before + 1);
        EXPECT_TRUE(r.ran.empty());
    }
    // A client never sends what it does not declare correctly either.
    EXPECT_FALSE(r.a.call(1, "Net", "ask_block", {NetValue("x"), NetValue(2)}));
}

TEST(RemoteCalls, trailing_defaults_are_filled_and_ints_pass_as_reals) {
    Rig r;
    // The missing second argument is filled with its declared 1.5. In the next call the integer 3
    // is accepted for the real and reaches the handler as 3.0.
    r.a.call(1, "Net", "hello", {NetValue("Ёж")});
    r.a.call(1, "Net", "hello", {NetValue("Ёж"), NetValue(3)});
    r.pump();
    const std::string a = std::to_string(r.id_a());
    EXPECT_EQ(r.ran, (std::vector<std::string>{"S:hello from " + a + " Ёж r1.500000",
                                               "S:hello from " + a + " Ёж r3.000000"}));
}

TEST(RemoteCalls, a_stale_unreliable_ordered_packet_is_dropped) {
    Rig r;
    for (int i = 1; i <= 3; ++i) r.a.call(1, "Net", "push", {NetValue(i)});
    // The network delivers them backwards: only the newest counts.
    auto& in = r.hub.inbox(1);
    ASSERT_EQ(in.size(), 3u);
    // The server now reads 3, 2, 1. After 3 has run, 2 and 1 are older than the newest seen and
    // are dropped; the 0 in the expected line is the default of the second argument.
    std::reverse(in.begin(), in.end());
    r.pump();
    const std::string a = std::to_string(r.id_a());
    EXPECT_EQ(r.ran, (std::vector<std::string>{"S:push from " + a + " 3 0"}));
    // Channels keep separate sequences: voice does not make state stale.
    r.ran.clear();
    // voice_up travels on channel 2 and push on channel 0, so both must run.
    r.a.call(1, "Net", "voice_up", {NetValue(NetBytes{1, 2})});
    r.a.call(1, "Net", "push", {NetValue(4)});
    r.pump();
    EXPECT_EQ(r.ran.size(), 2u);
}

TEST(RemoteCalls, malformed_floods_warn_at_a_limited_rate) {
    Rig r;
    int warnings = 0;
    ScopedLogCapture cap([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Warning && text.rfind("[net] ", 0) == 0) ++warnings;
    });
    // All 200 arrive at the same clock time. Each is counted as dropped, but they share a single
    // warning.
    for (int i = 0; i < 200; ++i) r.hub.inject(1, r.id_a(), 0, {0xde, 0xad, 0xbe, 0xef, 9});
    r.pump();
    EXPECT_EQ(r.server.dropped(), 200u);
    EXPECT_EQ(warnings, 1);
    // Once the clock has moved on, the next bad packet may warn again, so a lasting flood stays
    // visible in the log.
    r.now += 10.0;
    r.hub.inject(1, r.id_a(), 0, {1});
    r.pump();
    EXPECT_EQ(warnings, 2);
}

TEST(RemoteCalls, connection_events_reach_both_ends) {
    LoopbackHub hub;
    RemoteCalls server, client;
    std::vector<std::string> seen;
    server.peer_connected.connect([&](int id) { seen.push_back("S+" + std::to_string(id)); });
    server.peer_disconnected.connect([&](int id) { seen.push_back("S-" + std::to_string(id)); });
    client.connected_to_server.connect([&] { seen.push_back("C+"); });
    client.server_disconnected.connect([&] { seen.push_back("C-"); });
    client.connection_failed.connect([&] { seen.push_back("Cx"); });
    // Nobody listens on the hub yet, so this attempt ends in connection_failed. The same client
    // can then be given a new transport and connect normally.
    client.set_transport(hub.connect());
    client.poll();
    EXPECT_EQ(seen, std::vector<std::string>{"Cx"});
    seen.clear();
    server.set_transport(hub.listen());
    client.set_transport(hub.connect());
    server.poll();
    client.poll();
    // Taken while the client is connected, because the expected events name this id for both
    // joining and leaving.
    const int id = client.local_id();
    server.transport()->disconnect_peer(id);
    server.poll();
    client.poll();
    // The order is fixed because the server is polled before the client both times.
    EXPECT_EQ(seen, (std::vector<std::string>{"S+" + std::to_string(id), "C+", "S-" + std::to_string(id), "C-"}));
}

// Mutated calls through the whole receive path: whatever reaches a handler
// has exactly the declared kinds and count.
TEST(RemoteCalls, mutated_calls_never_reach_a_handler_half_checked) {
    Rig r;
    int bad = 0, ran = 0;
    for (const char* name : {"ask_block", "push", "hello", "voice_up"}) {
        const RemoteMethod* m = r.server.method("Net", name);
        // Compares what arrives with the server's own declaration. The local ran counts calls here
        // and is not the Rig's list of lines.
        r.server.set_handler("Net", name, [&, m](const NetArgs& args) {
            ++ran;
            if (args.size() != m->args.size()) ++bad;
            for (size_t i = 0; i < args.size() && i < m->args.size(); ++i) bad += args[i].kind() != m->args[i].kind;
        });
    }
    // encode_call may refuse and return nothing, so these arguments must fit the declarations for
    // the dereference to be valid.
    const NetBytes seeds[] = {
        *r.a.encode_call("Net", "ask_block", {NetValue(1), NetValue(2)}),
        *r.a.encode_call("Net", "push", {NetValue(5), NetValue(6)}, 9),
        *r.a.encode_call("Net", "hello", {NetValue("Ёж"), NetValue(2.5)}),
        *r.a.encode_call("Net", "voice_up", {NetValue(NetBytes(40, 7))}, 3),
    };
    Rng rng(77);
    for (int round = 0; round < 60000; ++round) {
        NetBytes p = seeds[size_t(round) % std::size(seeds)];
        // Makes 0 to 3 edits, so some packets stay intact and do reach a handler. It stops early
        // once a cut has emptied the packet, as there is no byte left to pick.
        for (int e = rng.randi_range(0, 3); e > 0 && !p.empty(); --e) {
            const size_t at = size_t(rng.randi_range(0, int(p.size()) - 1));
            if (rng.randi_range(0, 3) == 0) p.resize(at);
            else p[at] = uint8_t(rng.next_u32());
        }
        // About one packet in four goes out on channel 2 whatever its method, which mixes wrong
        // channels in with the damaged bytes.
        r.hub.inject(1, r.id_a(), rng.randi_range(0, 3) == 0 ? 2 : 0, std::move(p));
        // Polling every 64 rounds keeps the inbox short. The last poll in the loop is at round
        // 59968, so the one after it handles the final 31 packets.
        if (round % 64 == 0) r.server.poll();
    }
    r.server.poll();
    // Without this the test would also pass if every packet were dropped.
    EXPECT_GT(ran, 0);
    EXPECT_EQ(bad, 0);
}
