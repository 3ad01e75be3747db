/*
 * Pins how act_of reduces a body's motion and timers to one action, and how act_code packs that
 * action with lamp, torch, fire and worn armour into one integer that decode splits again.
 */
#include <gtest/gtest.h>

#include "world/item_ids.h"
#include "net/player_state.h"

using PS = PlayerState;

TEST(PlayerState, the_action_is_the_first_rule_that_holds) {
    struct Case {
        const char* what;
        PS::Body body;
        int want;
    };
    PS::Body walking;
    walking.velocity = {3.0, 0.0, 0.0};
    PS::Body running = walking;
    running.velocity = {5.4, 0.0, 0.0};
    // Keeps the 5.4 m/s of the run, so EAT has to outrank RUN.
    PS::Body eating_running = running;
    eating_running.eat_timer = 0.4;
    PS::Body swinging;
    swinging.swing = 0.5;
    // Brackets the swing limit with the 0.5 above: at 0.3 the swing no longer counts as MINE and
    // the 1 m/s walk shows.
    PS::Body half_swing;
    half_swing.swing = 0.3;
    half_swing.velocity = {1.0, 0.0, 0.0};
    PS::Body mining;
    mining.mine_progress = 0.1;
    PS::Body falling = walking;
    falling.on_floor = false;
    PS::Body rising_straight_up;  // speed along up only: not walking
    rising_straight_up.velocity = {0.0, 4.0, 0.0};
    PS::Body slow;
    slow.velocity = {0.5, 0.0, 0.0};
    const Case cases[] = {
        {"standing", PS::Body{}, PS::IDLE},           {"walking", walking, PS::WALK},
        {"running", running, PS::RUN},                {"eating while running", eating_running, PS::EAT},
        {"swing 0.5 without mining", swinging, PS::MINE}, {"swing 0.3 walking", half_swing, PS::WALK},
        {"mining", mining, PS::MINE},                 {"not on the floor", falling, PS::JUMP},
        {"moving along up only", rising_straight_up, PS::IDLE}, {"below 0.6 m/s", slow, PS::IDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PS::act_of(c.body), c.want);
    }
}

TEST(PlayerState, act_codes_pack_and_unpack_the_bits) {
    PS::Extras fur_lamp_fire{.lamp = true, .torch = false, .burning = true, .armor = ItemIds::FUR_COAT};
    // 465 is 256 + 128 + 64 + 16 + 1; checking the literal both ways catches a bit moved in
    // act_code and decode alike.
    EXPECT_EQ(PS::act_code(PS::WALK, fur_lamp_fire), 465);
    const PS::Decoded d = PS::decode(465);
    EXPECT_EQ(d.action, PS::WALK);
    EXPECT_TRUE(d.lamp);
    EXPECT_FALSE(d.torch);
    EXPECT_TRUE(d.fire);
    EXPECT_EQ(d.wear, 3);
    struct Wear {
        int item, code;
    };
    // No item (-1) and an item that is not armour both give 0.
    for (const Wear& w : {Wear{ItemIds::HAZMAT, 1}, Wear{ItemIds::CHITIN_ARMOR, 2}, Wear{ItemIds::FUR_COAT, 3},
                          Wear{-1, 0}, Wear{ItemIds::BLASTER, 0}})
        EXPECT_EQ(PS::wear_code(w.item), w.code) << w.item;
    // The torch is off in 465, so it gets its own round trip.
    EXPECT_EQ(PS::decode(PS::act_code(PS::MINE, {.torch = true})).torch, true);
}
