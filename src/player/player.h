#pragma once
// The Player: the local hero, a character body walking on a cube-sphere whose
// "up" is everywhere the direction away from the centre. It is the sibling of
// World, HUD, Touch and SolarSystem in the game scene; every other part of the
// hero (mining, weapons, vitals, ...) is an operation of this node and plugs
// into the fixed orders of its physics step and frame loop below.
//
// Input reaches it in two ways: events (look, the single-key actions, mouse
// buttons, system notifications) through the Input's event stream, and held
// controls (movement, mine) polled by name each step. Bots drive the same body
// with synthetic events, by turning its look() and calling update_target.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/input.h"
#include "engine/render/node_3d.h"
#include "frontend/save_hero.h"
#include "items/craft_state.h"
#include "items/pickup_taker.h"
#include "items/potato_plant.h"
#include "player/inventory.h"
#include "player/hero_controls.h"
#include "player/hero_look.h"
#include "player/hero_motion.h"
#include "player/inventory_host.h"
#include "player/player_steps.h"
#include "player/tool_wear.h"
#include "world/ladder_climber.h"
#include "ui/hud_player.h"
#include "world/block_ray.h"
#include "world/followed_body.h"
#include "world/prey.h"

class Corpse;
class HeroCreatures;
class HeroGear;
class PilotSeat;
class HeroHands;
class HeroLife;
class HUD;
class HouseCat;
class PlayerOnline;
class Sfx;
class Save;
class Settings;
class Touch;
class Tutorial;
class World;

namespace engine {
class AudioDevice;
class Camera3D;
class CharacterBody;
}  // namespace engine

