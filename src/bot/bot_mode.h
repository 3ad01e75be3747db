#pragma once
// Whether this process runs as a player bot. Parts of the game that must act
// differently for a bot's hero (a grave a bot strikes is broken, not opened)
// ask this instead of reading the command line themselves.
#include <string_view>

#include "engine/core/command_line.h"

class BotMode {
public:
    // The option, without its "--".
    static constexpr std::string_view FLAG = "bot";

    static bool is_bot(const engine::CommandLine& command_line);
};
