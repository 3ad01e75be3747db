/*
 * Connects the hero's hand actions to the Player, its World and the HUD. The constructor builds
 * the parts for reach, item use, buckets, effects and mining, hands them this object as their
 * host, then ties them together with pointers and callbacks. After that, frame() drives them and
 * passes the results to the HUD, the hand view and the gear. The short methods below answer the
 * parts' questions by forwarding to the Player's inventory, look, life and controls, so little
 * state is kept here.
 */
#include "player/hero_hands.h"

#include <algorithm>
#include <memory>

#include "creatures/creature_tag.h"
#include "engine/physics/character_body.h"
#include "engine/render/camera_3d.h"
#include "items/contents.h"
#include "items/items.h"
#include "player/hero_gear.h"
#include "player/hero_life.h"
#include "player/player.h"
#include "player/shot_emitter.h"
#include "props/placed_prop.h"
#include "props/prop_bag.h"
#include "props/props_part.h"
#include "ui/hud.h"
#include "world/world.h"

namespace {

// The hero's own bag for the props' refusals, from the hands on.
class HeroPropBag final : public PropBag {
public:
    explicit HeroPropBag(Player& hero) : _hero(hero) {}
    void give_back(int item, int count) override { _hero.inv.give(item, count); }
    // Takes items one at a time and recounts before each, so a shortfall ends the loop early:
    // asked for 3 with 2 held, it consumes 2 and stops. A zero or negative count takes nothing.
    void take_back(int item, int count) override {
        for (int k = 0; k < count && Contents::count(_hero.inv.inventory, item) > 0; ++k) _hero.inv.consume(item);
    }

private:
    Player& _hero;
};

}  // namespace

// hero.world must be set before this runs, as it is dereferenced unchecked; the body and camera
// may be null. Each part gets a number worked out differently from world_seed, repeatable for the
// same world: with seed 10, _hands gets 10 * 31 + 7 = 317. The bed_cell_free callback reads
// _hands, which is built after _uses, so nothing may call it during construction.
HeroHands::HeroHands(Player& hero, Sfx* sfx, engine::AudioDevice* audio, MealUses& uses)
    : _hero(hero),
      _world(*hero.world, int64_t(hero.world->world_seed) + 0x776f726d),
      _reach(*hero.world, [&hero] { return WorldReach::Eye{hero.camera_position(), hero.camera_forward()}; },
             hero.reach),
      _prop_user(hero),
      _farming(*this, _world, *hero.world),
      _uses({*this, _world, _reach, *hero.world, [this](const glm::dvec3& at) { return _hands.placer.bed_cell_free(at); }}, uses, _farming),
      _fx(sfx, audio, int64_t(hero.world->world_seed) ^ 0x68616e6473),
      _buckets({*this, _world, _fx}),
      _hands(*this, _world, _fx, _reach, _uses, int64_t(hero.world->world_seed) * 31 + 7) {
    if (engine::CharacterBody* body = hero.body()) {
        _world.set_hero_body(body->id());
        _reach.set_hero_body(body->id());
    }
    // These pointers lead to sibling members and the parts hold *this, so the object must stay at
    // one address for its whole life.
    _reach.digger = &hero;
    _reach.set_prop_user(&_prop_user);
    _uses.reach = &_reach;
    _uses.user = &_prop_user;
    _uses.buckets = &_buckets;
    _uses.on_cat_food = [&hero](int item) { return hero.controls().offer_cat_food(item); };
    _uses.on_pager = [&hero] { hero.controls().toggle_pager(); };
    _buckets.reach = [&hero] { return hero.reach; };
    _buckets.swing = [this] { _hands.mining.set_swing(1.0); };
    if (auto* props = hero.world->part<PropsPart>()) {
        _uses.placer.services = &props->services();
        // The props part takes ownership of the bag, yet the bag and the callback below only refer
        // to the hero, so neither may be used once the hero is gone.
        props->set_bag(std::make_unique<HeroPropBag>(hero));
        // A trap's catch shows at once in the panel that shows the trap.
        props->services().refresh_pod = [&hero](PlacedProp& prop) {
            // Compares addresses, so a change in one trap leaves a panel opened on another alone.
            if (hero.hud && hero.hud->pod_open && hero.hud->pod == &prop) hero.hud->refresh_pod();
        };
    }
    _reach.set_hero(&hero, &hero.life());
    World* w = hero.world;
    int64_t shots = 0;
    // The counter lives inside the stored callback and goes up before use, so the first shot is
    // numbered 1.
    _fx.shot_sink = [w, shots](const ParticleShot& shot) mutable { ShotEmitter::fire(*w, shot, ++shots); };
    // Decided once, here: without a camera at this point, frame() skips both the hand view and the
    // gear's after_tool_view.
    if (hero.camera) _view = std::make_unique<HandView>(*hero.camera);
}

