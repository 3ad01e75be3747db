// The pause menu, the ways out of the game and the in-game settings.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/h_slider.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "ui/hud_fixture.h"
#include "ui/touch.h"
#include "hud_test_seam.h"

namespace {

// Looks up the node at "Column/" plus the name under the pause panel and casts it to a button. The
// cast gives null for a node of another type, and callers press the result unchecked, so the name
// must be that of a button directly inside Column.
engine::Button* button(HUD& hud, const char* name) {
    return dynamic_cast<engine::Button*>(HudTestSeam::pause_panel(hud)->get_node(std::string("Column/") + name));
}

// A drag of the slider from its grabber to the values given, by pointer events.
void drag(HudScene& s, engine::HSlider* slider, std::initializer_list<double> values) {
    // The slider's rectangle is turned into pointer coordinates below, so the layout has to be
    // settled first; otherwise the events would be aimed at an old position.
    s.hud->update_layout();
    const engine::Rect2 r = slider->global_rect();
    // Maps a slider value to the x of the grabber's centre. The travel is inset by 7 px at each
    // end, hence the width less 14. Halfway through the range t is 0.5, and x is left + 7 + 0.5 *
    // (width - 14), the exact middle of the slider.
    auto x_of = [&](double v) {
        const double t = (v - slider->min_value) / (slider->max_value - slider->min_value);
        return double(r.position.x) + 7.0 + t * double(r.size.x - 14.0f);
    };
    const double y = r.position.y + r.size.y / 2;
    // Pressing at the current value takes hold of the grabber where it stands, so the press itself
    // asks for no change of value.
    s.hud->gui_event(engine::InputEvent::button_event(engine::MouseButton::LEFT, true, {x_of(slider->value()), y}));
    // One motion event per value. The first pair is the same at each step; the target is carried
    // by the position.
    for (double v : values) s.hud->gui_event(engine::InputEvent::motion_event({1, 0}, {x_of(v), y}));
    // Releases at the last value, which ends the drag. The list must hold at least one value,
    // because end()[-1] reads its last element.
    s.hud->gui_event(engine::InputEvent::button_event(engine::MouseButton::LEFT, false, {x_of(values.end()[-1]), y}));
}

// The value of a key as a fresh store reads it from the file.
double stored(const HudScene& s, const char* key) {
    // A second store over the same file sees what has been written there, not what the scene's own
    // store still holds in memory. The fallback of -1 makes an unwritten key differ from the
    // values the tests expect.
    Settings again(s.settings.file(), false);
    return again.get_real(key, -1.0);
}

}  // namespace

TEST(HudPause, opening_offline_shows_the_world_and_the_save_button) {
    engine::Input input;  // outlives the scene, as in the game
    HudScene s;
    // The menu is opened through the hero rather than on the HUD directly, so the test covers the
    // whole route: panel shown, tree paused, note filled in.
    s.hero->toggle_pause_menu(true);
    EXPECT_TRUE(s.hud->pause_open);
    EXPECT_TRUE(HudTestSeam::pause_panel(*s.hud)->visible);
    EXPECT_TRUE(s.tree.is_paused());
    EXPECT_EQ(HudTestSeam::pause_note(*s.hud)->text(), "Мир: Долина");
    EXPECT_TRUE(HudTestSeam::pause_save_btn(*s.hud)->visible);
    // Without a tutorial the button row made for it stays hidden, and the exit button's text
    // promises a save.
    EXPECT_FALSE(HudTestSeam::pause_tut_btns(*s.hud)[0]->visible);
    EXPECT_EQ(HudTestSeam::pause_exit_btn(*s.hud)->text(), "Сохранить и выйти в меню");
    // The HUD keeps running under the paused tree: notices still count down.
    s.hud->notify("Пауза");
    s.run(4.1);
    EXPECT_EQ(s.hud->notice(), "");
    // Esc closes the menu while the tree is paused; a repeat does nothing.
    s.hud->input = &input;
    // A frame passes with the input attached before a key is sent. The last step of this test
    // shows why: an Esc heard in the first frame after opening is ignored.
    s.frame();
    // The last argument marks the event as a key repeat. Holding Esc down must not close the menu,
    // so the HUD has to tell this from the fresh press sent next.
    input.push(engine::InputEvent::key_event(engine::Key::ESCAPE, true, true));
    s.frame();
    EXPECT_TRUE(s.hud->pause_open);
    input.push(engine::InputEvent::key_event(engine::Key::ESCAPE, true));
    s.frame();
    EXPECT_FALSE(s.hud->pause_open);
    EXPECT_FALSE(s.tree.is_paused());
    // The HUD gives up the mode that kept it running under the pause and follows its parent again.
    EXPECT_EQ(s.hud->process_mode(), engine::ProcessMode::INHERIT);
    // The Esc that opened the menu (heard by the hero first) does not close it again.
    s.hero->toggle_pause_menu(true);
    // No frame runs between the opening and this press, so the HUD meets both at once, as when one
    // key press reaches the hero and then the HUD.
    input.push(engine::InputEvent::key_event(engine::Key::ESCAPE, true));
    s.frame();
    EXPECT_TRUE(s.hud->pause_open);
}