class Player final : public engine::Node3D,
                     public FollowedBody,
                     public InventoryHost,
                     public HudPlayer,
                     public PickupTaker,
                     public PlantDigger,
                     public SaveHero,
                     public LadderClimber,
                     public Prey {
public:
    static constexpr double KNOCK_TIME = 0.28;
    static constexpr double LADDER_DOWN = 2.6;
    static constexpr double LADDER_DOWN_FAST = 6.0;
    static constexpr double LADDER_UP = 3.4;
    static constexpr double CAMERA_HEIGHT = 0.72;
    static constexpr double CAPSULE_RADIUS = 0.32;
    static constexpr double CAPSULE_HEIGHT = 1.8;
    static constexpr double MAX_FLOOR_DEGREES = 50.0;
    static constexpr double FLOOR_SNAP = 0.3;
    static constexpr double PITCH_LIMIT = HeroLook::PITCH_LIMIT;
    static constexpr double FELL_THROUGH_DEPTH = 90.0;  // below RADIUS - this: back to spawn
    static constexpr double AUTOSAVE_EVERY = 300.0;
    static constexpr double AUTOSAVE_MIN_GAP = 20.0;
    static constexpr double TOUCH_LOOK_FACTOR = 1.6;
    static constexpr double SCOPE_SENS = 0.35;
    static constexpr double SWIM_UP = 4.2;
    static constexpr double SINK_MAX = 3.0;

    Player();
    ~Player() override;

    // Tunable values (the scene may override them before the hero enters).
    double mouse_sensitivity = 0.0022;
    double walk_speed = 4.8;
    double sprint_speed = 7.6;
    double jump_velocity = 8.2;
    double gravity = 24.0;
    double reach = 6.0;

    // What the scene hands in before the hero enters (each may stay null:
    // settings then read as their defaults, nothing is saved, input is none).
    engine::Input* input = nullptr;
    Settings* settings = nullptr;
    Save* save = nullptr;
    CraftState* craft = nullptr;  // the world's crafting progress; the hero keeps its own without one
    Sfx* sfx = nullptr;                   // the sound library; the hands stay silent without it
    engine::AudioDevice* audio = nullptr; // the sound output for the hands' positional players
    std::function<void(bool)> on_pointer_captured;  // the window's mouse grab
    std::function<void(bool)> on_pause;             // offline pause of the whole game
    std::function<void()> on_leave_game;            // back to the menu scene
    std::function<double()> clock_ms;               // process clock; steady clock by default

    // Links found at start-up.
    World* world = nullptr;
    HUD* hud = nullptr;
    Touch* touch = nullptr;
    PlayerOnline* net = nullptr;  // the online layer ("/root/Net"); none offline
    engine::Camera3D* camera = nullptr;

    // Body state.
    glm::dvec3 velocity{0.0};
    engine::Node* aboard = nullptr;
    double ship_floor_t = 0.0;
    bool ship_ladder = false;
    bool on_ladder = false;
    double noise_left = 0.0;
    int hero_skin = 0;
    std::string hero_name;
    bool in_ship = false;
    // The chief's horn's warriors (the app links the creatures part; it
    // outlives the hero); none: the horn scares none.
    HeroCreatures* creatures = nullptr;

    bool pointer_captured = false;

    std::vector<std::string> journal;
    ToolWearMap tool_wear;  // uses left of each tool item; missing: fresh
    // Saved with the world; the weapons fill it. The vitals, armour and
    // statistics are the survival state's (life()).
    std::map<int, int> weapon_ammo;    // shots left in each weapon's cell

    // The inventory: the rest of the game gives, takes, equips and crafts
    // through it directly.
    HeroInventory inv;

    // Movement and facing.
    HeroLook& look() { return _look; }
    const HeroLook& look() const { return _look; }
    glm::dvec3 up_vector() const;
    // Faces along the ground away from the planet's pole (a fresh or a
    // broken facing).
    void init_facing();
    // Turns the body and the camera to the look's forward and pitch.
    void apply_basis();
    // A ladder zone entered or left (zones may overlap).
    void set_ladder(bool entered) override;
    // The touch aim while set, else the crosshair's direction.
    glm::dvec3 aim_forward() const;
    glm::dvec3 camera_position() const;
    glm::dvec3 camera_forward() const;
    void update_target();
    int block_at_feet() const;
    // The walking body (hero_motion.h): the last step's choice, running or swimming.
    const HeroMotion& motion() const { return _motion; }
    void set_hero(int code, std::string_view name);
    std::string display_name() override;
    glm::dvec3 position_d() const;
    void set_position_d(const glm::dvec3& p);
    engine::CharacterBody* body() const { return _body.get(); }
    // Turns the view as mouse motion of `pixels` would with factor k.
    void turn_view(const glm::dvec2& pixels, double k);

    // One physics step and one frame (the tree calls them; tests may too),
    // each a fixed order of rows (player_steps.h) into which the hero's
    // parts hook their steps.
    void physics_step(double delta);
    void frame(double delta);
    void add_physics_hook(PlayerPhysicsStep step, PlayerHooks<PlayerPhysicsStep>::Hook hook) {
        _physics_hooks.add(step, std::move(hook));
    }
    void add_frame_hook(PlayerFrameStep step, PlayerHooks<PlayerFrameStep>::Hook hook) {
        _frame_hooks.add(step, std::move(hook));
    }

    // Survival, sleep and death (hero_life.h): vitals, damage, eating, the
    // statistics, the pods and graves, lying down and waking. Beds, the
    // network layer's placements and the HUD's wake button reach lying down
    // and waking through life().sleep; a grave made outside the death (a
    // restored save, the server's mirror) is linked by life().grave_made.
    HeroLife& life() const { return *_life; }
    double health() const;
    double hunger() const;

    // The hands: mining, tool wear, block placing and the use action
    // (hero_hands.h); null until the start-up found a World.
    HeroHands* hands() const { return _hands.get(); }
    // The gear (hero_gear.h): guns, saber, held item, footsteps, scanner,
    // lights, water sound, fishing and the ship seat; null like the hands.
    HeroGear* hero_gear() const { return _gear.get(); }
    bool saber_blocks(const glm::dvec3& from);
    glm::dvec3 muzzle_point() const;
    PilotSeat* ship_in_reach();
    void sit_in_ship(PilotSeat& ship);
    void enter_ship(PilotSeat& ship);
    void leave_ship();
    // The use action on the aimed block (a right click).
    void place_block();
    // Drops one unit, or every unit the bag holds, in front of the hero.
    void drop_item(ItemId item, bool all) override;

    // Input, panels, the use action and the saves (hero_controls.h).
    HeroControls& controls() { return _controls; }
    const HeroControls& controls() const { return _controls; }
    bool tutorial_on() const;
    // Every notice that reaches the player.
    void notify(std::string_view text) override;
    bool online() const override;

    // SaveHero (player_save.cpp).
    HeroRecord save_hero() const override;
    void load_hero(const HeroLoad& load) override;
    void turn_to(const glm::dvec3& fwd) override;
    engine::Node* own_ship() const override;
    bool make_ship(const glm::dvec3& at) override;

private:
    // The HUD's side of the hero (player_hud.cpp): the bag's moves, the
    // belt, the panels and the saves the HUD asks for.
    void give(ItemId item, int count = 1) override { inv.give(item, count); }
    Inventory bag_contents() const override { return inv.bag_contents(); }
    bool equip(std::string_view slot, ItemId item) override { return inv.equip(slot, item); }
    void pin_to_slot(int slot, ItemId item) override { inv.pin_to_slot(slot, item); }
    int bag_room(ItemId item) const override { return inv.bag_room(item); }
    void take_from_bag(ItemId item, int n) override { inv.take_from_bag(item, n); }
    bool eating_now() const override;
    void take_station_output(HudContainer* station) override;
    bool try_craft(int index) override { return inv.try_craft(index); }
    bool save_game() override { return _controls.save_game(); }
    void load_pod_bio() override;
    void toggle_pod_panel(engine::Node* p) override;
    void toggle_pager() override { _controls.toggle_pager(); }
    void capture_pointer(bool on) override { _controls.capture_pointer(on); }
    void select_slot(int index) override;
    // PickupTaker: a thing walked into was taken.
    void pickup_grabbed() override;
    // InventoryHost: the stations and station props near the hero.
    Stations stations_near() override;
    PlacedProp* station_prop(std::string_view station) override;
    // SaveHero: the crafted set and the belt.
    CraftState& crafted_set() override { return inv.craft_state(); }
    void refresh_belt() override { inv.refresh_hotbar(); }

    // The answers to the HUD, the bag, pickups, the save, hazards and ladders,
    // reached through HudPlayer, InventoryHost, PickupTaker, PlantDigger,
    // SaveHero, Prey, LadderClimber and FollowedBody.
    glm::dvec3 climber_position() const override { return position_d(); }
    glm::dvec3 followed_position() const override { return position_d(); }
    std::vector<ItemId> ordered_items() override { return inv.ordered_items(); }
    const Inventory* carried() const override { return &inv.inventory; }
    const CraftState* craft_progress() const override { return &inv.craft_state(); }
    std::vector<ItemStack> unpinned_stacks() override { return inv.unpinned_stacks(); }
    std::vector<ItemId> belt() const override { return inv.hotbar; }
    int belt_selected() const override { return inv.selected; }
    Gear gear() const override { return {inv.equip_armor, inv.equip_light, inv.torch_on}; }
    void swap_slots(int a, int b) override { inv.swap_slots(a, b); }
    void unequip(std::string_view slot) override { inv.unequip(slot); }
    void toggle_torch() override;
    // The container panel's and the station output box's side of the hero (player_hud.cpp).
    PodStatus pod_status() const override;
    void set_eat_after_give(ItemId item) override { inv.set_eat_after_give(item); }
    HudContainer* station_container(std::string_view kind) override;
    // Prey: a flytrap's bite and hold, a turret's shot and its spoils.
    // The feet: where a rooted hazard measures its reach from.
    glm::dvec3 prey_position() const override { return position_d() - up_vector() * (CAPSULE_HEIGHT * 0.5); }
    void prey_damage(double amount, const glm::dvec3& from) override;
    void prey_cause(std::string_view cause) override;
    void prey_slow(double seconds, std::string_view why) override;
    void prey_notice(std::string_view text) override { notify(text); }
    void prey_give(ItemId item, int count) override { give(item, count); }
    void eat_item(ItemId item) override;
    int tool_left_of(ItemId item) const override { return ToolWear::left_of(tool_wear, item); }
    const std::map<ItemId, int>* gun_shots() const override { return &weapon_ammo; }
    void toggle_pause_menu(bool on) override { _controls.toggle_pause_menu(on); }
    void bag_pressed() override { _controls.bag_pressed(); }
    HudTutorial* running_tutorial() const override;
    void apply_live_setting(std::string_view key) override;
    bool pointer_free() const override { return !pointer_captured; }
    // PickupTaker (give above): things lying in the world are taken by
    // walking into them.
    std::optional<int> pickup_room(int item) const override { return inv.bag_room(item); }
    bool has_hud() const override { return hud != nullptr; }
    void pickup_notice(std::string_view text) override { notify(text); }
    bool add_journal_text(const std::string& text) override;
    bool has_journal_text(const std::string& text) const override;
    glm::dvec3 taker_centre() const override { return position_d(); }
    glm::dvec3 taker_up() const override { return up_vector(); }
    glm::dvec3 taker_forward() const override { return camera_forward(); }
    double taker_radius() const override { return CAPSULE_RADIUS; }
    double taker_height() const override { return CAPSULE_HEIGHT; }
    // PlantDigger: a potato plant dug up by the hero's blow.
    int selected_item() const override { return inv.held_item(); }
    bool digger_has_hud() const override { return hud != nullptr; }
    void digger_notice(std::string_view text) override { notify(text); }
    void belt_changed(int selected, const std::vector<ItemId>& hotbar, const Inventory& bag) override;
    bool drop_in_front(ItemId item, int count) override;
    void ask_chest_take(const PlacedProp& prop, ItemId item, int n) override;
    void start_eating(ItemId item) override { eat_item(item); }
    void flashlight_changed() override;
    void take_hero(int skin, std::string_view name) override { set_hero(skin, name); }
    int hero_skin_code() const override { return hero_skin; }
    std::string hero_display_name() override { return display_name(); }
    void move_to(const glm::dvec3& at) override;
    glm::dvec3 own_ship_position() const override;

protected:
    void _ready() override;
    void _exit_tree() override;
    void _process(double delta) override { frame(delta); }
    void _physics_process(double delta) override { physics_step(delta); }

private:
    void _start_up();
    void _add_own_steps();
    bool _setting_bool(std::string_view key, bool fallback) const;
    double _setting_real(std::string_view key, double fallback) const;
    std::string _setting_text(std::string_view key, std::string_view fallback) const;
    void _debug_line(double delta);
    void _apply_starting_kit();

    HeroLook _look;
    HeroControls _controls{*this};
    double _hud_timer = 0.0;
    HeroMotion _motion{*this};

    PlayerHooks<PlayerPhysicsStep> _physics_hooks;
    PlayerHooks<PlayerFrameStep> _frame_hooks;
    CraftState _own_craft;
    std::unique_ptr<engine::CharacterBody> _body;
    std::unique_ptr<HeroLife> _life;
    std::unique_ptr<HeroHands> _hands;
    std::unique_ptr<HeroGear> _gear;
    engine::ConnectionId _input_connection = 0;
    double _fps_time = 0.0;
    int _fps_frames = 0;
    int _fps = 0;
};
