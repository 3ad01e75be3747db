// Two clients and a relay that keeps prop state as the server does: a job
// started on one client shows on the other, survives its owner's absence as
// a parked code, and comes back when the owner returns.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "items/items.h"
#include "machine_fixture.h"
#include "machines/job_code.h"
#include "planet/vox.h"

namespace {

struct Client;

// The server's side: every value kept per (planet, id, key), a 0 erasing
// it, relayed to every other client and handed to each joiner.
struct Relay {
    std::map<std::tuple<int, int64_t, std::string>, int64_t> state;
    std::vector<Client*> clients;
    void put(Client* from, int planet, int64_t id, const std::string& key, int64_t v);
    void join(Client* c);
};

// The props network of one client whose state values go through the relay.
struct Link final : FakePropNet {
    Relay* relay = nullptr;
    Client* self = nullptr;
    void ask_prop_state(int planet, int64_t id, std::string_view key, int64_t v) override {
        FakePropNet::ask_prop_state(planet, id, key, v);
        relay->put(self, planet, id, std::string(key), v);
    }
};

struct Client {
    std::unique_ptr<MachineScene> scene = std::make_unique<MachineScene>();
    Link link;
    PlacedProp* furnace = nullptr;
    Client(Relay& relay, int64_t account) {
        link.relay = &relay;
        link.self = this;
        link.me = account;
        scene->services.net = &link;
    }
    PlacedProp* build_furnace() {
        furnace = scene->make_at(Vox::FURNACE);
        furnace->net_id = 700;
        return furnace;
    }
    // What the World does with a received state value.
    void receive(int planet, int64_t id, const std::string& key, int64_t v) {
        if (key.rfind("sj", 0) == 0) {
            scene->services.remember_job(planet, id, key, v);
            return;
        }
        if (furnace && furnace->net_id == id) furnace->apply_net_state(key, v);
    }
};

void Relay::put(Client* from, int planet, int64_t id, const std::string& key, int64_t v) {
    const auto k = std::make_tuple(planet, id, key);
    if (v == 0)
        state.erase(k);
    else
        state[k] = v;
    for (Client* c : clients)
        if (c != from) c->receive(planet, id, key, v);
}

void Relay::join(Client* c) {
    clients.push_back(c);
    for (const auto& [k, v] : state) c->receive(std::get<0>(k), std::get<1>(k), std::get<2>(k), v);
}

}  // namespace

TEST(JobRelay, a_parked_job_survives_its_owners_absence_and_comes_back) {
    Relay relay;
    auto a = std::make_unique<Client>(relay, 11);
    Client b(relay, 22);
    relay.join(a.get());
    relay.join(&b);
    a->build_furnace();
    b.build_furnace();
    ASSERT_TRUE(a->furnace->start_smelt(Items::IRON_INGOT, 1, 120.0));
    const std::string key = JobCode::key(11, a->furnace->smelt_jobs[0].jid);
    EXPECT_EQ(relay.state.at({0, 700, "burn"}), 120);
    EXPECT_TRUE(b.furnace->is_burning()) << "B's furnace starts its countdown and fire";
    EXPECT_EQ(b.scene->services.job_cache.at({0, 700}).count(key), 1u);

    for (int k = 0; k < 600; ++k) {  // 60 s on both clients
        a->scene->clock += 0.1;
        a->scene->frame(0.1);
        b.scene->clock += 0.1;
        b.scene->frame(0.1);
    }
    const int64_t synced = JobCode::decode(relay.state.at({0, 700, key}))->left_seconds;
    EXPECT_LE(synced, 75);  // re-sent at least every 15 s with the time left
    EXPECT_GE(synced, 60);
    EXPECT_TRUE(b.furnace->smelt_jobs.empty()) << "B never runs A's job";

    // A leaves: its furnace parks the job with 60 s left and the fire goes out.
    a->furnace->flush_smelt_before_leave();
    relay.clients.erase(relay.clients.begin());
    a.reset();
    EXPECT_EQ(relay.state.count({0, 700, "burn"}), 0u);
    EXPECT_EQ(JobCode::decode(relay.state.at({0, 700, key}))->left_seconds, 60);
    EXPECT_FALSE(b.furnace->is_burning());
    b.scene->run(2.0);
    EXPECT_TRUE(b.furnace->smelt_jobs.empty()) << "a foreign account's code is never restored";

    // A comes back: the join stream hands the code over, and the furnace
    // takes the job back within 1 s of existing.
    Client again(relay, 11);
    relay.join(&again);
    again.build_furnace();
    again.scene->run(1.0);
    ASSERT_EQ(again.furnace->smelt_jobs.size(), 1u);
    EXPECT_NEAR(again.furnace->smelt_jobs[0].left, 59.0, 0.11);
    EXPECT_TRUE(b.furnace->is_burning()) << "B sees the fire again";
    again.scene->run(59.5);
    EXPECT_EQ(Contents::count(again.furnace->bio, Items::IRON_INGOT), 1);
    EXPECT_EQ(relay.state.count({0, 700, key}), 0u) << "the finished job's key is forgotten";
}
