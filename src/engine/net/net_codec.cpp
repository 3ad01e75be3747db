/*
 * Turns remote-call values into bytes and back. encode appends a tag byte and then the body for
 * that kind, calling itself for the elements of arrays and dictionaries. Decoding moves a cursor,
 * pos, over the same layout: decode_args reads the count and hands each value to decode_at, which
 * recurses with a depth count. The first failure passes false up through every level, so the
 * caller of decode_args gets a complete list or none. An encode case and its decode_at case must
 * change together.
 */
#include "engine/net/net_codec.h"

#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Folds the sign into the lowest bit so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3. Without it -1 would have all 64 bits set and take ten bytes.
uint64_t zigzag(int64_t v) { return (uint64_t(v) << 1) ^ uint64_t(v >> 63); }
// The low bit selects a mask of all zeros or all ones. For 3 the halves are 1 and -1, and 1 ^ -1 =
// -2.
int64_t unzigzag(uint64_t v) { return int64_t(v >> 1) ^ -int64_t(v & 1); }

// Shifting the copied bits fixes the byte order whatever the host uses: 1.0f is 0x3f800000 and
// goes out as 00 00 80 3f.
void put_f32(float f, NetBytes& out) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    NetCodec::put_u32(bits, out);
}

void put_f64(double d, NetBytes& out) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    for (int i = 0; i < 8; ++i) out.push_back(uint8_t(bits >> (8 * i)));
}

// Returns false both for missing bytes and for NaN or infinity. The Vector and Quat cases check
// the remaining size first, so there a false can only mean a non-finite number.
bool get_f32(const uint8_t* data, size_t size, size_t& pos, float& f) {
    uint32_t bits;
    if (!NetCodec::get_u32(data, size, pos, bits)) return false;
    std::memcpy(&f, &bits, 4);
    return std::isfinite(f);
}

bool fail(std::string& why, const char* reason) {
    why = reason;
    return false;
}

}  // namespace

// Seven bits per byte, lowest group first, with the high bit set while more follow. 300 becomes ac
// 02: the low bits 0x2c plus 0x80, then 300 >> 7 = 2. Zero still writes one byte, because the last
// push is outside the loop.
void NetCodec::put_varint(uint64_t v, NetBytes& out) {
    while (v >= 0x80) {
        out.push_back(uint8_t(v) | 0x80);
        v >>= 7;
    }
    out.push_back(uint8_t(v));
}

void NetCodec::put_u16(uint16_t v, NetBytes& out) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void NetCodec::put_u32(uint32_t v, NetBytes& out) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Applies none of the decoder's limits: a value nested too deep or a non-finite real is written
// all the same and refused on decoding. The tag is the enumerator's number, so reordering NetKind
// changes the wire format.
void NetCodec::encode(const NetValue& value, NetBytes& out) {
    out.push_back(uint8_t(value.kind()));
    switch (value.kind()) {
        case NetKind::Nil:
            break;
        case NetKind::Bool:
            out.push_back(value.as_bool() ? 1 : 0);
            break;
        case NetKind::Int:
            put_varint(zigzag(value.as_int()), out);
            break;
        case NetKind::Real:
            put_f64(value.as_real(), out);
            break;
        case NetKind::Text: {
            const std::string& t = *value.text();
            put_varint(t.size(), out);
            out.insert(out.end(), t.begin(), t.end());
            break;
        }
        case NetKind::Vector: {
            const glm::vec3 v = value.as_vector();
            put_f32(v.x, out);
            put_f32(v.y, out);
            put_f32(v.z, out);
            break;
        }
        case NetKind::Quat: {
            const glm::quat q = value.as_quat();
            put_f32(q.x, out);
            put_f32(q.y, out);
            put_f32(q.z, out);
            put_f32(q.w, out);
            break;
        }
        case NetKind::Array: {
            const NetArray& a = *value.array();
            put_varint(a.size(), out);
            for (const NetValue& v : a) encode(v, out);
            break;
        }
        case NetKind::Dict: {
            const NetDict& d = *value.dict();
            put_varint(d.size(), out);
            for (size_t i = 0; i < d.size(); ++i) {
                encode(d.keys[i], out);
                encode(d.values[i], out);
            }
            break;
        }
        case NetKind::Bytes: {
            const NetBytes& b = *value.bytes();
            put_varint(b.size(), out);
            out.insert(out.end(), b.begin(), b.end());
            break;
        }
        case NetKind::Int32s: {
            const NetInt32s& l = *value.int32s();
            put_varint(l.size(), out);
            // The elements carry no tag of their own, unlike the ints of an Array, so a small
            // number costs one byte instead of two.
            for (int32_t v : l) put_varint(zigzag(v), out);
            break;
        }
    }
}

