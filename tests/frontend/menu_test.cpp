// The main menu headless: its screens, the saved worlds list with its delete
// confirmation, the new world screen, the tutorial offer and the settings
// panel, each driven by pressing its controls as a player would.
#include <memory>

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/confirm_dialog.h"
#include "engine/ui/h_slider.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/scroll_container.h"
#include "frontend/menu.h"
#include "frontend/online_columns.h"
#include "frontend/settings.h"
#include "frontend/skin_picker.h"
#include "frontend/skins.h"
#include "save_fixture.h"

namespace {

// Holds the few fields the worlds list needs from a save: the name for the row's first line and
// the save time, in seconds since 1970, for its second line and the sort order.
engine::Json slot_doc(const std::string& name, double saved_at) {
    engine::Json d = engine::Json::object();
    d["version"] = 2;
    d["world_name"] = name;
    d["saved_at"] = saved_at;
    return d;
}

// Runs a menu inside a real scene tree and counts what it asks the game to do. The tree owns the
// menu, so the menu pointer is a plain view of it. The links point at settings and folder.save,
// which are declared before the tree and therefore outlive it. The callbacks capture this, so a
// rig must stay where it was made.
struct MenuRig {
    SaveFolder folder;
    Settings settings{folder.dir / "settings.cfg", false};
    engine::SceneTree tree;
    Menu* menu = nullptr;
    int games = 0;
    int tutorials = 0;
    int quits = 0;

    // A test fills these hooks before opening; open_with copies them into the links, so later
    // changes do not reach the menu.
    MenuOnlineHooks online;

    void open(bool touch = false) {
        open_with([touch](MenuLinks& l) { l.touch_screen = touch; });
    }
    // Opens with links the test adjusts after the rig's own.
    void open_with(const std::function<void(MenuLinks&)>& adjust) {
        MenuLinks links;
        links.online = online;
        links.settings = &settings;
        links.save = &folder.save;
        links.open_game = [this] { ++games; };
        links.quit = [this] { ++quits; };
        links.start_tutorial = [this] { ++tutorials; };
        // Runs after the defaults are filled in, so a test can replace one of them as well as add
        // a link of its own.
        adjust(links);
        auto m = std::make_unique<Menu>(std::move(links));
        menu = m.get();
        tree.set_current_scene(std::move(m));
        tree.frame(1.0 / 60.0);
    }
    // A button by name anywhere below a control.
    static engine::Button* button(engine::Node* under, std::string_view name) {
        // Depth first: a node is tested before its own children, and a match deep under an earlier
        // sibling wins over a later sibling. A node with the right name that is not a button is
        // still searched inside. The result is null when nothing matches, and most callers press
        // it at once, so a renamed button crashes the test.
        for (engine::Node* c : under->children()) {
            if (c->name() == name)
                if (auto* b = dynamic_cast<engine::Button*>(c)) return b;
            if (engine::Button* b = button(c, name)) return b;
        }
        return nullptr;
    }
    // Button names such as "Back" repeat between screens, so the search starts from the box of one
    // screen.
    engine::Button* on(MenuScreen s, std::string_view name) const { return button(menu->screen_box(s), name); }
};

}  // namespace

TEST(Menu, main_screen_switches_and_load_is_disabled_without_worlds) {
    MenuRig rig;
    // With the offer marked as already made, the menu opens straight on its main screen. This has
    // to be stored before open, which is when the offer is decided.
    rig.settings.set_v("tutorial_offered", true);
    rig.open();
    EXPECT_EQ(rig.menu->screen(), MenuScreen::MAIN);
    EXPECT_TRUE(rig.menu->load_button()->disabled);
    EXPECT_EQ(rig.menu->tutorial_offer(), nullptr);
    struct Case {
        std::string_view button;
        MenuScreen to;
    };
    const Case cases[] = {{"New", MenuScreen::NEW_WORLD}, {"Online", MenuScreen::ONLINE}, {"Settings", MenuScreen::SETTINGS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button));
        rig.menu->show_screen(MenuScreen::MAIN);
        rig.on(MenuScreen::MAIN, c.button)->press();
        EXPECT_EQ(rig.menu->screen(), c.to);
        // Walks the whole enum to prove that the target's box is shown and the others are hidden,
        // not just that the current screen changed.
        for (int k = 0; k < int(MenuScreen::COUNT); ++k)
            EXPECT_EQ(rig.menu->screen_box(MenuScreen(k))->visible, k == int(c.to));
        rig.on(c.to, "Back")->press();
        EXPECT_EQ(rig.menu->screen(), MenuScreen::MAIN);
    }
    rig.on(MenuScreen::MAIN, "Quit")->press();
    EXPECT_EQ(rig.quits, 1);
}

