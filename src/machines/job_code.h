#pragma once
// A station job as one whole number (its code) and the prop state key it is
// filed under ("sj<account>_<jid>"). The code holds the output item in bits
// 0-9, the count in 10-17 and the whole seconds left in 18-35; what reads a
// code or a key from a peer gets nothing back for a value it cannot hold.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct JobKey {
    int64_t account = 0;
    int jid = 0;
};

struct DecodedJob {
    int out = 0;
    int count = 0;
    int64_t left_seconds = 0;
};

class JobCode {
public:
    static constexpr int JID_MAX = 999999;
    static constexpr int64_t LEFT_MAX = 262143;
    static constexpr int COUNT_MAX = 255;
    static constexpr int64_t CODE_LIMIT = int64_t(1) << 36;

    // Whole seconds: any fraction counts as a full second, never below 0.
    static int64_t whole_seconds(double left);
    static int64_t encode(int out, int count, double left);
    // Nothing for a negative code or one of 36 bits or more, an output that
    // is no known item, or a count of 0.
    static std::optional<DecodedJob> decode(int64_t code);

    static std::string key(int64_t account, int jid);
    // "sj", digits, "_", digits 1..999999; nothing for any other text.
    static std::optional<JobKey> parse_key(std::string_view key);
    // The key's prefix for one account: "sj<account>_".
    static std::string prefix(int64_t account);
};
