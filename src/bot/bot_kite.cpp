#include "bot/bot_kite.h"

BotKite::Keys BotKite::step(double flat, double moved, double delta, double pace, const Behind& behind) {
    Keys k;
    if (!(flat < NEAR) || !(delta > 0.0)) {
        reset();
        return k;
    }
    const bool stopped = _held && moved < BLOCKED * pace * delta;
    _stuck_t = stopped ? _stuck_t + delta : 0.0;
    _side_t -= delta;
    if (_stuck_t > STUCK_SIDE) {
        // Backing off and stopped: along the wall, the way it went before;
        // stopped running along it (a corner): the other way.
        if (_side_t > 0.0) _side = -_side;
        _side_t = SIDE_T;
        _stuck_t = 0.0;
    }
    const bool side = _side_t > 0.0;
    k.back = !side;
    k.right = side && _side > 0;
    k.left = side && _side < 0;
    // Backing off toward a bump or a hole, a level side behind is taken.
    if (k.back && !behind.back) {
        k.right = behind.back_right;
        k.left = !behind.back_right && behind.back_left;
    }
    // A step behind is jumped the moment it stops the backing off.
    k.jump = stopped && k.back;
    _held = true;
    return k;
}

BotKite::Keys BotKite::step(double flat, double moved, double delta, double pace) {
    return step(flat, moved, delta, pace, Behind{});
}

void BotKite::reset() {
    _held = false;
    _stuck_t = 0.0;
    _side_t = 0.0;
}
