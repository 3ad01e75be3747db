/*
 * Reads a key name, in any letter case, by trying three forms in turn: a single letter or digit,
 * F1 to F12, then the table of named keys.
 */
#include "engine/input/input_event.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {

struct NamedKey {
    std::string_view name;
    Key key;
};
constexpr NamedKey NAMED_KEYS[] = {
    {"esc", Key::ESCAPE},  {"escape", Key::ESCAPE}, {"tab", Key::TAB},     {"space", Key::SPACE},
    {"enter", Key::ENTER}, {"backspace", Key::BACKSPACE}, {"shift", Key::SHIFT}, {"ctrl", Key::CTRL},
    {"alt", Key::ALT},     {"up", Key::UP},         {"down", Key::DOWN},   {"left", Key::LEFT},
    {"right", Key::RIGHT}, {"back", Key::BACK},
};

}  // namespace

Key key_from_name(std::string_view name) {
    std::string low(name);
    for (char& c : low) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (low.size() == 1) {
        const char c = low[0];
        // Counts on Key listing the letters in order: 'c' gives A + 2, which is C.
        if (c >= 'a' && c <= 'z') return Key(int(Key::A) + (c - 'a'));
        if (c >= '0' && c <= '9') return Key(int(Key::NUM_0) + (c - '0'));
    }
    if (low.size() >= 2 && low[0] == 'f') {
        int n = 0;
        for (size_t i = 1; i < low.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(low[i]))) return Key::UNKNOWN;
            n = n * 10 + (low[i] - '0');
            // Stopping inside the loop keeps n small however many digits follow.
            if (n > 12) return Key::UNKNOWN;
        }
        // "f5" gives F1 + 4; "f0" falls through to the table and ends as UNKNOWN.
        if (n >= 1) return Key(int(Key::F1) + n - 1);
    }
    for (const NamedKey& k : NAMED_KEYS)
        if (k.name == low) return k.key;
    return Key::UNKNOWN;
}

}  // namespace engine