TEST(Menu, saved_worlds_list_newest_first_and_delete_asks_first) {
    MenuRig rig;
    rig.settings.set_v("tutorial_offered", true);
    // The files are written in the order 100, 300, 200, so a list in order of creation would fail.
    // The time 86340 is 23 h 59 min into the first day of 1970, which gives the 01.01 23:59
    // expected below.
    rig.folder.put_slot("world_100", slot_doc("Старый", 100));
    rig.folder.put_slot("world_300", slot_doc("Новый", 86340));
    rig.folder.put_slot("world_200", slot_doc("Средний", 200));
    rig.open();
    ASSERT_FALSE(rig.menu->load_button()->disabled);
    rig.menu->load_button()->press();
    ASSERT_EQ(rig.menu->screen(), MenuScreen::WORLDS);
    engine::Control* list = rig.menu->world_list();
    ASSERT_EQ(list->child_count(), 3);
    // Looks the row up afresh at each call, since the rows are replaced when the list is rebuilt.
    auto row_text = [&](int k) { return MenuRig::button(list->child(k), "Open")->text(); };
    EXPECT_EQ(row_text(0), "Новый\n01.01 23:59");
    EXPECT_EQ(row_text(1).substr(0, row_text(1).find('\n')), "Средний");
    EXPECT_EQ(row_text(2).substr(0, row_text(2).find('\n')), "Старый");

    // Cancel keeps the file and the list.
    MenuRig::button(list->child(1), "Delete")->press();
    auto* dialog = dynamic_cast<engine::ConfirmDialog*>(rig.menu->delete_dialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->text(), "Удалить мир «Средний»?\nВернуть его будет нельзя.");
    dialog->cancel_button()->press();
    // The dialog is looked for after a frame has passed, which gives the closed one time to leave
    // the tree.
    rig.tree.frame(1.0 / 60.0);
    EXPECT_EQ(rig.menu->delete_dialog(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(rig.folder.saves() / "world_200.json"));
    EXPECT_EQ(list->child_count(), 3);

    // Confirm deletes it and rebuilds the list.
    MenuRig::button(list->child(1), "Delete")->press();
    dynamic_cast<engine::ConfirmDialog*>(rig.menu->delete_dialog())->ok_button()->press();
    rig.tree.frame(1.0 / 60.0);
    EXPECT_FALSE(std::filesystem::exists(rig.folder.saves() / "world_200.json"));
    // With Средний gone, row 1 is now Старый, so the press below opens world_100.
    ASSERT_EQ(list->child_count(), 2);

    // Loading a row stores the slot and opens the game.
    MenuRig::button(list->child(1), "Open")->press();
    EXPECT_EQ(rig.games, 1);
    EXPECT_EQ(rig.folder.save.current_slot, "world_100");
    EXPECT_EQ(rig.folder.save.current_name, "Старый");
    // This flag tells a loaded world from a new one: loading stores true, starting a new world
    // stores false.
    EXPECT_TRUE(rig.settings.get_bool("load_on_start", false));
    EXPECT_EQ(rig.settings.get_text("save_slot", ""), "world_100");
}

TEST(Menu, deleting_every_world_leaves_the_empty_notice_and_load_enabled) {
    MenuRig rig;
    rig.settings.set_v("tutorial_offered", true);
    rig.folder.put_slot("world_100", slot_doc("Один", 100));
    rig.open();
    rig.menu->load_button()->press();
    MenuRig::button(rig.menu->world_list()->child(0), "Delete")->press();
    dynamic_cast<engine::ConfirmDialog*>(rig.menu->delete_dialog())->ok_button()->press();
    // The single child is the notice and not a leftover row, which the cast to Label proves. No
    // frame runs between the confirmation and this check, so the list must be rebuilt within the
    // press itself.
    ASSERT_EQ(rig.menu->world_list()->child_count(), 1);
    auto* empty = dynamic_cast<engine::Label*>(rig.menu->world_list()->child(0));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), "Пока ни одного мира");
    // The button was enabled when the menu opened with one world, and deleting that world does not
    // turn it off again.
    EXPECT_FALSE(rig.menu->load_button()->disabled);
}

