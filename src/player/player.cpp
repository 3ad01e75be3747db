/*
 * Joins the hero's parts to the engine: body, view, inventory, life, hands and gear are wired
 * together at start-up and calls are passed between them. The constructor makes the life part and
 * registers the steps; _start_up finds the scene's nodes and, when there is a world, makes the
 * body, hands and gear, which _exit_tree lets go again. On each tick physics_step and frame run
 * the registered hooks, where movement, aiming, panels and hand work happen. Hands and gear can
 * therefore be null, and the forwarding methods near the end check for that.
 */
#include "player/player.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/physics/character_body.h"
#include "engine/render/camera_3d.h"
#include "frontend/save.h"
#include "frontend/settings.h"
#include "frontend/skins.h"
#include "player/gendered_text.h"
#include "items/drop_item.h"
#include "items/items.h"
#include "planet/geom.h"
#include "player/hero_gear.h"
#include "player/hero_hands.h"
#include "player/hero_life.h"
#include "player/pod_access.h"
#include "player/player_online.h"
#include "planet/terrain.h"
#include "planet/vox.h"
#include "player/station_scan.h"
#include "props/placed_prop.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_part.h"
#include "tutorial/tutorial_progress.h"
#include "ui/hud.h"
#include "ui/touch.h"
#include "world/chunk_pipeline.h"
#include "world/world.h"

namespace {

// Text made only of blanks gives an empty string, which set_hero relies on to move to its next
// source for a name.
std::string trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    size_t a = 0, b = s.size();
    while (a < b && blank(s[a])) ++a;
    while (b > a && blank(s[b - 1])) --b;
    return std::string(s.substr(a, b - a));
}

bool finite(const glm::dvec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// The inventory starts on the hero's own craft state, and _start_up may switch it to a shared one.
// The life part must exist before _add_own_steps, which calls its install.
Player::Player() : engine::Node3D("Player"), inv(*this, _own_craft), _life(std::make_unique<HeroLife>(*this)) {
    _add_own_steps();
}

Player::~Player() = default;

// ---------------------------------------------------------------- facing

glm::dvec3 Player::position_d() const { return _body ? _body->position() : glm::dvec3(position); }

// A NaN or infinite position is dropped whole, leaving the last good one in place. The body keeps
// the double values, while the node's own position is rounded to float, so exact reads go through
// position_d.
void Player::set_position_d(const glm::dvec3& p) {
    if (!finite(p)) return;
    if (_body) _body->set_position(p);
    position = glm::vec3(p);
}

glm::dvec3 Player::up_vector() const {
    // Aboard, up is the deck's y axis rather than the direction from the planet's centre, so the
    // hero leans with the ship. A collapsed axis falls through to the planet's up.
    if (auto* ship = dynamic_cast<const engine::Node3D*>(aboard)) {
        const glm::dvec3 y(ship->global_matrix()[1]);
        if (glm::dot(y, y) > 1e-12) return glm::normalize(y);
    }
    const glm::dvec3 p = position_d();
    // Close to the centre there is no direction to normalize, so a fixed axis stands in.
    if (glm::dot(p, p) < 0.001) return {0.0, 1.0, 0.0};
    return glm::normalize(p);
}

void Player::init_facing() {
    const glm::dvec3 u = up_vector();
    glm::dvec3 seed(0.0, 1.0, 0.0);
    // Within about 18 degrees of the seed axis the projection below would be nearly zero, so the x
    // axis takes over. With up at (0, 1, 0) the dot is 1 and the facing becomes (1, 0, 0); with up
    // at (0, 0, 1) it is 0 and the seed stays.
    if (std::abs(glm::dot(seed, u)) > 0.95) seed = glm::dvec3(1.0, 0.0, 0.0);
    _look.set_forward(glm::normalize(seed - u * glm::dot(seed, u)));
    apply_basis();
}

// Lays the stored facing flat against the current up and rebuilds both bases from it. Up changes
// as the hero walks round the planet, so a facing that was level in one place is tilted in
// another.
void Player::apply_basis() {
    const glm::dvec3 u = up_vector();
    const glm::dvec3 fwd = _look.forward();
    glm::dvec3 f = finite(fwd) ? fwd - u * glm::dot(fwd, u) : glm::dvec3(0.0);
    // A facing that is not finite, or points straight along up, leaves nothing to normalize.
    // init_facing picks a new one and calls back here; its choice is perpendicular to up, so the
    // second pass gets through.
    if (glm::dot(f, f) < 0.000001) {
        init_facing();
        return;
    }
    _look.set_forward(glm::normalize(f));
    const glm::dvec3 right = glm::cross(_look.forward(), u);
    // The columns are right, up and back, as the view looks down its negative z axis; forward in
    // the third column would mirror the hero.
    basis = glm::mat3(glm::vec3(right), glm::vec3(u), glm::vec3(-_look.forward()));
    if (camera) {
        // Only the camera takes the pitch, so the body stays upright. Its forward becomes (0, s,
        // -c), so a positive pitch looks up.
        const float c = float(std::cos(_look.pitch())), s = float(std::sin(_look.pitch()));
        camera->basis = glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, c, s), glm::vec3(0, -s, c));
    }
}

