#pragma once
// What every machine of one World shares: the server requests, the game
// scene (the local player, the sky, the HUD's panels), the sounds, the
// worker pool, and the random draws of job ids. The machines part of the
// World owns one; tests and tools fill their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/rng.h"

class MachineNet;
struct MachineWorld;
class PlacedProp;
class PropUser;

namespace engine {
class Texture;
class WorkerPool;
}  // namespace engine

struct MachineContext {
    MachineNet* net = nullptr;
    // The game scene the machines run in; null in a tool's or a test's own
    // context, which then has no hero, sky or camera.
    MachineWorld* scene = nullptr;
    // Sounds: a station's loop ("fire", "oven", "saw", "recycler", "boil",
    // "fry") on or off, and a one-shot ("pop") at a point.
    std::function<void(PlacedProp& prop, std::string_view loop, bool on)> loop_sound;
    std::function<void(const glm::dvec3& at, std::string_view sound)> one_shot;
    // Synthesises a machine loop off the main thread; the result is handed
    // back by a deferred call that checks the prop is still there.
    engine::WorkerPool* pool = nullptr;
    // Which planet is active (parking files jobs under the station's own).
    std::function<int()> active_planet;

    // The World's wire refresh queue; without one a device refreshes by a deferred call.
    std::function<void(PlacedProp& prop)> queue_wire_refresh;
    // Wire sprites by path under the resource folder, loaded once (none: plain copper).
    std::function<std::shared_ptr<engine::Texture>(std::string_view path)> texture;
    // The block at a cell, -1 when the World cannot tell (bridges need solid ground).
    std::function<int(int face, int i, int j, int y)> block_at;
    // The steam puff every pot and pan of this World draws, made on the first boil.
    std::shared_ptr<engine::Texture> steam_puff;

    engine::Rng rng{0x5eed};
};
