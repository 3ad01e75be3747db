#pragma once
// The hero scene the wreck guard sandboxes play in, with the player's clock
// running along (a guard's bursts and a wreck's age go by it), and a look
// at the guard. The test streams the ground in and sets base and top.
#include <string>

#include "creatures/creature_sense.h"
#include "creatures/robot.h"
#include "scene_sandbox.h"

struct WreckSandbox : SceneSandbox {
    explicit WreckSandbox(const std::string& tag) : SceneSandbox(tag) {}
    // The guard robot still standing, if any.
    const Robot* robot() const {
        const Robot* out = nullptr;
        if (const CreatureSense* sense = scene.world->part<CreatureSense>())
            sense->each_creature([&](const CreatureTag& c) {
                if (const auto* r = dynamic_cast<const Robot*>(&c); r && !r->mob_dead()) out = r;
            });
        return out;
    }
};
