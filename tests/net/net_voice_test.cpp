// Voice chat over the real transport on the loopback address: a dedicated
// server and two headless clients whose microphones are synthetic. Every
// program runs on one simulated clock at 250 frames a second, so the counts
// do not depend on how busy the machine is; the packets travel for real.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio/voice.h"
#include "engine/audio/null_audio.h"
#include "engine/net/enet_transport.h"
#include "net_rig.h"

using engine::NetValue;

namespace {

struct VoicePeer {
    NetPeer peer;
    engine::NullAudio audio;
    glm::vec3 pos{0.0f};
    Voice* voice() const { return dynamic_cast<Voice*>(peer.net->voice_chat().voice()); }
};

struct VoiceEnetRig {
    TestDir dir;
    NetPeer server;
    Net* srv = nullptr;
    std::vector<std::unique_ptr<VoicePeer>> clients;
    int port = 0;
    double t = 0.0;  // simulated seconds
    static constexpr double DT = 1.0 / 250.0;

    Net::Config config(const std::string& who, std::vector<std::string> args = {}) {
        Net::Config c;
        c.args = std::move(args);
        c.clock = [this] { return t; };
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
    void start_server() {
        srv = static_cast<Net*>(server.tree.root()->add_child(
            std::make_unique<Net>(config("server", {"--server", "--world=" + (dir.path / "w.json").string()}))));
        server.net = srv;
    }
    VoicePeer& join(const std::string& nick, glm::vec3 pos) {
        clients.push_back(std::make_unique<VoicePeer>());
        VoicePeer& v = *clients.back();
        v.pos = pos;
        Net::Config c = config(nick);
        c.make_voice = Voice::factory(&v.audio, engine::CaptureKind::SYNTHETIC, {});
        v.peer.net = static_cast<Net*>(v.peer.tree.root()->add_child(std::make_unique<Net>(std::move(c))));
        v.peer.net->join("127.0.0.1", port, nick);
        return v;
    }
    // The state a player's body would push every tick: feet, look, up, act,
    // held item, planet.
    void push_states() {
        for (auto& c : clients)
            if (!c->peer.net->peers.empty() || c->peer.net->account != 0)
                c->peer.net->send(1, "push",
                                  {NetValue(c->pos), NetValue(glm::vec3(0, 0, -1)), NetValue(glm::vec3(0, 1, 0)),
                                   NetValue(int64_t(0)), NetValue(int64_t(-1)), NetValue(int64_t(0))});
    }
    void frame() {
        t += DT;
        server.tree.frame(DT);
        for (auto& c : clients) c->peer.tree.frame(DT);
        // Time for the packets of this frame to arrive before the next.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Simulated seconds; `each` runs before every frame.
    void run_for(double seconds, const std::function<void()>& each = {}) {
        const double end = t + seconds;
        while (t < end - 1e-9) {
            if (each) each();
            frame();
        }
    }
    // Until done, at most `seconds` of real time.
    bool run_until(const std::function<bool()>& done, double seconds = 5.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) frame();
        return done();
    }
    // Sends the states and waits until the server and every client know them.
    bool settle_positions() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(5.0);
        auto placed = [&] {
            for (auto& c : clients) {
                const int id = c->peer.net->rpc().local_id();
                auto it = srv->peers.find(id);
                if (it == srv->peers.end() || !it->second.planet || it->second.pos != c->pos) return false;
                for (auto& o : clients) {
                    if (o == c) continue;
                    auto seen = o->peer.net->peers.find(id);
                    if (seen == o->peer.net->peers.end() || seen->second.pos != c->pos) return false;
                }
            }
            return true;
        };
        while (!placed() && std::chrono::steady_clock::now() < end) {
            push_states();
            frame();
        }
        return placed();
    }
};

}  // namespace