TEST(HudPause, save_button_reports_success_and_failure_in_the_note) {
    HudScene s;
    s.hero->toggle_pause_menu(true);
    button(*s.hud, "Save")->press();
    EXPECT_EQ(HudTestSeam::pause_note(*s.hud)->text(), "Сохранено: Долина");
    s.hero->save_ok = false;
    button(*s.hud, "Save")->press();
    EXPECT_EQ(HudTestSeam::pause_note(*s.hud)->text(), "Не удалось сохранить");
    // The fake hero counts attempts, so the failed save is included in the two.
    EXPECT_EQ(s.hero->saves, 2);
}

TEST(HudPause, a_tutorial_gets_two_buttons_and_the_restart_needs_two_presses) {
    HudScene s;
    FakeTutorial tut;
    engine::CanvasLayer layer;
    tut.layer = &layer;
    s.hero->tutorial = &tut;
    s.hero->toggle_pause_menu(true);
    // Zones count from 0 inside the tutorial and from 1 on screen: tut.zone is 3 here and the note
    // shows 4.
    EXPECT_EQ(HudTestSeam::pause_note(*s.hud)->text(), "Зона 4 из 9");
    EXPECT_TRUE(HudTestSeam::pause_tut_btns(*s.hud)[0]->visible);
    EXPECT_FALSE(HudTestSeam::pause_save_btn(*s.hud)->visible);
    EXPECT_EQ(HudTestSeam::pause_exit_btn(*s.hud)->text(), "Выйти в меню");
    // The tutorial's own layer is hidden while the menu is open, and comes back when it closes.
    EXPECT_FALSE(layer.visible);
    EXPECT_EQ(HudTestSeam::pause_panel(*s.hud)->size().y, 0.0f + HudTestSeam::pause_panel(*s.hud)->size().y);
    s.hud->update_layout();
    EXPECT_EQ(HudTestSeam::pause_panel(*s.hud)->size().y, 480);

    // The first press only arms the button: its text turns into a question, while the menu stays
    // open and the zone stays at 3.
    HudTestSeam::restart_all_btn(*s.hud)->press();
    EXPECT_EQ(HudTestSeam::restart_all_btn(*s.hud)->text(), "Точно сначала? Нажми ещё раз");
    EXPECT_TRUE(s.hud->pause_open);
    EXPECT_EQ(tut.zone, 3);
    // Closing and opening in between disarms it.
    s.hero->toggle_pause_menu(false);
    EXPECT_TRUE(layer.visible);
    s.hero->toggle_pause_menu(true);
    EXPECT_EQ(HudTestSeam::restart_all_btn(*s.hud)->text(), std::string(HUD::RESTART_ALL_TEXT));
    // After reopening, the count starts anew. This press arms the button again and leaves zone 3;
    // the next one resets the zone to 0 and closes the menu.
    HudTestSeam::restart_all_btn(*s.hud)->press();
    EXPECT_EQ(tut.zone, 3);
    HudTestSeam::restart_all_btn(*s.hud)->press();
    EXPECT_EQ(tut.zone, 0);
    EXPECT_FALSE(s.hud->pause_open);

    s.hero->toggle_pause_menu(true);
    HudTestSeam::pause_tut_btns(*s.hud)[0]->press();
    EXPECT_EQ(tut.hints_repeated, 1);
    EXPECT_FALSE(s.hud->pause_open);
    s.hero->toggle_pause_menu(true);
    HudTestSeam::pause_exit_btn(*s.hud)->press();
    EXPECT_TRUE(tut.left);
    // Leaving a tutorial goes through the tutorial itself and saves no world, unlike the ordinary
    // offline exit.
    EXPECT_EQ(s.hero->saves, 0);
}