void Player::turn_view(const glm::dvec2& pixels, double k) {
    // Checked before the turn, because a NaN taken into the look would stay there for later
    // frames.
    if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y)) return;
    _look.turn(pixels, k, up_vector());
    apply_basis();
}

void Player::set_ladder(bool entered) { _motion.set_ladder(entered); }

glm::dvec3 Player::camera_position() const {
    // Reads the camera's own height when there is one, so the aiming ray follows a change of
    // posture.
    return position_d() + up_vector() * (camera ? double(camera->position.y) : CAMERA_HEIGHT);
}

glm::dvec3 Player::camera_forward() const {
    return _look.camera_forward(up_vector());
}

glm::dvec3 Player::aim_forward() const {
    const glm::dvec3 aim = _look.aim_dir();
    // A zero aim direction means that none is set, and the camera's view is used instead.
    return glm::dot(aim, aim) > 0.0 ? aim : camera_forward();
}

void Player::update_target() {
    if (!world) {
        // Clears the old target, so that nobody acts on a cell of a world that is gone.
        _look.set_target(std::nullopt);
        return;
    }
    _look.set_target(world->raycast(camera_position(), camera_forward(), reach));
}

int Player::block_at_feet() const {
    if (!world) return Vox::AIR;
    return world->get_block_at(position_d() - up_vector() * 0.8);
}

// A negative code means the skin comes from the settings. The name falls back step by step: the
// one given, then the setting, then the skin's title, so a name of two spaces ends as one of the
// last two.
void Player::set_hero(int code, std::string_view name) {
    if (code < 0) code = int(_setting_real("skin", 0.0));
    hero_skin = Skins::valid(code);
    hero_name = trim(name);
    if (hero_name.empty()) hero_name = trim(_setting_text("hero_name", ""));
    if (hero_name.empty()) hero_name = std::string(Skins::title(hero_skin));
}

std::string Player::display_name() {
    if (online()) return net->online_nick();
    // The name is worked out on the first request if start-up has not set it; online the nick wins
    // and the local name is left alone.
    if (hero_name.empty()) set_hero(save ? save->current_hero : -1, save ? save->current_hero_name : "");
    return hero_name;
}

// ---------------------------------------------------------------- start-up

void Player::_ready() { _start_up(); }

