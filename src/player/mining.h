#pragma once
// The hero's hand work while the mine control is held: one step per frame
// decides, in a fixed order, whether the hands fill a bucket, strike what can
// take damage, hit or use a prop, open the crafting panel at a workbench, or
// dig the aimed block; one hit timer paces every such action. It also keeps
// the swing, the tool chosen for the cell, worms and the pickup feedback.
#include <cstdint>
#include <optional>

#include "engine/core/rng.h"
#include "planet/block_cell.h"
#include "player/hand_effects.h"
#include "player/hand_hero.h"
#include "player/hand_reach.h"
#include "player/hand_world.h"
#include "player/use_actions.h"

class Mining {
public:
    static constexpr double HIT_PERIOD = 0.32;      // chips and a chop while digging
    static constexpr double MELEE_PERIOD = 0.5;
    static constexpr double PROP_PERIOD = 0.45;
    static constexpr double STATION_PERIOD = 0.6;
    static constexpr double BUCKET_PERIOD = 0.6;
    static constexpr double NOTICE_PERIOD = 1.2;    // refusals while the control stays held
    static constexpr double SWING_FALL = 3.2;       // per second
    static constexpr double WORM_CHANCE_SOIL = 0.05;
    static constexpr const char* TEXT_BARE_HANDS = "Голыми руками не одолеть: нужен камень или топор";
    static constexpr const char* TEXT_FELLED = "Дерево повалено: брёвен %d";
    static constexpr const char* TEXT_WORM = "Выполз червь";
    static constexpr const char* TEXT_WORMS = "Выползли черви: %d";
    static constexpr const char* TEXT_BROKE = " сломался";

    struct Links {
        HandHero& hero;
        HandWorld& world;
        HandEffects& fx;
        HandReach& reach;
        UseActions& uses;
    };

    Mining(Links links, int64_t seed) : _l(links), _rng(seed) {}

    // One frame of hand work with the control held.
    void mine_step(double delta_seconds);
    // Control released or a panel opened: the next action happens at once.
    void reset_mining();
    // 0..1 for the HUD's mining bar.
    double mine_fraction() const;

    // The selected item if it is a tool item, else -1.
    int held_tool() const;
    // The held tool if the block has a kind and the tool fits it, else -1.
    int best_tool_for(int block) const;
    int tool_left_of(int item) const;

    // Middle button: take the aimed block's id (a lying log as its upright
    // log) into the hand when the belt holds it.
    void pick_block();
    // Every pickup: shake the hand and pop.
    void on_pickup_grabbed();
    // Every frame: the swing falls back.
    void fall_swing(double delta_seconds);

    std::optional<BlockCell> mine_key() const { return _mine_key; }
    double mine_progress() const { return _mine_progress; }
    double mine_need() const { return _mine_need; }
    double hit_timer() const { return _hit_timer; }
    int tool_item() const { return _tool_item; }
    double swing() const { return _swing; }
    void set_swing(double v) { _swing = v; }
    double grab_shake() const { return _grab_shake; }
    void set_grab_shake(double v) { _grab_shake = v; }

private:
    // Runs the shared timer down; true (and the timer set to `period`) when spent.
    bool _tick(double delta_seconds, double period);
    void _strike(HandStrikeable& target, int item, double delta_seconds);
    void _hit_prop(HandProp& prop, double delta_seconds);
    void _dig(const TargetRecord& target, double delta_seconds);
    void _break(const BlockCell& cell, int block);
    void _wear_tool(int block);
    void _dig_worms(const BlockCell& cell, int block);

    Links _l;
    engine::Rng _rng;
    std::optional<BlockCell> _mine_key;
    double _mine_progress = 0.0;
    double _mine_need = 0.0;
    double _hit_timer = 0.0;
    int _tool_item = -1;
    double _swing = 0.0;
    double _grab_shake = 0.0;
};