TEST(Menu, new_world_suggests_a_name_and_starts_with_the_chosen_hero) {
    MenuRig rig;
    rig.settings.set_v("tutorial_offered", true);
    // A skin of -1 means no hero was chosen yet; the new world screen then falls back to code 0,
    // the male engineer.
    rig.settings.set_v("skin", int64_t(-1));
    rig.folder.put_slot("world_100", slot_doc("Один", 100));
    rig.open();
    rig.on(MenuScreen::MAIN, "New")->press();
    EXPECT_EQ(rig.menu->world_name_field()->text(), "Терра-2");
    EXPECT_EQ(rig.menu->new_world_hero(), 0);
    EXPECT_EQ(rig.on(MenuScreen::NEW_WORLD, "HeroButton")->text(), "Инженер ♂");

    // The picker in single mode: a pick changes the button, not the setting.
    rig.on(MenuScreen::NEW_WORLD, "HeroButton")->press();
    rig.tree.frame(1.0 / 60.0);
    SkinPicker* picker = rig.menu->picker();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->single);
    // Two steps on from hero 0 reach hero 2, and the female form adds one: 2 * 2 + 1 = 5.
    picker->step(2);
    picker->set_female(true);
    picker->done();
    rig.tree.frame(1.0 / 60.0);
    EXPECT_EQ(rig.menu->picker(), nullptr);
    EXPECT_EQ(rig.menu->new_world_hero(), 5);
    // The pick lives in the menu until Start is pressed; the setting becomes 5 further down, after
    // the start.
    EXPECT_EQ(rig.settings.get_int("skin", 99), -1);
    EXPECT_TRUE(rig.menu->screen_box(MenuScreen::NEW_WORLD)->visible);

    // Spaces count as blank, so the world takes the stock name, and the empty hero name becomes
    // the title of code 5.
    rig.menu->world_name_field()->set_text("   ");
    rig.menu->hero_name_field()->set_text("");
    rig.on(MenuScreen::NEW_WORLD, "Start")->press();
    EXPECT_EQ(rig.games, 1);
    EXPECT_EQ(rig.folder.save.current_name, "Новый мир");
    EXPECT_EQ(rig.folder.save.current_hero, 5);
    EXPECT_EQ(rig.folder.save.current_hero_name, "Пилот");
    EXPECT_EQ(rig.settings.get_int("skin", -1), 5);
    EXPECT_FALSE(rig.settings.get_bool("load_on_start", true));
}

TEST(Menu, tutorial_offer_is_made_once_and_declining_is_kept) {
    // "Нет" and Esc each close the offer to the main menu, where the online
    // screen is one click away; neither starts a world.
    for (const bool by_esc : {false, true}) {
        SCOPED_TRACE(by_esc ? "Esc" : "Нет");
        engine::Input input;  // outlives the menu, which lets go of it on leaving the tree
        MenuRig rig;
        rig.open_with([&](MenuLinks& l) { l.input = &input; });
        ASSERT_NE(rig.menu->tutorial_offer(), nullptr);
        if (by_esc) {
            // Press and release are queued together and handled by the one frame below, so a tap
            // shorter than a frame must still close the offer.
            input.push(engine::InputEvent::key_event(engine::Key::ESCAPE, true));
            input.push(engine::InputEvent::key_event(engine::Key::ESCAPE, false));
        } else {
            MenuRig::button(rig.menu->tutorial_offer(), "No")->press();
        }
        rig.tree.frame(1.0 / 60.0);
        EXPECT_EQ(rig.menu->tutorial_offer(), nullptr);
        EXPECT_EQ(rig.menu->screen(), MenuScreen::MAIN);
        EXPECT_TRUE(rig.settings.get_bool("tutorial_offered", false));
        EXPECT_EQ(rig.games, 0);
        EXPECT_EQ(rig.tutorials, 0);
        // Opens the same file again to show that the refusal was written out and would hold at the
        // next launch.
        Settings reread(rig.settings.file(), false);
        EXPECT_TRUE(reread.get_bool("tutorial_offered", false));
    }

    // This rig's settings hold no answer, so the offer opens; accepting goes through the tutorial
    // link.
    MenuRig again;
    again.open();
    MenuRig::button(again.menu->tutorial_offer(), "Yes")->press();
    EXPECT_EQ(again.tutorials, 1);
}