void Player::_start_up() {
    add_to_group("player");
    if (parent()) {
        world = dynamic_cast<World*>(parent()->find_child("World"));
        hud = dynamic_cast<HUD*>(parent()->find_child("HUD"));
        touch = dynamic_cast<Touch*>(parent()->find_child("Touch"));
    }
    net = get_node_as<PlayerOnline>("/root/Net");
    // Must come before the creative flag is written further down, since that goes into whichever
    // craft state the inventory uses by then.
    if (craft) inv.set_craft_state(*craft);

    for (engine::Node* c : children())
        if (auto* cam = dynamic_cast<engine::Camera3D*>(c)) camera = cam;
    // A camera already among the children is kept, and one is made only when there is none; height
    // and range are set either way.
    if (!camera) camera = make_child<engine::Camera3D>("Camera");
    camera->position = glm::vec3(0.0f, float(CAMERA_HEIGHT), 0.0f);
    camera->far_m = 8000.0f;
    camera->make_current();

    if (world) {
        engine::CharacterDesc desc;
        desc.position = glm::dvec3(position);
        desc.radius = CAPSULE_RADIUS;
        desc.height = CAPSULE_HEIGHT;
        desc.user = this;
        _body = std::make_unique<engine::CharacterBody>(world->physics(), desc);
        _body->settings().max_floor_angle = MAX_FLOOR_DEGREES * M_PI / 180.0;
        _body->settings().floor_snap_length = FLOOR_SNAP;

        world->set_player(this);
        // The position comes first: the up vector and the facing are both derived from it.
        set_position_d(world->get_spawn_position());
        _body->set_up(up_vector());
        init_facing();
        _hands = std::make_unique<HeroHands>(*this, sfx, audio, *_life);
        _gear = std::make_unique<HeroGear>(*this);
        _gear->install();
        // These run later, when the item is used, and reach for the gear without a check, so they
        // count on the gear living as long as the hands take input.
        _hands->uses().on_fish = [this] { _gear->use_rod(); };
        _hands->uses().on_ore_scan = [this] { _gear->use_scanner(); };
        _hands->uses().linked();  // a link forgotten here is logged at once
        // Creative is for offline play only, whatever the setting says; the items below are handed
        // out on the strength of this flag.
        inv.craft_state().creative = _setting_bool("creative", false) && !online();
        if (inv.craft_state().creative) {
            for (int b = 1; b < Vox::COUNT; ++b)
                if (Vox::is_placeable(b)) inv.give(b, 1);
            for (ItemId i : {Items::SHARP_STONE, Items::AXE_IRON, Items::PICK_IRON, Items::SHOVEL_IRON, Items::LAMP,
                             Items::SCANNER, Items::SAPLING})
                inv.give(i, 1);
        }
    }
    if (hud) {
        hud->player = this;
        hud->on_wake = [this] { _life->sleep.stop_net_sleep(); };
        inv.refresh_hotbar();
    }
    // Has to run before load_on_start is cleared below, because the kit reads that setting to hold
    // back the graduation gift on a loaded game.
    _apply_starting_kit();
    const bool load_on_start = _setting_bool("load_on_start", false);
    _life->sleep.set_want_wake(!load_on_start && !tutorial_on());
    if (load_on_start && settings) {
        // The request is good for one start: it is cleared and stored before the save is read, so
        // a load that fails is not tried again by itself next time.
        settings->set_v("load_on_start", false);
        settings->save_all();
        if (save) {
            const engine::Json data = save->read_save();
            engine::Node* system = parent() ? parent()->find_child("SolarSystem") : nullptr;
            if (data.is_object() && !data.empty() && save->apply_save(data, world, this, system)) {
                // The saved spot's ground is still streaming in: held there
                // until it can be stood on, as after any other placement.
                _life->sleep.set_await_ground(SleepWake::GROUND_WAIT);
                if (hud) hud->notify("Игра загружена");
            }
        }
    }
    if (input)
        _input_connection =
            input->event.connect(alive_token(), [this](const engine::InputEvent& e) { _controls.on_event(e); });
    _controls.capture_pointer(true);
}

// Undoes the start-up links. The input handler and the wake callback hold this object's address,
// so both are taken away before the parts are released.
void Player::_exit_tree() {
    if (input && _input_connection) input->event.disconnect(_input_connection);
    _input_connection = 0;
    // Only a hero that is still the registered one signs off, so a successor's registration
    // survives a late exit of the old hero.
    if (world && world->player == this) world->set_player(nullptr);
    if (hud && hud->player == this) hud->on_wake = nullptr;
    _gear.reset();
    _hands.reset();
    // The body lives in the World's collision world: let it go while both exist.
    _body.reset();
}

