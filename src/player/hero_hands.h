#pragma once
// The Player's hands put together: the hero side of mining and placing
// (belt, bag, wear, target, panels and notices read from the Player), the
// World's blocks, props and bodies, the reach rays, the effects with their
// sounds and particles, and the hand and tool view under the camera.
#include <memory>

#include "player/hand_fx.h"
#include "player/hand_hero.h"
#include "player/farming.h"
#include "player/hand_view.h"
#include "player/hero_prop_user.h"
#include "player/hero_uses.h"
#include "player/player_hands.h"
#include "player/use_actions.h"
#include "player/world_hand.h"
#include "player/world_reach.h"

class Player;
class Sfx;
namespace engine {
class AudioDevice;
}

class HeroHands final : public HandHero {
public:
    // Built by the hero's start-up once it has its World, camera and body.
    HeroHands(Player& hero, Sfx* sfx, engine::AudioDevice* audio, MealUses& uses);
    ~HeroHands() override;

    // Frame-loop steps: with a panel open, or with the control released,
    // mining resets; while held, one mining step. The HUD bar and the tool
    // view follow.
    void frame(double delta_seconds, bool mine_held, bool panel_open);
    void use() { _hands.use(); }
    void pick_block() { _hands.mining.pick_block(); }

    Mining& mining() { return _hands.mining; }
    BlockPlacer& placer() { return _hands.placer; }
    HandFx& fx() { return _fx; }
    HandView* view() { return _view.get(); }
    PropPlacer& props() { return _uses.placer; }
    HeroPropUser& prop_user() { return _prop_user; }
    WorldReach& reach() { return _reach; }
    HeroUses& uses() { return _uses; }
    Buckets& buckets() { return _buckets; }

    // HandHero
    int held_item() const override;
    int count_of(int item) const override;
    int bag_count(int item) const override;
    void give(int item, int count) override;
    void consume(int item) override;
    void refresh_belt() override;
    int belt_slot_of(int item) const override;
    void select_slot(int slot) override;
    ToolWearMap& tool_wear() override;
    const ViewTarget& target() const override;
    glm::dvec3 position() const override;
    glm::dvec3 up() const override;
    glm::dvec3 aim_forward() const override;
    bool in_ship() const override;
    glm::dvec3 eye_position() const override;
    glm::dvec3 facing() const override;
    glm::dvec3 camera_forward() const override;
    void notify(std::string_view text) override;
    void note_stat(std::string_view stat) override;
    void note_hit(const HandStrikeable& target) override;
    bool crafting_open() const override;
    bool personal_open() const override;
    void touch_station_by_hit(std::string_view station) override;
    bool take_saber_swing() override;

private:
    Player& _hero;
    WorldHand _world;
    WorldReach _reach;
    HeroPropUser _prop_user;
    Farming _farming;
    HeroUses _uses;
    HandFx _fx;
    Buckets _buckets;
    PlayerHands _hands;
    std::unique_ptr<HandView> _view;
};
