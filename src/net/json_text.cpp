/*
 * Appends JSON text to the caller's string without clearing it, so several calls build one
 * document piece by piece. The recursive writer walks a tree and hands numbers and strings to the
 * scalar writers, which callers can also use directly for data never held in a tree. Separators
 * between values written directly are the caller's job.
 */
#include "net/json_text.h"

#include <charconv>
#include <cmath>

using engine::Json;

void JsonText::integer(std::string& out, int64_t v) {
    // The longest int64_t text is 20 characters with its sign, so the conversion always fits and
    // its error code needs no test.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void JsonText::real(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
    // "3000" would read back as an integer: keep it a real.
    for (const char* c = buf; c != r.ptr; ++c)
        if (*c == '.' || *c == 'e') return;
    // Reached when the digits look whole: 3000.0 gives "3000" and becomes "3000.0", while 1e+300
    // has already returned at its 'e'.
    out += ".0";
}

void JsonText::string(std::string& out, const std::string& s) {
    bool plain = true;
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up take the slow path too, since their UTF-8 must be checked there.
        if (u < 0x20 || u == '"' || u == '\\' || u >= 0x80) {
            plain = false;
            break;
        }
    }
    if (plain) {
        out += '"';
        out += s;
        out += '"';
        return;
    }
    out += Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The colon is included, so the value must be appended next.
void JsonText::id_key(std::string& out, int64_t id) {
    out += '"';
    integer(out, id);
    out += "\":";
}

void JsonText::value(std::string& out, const Json& v) {
    switch (v.type()) {
    case Json::value_t::null:
        out += "null";
        return;
    case Json::value_t::boolean:
        out += v.get<bool>() ? "true" : "false";
        return;
    case Json::value_t::number_integer:
        integer(out, v.get<int64_t>());
        return;
    // Kept apart from the signed case: a value above INT64_MAX would come out negative through
    // integer().
    case Json::value_t::number_unsigned: {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v.get<uint64_t>());
        out.append(buf, r.ptr);
        return;
    }
    case Json::value_t::number_float:
        real(out, v.get<double>());
        return;
    case Json::value_t::string:
        string(out, v.get_ref<const std::string&>());
        return;
    case Json::value_t::array: {
        out += '[';
        bool first = true;
        for (const Json& e : v) {
            if (!first) out += ',';
            first = false;
            value(out, e);
        }
        out += ']';
        return;
    }
    case Json::value_t::object: {
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) out += ',';
            first = false;
            string(out, it.key());
            out += ':';
            value(out, it.value());
        }
        out += '}';
        return;
    }
    default:
        out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
}
