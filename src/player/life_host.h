#pragma once
// What sleep, wake, death and respawn need of the hero and the game around
// it: the body (placing, posture, hiding), the HUD (notices, the wake button,
// the respawn menu), the world (pods, the planet store, the spawn town, the
// spawn point), the solar system, the network layer and the end of the game.
// The Player implements it; tests give a fake.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/files/json_file.h"

class Corpse;

namespace engine {
class Node;
}

class LifeHost {
public:
    virtual ~LifeHost() = default;

    // The body.
    virtual glm::dvec3 hero_position() const = 0;
    virtual glm::dvec3 hero_up() const = 0;
    virtual glm::dvec3 hero_facing() const = 0;
    virtual void place_hero(const glm::dvec3& pos) = 0;  // with zero velocity
    virtual void new_facing() = 0;
    virtual void set_posture(double camera_height_m, double pitch) = 0;
    // Hidden and frozen: no physics step, no input (the respawn menu, game over).
    virtual void set_hidden(bool hidden) = 0;
    virtual void leave_seat_and_deck() = 0;
    virtual int block_at(const glm::dvec3& pos) = 0;
    // Whether the ground at pos can be stood on yet: its blocks may be known
    // frames before their collision shape is in.
    virtual bool ground_solid_at(const glm::dvec3& pos) = 0;
    virtual std::string display_name() = 0;

    // The HUD; without one, notices and menus do nothing.
    virtual bool has_hud() const = 0;
    virtual void notify(std::string_view text) = 0;
    virtual void show_wake_button(bool on) = 0;
    virtual void capture_pointer(bool on) = 0;
    // The respawn menu: a title, a line under it and one button per choice;
    // pressing button k calls chosen(k). False when the HUD cannot show it.
    virtual bool open_respawn_menu(const std::string& title, const std::string& line,
                                   const std::vector<std::string>& buttons, std::function<void(int)> chosen) = 0;
    virtual void close_respawn_menu() = 0;

    // The world and the solar system.
    virtual engine::Node* world_node() = 0;
    virtual const std::map<int, engine::Json>* planet_store() = 0;
    virtual int active_planet() const = 0;
    virtual std::string planet_title(int index) const = 0;
    virtual void change_planet(int index) = 0;
    virtual glm::dvec3 spawn_position() = 0;
    virtual bool spawn_beacon_stands() const = 0;
    virtual int town_beds() const = 0;
    virtual glm::dvec3 town_bed_spot(int k) const = 0;
    virtual bool tutorial() const = 0;

    // The network layer (online play).
    virtual bool online() const = 0;
    virtual int64_t account() const = 0;
    virtual void push_kit() = 0;
    // The home bed: its position and planet, when one is set.
    virtual std::optional<std::pair<glm::dvec3, int>> home() const = 0;
    // The player's own ship on this planet: where its lower deck puts the hero.
    virtual std::optional<glm::dvec3> own_ship_deck() = 0;
    virtual void stand_aboard_own_ship() = 0;
    // A grave just made: online it takes a network id and is reported.
    virtual void grave_made(Corpse& grave) = 0;
    // The grave lies where it fell: online it is reported now.
    virtual void grave_settled(Corpse& grave) = 0;
    virtual bool holds_any_item() const = 0;
    virtual void ask_town_kit(int bed) = 0;
    // The bed's kit chest: -1 unknown (not mirrored), 0 empty, 1 filled.
    virtual int town_chest_state(int bed) const = 0;
    virtual void ask_chest_open(int bed) = 0;

    // The end: the setting, the deleted slot and the game-over screen.
    virtual void end_game(const std::string& reason) = 0;

    virtual double now_s() = 0;  // seconds of real time since start-up
    virtual double roll() = 0;   // uniform in [0, 1)
};
