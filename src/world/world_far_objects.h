#pragma once
// The World's far-object watch and decor stash: objects stay hidden until
// their chunk has a mesh, placed props fade out beyond the view distance, and
// decor is saved with its chunk when the chunk unloads and comes back when it
// is meshed again. Children are considered at the end of the frame in which
// they enter, once their own set-up has run.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "world/decor_stash.h"
#include "world/far_object_watch.h"
#include "world/world_component.h"

class World;

class WorldFarObjects final : public WorldComponent, public FarObjectHost, public DecorHost {
public:
    explicit WorldFarObjects(World& world) : _world(world) {}

    std::string_view component_name() const override { return "far_objects"; }
    void start(World& world) override;
    void clear_planet(World& world) override;
    // A chunk's mesh brings its stashed decor back; an unloading chunk
    // stashes it.
    void chunk_meshed(World& /*world*/, const ChunkKey& key) override { restore(key); }
    void chunk_unloaded(World& /*world*/, const ChunkKey& key) override { stash(key); }

    // The frame step.
    void update(double delta_seconds);
    void stash(const ChunkKey& key) { _decor.stash(key, *this); }
    void restore(const ChunkKey& key) { _decor.restore(key, *this); }
    // A child that entered: watched, registered as decor, or ignored.
    void consider(engine::Node* node);

    FarObjectWatch& watch() { return _watch; }
    DecorStash& decor() { return _decor; }

    // How a saved decor row becomes an object again, by kind; each decor
    // subsystem registers its own.
    std::map<std::string, std::function<std::unique_ptr<engine::Node>()>, std::less<>> decor_factories;
    // The eye of far-object hiding: the active camera when there is one
    // (the player's position otherwise).
    std::function<std::optional<glm::dvec3>()> camera_position;

    // FarObjectHost
    bool chunk_ready_at(const glm::dvec3& pos) const override;
    glm::dvec3 position_of(const engine::Node& node) const override;
    bool is_shown(const engine::Node& node) const override;
    void set_shown(engine::Node& node, bool shown) override;
    // DecorHost
    std::optional<DecorRow> save_row(engine::Node& node) override;
    void free_decor(engine::Node& node) override;
    void restore_row(const DecorRow& row) override;

private:
    World& _world;
    FarObjectWatch _watch;
    DecorStash _decor;
};
