/*
 * Sends lists of values through NetCodec::encode_args and decode_args and checks that they come
 * back equal, or that a bad packet gives no list at all. Valid values go through round_trip; the
 * broken packets are either written out byte by byte or made by encoding a value that the decoder
 * must refuse. The last test feeds the decoder random bytes and damaged copies of one valid
 * packet, where surviving matters more than the result.
 */
#include "engine/net/net_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/rng.h"

using engine::NetArgs;
using engine::NetArray;
using engine::NetBytes;
using engine::NetCodec;
using engine::NetDict;
using engine::NetInt32s;
using engine::NetValue;

namespace {

NetDict dict_of(std::initializer_list<std::pair<NetValue, NetValue>> entries) {
    NetDict d;
    for (const auto& [k, v] : entries) d.set(k, v);
    return d;
}

// Wraps the integer 7 in the given number of one-element arrays: nested(0) is the bare 7 and
// nested(2) is [[7]]. The depth tests use it to land exactly on the limit or one past it.
NetValue nested(int levels) {
    NetValue v(int64_t(7));
    for (int i = 0; i < levels; ++i) v = NetValue(NetArray{v});
    return v;
}

// Gives an empty optional when the decoder refuses the packet. The reason is copied out in both
// cases, so a failed assertion can print it.
std::optional<NetArgs> round_trip(const NetArgs& args, std::string* why_out = nullptr) {
    NetBytes bytes;
    NetCodec::encode_args(args, bytes);
    std::string why;
    auto back = NetCodec::decode_args(bytes.data(), bytes.size(), 0, why);
    if (why_out) *why_out = why;
    return back;
}

// Encodes without checking that the result can be decoded, which is why the refusal test can use
// it to build packets with too much depth or a NaN.
NetBytes encode_one(const NetValue& v) {
    NetBytes bytes;
    NetCodec::encode_args({v}, bytes);
    return bytes;
}

}  // namespace

