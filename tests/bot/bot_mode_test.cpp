/*
 * Parses short argument lists with the program's real option table and checks which ones select
 * bot mode.
 */
#include "bot/bot_mode.h"

#include <gtest/gtest.h>

namespace {

TEST(BotMode, only_the_bot_flag_makes_a_bot) {
    auto parse = [](std::vector<std::string> args) {
        return engine::CommandLine::parse(args, engine::program_options());
    };
    EXPECT_TRUE(BotMode::is_bot(parse({"--bot", "--name=Ива"})));
    EXPECT_FALSE(BotMode::is_bot(parse({"--server"})));
    // Sharing the prefix "--bot" is not enough to match.
    EXPECT_FALSE(BotMode::is_bot(parse({"--botany"})));
    EXPECT_FALSE(BotMode::is_bot(parse({})));
}

}  // namespace
