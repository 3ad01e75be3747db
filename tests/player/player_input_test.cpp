// The hero's key table, the Esc chain, mouse buttons and the autosave timing,
// all driven by synthetic input events.
#include <gtest/gtest.h>

#include "hero_scene.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel.h"
#include "items/items.h"
#include "player/hero_hands.h"
#include "props/placed_prop.h"
#include "../ui/hud_test_seam.h"

using engine::InputEvent;
using engine::Key;
using engine::MouseButton;
using engine::SystemEvent;

namespace {

struct InputScene : HeroScene {
    InputScene() : HeroScene(1) { frames(2); }
    void button(MouseButton b) {
        input.push(InputEvent::button_event(b, true));
        input.push(InputEvent::button_event(b, false));
    }
    void system(SystemEvent e) { input.push(InputEvent::system_event(e)); }
};

}  // namespace

TEST(PlayerKeys, single_key_actions) {
    InputScene s;
    Player& h = *s.player;
    HUD& hud = *s.hud;
    h.inv.inventory.clear();
    h.inv.give(Items::APPLE, 1);
    h.inv.give(Items::SCANNER, 1);
    h.inv.give(Items::HOE, 1);
    struct Case {
        Key key;
        std::function<void()> check;
    };
    const Case cases[] = {
        {Key::NUM_3, [&] { EXPECT_EQ(h.inv.selected, 2); }},
        {Key::NUM_8, [&] { EXPECT_EQ(h.inv.selected, 7); }},  // past the belt: an empty hand
        {Key::F3, [&] { EXPECT_TRUE(hud.perf_mode); EXPECT_EQ(hud.notice(), "Счётчик: подробно"); }},
        {Key::F3, [&] { EXPECT_FALSE(hud.perf_mode); EXPECT_EQ(hud.notice(), "Счётчик: кратко"); }},
        {Key::P, [&] { EXPECT_FALSE(hud.pager_open); EXPECT_EQ(hud.notice(), "Нужен пейджер"); }},
        {Key::J, [&] { EXPECT_EQ(hud.notice(), "Нет защитного костюма"); }},
        {Key::F5, [&] { EXPECT_EQ(s.save.writes, 1); EXPECT_EQ(hud.notice(), "Игра сохранена"); }},
        {Key::E, [&] { EXPECT_TRUE(hud.personal_open); EXPECT_FALSE(h.pointer_captured); }},  // nothing aimed
        {Key::NUM_9, [&] { EXPECT_FALSE(hud.personal_open); EXPECT_TRUE(h.pointer_captured); }},
        {Key::NUM_9, [&] { EXPECT_TRUE(hud.personal_open); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        s.tap(c.key);
        c.check();
    }
    h.inv.give(Items::PAGER, 1);
    s.tap(Key::P);
    EXPECT_EQ(hud.notice(), "Пейджер ловит только в сетевой игре");
    // A key repeat does nothing: E held down toggles the panel once.
    const bool open = hud.personal_open;
    s.key(Key::E, true);
    s.input.push(InputEvent::key_event(Key::E, true, /*echo*/ true));
    s.input.push(InputEvent::key_event(Key::E, true, /*echo*/ true));
    s.key(Key::E, false);
    EXPECT_NE(hud.personal_open, open);
}

TEST(PlayerKeys, the_eat_key_eats_the_best_food_carried_and_says_when_there_is_none) {
    InputScene s;
    Player& h = *s.player;
    h.inv.inventory.clear();
    h.inv.give(Items::STICK, 1);      // in hand
    h.inv.give(Items::FISH_SOUP, 1);  // on the belt, not held: eaten from the belt only
    h.inv.select(0);
    s.tap(Key::H);
    s.frame();
    EXPECT_EQ(s.hud->notice(), "Нечего есть");
    EXPECT_FALSE(h.life().survival.eating.eating());
    // The apple goes before the raw chicken; the meal is chewed, then gone.
    h.inv.give(Items::RAW_CHICKEN, 1);
    h.inv.give(Items::APPLE, 1);
    s.tap(Key::H);
    s.frame();
    EXPECT_TRUE(h.life().survival.eating.eating());
    s.frames(int(3.0 / engine::SceneTree::PHYSICS_DT));
    EXPECT_FALSE(h.life().survival.eating.eating());
    EXPECT_EQ(Contents::count(h.inv.inventory, Items::APPLE), 0);
    EXPECT_EQ(Contents::count(h.inv.inventory, Items::RAW_CHICKEN), 1);
    EXPECT_EQ(Contents::count(h.inv.inventory, Items::FISH_SOUP), 1);
}

TEST(PlayerKeys, the_eat_key_eats_the_food_in_hand_as_the_use_button_would) {
    // A ration or raw potatoes in hand, which the right button eats, with a
    // food of the key's own list in the bag as well: the hand comes first.
    for (ItemId held : {Items::RATION, Items::POTATO, Items::FISH_SOUP}) {
        SCOPED_TRACE(Items::name_of(held));
        InputScene s;
        Player& h = *s.player;
        h.inv.inventory.clear();
        h.inv.give(held, 1);
        h.inv.give(Items::APPLE, 1);
        h.inv.select(0);
        ASSERT_EQ(h.inv.held_item(), held);
        s.tap(Key::H);
        s.frame();
        EXPECT_TRUE(h.life().survival.eating.eating());
        EXPECT_EQ(s.hud->notice(), "Ест: " + std::string(Items::name_of(held)));
        s.frames(int(3.0 / engine::SceneTree::PHYSICS_DT));
        EXPECT_EQ(Contents::count(h.inv.inventory, held), 0);
        EXPECT_EQ(Contents::count(h.inv.inventory, Items::APPLE), 1);
    }
}

TEST(PlayerKeys, esc_closes_panels_in_order_then_opens_the_pause_menu) {
    InputScene s;
    HUD& hud = *s.hud;
    s.player->inv.give(Items::PAGER, 1);
    hud.personal_open = true;
    hud.pager_open = true;
    s.tap(Key::ESCAPE);
    EXPECT_FALSE(hud.pager_open);
    EXPECT_TRUE(hud.personal_open);
    s.tap(Key::ESCAPE);
    EXPECT_FALSE(hud.personal_open);
    EXPECT_TRUE(s.player->pointer_captured);
    bool paused = false;
    s.player->on_pause = [&](bool on) { paused = on; };
    s.tap(Key::ESCAPE);
    EXPECT_TRUE(hud.pause_open);
    EXPECT_TRUE(paused);
    EXPECT_FALSE(s.player->pointer_captured);
    s.tap(Key::ESCAPE);
    EXPECT_FALSE(hud.pause_open);
    EXPECT_FALSE(paused);
    // The phone's back button runs the same chain.
    hud.crafting_open = true;
    s.system(SystemEvent::BACK_REQUEST);
    EXPECT_FALSE(hud.crafting_open);
}

TEST(PlayerKeys, crafting_needs_a_station_and_opens_on_the_first_one) {
    InputScene s;
    s.player->controls().toggle_crafting();
    EXPECT_FALSE(s.hud->crafting_open);
    EXPECT_EQ(s.hud->notice(), "Нужен верстак, печь, плита или резательный станок: подойди ближе");
    auto* stove = s.world->make_child<PlacedProp>();
    stove->position = s.player->position_d() + s.up() * 1.0;
    stove->setup(Items::STOVE);
    s.hud->personal_open = true;
    s.player->controls().toggle_crafting();
    EXPECT_TRUE(s.hud->crafting_open);
    EXPECT_FALSE(s.hud->personal_open);
    EXPECT_EQ(s.hud->active_station, "stove");
    // With the crafting panel open a click into the world does nothing.
    s.player->controls().capture_pointer(false);
    s.button(MouseButton::LEFT);
    EXPECT_FALSE(s.player->pointer_captured);
}

TEST(PlayerMouse, the_press_on_the_belts_bag_that_closes_a_panel_is_no_dig) {
    InputScene s;
    Player& h = *s.player;
    auto* stove = s.world->make_child<PlacedProp>();
    stove->position = h.position_d() + s.up() * 1.0;
    stove->setup(Items::STOVE);
    s.hud->clock_ms = [&s] { return s.now_ms; };
    s.frame();
    // The bag on the belt closes whichever panel is open and hands the view
    // the pointer on the press itself; the button is still held down then.
    struct Case {
        const char* panel;
        std::function<void()> open;
        std::function<bool()> is_open;
    };
    const Case cases[] = {
        {"crafting", [&] { h.controls().toggle_crafting(); }, [&] { return s.hud->crafting_open; }},
        {"bag", [&] { h.controls().toggle_personal(); }, [&] { return s.hud->personal_open; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        c.open();
        s.frame();
        ASSERT_TRUE(c.is_open());
        ASSERT_FALSE(h.pointer_captured);
        const engine::Rect2 r = HudTestSeam::bag_slot(*s.hud)->global_rect();
        const glm::dvec2 at(r.position + r.size * 0.5f);
        s.input.push(InputEvent::button_event(MouseButton::LEFT, true, at));
        EXPECT_FALSE(c.is_open());
        EXPECT_TRUE(h.pointer_captured);
        for (int k = 0; k < 20; ++k) {
            s.frame();
            EXPECT_FALSE(s.input.is_action_pressed("mine"));
        }
        EXPECT_EQ(h.hands()->mining().mine_fraction(), 0.0);
        s.input.push(InputEvent::button_event(MouseButton::LEFT, false, at));
        s.frame();
        s.now_ms += 1000.0;  // past the bag's double-press guard
    }
}

TEST(PlayerMouse, wheel_wraps_the_belt_and_a_click_first_captures) {
    InputScene s;
    Player& h = *s.player;
    h.inv.inventory.clear();
    for (ItemId i : {Items::APPLE, Items::SCANNER, Items::HOE}) h.inv.give(i, 1);
    ASSERT_EQ(h.inv.hotbar.size(), 3u);
    struct Case {
        MouseButton b;
        int want;
    };
    for (const Case c : {Case{MouseButton::WHEEL_UP, 2}, Case{MouseButton::WHEEL_DOWN, 1}}) {
        h.inv.select(0);
        s.button(c.b);
        EXPECT_EQ(h.inv.selected, c.want);
    }
    // Pointer free (a panel was open): the click captures it and does nothing else.
    s.hud->personal_open = true;
    h.controls().capture_pointer(false);
    h.inv.select(0);
    s.button(MouseButton::WHEEL_DOWN);
    EXPECT_TRUE(h.pointer_captured);
    EXPECT_EQ(h.inv.selected, 0);
}

TEST(PlayerMouse, look_turns_about_up_with_the_clamped_sensitivity) {
    InputScene s;
    Player& h = *s.player;
    struct Case {
        double sens, factor;
    };
    for (const Case c : {Case{5.0, 3.0}, Case{0.1, 0.3}, Case{1.0, 1.0}}) {
        SCOPED_TRACE(c.sens);
        s.settings.set_v("look_sens", c.sens);
        EXPECT_DOUBLE_EQ(h.controls().look_sens(), c.factor);
        h.look().set_pitch(0.0);
        s.input.push(InputEvent::motion_event({0.0, -10.0}));
        EXPECT_NEAR(h.look().pitch(), 10.0 * h.mouse_sensitivity * c.factor, 1e-12);
    }
    // Motion while the pointer is free turns nothing.
    h.controls().capture_pointer(false);
    const glm::dvec3 fwd = h.look().forward();
    s.input.push(InputEvent::motion_event({50.0, 0.0}));
    EXPECT_EQ(h.look().forward(), fwd);
}

TEST(PlayerAutosave, triggers_gap_and_period) {
    InputScene s;
    Player& h = *s.player;
    h.life().sleep.set_want_wake(false);
    // Focus lost, then a close request 5 s later: one save.
    s.system(SystemEvent::FOCUS_LOST);
    EXPECT_EQ(s.save.writes, 1);
    EXPECT_DOUBLE_EQ(h.controls().autosave_clock(), 0.0);
    s.now_ms += 5000.0;
    s.system(SystemEvent::CLOSE_REQUEST);
    EXPECT_EQ(s.save.writes, 1);
    s.now_ms += 15001.0;  // 20 s after the first
    s.system(SystemEvent::PAUSED);
    EXPECT_EQ(s.save.writes, 2);
    // The periodic clock: 300 s of play.
    s.now_ms += 30000.0;
    h.controls().autosave_tick(299.0);
    EXPECT_EQ(s.save.writes, 2);
    h.controls().autosave_tick(1.0);
    EXPECT_EQ(s.save.writes, 3);
    EXPECT_DOUBLE_EQ(h.controls().autosave_clock(), 0.0);
    // A manual save resets neither clock.
    h.controls().autosave_tick(100.0);
    EXPECT_TRUE(h.controls().save_game());
    EXPECT_DOUBLE_EQ(h.controls().autosave_clock(), 100.0);
}

TEST(PlayerAutosave, never_saves_a_sleeping_waking_or_dead_hero) {
    struct Case {
        const char* what;
        std::function<void(Player&)> set;
    };
    const Case cases[] = {
        {"in a bed", [](Player& h) { h.life().sleep.set_sleep_hold(true); }},
        {"start-of-game wake pending", [](Player& h) { h.life().sleep.set_want_wake(true); }},
        {"dead", [](Player& h) { h.life().survival.vitals.health = 0.0; }},
        {"respawn choice or game over up", [](Player& h) { h.life().death.set_choosing_pod(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputScene s;
        s.player->life().sleep.set_want_wake(false);
        c.set(*s.player);
        s.system(SystemEvent::FOCUS_LOST);
        s.player->controls().autosave_tick(Player::AUTOSAVE_EVERY);
        EXPECT_EQ(s.save.writes, 0);
    }
    // Nor does F5 or the silent save after sleeping write a dead hero's save.
    InputScene s;
    s.player->life().survival.vitals.health = -1.0;
    s.tap(Key::F5);
    s.player->controls().save_now();
    EXPECT_EQ(s.save.writes, 0);
}

TEST(PlayerKeys, offline_the_paused_hero_hears_no_keys_and_esc_closes_the_menu_through_the_hud) {
    InputScene s;
    s.hud->input = &s.input;
    s.player->on_pause = [&](bool on) { s.tree.set_paused(on); };
    s.frame();
    s.tap(Key::ESCAPE);
    s.frame();
    ASSERT_TRUE(s.hud->pause_open);
    ASSERT_TRUE(s.tree.is_paused());
    s.tap(Key::E);  // the paused hero opens no panel
    EXPECT_FALSE(s.hud->personal_open);
    // The press on "Сохранить и выйти в меню" is the menu's: held, it is no dig
    // for the hero of the world being left.
    const engine::Rect2 r = HudTestSeam::pause_exit_btn(*s.hud)->global_rect();
    s.input.push(InputEvent::button_event(MouseButton::LEFT, true, glm::dvec2(r.position + r.size * 0.5f)));
    EXPECT_FALSE(s.input.is_action_pressed("mine"));
    s.input.push(InputEvent::button_event(MouseButton::LEFT, false, glm::dvec2(0.0)));  // let go off the button
    s.frame();
    s.tap(Key::ESCAPE);
    s.frame();
    EXPECT_FALSE(s.hud->pause_open);
    EXPECT_FALSE(s.tree.is_paused());
    EXPECT_TRUE(s.player->pointer_captured);
}

TEST(PlayerKeys, a_click_on_a_menu_button_is_the_huds_and_keeps_the_pointer_free) {
    InputScene s;  // the tree is not paused here, as online
    s.hud->input = &s.input;
    s.frame();
    s.tap(Key::ESCAPE);
    s.frame();
    ASSERT_TRUE(s.hud->pause_open);
    auto* settings_btn = dynamic_cast<engine::Button*>(HudTestSeam::pause_panel(*s.hud)->get_node("Column/Settings"));
    ASSERT_NE(settings_btn, nullptr);
    const engine::Rect2 r = settings_btn->global_rect();
    const glm::dvec2 at(r.position + r.size * 0.5f);
    s.input.push(InputEvent::button_event(MouseButton::LEFT, true, at));
    s.input.push(InputEvent::button_event(MouseButton::LEFT, false, at));
    EXPECT_TRUE(s.hud->settings_panel().panel()->visible);
    EXPECT_FALSE(s.player->pointer_captured);
    // "Назад", then "Продолжить" held down: the menu closes, and the held
    // button that pressed it does not mine.
    s.frame();
    auto* back = dynamic_cast<engine::Button*>(s.hud->settings_panel().panel()->get_node("Column/Back"));
    ASSERT_NE(back, nullptr);
    const engine::Rect2 b = back->global_rect();
    s.input.push(InputEvent::button_event(MouseButton::LEFT, true, glm::dvec2(b.position + b.size * 0.5f)));
    s.input.push(InputEvent::button_event(MouseButton::LEFT, false, glm::dvec2(b.position + b.size * 0.5f)));
    s.frame();
    auto* resume = dynamic_cast<engine::Button*>(HudTestSeam::pause_panel(*s.hud)->get_node("Column/Resume"));
    const engine::Rect2 r2 = resume->global_rect();
    const glm::dvec2 on(r2.position + r2.size * 0.5f);
    s.input.push(InputEvent::button_event(MouseButton::LEFT, true, on));
    s.input.push(InputEvent::button_event(MouseButton::LEFT, false, on));
    EXPECT_FALSE(s.hud->pause_open);
    EXPECT_TRUE(s.player->pointer_captured);
    EXPECT_FALSE(s.input.is_action_pressed("mine"));
}

TEST(PlayerTouch, touch_frame_buttons_look_and_taps) {
    InputScene s;
    Player& h = *s.player;
    Touch& t = *s.touch;
    t.active = true;
    h.look().set_pitch(0.0);
    t.add_look({0.0, -10.0});
    s.frame();
    EXPECT_NEAR(h.look().pitch(), 10.0 * h.mouse_sensitivity * Player::TOUCH_LOOK_FACTOR, 1e-12);
    // A new press of "menu" runs the chain once; holding it does not repeat.
    t.press("menu", true);
    s.frame();
    EXPECT_TRUE(s.hud->pause_open);
    s.frame();
    EXPECT_TRUE(s.hud->pause_open);
    // With a panel or the menu up, look is thrown away and taps are dropped.
    t.add_look({0.0, 50.0});
    t.queue_tap({100.0, 100.0});
    const double pitch = h.look().pitch();
    s.frame();
    EXPECT_DOUBLE_EQ(h.look().pitch(), pitch);
    EXPECT_EQ(t.queued_taps(), 0u);
    t.press("menu", false);
    s.frame();
    t.press("menu", true);
    s.frame();
    EXPECT_FALSE(s.hud->pause_open);
    // The stick walks at full speed even half tilted.
    t.move = {0.0, -0.5};
    s.frame();
    EXPECT_NEAR(s.ground_speed(), h.walk_speed, 1e-3);
    EXPECT_FALSE(t.btn_visible("talk"));  // offline without a cat: no talk button
}

TEST(PlayerTouch, screen_ray_through_the_centre_is_the_view_and_edges_tilt_it) {
    InputScene s;
    Player& h = *s.player;
    s.hud->viewport_size = {1280.0, 720.0};
    const glm::dvec3 f = h.camera_forward();
    EXPECT_NEAR(glm::dot(h.controls().screen_ray({640.0, 360.0}), f), 1.0, 1e-9);
    // The top edge is half the vertical field of view above the view.
    const double up_angle = std::acos(glm::dot(h.controls().screen_ray({640.0, 0.0}), f));
    EXPECT_NEAR(up_angle, 35.0 * M_PI / 180.0, 1e-6);
    EXPECT_GT(glm::dot(h.controls().screen_ray({640.0, 0.0}), h.up_vector()), glm::dot(f, h.up_vector()));
    EXPECT_NEAR(glm::dot(h.controls().screen_ray({std::nan(""), 0.0}), f), 1.0, 1e-9);
    h.controls().use_at_screen({10.0, 10.0});
    EXPECT_EQ(h.look().aim_dir(), glm::dvec3(0.0));
}

TEST(PlayerKeys, typing_in_the_pager_gives_no_key_to_the_hero) {
    InputScene s;
    Player& h = *s.player;
    HUD& hud = *s.hud;
    h.inv.inventory.clear();
    h.inv.give(Items::PAGER, 1);
    h.inv.give(Items::APPLE, 1);
    const BlockCell c = s.spawn_cell();
    s.flatten(c, c.y - 1);
    s.stand(c, c.y - 1);
    hud.toggle_pager(true);
    h.controls().capture_pointer(false);
    ASSERT_NE(hud.pager().input(), nullptr);
    hud.grab_focus(hud.pager().input());
    ASSERT_TRUE(hud.typing());
    const int notices = hud.notice_count();
    const glm::dvec3 at = h.position_d();
    // «иди за мной» on a Russian layout: every letter comes on a key the hero
    // binds or a punctuation key, then as text. P is «з».
    struct Typed {
        Key key;
        const char* text;
    };
    const Typed typed[] = {{Key::B, "и"}, {Key::L, "д"}, {Key::B, "и"}, {Key::SPACE, " "}, {Key::P, "з"},
                           {Key::F, "а"}, {Key::SPACE, " "}, {Key::V, "м"}, {Key::Y, "н"}, {Key::J, "о"},
                           {Key::Q, "й"}, {Key::H, "р"}, {Key::K, "л"}, {Key::E, "у"}, {Key::W, "ц"}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        ASSERT_TRUE(hud.typing());
        s.key(t.key, true);
        s.input.push(engine::InputEvent::text_event(t.text));
        s.frames(3);
        s.key(t.key, false);
    }
    // W held down while the field has the keyboard walks nowhere.
    s.key(Key::W, true);
    s.frames(30);
    s.key(Key::W, false);
    s.frame();
    EXPECT_TRUE(hud.pager_open);
    EXPECT_FALSE(hud.personal_open);
    EXPECT_FALSE(hud.talking);
    EXPECT_FALSE(h.life().survival.eating.eating());
    EXPECT_EQ(hud.notice_count(), notices);
    EXPECT_EQ(hud.pager().input()->text(), "иди за мнойрлуц");
    EXPECT_LT(glm::distance(h.position_d(), at), 0.05);
    // Esc is still the menu chain's: it closes the pager, and the keys are the hero's again.
    s.tap(Key::ESCAPE);
    EXPECT_FALSE(hud.pager_open);
    EXPECT_FALSE(hud.typing());
    s.tap(Key::H);
    s.frame();
    EXPECT_TRUE(h.life().survival.eating.eating());
}

TEST(PlayerKeys, e_at_a_bench_opens_its_crafting_not_the_bag) {
    InputScene s;
    Player& h = *s.player;
    const BlockCell c = s.spawn_cell();
    s.flatten(c, c.y - 1);
    s.world->set_block_ijy(c.face, c.i + 2, c.j, c.y, Vox::TABLE);
    s.stand(c, c.y - 1);
    const glm::dvec3 bench = Geom::block_center(c.face, c.i + 2, c.j, c.y);
    const glm::dvec3 up = h.up_vector();
    const glm::dvec3 d = glm::normalize(bench - h.camera_position());
    h.look().set_forward(glm::normalize(d - up * glm::dot(d, up)));
    h.look().set_pitch(std::asin(std::clamp(glm::dot(d, up), -1.0, 1.0)));
    h.apply_basis();
    h.update_target();
    ASSERT_TRUE(h.look().target().has_value());
    ASSERT_EQ(h.look().target()->id, Vox::TABLE);
    s.tap(Key::E);
    EXPECT_TRUE(s.hud->crafting_open);
    EXPECT_FALSE(s.hud->personal_open);
    EXPECT_EQ(s.hud->active_station, "table");
    EXPECT_FALSE(h.pointer_captured);
    // Aimed at open ground, E is the bag again.
    s.tap(Key::ESCAPE);
    h.look().set_pitch(0.0);
    h.look().set_forward(-h.look().forward());
    h.apply_basis();
    h.update_target();
    s.tap(Key::E);
    EXPECT_TRUE(s.hud->personal_open);
}
