// The course's rules on a real World with the training ground: the fence,
// help and repeat, speaking in step with the voice, the overlay's counts and
// keycaps, free roam for a graduate and the replay of zone 9.
#include <gtest/gtest.h>

#include "engine/audio/audio_player.h"
#include "engine/audio/null_audio.h"
#include "engine/ui/panel.h"
#include "engine/ui/texture_rect.h"
#include "tutorial/course_scene.h"
#include "tutorial/iskra.h"
#include "tutorial/tutorial_dressing.h"
#include "tutorial/tutorial_entry.h"
#include "tutorial/tutorial_lines.h"
#include "tutorial/tutorial_overlay.h"
#include "../ui/hud_test_seam.h"

TEST(TutorialCourseRules, the_fence_puts_back_a_hero_in_a_later_cell_or_high_over_a_wall) {
    const TutorialRecord start{};
    Course t(true, &start);
    ASSERT_TRUE(t.until_step("z1_look"));
    const TutorialBase& b = t.base();
    const glm::dvec3 home = b.zone_start(0);
    struct Row {
        const char* where;
        glm::dvec3 at;
        bool back;
    };
    const Row rows[] = {
        {"in zone 0's own cell", b.zone_point(0, 2, 2, 1.0), false},
        {"in the lobby", b.zone_point(-1, 3, 3, 1.0), false},
        {"over a wall into zone 1", b.zone_point(1, 0, 0, 1.0), true},
        {"6 m over a wall line", b.floor_point(8.5, 4.5, 6.0), true},
        {"5 m over a wall line", b.floor_point(8.5, 4.5, 5.0), false},
        {"outside the fence", b.floor_point(-12.5, 4.5, 1.0), true},
        {"sunk under the start", home - glm::normalize(home) * 5.0, true},
    };
    for (const Row& r : rows) {
        t.stand_at(home - glm::normalize(home));
        EXPECT_EQ(t.put_back_from(r.at), r.back) << r.where;
    }
}

TEST(TutorialCourseRules, help_after_20_s_repeat_after_40_s_and_the_voice_in_step_with_the_subtitle) {
    engine::NullAudio audio;
    const TutorialRecord start{};
    Course t(true, &start, &audio);
    ASSERT_TRUE(t.until_step("z1_look"));
    // The line said is the keyboard variant; its recording plays and the
    // course speaks exactly as long as it lasts.
    EXPECT_EQ(t.c->last_hint, "z1_look_pc");
    const engine::PcmStreamPtr line = TutorialEntry::voice_stream("z1_look_pc");
    ASSERT_NE(line, nullptr);
    ASSERT_NE(t.c->voice_player(), nullptr);
    EXPECT_EQ(t.c->voice_player()->stream()->frame_count(), line->frame_count());
    EXPECT_NEAR(t.c->speak_left(), line->length_seconds(), 0.1);
    EXPECT_EQ(t.c->ui().subtitle_text(), TutorialLines::text("z1_look_pc"));
    EXPECT_TRUE(t.c->iskra->talking);
    // The hero looks away: help once past 20 s, the step again past 40 s.
    auto age_to = [&](double s) {
        while (t.c->step_time() < s && t.c->step()) t.s->frame();
    };
    age_to(19.5);
    EXPECT_EQ(t.c->last_hint, "z1_look_pc");
    age_to(20.5);
    EXPECT_EQ(t.c->last_hint, "z1_look_help");
    EXPECT_EQ(t.c->ui().subtitle_text(), TutorialLines::text("z1_look_help"));
    for (int n = 0; n < 60 * 25 && t.c->last_hint == "z1_look_help"; ++n) t.s->frame();
    EXPECT_EQ(t.c->last_hint, "z1_look_pc");
    EXPECT_LT(t.c->step_time(), 1.0);
    // Without a recording the time comes from the text: 1.2 s + 0.06 s a character.
    t.c->hint("0123456789012345678901234567890123456789");
    EXPECT_NEAR(t.c->speak_left(), 3.6, 1e-9);
    EXPECT_EQ(t.c->last_hint, "z1_look_pc");
    // The pause menu's repeat says the variant said last and starts the timers over.
    t.c->run_command("repeat_hint");
    EXPECT_EQ(t.c->last_hint, "z1_look_pc");
    EXPECT_DOUBLE_EQ(t.c->step_time(), 0.0);
}

TEST(TutorialCourseRules, the_overlay_counts_dug_blocks_and_names_the_belt_slot) {
    const TutorialRecord start{2, false, false};
    Course t(true, &start);
    EXPECT_EQ(t.c->zone, 2);
    ASSERT_TRUE(t.until_step("z3_dig"));
    t.s->frame();
    EXPECT_EQ(t.c->ui().keycap_text(), "🖱 Левая кнопка");
    EXPECT_EQ(t.c->ui().dots_text(), "○○○");
    ASSERT_TRUE(t.edit(t.cell_at(2, -4, 4, 1), Vox::AIR));
    // A dig in another cell counts for nothing.
    ASSERT_TRUE(t.edit(t.cell_at(1, 1, 4, 1), Vox::AIR));
    t.s->frame();
    EXPECT_EQ(t.c->ui().dots_text(), "●○○");
    ASSERT_TRUE(t.edit(t.cell_at(2, -3, 4, 1), Vox::AIR));
    ASSERT_TRUE(t.edit(t.cell_at(2, -2, 4, 1), Vox::AIR));
    ASSERT_TRUE(t.until_step("z3_belt"));
    t.hero().inv.give(Vox::DIRT, 3);
    t.s->frame();
    int slot = -1;
    for (size_t k = 0; k < t.hero().inv.hotbar.size(); ++k)
        if (t.hero().inv.hotbar[k] == Vox::DIRT) slot = int(k);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(t.c->ui().keycap_text(), "Колёсико мыши или " + std::to_string(slot + 1));
    EXPECT_TRUE(t.c->ui().ring_shown());  // the belt slot itself is ringed
    EXPECT_EQ(t.c->pause_note(), "Обучение · зона 3 из 10: Блоки");
}

