#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "items/item_ids.h"
#include "net/join_stream.h"
#include "planet/geom.h"

using engine::NetArgs;

namespace {

struct Sent {
    int peer;
    std::string name;
    NetArgs args;
};

// A server world and one joining peer standing at the landing point.
struct StreamRig {
    ServerWorld world;
    std::vector<Sent> sent;
    std::map<int, JoinStream::PeerPlace> places;
    double t = 0.0;
    std::unique_ptr<JoinStream> stream;
    glm::dvec3 spawn = Geom::block_center(Geom::FACE_PZ, Geom::COLS / 2, Geom::COLS / 2, 70);

    void make(std::vector<JoinStream::LateKind> kinds = {}) {
        stream = std::make_unique<JoinStream>(
            world, [this](int peer, std::string_view name, NetArgs a) { sent.push_back({peer, std::string(name), std::move(a)}); },
            [this](int peer) -> std::optional<JoinStream::PeerPlace> {
                auto it = places.find(peer);
                if (it == places.end()) return std::nullopt;
                return it->second;
            },
            std::move(kinds), [this] { return t; });
    }
    std::vector<Sent> take(std::string_view name) {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.name == name) out.push_back(s);
        return out;
    }
    void tick(int n = 1) {
        for (int k = 0; k < n; ++k) {
            t += 1.0 / 15.0;
            stream->tick();
        }
    }
    engine::Json prop_at(int item, const glm::dvec3& p) {
        engine::Json row = engine::Json::array({item, p.x, p.y, p.z});
        for (int k = 4; k < 22; ++k) row.push_back(0);
        return row;
    }
};

}  // namespace

TEST(JoinStream, near_edits_go_first_every_tick_then_the_rest_every_second_tick) {
    StreamRig rig;
    const BlockCell at = Geom::block_at(rig.spawn);
    auto& edits = rig.world.edits[0];
    for (int k = 0; k < 1200; ++k) edits[GridCell{at.face, at.i - 40 + k % 80, at.j - 7 + k / 80, 60}] = 3;
    for (int k = 0; k < 5000; ++k) edits[GridCell{Geom::FACE_PX, k % 100, k / 100, 60}] = 4;
    rig.places[2] = {true, rig.spawn, 0};
    rig.make();
    rig.stream->start(2, -1);
    std::vector<std::pair<int, size_t>> ticks;  // tick number, cells
    for (int tick = 1; tick <= 12; ++tick) {
        rig.sent.clear();
        rig.tick();
        for (const Sent& s : rig.take("world_chunk_edits")) {
            ticks.push_back({tick, s.args[2].int32s()->size()});
            EXPECT_EQ(s.args[1].int32s()->size(), s.args[2].int32s()->size() * 4);
        }
    }
    const std::vector<std::pair<int, size_t>> want = {{1, 500}, {2, 500}, {3, 200}, {4, 2000}, {6, 2000}, {8, 1000}};
    EXPECT_EQ(ticks, want);
    EXPECT_FALSE(rig.stream->streaming(2));
}

TEST(JoinStream, edits_wait_for_the_first_state_row_and_undone_edits_go_out_as_air) {
    StreamRig rig;
    const BlockCell at = Geom::block_at(rig.spawn);
    rig.world.edits[0][GridCell{at.face, at.i, at.j, 60}] = 5;
    rig.world.edits[0][GridCell{at.face, at.i + 1, at.j, 60}] = 5;
    rig.world.props[0][7] = rig.prop_at(ItemIds::SAFE, rig.spawn + glm::dvec3(500.0, 0, 0));
    rig.world.pstate[0][7]["locked"] = 1;
    rig.places[2] = {false, rig.spawn, 0};
    rig.make();
    rig.stream->start(2, -1);
    // The safe and its state go out at once, the state right after the safe.
    ASSERT_EQ(rig.sent.size(), 2u);
    EXPECT_EQ(rig.sent[0].name, "world_chunk_props");
    EXPECT_EQ(rig.sent[1].name, "put_prop_state");
    rig.tick(30);
    EXPECT_TRUE(rig.take("world_chunk_edits").empty());
    rig.world.edits[0].erase(GridCell{at.face, at.i + 1, at.j, 60});
    rig.places[2].reported = true;
    rig.tick(2);
    const auto packets = rig.take("world_chunk_edits");
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(*packets[0].args[2].int32s(), (engine::NetInt32s{5}));
    // Cut before the undo: the packet list is made on the first reported tick,
    // after it here, so only the surviving edit is in it.
    rig.places.erase(2);
    rig.tick();
    EXPECT_FALSE(rig.stream->streaming(2));
}