void Player::_apply_starting_kit() {
    if (online() || tutorial_on()) return;
    // The skin has to be known before the kit, which is chosen by it.
    set_hero(save ? save->current_hero : -1, save ? save->current_hero_name : "");
    inv.give_kit(Skins::kit(hero_skin));
    // The order of the test matters: with a load pending, take_gift is not called, so the gift is
    // not used up.
    if (!_setting_bool("load_on_start", false) && TutorialProgress().take_gift()) {
        inv.give(Items::LAMP, 1);
        inv.give(Items::BED, 1);
        notify("Подарок выпускнику: фонарь и кровать!");
    }
    if (_setting_bool("start_with_ship", false)) {
        inv.give(Items::SHIP, 1);
        inv.give(Items::CHARCOAL, 6);
    }
    if (_setting_bool("start_with_observatory", false)) inv.give(Items::OBSERVATORY, 1);
}

// ---------------------------------------------------------------- settings and links

bool Player::_setting_bool(std::string_view key, bool fallback) const {
    return settings ? settings->get_bool(key, fallback) : fallback;
}
double Player::_setting_real(std::string_view key, double fallback) const {
    return settings ? settings->get_real(key, fallback) : fallback;
}
std::string Player::_setting_text(std::string_view key, std::string_view fallback) const {
    return settings ? settings->get_text(key, fallback) : std::string(fallback);
}
// Both flags are needed, and without a world the answer is no.
bool Player::tutorial_on() const { return world && world->tut_on && world->tutorial_present; }
bool Player::online() const { return net && net->online_game(); }

void Player::ask_chest_take(const PlacedProp& prop, ItemId item, int n) {
    // Nothing moves here: the server takes from its own box and grants the bag.
    if (net) net->ask_chest_take(prop.planet, prop.net_id, item, n);
}

// ---------------------------------------------------------------- physics step

void Player::physics_step(double delta) {
    if (in_ship) return;  // the seat carries the hero
    _physics_hooks.run(delta);
}

// Registers each step under a named place in the tick. A hook's result tells whether the steps
// after it should still run, so those that merely do their work return true.
void Player::_add_own_steps() {
    // Survival, sleep and death hook their own rows (statistics, the holds,
    // waking, fall damage; the wake check, vitals, the kit retry, eating);
    // footsteps come with their own part.
    _life->install();
    add_physics_hook(PlayerPhysicsStep::MOVE, [this](double delta) { return _motion.move(delta); });
    add_physics_hook(PlayerPhysicsStep::UNSTUCK, [this](double) {
        // On a deck the hero is not pushed out of blocks.
        if (!aboard) _motion.unstuck();
        return true;
    });
    add_physics_hook(PlayerPhysicsStep::FELL_THROUGH, [this](double) {
        // The planet's centre is the origin, so the length is the distance from it; deeper than
        // the allowed depth below the radius, the hero goes back to the spawn.
        if (glm::length(position_d()) < Geom::RADIUS - FELL_THROUGH_DEPTH) _motion.place_at_spawn();
        return true;
    });

    // The held item, the flashlight beam, fishing, water ambience, the ore
    // scanner and the kerosene lamp hook into their rows from their parts.
    // Right after the vitals: a tutorial hero never drops below its floor.
    add_frame_hook(PlayerFrameStep::TUTORIAL_HOLD, [this](double) {
        const TutorialPart* part = tutorial_on() ? world->part<TutorialPart>() : nullptr;
        if (part && part->tutorial) part->tutorial->hold_safe();
        return true;
    });
    add_frame_hook(PlayerFrameStep::AUTOSAVE, [this](double delta) {
        _controls.autosave_tick(delta);
        return true;
    });
    add_frame_hook(PlayerFrameStep::TOUCH, [this](double) {
        _controls.touch_frame();
        return true;
    });
    add_frame_hook(PlayerFrameStep::HUD_VITALS, [this](double) {
        if (hud) hud->set_vitals(health(), hunger());
        return true;
    });
    add_frame_hook(PlayerFrameStep::SHIP_SEAT, [this](double delta) {
        // Seated, the frame ends here: aiming, ladders and hands are skipped, and the debug line
        // is refreshed now because its own step will not be reached.
        if (!in_ship) return true;
        _debug_line(delta);
        return false;
    });
    add_frame_hook(PlayerFrameStep::VIEW_TARGET, [this](double) {
        update_target();
        return true;
    });
    add_frame_hook(PlayerFrameStep::LADDERS, [this](double) {
        _motion.ladder_climb();
        return true;
    });
    add_frame_hook(PlayerFrameStep::PANELS, [this](double delta) {
        if (!_controls.any_panel_open()) return true;
        // The hands still get their frame with mining off, so they can settle while a panel is
        // open; without them the mining bar is emptied directly.
        if (_hands)
            _hands->frame(delta, false, true);
        else if (hud)
            hud->set_mining(0.0);
        return false;
    });
    add_frame_hook(PlayerFrameStep::HANDS, [this](double delta) {
        // While touch is active the ordinary mine control is ignored and only the on-screen button
        // counts, so a finger on the view does not dig.
        bool mine_held = (!(touch && touch->active) && _controls.held("mine")) || _controls.touch_button("mine");
        // Guns and the saber take the control first.
        if (_gear) mine_held = _gear->hands(delta, mine_held);
        if (_hands)
            _hands->frame(delta, mine_held, false);
        else if (hud)
            hud->set_mining(0.0);
        return true;
    });
    add_frame_hook(PlayerFrameStep::DEBUG_LINE, [this](double delta) {
        _debug_line(delta);
        return true;
    });
}

