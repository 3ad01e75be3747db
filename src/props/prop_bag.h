#pragma once
// The local player's bag as the props part hands items back to it online:
// the item of a prop the server refused to store comes back, and the item
// of a dismantle the server refused goes again. The game's props link sets
// one online (app/), and the hero's hands their own once the hero is made.
struct PropBag {
    virtual ~PropBag() = default;
    virtual void give_back(int item, int count) = 0;
    virtual void take_back(int item, int count) = 0;
};
