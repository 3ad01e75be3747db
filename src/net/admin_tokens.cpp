/*
 * Makes and checks form tokens as keyed hashes (HMAC-SHA256 in hex), so a check recomputes the
 * hash rather than looking anything up. The texts hashed for login and session forms start with
 * different words, so a token of one kind does not pass as the other. With an empty key the hash
 * comes out empty, and both checks refuse that.
 */
#include "net/admin_tokens.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/net/http_head.h"

std::string AdminTokens::_mac(std::string_view text) const {
    if (_key.empty()) return {};
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!HMAC(EVP_sha256(), _key.data(), int(_key.size()), reinterpret_cast<const unsigned char*>(text.data()),
              text.size(), out, &len))
        return {};
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < len; ++i) {
        hex += DIGITS[out[i] >> 4];
        hex += DIGITS[out[i] & 15];
    }
    return hex;
}

std::string AdminTokens::login_form(double now_unix) const {
    const std::string stamp = std::to_string(int64_t(std::floor(now_unix)));
    const std::string mac = _mac("login:" + stamp);
    return mac.empty() ? std::string() : stamp + "." + mac;
}

bool AdminTokens::login_form_ok(std::string_view token, double now_unix) const {
    const size_t dot = token.find('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view stamp = token.substr(0, dot);
    int64_t at = 0;
    auto [ptr, ec] = std::from_chars(stamp.data(), stamp.data() + stamp.size(), at);
    if (ec != std::errc() || ptr != stamp.data() + stamp.size()) return false;
    const double age = now_unix - double(at);
    // The stamp is in whole seconds, so a token made at 1000.9 carries 1000 and expires just after
    // 1600. The five seconds below zero allow for a clock set back slightly.
    if (age < -5.0 || age > LOGIN_FORM_LIFE) return false;
    const std::string mac = _mac("login:" + std::string(stamp));
    return !mac.empty() && engine::same_secret(token.substr(dot + 1), mac);
}

std::string AdminTokens::session_form(std::string_view session) const {
    return _mac("form:" + std::string(session));
}

bool AdminTokens::session_form_ok(std::string_view token, std::string_view session) const {
    const std::string mac = session_form(session);
    return !mac.empty() && engine::same_secret(token, mac);
}
