#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <glm/geometric.hpp>

#include "world/item_ids.h"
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

// A player walks a road of chests 30 m apart: each chest reaches it once,
// only within reach, and none of another planet, nor one taken apart while
// owed; a chest put down after the start goes to a later joiner only (the
// server sends a new prop to everyone when it is stored).
TEST(JoinStream, props_follow_a_walking_player_each_once_and_only_within_reach) {
    StreamRig rig;
    const glm::dvec3 up = glm::normalize(rig.spawn);
    const glm::dvec3 east = glm::normalize(glm::cross(glm::dvec3(0, 1, 0), up));
    const int ROAD = 40;
    for (int k = 0; k < ROAD; ++k) rig.world.props[0][100 + k] = rig.prop_at(ItemIds::CHEST, rig.spawn + east * (30.0 * k));
    rig.world.props[1][500] = rig.prop_at(ItemIds::CHEST, rig.spawn);
    rig.places[2] = {true, rig.spawn, 0};
    rig.make();
    rig.stream->start(2, -1);
    EXPECT_EQ(rig.stream->props_queued(2), size_t(ROAD + 1));

    // Taken apart while owed, and one stored after the start.
    rig.world.props[0].erase(100 + 20);
    rig.stream->prop_gone(0, 100 + 20);
    rig.world.props[0][900] = rig.prop_at(ItemIds::CHEST, rig.spawn + east * 45.0);
    rig.stream->prop_put(0, 900, rig.world.props[0][900]);
    EXPECT_EQ(rig.stream->props_queued(2), size_t(ROAD));

    std::map<int64_t, int> got;
    for (int step = 0; step <= 1400; ++step) {
        rig.places[2].pos = rig.spawn + east * double(step);  // 1 m a tick
        rig.sent.clear();
        rig.tick();
        for (const Sent& s : rig.take("world_chunk_props")) {
            EXPECT_EQ(s.args[0].as_int(), 0);
            for (const engine::NetValue& v : *s.args[1].array()) {
                const int64_t id = v.as_int();
                ++got[id];
                const auto& row = rig.world.props[0].at(id);
                const glm::dvec3 p(row[1].get<double>(), row[2].get<double>(), row[3].get<double>());
                EXPECT_LE(glm::distance(p, rig.places[2].pos), JoinStream::PROPS_NEAR) << "prop " << id;
            }
        }
    }
    std::map<int64_t, int> want;
    for (int k = 0; k < ROAD; ++k)
        if (k != 20) want[100 + k] = 1;
    EXPECT_EQ(got, want);
    EXPECT_EQ(rig.stream->props_queued(2), 1u);  // the other planet's chest stays owed

    // A later joiner is owed the chest stored meanwhile.
    rig.places[3] = {true, rig.spawn, 0};
    rig.sent.clear();
    rig.stream->start(3, 0);
    rig.tick(15);
    std::vector<int64_t> later;
    for (const Sent& s : rig.take("world_chunk_props"))
        for (const engine::NetValue& v : *s.args[1].array()) later.push_back(v.as_int());
    EXPECT_NE(std::find(later.begin(), later.end(), 900), later.end());
}

// The journal changes while a player's stream walks it: every cell that is
// an edit when its packet is cut goes out once, with the block it holds then.
TEST(JoinStream, edits_stream_from_the_journal_as_it_changes) {
    StreamRig rig;
    const BlockCell at = Geom::block_at(rig.spawn);
    auto& edits = rig.world.edits[0];
    // Near and far cells over many chunks and faces: rows of the landing
    // face 29 columns apart, and cells spread over the whole planet.
    auto landing = [&](int k) { return GridCell{at.face, at.i - 150 + k % 300, at.j - 150 + (k / 300) * 29, 60 + k % 5}; };
    for (int k = 0; k < 3000; ++k) edits[landing(k)] = 3;
    for (int k = 0; k < 4000; ++k) edits[GridCell{k % 6, (k * 37) % Geom::COLS, (k * 91) % Geom::COLS, 50}] = 4;
    rig.places[2] = {true, rig.spawn, 0};
    rig.make();
    rig.stream->start(2, -1);
    rig.tick(2);
    // While the near packets go out: one far cell rewritten, one erased and
    // written again, and a new cell far away.
    const GridCell rewritten = landing(2999);
    const GridCell again{1, 37 % Geom::COLS, 91 % Geom::COLS, 50};
    const GridCell added{5, 4000, 4000, 90};
    edits[rewritten] = 9;
    edits.erase(again);
    edits[again] = 8;
    edits[added] = 7;
    rig.tick(400);
    EXPECT_FALSE(rig.stream->streaming(2));
    std::map<uint64_t, int> seen;
    std::map<uint64_t, int32_t> block;
    bool far_begun = false;
    for (const Sent& s : rig.take("world_chunk_edits")) {
        const auto& flat = *s.args[1].int32s();
        const auto& blocks = *s.args[2].int32s();
        for (size_t k = 0; k < blocks.size(); ++k) {
            const GridCell c{flat[k * 4], flat[k * 4 + 1], flat[k * 4 + 2], flat[k * 4 + 3]};
            const bool near = c.face == at.face && std::abs(c.i - at.i) <= JoinStream::EDITS_NEAR &&
                              std::abs(c.j - at.j) <= JoinStream::EDITS_NEAR;
            if (!near) far_begun = true;
            EXPECT_FALSE(near && far_begun) << "a near cell after the far ones began";
            ++seen[EditKey(c).bits];
            block[EditKey(c).bits] = blocks[k];
        }
    }
    EXPECT_EQ(seen.size(), edits.size());
    for (const auto& [key, blk] : edits) {
        EXPECT_EQ(seen[key.bits], 1) << "cell sent " << seen[key.bits] << " times";
        EXPECT_EQ(block[key.bits], int32_t(blk));
    }
}