void NetCodec::encode_args(const NetArgs& args, NetBytes& out) {
    put_varint(args.size(), out);
    for (const NetValue& a : args) encode(a, out);
}

// Moves pos past each byte it consumes even when it then fails, so after a false return pos may
// stand inside the number.
bool NetCodec::get_varint(const uint8_t* data, size_t size, size_t& pos, uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (pos >= size) return false;
        const uint8_t b = data[pos++];
        // The tenth byte may only carry the top bit of a 64-bit number.
        if (shift == 63 && b > 1) return false;
        v |= uint64_t(b & 0x7f) << shift;
        if (!(b & 0x80)) return true;
    }
    return false;
}

// pos > size is tested first because size - pos is unsigned and would wrap to a huge number. On
// failure pos and v stay as they were; get_u32 works the same way.
bool NetCodec::get_u16(const uint8_t* data, size_t size, size_t& pos, uint16_t& v) {
    if (pos > size || size - pos < 2) return false;
    v = uint16_t(data[pos] | (data[pos + 1] << 8));
    pos += 2;
    return true;
}

bool NetCodec::get_u32(const uint8_t* data, size_t size, size_t& pos, uint32_t& v) {
    if (pos > size || size - pos < 4) return false;
    v = uint32_t(data[pos]) | uint32_t(data[pos + 1]) << 8 | uint32_t(data[pos + 2]) << 16 |
        uint32_t(data[pos + 3]) << 24;
    pos += 4;
    return true;
}

// Leaves pos just after the value, so more bytes may follow. The packet size limit and the check
// for trailing bytes are made in decode_args only.
bool NetCodec::decode(const uint8_t* data, size_t size, size_t& pos, NetValue& out, std::string& why) {
    return decode_at(data, size, pos, out, 0, why);
}

