// A walk that fails where the bot stands on open ground is no pit: no wall
// beside it to cut a step into, no rim to raise a pillar to, and a floor
// that walks out of any box. The bot used to say it was stuck in a pit
// there all the same, once or more an hour on every walk that found no way
// (a tree, a drop, a work table), while it walked on a moment later. The
// report is kept for a pit truly shut: its floor closed all round, no step
// to cut, nothing to stand on.
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "bot/bot.h"
#include "bot/bot_builder.h"
#include "bot_builder_test_seam.h"
#include "offline_bot.h"
#include "planet/vox.h"
#include "player/hero_scene.h"
#include "sandbox_fixture.h"

namespace {

struct PitShape {
    const char* what;
    // Digs the shape into stone flattened at `top` and returns the layer the hero stands on.
    std::function<int(SandboxFixture&)> dig;
    bool sheltered;  // another's shelter beside: its ground takes no step
    bool says;       // the stuck report is due
};

void PrintTo(const PitShape& s, std::ostream* os) { *os << s.what; }

void set(SandboxFixture& f, int di, int dj, int y, int b) {
    f.w().set_block_ijy(f.base.face, f.base.i + di, f.base.j + dj, y, b);
}

const PitShape SHAPES[] = {
    {"flat open ground", [](SandboxFixture& f) { return f.top; }, false, false},
    // Every wall four columns off: none beside the feet, and a step of one
    // layer up leads out.
    {"the middle of a wide hollow one layer deep",
     [](SandboxFixture& f) {
         for (int di = -4; di <= 4; ++di)
             for (int dj = -4; dj <= 4; ++dj) set(f, di, dj, f.top, Vox::AIR);
         return f.top - 1;
     },
     false, false},
    // As on top of a pillar raised one step short of the rim: the rim is a
    // step up on every side, and the walk failed for another reason.
    {"a hole one layer deep",
     [](SandboxFixture& f) {
         set(f, 0, 0, f.top, Vox::AIR);
         return f.top - 1;
     },
     false, false},
    {"a shaft three deep in a shelter's ground, nothing carried",
     [](SandboxFixture& f) {
         for (int y = f.top - 2; y <= f.top; ++y) set(f, 0, 0, y, Vox::AIR);
         return f.top - 3;
     },
     true, true},
};

struct PitReport : SandboxFixture, ::testing::WithParamInterface<PitShape> {
    PitReport() : SandboxFixture("pitreport") {}
};

TEST_P(PitReport, a_failed_walk_says_it_is_stuck_in_a_pit_only_where_the_floor_is_shut) {
    const PitShape& s = GetParam();
    scene.flatten(base, top, 12);
    const int floor = s.dig(*this);
    ASSERT_TRUE(scene.run_until_idle());
    scene.stand(base, floor);
    bot = add_offline_bot(scene, "Лесоруб", "builder", dir, 7);
    ASSERT_TRUE(run(120, [&] { return bot->started(); }));
    scene.player->inv.inventory.clear();
    BotBuilder& b = bot->builder();
    ASSERT_EQ(bot->ground().stand_now(), (GridCell{base.face, base.i, base.j, floor + 1}));
    if (s.sheltered) {
        BotBuilderTestSeam::shelters(b) = {GridCell{base.face, base.i, base.j, top + 1}};
        BotBuilderTestSeam::zones(b).expire();
    }
    bot->walker().set_goal(BotGround::cell_centre({base.face, base.i, base.j - 20, top + 1}));
    lines.clear();
    bot->enter("idle");
    BotBuilderTestSeam::escape_pit(b);
    EXPECT_EQ(count("ОТЧЁТ: застрял в яме"), s.says ? 1 : 0);
    // Nothing to climb or cut in any of them: the bot stays as it was.
    EXPECT_EQ(bot->state, "idle");
}

INSTANTIATE_TEST_SUITE_P(Shapes, PitReport, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<PitShape>& i) { return "case_" + std::to_string(i.index); });

}  // namespace
