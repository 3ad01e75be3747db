#pragma once
// One case of a pit table: the bot sent walking home from down in the pit,
// and the end of the case: the log of a failed case (less the HUD and the
// heartbeats) printed, and the bot let go before the next case starts its own.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "offline_bot.h"
#include "player/hero_life.h"
#include "sandbox_fixture.h"

// Fed all the while, for up to two minutes of play: true once it stands
// above the ground's layer.
inline bool walk_out_of_pit(SandboxFixture& f) {
    f.lines.clear();
    f.bot->walker().go_to(f.bot->builder().home_center(), "", 2.0);
    bool out = false;
    run_scene_frames(f.scene, 60 * 120, [&] {
        f.scene.player->life().survival.vitals.hunger = 20.0;
        const GridCell st = f.bot->ground().stand_now();
        out = st != BotBuilder::NO_CELL && st.y > f.top;
        return out;
    });
    return out;
}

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
