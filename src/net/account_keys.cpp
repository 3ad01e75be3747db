/*
 * Creates random hexadecimal account keys, turns them into salted SHA-256 records and checks a
 * presented key against a stored value. A record reads "s1$", salt, "$", digest; matches splits it
 * there and repeats the digest with the same salt. Stored values without the prefix are compared
 * as they stand.
 */
#include "net/account_keys.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <vector>

#include "engine/core/log.h"

namespace {

std::string to_hex(const unsigned char* data, size_t n) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out.push_back(DIGITS[data[i] >> 4]);
        out.push_back(DIGITS[data[i] & 15]);
    }
    return out;
}

// Returns an empty string when the digest fails, which matches treats as a refusal.
std::string sha256_hex(std::string_view salt, std::string_view key) {
    std::string input;
    input.reserve(salt.size() + 1 + key.size());
    input.append(salt).append(":").append(key);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(input.data(), input.size(), md, &len, EVP_sha256(), nullptr) != 1) return "";
    return to_hex(md, len);
}

constexpr std::string_view PREFIX = "s1$";

}  // namespace

std::string AccountKeys::random_hex(size_t bytes) {
    std::vector<unsigned char> buf(bytes);
    size_t got = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // continues until the buffer is full.
    while (got < bytes) {
        const ssize_t n = getrandom(buf.data() + got, bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Without a secure source there is no safe key to give out.
            engine::log_error("[net] системный источник случайных чисел недоступен");
            return "";
        }
        got += size_t(n);
    }
    return to_hex(buf.data(), buf.size());
}

// Each byte becomes two digits, hence the halving.
std::string AccountKeys::new_key() { return random_hex(KEY_DIGITS / 2); }

std::string AccountKeys::hash(std::string_view key) {
    const std::string salt = random_hex(8);
    return std::string(PREFIX) + salt + "$" + sha256_hex(salt, key);
}

// substr clips a value shorter than the prefix, which then simply compares unequal.
bool AccountKeys::is_hashed(std::string_view stored) { return stored.substr(0, PREFIX.size()) == PREFIX; }

bool AccountKeys::matches(std::string_view stored, std::string_view presented) {
    if (presented.empty() || stored.empty()) return false;
    if (!is_hashed(stored)) return equal_constant_time(stored, presented);
    const std::string_view rest = stored.substr(PREFIX.size());
    const size_t dollar = rest.find('$');
    if (dollar == std::string_view::npos) return false;
    const std::string want = sha256_hex(rest.substr(0, dollar), presented);
    // Without the empty check, a failed digest would equal a record that has nothing after its
    // second "$".
    return !want.empty() && equal_constant_time(rest.substr(dollar + 1), want);
}

bool AccountKeys::equal_constant_time(std::string_view a, std::string_view b) {
    // Lengths are not secret (every key has 16 digits, every hash 64).
    if (a.size() != b.size()) return false;
    // Differences are gathered over the whole length instead of stopping at the first, and
    // volatile keeps the compiler from shortening the loop.
    volatile unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff = diff | (static_cast<unsigned char>(a[i] ^ b[i]));
    return diff == 0;
}
