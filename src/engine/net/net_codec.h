#pragma once
// The wire form of remote-call arguments: one tag byte per value, lengths and
// integers as variable-length numbers (zigzag for signed ones), reals and
// vectors as little-endian IEEE bytes.
//
// The decoder is the server's front door: it trusts nothing. A value that is
// truncated, nested too deep, too large, with invalid UTF-8 or a non-finite
// real makes the whole packet fail; nothing is returned half-checked, and no
// length read from the wire is allocated before the bytes behind it exist.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/net_value.h"

namespace engine {

class NetCodec {
public:
    static constexpr size_t MAX_PACKET_BYTES = 256 * 1024;
    // Nesting of arrays and dictionaries; a top-level array argument is level 1.
    static constexpr int MAX_DEPTH = 4;
    // Entries of one array or dictionary. Byte and int32 lists are bounded by
    // the packet size only (an edit batch carries 8000 int32s).
    static constexpr size_t MAX_ENTRIES = 4096;

    static void put_varint(uint64_t v, NetBytes& out);
    static void put_u16(uint16_t v, NetBytes& out);
    static void put_u32(uint32_t v, NetBytes& out);
    static void encode(const NetValue& value, NetBytes& out);
    // Count, then the values.
    static void encode_args(const NetArgs& args, NetBytes& out);

    // Reads from data[pos..size); advances pos. On failure returns false and
    // sets why (a short English reason for the log).
    static bool get_varint(const uint8_t* data, size_t size, size_t& pos, uint64_t& v);
    static bool get_u16(const uint8_t* data, size_t size, size_t& pos, uint16_t& v);
    static bool get_u32(const uint8_t* data, size_t size, size_t& pos, uint32_t& v);
    static bool decode(const uint8_t* data, size_t size, size_t& pos, NetValue& out, std::string& why);
    // The argument list; the packet must end exactly after it.
    static std::optional<NetArgs> decode_args(const uint8_t* data, size_t size, size_t pos, std::string& why);

    static bool is_valid_utf8(std::string_view text);

private:
    static bool decode_at(const uint8_t* data, size_t size, size_t& pos, NetValue& out, int depth, std::string& why);
};

}  // namespace engine
