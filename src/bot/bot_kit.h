#pragma once
// BotKit: the starting kit. A hero that wakes in a bed of the spawn town
// finds the kit in the chest beside that bed; the bot's "kit" state takes it
// from there, item by item, through the hero's own chest window.
class Bot;
namespace engine {
class Node;
}

class BotKit {
public:
    explicit BotKit(Bot& bot) : _b(bot) {}

    // Taken, given up, or never due: the kit's rung is passed.
    bool done() const { return _done; }
    // No kit to wait for (no town bed offline): the rung is passed at once.
    void skip() { _done = true; }
    // The town bed the hero woke in online, -1 without one.
    int bed() const;
    // One frame of "kit"; it ends with the bot's next step.
    void step(double delta);
    // Seconds spent at the chest, not counting the walk to it.
    double seconds() const { return _t; }

private:
    engine::Node* _chest() const;
    void _finish(bool ok);

    Bot& _b;
    bool _done = false;
    double _t = 0.0;
    bool _took = false;
    double _open_t = 0.0;
    double _take_t = 0.0;
};