HeroHands::~HeroHands() = default;

void HeroHands::frame(double delta, bool mine_held, bool panel_open) {
    // Pushed before the hands run, so a change to the hero's reach counts in this same frame.
    _reach.set_reach(_hero.reach);
    const double fraction = _hands.frame(delta, mine_held, panel_open);
    if (_hero.hud) _hero.hud->set_mining(fraction);
    if (_view) {
        // In a ship the view is told -1, meaning no tool. The gear is asked last because it needs
        // to know whether the updated view shows one.
        const int tool = _hero.in_ship ? -1 : _hands.mining.held_tool();
        _view->update(tool, _hands.mining.swing(), Items::is_weapon(held_item()));
        if (HeroGear* gear = _hero.hero_gear()) gear->after_tool_view(_view->shown_tool() >= 0);
    }
}

int HeroHands::held_item() const { return _hero.inv.held_item(); }

int HeroHands::count_of(int item) const { return Contents::count(_hero.inv.inventory, item); }

int HeroHands::bag_count(int item) const { return Contents::count(_hero.inv.bag_contents(), item); }

void HeroHands::give(int item, int count) { _hero.inv.give(item, count); }

void HeroHands::consume(int item) { _hero.inv.consume(item); }

void HeroHands::refresh_belt() { _hero.inv.refresh_hotbar(); }

// Gives the first match, or -1 when the item is not on the belt: for a belt of 4, 7, 7, item 7
// gives slot 1.
int HeroHands::belt_slot_of(int item) const {
    const auto& belt = _hero.inv.hotbar;
    const auto it = std::find(belt.begin(), belt.end(), item);
    return it == belt.end() ? -1 : int(it - belt.begin());
}

void HeroHands::select_slot(int slot) { _hero.inv.select(slot); }

ToolWearMap& HeroHands::tool_wear() { return _hero.tool_wear; }

const ViewTarget& HeroHands::target() const { return _hero.look().target(); }

glm::dvec3 HeroHands::position() const { return _hero.position_d(); }

glm::dvec3 HeroHands::up() const { return _hero.up_vector(); }

glm::dvec3 HeroHands::aim_forward() const { return _hero.aim_forward(); }

bool HeroHands::in_ship() const { return _hero.in_ship; }

glm::dvec3 HeroHands::eye_position() const { return _hero.camera_position(); }

glm::dvec3 HeroHands::facing() const { return _hero.look().forward(); }

glm::dvec3 HeroHands::camera_forward() const { return _hero.camera_forward(); }

void HeroHands::notify(std::string_view text) { _hero.notify(text); }

bool HeroHands::crafting_open() const { return _hero.hud && _hero.hud->crafting_open; }

bool HeroHands::personal_open() const { return _hero.hud && _hero.hud->personal_open; }

void HeroHands::touch_station_by_hit(std::string_view station) {
    _hero.controls().open_station(station);
}

void HeroHands::note_stat(std::string_view stat) { _hero.life().survival.stats.stat_add(stat); }

void HeroHands::note_hit(const HandStrikeable& target) {
    // Only creatures (those with a label) are watched for the kill count.
    _hero.life().survival.stats.note_hit(dynamic_cast<const CreatureTag*>(&target), _hero.life().now_s());
}

// Without gear the answer is false and no swing is taken.
bool HeroHands::take_saber_swing() { return _hero.hero_gear() && _hero.hero_gear()->take_saber_swing(); }
