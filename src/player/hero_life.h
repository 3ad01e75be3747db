#pragma once
// The hero's survival, sleep and death on the real Player: owns the rules
// (HeroSurvival, SleepWake, DeathFlow) and answers their questions from the
// Player's body, World, Sky, HUD and save. The Player calls its hooks from
// the fixed orders of its frame loop and physics step.
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/rng.h"
#include "items/grave_links.h"
#include "player/death_flow.h"
#include "player/hero_survival.h"
#include "player/life_host.h"
#include "player/sleep_wake.h"
#include "player/survival_host.h"
#include "player/meal_uses.h"

class Player;
class Pod;
class Corpse;
class SurvivalFx;
class Ship;
class Sky;
namespace engine {
class CpuParticles3D;
}

class HeroLife final : public SurvivalHost, public LifeHost, public GraveVisitor, public MealUses {
public:
    explicit HeroLife(Player& hero);
    ~HeroLife() override;

    HeroSurvival survival;
    SleepWake sleep;
    DeathFlow death;

    // Hooks the rows of the hero's physics step (statistics, the bed and pod
    // hold, the wait for ground, waking, fall damage) and frame loop (the
    // start-of-game wake, vitals, the kit retry, eating).
    void install();
    void physics_stats(double delta);
    // Inside the moving row: thorns before moving, the knock and slow while moving.
    void physics_thorns(double delta, const glm::dvec3& up) { survival.damage.check_thorns(delta, up); }
    glm::dvec3 physics_knock(double delta) { return survival.damage.knock_step(delta); }
    double physics_slow(double delta) { return survival.damage.slow_step(delta); }

    // The container or grave the view ray points at within reach, or null.
    engine::Node* aimed_container(const glm::dvec3& from, const glm::dvec3& dir, double reach) const;
    bool use_aimed(const glm::dvec3& from, const glm::dvec3& dir, double reach);

    // Answers the hero and the tests also call by name: the game clock, a
    // grave made outside a death, the pod panel, medicine from the belt.
    double now_s() override;
    void grave_made(Corpse& grave) override;
    void toggle_pod_panel(engine::Node* p) override;
    void use_medicine(int item) override;
    // All the bag's food into the pod within 6 m, with the notice of what went in.
    void load_pod_bio();

    // The harm from outside, as the creatures, the weather, the network
    // layer and the tests reach it.
    void take_damage(double amount, const glm::dvec3& from = glm::dvec3(0.0)) {
        survival.damage.take_damage(amount, from);
    }
    void note_cause(std::string_view cause) { survival.stats.note_cause(cause, now_s()); }
    void spear_hit(double dmg, const glm::dvec3& from) { survival.damage.spear_hit(dmg, from); }
    void apply_slow(double sec, std::string_view why = "Смола налипла на ноги!") {
        survival.damage.apply_slow(sec, why);
    }
    void ignite(double sec = Burning::BURN_AFTER) { survival.burning.ignite(sec); }
    bool is_burning() const { return survival.burning.is_burning(); }
    bool is_quiet() const { return survival.damage.is_quiet(); }

    // A player bot plays this hero: its blows break graves open (the bot
    // program sets it when it takes the hero).
    bool bot_hands = false;