TEST(TutorialCourseRules, a_graduate_roams_free_and_a_stored_ten_without_graduation_replays_zone_9) {
    {
        const TutorialRecord start{10, true, false};
        Course t(true, &start);
        for (int n = 0; n < 600 && t.c->last_hint.empty(); ++n) t.s->frame();
        EXPECT_EQ(t.c->last_hint, "free_roam");
        EXPECT_EQ(t.c->step(), nullptr);
        EXPECT_EQ(t.c->zone, 9);
        for (int g = 0; g < TutorialBase::GATES; ++g)
            EXPECT_TRUE(TutorialBase::gate_open_at_start(g, 10));
        const glm::dvec3 finish = t.base().seq_point(TutorialBase::FINISH, 0, 0, 1.0);
        t.stand_at(t.base().zone_start(9) - glm::normalize(t.base().zone_start(9)));
        EXPECT_FALSE(t.put_back_from(finish));  // a graduate may go anywhere
        EXPECT_TRUE(t.c->dressing().finish_shown());
    }
    {
        const TutorialRecord start{10, false, false};
        Course t(true, &start);
        EXPECT_EQ(t.c->zone, 9);
        ASSERT_TRUE(t.until_step("z10_intro"));
        EXPECT_FALSE(t.c->progress.graduated);
    }
}

TEST(TutorialCourseRules, a_craft_step_names_the_station_until_its_panel_opens_and_the_subtitle_steps_aside) {
    const TutorialRecord start{3, false, false};
    Course t(true, &start);
    ASSERT_TRUE(t.until_step("z4_table"));
    // The workbench of the kit, set down beside the start.
    t.place_prop(Vox::TABLE, t.cell_at(3, -4, 1, 1));
    t.hero().inv.consume(Vox::TABLE);
    ASSERT_TRUE(t.until_step("z4_open"));
    t.stand_at(t.c->point_of("start"));
    t.hero().controls().toggle_crafting();
    ASSERT_TRUE(t.s->hud->crafting_open);
    ASSERT_TRUE(t.until_step("z4_stone"));
    t.s->frame();
    EXPECT_EQ(t.c->ui().keycap_text(), "");  // the panel is open: the recipe or its button is ringed
    EXPECT_TRUE(t.c->ui().ring_shown());
    // Wherever it goes, the subtitle covers neither the open panel, nor the
    // belt and the vitals over it, nor the ring around the recipe.
    const auto overlaps = [](const engine::Rect2& a, const engine::Rect2& b) {
        return a.position.x < b.position.x + b.size.x && b.position.x < a.position.x + a.size.x &&
               a.position.y < b.position.y + b.size.y && b.position.y < a.position.y + a.size.y;
    };
    const auto belt = [&t] {
        engine::Rect2 r = HudTestSeam::bag_slot(*t.s->hud)->global_rect();
        const auto join = [&r](const engine::Rect2& o) {
            const glm::vec2 lo = glm::min(r.position, o.position);
            r = {lo, glm::max(r.position + r.size, o.position + o.size) - lo};
        };
        for (engine::Control* c : HudTestSeam::slots(*t.s->hud)) join(c->global_rect());
        for (engine::Control* c : HudTestSeam::hearts(*t.s->hud)) join(c->global_rect());
        return r;
    };
    const auto clear_of_all = [&](const engine::Rect2& panel) {
        const engine::Rect2 sub = t.c->ui().subtitle_rect();
        ASSERT_GT(sub.size.y, 0.0f);
        EXPECT_FALSE(overlaps(sub, panel));
        EXPECT_FALSE(overlaps(sub, belt()));
        if (t.c->ui().ring_shown()) {
            const engine::Rect2 ring = t.c->ui().ring_rect();
            EXPECT_FALSE(overlaps(sub, {ring.position - glm::vec2(14.0f), ring.size + glm::vec2(28.0f)}));
        }
    };
    {
        SCOPED_TRACE("crafting");
        clear_of_all(t.s->hud->crafting().panel()->global_rect());
    }
    t.hero().controls().toggle_crafting();
    t.s->frame();
    EXPECT_EQ(t.c->ui().keycap_text(), "E у верстака");
    EXPECT_FLOAT_EQ(t.c->ui().subtitle_top(), 44.0f);
    // The keycap's box holds its key's name.
    EXPECT_GE(t.c->ui().keycap_rect().size.x, t.c->ui().keycap_text_width() + 20.0f);
    // The bag leaves no room above it: the subtitle stands beside it.
    t.hero().controls().toggle_personal();
    t.s->frames(2);
    {
        SCOPED_TRACE("bag");
        clear_of_all(t.s->hud->personal().panel()->global_rect());
        // The keycap "E у верстака" stays on the screen, off the bag.
        EXPECT_EQ(t.c->ui().keycap_text(), "E у верстака");
        EXPECT_FALSE(overlaps(t.c->ui().keycap_rect(), t.s->hud->personal().panel()->global_rect()));
    }
}