TEST(HudPause, an_offline_exit_saves_and_leaves_and_a_failed_save_asks_once_more) {
    HudScene s;
    s.hero->toggle_pause_menu(true);
    HudTestSeam::pause_exit_btn(*s.hud)->press();
    EXPECT_EQ(s.hero->saves, 1);
    EXPECT_EQ(s.menus_opened, 1);
    EXPECT_TRUE(HudTestSeam::leaving(*s.hud));
    // The exit button stays pressable after leaving has begun. The leaving flag has to swallow
    // this press, or the main menu would be opened twice.
    HudTestSeam::pause_exit_btn(*s.hud)->press();
    EXPECT_EQ(s.menus_opened, 1) << "a second press while leaving does nothing";

    // A second scene is needed because the first is already leaving and would ignore its exit
    // button.
    HudScene f;
    f.hero->save_ok = false;
    f.hero->toggle_pause_menu(true);
    HudTestSeam::pause_exit_btn(*f.hud)->press();
    EXPECT_EQ(f.menus_opened, 0);
    EXPECT_EQ(HudTestSeam::pause_note(*f.hud)->text(), "Не удалось сохранить");
    // The first press stayed in the game and showed the failure, so the player may choose to lose
    // the progress. The second press tries the save again, which makes two attempts, and leaves
    // even though that fails too.
    HudTestSeam::pause_exit_btn(*f.hud)->press();
    EXPECT_EQ(f.menus_opened, 1);
    EXPECT_EQ(f.hero->saves, 2);
}

TEST(HudPause, leaving_the_scene_unpauses_the_tree) {
    HudScene s;
    s.hero->toggle_pause_menu(true);
    ASSERT_TRUE(s.tree.is_paused());
    // The game node goes away with the menu still open, so nobody calls toggle_pause_menu(false).
    // The pause belongs to the tree, which lives on, and would freeze the next scene if it were
    // not lifted. The removal is queued, hence the frame before the check.
    s.game->queue_free();
    s.frame();
    EXPECT_FALSE(s.tree.is_paused());
}

TEST(HudSettings, drag_applies_render_distance_once_at_its_end) {
    HudScene s;
    s.hero->toggle_pause_menu(true);
    s.hud->show_game_settings(true);
    EXPECT_FALSE(HudTestSeam::pause_panel(*s.hud)->visible);
    EXPECT_TRUE(s.hud->settings_panel().panel()->visible);
    engine::HSlider* rd = s.hud->settings_panel().slider("render_distance");
    ASSERT_NE(rd, nullptr);
    EXPECT_EQ(rd->value(), 8);
    EXPECT_EQ(s.hud->settings_panel().label("render_distance")->text(), "Дальность прорисовки: 8");
    // Four values are passed on the way from 8 to 12. The label follows the grabber, but the
    // costly change waits for the release.
    drag(s, rd, {9, 10, 11, 12});
    EXPECT_EQ(s.hud->settings_panel().label("render_distance")->text(), "Дальность прорисовки: 12");
    // Comparing the whole list proves that the hero heard of the key exactly once, not once for
    // each of the four steps.
    EXPECT_EQ(s.hero->live_keys, std::vector<std::string>{"render_distance"});
    EXPECT_EQ(stored(s, "render_distance"), 12);
    // A keyboard step ends no drag; it is applied at once all the same.
    s.hud->grab_focus(rd);
    // The key goes to the focused control, so the slider is focused first. One step to the right
    // takes 12 to 13, and the hero's list grows to two entries.
    s.hud->gui_event(engine::InputEvent::key_event(engine::Key::RIGHT, true));
    EXPECT_EQ(stored(s, "render_distance"), 13);
    EXPECT_EQ(s.hero->live_keys.size(), 2u);
    s.hud->show_game_settings(false);
    EXPECT_TRUE(HudTestSeam::pause_panel(*s.hud)->visible);
    s.hero->toggle_pause_menu(false);
    EXPECT_FALSE(s.hud->settings_panel().panel()->visible);
}

