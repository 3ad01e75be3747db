/*
 * Parses one argument list that mixes good, repeated, malformed and unknown options, then checks
 * what each lookup gives back.
 */
#include "engine/core/command_line.h"

#include <gtest/gtest.h>

using engine::CommandLine;

TEST(CommandLine, values_flags_and_unknowns) {
    const CommandLine cl = CommandLine::parse(
        {"--server", "--port=28000", "--seed=-5", "--world=/tmp/w.json", "--wat", "stray", "--name=Бот", "--port=28001",
         "--fps=abc", "--host="},
        engine::program_options());
    EXPECT_TRUE(cl.has("server"));
    EXPECT_FALSE(cl.value("server").has_value());  // a bare flag has no value
    EXPECT_EQ(cl.int_or("port", 27015), 28001);     // the last one wins
    EXPECT_EQ(cl.int_or("seed", 1337), -5);
    EXPECT_EQ(cl.value_or("world", ""), "/tmp/w.json");
    EXPECT_EQ(cl.value_or("name", ""), "Бот");
    EXPECT_EQ(cl.int_or("fps", 30), 30);  // not a number: the fallback
    // An empty value still counts as given, so the fallback is not used.
    EXPECT_EQ(cl.value_or("host", "x"), "");
    EXPECT_FALSE(cl.has("bot"));
    // Unknown arguments are kept whole and in order, dashes included.
    EXPECT_EQ(cl.unknown(), (std::vector<std::string>{"--wat", "stray"}));
}
