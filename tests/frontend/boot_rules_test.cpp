/*
 * Checks the start-up rules as plain calculations, without a window, a video or a real clock.
 * BootRules picks the role and fits a picture, BootFlow walks the video list and opens the menu,
 * and LoadingCoverState moves by the seconds it is given.
 */
#include "frontend/boot_rules.h"

#include <gtest/gtest.h>

#include <vector>

TEST(BootRules, roles) {
    const std::vector<std::string> none, bot = {"--seed=1", "--bot"};
    // The first argument wins over --bot in the list.
    EXPECT_EQ(BootRules::role(true, bot), BootRole::SERVER);
    EXPECT_EQ(BootRules::role(false, bot), BootRole::BOT);
    EXPECT_EQ(BootRules::role(false, none), BootRole::PLAYER);
}

TEST(BootRules, cover_fit_cuts_one_axis) {
    // The larger ratio wins: 2400/1280 = 1.875 against 1080/720 = 1.5. The height becomes 720 *
    // 1.875 = 1350, and half of the extra 270 lies above the screen.
    const CoverFit wide = BootRules::cover({2400, 1080}, {1280, 720});
    EXPECT_DOUBLE_EQ(wide.scale, 1.875);
    EXPECT_EQ(wide.size, glm::dvec2(2400, 1350));
    EXPECT_EQ(wide.offset, glm::dvec2(0, -135));
    // A picture of unknown size keeps scale 1 instead of dividing by zero.
    const CoverFit unknown = BootRules::cover({1920, 1080}, {0, 0});
    EXPECT_DOUBLE_EQ(unknown.scale, 1.0);
    const CoverFit tall = BootRules::cover({720, 1280}, {1280, 720});
    EXPECT_LT(tall.offset.x, 0.0);
    EXPECT_EQ(tall.offset.y, 0.0);
}

TEST(BootFlow, missing_video_goes_to_menu_once) {
    const std::string_view videos[] = {"video/intro.ogv", "video/b.ogv"};
    BootFlow missing(videos, [](std::string_view) { return false; });
    EXPECT_EQ(missing.next_video(), "");
    EXPECT_TRUE(missing.go_to_menu());
    EXPECT_FALSE(missing.go_to_menu()) << "a held key opens the menu once";

    BootFlow some(videos, [](std::string_view v) { return v == "video/b.ogv"; });
    EXPECT_EQ(some.next_video(), "video/b.ogv");
    EXPECT_EQ(some.next_video(), "");

    BootFlow server(videos, {});
    server.hold();
    EXPECT_FALSE(server.go_to_menu()) << "a server or bot process never opens the menu";
}

TEST(LoadingCover, bar_measures_time_then_fades) {
    LoadingCoverState c;
    c.advance(2.5);
    EXPECT_DOUBLE_EQ(c.bar(), 50.0);
    EXPECT_DOUBLE_EQ(c.opacity(), 1.0);
    c.advance(2.5);
    EXPECT_DOUBLE_EQ(c.bar(), 100.0);
    EXPECT_FALSE(c.gone());
    // The full bar is still shown until the fade that follows has run.
    c.advance(0.35);
    EXPECT_TRUE(c.gone());
    EXPECT_DOUBLE_EQ(c.opacity(), 0.0);
}