    bool hidden() const { return _hidden; }
    // The snore of the short night in a bed (on while lying, off on waking).
    void snore(bool on);

private:
    // The answers to its parts and to graves and meals, reached through
    // SurvivalHost, LifeHost, GraveVisitor and MealUses.
    // SurvivalHost (and the parts LifeHost shares).
    glm::dvec3 hero_position() const override;
    glm::dvec3 hero_up() const override;
    glm::dvec3 hero_facing() const override;
    double hero_speed() const override;
    bool on_ground() const override;
    bool sprinting() const override;
    bool feet_in_water() const override;
    bool swinging() const override;
    bool in_seat() const override;
    bool aboard_ship() const override;
    bool in_bed() const override { return sleep.in_bed(); }
    bool net_sleeping() const override { return sleep.net_sleeping; }
    bool tutorial() const override;
    bool death_pending() const override { return death.pending(); }
    void die() override { death.respawn(); }
    void wake_from_bed(std::string_view msg) override { sleep.stop_net_sleep(msg); }
    void notify(std::string_view text) override;
    void hurt_sound() override;
    void sizzle_sound() override;
    void eat_sound() override;
    void crumbs(const glm::vec3& color) override;
    void set_toxin_bar(double toxin, bool nausea) override;
    void camera_sway(double side_m, double up_m) override;
    void hand_look(const glm::vec3& sleeve, const glm::vec3& palm) override;
    // The chewing shake of the held item (hero_gear.h).
    void hand_shake_at_least(double k) override;
    void hand_shake(double k) override;
    void set_burn_veil(double k) override;
    void landing_dust(const glm::dvec3& feet, double strength) override;
    int scare_warriors(double range_m, double seconds) override;
    double toxic_level() override;
    double day_length() override;
    double sun_height() override;
    double snow_fraction(const glm::dvec3& pos) override;
    double radiation_at(const glm::dvec3& pos) override;
    bool fire_near(const glm::dvec3& pos) override;
    bool rain_on_hero() override;
    // Cacti and thorn bushes: the World keeps where they grow.
    bool has_thorns() const override;
    std::optional<glm::dvec3> thorn_at(const glm::dvec3& pos) override;
    double roll() override { return _rng.randf(); }
    // LifeHost.
    void place_hero(const glm::dvec3& pos) override;
    void new_facing() override;
    void set_posture(double camera_height_m, double pitch) override;
    void set_hidden(bool hidden) override;
    void leave_seat_and_deck() override;
    int block_at(const glm::dvec3& pos) override;
    bool ground_solid_at(const glm::dvec3& pos) override;
    std::string display_name() override;
    bool has_hud() const override;
    void show_wake_button(bool on) override;
    void capture_pointer(bool on) override;
    bool open_respawn_menu(const std::string& title, const std::string& line, const std::vector<std::string>& buttons,
                           std::function<void(int)> chosen) override;
    void close_respawn_menu() override;
    engine::Node* world_node() override;
    const std::map<int, engine::Json>* planet_store() override;
    int active_planet() const override;
    std::string planet_title(int index) const override;
    void change_planet(int index) override;
    glm::dvec3 spawn_position() override;
    bool spawn_beacon_stands() const override;
    int town_beds() const override;
    glm::dvec3 town_bed_spot(int k) const override;
    void ask_town_kit(int bed) override;
    int town_chest_state(int bed) const override;
    void ask_chest_open(int bed) override;
    bool online() const override;
    int64_t account() const override;
    void push_kit() override;
    std::optional<std::pair<glm::dvec3, int>> home() const override;
    std::optional<glm::dvec3> own_ship_deck() override;
    void stand_aboard_own_ship() override;
    void grave_settled(Corpse& grave) override;
    bool holds_any_item() const override;
    void end_game(const std::string& reason) override;
    // GraveVisitor.
    int grave_bag_room(ItemId item) const override;
    void grave_give(ItemId item, int count) override;
    glm::dvec3 visitor_position() const override { return hero_position(); }
    bool has_panel() const override { return has_hud(); }
    const engine::Node* panel_object() const override;
    void refresh_panel() override;
    bool is_bot() const override { return bot_hands; }
    // MealUses: eating and the belt's medicine.
    void eat(int item) override { survival.eating.eat_item(item); }

    engine::Node* _solar_system() const;
    // The player's own ship on this planet: online the first mirrored ship
    // of its account, offline the one the solar system keeps.
    Ship* _own_ship_here() const;
    Sky* _sky() const;

    SurvivalFx& _fx();

    Player& _hero;
    engine::Rng _rng;
    std::unique_ptr<SurvivalFx> _sounds;
    engine::CpuParticles3D* _crumbs = nullptr;
    engine::AliveToken _crumbs_alive;
    bool _hidden = false;
    double _camera_height = 0.72;  // the posture's, without the toxin sway
    glm::dvec2 _sway{0.0};
};