TEST(HudSettings, labels_show_percent_factor_and_whole_numbers) {
    HudScene s;
    s.settings.set_v("brightness", 1.15);
    s.settings.set_v("mic_gain", int64_t(3));
    HudScene fresh;  // a panel built over these values
    fresh.settings.set_v("brightness", 1.15);
    fresh.settings.set_v("mic_gain", int64_t(3));
    // The settings pointer is set before add_child, since the panel reads its values when it is
    // built. Ownership moves to the game node; the raw pointer that comes back is borrowed.
    auto h = std::make_unique<HUD>();
    h->settings = &fresh.settings;
    HUD* hud = static_cast<HUD*>(fresh.game->add_child(std::move(h)));
    // Fractions are shown as percent: 1.15 becomes 115%. The render scale was not set here, so its
    // 70% comes from the default.
    EXPECT_EQ(hud->settings_panel().label("brightness")->text(), "Яркость: 115%");
    EXPECT_EQ(hud->settings_panel().label("render_scale")->text(), "Масштаб картинки: 70%");
    // A whole number in the store is read as a real one, so an integer 3 is shown with one decimal
    // as ×3.0.
    EXPECT_EQ(hud->settings_panel().label("mic_gain")->text(), "Громкость микрофона: ×3.0");
    EXPECT_TRUE(fresh.hero->live_keys.empty()) << "building applies nothing";
}

TEST(HudSettings, every_change_is_written_at_once_and_bad_values_fall_back_or_clamp) {
    HudScene s;
    s.settings.set_v("look_sens", std::string("быстро"));
    s.settings.set_v("master_volume", 7.0);
    auto h = std::make_unique<HUD>();
    h->settings = &s.settings;
    HUD* hud = static_cast<HUD*>(s.game->add_child(std::move(h)));
    // Changes reach the hero through this pointer, and the list checked at the end depends on it.
    hud->player = s.hero;
    EXPECT_EQ(hud->settings_panel().slider("look_sens")->value(), 0.3) << "text falls back to the minimum";
    EXPECT_EQ(hud->settings_panel().slider("master_volume")->value(), 1.0) << "out of range is clamped";
    // With the second argument true the new value is treated like a user's change: it is written
    // to the file and reported to the hero.
    hud->settings_panel().slider("music_volume")->set_value(0.4, true);
    EXPECT_NEAR(stored(s, "music_volume"), 0.4, 1e-9);
    hud->settings_panel().check("shadows")->set_checked(false, true);
    Settings again(s.settings.file(), false);
    // The fallback given is true, so a result of false can only come from the file.
    EXPECT_FALSE(again.get_bool("shadows", true));
    // Two entries, in the order of the changes. The values corrected while the panel was built are
    // not reported as changes.
    EXPECT_EQ(s.hero->live_keys, (std::vector<std::string>{"music_volume", "shadows"}));
    // Tabs: one page at a time, the panel built on "Графика".
    for (const auto& [key, page] : hud->settings_panel().pages()) EXPECT_EQ(page->visible, key == "video") << key;
    hud->settings_panel().tab("audio");
    for (const auto& [key, page] : hud->settings_panel().pages()) EXPECT_EQ(page->visible, key == "audio") << key;
    EXPECT_EQ(hud->settings_panel().slider("btn_scale"), nullptr) << "no touch rows without a touch screen";
}

TEST(HudSettings, the_touch_rows_come_with_the_touch_controls) {
    HudScene s;
    EXPECT_EQ(s.hud->settings_panel().slider("btn_scale"), nullptr);
    s.settings.set_v("force_touch", true);
    // The rows are chosen while a panel is built. The scene's own HUD was built without a Touch
    // node and has none, so the node and its setting have to be in place before a second HUD is
    // added.
    auto* touch = s.game->make_child<Touch>();
    touch->settings = &s.settings;
    auto h = std::make_unique<HUD>();
    h->settings = &s.settings;
    HUD* hud = static_cast<HUD*>(s.game->add_child(std::move(h)));
    EXPECT_NE(hud->settings_panel().check("move_buttons"), nullptr);
    EXPECT_NE(hud->settings_panel().slider("btn_scale"), nullptr);
    EXPECT_NE(hud->settings_panel().slider("btn_alpha"), nullptr);
    EXPECT_NE(hud->settings_panel().slider("dpad_alpha"), nullptr);
}
