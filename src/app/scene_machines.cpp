/*
 * Answers the machines' questions about the hero and the sky. Every hero method goes through
 * _hero(), which reads the World's followed player afresh, so no pointer to it is kept between
 * calls.
 */
#include "app/scene_machines.h"

#include "player/hero_hands.h"
#include "player/hero_prop_user.h"
#include "player/player.h"
#include "props/placed_prop.h"
#include "sky/sky.h"
#include "sky/sky_part.h"
#include "ui/hud.h"
#include "world/world.h"

// Null both when nobody is followed and when the followed object is not a Player.
Player* SceneMachines::_hero() const { return dynamic_cast<Player*>(_world.player); }

PropUser* SceneMachines::local_player() {
    Player* hero = _hero();
    // A hero whose hands are not there yet counts as no user.
    return hero && hero->hands() ? &hero->hands()->prop_user() : nullptr;
}

// Without a sky the storm reads as 0.
double SceneMachines::storm() const { return _sky && _sky->sky() ? _sky->sky()->storm : 0.0; }

double SceneMachines::day_length() const { return _sky && _sky->sky() ? _sky->sky()->day_length : 0.0; }

void SceneMachines::mark_crafted(int item) {
    if (Player* hero = _hero()) hero->inv.craft_state().mark_crafted(item);
}

void SceneMachines::refresh_station_out() {
    Player* hero = _hero();
    if (hero && hero->hud) hero->hud->crafting().refresh_station_out();
}

bool SceneMachines::pod_shows(const PlacedProp& prop) const {
    const Player* hero = _hero();
    // Matches the one prop whose panel is open, by address.
    return hero && hero->hud && hero->hud->pod_open && hero->hud->pod == &prop;
}

std::optional<glm::dvec3> SceneMachines::camera_position() const {
    const Player* hero = _hero();
    if (!hero) return std::nullopt;
    return hero->camera_position();
}
