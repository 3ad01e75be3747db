/*
 * Fills the menu's three online hooks. One builds the columns as a child of the menu, and the
 * other two find them again by name, so they do nothing on screen until the build hook has run.
 * The lambdas hold the scenes, net and settings by reference, so those must outlive the hooks.
 */
#include "app/online_menu.h"

#include <SDL.h>

#include "app/client_scenes.h"
#include "engine/ui/label.h"
#include "frontend/menu.h"
#include "frontend/online_columns.h"
#include "frontend/settings.h"
#include "net/net.h"
#include "net/skin_net.h"

namespace {

// Null when the menu has no such child or it is of another type.
OnlineColumns* columns_of(Menu& menu) { return dynamic_cast<OnlineColumns*>(menu.find_child("OnlineColumns")); }

}  // namespace

void install_online_menu(ClientScenes& scenes, Net& net, Settings& settings) {
    // The skin the player announces online is the settings' one.
    if (net.skin_net) net.skin_net->setting_skin = [&settings] { return int(settings.get_int("skin", 0)); };
    MenuOnlineHooks& hooks = *scenes.online_hooks;
    hooks.build = [&scenes, &net, &settings](Menu& menu, engine::BoxContainer& online, engine::BoxContainer& recovery) {
        auto* cols = menu.make_child<OnlineColumns>(settings, &net);
        cols->build(menu, online, recovery);
        cols->enter_game = [&scenes] { scenes.open_game(); };
        cols->copy_to_clipboard = [](const std::string& code) { SDL_SetClipboardText(code.c_str()); };
    };
    hooks.entered = [](Menu& menu) {
        if (OnlineColumns* c = columns_of(menu)) c->show_online();
    };
    hooks.at_start = [&net](Menu& menu) {
        net.lost_reason.clear();
        OnlineColumns* c = columns_of(menu);
        if (!c) return false;
        // A refusal comes before a rejoin request; auto_rejoin then stays set for a later start.
        if (!net.last_reject.empty()) {
            menu.show_screen(MenuScreen::ONLINE);
            c->show_online();
            c->flow().status = net.last_reject;
            // Cleared once the status has taken the text, so the next start does not show it
            // again.
            net.last_reject.clear();
            return true;
        }
        if (net.auto_rejoin) {
            // Dropped before connect(), so one request starts one attempt.
            net.auto_rejoin = false;
            menu.show_screen(MenuScreen::ONLINE);
            c->show_online();
            c->connect();
            return true;
        }
        return false;
    };
}
