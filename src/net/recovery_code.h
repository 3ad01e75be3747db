#pragma once
// The recovery code by which a player carries an account to another device:
// the account number, then the key in groups of four, e.g. "17-0A1B-2C3D-4E5F-6071".
#include <cstdint>
#include <string>
#include <string_view>

class RecoveryCode {
public:
    // "" when there is no account or no key.
    static std::string make(int64_t account, std::string_view key);

    struct Parsed {
        int64_t account = 0;
        std::string key;
        std::string error;  // "" on success, else the Russian reason
    };
    static Parsed parse(std::string_view code);
};