// ---------------------------------------------------------------- frame loop

void Player::frame(double delta) {
    if (!world) return;
    _frame_hooks.run(delta);
}

// Counts every call but rewrites the text only when its timer runs out, so the counting has to
// stay above the early returns. The rate is averaged over at least a second: 61 frames in 1.02 s
// show as 60.
void Player::_debug_line(double delta) {
    ++_fps_frames;
    _fps_time += delta;
    if (_fps_time >= 1.0) {
        _fps = int(std::lround(_fps_frames / _fps_time));
        _fps_frames = 0;
        _fps_time = 0.0;
    }
    _hud_timer -= delta;
    if (_hud_timer > 0.0) return;
    // Seated, the line refreshes a little more often.
    _hud_timer = in_ship ? 0.15 : 0.2;
    if (!hud) return;
    const glm::dvec3 p = position_d();
    const std::string biome(world->terrain().biome_name_at(p));
    hud->set_debug(engine::strf("FPS %d   высота %.1f м   %s · %s   чанков %d (%d в очереди)", _fps,
                                glm::length(p) - Geom::RADIUS, world->planet_name().c_str(), biome.c_str(),
                                world->pipeline().loaded_chunk_count(), world->pending_count()));
}

// ---------------------------------------------------------------- inventory host

bool Player::has_journal_text(const std::string& text) const {
    return std::find(journal.begin(), journal.end(), text) != journal.end();
}

bool Player::add_journal_text(const std::string& text) {
    // Each text is kept once; false tells the caller that it was already there.
    if (std::find(journal.begin(), journal.end(), text) != journal.end()) return false;
    journal.push_back(text);
    return true;
}

void Player::notify(std::string_view text) {
    // Every notice that reaches the player passes here: a "(а)" speaking of
    // the hero follows the hero's gender.
    if (hud) hud->notify(GenderedText::resolve(text, Skins::female(hero_skin)));
}

void Player::belt_changed(int selected, const std::vector<ItemId>& hotbar, const Inventory& bag) {
    if (!hud) return;
    // The belt is always updated, but the crafting panel only while open, which spares the station
    // scan on ordinary changes.
    hud->set_selected(selected, hotbar, bag);
    if (hud->crafting_open) hud->refresh_crafting(stations_near(), inv.inventory);
}