TEST(JoinStream, props_stream_only_within_120_m_and_carry_their_states) {
    StreamRig rig;
    const glm::dvec3 up = glm::normalize(rig.spawn);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    rig.world.props[0][11] = rig.prop_at(ItemIds::CHEST, rig.spawn + east * 200.0);
    rig.world.props[0][12] = rig.prop_at(ItemIds::CHEST, rig.spawn + east * 201.0);
    rig.world.pstate[0][12]["door"] = 1;
    rig.places[2] = {true, rig.spawn, 0};
    rig.make();
    rig.stream->start(2, -1);
    rig.tick(15 * 20);
    EXPECT_TRUE(rig.take("world_chunk_props").empty());
    EXPECT_EQ(rig.stream->props_queued(2), 2u);
    rig.places[2].pos = rig.spawn + east * 100.0;
    rig.tick(15 * 3);
    const auto batches = rig.take("world_chunk_props");
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].args[1].array()->size(), 2u);
    // The state follows the batch that brought its prop.
    ASSERT_FALSE(rig.sent.empty());
    EXPECT_EQ(rig.sent.back().name, "put_prop_state");
    EXPECT_EQ(rig.sent.back().args[1].as_int(), 12);
    EXPECT_EQ(rig.stream->props_queued(2), 0u);
}

TEST(JoinStream, the_late_list_goes_nearest_first_two_a_tick) {
    StreamRig rig;
    const glm::dvec3 up = glm::normalize(rig.spawn);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    rig.world.lamps[0][1] = rig.spawn + east * 50.0;
    rig.world.lamps[0][2] = rig.spawn + east * 3.0;
    rig.world.lamps[3][3] = rig.spawn + east * 20.0;  // another planet sorts by its coordinates alike
    rig.world.lamps[0][4] = rig.spawn + east * 1.0;   // removed before its turn: skipped, not counted
    JoinStream::LateKind lamp{
        "lamp",
        [](const ServerWorld& w, int planet) {
            std::vector<int64_t> ids;
            if (auto it = w.lamps.find(planet); it != w.lamps.end())
                for (const auto& [id, p] : it->second) ids.push_back(id);
            return ids;
        },
        [](const ServerWorld& w, int planet, int64_t id) -> std::optional<glm::dvec3> {
            auto it = w.lamps.find(planet);
            if (it == w.lamps.end() || !it->second.count(id)) return std::nullopt;
            return it->second.at(id);
        },
        [&rig](int peer, int planet, int64_t id) {
            rig.sent.push_back({peer, "put_lamp", {engine::NetValue(int64_t(planet)), engine::NetValue(id)}});
        }};
    rig.places[2] = {true, rig.spawn, 0};
    rig.make({lamp});
    rig.stream->start(2, -1);
    rig.world.lamps[0].erase(4);
    rig.tick();
    std::vector<int64_t> order;
    for (const Sent& s : rig.take("put_lamp")) order.push_back(s.args[1].as_int());
    EXPECT_EQ(order, (std::vector<int64_t>{2, 3}));
    rig.sent.clear();
    rig.tick(3);
    order.clear();
    for (const Sent& s : rig.take("put_lamp")) order.push_back(s.args[1].as_int());
    EXPECT_EQ(order, (std::vector<int64_t>{1}));
    EXPECT_FALSE(rig.stream->streaming(2));
}
