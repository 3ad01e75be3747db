#pragma once
// The pager's rules on the server: which thread two accounts share, what of
// a typed text is kept, and how long a thread grows. Pure functions on the
// rows the world file keeps.
#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "net/server_world.h"

class MailBox {
public:
    static constexpr size_t MAIL_MAX_LEN = 400;  // characters of one message
    static constexpr size_t MAIL_KEEP = 100;     // rows a thread keeps

    // "small:large": both directions of a pair share one thread.
    static std::string thread_key(int64_t a, int64_t b);
    // The two accounts of a thread key; none for a key of another shape.
    static std::optional<std::pair<int64_t, int64_t>> pair_of(std::string_view key);
    // White space trimmed at both ends, then cut to 400 characters (never
    // inside a character's bytes). Empty when nothing is left.
    static std::string clean(std::string_view text);
    // Appends and drops the oldest rows beyond 100.
    static void append(std::vector<MailRow>& thread, MailRow row);
};