bool Player::drop_in_front(ItemId item, int count) {
    if (!world || count <= 0) return false;
    const glm::dvec3 u = up_vector();
    // Starts 1.2 ahead and 0.2 up, then moves to the ground found there. A zero vector from
    // ground_point means none was found, and the item is left at the starting spot.
    glm::dvec3 spot = position_d() + _look.forward() * 1.2 + u * 0.2;
    const glm::dvec3 ground = Terrain::ground_point(
        spot, [this](int f, int i, int j, int y) { return world->get_block_ijy(f, i, j, y); });
    if (glm::dot(ground, ground) > 0.0) spot = ground;
    world->make_child<DropItem>(item, count, spot);
    return true;
}

// Builds the answer afresh on each call from the blocks around the hero and the placed props,
// which are looked for only among the world's direct children.
Stations Player::stations_near() {
    if (!world) return {};
    std::vector<StationScan::PropSpot> props;
    for (engine::Node* n : world->children())
        if (auto* p = dynamic_cast<PlacedProp*>(n)) props.push_back({p->item, p->position});
    const glm::dvec3 pos = position_d();
    return StationScan::scan(Geom::block_at(pos), pos,
                             [this](int f, int i, int j, int y) { return world->get_block_ijy(f, i, j, y); }, props);
}

PlacedProp* Player::station_prop(std::string_view station) {
    if (!world) return nullptr;
    // Any name other than stove and cutter is taken as the furnace, so a new station needs its own
    // case here.
    const int want = station == "stove" ? Items::STOVE : station == "cutter" ? int(Vox::CUTTER) : int(Vox::FURNACE);
    PlacedProp* best = nullptr;
    double best_d = StationScan::TABLE_RANGE;
    const glm::dvec3 pos = position_d();
    for (engine::Node* n : world->children()) {
        auto* p = dynamic_cast<PlacedProp*>(n);
        if (!p || p->item != want) continue;
        const double d = glm::distance(p->position, pos);
        // The best distance starts at the range, so a prop exactly at the limit is left out. Of
        // props at 2.0 and 1.5, both in range, the second wins; at equal distances the first child
        // does.
        if (d < best_d) {
            best_d = d;
            best = p;
        }
    }
    return best;
}

// ---------------------------------------------------------------- hands

void Player::pickup_grabbed() {
    // There are no hands without a world or after leaving the tree, and a pickup then passes
    // without feedback.
    if (_hands) _hands->mining().on_pickup_grabbed();
}

// ---------------------------------------------------------------- survival

void Player::prey_damage(double amount, const glm::dvec3& from) { _life->take_damage(amount, from); }
void Player::prey_cause(std::string_view cause) { _life->note_cause(cause); }
void Player::prey_slow(double seconds, std::string_view why) { _life->apply_slow(seconds, why); }

void Player::load_pod_bio() { _life->load_pod_bio(); }

// The life part is made in the constructor and not released on leaving the tree, so the calls to
// it need no null check, unlike those to hands and gear.
double Player::health() const { return _life->survival.vitals.health; }
double Player::hunger() const { return _life->survival.vitals.hunger; }

void Player::place_block() {
    if (_hands) _hands->use();
}

void Player::toggle_pod_panel(engine::Node* p) { _life->toggle_pod_panel(p); }

void Player::eat_item(ItemId item) { _life->survival.eating.eat_item(item); }



// ---------------------------------------------------------------- gear

bool Player::saber_blocks(const glm::dvec3& from) { return _gear && _gear->saber_blocks(from); }
// Without gear this is the origin, which is the planet's centre and not a point near the hero.
glm::dvec3 Player::muzzle_point() const { return _gear ? _gear->muzzle_point() : glm::dvec3(0.0); }
PilotSeat* Player::ship_in_reach() { return _gear ? _gear->ship_in_reach() : nullptr; }
void Player::sit_in_ship(PilotSeat& ship) {
    if (_gear) _gear->sit_in_ship(ship);
}
void Player::enter_ship(PilotSeat& ship) {
    if (_gear) _gear->enter_ship(ship);
}
void Player::leave_ship() {
    if (_gear) _gear->leave_ship();
}
// The inventory calls this through its host, and the gear, which owns the beam, brings the light
// into line.
void Player::flashlight_changed() {
    if (_gear) _gear->update_torch();
}
