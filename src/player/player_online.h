#pragma once
// What the hero needs of the online layer: whether a game is online, and the
// nickname it plays under there. The Net node implements it; the hero finds
// it by name at the tree's root ("Net") and plays offline without one.
#include <string>

class PlayerOnline {
public:
    virtual ~PlayerOnline() = default;
    virtual bool online_game() const = 0;
    virtual std::string online_nick() const = 0;
};
