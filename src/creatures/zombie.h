#pragma once
// The night walker: climbs out of the ground near the player after dusk,
// hunts with the hostile walker's own walk and sinks back at dawn. Its kind
// code and its name are what the wire, the saves and the figures know it by.
#include <string>

#include "creatures/hostile_walker.h"

class Zombie final : public HostileWalker {
public:
    using HostileWalker::HostileWalker;

    int mob_kind() const override { return 1; }
    std::string creature_label() const override { return "Зомби"; }
};
