/*
 * Gives tests access to the HUD's private controls and timers through static functions that take
 * the HUD and keep nothing themselves. Members held by the HUD directly come back as references to
 * the member, so a test reads the current value and can also overwrite it. Controls owned by the
 * vitals, the belt and the pause menu are reached through the accessors of those parts.
 */
#pragma once
// The HUD's controls that tests find by name: the HUD keeps them private, so
// a test that checks a label's text or presses a button reaches them here.
#include "ui/hud.h"

// Reading private members from here compiles only while HUD names this struct as a friend.
// Renaming a member there means changing just the matching line here, not the tests.
struct HudTestSeam {
    static engine::Control*& root(HUD& h) { return h._root; }
    static engine::Label*& notice(HUD& h) { return h._notice; }
    static engine::Label*& name_label(HUD& h) { return h._name_label; }
    static engine::Label*& debug(HUD& h) { return h._debug; }
    static engine::ColorRect*& mine_bg(HUD& h) { return h._mine_bg; }
    static engine::ColorRect*& mine_bar(HUD& h) { return h._mine_bar; }
    static engine::Label*& net_label(HUD& h) { return h._net_label; }
    // A reference to the timer itself, so a test can set the time left instead of stepping frames.
    static double& net_left(HUD& h) { return h._net_left; }
    static engine::Control*& lost_panel(HUD& h) { return h._lost_panel; }
    static engine::Label*& lost_reason(HUD& h) { return h._lost_reason; }
    static bool& leaving(HUD& h) { return h._leaving; }
    static engine::Label*& fps_label(HUD& h) { return h._fps_label; }
    // The deduced type follows whatever heart_icons() returns, so this header need not name the
    // container.
    static const auto& tex_heart(const HUD& h) { return h._vitals.heart_icons(); }
    static const auto& tex_food(const HUD& h) { return h._vitals.food_icons(); }
    static const std::vector<engine::Panel*>& slots(HUD& h) { return h._belt.slots(); }
    // Returns a copy of the pointer: assigning to it changes nothing in the HUD, unlike the
    // reference functions above.
    static engine::Panel* bag_slot(HUD& h) { return h._belt.bag_slot(); }
    static const std::vector<engine::TextureRect*>& hearts(HUD& h) { return h._vitals.hearts(); }
    static const std::vector<engine::TextureRect*>& foods(HUD& h) { return h._vitals.foods(); }
    static engine::Control* toxin_bar(HUD& h) { return h._vitals.toxin_bar(); }
    static engine::ColorRect* toxin_fill(HUD& h) { return h._vitals.toxin_fill(); }
    static engine::ColorRect* haze(HUD& h) { return h._vitals.haze(); }
    static engine::ColorRect*& burn_veil(HUD& h) { return h._burn_veil; }
    // Writable like the other direct members, so a test can set a value without playing up to it.
    static double& burn_k(HUD& h) { return h._burn_k; }
    static engine::ColorRect*& scope(HUD& h) { return h._scope; }
    static engine::Panel* pause_panel(HUD& h) { return h._pause_menu.panel(); }
    static engine::Label* pause_note(HUD& h) { return h._pause_menu.note(); }
    static engine::Button* pause_save_btn(HUD& h) { return h._pause_menu.save_button(); }
    static engine::Button* pause_exit_btn(HUD& h) { return h._pause_menu.exit_button(); }
    static const std::array<engine::Button*, 2>& pause_tut_btns(HUD& h) { return h._pause_menu.tutorial_buttons(); }
    static engine::Button* restart_all_btn(HUD& h) { return h._pause_menu.restart_all_button(); }
};
