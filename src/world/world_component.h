#pragma once
// A part of the World owned by one subsystem: its own state, its frame steps
// (hooked into the fixed order of frame_step.h), its share of the planet load
// and leave, and the World's events it listens to. The World calls every
// installed part at the same moments, in install order, so a planet change
// resets them all together and the World names none of them.
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "planet/chunk_key.h"
#include "planet/sky_openness.h"

class Chunk;
class World;

class WorldComponent {
public:
    virtual ~WorldComponent() = default;
    virtual std::string_view component_name() const = 0;

    // Start-up, after the World built its own state; may add frame steps and
    // make the nodes that stay for the whole scene.
    virtual void start(World& /*world*/) {}
    // Planet load, before the new profile is taken: drop everything of the
    // old planet. Every pipeline task has already been waited for.
    virtual void clear_planet(World& /*world*/) {}
    // Planet load, after the new profile and noise sets are in place: prepare
    // what generation tasks will read (they start on the next frame at the
    // earliest).
    virtual void prepare_planet(World& /*world*/) {}
    // Planet leave: empty this subsystem's registers of the planet.
    virtual void leave_planet(World& /*world*/) {}
    // The World leaves the scene.
    virtual void stop(World& /*world*/) {}

    // A chunk took its generated data (on the main thread, before any mesh).
    virtual void chunk_has_data(World& /*world*/, Chunk& /*chunk*/) {}
    // A chunk's mesh was applied.
    virtual void chunk_meshed(World& /*world*/, const ChunkKey& /*key*/) {}
    // Chunk work this part spreads over frames and has not done yet; the
    // World counts it as pending, so streaming is settled only once it is done.
    virtual int pending_work(const World& /*world*/) const { return 0; }
    // A chunk is about to be freed.
    virtual void chunk_unloaded(World& /*world*/, const ChunkKey& /*key*/) {}
    // The player dug out a cell (offline or as an online client).
    virtual void block_dug(World& /*world*/, int /*face*/, int /*i*/, int /*j*/, int /*y*/) {}
    // The player's own edit was written offline.
    virtual void block_written(World& /*world*/, int /*face*/, int /*i*/, int /*j*/, int /*y*/, int /*blk*/) {}
    // Every frame after the cave darkness measured: the factors on the sky's
    // lights (all 1 in the open, in space and without a player). Whoever
    // owns a light the sky clock sets multiplies it by its factor.
    virtual void sky_dimmed(World& /*world*/, const SkyDimming& /*d*/) {}
    // A setting changed while the game runs.
    virtual void live_setting(World& /*world*/, std::string_view /*key*/) {}
    // Where a new hero starts, when this part decides it.
    virtual std::optional<glm::dvec3> spawn_point(const World& /*world*/) const { return std::nullopt; }
    // The beds a hero may wake in on this planet, and where bed k lies (the
    // hero stands there), when this part keeps such beds.
    virtual int town_beds(const World& /*world*/) const { return 0; }
    virtual std::optional<glm::dvec3> town_bed_spot(const World& /*world*/, int /*k*/) const { return std::nullopt; }
};
