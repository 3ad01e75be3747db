/*
 * Splits the raw text of a request head into its parts, and decodes or encodes the values of
 * queries and forms. Parsing never reports failure: what is missing or malformed is left empty or
 * passed over, so a caller has to check the fields it needs. The query comes out still encoded;
 * one value is looked up in it and decoded in a later step. Nothing is kept between calls.
 */
#include "engine/net/http_head.h"

#include <cstdint>

namespace engine {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

HttpHead HttpHead::parse(std::string_view head) {
    HttpHead h;
    size_t at = 0;
    bool first = true;
    while (at <= head.size()) {
        size_t end = head.find('\n', at);
        if (end == std::string_view::npos) end = head.size();
        std::string_view line = head.substr(at, end - at);
        // Splitting at the line feed and then dropping one carriage return accepts both kinds of
        // line ending.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        at = end + 1;
        if (first) {
            first = false;
            // Without a space the whole line becomes the method, and the target falls back to "/"
            // below.
            const size_t sp = line.find(' ');
            h.method = std::string(line.substr(0, sp));
            if (sp != std::string_view::npos) {
                std::string_view rest = line.substr(sp + 1);
                h.target = std::string(rest.substr(0, rest.find(' ')));
            }
            continue;
        }
        if (line.empty()) break;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        h.headers.emplace_back(std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1))));
    }
    if (h.target.empty()) h.target.push_back('/');
    // For "/a?x=1?y" q is 2: path is "/a", rest is "x=1?y" and query ends before the second "?",
    // at "x=1".
    const size_t q = h.target.find('?');
    h.path = h.target.substr(0, q);
    if (q != std::string::npos) {
        const std::string rest = h.target.substr(q + 1);
        h.query = rest.substr(0, rest.find('?'));
    }
    return h;
}

std::optional<std::string> HttpHead::header(std::string_view name) const {
    for (const auto& [n, v] : headers)
        if (same_name(n, name)) return v;
    return std::nullopt;
}

std::vector<std::string> HttpHead::headers_named(std::string_view name) const {
    std::vector<std::string> out;
    for (const auto& [n, v] : headers)
        if (same_name(n, name)) out.push_back(v);
    return out;
}

std::string HttpForm::decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            // "%4a" gives 4 * 16 + 10 = 74, the letter J. Adding 2 and the loop's own step then
            // pass both digits.
            out += char(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string HttpForm::encode(std::string_view text) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out;
    // The byte must be unsigned: a negative char shifted right would index before DIGITS.
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += DIGITS[c >> 4];
            out += DIGITS[c & 15];
        }
    }
    return out;
}

std::string HttpForm::value(std::string_view pairs, std::string_view name) {
    size_t at = 0;
    while (at <= pairs.size()) {
        size_t end = pairs.find('&', at);
        if (end == std::string_view::npos) end = pairs.size();
        const std::string_view piece = pairs.substr(at, end - at);
        // The "=" must follow the name directly: looking for "a" in "ab=1&a=2" passes over "ab=1"
        // and returns "2". Names are compared undecoded, and an absent name looks the same as an
        // empty value.
        if (piece.size() > name.size() && piece.substr(0, name.size()) == name && piece[name.size()] == '=')
            return decode(piece.substr(name.size() + 1));
        at = end + 1;
    }
    return {};
}

bool same_secret(std::string_view a, std::string_view b) {
    // Every byte of the longer text is looked at whatever the others hold.
    const size_t n = a.size() > b.size() ? a.size() : b.size();
    // The length difference is noted here because missing bytes count as 0 below; "a" would
    // otherwise equal "a" plus a zero byte.
    uint8_t diff = a.size() == b.size() ? 0 : 1;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t x = i < a.size() ? uint8_t(a[i]) : 0;
        const uint8_t y = i < b.size() ? uint8_t(b[i]) : 0;
        diff |= uint8_t(x ^ y);
    }
    return diff == 0;
}

}  // namespace engine
