#pragma once
// Account keys: drawn from the system's secure random source, kept by the
// server only as a salted hash, compared in constant time.
#include <string>
#include <string_view>

class AccountKeys {
public:
    static constexpr size_t KEY_DIGITS = 16;

    // 16 lower-case hexadecimal digits.
    static std::string new_key();
    // "s1$<salt>$<sha-256 of salt and key>", both in hexadecimal.
    static std::string hash(std::string_view key);
    static bool is_hashed(std::string_view stored);
    // Whether a presented key is the one stored (hashed or, in a world file
    // of an older build, plain). An empty key never matches.
    static bool matches(std::string_view stored, std::string_view presented);
    // Compares without an early exit, so timing tells nothing of the content.
    static bool equal_constant_time(std::string_view a, std::string_view b);
    // n random bytes as hexadecimal.
    static std::string random_hex(size_t bytes);
};
