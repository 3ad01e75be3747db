#include "ui/hud.h"

#include <algorithm>

#include "engine/core/log.h"

namespace {

// Characters, not bytes: the notices are Russian.
size_t utf8_length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

void HUD::notify(std::string_view text) {
    _notice = std::string(text);
    ++_count;
    engine::log_info(engine::strf("[hud] %s", _notice.c_str()));
}

double HUD::notice_seconds(std::string_view text) {
    return std::clamp(2.5 + 0.055 * double(utf8_length(text)), 4.0, 16.0);
}