// out is assigned only once its value is complete and checked, but pos stays wherever a failure
// was found.
bool NetCodec::decode_at(const uint8_t* data, size_t size, size_t& pos, NetValue& out, int depth,
                         std::string& why) {
    if (pos >= size) return fail(why, "truncated");
    const uint8_t tag = data[pos++];
    // A length may never claim more elements than bytes remain: each element
    // takes at least one byte, so nothing is allocated that is not backed.
    auto get_len = [&](uint64_t& n) { return get_varint(data, size, pos, n) && n <= size - pos; };
    switch (NetKind(tag)) {
        case NetKind::Nil:
            out = NetValue();
            return true;
        case NetKind::Bool:
            if (pos >= size) return fail(why, "truncated");
            if (data[pos] > 1) return fail(why, "bad bool");
            out = NetValue(data[pos++] == 1);
            return true;
        case NetKind::Int: {
            uint64_t v;
            if (!get_varint(data, size, pos, v)) return fail(why, "truncated");
            out = NetValue(unzigzag(v));
            return true;
        }
        case NetKind::Real: {
            if (size - pos < 8) return fail(why, "truncated");
            uint64_t bits = 0;
            for (int i = 0; i < 8; ++i) bits |= uint64_t(data[pos + i]) << (8 * i);
            pos += 8;
            double d;
            std::memcpy(&d, &bits, 8);
            if (!std::isfinite(d)) return fail(why, "non-finite real");
            out = NetValue(d);
            return true;
        }
        case NetKind::Text: {
            uint64_t n;
            if (!get_len(n)) return fail(why, "truncated");
            std::string_view t(reinterpret_cast<const char*>(data + pos), size_t(n));
            if (!is_valid_utf8(t)) return fail(why, "invalid utf-8");
            pos += size_t(n);
            out = NetValue(std::string(t));
            return true;
        }
        case NetKind::Vector: {
            glm::vec3 v;
            if (size - pos < 12) return fail(why, "truncated");
            if (!get_f32(data, size, pos, v.x) || !get_f32(data, size, pos, v.y) || !get_f32(data, size, pos, v.z))
                return fail(why, "non-finite real");
            out = NetValue(v);
            return true;
        }
        case NetKind::Quat: {
            float x, y, z, w;
            if (size - pos < 16) return fail(why, "truncated");
            if (!get_f32(data, size, pos, x) || !get_f32(data, size, pos, y) || !get_f32(data, size, pos, z) ||
                !get_f32(data, size, pos, w))
                return fail(why, "non-finite real");
            // The wire order is x, y, z, w, while this glm constructor takes w first.
            out = NetValue(glm::quat(w, x, y, z));
            return true;
        }
        case NetKind::Array: {
            // depth counts the containers around this value. With MAX_DEPTH 4, arrays at depths 0
            // to 3 pass and one at depth 4 fails, since 4 + 1 > 4; a plain value inside the fourth
            // array is still accepted. This also bounds the recursion.
            if (depth + 1 > MAX_DEPTH) return fail(why, "too deep");
            uint64_t n;
            if (!get_len(n)) return fail(why, "truncated");
            if (n > MAX_ENTRIES) return fail(why, "too many entries");
            NetArray a;
            a.reserve(size_t(n));
            for (uint64_t i = 0; i < n; ++i) {
                a.emplace_back();
                if (!decode_at(data, size, pos, a.back(), depth + 1, why)) return false;
            }
            out = NetValue(std::move(a));
            return true;
        }
        case NetKind::Dict: {
            if (depth + 1 > MAX_DEPTH) return fail(why, "too deep");
            uint64_t n;
            // n counts pairs, and a pair takes at least two bytes, while get_len asks for only one
            // per entry. A count that passes with too few bytes behind it fails as truncated in
            // the loop.
            if (!get_len(n)) return fail(why, "truncated");
            if (n > MAX_ENTRIES) return fail(why, "too many entries");
            NetDict d;
            d.keys.reserve(size_t(n));
            d.values.reserve(size_t(n));
            // A key may be of any kind, containers included, and is held to the same depth limit
            // as a value. Duplicate keys are kept in wire order, and NetDict::find then returns
            // the first.
            for (uint64_t i = 0; i < n; ++i) {
                d.keys.emplace_back();
                d.values.emplace_back();
                if (!decode_at(data, size, pos, d.keys.back(), depth + 1, why)) return false;
                if (!decode_at(data, size, pos, d.values.back(), depth + 1, why)) return false;
            }
            out = NetValue(std::move(d));
            return true;
        }
        case NetKind::Bytes: {
            uint64_t n;
            if (!get_len(n)) return fail(why, "truncated");
            out = NetValue(NetBytes(data + pos, data + pos + n));
            pos += size_t(n);
            return true;
        }
        case NetKind::Int32s: {
            uint64_t n;
            if (!get_len(n)) return fail(why, "truncated");
            NetInt32s l;
            l.reserve(size_t(n));
            for (uint64_t i = 0; i < n; ++i) {
                uint64_t v;
                if (!get_varint(data, size, pos, v)) return fail(why, "truncated");
                const int64_t s = unzigzag(v);
                // Checked on the 64-bit number, before narrowing: 2147483648 would otherwise turn
                // into a negative int32.
                if (s < INT32_MIN || s > INT32_MAX) return fail(why, "int32 out of range");
                l.push_back(int32_t(s));
            }
            out = NetValue(std::move(l));
            return true;
        }
    }
    // Reached by a tag byte past the last NetKind.
    return fail(why, "unknown tag");
}

// pos is where the arguments begin, so other data may come before them, while size covers the
// whole packet and is what the limit applies to. A count of zero at the very end gives an empty
// list, which is a success and not nullopt.
std::optional<NetArgs> NetCodec::decode_args(const uint8_t* data, size_t size, size_t pos, std::string& why) {
    if (size > MAX_PACKET_BYTES) {
        why = "packet too large";
        return std::nullopt;
    }
    uint64_t n;
    if (!get_varint(data, size, pos, n) || n > size - pos) {
        why = "truncated";
        return std::nullopt;
    }
    NetArgs args;
    args.reserve(size_t(n));
    for (uint64_t i = 0; i < n; ++i) {
        args.emplace_back();
        if (!decode_at(data, size, pos, args.back(), 0, why)) return std::nullopt;
    }
    if (pos != size) {
        why = "trailing bytes";
        return std::nullopt;
    }
    return args;
}

// Rebuilds each code point, because well-formed lead and continuation bytes are not enough. For e2
// 82 ac, cp goes 0x2, 0x82, 0x20ac, which does need three bytes and passes; c0 80 gives 0, which
// fits in one byte and is refused. Empty text is valid.
bool NetCodec::is_valid_utf8(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const uint8_t c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        uint32_t cp;
        if ((c & 0xe0) == 0xc0) {
            len = 2;
            cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            len = 3;
            cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            len = 4;
            cp = c & 0x07;
        } else {
            // A continuation byte without a lead (80 to bf), or f8 and above.
            return false;
        }
        if (n - i < size_t(len)) return false;
        for (int k = 1; k < len; ++k) {
            if ((s[i + k] & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3f);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return false;
        if (cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += size_t(len);
    }
    return true;
}

}  // namespace engine
