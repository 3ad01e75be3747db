#pragma once
// The end of one case of a pit table: the log of a failed case (less the
// HUD and the heartbeats) printed, and the bot let go before the next case
// starts its own.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "bot/bot.h"
#include "sandbox_fixture.h"

inline void end_pit_case(SandboxFixture& f) {
    if (testing::Test::HasFailure())
        for (const std::string& l : f.lines)
            if (l.find("[hud]") == std::string::npos && l.find(" home/") == std::string::npos)
                std::printf("   %s\n", l.substr(0, 160).c_str());
    // Keys let go: a bot that got out mid-stride would walk the next case's hero on.
    f.bot->body().release_all();
    f.bot->queue_free();
    f.scene.frames(2);
    f.bot = nullptr;
}
