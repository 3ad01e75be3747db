/*
 * Builds and parses the keys of two-account threads, and bounds both a message's length and a
 * thread's rows.
 */
#include "net/mail_box.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "net/utf8_text.h"

std::string MailBox::thread_key(int64_t a, int64_t b) {
    // Accounts 7 and 3 give "3:7" whichever of them writes.
    return engine::strf("%lld:%lld", (long long)std::min(a, b), (long long)std::max(a, b));
}

std::string MailBox::clean(std::string_view text) {
    std::u32string t = Utf8Text::trim(Utf8Text::decode(text));
    // Cutting after the trim can leave a space at the end.
    if (t.size() > MAIL_MAX_LEN) t.resize(MAIL_MAX_LEN);
    return Utf8Text::encode(t);
}

void MailBox::append(std::vector<MailRow>& thread, MailRow row) {
    thread.push_back(std::move(row));
    // The size check keeps end() - 100 inside the vector; at 101 rows one goes from the front.
    if (thread.size() > MAIL_KEEP) thread.erase(thread.begin(), thread.end() - long(MAIL_KEEP));
}

std::optional<std::pair<int64_t, int64_t>> MailBox::pair_of(std::string_view key) {
    const size_t colon = key.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    long long a = 0, b = 0;
    const char* end = key.data() + key.size();
    auto [pa, ea] = std::from_chars(key.data(), key.data() + colon, a);
    auto [pb, eb] = std::from_chars(key.data() + colon + 1, end, b);
    // Each number must fill its whole side, so "5:" and "5:7x" give none; the order is not
    // checked.
    if (ea != std::errc() || eb != std::errc() || pa != key.data() + colon || pb != end) return std::nullopt;
    return std::pair<int64_t, int64_t>{a, b};
}