TEST(NetCodec, every_kind_survives_a_round_trip) {
    const NetValue cases[] = {
        NetValue(),
        NetValue(true),
        NetValue(false),
        NetValue(int64_t(0)),
        NetValue(int64_t(-1)),
        NetValue(std::numeric_limits<int64_t>::min()),
        NetValue(std::numeric_limits<int64_t>::max()),
        NetValue(950000000000LL),
        NetValue(0.0),
        NetValue(-3.25e300),
        NetValue(std::string()),
        NetValue("Игрок «ёж» 🚀"),
        NetValue(glm::vec3(1.5f, -2.0f, 3000.25f)),
        NetValue(glm::quat(0.5f, -0.5f, 0.25f, 1.0f)),
        NetValue(NetArray{}),
        NetValue(NetArray{NetValue(1), NetValue("a"), NetValue(2.5), NetValue(NetArray{NetValue(false)})}),
        // Integer keys stay integers, text keys text, mixed in one dictionary.
        NetValue(dict_of({{NetValue(3), NetValue("три")}, {NetValue("3"), NetValue(int64_t(3))},
                          {NetValue(-70), NetValue(dict_of({{NetValue(101), NetValue(5)}}))}})),
        NetValue(NetBytes{}),
        NetValue(NetBytes{0, 1, 127, 128, 255}),
        NetValue(NetInt32s{}),
        NetValue(NetInt32s{0, -1, 4351, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}),
        nested(NetCodec::MAX_DEPTH),
    };
    for (const NetValue& v : cases) {
        SCOPED_TRACE(engine::net_kind_name(v.kind()));
        std::string why;
        // The 42 behind the tested value shows that the decoder used up exactly that value's
        // bytes. One byte too many or too few would spoil the second value even if the first
        // looked right.
        auto back = round_trip({v, NetValue(int64_t(42))}, &why);
        ASSERT_TRUE(back) << why;
        ASSERT_EQ(back->size(), 2u);
        EXPECT_EQ((*back)[0], v);
        EXPECT_EQ((*back)[0].kind(), v.kind());
        EXPECT_EQ((*back)[1].as_int(), 42);
    }
    // A packet that holds zero values is valid; a packet of zero bytes is not, as the "empty" case
    // of the next test shows.
    auto empty = round_trip({});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(NetCodec, bad_packets_are_refused_whole) {
    const float nan_f = std::numeric_limits<float>::quiet_NaN();
    // Cut by two bytes below, so its text is shorter than the length written in front of it.
    NetBytes full_text = encode_one(NetValue("abcdef"));
    NetBytes wide_dict;
    {
        NetDict d;
        // The loop runs up to and including MAX_ENTRIES, which makes one entry too many. Keys and
        // values are two parallel lists and must grow together.
        for (int i = 0; i <= int(NetCodec::MAX_ENTRIES); ++i) d.keys.emplace_back(i), d.values.emplace_back(0);
        wide_dict = encode_one(NetValue(d));
    }
    // The payload alone already fills MAX_PACKET_BYTES, so the bytes that describe it push the
    // packet over the limit.
    NetBytes oversized = encode_one(NetValue(NetBytes(NetCodec::MAX_PACKET_BYTES, 1)));
    struct Case {
        const char* name;
        NetBytes bytes;
    };
    // The depth limit is tested from both sides: nested(MAX_DEPTH) passes the round trip above,
    // and one more level fails here. A dictionary counts as a level too, so one that holds
    // nested(MAX_DEPTH) is also too deep.
    const Case cases[] = {
        {"empty", {}},
        {"count without values", {2, 3, 2}},
        {"truncated text", NetBytes(full_text.begin(), full_text.end() - 2)},
        {"truncated real", {1, 3, 0, 0, 0}},
        {"too deep", encode_one(nested(NetCodec::MAX_DEPTH + 1))},
        {"dict too deep", encode_one(NetValue(dict_of({{NetValue(1), nested(NetCodec::MAX_DEPTH)}})))},
        {"too many entries", wide_dict},
        {"oversized", oversized},
        {"invalid utf-8", {1, 4, 2, 0xc3, 0x28}},
        {"overlong utf-8", {1, 4, 2, 0xc0, 0xaf}},
        {"surrogate", {1, 4, 3, 0xed, 0xa0, 0x80}},
        {"nan real", encode_one(NetValue(std::numeric_limits<double>::quiet_NaN()))},
        {"infinite real", encode_one(NetValue(std::numeric_limits<double>::infinity()))},
        {"nan in vector", encode_one(NetValue(glm::vec3(0.0f, nan_f, 0.0f)))},
        {"nan in quat", encode_one(NetValue(glm::quat(nan_f, 0.0f, 0.0f, 0.0f)))},
        {"bad bool", {1, 1, 7}},
        {"unknown tag", {1, 99}},
        {"trailing bytes", {1, 0, 0}},
        {"huge length", {1, 4, 0xff, 0xff, 0xff, 0xff, 0x0f, 'a'}},
        {"varint too long", {1, 2, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}},
        {"int32 out of range", {1, 10, 1, 0x80, 0x80, 0x80, 0x80, 0x10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(NetCodec::decode_args(c.bytes.data(), c.bytes.size(), 0, why));
        // A refusal must come with a reason, whichever check it failed.
        EXPECT_FALSE(why.empty());
    }
}

// Random and mutated packets must never crash, hang or leak; the sanitizer
// build of this test is what proves it.
TEST(NetCodec, survives_random_and_mutated_packets) {
    // The fixed seed replays the same packets on each run, so a failure can be repeated.
    engine::Rng rng(20260101);
    NetDict row;
    row.set(NetValue(2), NetValue(NetArray{NetValue(glm::vec3(1, 2, 3)), NetValue(glm::vec3(0, 0, -1)),
                                          NetValue(glm::vec3(0, 1, 0)), NetValue(17), NetValue(-1), NetValue(0)}));
    row.set(NetValue("kit"), NetValue(dict_of({{NetValue("bag"), NetValue(dict_of({{NetValue("101"), NetValue(3)}}))}})));
    const NetArgs seed_args = {NetValue(row), NetValue("ник"), NetValue(NetInt32s{4, 100, 200, 64}),
                               NetValue(NetBytes{1, 2, 3}), NetValue(2.5), NetValue(glm::quat(1, 0, 0, 0))};
    NetBytes seed;
    NetCodec::encode_args(seed_args, seed);
    int decoded = 0;
    for (int round = 0; round < 300000; ++round) {
        NetBytes p;
        // One round in three is pure noise of 0 to 64 bytes. The others damage a valid packet,
        // which gets further into the decoder before something is wrong.
        if (round % 3 == 0) {
            p.resize(size_t(rng.randi_range(0, 64)));
            for (auto& b : p) b = uint8_t(rng.next_u32());
        } else {
            p = seed;
            const int edits = rng.randi_range(1, 4);
            for (int e = 0; e < edits; ++e) {
                const size_t at = size_t(rng.randi_range(0, int(p.size()) - 1));
                switch (rng.randi_range(0, 3)) {
                    case 0: p[at] = uint8_t(rng.next_u32()); break;
                    case 1: p[at] ^= uint8_t(1u << rng.randi_range(0, 7)); break;
                    // Cuts the packet at the chosen byte; when that is byte 0 nothing is left.
                    case 2: p.resize(at); break;
                    default: p.insert(p.begin() + long(at), uint8_t(rng.next_u32())); break;
                }
                // The next edit picks a position from 0 to size - 1, which does not exist in an
                // empty packet.
                if (p.empty()) break;
            }
        }
        std::string why;
        if (NetCodec::decode_args(p.data(), p.size(), 0, why)) ++decoded;
    }
    // Some mutations keep a valid packet; the point is surviving the rest.
    EXPECT_GT(decoded, 0);
}
