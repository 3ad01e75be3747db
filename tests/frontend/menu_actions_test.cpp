/*
 * Exercises the menu's actions without building any interface: slot labels, name and hero
 * defaults, starting or loading a world, and the tutorial offer. The actions write to the settings
 * and to the save object, so the tests look at both, often through a second Settings read from the
 * same file to prove the value reached the disk.
 */
#include "frontend/menu_actions.h"

#include <gtest/gtest.h>

#include "frontend/save_fixture.h"
#include "items/items.h"

namespace {

// Member order matters: settings needs the folder's path, and menu is built from settings, the
// save and the craft state.
struct MenuFixture {
    SaveFolder f;
    Settings settings{f.dir / "settings.cfg", false};
    CraftState crafted;
    MenuActions menu{settings, f.save, &crafted};
};

}  // namespace

TEST(MenuActions, slot_rows_show_utc_time) {
    SaveMeta row{"world_1", "Терра-1", 0, 1704067140.0};  // 2023-12-31 23:59 UTC
    EXPECT_EQ(MenuActions::slot_label(row), "Терра-1\n31.12 23:59");
    row.saved_at = 0.0;
    EXPECT_EQ(MenuActions::slot_label(row), "Терра-1\n01.01 00:00");
}

TEST(MenuActions, new_world_defaults) {
    MenuFixture m;
    EXPECT_EQ(m.menu.default_world_name(), "Терра-1");
    m.f.put_slot("world_1", {{"saved_at", 1}});
    m.f.put_slot("world_2", {{"saved_at", 2}});
    // The number is the count of saved worlds plus one.
    EXPECT_EQ(m.menu.default_world_name(), "Терра-3");
    EXPECT_EQ(m.menu.hero_code_from_settings(), 0) << "a skin of -1 gives the engineer";
    m.settings.set_v("skin", int64_t(7));
    EXPECT_EQ(m.menu.hero_code_from_settings(), 7);
    // A hero code is twice the hero's index plus one for the female form: 7 is hero 3, female, and
    // 2 is hero 1, male.
    EXPECT_EQ(MenuActions::hero_button_text(7), "Фермер-ботаник ♀");
    EXPECT_EQ(MenuActions::hero_button_text(2), "Учёный ♂");
}

TEST(MenuActions, start_single_and_load_world) {
    MenuFixture m;
    m.crafted.mark_crafted(Items::IRON_INGOT);
    m.f.now = 777.0;
    // Both names are blank, so the world gets the stock name and the hero the title of code 3. The
    // slot id comes from the clock set above.
    m.menu.start_single("", 3, "   ");
    EXPECT_EQ(m.f.save.current_slot, "world_777");
    EXPECT_EQ(m.f.save.current_name, "Новый мир");
    EXPECT_EQ(m.f.save.current_hero, 3);
    EXPECT_EQ(m.f.save.current_hero_name, "Учёная");
    EXPECT_TRUE(m.crafted.crafted_list().empty());
    Settings reread(m.f.dir / "settings.cfg", false);
    EXPECT_EQ(reread.get_int("skin", -5), 3);
    EXPECT_EQ(reread.get_text("hero_name", "?"), "Учёная");
    EXPECT_FALSE(reread.get_bool("load_on_start", true));
    EXPECT_EQ(reread.get_text("save_slot", "?"), "world_777");
    EXPECT_TRUE(m.f.save.list_saves().empty()) << "no file until the first save";

    m.menu.load_world("world_5", "Старый");
    EXPECT_EQ(m.f.save.current_slot, "world_5");
    EXPECT_EQ(m.f.save.current_name, "Старый");
    Settings again(m.f.dir / "settings.cfg", false);
    EXPECT_TRUE(again.get_bool("load_on_start", false));
}

TEST(MenuActions, tutorial_offer) {
    MenuFixture m;
    EXPECT_TRUE(m.menu.should_offer_tutorial(false));
    EXPECT_FALSE(m.menu.should_offer_tutorial(true)) << "graduates are never asked";
    m.menu.decline_tutorial();
    Settings reread(m.f.dir / "settings.cfg", false);
    MenuActions later(reread, m.f.save);
    EXPECT_FALSE(later.should_offer_tutorial(false));
}