TEST(NetVoiceEnet, nearby_players_hear_each_other_through_the_relay_and_far_ones_do_not) {
    VoiceEnetRig rig;
    rig.start_server();
    ASSERT_TRUE(rig.srv->is_server());
    const glm::vec3 spot(0.0f, 3000.0f, 0.0f);
    VoicePeer& a = rig.join("Аня", spot);
    VoicePeer& b = rig.join("Боря", spot + glm::vec3(40.0f, 0.0f, 0.0f));
    ASSERT_TRUE(rig.run_until([&] { return a.peer.net->peers.size() == 1 && b.peer.net->peers.size() == 1; }));
    ASSERT_TRUE(rig.settle_positions());

    // A listener who never pressed talk has no voice node and hears nobody.
    EXPECT_EQ(b.peer.net->voice_chat().voice(), nullptr);
    EXPECT_EQ(static_cast<TalkLink&>(*a.peer.net).talk(true), "");
    rig.run_for(0.5, [&] { rig.push_states(); });
    EXPECT_GT(a.voice()->packets_sent(), 0);
    EXPECT_EQ(b.peer.net->voice_chat().voice(), nullptr);

    // B presses talk once: from then on it hears A at 40 m.
    EXPECT_EQ(static_cast<TalkLink&>(*b.peer.net).talk(true), "");
    EXPECT_EQ(static_cast<TalkLink&>(*b.peer.net).talk(false), "");
    ASSERT_NE(b.voice(), nullptr);
    const int a_id = a.peer.net->rpc().local_id();
    // Two seconds of talk while channel 0 carries state rows and block edits.
    const int64_t sent_before = a.voice()->packets_sent();
    const int64_t heard_before = b.voice()->packets_heard();
    const double t0 = rig.t;
    int edits = 0;
    rig.run_for(2.0, [&] {
        rig.push_states();
        a.peer.net->send(1, "ask_block", {NetValue(int64_t(0)), NetValue(int64_t(4)), NetValue(int64_t(2176)),
                                          NetValue(int64_t(2176)), NetValue(int64_t(70)), NetValue(int64_t(0))});
        ++edits;
    });
    const double seconds = rig.t - t0;
    const int64_t sent = a.voice()->packets_sent() - sent_before;
    rig.run_until([&] { return b.voice()->packets_heard() - heard_before >= sent; }, 2.0);
    const int64_t heard = b.voice()->packets_heard() - heard_before;
    EXPECT_GT(edits, 100);
    // One packet every 0.06 s stretched to whole frames of 4 ms (15 or 16
    // frames, as the sum rounds): 16 a second.
    EXPECT_GE(double(sent) / seconds, 1.0 / 0.064 - 0.05);
    EXPECT_LE(double(sent) / seconds, 1.0 / 0.060 + 0.05);
    EXPECT_EQ(heard, sent);  // none lost on loopback
    ASSERT_TRUE(b.voice()->speakers().count(a_id));
    EXPECT_LT(b.peer.net->silence(), Net::SILENCE_WARN);  // the state relay went on

    // Half a metre more and the server keeps A's voice from B.
    b.pos = spot + glm::vec3(40.5f, 0.0f, 0.0f);
    ASSERT_TRUE(rig.settle_positions());
    rig.run_for(0.3, [&] { rig.push_states(); });
    const int64_t far_before = b.voice()->packets_heard();
    rig.run_for(1.0, [&] { rig.push_states(); });
    EXPECT_GT(a.voice()->packets_sent(), sent_before + sent);
    EXPECT_EQ(b.voice()->packets_heard(), far_before);

    // Back in range: empty and oversized packets are dropped by the server,
    // a full one is relayed.
    EXPECT_EQ(static_cast<TalkLink&>(*a.peer.net).talk(false), "");
    b.pos = spot + glm::vec3(10.0f, 0.0f, 0.0f);
    ASSERT_TRUE(rig.settle_positions());
    rig.run_for(1.1, [&] { rig.push_states(); });  // a fresh second of the relay's byte budget
    const int64_t odd_before = b.voice()->packets_heard();
    a.peer.net->send(1, "voice_up", {NetValue(engine::NetBytes{})});
    a.peer.net->send(1, "voice_up", {NetValue(engine::NetBytes(2001, 5))});
    rig.run_for(0.3, [&] { rig.push_states(); });
    EXPECT_EQ(b.voice()->packets_heard(), odd_before);
    a.peer.net->send(1, "voice_up", {NetValue(engine::NetBytes(2000, 5))});
    ASSERT_TRUE(rig.run_until([&] { return b.voice()->packets_heard() == odd_before + 1; }, 2.0));
}

TEST(NetVoice, a_client_plays_only_server_packets_of_one_to_two_thousand_bytes) {
    NetRig rig;
    rig.start_server();
    engine::NullAudio audio;
    NetPeer& a = rig.join("a", "Аня");
    // A second client whose Net can make a voice node.
    rig.clients.push_back(std::make_unique<NetPeer>());
    NetPeer& b = *rig.clients.back();
    Net::Config c = rig.config("b");
    c.make_voice = Voice::factory(&audio, engine::CaptureKind::SYNTHETIC, {});
    b.net = static_cast<Net*>(b.tree.root()->add_child(std::make_unique<Net>(std::move(c))));
    b.net->join("127.0.0.1", Net::PORT, "Боря");
    rig.run(0.3);
    const int a_id = a.net->rpc().local_id();
    const int b_id = b.net->rpc().local_id();
    // A's figure is shown on B once its state has come through the relay.
    for (int k = 0; k < 30; ++k) {
        a.net->send(1, "push", {NetValue(glm::vec3(0, 3000, 0)), NetValue(glm::vec3(0, 0, -1)), NetValue(glm::vec3(0, 1, 0)),
                                NetValue(int64_t(0)), NetValue(int64_t(-1)), NetValue(int64_t(0))});
        rig.frame();
    }
    ASSERT_TRUE(b.net->voice_chat().speaker_head(a_id));
    Net& srv = *rig.server->net;
    // Without a voice node nothing is played, and nothing breaks.
    srv.send(b_id, "voice_down", {NetValue(int64_t(a_id)), NetValue(engine::NetBytes(100, 7))});
    rig.run(0.1);
    EXPECT_EQ(b.net->voice_chat().voice(), nullptr);
    ASSERT_EQ(static_cast<TalkLink&>(*b.net).talk(false), "");
    Voice* voice = dynamic_cast<Voice*>(b.net->voice_chat().voice());
    ASSERT_NE(voice, nullptr);
    for (size_t n : {size_t(0), size_t(2001), size_t(2000), size_t(1)})
        srv.send(b_id, "voice_down", {NetValue(int64_t(a_id)), NetValue(engine::NetBytes(n, 7))});
    rig.run(0.1);
    EXPECT_EQ(voice->packets_heard(), 2);
    EXPECT_TRUE(voice->speakers().count(a_id));
    // A client cannot speak for the server: its voice_down never runs anywhere.
    a.net->send(1, "voice_down", {NetValue(int64_t(a_id)), NetValue(engine::NetBytes(10, 7))});
    rig.run(0.1);
    EXPECT_EQ(voice->packets_heard(), 2);
}
