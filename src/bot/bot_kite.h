#pragma once
// Keeping an angry wolf beyond its bite while striking it: back off at a run
// whenever it comes nearer than a blow's comfortable reach; a bump that stops
// the backing off is jumped, a wall it cannot jump is run along, to one side
// and then the other. Over rough ground the back-step bears off to a side
// whose ground behind is level when the ground straight behind is a bump or
// a hole: the jump over a bump slowed the body and the wolf bit meanwhile.
// Pure per-frame rules; the bot turns them into keys.

class BotKite {
public:
    static constexpr double NEAR = 4.0;        // flat metres from the eye: nearer, the bot backs off
    static constexpr double BLOCKED = 0.3;     // moving at under this share of the pace is being stopped
    static constexpr double STUCK_SIDE = 0.25; // seconds stopped before a run sideways (or the other way)
    static constexpr double SIDE_T = 1.2;      // seconds of a run sideways

    // Whether the ground a step behind the body, straight back and back to
    // each side, is level ground a body stands on at the feet's layer.
    struct Behind {
        bool back = true, back_left = true, back_right = true;
    };
    struct Keys {
        bool back = false, left = false, right = false, jump = false;
        bool any() const { return back || left || right; }
    };

    // One frame: the wolf's flat distance, how far the body moved since the
    // last frame, the frame's seconds and the pace of a run.
    Keys step(double flat, double moved, double delta, double pace, const Behind& behind);
    // The same over level ground all round.
    Keys step(double flat, double moved, double delta, double pace);
    void reset();

private:
    bool _held = false;  // keys were held the last frame
    double _stuck_t = 0.0;
    double _side_t = 0.0;
    int _side = 1;  // +1 right, −1 left
};