TEST(Menu, the_offer_shows_the_words_its_voice_says) {
    MenuRig rig;
    rig.open_with([](MenuLinks& l) {
        // Answers just the offer's key and gives an empty text for others, so the label can hold
        // these words only if the menu asked for that key.
        l.voice_text = [](std::string_view key) { return key == "menu_offer" ? std::string("Слова голоса") : ""; };
    });
    ASSERT_NE(rig.menu->tutorial_offer(), nullptr);
    auto* text = dynamic_cast<engine::Label*>(rig.menu->tutorial_offer()->get_node("Card/Column/Text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Слова голоса");
}

TEST(Menu, settings_sliders_clamp_and_snap_at_build_and_touch_rows_only_on_touch) {
    struct Case {
        const char* key;
        double stored;
        double shown;
        const char* label;
    };
    // The stored values fall above the range (5.0 becomes 3.0, 20 becomes 14), below it (0.4
    // becomes 1.0) or inside it. 1.15 and 2.05 have no exact binary form, and times 100 they can
    // land just under 115 and 205, so the label has to round and not cut the fraction off.
    const Case cases[] = {
        {"voice_volume", 5.0, 3.0, "Громкость голосов: 300%"},
        {"mic_gain", 0.4, 1.0, "Громкость микрофона: ×1.0"},
        {"brightness", 1.15, 1.15, "Яркость: 115%"},
        {"look_sens", 2.05, 2.05, "Чувствительность обзора: 205%"},
        {"render_distance", 20, 14, "Дальность прорисовки: 14"},
    };
    MenuRig rig;
    rig.settings.set_v("tutorial_offered", true);
    for (const Case& c : cases) rig.settings.set_v(c.key, c.stored);
    rig.open();
    // Read back from the file: building the sliders also stores the corrected value, so the game
    // and the slider agree even if the player touches nothing.
    Settings reread(rig.settings.file(), false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_NE(rig.menu->slider_of(c.key), nullptr);
        EXPECT_NEAR(rig.menu->slider_of(c.key)->value(), c.shown, 1e-9);
        EXPECT_EQ(rig.menu->slider_label_of(c.key)->text(), c.label);
        EXPECT_NEAR(reread.get_real(c.key, -1), c.shown, 1e-9);
    }
    EXPECT_EQ(rig.menu->slider_of("btn_scale"), nullptr);
    EXPECT_NE(rig.menu->slider_of("look_sens"), nullptr);

    MenuRig touch;
    touch.open(true);
    EXPECT_NE(touch.menu->slider_of("btn_scale"), nullptr);
}

TEST(Menu, credits_roll_on_and_wrap_to_the_top) {
    MenuRig rig;
    rig.settings.set_v("tutorial_offered", true);
    rig.open();
    rig.menu->show_screen(MenuScreen::SETTINGS);
    rig.on(MenuScreen::SETTINGS, "Credits")->press();
    ASSERT_EQ(rig.menu->screen(), MenuScreen::CREDITS);
    rig.tree.frame(1.0 / 60.0);
    const float range = rig.menu->credits_area()->max_scroll();
    // The text must be much longer than the screen. Otherwise one second of rolling could reach
    // the end, and the last check could not tell a wrap from a stop at the bottom.
    ASSERT_GT(range, 100.0f);
    for (int k = 0; k < 60; ++k) rig.tree.frame(1.0 / 60.0);
    // The credits roll at 26 units a second, and 60 frames are one second.
    EXPECT_NEAR(rig.menu->credits_area()->scroll(), 26.0, 2.0);
    // Enough frames to cover the full range on top of the second already rolled, so the end is
    // passed by about 26 units and the position must be near the top again.
    const int frames = int(range / 26.0 * 60.0);
    for (int k = 0; k < frames; ++k) rig.tree.frame(1.0 / 60.0);
    EXPECT_LT(rig.menu->credits_area()->scroll(), 60.0f);
}

TEST(Menu, the_online_layer_fills_its_screens_and_may_open_on_them_without_the_offer) {
    MenuRig rig;
    int built = 0, entered = 0;
    rig.online.build = [&](Menu&, engine::BoxContainer& online, engine::BoxContainer& recovery) {
        ++built;
        online.make_child<engine::Label>("Status", "Подключение...");
        recovery.make_child<engine::Label>("Code", "ABCD");
    };
    rig.online.entered = [&](Menu&) { ++entered; };
    // Returning true says the layer has taken over the opening screen. The rig stored no answer to
    // the tutorial offer, so this result is what keeps the offer away.
    rig.online.at_start = [](Menu& m) {
        m.show_screen(MenuScreen::ONLINE);
        return true;
    };
    rig.open();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(rig.menu->screen(), MenuScreen::ONLINE);
    EXPECT_EQ(rig.menu->tutorial_offer(), nullptr);
    // Its rows come first, the way back last.
    engine::BoxContainer* online = rig.menu->screen_box(MenuScreen::ONLINE);
    EXPECT_EQ(online->child(0)->name(), "Status");
    EXPECT_EQ(online->child(online->child_count() - 1)->name(), "Back");
    rig.on(MenuScreen::ONLINE, "Back")->press();
    rig.on(MenuScreen::MAIN, "Online")->press();
    // One press of "Online" gives one call. Opening the screen from at_start did not count, so a
    // layer that starts there cannot rely on this hook.
    EXPECT_EQ(entered, 1);
}

TEST(Menu, the_hero_chosen_on_the_online_screen_is_kept_and_not_asked_again) {
    MenuRig rig;
    rig.settings.set_v("tutorial_offered", true);
    rig.settings.set_v("skin", int64_t(-1));
    OnlineColumns* cols = nullptr;
    rig.online.build = [&](Menu& m, engine::BoxContainer& online, engine::BoxContainer& recovery) {
        // The menu owns the columns as a child. The entered hook below captures the pointer by
        // reference, so it sees the value set here, as long as build has run first.
        cols = m.make_child<OnlineColumns>(rig.settings, nullptr);
        cols->build(m, online, recovery);
    };
    rig.online.entered = [&](Menu&) { cols->show_online(); };
    rig.open();
    rig.on(MenuScreen::MAIN, "Online")->press();
    rig.tree.frame(1.0 / 60.0);
    // No hero yet: the picker opens at once, in the mode that stores the choice.
    SkinPicker* picker = rig.menu->picker();
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->single);
    // One step from hero 0 plus the female form: 1 * 2 + 1 = 3.
    picker->step(1);
    picker->set_female(true);
    picker->done();
    rig.tree.frame(1.0 / 60.0);
    EXPECT_EQ(rig.settings.get_int("skin", -1), 3);
    EXPECT_EQ(rig.on(MenuScreen::ONLINE, "Hero")->text(), "Герой: " + std::string(Skins::title(3)) + " ♀");
    EXPECT_EQ(rig.menu->new_world_hero(), 0) << "the new world's own choice is not touched";
    // Back and in again: the choice stands and the picker stays shut.
    rig.on(MenuScreen::ONLINE, "Back")->press();
    rig.on(MenuScreen::MAIN, "Online")->press();
    rig.tree.frame(1.0 / 60.0);
    EXPECT_EQ(rig.menu->picker(), nullptr);
    // The button opens it on the stored hero.
    rig.on(MenuScreen::ONLINE, "Hero")->press();
    rig.tree.frame(1.0 / 60.0);
    ASSERT_NE(rig.menu->picker(), nullptr);
    EXPECT_EQ(rig.menu->picker()->code(), 3);
}