// A crowd joining a built-up planet at once: all the streams together cut
// no more cells a tick than the budget, a tick's near packets go before its
// far ones, the turns go round so nobody waits long for a packet, and each
// player still gets every cell once.
TEST(JoinStream, a_crowd_shares_one_budget_of_cells_a_tick_and_each_gets_everything) {
    StreamRig rig;
    const BlockCell at = Geom::block_at(rig.spawn);
    auto& edits = rig.world.edits[0];
    for (int k = 0; k < 300; ++k) edits[GridCell{at.face, at.i - 10 + k % 20, at.j - 7 + k / 20, 60}] = 3;
    // A few cells to a chunk all over the planet.
    for (int k = 0; k < 30000; ++k) edits[GridCell{k % 6, (k * 37) % Geom::COLS, (k * 91) % Geom::COLS, 40 + k % 50}] = 4;
    constexpr int CROWD = 40;
    for (int peer = 2; peer < 2 + CROWD; ++peer) rig.places[peer] = {true, rig.spawn, 0};
    rig.make();
    for (int peer = 2; peer < 2 + CROWD; ++peer) rig.stream->start(peer, -1);
    std::map<int, std::map<uint64_t, int>> seen;  // peer -> cell -> times
    std::map<int, int> last_packet;               // peer -> tick
    std::set<int> far_begun;                      // peers
    int longest_wait = 0;
    int tick = 0;
    auto streaming = [&] {
        for (int peer = 2; peer < 2 + CROWD; ++peer)
            if (rig.stream->streaming(peer)) return true;
        return false;
    };
    while (streaming() && tick < 5000) {
        rig.sent.clear();
        rig.tick();
        ++tick;
        size_t cells = 0;
        bool far_this_tick = false;
        for (const Sent& s : rig.take("world_chunk_edits")) {
            const auto& flat = *s.args[1].int32s();
            for (size_t k = 0; k < s.args[2].int32s()->size(); ++k) {
                const GridCell c{flat[k * 4], flat[k * 4 + 1], flat[k * 4 + 2], flat[k * 4 + 3]};
                const bool near = c.face == at.face && std::abs(c.i - at.i) <= JoinStream::EDITS_NEAR &&
                                  std::abs(c.j - at.j) <= JoinStream::EDITS_NEAR;
                if (!near) {
                    far_begun.insert(s.peer);
                    far_this_tick = true;
                }
                EXPECT_FALSE(near && far_begun.count(s.peer)) << "a near cell after the far ones began";
                EXPECT_FALSE(near && far_this_tick) << "a near packet behind a far one on tick " << tick;
                ++seen[s.peer][EditKey(c).bits];
            }
            cells += s.args[2].int32s()->size();
            longest_wait = std::max(longest_wait, tick - last_packet[s.peer]);
            last_packet[s.peer] = tick;
        }
        EXPECT_LE(cells, JoinStream::EDITS_PER_TICK) << "tick " << tick;
    }
    EXPECT_FALSE(streaming());
    // Forty far streams of 2000-cell packets take turns over the budget.
    const int turn = int((CROWD * JoinStream::EDITS_PER_PACKET + JoinStream::EDITS_PER_TICK - 1) /
                         JoinStream::EDITS_PER_TICK);
    EXPECT_LE(longest_wait, turn + JoinStream::EDITS_DRIP_TICKS);
    ASSERT_EQ(seen.size(), size_t(CROWD));
    for (const auto& [peer, cells] : seen) {
        EXPECT_EQ(cells.size(), edits.size()) << "peer " << peer;
        for (const auto& [bits, n] : cells) EXPECT_EQ(n, 1) << "peer " << peer;
    }
}