TEST(Menu, the_hero_name_field_follows_the_hero_unless_a_name_was_typed) {
    // The last world's hero went by its title: the field starts with it.
    const struct {
        // Инженер is the title of skin 0, so it counts as a default and follows the new pick, as
        // an empty field does. Марина matches no hero's title here, so it is taken as typed and
        // stays.
        const char* before;
        const char* after;
    } cases[] = {{"Инженер", "Пилот"}, {"", "Пилот"}, {"Марина", "Марина"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        MenuRig rig;
        rig.settings.set_v("tutorial_offered", true);
        rig.settings.set_v("skin", int64_t(0));
        rig.settings.set_v("hero_name", std::string(c.before));
        rig.open();
        rig.on(MenuScreen::MAIN, "New")->press();
        EXPECT_EQ(rig.menu->hero_name_field()->text(), c.before);
        rig.on(MenuScreen::NEW_WORLD, "HeroButton")->press();
        rig.tree.frame(1.0 / 60.0);
        // Leads to code 5, whose title is Пилот.
        rig.menu->picker()->step(2);
        rig.menu->picker()->set_female(true);
        rig.menu->picker()->done();
        rig.tree.frame(1.0 / 60.0);
        EXPECT_EQ(rig.menu->hero_name_field()->text(), c.after);
    }
}