// The journal replaced while a stream is halfway through it (an admin's
// wipe and load): the stream's place in the old lists points past the new
// ones, and it goes on through the new journal without reading past it.
TEST(JoinStream, a_journal_replaced_under_a_stream_is_read_safely_to_its_end) {
    StreamRig rig;
    const BlockCell at = Geom::block_at(rig.spawn);
    auto& edits = rig.world.edits[0];
    for (int k = 0; k < 2000; ++k) edits[GridCell{at.face, at.i - 40 + k % 80, at.j - 20 + k / 80, 60}] = 3;
    for (int k = 0; k < 6000; ++k) edits[GridCell{k % 6, (k * 37) % Geom::COLS, (k * 91) % Geom::COLS, 50}] = 4;
    for (int peer : {2, 3}) rig.places[peer] = {true, rig.spawn, 0};
    rig.make();
    for (int peer : {2, 3}) rig.stream->start(peer, -1);
    rig.tick(2);  // peer 2 and 3 halfway through the near chunks' chains
    rig.sent.clear();
    PlanetEdits fresh;
    fresh[GridCell{at.face, at.i, at.j, 61}] = 6;
    rig.world.edits[0] = fresh;
    rig.tick(40);
    for (int peer : {2, 3}) EXPECT_FALSE(rig.stream->streaming(peer));
    for (const Sent& s : rig.take("world_chunk_edits"))
        for (int32_t b : *s.args[2].int32s()) EXPECT_EQ(b, 6);
}

// Players who join together split their far packets over the two ticks:
// each still gets one every second tick, never both on the same one.
TEST(JoinStream, a_crowd_joining_at_once_takes_turns_with_far_packets) {
    StreamRig rig;
    for (int k = 0; k < 12000; ++k) rig.world.edits[0][GridCell{Geom::FACE_PX, k % 100, k / 100, 60}] = 4;
    for (int peer : {2, 3, 4, 5}) rig.places[peer] = {true, rig.spawn, 0};
    rig.make();
    for (int peer : {2, 3, 4, 5}) rig.stream->start(peer, -1);
    std::map<int, std::vector<int>> ticks_of;  // peer -> ticks with a packet
    for (int tick = 1; tick <= 20; ++tick) {
        rig.sent.clear();
        rig.tick();
        std::set<int> parity;
        for (const Sent& s : rig.take("world_chunk_edits")) {
            ticks_of[s.peer].push_back(tick);
            parity.insert(s.peer % 2);
        }
        EXPECT_LE(parity.size(), 1u) << "tick " << tick;
    }
    for (const auto& [peer, ticks] : ticks_of) {
        ASSERT_EQ(ticks.size(), 6u) << "peer " << peer;
        for (size_t k = 1; k < ticks.size(); ++k) EXPECT_EQ(ticks[k] - ticks[k - 1], 2) << "peer " << peer;
    }
    EXPECT_EQ(ticks_of.size(), 4u);
}

// The block judge's look-up: the props within reach of a point, across a
// corner where eight chunks meet, safes too (they stream apart from the
// chunks), none of another planet, and a row stored without the stream
// being told is found all the same.
TEST(JoinStream, the_props_near_a_point_are_found_across_chunk_borders) {
    StreamRig rig;
    const auto corner = [](double v) { return std::floor(v / PropGrid::CHUNK) * PropGrid::CHUNK + PropGrid::CHUNK - 0.2; };
    const glm::dvec3 p(corner(rig.spawn.x), corner(rig.spawn.y), corner(rig.spawn.z));
    rig.world.props[0][11] = rig.prop_at(ItemIds::CHEST, p + glm::dvec3(0.8));
    rig.world.props[0][12] = rig.prop_at(ItemIds::SAFE, p - glm::dvec3(2.0, 0.0, 0.0));
    rig.world.props[0][13] = rig.prop_at(ItemIds::CHEST, p + glm::dvec3(0.0, 0.0, 3.5));
    rig.world.props[1][14] = rig.prop_at(ItemIds::CHEST, p);
    rig.make();
    ASSERT_NE(PropGrid::chunk_of(p), PropGrid::chunk_of(p + glm::dvec3(0.8)));
    const auto near = [&] {
        std::vector<int64_t> ids = rig.stream->props_near(0, p, 3.0);
        return std::set<int64_t>(ids.begin(), ids.end());
    };
    EXPECT_EQ(near(), (std::set<int64_t>{11, 12}));
    rig.world.props[0][15] = rig.prop_at(ItemIds::BED, p);
    EXPECT_EQ(near(), (std::set<int64_t>{11, 12, 15}));
    rig.world.props[0].erase(11);
    rig.stream->prop_gone(0, 11);
    EXPECT_EQ(near(), (std::set<int64_t>{12, 15}));
}
